/*
 * Implements the spin edit as a panel that holds an inner edit and two arrow buttons, which
 * PlaceParts positions by hand. All value changes go through SetValue, which clamps the value,
 * picks the text form and emits changed(). Typing, the up and down keys and leaving the edit reach
 * it through the edit's event filter. A held arrow starts a timer that steps on every timeout, and
 * AdjustInterval shortens the interval each time. Releasing the arrow stops the timer and resets
 * the interval.
 */
#include "ZYQSpinEdit.h"

#include "QEM.RTL.App.Dpi.h"
#include "uVclAlignLayout.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The arrows' colour, as on the list buttons.
const TColor CArrowColor = 8216394;
const int CArrowWidth = 16;
const int CFirstInterval = 400;
const int CShortestInterval = 100;

} // namespace

// ---- TUpDownButton

TUpDownButton::TUpDownButton(TDirKind AKind, QWidget *AParent) : TZYQImageButton(AParent), FKind(AKind)
{
    Border().SetColor(15987439);
    SetBorderWidth(0);
    Border().SetWidth(1);
    // The inactive run stays white, and the pressed run is the active run reversed.
    GradientInactive().SetRun(0xFFFFFF, 0xFFFFFF, 90);
    GradientActive().SetRun(12314877, 9361917, 90);
    GradientDown().SetRun(9361917, 12314877, 90);
}

void TUpDownButton::Paint(TCanvas &ACanvas)
{
    TZYQImageButton::Paint(ACanvas);
    ACanvas.SetPenColor(CArrowColor);
    ACanvas.SetPenStyle(TCanvas::psSolid);
    ACanvas.SetBrushColor(CArrowColor);
    // An even half-width, so both slopes match.
    int A = ScaleValue(5);
    // If A comes out as 5, it becomes 6 and C is 3. The up arrow then has its tip at (CX, CY − 3)
    // and its base from CX − 6 to CX + 6 at CY + 3.
    if (A % 2 != 0)
        ++A;
    const int C = A / 2;
    const int CX = width() / 2;
    const int CY = height() / 2;
    if (FKind == dkUp)
        ACanvas.Polygon({{CX, CY - C}, {CX - A, CY + C}, {CX + A, CY + C}});
    else
        ACanvas.Polygon({{CX, CY + C}, {CX - A, CY - C}, {CX + A, CY - C}});
}

// ---- TCustomSpinEdit

TCustomSpinEdit::TCustomSpinEdit(QWidget *AParent) : TGradientPanel(AParent)
{
    SetBorderWidth(1);
    SetUseParentColor(false);
    SetInitialBgColor(0xFFFFFF);
    resize(60, 24);
    Border().SetColor(0xC0C0C0);
    Border().SetRounded(true);
    Border().SetWidth(1);
    Border().SetEnabled(true);
    THoverEffect Hover = Border().HoverEffect();
    Hover.SetEnabled(true);
    Border().SetHoverEffect(Hover);

    FPaneledEdit = new TPaneledEdit(this);
    // The layout leaves custom-aligned parts alone, so PlaceParts alone sizes them.
    SetAlign(FPaneledEdit, alCustom);
    Edit()->setText(QStringLiteral("0"));
    FUpButton = new TUpDownButton(dkUp, this);
    FDownButton = new TUpDownButton(dkDown, this);
    for (TUpDownButton *Button : {FUpButton, FDownButton}) {
        SetAlign(Button, alCustom);
        // A click on an arrow leaves the focus in the edit.
        Button->setFocusProxy(Edit());
        const TDirKind Kind = Button->Kind();
        connect(Button, &TMouseEventPanel::leftMouseBtnDown, this, [this, Kind] { ArrowPressed(Kind); });
        connect(Button, &TMouseEventPanel::leftMouseBtnUp, this, [this, Kind] { ArrowReleased(Kind); });
    }
    FUpTimer.setInterval(CFirstInterval);
    FDownTimer.setInterval(CFirstInterval);
    connect(&FUpTimer, &QTimer::timeout, this, [this] {
        Step(1);
        AdjustInterval();
    });
    connect(&FDownTimer, &QTimer::timeout, this, [this] {
        Step(-1);
        AdjustInterval();
    });

    setFocusProxy(Edit());
    // The edit must exist before this call, because the override sets the edit's focus policy.
    SetTabStop(false);
    Edit()->installEventFilter(this);
    PlaceParts();
}

