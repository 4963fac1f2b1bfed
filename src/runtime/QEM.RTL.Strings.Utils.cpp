/*
 * Provides string helpers for case mapping, cutting and searching text, whole-word tests,
 * natural-order comparison, time spans as text and text measurement. Case mapping through MapCase
 * keeps every string at its original length, and the search helpers rely on that when they use
 * positions found in an upper-cased copy on the original. Whole-word checks all go through
 * IsWholeWordAt with 1-based positions. Natural comparison splits both texts into runs, turns each
 * pair of runs into comparable keys and compares the keys as plain strings. Text widths and
 * heights come from the font service, rounded up to whole pixels.
 */
#include "QEM.RTL.Strings.Utils.h"

#include "FontService.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Rounding.h"

#include <cmath>

namespace {

// Maps each code point in place and keeps a mapping only when it needs as many UTF-16 units as the
// original; otherwise the character stays as it was, so the result always has the input's length.
template <typename TMap> QString MapCase(const QString &AText, TMap AMap)
{
    QString Result = AText;
    QChar *Data = Result.data();
    const qsizetype Size = Result.size();
    for (qsizetype I = 0; I < Size; ++I) {
        if (Data[I].isHighSurrogate() && I + 1 < Size && Data[I + 1].isLowSurrogate()) {
            const char32_t Mapped = AMap(QChar::surrogateToUcs4(Data[I], Data[I + 1]));
            // Only a mapping that stays outside the BMP keeps the length.
            if (QChar::requiresSurrogates(Mapped)) {
                Data[I] = QChar(QChar::highSurrogate(Mapped));
                Data[I + 1] = QChar(QChar::lowSurrogate(Mapped));
            }
            ++I;
            continue;
        }
        const char32_t Mapped = AMap(Data[I].unicode());
        if (!QChar::requiresSurrogates(Mapped))
            Data[I] = QChar(static_cast<char16_t>(Mapped));
    }
    return Result;
}

bool SameCaseless(QChar A, QChar B) { return A == B || A.toUpper() == B.toUpper(); }

bool IsDigitRun(const QString &ARun) { return !ARun.isEmpty() && ARun.front().isDigit(); }

// Splits the text into alternating runs of digits and non-digits: "ab12c" gives "ab", "12", "c".
// When AIgnoreLeadingZeros is false, zeros before any run are dropped, so "007" gives the single
// run "7".
QStringList NaturalRuns(const QString &AText, bool AIgnoreLeadingZeros)
{
    QStringList Runs;
    bool PrevIsDigit = false;
    for (const QChar C : AText) {
        const bool IsDigit = C.isDigit();
        if (!AIgnoreLeadingZeros && C == QLatin1Char('0')) {
            // A zero never starts a run: it joins the current one, or is dropped before any run.
            if (!Runs.isEmpty())
                Runs.back() += C;
        } else if (Runs.isEmpty() || IsDigit != PrevIsDigit) {
            Runs.append(QString(C));
        } else {
            Runs.back() += C;
        }
        PrevIsDigit = IsDigit;
    }
    return Runs;
}

// Prefixes a letter run with ":" and upper-cases it, and prefixes any other non-digit run with
// "."; "." sorts below the digits and ":" above them, so punctuation comes before numbers and
// numbers before words.
QString NaturalKeyPart(const QString &ARun)
{
    if (ARun.isEmpty())
        return ARun;
    if (ARun.front().isLetter())
        return QLatin1Char(':') + UpperCaseText(ARun);
    if (!ARun.front().isDigit())
        return QLatin1Char('.') + ARun;
    return ARun;
}

} // namespace

QString UpperCaseText(const QString &AText)
{
    return MapCase(AText, [](char32_t C) { return QChar::toUpper(C); });
}

QString LowerCaseText(const QString &AText)
{
    return MapCase(AText, [](char32_t C) { return QChar::toLower(C); });
}

bool IsLetterOrDigit(QChar AChar) { return AChar.isLetter() || AChar.isDigit(); }

// A count at or below zero leaves the text whole; a count beyond the length gives an empty text.
QString CutLeft(const QString &AText, int ACount)
{
    if (ACount <= 0)
        return AText;
    return AText.mid(ACount);
}

QString CutRight(const QString &AText, int ACount)
{
    if (ACount <= 0)
        return AText;
    // Clamped at zero, so cutting more than the text's length gives an empty text.
    return AText.left(qMax<qsizetype>(0, AText.size() - ACount));
}

// Drops as many leading characters of B as A is long; the start of B is not compared with A.
QString CutLeftByLengthOf(const QString &A, const QString &B) { return CutLeft(B, static_cast<int>(A.size())); }

QString CopyFromChar(QChar AChar, const QString &AText, bool AFromLast)
{
    // The result includes the character itself; when the character is absent the whole text comes
    // back.
    const qsizetype Pos = AFromLast ? AText.lastIndexOf(AChar) : AText.indexOf(AChar);
    return Pos < 0 ? AText : AText.mid(Pos);
}

