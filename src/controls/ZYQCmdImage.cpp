/*
 * Implements the icon tiles. TCmdImage picks its look in UpdateStyle, which state updates trigger,
 * and Paint draws one icon of Symbols centred, chosen by the hover state. TZYQImageButton and
 * TImgCheckBox reduce UpdateStyle to a repaint and instead overwrite the panel's gradient (and,
 * for the check box, its border) in PrePaint, from their own three gradients or from a shared
 * TZYQCheckBoxStyler whose changed signal repaints each connected box. An image check box finds
 * its group among the image check boxes sharing its parent; checking a grouped box clears the flag
 * of the others directly.
 */
#include "ZYQCmdImage.h"

#include "ZYQ_CompUtils.h"
#include "ZYQ_ImageList.h"

#include <QPainter>

#include <algorithm>

// ---- TCmdImage

TCmdImage::TCmdImage(QWidget *AParent) : TMouseEventPanel(AParent)
{
    setMinimumWidth(0);
    resize(32, 32);
}

void TCmdImage::SetSymbols(TCustomImageList *AValue)
{
    FSymbols = AValue;
    Invalidate();
}

void TCmdImage::SetImageIndex(int AValue)
{
    FImageIndex = AValue;
    Invalidate();
}

void TCmdImage::SetHotImageIndex(int AValue)
{
    FHotImageIndex = AValue;
    Invalidate();
}

void TCmdImage::SetDisabledImageIndex(int AValue)
{
    FDisabledImageIndex = AValue;
    Invalidate();
}

// The base look is set first, then the state branch overrides colours; Down takes precedence over
// Active, and focus recolours the border only when the tile is not pressed.
void TCmdImage::UpdateStyle()
{
    const TControlState &State = CtrlState();
    Gradient().SetStartColor(0xFFFFFF);
    Gradient().SetEndColor(16316664);
    Gradient().SetHeightPerc(50);
    Gradient().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(2);
    if (State.Down) {
        Border().SetColor(12168352);
        Gradient().SetStartColor(15724524);
        Gradient().SetEndColor(15987698);
    } else if (State.Active) {
        Border().SetColor(10852492);
        Gradient().SetStartColor(0xFFFFFF);
        Gradient().SetEndColor(16117991);
    } else {
        Border().SetColor(12168352);
        Gradient().SetStartColor(0xFFFFFF);
        Gradient().SetEndColor(16184818);
    }
    if (State.Focused && !State.Down)
        Border().SetColor(13811365);
    Invalidate();
}

// Falls back to ImageIndex whenever the state's own index is negative; for example, with
// HotImageIndex -1 and the pointer over the control, ImageIndex is shown.
int TCmdImage::CurrentImageIndex() const
{
    switch (GetHoverState(this)) {
    case chsActive:
        if (FHotImageIndex >= 0)
            return FHotImageIndex;
        break;
    case chsDisabled:
        if (FDisabledImageIndex >= 0)
            return FDisabledImageIndex;
        break;
    case chsInactive:
        break;
    }
    return FImageIndex;
}

void TCmdImage::DrawCentredIcon(TCanvas &ACanvas, TCustomImageList *AImages, int AIndex) const
{
    if (!AImages)
        return;
    // Centres by integer halves: a 16-pixel icon in a 32 × 32 tile lands at 8, 8, and in a 33-wide
    // tile still at x 8.
    AImages->Draw(ACanvas.Painter(), (width() - AImages->Width()) / 2, (height() - AImages->Height()) / 2, AIndex);
}

void TCmdImage::Paint(TCanvas &ACanvas)
{
    // Panel background and border first, then the icon over them.
    TMouseEventPanel::Paint(ACanvas);
    DrawCentredIcon(ACanvas, FSymbols, CurrentImageIndex());
}

// ---- TZYQImageButton

TZYQImageButton::TZYQImageButton(QWidget *AParent) : TZYQCmdImage(AParent)
{
    // One base look is set and then copied into all three state gradients, so each starts equal to
    // it until changed.
    SetTabStop(false);
    Border().SetColor(14471860);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(2);
    Gradient().SetStartColor(0xFFFFFF);
    Gradient().SetEndColor(16184818);
    Gradient().SetHeightPerc(33);
    Gradient().SetEnabled(true);
    FGradientActive.Assign(Gradient());
    FGradientInactive.Assign(Gradient());
    FGradientDown.Assign(Gradient());
    // A change inside any state gradient repaints; the destructor clears these callbacks again.
    FGradientActive.OnChange = [this] { Invalidate(); };
    FGradientInactive.OnChange = [this] { Invalidate(); };
    FGradientDown.OnChange = [this] { Invalidate(); };
}

