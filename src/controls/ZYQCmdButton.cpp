/*
 * Paints the command tiles. The mouse-event panel's state updates call UpdateStyle, which sets
 * gradient and border colours for the pressed, hovered and focused states (and, for the single
 * tile, disabled) and invalidates. Paint then draws the caption, for the full tile a wrapped
 * description below it, and the current icon of FHoverInfo. Paint resets the running text top and
 * the fully-displayed flag, and each DrawText call draws at that top, lowers it and clears the
 * flag when its text did not fit, so the caption must be drawn before the description.
 * TZYQSingleCmdButton reuses the same Paint in caption-only mode with its own colours and look.
 */
#include "ZYQCmdButton.h"

#include "QEM.RTL.System.h"
#include "ZYQ_CompUtils.h"
#include "ZYQ_DesignDefaults.h"
#include "ZYQ_DesignUtils.h"
#include "ZYQ_ImageList.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Returns a copy of AFont passed through AdjustFontToSystemFont with both flags set; the caption
// and description fonts in Paint both start from it.
QFont SystemFontLike(const QFont &AFont)
{
    QFont Font = AFont;
    AdjustFontToSystemFont(Font, true, true);
    return Font;
}

} // namespace

// ---- TCmdButton

TCmdButton::TCmdButton(QWidget *AParent) : TCmdButton(AParent, false, 8) {}

// ACaptionOnly switches DrawText and Paint to the single centred line; AStartTop is the first text
// top and, in the full tile, also sets the icon's x position (FStartTop - 1).
TCmdButton::TCmdButton(QWidget *AParent, bool ACaptionOnly, int AStartTop)
    : TMouseEventPanel(AParent), FHoverInfo(this), FStartTop(AStartTop), FCaptionOnly(ACaptionOnly)
{
    // Any change to the icon settings repaints the tile; the destructor clears this callback again
    // before the members are destroyed.
    FHoverInfo.OnChange = [this] { Invalidate(); };
}

TCmdButton::~TCmdButton() { FHoverInfo.OnChange = nullptr; }

void TCmdButton::SetCaption(const QString &AValue)
{
    // Setting the same caption again does not repaint.
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    Invalidate();
}

void TCmdButton::SetDescription(const QString &AValue)
{
    if (FDescription == AValue)
        return;
    FDescription = AValue;
    Invalidate();
}

void TCmdButton::SetHoverInfo(const THoverImages &AValue) { FHoverInfo.Assign(AValue); }

// The three caption colours come from the default colour set; TZYQSingleCmdButton replaces them
// with fixed values.
TStyleColors TCmdButton::GetStyleColors() const
{
    const TDefaultColors &Defaults = GetDefaultColors();
    return {Defaults.CmdCaptionActive, Defaults.CmdCaptionInactive, Defaults.CmdCaptionDisabled};
}

void TCmdButton::UpdateStyle()
{
    const TControlState &State = CtrlState();
    // Border and gradient show only while the tile is pressed or the pointer is over it.
    const bool Lit = State.Down || State.Active;
    Gradient().SetHeightPerc(33);
    Border().SetRounded(true);
    Border().SetEnabled(Lit);
    Gradient().SetEnabled(Lit);
    Border().SetColor(13158600);
    if (State.Down) {
        Gradient().SetStartColor(15724524);
        Gradient().SetEndColor(15987698);
    } else {
        Gradient().SetStartColor(0xFFFFFF);
        Gradient().SetEndColor(16316664);
    }
    // A focused tile that is not pressed always gets the border, even with the pointer elsewhere,
    // but its gradient stays off unless Lit.
    if (State.Focused && !State.Down) {
        Border().SetEnabled(true);
        Border().SetColor(16774604);
    }
    Invalidate();
}

// Applies the look of the initial state once the form has loaded, so the first paint does not wait
// for a state change.
void TCmdButton::loaded()
{
    TMouseEventPanel::loaded();
    UpdateStyle();
}

