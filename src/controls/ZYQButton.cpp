/*
 * A push button drawn on a gradient panel. On each paint, PrePaint copies the gradient and border
 * colour for the current state (pressed, hovered, idle, focused or disabled) into the inherited
 * panel and, with autosize, widens or narrows the button to fit. Paint then draws the panel, the
 * icon and the caption. The gradients, border colours and image info call Invalidate through their
 * OnChange callbacks, so changing any of them repaints the button. TBorderColors fires its
 * callback only when a colour really changes.
 */
#include "ZYQButton.h"

#include "ZYQ_CompUtils.h"
#include "ZYQ_DesignUtils.h"
#include "ZYQ_ImageList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

// ---- TBorderColors

TBorderColors::TBorderColors(const TBorderColors &ASource)
    : FActive(ASource.FActive), FFocused(ASource.FFocused), FDisabled(ASource.FDisabled), FInactive(ASource.FInactive)
{
}

// An equal value fires no callback, so assigning an identical set causes no repaint.
void TBorderColors::Set(TColor &AField, TColor AValue)
{
    if (AField == AValue)
        return;
    AField = AValue;
    if (OnChange)
        OnChange();
}

void TBorderColors::SetActive(TColor AValue) { Set(FActive, AValue); }

void TBorderColors::SetFocused(TColor AValue) { Set(FFocused, AValue); }

void TBorderColors::SetDisabled(TColor AValue) { Set(FDisabled, AValue); }

void TBorderColors::SetInactive(TColor AValue) { Set(FInactive, AValue); }

// Goes through the setters, so OnChange fires once for each colour that differs, up to four times.
// The copy constructor above copies only the colours, not OnChange.
void TBorderColors::Assign(const TBorderColors &ASource)
{
    SetActive(ASource.FActive);
    SetFocused(ASource.FFocused);
    SetDisabled(ASource.FDisabled);
    SetInactive(ASource.FInactive);
}

// ---- TStandardButton

TStandardButton::TStandardButton(QWidget *AParent) : TMouseEventPanel(AParent), FFontOptions(this), FImgInfo(this)
{
    const auto Set = [](TGradient &AGradient, TColor AStart, TColor AEnd) {
        AGradient.SetRun(AStart, AEnd, 90);
        AGradient.SetEnabled(true);
    };
    Set(FGradients.Inactive(), 15987441, 15526632);
    Set(FGradients.Active(), 16577771, 16575965);
    Set(FGradients.Down(), 16575450, 16572612);
    FBorderColors.SetDisabled(13158600);
    resize(width(), 28);
    setMinimumWidth(16);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(1);
    Border().SetColor(12102304);
    // The callbacks are attached only after the defaults above are set, so setting up the button
    // triggers no repaint.
    FBorderColors.OnChange = [this] { Invalidate(); };
    FGradients.OnChange = [this] { Invalidate(); };
    FImgInfo.OnChange = [this] { Invalidate(); };
}

// Clears the callbacks that capture this before the members are destroyed, so none of them can
// reach the half-destroyed button.
TStandardButton::~TStandardButton()
{
    FBorderColors.OnChange = nullptr;
    FGradients.OnChange = nullptr;
    FImgInfo.OnChange = nullptr;
}

void TStandardButton::SetCaption(const QString &AValue)
{
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    Invalidate();
}

void TStandardButton::SetAutosize(bool AValue)
{
    FAutosize = AValue;
    Invalidate();
}

// There is no explicit Invalidate here: the repaint comes through FBorderColors.OnChange, as it
// does for FImgInfo in SetImgInfo.
void TStandardButton::SetBorderColors(const TBorderColors &AValue) { FBorderColors.Assign(AValue); }

void TStandardButton::SetDisabledFontColor(TColor AValue)
{
    FDisabledFontColor = AValue;
    Invalidate();
}

void TStandardButton::SetDisabledBgColor(TColor AValue)
{
    FDisabledBgColor = AValue;
    Invalidate();
}

void TStandardButton::SetFontOptions(const TFontOptions &AValue)
{
    FFontOptions.Assign(AValue);
    Invalidate();
}

void TStandardButton::SetGradients(const TGradients &AValue)
{
    FGradients.Assign(AValue);
    Invalidate();
}

