#include "ZyqEdit.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.Translation.h"
#include "uControlTexts.h"
#include "uVclAlignLayout.h"

#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const char CInvalidCharTitle[] = "Unzulässiges Zeichen";
const char CFileNameDescription[] = "Ein Dateiname darf keines der folgenden Zeichen enthalten: ";
const char CLettersDescription[] = "Sie können hier nur Buchstaben von A-Z eingeben.";

const TColor CActiveBorderColor = 15451550;
const TColor CInactiveBorderColor = 14603725;

// The characters a file name cannot hold, in the order the warning lists them.
const QString CFileNameChars = QStringLiteral("\\/:*?\"<>|");

bool IsFileNameChar(QChar AChar) { return AChar.unicode() >= 32 && !CFileNameChars.contains(AChar); }

// A to Z in either case; no other letter counts, whatever its upper case is.
bool IsLetterAToZ(QChar AChar)
{
    const char16_t C = AChar.unicode();
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

// The balloon's measures in pixels: the space around the text, the tip's height and half width, the
// corners' radius and the gap between the title and the description.
const int CBalloonPadding = 8;
const int CTipHeight = 8;
const int CTipHalfWidth = 8;
const int CCornerRadius = 4;
const int CTitleGap = 4;
const QColor CBalloonBorder(118, 118, 118);

} // namespace

// ---- TBalloonHint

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
    if (!Description.isEmpty())
        Height += CTitleGap + int(Description.size()) * Metrics.height();
    return {Width, Height};
}

void TBalloonHint::ShowHint(const QPoint &AAnchor)
{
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
    const int Top = FTipAbove ? FAnchor.y() : FAnchor.y() - Whole.height();
    int Left = FAnchor.x() - Whole.width() / 2;
    Left = std::max(Available.left(), std::min(Left, Available.right() + 1 - Whole.width()));
    FTipX =
        std::clamp(FAnchor.x() - Left, CCornerRadius + CTipHalfWidth, Whole.width() - CCornerRadius - CTipHalfWidth);
    setGeometry(QRect(QPoint(Left, Top), Whole));
    setMask(Shape());
    show();
    FHideTimer.start();
}

