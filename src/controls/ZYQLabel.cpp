/*
 * Draws a label's caption itself on a QWidget and keeps the size, hint, colour and link look that
 * depend on that caption. Each setter stores its value and calls Invalidate, which hands the work
 * to FPaintTime; FPaintTime runs PrePaint (font options, then auto-size, then the automatic hint)
 * ahead of painting, and also gets the label's and its parent's events from event, eventFilter and
 * changeEvent. paintEvent wraps a QPainter in a TCanvas, Paint fills the background unless the
 * parent colour is used, and DrawCaption places the text through TextOrigin. ShownText runs the
 * same DrawCaption on a canvas that only records text, and link colour changes come back through
 * OnChange.
 */
#include "ZYQLabel.h"

#include "ZYQ_DesignDefaults.h"
#include "ZYQ_DesignUtils.h"
#include "uVclAlignLayout.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

// ---- TCustomLinkColors

void TCustomLinkColors::Changed()
{
    // OnChange may be empty because the label clears it in its destructor, so it is called only
    // when set.
    if (OnChange)
        OnChange();
}

void TCustomLinkColors::SetEnabled(bool AValue)
{
    FEnabled = AValue;
    Changed();
}

void TCustomLinkColors::SetActive(TColor AValue)
{
    FActive = AValue;
    Changed();
}

void TCustomLinkColors::SetInactive(TColor AValue)
{
    FInactive = AValue;
    Changed();
}

void TCustomLinkColors::SetDisabled(TColor AValue)
{
    FDisabled = AValue;
    Changed();
}

// All four values are copied and a single change is reported, not one per field.
void TCustomLinkColors::Assign(const TCustomLinkColors &ASource)
{
    FEnabled = ASource.FEnabled;
    FActive = ASource.FActive;
    FInactive = ASource.FInactive;
    FDisabled = ASource.FDisabled;
    Changed();
}

// ---- TCustomZYQLabel

TCustomZYQLabel::TCustomZYQLabel(QWidget *AParent)
    : QWidget(AParent), FFontOptions(this),
      FPaintTime(this, [this] { PrePaint(); }, {QEvent::EnabledChange, QEvent::FontChange},
                 {QEvent::Resize, QEvent::PaletteChange})
{
    // The starting background is the inherited palette's window colour, but FParentColor stays
    // true, so it is not painted until SetColor.
    FColor = QColorToColor(palette().color(QPalette::Window));
    resize(65, 17);
    setFocusPolicy(Qt::NoFocus);
    // Any change to the custom link colours, Assign included, ends in Invalidate.
    FCustomLinkColors.OnChange = [this] { Invalidate(); };
    FPaintTime.WatchParent();
}

// The callback captures this, so it is dropped before the label goes away.
TCustomZYQLabel::~TCustomZYQLabel() { FCustomLinkColors.OnChange = nullptr; }

void TCustomZYQLabel::SetCaption(const QString &AValue)
{
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    Invalidate();
}

QStringList TCustomZYQLabel::Lines() const
{
    QString Text = FCaption;
    // CRLF is folded first so it becomes one break, not two, and then any lone CR counts as a
    // break. For example, "a\r\nb\r\n" becomes "a\nb\n" and splits into a, b and an empty string,
    // and the empty one is dropped. An empty caption gives one empty line.
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList Result = Text.split(QLatin1Char('\n'));
    // A trailing line break ends the last line rather than starting an empty one.
    if (Result.size() > 1 && Result.last().isEmpty())
        Result.removeLast();
    return Result;
}

void TCustomZYQLabel::SetLines(const QStringList &AValue)
{
    // The lines are joined with CRLF and only the ends of the whole text are trimmed. Every CR and
    // LF is then removed, so the lines run together: {"a", "b"} gives "ab".
    QString Text = AValue.join(QLatin1String("\r\n")).trimmed();
    Text.remove(QLatin1Char('\r'));
    Text.remove(QLatin1Char('\n'));
    SetCaption(Text);
}

