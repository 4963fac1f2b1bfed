/*
 * Implements the frameless line edit and its input filters. textChanged drives TextChanged, which
 * emits changed and then applies the filter that is switched on; a refused character is dropped by
 * ReplaceKeepingCaret and explained in a balloon created on first need. The file-name filter is
 * tested before the letters filter, so at most one acts per change. Focus and pointer events
 * become stateChanged, key releases keyUp, and RegisterEditTexts hands the translatable texts to
 * RegisterTexts.
 */
#include "ZyqBasicEdit.h"

#include "QEM.RTL.Translation.h"
#include "uControlTexts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <iterator>

namespace {

const char CInvalidCharTitle[] = "Unzulässiges Zeichen";
const char CFileNameDescription[] = "Ein Dateiname darf keines der folgenden Zeichen enthalten: ";
const char CLettersDescription[] = "Sie können hier nur Buchstaben von A-Z eingeben.";

// The characters a file name cannot hold, in the order the warning lists them.
const QString CFileNameChars = QStringLiteral("\\/:*?\"<>|");

// Control characters below 32 are refused as well as the listed ones.
bool IsFileNameChar(QChar AChar) { return AChar.unicode() >= 32 && !CFileNameChars.contains(AChar); }

// A to Z in either case; no other letter counts, whatever its upper case is.
bool IsLetterAToZ(QChar AChar)
{
    const char16_t C = AChar.unicode();
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

} // namespace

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
        // The validator, owned by the edit, is the only thing OnlyNumbers reads.
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    } else {
        // setValidator does not delete the validator it replaces, so the old one is detached first
        // and then deleted here.
        const QValidator *Old = validator();
        setValidator(nullptr);
        delete Old;
    }
}

void TBasicEdit::SetPasswordChar(QChar AValue)
{
    FPasswordChar = AValue;
    // FPasswordChar is only kept for reading back; the echo mode alone decides whether the text is
    // hidden.
    setEchoMode(AValue.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

QString TBasicEdit::BalloonTitle() const { return FBalloonHint ? FBalloonHint->Title() : QString(); }

QString TBasicEdit::BalloonDescription() const { return FBalloonHint ? FBalloonHint->Description() : QString(); }

void TBasicEdit::TextChanged()
{
    // changed comes before the filter, so a refused character gives two changed signals: one for
    // the typed text, one for the filtered text.
    emit changed();
    ApplyInputFilters();
}

void TBasicEdit::ApplyInputFilters()
{
    const QString Text = text();
    // The filter acts only when some character is refused, so the textChanged its own replacement
    // causes finds nothing and ends there.
    if (FOnlyFileNames && !std::all_of(Text.begin(), Text.end(), IsFileNameChar)) {
        QString Kept;
        std::copy_if(Text.begin(), Text.end(), std::back_inserter(Kept), IsFileNameChar);
        QString Listed;
        // Each refused character gets a space before it, forming the description's second line.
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
    // The caret moves back by the number of removed characters: typing ":" after "ab" leaves "ab:"
    // with caret 3, giving "ab" and caret 3 + 2 - 3 = 2; the clamp keeps it inside the new text.
    const int Caret = cursorPosition() + int(AText.size()) - int(text().size());
    setText(AText);
    setCursorPosition(std::clamp(Caret, 0, int(AText.size())));
}

void TBasicEdit::ShowBalloon(const QString &ADescription)
{
    // Created once and kept; the QPointer reads null again should the balloon be destroyed, and a
    // new one is made.
    if (!FBalloonHint)
        FBalloonHint = new TBalloonHint(this);
    FBalloonHint->SetTitle(QLatin1Char(' ') + TranslatedText(QString::fromUtf8(CInvalidCharTitle)));
    FBalloonHint->SetDescription(ADescription);
    // The tip points at the top centre of the edit, in screen coordinates.
    FBalloonHint->ShowHint(mapToGlobal(QPoint(width() / 2, 0)));
}

void TBasicEdit::focusInEvent(QFocusEvent *AEvent)
{
    // Entering with Tab keeps the caret where it was; Qt would select the whole text.
    const bool HadSelection = hasSelectedText();
    const int Caret = cursorPosition();
    QLineEdit::focusInEvent(AEvent);
    // Only a selection that Qt made on entry is undone; one that existed before stays.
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
    // While the edit has the focus it stays active after the pointer leaves; focusOutEvent reports
    // false later.
    if (!hasFocus())
        emit stateChanged(false);
}

void TBasicEdit::keyReleaseEvent(QKeyEvent *AEvent)
{
    QLineEdit::keyReleaseEvent(AEvent);
    // The repeats of a held key produce no keyUp.
    if (!AEvent->isAutoRepeat())
        emit keyUp(AEvent->key(), AEvent->modifiers());
}

void RegisterEditTexts()
{
    // The array is static, so its storage lasts for the program's whole run.
    static const char *const Texts[] = {CInvalidCharTitle, CFileNameDescription, CLettersDescription};
    RegisterTexts(Texts);
}