QString TextAfterChar(QChar AChar, const QString &AText, bool AFromLast)
{
    return CopyFromChar(AChar, AText, AFromLast).mid(1);
}

QString CopyToLastChar(QChar AChar, const QString &AText)
{
    const qsizetype Pos = AText.lastIndexOf(AChar);
    return Pos < 0 ? AText : AText.left(Pos + 1);
}

// Like CopyToLastChar but without the character itself; both return the whole text when the
// character is absent.
QString TextBeforeLastChar(QChar AChar, const QString &AText)
{
    const qsizetype Pos = AText.lastIndexOf(AChar);
    return Pos < 0 ? AText : AText.left(Pos);
}

QString EnsureStartsWith(const QString &AText, QChar AChar)
{
    // The first character is compared without case, so with 'x' the text "Xyz" comes back
    // unchanged.
    if (!AText.isEmpty() && SameCaseless(AText.front(), AChar))
        return AText;
    return AChar + AText;
}

QString ExtractBetween(const QString &AText, const QString &AStartMarker, const QString &AEndMarker)
{
    if (AStartMarker.isEmpty() || AEndMarker.isEmpty())
        return QString();
    // Only the first occurrence of each marker counts. If the end marker first appears before the
    // start marker ends, the result is empty even when it occurs again later. "a[b]c" with "[" and
    // "]" gives "b".
    const qsizetype StartPos = AText.indexOf(AStartMarker);
    const qsizetype EndPos = AText.indexOf(AEndMarker);
    if (StartPos < 0 || EndPos < 0)
        return QString();
    const qsizetype From = StartPos + AStartMarker.size();
    if (EndPos < From)
        return QString();
    return AText.mid(From, EndPos - From);
}

bool IsWholeWordAt(const QString &AWord, const QString &AText, int APos)
{
    // APos is 1-based; an empty word, or one that would run past the end of the text, is never
    // whole.
    if (AWord.isEmpty() || APos < 1 || APos - 1 + AWord.size() > AText.size())
        return false;
    const qsizetype Start = APos - 1;
    const qsizetype After = Start + AWord.size();
    // A side needs a non-alphanumeric neighbour only where the word itself begins or ends with a
    // letter or digit: "cat" at 4 in "concat" fails, while "-cat" right after a letter passes the
    // start test.
    const bool StartOk = Start == 0 || !IsLetterOrDigit(AText[Start - 1]) || !IsLetterOrDigit(AWord.front());
    const bool EndOk = After == AText.size() || !IsLetterOrDigit(AText[After]) || !IsLetterOrDigit(AWord.back());
    return StartOk && EndOk;
}

bool ContainsWholeWord(const QString &AWord, const QString &AText, bool AIgnoreCase)
{
    if (AWord.isEmpty())
        return false;
    const QString Word = AIgnoreCase ? UpperCaseText(AWord) : AWord;
    const QString Text = AIgnoreCase ? UpperCaseText(AText) : AText;
    // Moves on one character at a time so overlapping candidates are tried; upper-casing keeps
    // positions aligned when case is ignored.
    for (qsizetype Pos = Text.indexOf(Word); Pos >= 0; Pos = Text.indexOf(Word, Pos + 1))
        if (IsWholeWordAt(Word, Text, static_cast<int>(Pos + 1)))
            return true;
    return false;
}

bool TextContains(const QString &AWord, const QString &AText, bool AIgnoreCase, bool AWholeWords)
{
    if (AWholeWords)
        return ContainsWholeWord(AWord, AText, AIgnoreCase);
    // An empty word is contained nowhere, also without the whole-word rule.
    if (AWord.isEmpty())
        return false;
    if (AIgnoreCase)
        return UpperCaseText(AText).contains(UpperCaseText(AWord));
    return AText.contains(AWord);
}

bool StartsWithText(const QString &AWord, const QString &AText, bool AIgnoreCase, bool AWholeWords)
{
    if (AWord.isEmpty() || AWord.size() > AText.size())
        return false;
    const QString Head = AText.left(AWord.size());
    if (AIgnoreCase ? UpperCaseText(Head) != UpperCaseText(AWord) : Head != AWord)
        return false;
    // At position 1 the start side always passes, so the whole-word test only looks at the
    // character after the word.
    return !AWholeWords || IsWholeWordAt(AWord, AText, 1);
}

bool EndsWithText(const QString &AWord, const QString &AText, bool AIgnoreCase, bool AWholeWords)
{
    if (AWord.isEmpty() || AWord.size() > AText.size())
        return false;
    const QString Tail = AText.right(AWord.size());
    if (AIgnoreCase ? UpperCaseText(Tail) != UpperCaseText(AWord) : Tail != AWord)
        return false;
    // The tail's 1-based position is text size minus word size plus one; the end side always
    // passes there, so only the character before the word is tested.
    return !AWholeWords || IsWholeWordAt(AWord, AText, static_cast<int>(AText.size() - AWord.size() + 1));
}

QString DateTimeToDisplayStr(TDateTime ADateTime) { return FormatDateTime(QStringLiteral("ddddd tt"), ADateTime); }

