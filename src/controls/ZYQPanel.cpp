/*
 * Paints a panel whose inside is filled with a gradient or a flat background colour before the
 * border is drawn, with the corners clipped off when the border is rounded. SetBgColor and
 * SetUseParentColor keep the background in step in three places: FBgColor, which Paint fills with;
 * FColor together with the palette's window colour; and the gradient's end colour. Setters call
 * Invalidate, which goes through FPaintTime, and its PrePaint picks up the parent's colour while
 * UseParentColor is on. The padding plus the border width become the contents margins, and
 * FLeftClick turns a press and release into clicked().
 */
#include "ZYQPanel.h"

#include "ZYQ_DesignUtils.h"
#include "uVclAlignLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

// The panel without the corner pixels a rounded border cuts off (right ends exclusive):
// row 0 from 2 to width − 2, row 1 from 1 to width − 1, the middle rows whole, and the last two rows
// as the first two.
QRegion RoundedRegion(int AWidth, int AHeight)
{
    QRegion Region;
    // Rows that fall outside the panel or are empty are skipped. At heights of 4 or less there is
    // no middle band, and overlapping rows simply join. For a 10 × 6 panel, rows 0 and 5 cover x 2
    // to 7, rows 1 and 4 cover x 1 to 8, and rows 2 and 3 cover all ten.
    const auto Row = [&](int AY, int AFrom, int ATo) {
        if (AY >= 0 && AY < AHeight && ATo > AFrom)
            Region += QRect(AFrom, AY, ATo - AFrom, 1);
    };
    if (AHeight > 4)
        Region += QRect(0, 2, AWidth, AHeight - 4);
    Row(0, 2, AWidth - 2);
    Row(1, 1, AWidth - 1);
    Row(AHeight - 2, 1, AWidth - 1);
    Row(AHeight - 1, 2, AWidth - 2);
    return Region;
}

} // namespace

TGradientPanel::TGradientPanel(QWidget *AParent)
    : QWidget(AParent), FPaintTime(this, [this] { PrePaint(); }, {QEvent::EnabledChange}, {QEvent::PaletteChange})
{
    // No colour of its own yet: the first paint takes the parent's (see UseParentColor).
    FBgColor = 0;
    FColor = QColorToColor(palette().color(QPalette::Window));
    FBorder.SetColor(15385770);
    FBorder.SetRounded(false);
    // Border and gradient changes repaint through Invalidate, and the destructor drops these
    // callbacks because they capture this.
    FBorder.OnChange = [this] { Invalidate(); };
    FGradient.OnChange = [this] { Invalidate(); };
    setFocusPolicy(Qt::NoFocus);
    FLayout = new TVclAlignLayout(this);
    FPaintTime.WatchParent();
}

TGradientPanel::~TGradientPanel()
{
    FBorder.OnChange = nullptr;
    FGradient.OnChange = nullptr;
}

void TGradientPanel::SetBgColor(TColor AValue)
{
    // The first write is the one a form definition stores; it leaves UseParentColor as it is.
    if (FColorAssigned)
        SetUseParentColor(false);
    FUseDefaultColor = false;
    FColorAssigned = true;
    // The palette and the gradient end colour are written even when the value is unchanged; only
    // the repaint depends on a change.
    const bool Changed = FBgColor != AValue;
    FBgColor = AValue;
    SetControlColor(AValue);
    FGradient.SetEndColor(AValue);
    if (Changed)
        Invalidate();
}

void TGradientPanel::SetBorder(const TBorder &AValue)
{
    FBorder.Assign(AValue);
    Invalidate();
}

void TGradientPanel::SetGradient(const TGradient &AValue)
{
    FGradient.Assign(AValue);
    Invalidate();
}

void TGradientPanel::SetUseParentColor(bool AValue)
{
    const bool Changed = FUseParentColor != AValue;
    FUseParentColor = AValue;
    // Turning this on copies the parent's colour directly, not through SetBgColor, so
    // FColorAssigned is left untouched. Turning it off keeps the current colour.
    if (AValue && parentWidget()) {
        const TColor Parent = GetControlColor(parentWidget());
        SetControlColor(Parent);
        FBgColor = Parent;
        FGradient.SetEndColor(Parent);
    }
    if (Changed)
        Invalidate();
}