void TStandardButton::SetImgInfo(const THoverImages &AValue) { FImgInfo.Assign(AValue); }

// The image list's width, but only when a list is set and an inactive image index is chosen;
// otherwise 0.
int TStandardButton::IconSpace() const
{
    return FImgInfo.Images() && FImgInfo.InactiveIndex() != -1 ? FImgInfo.Images()->Width() : 0;
}

// Example: a caption 40px wide with a 16px icon gives 40 + 5 + 16 + 14 = 75; without the icon, 40
// + 14 = 54. sizeChanged is emitted only when the width actually changes.
void TStandardButton::ApplyAutoWidth()
{
    if (!FAutosize)
        return;
    const int Icon = IconSpace();
    const int Gap = Icon > 0 && !FCaption.isEmpty() ? 5 : 0;
    const int Wanted = QFontMetrics(font()).horizontalAdvance(FCaption) + Gap + Icon + 14;
    if (Wanted == width())
        return;
    resize(Wanted, height());
    emit sizeChanged();
}

void TStandardButton::PrePaint()
{
    TMouseEventPanel::PrePaint();
    FFontOptions.AdjustFontsToSystemFont();
    const TControlState &State = CtrlState();
    if (isEnabled()) {
        // Pressed wins over hovered, and hovered over idle. Focus then overrides only the border
        // colour and keeps the state's gradient. A pressed button also takes the focused border
        // colour.
        if (State.Down) {
            Gradient().Assign(FGradients.Down());
            Border().SetColor(FBorderColors.Focused());
        } else if (IsMouseOverControl(this)) {
            Gradient().Assign(FGradients.Active());
            Border().SetColor(FBorderColors.Active());
        } else {
            Gradient().Assign(FGradients.Inactive());
            Border().SetColor(FBorderColors.Inactive());
        }
        if (State.Focused)
            Border().SetColor(FBorderColors.Focused());
    } else {
        // Both gradient ends and the background get the same colour, so the disabled button looks
        // flat even though the gradient stays enabled.
        Gradient().SetStartColor(FDisabledBgColor);
        Gradient().SetEndColor(FDisabledBgColor);
        SetBgColor(FDisabledBgColor);
        Border().SetColor(FBorderColors.Disabled());
    }
    // Runs at paint time, so the width follows the current caption, font and icon.
    ApplyAutoWidth();
}

void TStandardButton::Paint(TCanvas &ACanvas)
{
    TMouseEventPanel::Paint(ACanvas);

    QPixmap Icon;
    FImgInfo.UpdateIcon(Icon);
    if (!Icon.isNull()) {
        const TCustomImageList *Images = FImgInfo.Images();
        // The icon sits 7px from the left, centred vertically by the image list's height.
        ACanvas.Painter().drawPixmap(QRect(7, (height() - Images->Height()) / 2, Images->Width(), Images->Height()),
                                     Icon);
    }

    ACanvas.SetFont(font());
    ACanvas.SetFontColor(isEnabled() ? FontColor() : FDisabledFontColor);
    const int Space = IconSpace();
    const int Top = (height() - ACanvas.TextHeight(QStringLiteral("0"))) / 2;
    // With an icon, the caption starts 12px past the icon's width: a 16px icon puts it at 28.
    // Without one it is centred: an 80px button with 40px of text gives (80 - 40 - 1) / 2 = 19.
    // Top centres one line's height.
    TRect Text{Space > 0 ? Space + 12 : 7, Top, width() - 5, height() - Top};
    if (Space == 0)
        Text.Left = (width() - ACanvas.TextWidth(FCaption) - 1) / 2;
    // With autosize the width already fits the caption, so it is drawn plain; otherwise it is
    // fitted into the rectangle.
    if (FAutosize)
        DrawTextPlain(ACanvas, Text, FCaption);
    else
        DrawTextFitted(ACanvas, Text, FCaption);
}

void TStandardButton::changeEvent(QEvent *AEvent)
{
    TMouseEventPanel::changeEvent(AEvent);
    // A new font changes the text metrics and the autosize width, so the button is repainted.
    if (AEvent->type() == QEvent::FontChange)
        Invalidate();
}