TCustomSpinEdit::~TCustomSpinEdit()
{
    FDestroying = true;
    Edit()->removeEventFilter(this);
}

int TCustomSpinEdit::NextRepeatInterval(int AInterval, bool ARepeating)
{
    if (!ARepeating)
        return CFirstInterval;
    // Example while an arrow is held: 400 → 280 → 196 → 137 → 100, since 137 × 0.7 rounds to 96
    // and the floor is 100.
    return std::max(CShortestInterval, int(std::nearbyint(AInterval * 0.7)));
}

void TCustomSpinEdit::SetValue(int64_t AValue)
{
    // Even when the value is unchanged, a value outside the limits goes on to be clamped. For
    // example, with limits 0 … 10 and Value 10, SetMinValue(12) clamps it to 12 and emits
    // changed().
    const bool Limited = FMinValue != FMaxValue;
    const bool Outside = Limited && (AValue < FMinValue || AValue > FMaxValue);
    if (AValue == FValue && !Outside)
        return;
    int64_t NewValue = AValue;
    if (Limited) {
        if (NewValue < FMinValue)
            NewValue = FMinValue;
        else if (NewValue > FMaxValue)
            NewValue = FMaxValue;
    }
    const bool Grew = NewValue > FValue;
    FValue = NewValue;
    if (Edit()->hasFocus()) {
        ShowText(QString::number(FValue));
        if (!Grew)
            Edit()->setCursorPosition(int(Edit()->text().size()));
    } else {
        ShowText(FPrefix + QString::number(FValue) + FSuffix);
    }
    if (!FDestroying)
        emit changed();
}

void TCustomSpinEdit::SetMinValue(int64_t AValue)
{
    FMinValue = AValue;
    // Re-clamps the current value against the new limit; an unchanged value inside the limits
    // emits nothing.
    SetValue(FValue);
}

void TCustomSpinEdit::SetMaxValue(int64_t AValue)
{
    FMaxValue = AValue;
    SetValue(FValue);
}

void TCustomSpinEdit::SetPrefix(const QString &AValue)
{
    FPrefix = AValue;
    ShowValue();
}

void TCustomSpinEdit::SetSuffix(const QString &AValue)
{
    FSuffix = AValue;
    ShowValue();
}

void TCustomSpinEdit::SetEditorEnabled(bool AValue)
{
    FEditorEnabled = AValue;
    Edit()->setReadOnly(!AValue);
}

void TCustomSpinEdit::SetTabStop(bool AValue)
{
    TGradientPanel::SetTabStop(AValue);
    // The spin edit itself never takes the focus; its edit does.
    setFocusPolicy(Qt::NoFocus);
    Edit()->setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus);
}

void TCustomSpinEdit::Reset()
{
    FValue = FMinValue;
    ShowValue();
}

int64_t TCustomSpinEdit::TextValue() const
{
    bool Ok = false;
    const qlonglong Result = Edit()->text().toLongLong(&Ok);
    // An empty text, a non-number or a number beyond the 64-bit range all give FMinValue.
    return Ok ? int64_t(Result) : FMinValue;
}

