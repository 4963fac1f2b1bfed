/*
 * Keeps an image list and three indexes, and picks one of them by the owner widget's hover state.
 * Each writer stores a differing value, raises OnChange and repaints the owner. Paint code reads
 * the current icon through UpdateIcon or IsValidImageIndex; both resolve the index with
 * CurrentIndex.
 */
#include "ZYQ_HoverImages.h"

#include "ZYQ_CompUtils.h"
#include "ZYQ_ImageList.h"

#include <QPixmap>
#include <QWidget>

TCustomHoverImages::TCustomHoverImages(QWidget *AOwner) : FOwner(AOwner) {}

void TCustomHoverImages::Changed()
{
    if (OnChange)
        OnChange();
    // Repainting here means callers of the writers need not call update themselves.
    if (FOwner)
        FOwner->update();
}

void TCustomHoverImages::SetImages(TCustomImageList *AValue)
{
    if (FImages == AValue)
        return;
    FImages = AValue;
    Changed();
}

void TCustomHoverImages::SetActiveIndex(int AValue)
{
    if (FActiveIndex == AValue)
        return;
    FActiveIndex = AValue;
    Changed();
}

void TCustomHoverImages::SetInactiveIndex(int AValue)
{
    if (FInactiveIndex == AValue)
        return;
    FInactiveIndex = AValue;
    Changed();
}

void TCustomHoverImages::SetDisabledIndex(int AValue)
{
    if (FDisabledIndex == AValue)
        return;
    FDisabledIndex = AValue;
    Changed();
}

void TCustomHoverImages::Assign(const TCustomHoverImages &ASource)
{
    // Goes through the writers, so each differing value repaints the owner once.
    SetImages(ASource.FImages);
    SetActiveIndex(ASource.FActiveIndex);
    SetInactiveIndex(ASource.FInactiveIndex);
    SetDisabledIndex(ASource.FDisabledIndex);
}

int TCustomHoverImages::CurrentIndex() const
{
    // InactiveIndex is the fallback whenever the state's own index is negative. Without an owner
    // the state counts as inactive.
    int Index = FInactiveIndex;
    switch (FOwner ? GetHoverState(FOwner) : chsInactive) {
    case chsActive:
        if (FActiveIndex >= 0)
            Index = FActiveIndex;
        break;
    case chsDisabled:
        if (FDisabledIndex >= 0)
            Index = FDisabledIndex;
        break;
    case chsInactive:
        break;
    }
    return Index;
}

void TCustomHoverImages::UpdateIcon(QPixmap &AIcon) const
{
    if (!FImages)
        return;
    // A negative index yields a null pixmap from GetIcon, so AIcon is cleared rather than kept.
    AIcon = FImages->GetIcon(CurrentIndex());
}

// Does not look at Images, so it can be true while no list is set.
bool TCustomHoverImages::IsValidImageIndex() const { return CurrentIndex() >= 0; }