QPainterPath TBalloonHint::Outline() const
{
    const int BoxTop = FTipAbove ? CTipHeight : 0;
    const QRectF Box(0.5, BoxTop + 0.5, width() - 1, height() - CTipHeight - 1);
    QPainterPath Path;
    Path.addRoundedRect(Box, CCornerRadius, CCornerRadius);
    QPainterPath Tip;
    if (FTipAbove) {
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
    if (AWatched == parent() && AEvent->type() == QEvent::Hide)
        HideHint();
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---- TBasicEdit

TBasicEdit::TBasicEdit(QWidget *AParent) : QLineEdit(AParent)
{
    setFrame(false);
    // Without a frame Qt puts the text against the edge; an input field keeps a little room there.
    setTextMargins(2, 0, 2, 0);
    // The edit's own hint is a blank: the status bar, not a tooltip, explains the controls.
    setToolTip(QString());
    connect(this, &QLineEdit::textChanged, this, &TBasicEdit::TextChanged);
}

void TBasicEdit::SetOnlyFileNames(bool AValue) { FOnlyFileNames = AValue; }

void TBasicEdit::SetOnlyLetters(bool AValue) { FOnlyLetters = AValue; }

bool TBasicEdit::OnlyNumbers() const { return validator() != nullptr; }

void TBasicEdit::SetOnlyNumbers(bool AValue)
{
    if (AValue == OnlyNumbers())
        return;
    if (AValue) {
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    } else {
        const QValidator *Old = validator();
        setValidator(nullptr);
        delete Old;
    }
}

void TBasicEdit::SetPasswordChar(QChar AValue)
{
    FPasswordChar = AValue;
    setEchoMode(AValue.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

QString TBasicEdit::BalloonTitle() const { return FBalloonHint ? FBalloonHint->Title() : QString(); }

QString TBasicEdit::BalloonDescription() const { return FBalloonHint ? FBalloonHint->Description() : QString(); }

void TBasicEdit::TextChanged()
{
    emit changed();
    ApplyInputFilters();
}

void TBasicEdit::ApplyInputFilters()
{
    const QString Text = text();
    if (FOnlyFileNames && !std::all_of(Text.begin(), Text.end(), IsFileNameChar)) {
        QString Kept;
        std::copy_if(Text.begin(), Text.end(), std::back_inserter(Kept), IsFileNameChar);
        QString Listed;
        for (QChar C : CFileNameChars)
            Listed += QLatin1Char(' ') + C;
        ReplaceKeepingCaret(Kept);
        ShowBalloon(QLatin1Char(' ') + TranslatedText(QString::fromUtf8(CFileNameDescription)) + QLatin1Char('\n') +
                    Listed + QLatin1Char('\n'));
    } else if (FOnlyLetters && !std::all_of(Text.begin(), Text.end(), IsLetterAToZ)) {
        QString Kept;
        std::copy_if(Text.begin(), Text.end(), std::back_inserter(Kept), IsLetterAToZ);
        ReplaceKeepingCaret(Kept);
        ShowBalloon(QLatin1Char(' ') + TranslatedText(QString::fromUtf8(CLettersDescription)));
    }
}

void TBasicEdit::ReplaceKeepingCaret(const QString &AText)
{
    const int Caret = cursorPosition() + int(AText.size()) - int(text().size());
    setText(AText);
    setCursorPosition(std::clamp(Caret, 0, int(AText.size())));
}

void TBasicEdit::ShowBalloon(const QString &ADescription)
{
    if (!FBalloonHint)
        FBalloonHint = new TBalloonHint(this);
    FBalloonHint->SetTitle(QLatin1Char(' ') + TranslatedText(QString::fromUtf8(CInvalidCharTitle)));
    FBalloonHint->SetDescription(ADescription);
    FBalloonHint->ShowHint(mapToGlobal(QPoint(width() / 2, 0)));
}

void TBasicEdit::focusInEvent(QFocusEvent *AEvent)
{
    // Entering with Tab keeps the caret where it was; Qt would select the whole text.
    const bool HadSelection = hasSelectedText();
    const int Caret = cursorPosition();
    QLineEdit::focusInEvent(AEvent);
    if (!HadSelection && hasSelectedText()) {
        deselect();
        setCursorPosition(Caret);
    }
    emit stateChanged(true);
}

void TBasicEdit::focusOutEvent(QFocusEvent *AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    emit stateChanged(false);
}

void TBasicEdit::enterEvent(QEnterEvent *AEvent)
{
    QLineEdit::enterEvent(AEvent);
    emit stateChanged(true);
}

void TBasicEdit::leaveEvent(QEvent *AEvent)
{
    QLineEdit::leaveEvent(AEvent);
    if (!hasFocus())
        emit stateChanged(false);
}

void TBasicEdit::keyReleaseEvent(QKeyEvent *AEvent)
{
    QLineEdit::keyReleaseEvent(AEvent);
    if (!AEvent->isAutoRepeat())
        emit keyUp(AEvent->key(), AEvent->modifiers());
}

// ---- TPaneledEdit

TPaneledEdit::TPaneledEdit(QWidget *AParent) : TGradientPanel(AParent)
{
    Gradient().SetEnabled(false);
    SetUseParentColor(false);
    SetInitialBgColor(0xFFFFFF);
    Border().SetEnabled(false);
    Border().SetRounded(false);
    setCursor(Qt::IBeamCursor);
    FEdit = new TBasicEdit(this);
    // Placed by this panel, not by the align layout.
    SetAlign(FEdit, alCustom);
    FEdit->installEventFilter(this);
    AdjustEditHeight();
    PlaceEdit();
}

TPaneledEdit::~TPaneledEdit() { FEdit->removeEventFilter(this); }

void TPaneledEdit::FocusEdit()
{
    if (FEdit->isEnabled() && FEdit->isVisible() && FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::MouseFocusReason);
    FEdit->setCursorPosition(int(FEdit->text().size()));
}

void TPaneledEdit::AdjustEditHeight()
{
    // The line's height without the space above the capitals the font keeps, as the design measures it.
    const QFontMetrics Metrics(FEdit->font());
    const int InternalLeading = Metrics.ascent() + Metrics.descent() - QFontInfo(FEdit->font()).pixelSize();
    const double Height =
        double(Metrics.ascent() + std::max(InternalLeading, Metrics.descent())) * 115 / PixelsPerInch();
    FEdit->resize(FEdit->width(), int(std::nearbyint(Height)));
}

void TPaneledEdit::PlaceEdit()
{
    const int Top = (height() - FEdit->height() + 1) / 2;
    FEdit->setGeometry(0, std::max(0, Top), width(), FEdit->height());
}

void TPaneledEdit::resizeEvent(QResizeEvent *AEvent)
{
    TGradientPanel::resizeEvent(AEvent);
    PlaceEdit();
}

void TPaneledEdit::mousePressEvent(QMouseEvent *AEvent)
{
    TGradientPanel::mousePressEvent(AEvent);
    FocusEdit();
}

bool TPaneledEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FEdit && AEvent->type() == QEvent::FontChange) {
        AdjustEditHeight();
        PlaceEdit();
    }
    return TGradientPanel::eventFilter(AWatched, AEvent);
}

// ---- TBorderedEdit

TBorderedEdit::TBorderedEdit(QWidget *AParent) : TGradientPanel(AParent)
{
    resize(121, 24);
    Gradient().SetEnabled(false);
    SetUseParentColor(false);
    SetInitialBgColor(0xFFFFFF);
    Border().SetEnabled(true);
    Border().SetWidth(1);
    Border().SetRounded(true);
    Border().SetColor(CInactiveBorderColor);
    SetBorderWidth(1);
    SetPadding(QMargins(1, 1, 1, 1));
    setCursor(Qt::IBeamCursor);
    FPaneledEdit = new TPaneledEdit(this);
    SetAlign(FPaneledEdit, alClient);
    setFocusProxy(Edit());
    SetTabStop(true);
    connect(Edit(), &TBasicEdit::stateChanged, this, &TBorderedEdit::EditStateChanged);
    connect(Edit(), &TBasicEdit::changed, this, &TBorderedEdit::changed);
    connect(Edit(), &TBasicEdit::keyUp, this, &TBorderedEdit::keyUp);
}

TBorderedEdit::~TBorderedEdit()
{
    // The inner edit loses the focus while it goes; nothing is left to show it.
    disconnect(Edit(), nullptr, this, nullptr);
}

Qt::Alignment TBorderedEdit::Alignment() const { return Edit()->alignment(); }

void TBorderedEdit::SetAlignment(Qt::Alignment AValue) { Edit()->setAlignment(AValue); }

void TBorderedEdit::SetBorderColor(TColor AValue)
{
    FInactiveBorderColor = AValue;
    FActiveBorderColor = CActiveBorderColor;
    Border().SetColor(AValue);
    Invalidate();
}

void TBorderedEdit::SetColor(TColor AValue)
{
    QPalette Palette = Edit()->palette();
    Palette.setColor(QPalette::Base, ColorToQColor(AValue));
    Edit()->setPalette(Palette);
    FPaneledEdit->SetBgColor(AValue);
    SetBgColor(AValue);
    Invalidate();
}

void TBorderedEdit::SetTabStop(bool AValue)
{
    TGradientPanel::SetTabStop(AValue);
    // The outer panel never takes the focus itself: it hands it to the edit.
    setFocusPolicy(Qt::NoFocus);
    Edit()->setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus);
}

void TBorderedEdit::SetText(const QString &AValue)
{
    if (Edit()->text() != AValue)
        Edit()->setText(AValue);
}

void TBorderedEdit::EditStateChanged(bool AActive)
{
    Border().SetColor(AActive ? FActiveBorderColor : FInactiveBorderColor);
    Invalidate();
}

void TBorderedEdit::mousePressEvent(QMouseEvent *AEvent)
{
    TGradientPanel::mousePressEvent(AEvent);
    FPaneledEdit->FocusEdit();
}

void RegisterEditTexts()
{
    static const char *const Texts[] = {CInvalidCharTitle, CFileNameDescription, CLettersDescription};
    RegisterTexts(Texts);
}