void TCustomZYQLabel::SetHorzAlignment(THAlignment AValue)
{
    FHorzAlignment = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetVertAlignment(TVAlignment AValue)
{
    FVertAlignment = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetHorzTextPadding(int AValue)
{
    FHorzTextPadding = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetVertTextPadding(int AValue)
{
    FVertTextPadding = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    // Before the widget is polished, auto-size waits for the first paint-time run; after that it
    // is applied at once.
    if (testAttribute(Qt::WA_WState_Polished))
        ApplyAutoSize();
    Invalidate();
}

void TCustomZYQLabel::SetTrim(bool AValue)
{
    FTrim = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetWordWrap(bool AValue)
{
    FWordWrap = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetKind(TLabelKind AValue)
{
    FKind = AValue;
    const TDefaultColors &Defaults = GetDefaultColors();
    // Every kind but lkCustom overwrites FFontColor; a link takes its inactive colour, from the
    // custom colours when those are enabled.
    switch (AValue) {
    case lkInfo:
        FFontColor = Defaults.LabelInfo;
        break;
    case lkDescription:
        FFontColor = Defaults.LabelDescription;
        break;
    case lkValue:
        FFontColor = Defaults.LabelValue;
        break;
    case lkLink:
        FFontColor = FCustomLinkColors.Enabled() ? FCustomLinkColors.Inactive() : Defaults.LinkInactive;
        break;
    case lkCustom:
        break;
    }
    // A kind change can start or end a link's underline and hand cursor.
    UpdateLinkState();
    Invalidate();
}

// Assign fires OnChange, which already calls Invalidate.
void TCustomZYQLabel::SetCustomLinkColors(const TCustomLinkColors &AValue) { FCustomLinkColors.Assign(AValue); }

void TCustomZYQLabel::SetAutoHint(bool AValue)
{
    FAutoHint = AValue;
    Invalidate();
}

TColor TCustomZYQLabel::Color() const
{
    // Without a parent, the label's own colour is returned even while ParentColor is set.
    if (FParentColor && parentWidget())
        return GetControlColor(parentWidget());
    return FColor;
}

void TCustomZYQLabel::SetColor(TColor AValue)
{
    // An explicit colour ends ParentColor and is also written into the palette's window colour.
    FColor = AValue;
    FParentColor = false;
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(AValue));
    setPalette(Palette);
    Invalidate();
}

void TCustomZYQLabel::SetParentColor(bool AValue)
{
    FParentColor = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetFontColor(TColor AValue)
{
    FFontColor = AValue;
    Invalidate();
}

void TCustomZYQLabel::SetHint(const QString &AValue)
{
    FHint = AValue;
    UpdateToolTip();
}

void TCustomZYQLabel::SetShowHint(bool AValue)
{
    FShowHint = AValue;
    UpdateToolTip();
}

void TCustomZYQLabel::UpdateToolTip()
{
    // The tooltip carries the hint only while ShowHint is on, and setToolTip is skipped when
    // nothing would change.
    const QString Tip = FShowHint ? FHint : QString();
    if (toolTip() != Tip)
        setToolTip(Tip);
}

int TCustomZYQLabel::GetCaptionWidth() const
{
    // For example, a caption 40 pixels wide with padding 5 gives 40 + 10 + 1 = 51.
    return fontMetrics().horizontalAdvance(FCaption) + 2 * FHorzTextPadding + 1;
}

TColor TCustomZYQLabel::TextColor() const
{
    // Only a link changes colour with its state: disabled is checked first, then hovered, then
    // idle, each taken from the custom colours when they are enabled. The idle default is
    // FFontColor, which SetKind sets to the default inactive link colour.
    if (FKind != lkLink)
        return FFontColor;
    const TDefaultColors &Defaults = GetDefaultColors();
    const bool Custom = FCustomLinkColors.Enabled();
    if (!isEnabled())
        return Custom ? FCustomLinkColors.Disabled() : Defaults.LinkDisabled;
    if (IsMouseOverControl(this))
        return Custom ? FCustomLinkColors.Active() : Defaults.LinkActive;
    return Custom ? FCustomLinkColors.Inactive() : FFontColor;
}

QPoint TCustomZYQLabel::TextOrigin(int ACaptionWidth, int ALineHeight) const
{
    // Take width 65, height 17, paddings 5, caption width 51 and line height 15. Horizontally,
    // left gives x 5, centre gives (65 − 51) / 2 = 7 and right gives 65 − 51 − 5 − 1 = 8.
    // Vertically, centre gives y 1, top gives 5 and bottom gives 17 − 5 − 15 = −3; centring
    // ignores the padding.
    int X = FHorzTextPadding;
    if (FHorzAlignment == haCenter)
        X = (width() - ACaptionWidth) / 2;
    else if (FHorzAlignment == haRight)
        X = width() - ACaptionWidth - FHorzTextPadding - 1;
    int Y = (height() - ALineHeight) / 2;
    if (FVertAlignment == vaTop)
        Y = FVertTextPadding;
    else if (FVertAlignment == vaBottom)
        Y = height() - FVertTextPadding - ALineHeight;
    return {X, Y};
}

void TCustomZYQLabel::ApplyAutoSize()
{
    QWidget *Parent = parentWidget();
    if (!FAutoSize || !Parent)
        return;
    const TAnchors Anchors = GetAnchors(this);
    // When the label is anchored on both sides, the anchors own the width.
    if (Anchors.Contains(akLeft) && Anchors.Contains(akRight))
        return;
    const int Wanted = GetCaptionWidth();
    // An aligned label may use the parent's width less 2; a free one gets only the room from its
    // left edge to the parent's right edge, less 1.
    const int Limit = GetAlign(this) != alNone ? Parent->width() - 2 : Parent->width() - x() - 1;
    // Nothing changes when the label is already at the wanted width or has already reached the
    // limit.
    if (Wanted == width() || width() >= Limit)
        return;
    // Take a parent 200 wide and x 20, so Limit is 179. A width of 65 with 51 wanted becomes 51,
    // and a right-aligned label moves its left edge to 20 + 65 − 51 = 34, keeping its right edge
    // at 85. A wanted width of 300 is cut to 179.
    const int NewWidth = std::min(Wanted, Limit);
    const int NewLeft = FHorzAlignment == haRight ? x() + width() - NewWidth : x();
    setGeometry(NewLeft, y(), NewWidth, height());
}

void TCustomZYQLabel::ApplyAutoHint()
{
    // A wrapped caption gets no automatic hint.
    if (!FAutoHint || FWordWrap)
        return;
    const QFontMetrics Metrics = fontMetrics();
    const int CaptionWidth = Metrics.horizontalAdvance(FCaption);
    // The room runs from the text origin to the right padding. With width 65, padding 5 and left
    // alignment it is 65 − 5 − 5 = 55, so a caption 55 pixels or wider shows the tooltip.
    const int TextWidth = width() - FHorzTextPadding - TextOrigin(CaptionWidth, Metrics.height()).x();
    // This overwrites any hint set through SetHint.
    FHint = FCaption;
    FShowHint = CaptionWidth >= TextWidth;
    UpdateToolTip();
}

void TCustomZYQLabel::PrePaint()
{
    // The font is settled first because auto-size and the hint both measure with it.
    FFontOptions.AdjustFontsToSystemFont();
    ApplyAutoSize();
    ApplyAutoHint();
}

void TCustomZYQLabel::RunPrePaint() { FPaintTime.Run(); }

void TCustomZYQLabel::Invalidate() { FPaintTime.Invalidate(); }

void TCustomZYQLabel::Paint(TCanvas &ACanvas)
{
    ACanvas.SetFont(font());
    ACanvas.SetFontColor(TextColor());
    // With ParentColor nothing is filled, so the parent's painting shows behind the text.
    if (!FParentColor) {
        ACanvas.SetBrushColor(FColor);
        ACanvas.FillRect(TRect{0, 0, width(), height()});
    }
    DrawCaption(ACanvas);
}

void TCustomZYQLabel::DrawCaption(ITextCanvas &ACanvas) const
{
    // The height of "0" serves as the line height for placement and for shifting a wrapped block.
    const int LineHeight = ACanvas.TextHeight(QStringLiteral("0"));
    const int CaptionWidth = ACanvas.TextWidth(FCaption);
    const QPoint Origin = TextOrigin(CaptionWidth, LineHeight);
    // The right and bottom edges stop at the paddings; the left and top come from TextOrigin.
    TRect Text{Origin.x(), Origin.y(), width() - FHorzTextPadding, height() - FVertTextPadding};
    // Word wrap takes precedence over Trim.
    if (FWordWrap) {
        const int Lines = CountWrappedLines(ACanvas, Text, FCaption);
        // The origin placed a single line, so a wrapped block is moved up to keep its alignment.
        // For example, 3 lines of 15 pixels shift the top by 15 when centred and by 31 at the
        // bottom.
        if (FVertAlignment == vaCenter)
            Text.Top -= (Lines - 1) * LineHeight / 2;
        else if (FVertAlignment == vaBottom)
            Text.Top -= (Lines - 1) * LineHeight + 1;
        DrawTextWrapped(ACanvas, Text, FCaption);
    } else if (FTrim) {
        DrawTextFitted(ACanvas, Text, FCaption);
    } else {
        DrawTextPlain(ACanvas, Text, FCaption);
    }
}

QString TCustomZYQLabel::ShownText() const
{
    // Measures as the paint does and keeps what it would write.
    class TRecordingCanvas final : public ITextCanvas {
    public:
        // This canvas only measures and collects text and draws nothing, so no paint device is
        // needed.
        explicit TRecordingCanvas(const QFont &AFont) : FMetrics(AFont) {}
        int TextWidth(const QString &AText) override { return FMetrics.horizontalAdvance(AText); }
        int TextHeight(const QString &) override { return FMetrics.height(); }
        void TextOut(int, int, const QString &AText) override { Written << AText; }
        QStringList Written;

    private:
        QFontMetrics FMetrics;
    };
    TRecordingCanvas Canvas(font());
    DrawCaption(Canvas);
    return Canvas.Written.join(QLatin1Char('\n'));
}

void TCustomZYQLabel::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter Painter(this);
    TCanvas Canvas(Painter);
    Paint(Canvas);
}

void TCustomZYQLabel::UpdateLinkState()
{
    // The link is hot only while it is enabled and under the pointer.
    const bool Hot = FKind == lkLink && isEnabled() && IsMouseOverControl(this);
    QFont Font = font();
    // setFont is called only on a real change, since a font change is an event FPaintTime reacts
    // to.
    if (Font.underline() != Hot) {
        Font.setUnderline(Hot);
        setFont(Font);
    }
    // The cursor is unset only when one was set on this widget, so an inherited cursor is left
    // alone.
    if (Hot)
        setCursor(Qt::PointingHandCursor);
    else if (testAttribute(Qt::WA_SetCursor))
        unsetCursor();
}

bool TCustomZYQLabel::event(QEvent *AEvent)
{
    // Every event of the label passes FPaintTime before normal handling.
    FPaintTime.ControlEvent(AEvent);
    return QWidget::event(AEvent);
}

bool TCustomZYQLabel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    FPaintTime.ParentEvent(AWatched, AEvent);
    return QWidget::eventFilter(AWatched, AEvent);
}

void TCustomZYQLabel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // A new size affects the auto-size check and the automatic hint, so the paint-time writes are
    // marked to run again before resized() is emitted.
    Invalidate();
    emit resized();
}

void TCustomZYQLabel::moveEvent(QMoveEvent *AEvent)
{
    QWidget::moveEvent(AEvent);
    // The free auto-size limit depends on x, so a move invalidates too.
    Invalidate();
}

void TCustomZYQLabel::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    // A label that is a link looks like one only while it is enabled; that is settled before it repaints.
    if (AEvent->type() == QEvent::EnabledChange)
        UpdateLinkState();
    FPaintTime.ChangeEvent(AEvent);
}

void TCustomZYQLabel::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    // Hover changes only the colour, underline and cursor, so this asks for a plain repaint
    // without the paint-time writes.
    UpdateLinkState();
    update();
}

void TCustomZYQLabel::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    UpdateLinkState();
    update();
}

void TCustomZYQLabel::mousePressEvent(QMouseEvent *AEvent) { FLeftClick.Press(AEvent); }

void TCustomZYQLabel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // FLeftClick records the press and decides on release whether it completed a left click; only
    // then does Click run.
    if (FLeftClick.Release(*this, AEvent))
        Click();
}

void TCustomZYQLabel::Click() { emit clicked(); }
