#pragma once

// The icon-only controls: the command image (one icon of an image list on a tile with its own look
// per state), the image button (the same tile with three gradients of its own, for the add, remove
// and move buttons of the column pages) and the image check box (an icon tile that toggles, grouped
// like radio buttons when asked, its look taken from a shared check-box styler).
//
// Building one in code: set Symbols and the image indexes, bind it to an action with setAction where
// the form does (the action then decides enabled and visible and runs on every click), and end the
// form with finishLoading, which gives command images their look for the first paint.
//
// Groups of image check boxes: the group of a grouped box is every image check box with the same
// parent, in creation order (do not raise or lower them: that changes the order). Give each group a
// parent of its own. Setting Grouped on a box checks the first box of its group when none is checked,
// so boxes created one after the other as grouped start with the first one checked.

#include "ZYQMouseEventPanel.h"

#include <QObject>
#include <QPointer>

#include "ZYQ_ImageList.h"

class TCmdImage : public TMouseEventPanel {
    Q_OBJECT
public:
    // 32 × 32, no minimum width, no icon.
    explicit TCmdImage(QWidget *AParent = nullptr);

    // The icons; not owned, cleared when the list is deleted.
    TCustomImageList *Symbols() const { return FSymbols; }
    virtual void SetSymbols(TCustomImageList *AValue);
    // The icon shown; HotImageIndex replaces it with the pointer over the control and
    // DisabledImageIndex while it is disabled (each only when 0 or more).
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int HotImageIndex() const { return FHotImageIndex; }
    void SetHotImageIndex(int AValue);
    int DisabledImageIndex() const { return FDisabledImageIndex; }
    void SetDisabledImageIndex(int AValue);

    // The look of the current state: white to a light grey, rounded border; darker when pressed,
    // lighter with the pointer over it, a blue border while focused. Runs after every state update.
    virtual void UpdateStyle();

protected:
    void StateChanged() override { UpdateStyle(); }
    void Paint(TCanvas &ACanvas) override;
    // The index of the icon for the control's hover state.
    int CurrentImageIndex() const;
    // Draws icon AIndex of AImages centred; nothing without a list or for an index outside it.
    void DrawCentredIcon(TCanvas &ACanvas, TCustomImageList *AImages, int AIndex) const;

private:
    QPointer<TCustomImageList> FSymbols;
    int FImageIndex = -1;
    int FHotImageIndex = -1;
    int FDisabledImageIndex = -1;
};

class TZYQCmdImage : public TCmdImage {
    Q_OBJECT
public:
    using TCmdImage::TCmdImage;
};

// The image button: its gradient per state comes from GradientInactive (also while disabled),
// GradientDown (pressed) and GradientActive (pointer over); not a tab stop unless set.
class TZYQImageButton : public TZYQCmdImage {
    Q_OBJECT
public:
    explicit TZYQImageButton(QWidget *AParent = nullptr);
    ~TZYQImageButton() override;

    TGradient &GradientActive() { return FGradientActive; }
    void SetGradientActive(const TGradient &AValue);
    TGradient &GradientInactive() { return FGradientInactive; }
    void SetGradientInactive(const TGradient &AValue);
    TGradient &GradientDown() { return FGradientDown; }
    void SetGradientDown(const TGradient &AValue);

    // The image button keeps its look in the gradients; a state change only repaints.
    void UpdateStyle() override;

protected:
    void PrePaint() override;

private:
    TGradient FGradientActive;
    TGradient FGradientInactive;
    TGradient FGradientDown;
};

// The look of image check boxes: a gradient and a border per state (Active, Inactive, Down), one set
// for checked and one for unchecked boxes. A form owns one and gives it to its boxes.
class TZYQCheckBoxStyler : public QObject {
    Q_OBJECT
public:
    explicit TZYQCheckBoxStyler(QObject *AParent = nullptr);
    ~TZYQCheckBoxStyler() override;

    TGradients &CheckedGradients() { return FCheckedGradients; }
    void SetCheckedGradients(const TGradients &AValue);
    TGradients &UncheckedGradients() { return FUncheckedGradients; }
    void SetUncheckedGradients(const TGradients &AValue);
    TBorders &CheckedBorders() { return FCheckedBorders; }
    void SetCheckedBorders(const TBorders &AValue);
    TBorders &UncheckedBorders() { return FUncheckedBorders; }
    void SetUncheckedBorders(const TBorders &AValue);

    void Assign(const TZYQCheckBoxStyler &ASource);

signals:
    // Any value changed; the boxes using the styler repaint.
    void changed();

private:
    TGradients FCheckedGradients;
    TGradients FUncheckedGradients;
    TBorders FCheckedBorders;
    TBorders FUncheckedBorders;
};

class TImgCheckBox : public TCmdImage {
    Q_OBJECT
public:
    // Unchecked, not grouped, not a tab stop.
    explicit TImgCheckBox(QWidget *AParent = nullptr);

    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool AValue);
    // Checking a grouped box unchecks the others of its group; unchecking leaves the group without a
    // checked box.
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    // The icons of the unchecked box (Symbols those of the checked one, and of both without this list).
    // Not owned, cleared when deleted.
    TCustomImageList *SymbolsUnchecked() const { return FSymbolsUnchecked; }
    void SetSymbolsUnchecked(TCustomImageList *AValue);
    // Not owned, cleared when deleted. Without a styler the box keeps the gradient and border it has.
    TZYQCheckBoxStyler *Styler() const { return FStyler; }
    void SetStyler(TZYQCheckBoxStyler *AValue);

    // The image check boxes of this box's parent, in creation order (this box among them).
    QList<TImgCheckBox *> Group() const;

    // The look comes from the styler at paint time; a state change only repaints.
    void UpdateStyle() override;

protected:
    // Toggles (a grouped box only checks itself), then the click: clicked() sees the new state.
    void Click() override;
    void PrePaint() override;
    void Paint(TCanvas &ACanvas) override;

private:
    bool FGrouped = false;
    bool FChecked = false;
    QPointer<TCustomImageList> FSymbolsUnchecked;
    QPointer<TZYQCheckBoxStyler> FStyler;
    QMetaObject::Connection FStylerConnection;
};

class TZYQImgCheckBox : public TImgCheckBox {
    Q_OBJECT
public:
    using TImgCheckBox::TImgCheckBox;
};