QString MSecsToHMSText(int64_t AMSecs)
{
    const int64_t Hours = AMSecs / 3600000;
    const int64_t Rest = AMSecs % 3600000;
    // Hours are not wrapped at a day, and each part has at least two digits: 3723000 ms gives "01h
    // 02m 03s".
    return QString::asprintf("%2.2lldh %2.2lldm %2.2llds", static_cast<long long>(Hours),
                             static_cast<long long>(Rest / 60000), static_cast<long long>((Rest % 60000) / 1000));
}

QString MSecsToHMS(int64_t AMSecs)
{
    const int64_t Hours = AMSecs / 3600000;
    const int64_t Rest = AMSecs % 3600000;
    // Same split as MSecsToHMSText, joined with colons: 3723000 ms gives "01:02:03".
    return QString::asprintf("%2.2lld:%2.2lld:%2.2lld", static_cast<long long>(Hours),
                             static_cast<long long>(Rest / 60000), static_cast<long long>((Rest % 60000) / 1000));
}

QString MSecsToMinutesText(int64_t AMSecs)
{
    const int64_t Seconds = AMSecs / 1000;
    // Milliseconds are first cut to whole seconds, then minutes are rounded halves to even: 90000
    // ms gives 1.5 and so 2, and 150000 ms gives 2.5 and also 2.
    return QString::number(Round(static_cast<double>(Seconds) / 60.0));
}

int CompareNatural(const QString &A, const QString &B, bool AIgnoreLeadingZeros)
{
    QStringList RunsA = NaturalRuns(A, AIgnoreLeadingZeros);
    QStringList RunsB = NaturalRuns(B, AIgnoreLeadingZeros);
    const qsizetype Common = qMin(RunsA.size(), RunsB.size());
    for (qsizetype I = 0; I < Common; ++I) {
        QString &RunA = RunsA[I];
        QString &RunB = RunsB[I];
        if (IsDigitRun(RunA) && IsDigitRun(RunB)) {
            // Digit runs are padded with zeros to the same width so that string order is numeric
            // order: "a9" against "a10" compares "09" with "10".
            const qsizetype Width = qMax(RunA.size(), RunB.size());
            RunA = RunA.rightJustified(Width, QLatin1Char('0'));
            RunB = RunB.rightJustified(Width, QLatin1Char('0'));
        } else {
            RunA = NaturalKeyPart(RunA);
            RunB = NaturalKeyPart(RunB);
        }
    }
    // Runs of the longer list beyond the common count stay as they are. Each run is closed by CR
    // LF, which sorts below every printable character, so a run that is a prefix of the other
    // sorts first: ":A" before ":AB".
    const QString LineEnd = QStringLiteral("\r\n");
    QString KeyA, KeyB;
    for (const QString &Run : RunsA)
        KeyA += Run + LineEnd;
    for (const QString &Run : RunsB)
        KeyB += Run + LineEnd;
    // Only the sign of the comparison is meaningful; letter runs within the common count were
    // upper-cased, so their case does not decide the order.
    return QString::compare(KeyA, KeyB, Qt::CaseSensitive);
}

namespace {

// Shaping sums floating-point advances; a width a hair above a whole pixel is that pixel.
int WholePixelsUp(double APixels) { return static_cast<int>(std::ceil(APixels - 1e-6)); }

} // namespace

int GetTextWidth(const QFont &AFont, const QString &AText)
{
    // An empty text is 0 wide without asking the font service.
    if (AText.isEmpty())
        return 0;
    return WholePixelsUp(TFontService::Instance().TextWidth(AFont, AText));
}

int MeasureTextHeight(const QFont &AFont, const QString &AText)
{
    // The height depends only on the font: ascent and descent are each rounded up on their own, so
    // ascent 10.5 and descent 3.5 give 11 + 4 = 15 rather than 14.
    Q_UNUSED(AText);
    const TFontInstancePtr Font = TFontService::Instance().Font(AFont);
    return WholePixelsUp(Font->Ascent()) + WholePixelsUp(Font->Descent());
}

// Returns a separate list holding the same items, built one by one; CopyIntArray does the same for
// integers.
QStringList CopyStringArray(const QStringList &AArray)
{
    QStringList Result;
    Result.reserve(AArray.size());
    for (const QString &Item : AArray)
        Result.append(Item);
    return Result;
}

QList<int32_t> CopyIntArray(const QList<int32_t> &AArray)
{
    QList<int32_t> Result;
    Result.reserve(AArray.size());
    for (const int32_t Item : AArray)
        Result.append(Item);
    return Result;
}

int IndexOfText(const QStringList &AArray, const QString &AText)
{
    // Case is ignored by upper-casing both sides. Upper-casing keeps the length, so items of
    // another length are skipped before mapping. The first match's index is returned, or -1 when
    // there is none.
    const QString Wanted = UpperCaseText(AText);
    for (qsizetype I = 0; I < AArray.size(); ++I)
        if (AArray[I].size() == Wanted.size() && UpperCaseText(AArray[I]) == Wanted)
            return static_cast<int>(I);
    return -1;
}