TZYQImageButton::~TZYQImageButton()
{
    FGradientActive.OnChange = nullptr;
    FGradientInactive.OnChange = nullptr;
    FGradientDown.OnChange = nullptr;
}

void TZYQImageButton::SetGradientActive(const TGradient &AValue)
{
    FGradientActive.Assign(AValue);
    Invalidate();
}

void TZYQImageButton::SetGradientInactive(const TGradient &AValue)
{
    FGradientInactive.Assign(AValue);
    Invalidate();
}

void TZYQImageButton::SetGradientDown(const TGradient &AValue)
{
    FGradientDown.Assign(AValue);
    Invalidate();
}

// Overriding without calling TCmdImage::UpdateStyle keeps state changes from overwriting the
// border and gradient set in the constructor.
void TZYQImageButton::UpdateStyle() { Invalidate(); }

void TZYQImageButton::PrePaint()
{
    TZYQCmdImage::PrePaint();
    // Disabled is tested first, so a disabled button shows the inactive gradient even if pressed
    // or hovered; pressed wins over hovered.
    if (!isEnabled())
        Gradient().Assign(FGradientInactive);
    else if (CtrlState().Down)
        Gradient().Assign(FGradientDown);
    else if (IsMouseOverControl(this))
        Gradient().Assign(FGradientActive);
    else
        Gradient().Assign(FGradientInactive);
}

// ---- TZYQCheckBoxStyler

TZYQCheckBoxStyler::TZYQCheckBoxStyler(QObject *AParent) : QObject(AParent)
{
    // Checked and unchecked sets differ only in their gradients; the loop below gives both border
    // sets the same three colours.
    FUncheckedGradients.Inactive().SetRun(0xFFFFFF, 16579320, 90);
    FUncheckedGradients.Active().SetRun(16051933, 16052973, 90);
    FUncheckedGradients.Down().SetRun(16050896, 16052712, 90);
    FCheckedGradients.Inactive().SetRun(16050116, 16052195, 90);
    FCheckedGradients.Active().SetRun(15983805, 15920350, 90);
    FCheckedGradients.Down().SetRun(15917752, 15723227, 90);
    for (TBorders *Borders : {&FUncheckedBorders, &FCheckedBorders}) {
        Borders->Inactive().SetColor(14998739);
        Borders->Active().SetColor(14799010);
        Borders->Down().SetColor(15060365);
    }
    // A change in any of the four sets emits changed, which each box connected in SetStyler turns
    // into a repaint.
    FCheckedGradients.OnChange = [this] { emit changed(); };
    FUncheckedGradients.OnChange = [this] { emit changed(); };
    FCheckedBorders.OnChange = [this] { emit changed(); };
    FUncheckedBorders.OnChange = [this] { emit changed(); };
}

TZYQCheckBoxStyler::~TZYQCheckBoxStyler()
{
    FCheckedGradients.OnChange = nullptr;
    FUncheckedGradients.OnChange = nullptr;
    FCheckedBorders.OnChange = nullptr;
    FUncheckedBorders.OnChange = nullptr;
}

void TZYQCheckBoxStyler::SetCheckedGradients(const TGradients &AValue) { FCheckedGradients.Assign(AValue); }

void TZYQCheckBoxStyler::SetUncheckedGradients(const TGradients &AValue) { FUncheckedGradients.Assign(AValue); }

void TZYQCheckBoxStyler::SetCheckedBorders(const TBorders &AValue) { FCheckedBorders.Assign(AValue); }

void TZYQCheckBoxStyler::SetUncheckedBorders(const TBorders &AValue) { FUncheckedBorders.Assign(AValue); }

void TZYQCheckBoxStyler::Assign(const TZYQCheckBoxStyler &ASource)
{
    // Copies the four sets one by one from ASource.
    FCheckedGradients.Assign(ASource.FCheckedGradients);
    FUncheckedGradients.Assign(ASource.FUncheckedGradients);
    FCheckedBorders.Assign(ASource.FCheckedBorders);
    FUncheckedBorders.Assign(ASource.FUncheckedBorders);
}

// ---- TImgCheckBox

TImgCheckBox::TImgCheckBox(QWidget *AParent) : TCmdImage(AParent) { SetTabStop(false); }