void TGradientPanel::SetUseDefaultColor(bool AValue)
{
    FUseDefaultColor = AValue;
    SetBgColor(16445931);
}

void TGradientPanel::SetControlColor(TColor AValue)
{
    FColor = AValue;
    const QColor Color = ColorToQColor(AValue);
    // setPalette sends a PaletteChange, which FPaintTime reacts to, so it is skipped when the
    // palette already holds this colour as its own.
    if (palette().color(QPalette::Window) == Color && palette().isBrushSet(QPalette::Active, QPalette::Window))
        return;
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, Color);
    setPalette(Palette);
}

void TGradientPanel::SetInitialBgColor(TColor AValue)
{
    // Only FBgColor and the palette are set; FColorAssigned, the gradient and the repaint are left
    // alone.
    FBgColor = AValue;
    SetControlColor(AValue);
}

void TGradientPanel::SetFontColor(TColor AValue)
{
    if (FFontColor == AValue)
        return;
    FFontColor = AValue;
    Invalidate();
}

void TGradientPanel::SetBorderWidth(int AValue)
{
    FBorderWidth = AValue;
    UpdateContentsMargins();
}

void TGradientPanel::SetPadding(const QMargins &AValue)
{
    FPadding = AValue;
    UpdateContentsMargins();
}

void TGradientPanel::UpdateContentsMargins()
{
    // For example, a padding of 2 on each side with a border width of 1 gives margins of 3.
    setContentsMargins(FPadding + QMargins(FBorderWidth, FBorderWidth, FBorderWidth, FBorderWidth));
}

void TGradientPanel::SetTabStop(bool AValue)
{
    FTabStop = AValue;
    // With a tab stop the panel takes the focus from Tab only, not from clicks.
    setFocusPolicy(AValue ? Qt::TabFocus : Qt::NoFocus);
}

void TGradientPanel::PrePaint()
{
    if (FUseParentColor && parentWidget()) {
        const TColor Parent = GetControlColor(parentWidget());
        if (Parent != FBgColor)
            SetBgColor(Parent);
    }
}

void TGradientPanel::RunPrePaint() { FPaintTime.Run(); }

void TGradientPanel::Invalidate() { FPaintTime.Invalidate(); }

void TGradientPanel::Paint(TCanvas &ACanvas)
{
    const TRect Whole{0, 0, width(), height()};
    // The fill covers only the area inside the border, and the border is drawn last over the whole
    // rectangle.
    const TRect Inner = FBorder.GetClientRect(Whole);
    if (FGradient.Enabled()) {
        FillGradient(ACanvas, Inner, FGradient);
    } else {
        ACanvas.SetBrushColor(FBgColor);
        ACanvas.FillRect(Inner);
    }
    DrawBorder(ACanvas, Whole, FBorder);
}

void TGradientPanel::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter Painter(this);
    // The clip applies to everything Paint draws, the fill and the border alike.
    if (FBorder.Rounded())
        Painter.setClipRegion(RoundedRegion(width(), height()));
    TCanvas Canvas(Painter);
    Paint(Canvas);
}

bool TGradientPanel::event(QEvent *AEvent)
{
    FPaintTime.ControlEvent(AEvent);
    return QWidget::event(AEvent);
}

bool TGradientPanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    FPaintTime.ParentEvent(AWatched, AEvent);
    return QWidget::eventFilter(AWatched, AEvent);
}

void TGradientPanel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    emit resized();
}

void TGradientPanel::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    FPaintTime.ChangeEvent(AEvent);
}

void TGradientPanel::mousePressEvent(QMouseEvent *AEvent) { FLeftClick.Press(AEvent); }

void TGradientPanel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // clicked() is emitted only when FLeftClick accepts the release.
    if (FLeftClick.Release(*this, AEvent))
        emit clicked();
}
