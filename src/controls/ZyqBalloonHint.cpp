/*
 * Places, shapes and draws the hint balloon. ShowHint hides any open balloon, stores the anchor
 * and starts the delay timer, whose timeout calls Popup. Popup sizes the text, picks above or
 * below, keeps the box on the screen and shows the masked window. The hide timer, a click on the
 * balloon and the owner's Hide event, seen through the filter installed on the owner, all end in
 * HideHint. Outline serves both the mask and the painted border, so both read the same FTipAbove
 * and FTipX that Popup sets.
 */
#include "ZyqBalloonHint.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// The balloon's measures in pixels: the space around the text, the tip's height and half width, the
// corners' radius and the gap between the title and the description.
const int CBalloonPadding = 8;
const int CTipHeight = 8;
const int CTipHalfWidth = 8;
const int CCornerRadius = 4;
const int CTitleGap = 4;
const QColor CBalloonBorder(118, 118, 118);

} // namespace

TBalloonHint::TBalloonHint(QWidget *AOwner) : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(AOwner->font());
    FDelayTimer.setSingleShot(true);
    FDelayTimer.setInterval(100);
    FHideTimer.setSingleShot(true);
    FHideTimer.setInterval(4000);
    connect(&FDelayTimer, &QTimer::timeout, this, &TBalloonHint::Popup);
    connect(&FHideTimer, &QTimer::timeout, this, &TBalloonHint::HideHint);
    AOwner->installEventFilter(this);
}

void TBalloonHint::SetTitle(const QString &AValue)
{
    FTitle = AValue;
    update();
}

void TBalloonHint::SetDescription(const QString &AValue)
{
    FDescription = AValue;
    update();
}

QStringList TBalloonHint::Lines() const
{
    QStringList Result = FDescription.split(QLatin1Char('\n'));
    // Without this a description ending in a line break would end in an empty line: "a\nb\n" gives
    // a and b. An empty description splits into one empty string, which goes too, leaving no
    // lines.
    if (!Result.isEmpty() && Result.constLast().isEmpty())
        Result.removeLast();
    return Result;
}

QSize TBalloonHint::TextSize() const
{
    QFont TitleFont = font();
    TitleFont.setBold(true);
    const QFontMetrics TitleMetrics(TitleFont);
    const QFontMetrics Metrics(font());
    int Width = TitleMetrics.horizontalAdvance(FTitle);
    const QStringList Description = Lines();
    for (const QString &Line : Description)
        Width = std::max(Width, Metrics.horizontalAdvance(Line));
    int Height = TitleMetrics.height();
    // The gap is added only when there are lines: a 16-pixel bold title with two 15-pixel lines
    // gives 16 + 4 + 30 = 50.
    if (!Description.isEmpty())
        Height += CTitleGap + int(Description.size()) * Metrics.height();
    return {Width, Height};
}

void TBalloonHint::ShowHint(const QPoint &AAnchor)
{
    // Hiding first takes an open balloon off the screen and restarts the delay from this call.
    HideHint();
    FAnchor = AAnchor;
    FDelayTimer.start();
}

void TBalloonHint::HideHint()
{
    FDelayTimer.stop();
    FHideTimer.stop();
    hide();
}