void TCmdButton::DrawText(TCanvas &ACanvas, const QString &AText, bool AWrapped)
{
    const TCustomImageList *Images = FHoverInfo.Images();
    const bool HasIcon = Images && FHoverInfo.IsValidImageIndex();
    // With an icon the text starts 12 pixels right of the icon width, else at 8, and stops 5
    // before the right edge. Example: a 32-pixel list with a valid index in a 100-wide tile at
    // text top 8 gives 44, 8, 95, height.
    TRect Rect{HasIcon ? Images->Width() + 12 : 8, FTextTop, width() - 5, height()};
    bool Whole;
    if (AWrapped) {
        Whole = DrawTextWrapped(ACanvas, Rect, AText);
    } else {
        // Caption-only: centred horizontally when there is no icon, vertically always. Example:
        // width 100, text width 41 gives left (100 - 41 - 1) / 2 = 29 and right 100 - 29 = 71;
        // with an image list assigned the right edge is the full width instead.
        if (FCaptionOnly) {
            if (!HasIcon)
                Rect.Left = (width() - ACanvas.TextWidth(AText) - 1) / 2;
            Rect.Top = (height() - ACanvas.TextHeight(AText)) / 2;
            Rect.Right = Images ? width() : width() - Rect.Left;
        }
        Whole = DrawTextFitted(ACanvas, Rect, AText);
    }
    // Shown whole only when every line of the tile was.
    FFullyDisplayed = FFullyDisplayed && Whole;
    // The next line starts one text height lower; Paint adds 2 more pixels before the description.
    FTextTop += ACanvas.TextHeight(QStringLiteral("0"));
}

void TCmdButton::Paint(TCanvas &ACanvas)
{
    TMouseEventPanel::Paint(ACanvas);
    // Both reset on every paint, because DrawText only ANDs into the flag and adds to the text
    // top.
    FFullyDisplayed = true;
    FTextTop = FStartTop;

    // While pressed the caption keeps the colour of the pointer elsewhere.
    const TControlHoverState HoverState = CtrlState().Down ? chsInactive : GetHoverState(this);
    QFont Font = SystemFontLike(font());
    // The full tile's caption is two points larger than its description, which uses the unenlarged
    // font below.
    if (!FCaptionOnly)
        Font.setPointSizeF(Font.pointSizeF() + 2);
    ACanvas.SetFont(Font);
    const TStyleColors Colors = GetStyleColors();
    ACanvas.SetFontColor(PickStateColor(Colors.Active, Colors.Inactive, Colors.Disabled, HoverState));
    DrawText(ACanvas, FCaption, false);

    if (!FCaptionOnly) {
        FTextTop += 2;
        ACanvas.SetFont(SystemFontLike(font()));
        const TDefaultColors &Defaults = GetDefaultColors();
        ACanvas.SetFontColor(PickStateColor(Defaults.CmdDescriptionActive, Defaults.CmdDescriptionInactive,
                                            Defaults.CmdDescriptionDisabled, HoverState));
        DrawText(ACanvas, FDescription, true);
    }

    QPixmap Icon;
    // The pixmap stays null when there is no icon for the current state, and then nothing is
    // drawn.
    FHoverInfo.UpdateIcon(Icon);
    if (!Icon.isNull()) {
        const TCustomImageList *Images = FHoverInfo.Images();
        // Caption-only: 7 pixels in, centred vertically; full tile: x FStartTop - 1 (7 with the
        // default 8), y 10.
        const QPoint At = FCaptionOnly ? QPoint(7, (height() - Images->Height()) / 2) : QPoint(FStartTop - 1, 10);
        ACanvas.Painter().drawPixmap(QRect(At, QSize(Images->Width(), Images->Height())), Icon);
    }
}

// ---- TZYQSingleCmdButton

TZYQSingleCmdButton::TZYQSingleCmdButton(QWidget *AParent) : TCmdButton(AParent, true, 1)
{
    // Keeps the width and fixes the height at 29.
    resize(width(), 29);
    setMinimumWidth(10);
}

TStyleColors TZYQSingleCmdButton::GetStyleColors() const { return {3941140, 3284497, 8421504}; }

// Unlike TCmdButton, border and gradient always show; the state only changes their colours. The
// disabled branch runs last, so it overrides the focus border and any pressed or hover gradient.
void TZYQSingleCmdButton::UpdateStyle()
{
    const TControlState &State = CtrlState();
    Gradient().SetHeightPerc(50);
    Gradient().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(2);
    Border().SetColor(14008494);
    if (State.Down) {
        Gradient().SetStartColor(15724524);
        Gradient().SetEndColor(15987698);
    } else if (State.Active) {
        Gradient().SetStartColor(16776183);
        Gradient().SetEndColor(16050911);
    } else {
        Gradient().SetStartColor(0xFFFFFF);
        Gradient().SetEndColor(16117991);
    }
    if (State.Focused && !State.Down)
        Border().SetColor(13347213);
    if (!State.Enabled) {
        Border().SetColor(14008494);
        Gradient().SetStartColor(0xFFFFFF);
        Gradient().SetEndColor(16184818);
    }
    Invalidate();
}