void TCustomSpinEdit::Step(int ASteps)
{
    int64_t Delta = 0;
    int64_t Result = 0;
    // If only the addition overflows, Delta has the sign of the step. So with Increment 1, a Value
    // one below the maximum and two steps up, the result stops at the largest int64_t.
    if (__builtin_mul_overflow(FIncrement, int64_t(ASteps), &Delta) || __builtin_add_overflow(FValue, Delta, &Result))
        Result =
            (Delta > 0) == (ASteps > 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    SetValue(Result);
}

void TCustomSpinEdit::ShowValue()
{
    if (Edit()->hasFocus())
        ShowText(QString::number(FValue));
    else
        ShowText(FPrefix + QString::number(FValue) + FSuffix);
}

void TCustomSpinEdit::ShowText(const QString &AText)
{
    // Only a different text: writing the same one would move the caret.
    if (Edit()->text() != AText)
        Edit()->setText(AText);
}

void TCustomSpinEdit::AdjustInterval()
{
    // Runs after every step. While a timer runs, the interval shrinks; once both are stopped, it
    // goes back to 400 ms.
    FInterval = NextRepeatInterval(FInterval, FUpTimer.isActive() || FDownTimer.isActive());
    FUpTimer.setInterval(FInterval);
    FDownTimer.setInterval(FInterval);
}

void TCustomSpinEdit::ArrowPressed(TDirKind AKind) { (AKind == dkUp ? FUpTimer : FDownTimer).start(); }

void TCustomSpinEdit::ArrowReleased(TDirKind AKind)
{
    // A click shorter than the first interval still steps once, here. The timer must stop before
    // AdjustInterval, or the interval would shrink instead of resetting.
    Step(AKind == dkUp ? 1 : -1);
    (AKind == dkUp ? FUpTimer : FDownTimer).stop();
    AdjustInterval();
}

void TCustomSpinEdit::PlaceParts()
{
    const int W = width();
    const int H = height();
    // For 60 × 24 this gives arrows 16 × 10 at (42, 2) and (42, 12), and an edit 39 × 22 at (3,
    // 1).
    const int ArrowHeight = H / 2 - 2;
    FUpButton->setGeometry(W - CArrowWidth - 2, 2, CArrowWidth, ArrowHeight);
    FDownButton->setGeometry(W - CArrowWidth - 2, H - ArrowHeight - 2, CArrowWidth, ArrowHeight);
    // The edit ends one pixel before the arrows, so it never runs under them.
    FPaneledEdit->setGeometry(3, 1, std::max(0, W - CArrowWidth - 5), std::max(0, H - 2));
}

void TCustomSpinEdit::resizeEvent(QResizeEvent *AEvent)
{
    TGradientPanel::resizeEvent(AEvent);
    PlaceParts();
}

bool TCustomSpinEdit::KeyPress(QKeyEvent *AEvent)
{
    const QString Text = AEvent->text();
    // Keys without a character (arrows, Home, the clipboard shortcuts, backspace) reach the edit.
    if (Text.isEmpty() || Text.at(0).unicode() < 32 || Text.at(0).unicode() == 127)
        return false;
    // Returning true swallows the key. With the editor disabled, every printable character is
    // swallowed.
    if (!FEditorEnabled)
        return true;
    if (Text == QLatin1String("-")) {
        if (Edit()->cursorPosition() == 0 && !Edit()->hasSelectedText()) {
            // The negation goes through SetValue, so it is clamped: with limits 0 … 10, 5 becomes
            // 0. The smallest int64_t has no positive counterpart and becomes the largest.
            SetValue(FValue == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -FValue);
            // The caret after the sign of a negative number, before the first digit of a positive one.
            Edit()->setCursorPosition(FValue <= 0 ? 1 : 0);
        }
        // A "-" typed anywhere else is swallowed too.
        return true;
    }
    const bool Digits = std::all_of(Text.begin(), Text.end(), [](QChar C) { return C >= u'0' && C <= u'9'; });
    // Only runs of digits reach the edit; letters, "+", "." and spaces are swallowed.
    return !Digits;
}

void TCustomSpinEdit::KeyRelease(QKeyEvent *AEvent)
{
    // A held key repeats presses only; its release is the one at the end.
    if (AEvent->isAutoRepeat())
        return;
    if (AEvent->key() == Qt::Key_Up)
        Step(1);
    else if (AEvent->key() == Qt::Key_Down)
        Step(-1);
    else if (!Edit()->text().isEmpty())
        SetValue(TextValue());
}

bool TCustomSpinEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // FDestroying stops the filter from touching the value while the spin edit is being torn down.
    if (AWatched == Edit() && !FDestroying) {
        switch (AEvent->type()) {
        case QEvent::KeyPress:
            if (KeyPress(static_cast<QKeyEvent *>(AEvent)))
                return true;
            break;
        case QEvent::KeyRelease:
            KeyRelease(static_cast<QKeyEvent *>(AEvent));
            break;
        case QEvent::FocusIn:
            ShowText(QString::number(FValue));
            break;
        case QEvent::FocusOut:
            SetValue(TextValue());
            // SetValue returns early when the typed number equals the value, so the decorated text
            // is written here explicitly.
            ShowText(FPrefix + QString::number(FValue) + FSuffix);
            break;
        default:
            break;
        }
    }
    return TGradientPanel::eventFilter(AWatched, AEvent);
}