void TBalloonHint::Popup()
{
    const QSize Text = TextSize();
    const QSize Box(Text.width() + 2 * CBalloonPadding, Text.height() + 2 * CBalloonPadding);
    const QSize Whole(Box.width(), Box.height() + CTipHeight);
    QScreen *Screen = QGuiApplication::screenAt(FAnchor);
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    const QRect Available =
        Screen ? Screen->availableGeometry() : QRect(FAnchor - QPoint(2000, 2000), QSize(4000, 4000));
    // Above the anchor where it fits, else below it; across, centred on the anchor and kept on the screen.
    FTipAbove = FAnchor.y() - Whole.height() < Available.top();
    // With the tip above, the window starts at the anchor and hangs below it; otherwise its
    // bottom, the tip's point, ends at the anchor.
    const int Top = FTipAbove ? FAnchor.y() : FAnchor.y() - Whole.height();
    int Left = FAnchor.x() - Whole.width() / 2;
    // Keeps the right edge at most one past Available.right() and the left edge at least
    // Available.left(); when the balloon is wider than the screen the left edge wins.
    Left = std::max(Available.left(), std::min(Left, Available.right() + 1 - Whole.width()));
    // The tip's x stays clear of the rounded corners: in a balloon 100 pixels wide it lies between
    // 12 and 88, even when clamping moved the box away from the anchor.
    FTipX =
        std::clamp(FAnchor.x() - Left, CCornerRadius + CTipHalfWidth, Whole.width() - CCornerRadius - CTipHalfWidth);
    setGeometry(QRect(QPoint(Left, Top), Whole));
    // The mask is set before show, so the corners and the area beside the tip are never shown as a
    // rectangle.
    setMask(Shape());
    show();
    FHideTimer.start();
}

QPainterPath TBalloonHint::Outline() const
{
    const int BoxTop = FTipAbove ? CTipHeight : 0;
    // Half-pixel offsets put the one-pixel border on pixel centres; CTipHeight rows are left free
    // for the tip at the top or the bottom.
    const QRectF Box(0.5, BoxTop + 0.5, width() - 1, height() - CTipHeight - 1);
    QPainterPath Path;
    Path.addRoundedRect(Box, CCornerRadius, CCornerRadius);
    QPainterPath Tip;
    if (FTipAbove) {
        // The tip's base lies one pixel inside the box, so the union joins them without a border
        // line across the tip.
        Tip.moveTo(FTipX - CTipHalfWidth, Box.top() + 1);
        Tip.lineTo(FTipX, 0.5);
        Tip.lineTo(FTipX + CTipHalfWidth, Box.top() + 1);
    } else {
        Tip.moveTo(FTipX - CTipHalfWidth, Box.bottom() - 1);
        Tip.lineTo(FTipX, height() - 0.5);
        Tip.lineTo(FTipX + CTipHalfWidth, Box.bottom() - 1);
    }
    Tip.closeSubpath();
    return Path.united(Tip);
}

QRegion TBalloonHint::Shape() const
{
    const QPainterPath Path = Outline();
    // The outline's own pixels belong to the balloon as well.
    QPainterPathStroker Stroker;
    Stroker.setWidth(1.5);
    return QRegion(Path.united(Stroker.createStroke(Path)).toFillPolygon().toPolygon());
}

void TBalloonHint::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    // The whole rectangle is filled; the mask cuts away what lies outside the outline.
    Painter.fillRect(rect(), Qt::white);
    Painter.setPen(CBalloonBorder);
    Painter.setBrush(Qt::white);
    Painter.drawPath(Outline());

    const int BoxTop = FTipAbove ? CTipHeight : 0;
    QFont TitleFont = font();
    TitleFont.setBold(true);
    const QFontMetrics TitleMetrics(TitleFont);
    const QFontMetrics Metrics(font());
    Painter.setPen(Qt::black);
    Painter.setFont(TitleFont);
    int Y = BoxTop + CBalloonPadding;
    // Text is placed by its baseline, so each line adds the ascent to the running top Y.
    Painter.drawText(CBalloonPadding, Y + TitleMetrics.ascent(), FTitle);
    Y += TitleMetrics.height() + CTitleGap;
    Painter.setFont(font());
    for (const QString &Line : Lines()) {
        Painter.drawText(CBalloonPadding, Y + Metrics.ascent(), Line);
        Y += Metrics.height();
    }
}

void TBalloonHint::mousePressEvent(QMouseEvent *AEvent)
{
    Q_UNUSED(AEvent);
    HideHint();
}

bool TBalloonHint::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only the owner's Hide counts, and the event is passed on, not filtered out.
    if (AWatched == parent() && AEvent->type() == QEvent::Hide)
        HideHint();
    return QWidget::eventFilter(AWatched, AEvent);
}