QList<TImgCheckBox *> TImgCheckBox::Group() const
{
    // Without a parent the group is the box alone. Otherwise the parent's children are walked in
    // their list order and every TImgCheckBox among them, subclasses included, is kept, whether it
    // is Grouped or not.
    QList<TImgCheckBox *> Result;
    QWidget *Parent = parentWidget();
    if (!Parent)
        return {const_cast<TImgCheckBox *>(this)};
    for (QObject *Child : Parent->children())
        if (auto *Box = qobject_cast<TImgCheckBox *>(Child))
            Result.append(Box);
    return Result;
}

void TImgCheckBox::SetGrouped(bool AValue)
{
    FGrouped = AValue;
    // Turning grouping on makes sure one box is checked: if none in the group is, the first one is
    // checked. Example: three boxes created and each set Grouped in turn; the first call checks
    // box one and later calls find it checked. Turning grouping off changes no checked state.
    if (AValue) {
        const QList<TImgCheckBox *> Boxes = Group();
        const bool AnyChecked = std::any_of(Boxes.begin(), Boxes.end(), [](TImgCheckBox *B) { return B->FChecked; });
        if (!AnyChecked && !Boxes.isEmpty())
            Boxes.first()->SetChecked(true);
    }
    Invalidate();
}

void TImgCheckBox::SetChecked(bool AValue)
{
    // Only a grouped box going from unchecked to checked clears the others; it writes their flag
    // directly, so their own SetChecked and grouping do not run, and only repaints them.
    if (FGrouped && AValue && !FChecked)
        for (TImgCheckBox *Box : Group())
            if (Box != this && Box->FChecked) {
                Box->FChecked = false;
                Box->Invalidate();
            }
    if (FChecked == AValue)
        return;
    FChecked = AValue;
    Invalidate();
}

void TImgCheckBox::SetSymbolsUnchecked(TCustomImageList *AValue)
{
    FSymbolsUnchecked = AValue;
    Invalidate();
}

void TImgCheckBox::SetStyler(TZYQCheckBoxStyler *AValue)
{
    if (FStyler == AValue)
        return;
    // Only one connection is kept, so the old styler's changed signal stops repainting this box;
    // the same styler again returns before this.
    disconnect(FStylerConnection);
    FStyler = AValue;
    if (AValue)
        FStylerConnection = connect(AValue, &TZYQCheckBoxStyler::changed, this, [this] { Invalidate(); });
    Invalidate();
}

void TImgCheckBox::UpdateStyle() { Invalidate(); }

void TImgCheckBox::Click()
{
    // The checked state changes before TCmdImage::Click runs. An ungrouped box toggles; a grouped
    // one can only check itself.
    if (FGrouped) {
        // A click on the checked box of a group changes nothing.
        if (!FChecked)
            SetChecked(true);
    } else {
        SetChecked(!FChecked);
    }
    Invalidate();
    TCmdImage::Click();
}

void TImgCheckBox::PrePaint()
{
    TCmdImage::PrePaint();
    // Without a styler the gradient and border stay as last set. With one, the checked flag picks
    // the set, and the state picks the entry in the order disabled, pressed, pointer over,
    // otherwise.
    if (!FStyler)
        return;
    TGradients &Gradients = FChecked ? FStyler->CheckedGradients() : FStyler->UncheckedGradients();
    TBorders &Borders = FChecked ? FStyler->CheckedBorders() : FStyler->UncheckedBorders();
    if (!isEnabled()) {
        Gradient().Assign(Gradients.Inactive());
        Border().Assign(Borders.Inactive());
    } else if (CtrlState().Down) {
        Gradient().Assign(Gradients.Down());
        Border().Assign(Borders.Down());
    } else if (IsMouseOverControl(this)) {
        Gradient().Assign(Gradients.Active());
        Border().Assign(Borders.Active());
    } else {
        Gradient().Assign(Gradients.Inactive());
        Border().Assign(Borders.Inactive());
    }
}

void TImgCheckBox::Paint(TCanvas &ACanvas)
{
    // One icon only: the unchecked box's own when it has them, else the checked one's. Drawing the
    // checked icon first would let it show through a transparent unchecked icon.
    TMouseEventPanel::Paint(ACanvas);
    TCustomImageList *Images = !FChecked && FSymbolsUnchecked ? FSymbolsUnchecked.data() : Symbols();
    // Always ImageIndex: the hot and disabled indexes of TCmdImage are not used by the check box.
    DrawCentredIcon(ACanvas, Images, ImageIndex());
}
