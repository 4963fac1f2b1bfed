#pragma once

// The image indexes a control shows per hover state (pointer over, elsewhere, disabled).

#include "ZYQ_GraphicTypes.h"
#include "ZYQ_ImageList.h"

#include <QPointer>

class QPixmap;
class QWidget;

class TCustomHoverImages {
public:
    // Repaints AOwner on every change; AOwner's state picks the image.
    explicit TCustomHoverImages(QWidget *AOwner);
    TCustomHoverImages(const TCustomHoverImages &) = delete;
    TCustomHoverImages &operator=(const TCustomHoverImages &) = delete;

    // Not owned; cleared when the list is deleted.
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *AValue);
    int ActiveIndex() const { return FActiveIndex; }
    void SetActiveIndex(int AValue);
    int InactiveIndex() const { return FInactiveIndex; }
    void SetInactiveIndex(int AValue);
    int DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int AValue);

    TNotifyEvent OnChange;

    void Assign(const TCustomHoverImages &ASource);
    // The image of the owner's state: InactiveIndex, or ActiveIndex with the pointer over the owner,
    // or DisabledIndex when the owner is disabled (each only when that index is 0 or more). AIcon is
    // left alone without Images.
    void UpdateIcon(QPixmap &AIcon) const;
    // Whether the index of the owner's current state is 0 or more.
    bool IsValidImageIndex() const;

private:
    int CurrentIndex() const;
    void Changed();

    QWidget *FOwner;
    QPointer<TCustomImageList> FImages;
    int FActiveIndex = -1;
    int FInactiveIndex = -1;
    int FDisabledIndex = -1;
};

class THoverImages : public TCustomHoverImages {
public:
    using TCustomHoverImages::TCustomHoverImages;
};
