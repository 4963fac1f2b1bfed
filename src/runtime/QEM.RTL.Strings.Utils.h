#pragma once

#include "QEM.RTL.DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QFont;

// Text helpers. Positions are 1-based and count UTF-16 code units. "Letter" and "digit" are the
// Unicode categories (a digit is a decimal digit); case is mapped character by character, so a
// text never changes its length by being upper-cased ("ß" stays "ß").

// Case mapping per character (surrogate pairs as one character).
QString UpperCaseText(const QString &AText);
QString LowerCaseText(const QString &AText);
bool IsLetterOrDigit(QChar AChar);

QString CutLeft(const QString &AText, int ACount);
QString CutRight(const QString &AText, int ACount);
// B without as many leading characters as A has.
QString CutLeftByLengthOf(const QString &A, const QString &B);
// From the first (or last) occurrence of the character to the end, the character included; the
// whole text when the character does not occur.
QString CopyFromChar(QChar AChar, const QString &AText, bool AFromLast = false);
// CopyFromChar without its first character: when the character does not occur, that is the text
// without its first character.
QString TextAfterChar(QChar AChar, const QString &AText, bool AFromLast = false);
// From the start up to and including the last occurrence; the whole text when absent.
QString CopyToLastChar(QChar AChar, const QString &AText);
// The part before the last occurrence; the whole text when absent.
QString TextBeforeLastChar(QChar AChar, const QString &AText);
// The character put in front unless the text already begins with it (case ignored).
QString EnsureStartsWith(const QString &AText, QChar AChar);
// The text between the first start marker and the first end marker; empty when either is missing
// or the first end marker does not begin after the start marker.
QString ExtractBetween(const QString &AText, const QString &AStartMarker, const QString &AEndMarker);

// Whether the occurrence of AWord at the 1-based position APos of AText is a whole word: neither
// side runs on into letters or digits, where the word itself begins or ends with one.
bool IsWholeWordAt(const QString &AWord, const QString &AText, int APos);
// Whether some occurrence of AWord in AText is a whole word. An empty word never occurs.
bool ContainsWholeWord(const QString &AWord, const QString &AText, bool AIgnoreCase);
bool TextContains(const QString &AWord, const QString &AText, bool AIgnoreCase, bool AWholeWords);
bool StartsWithText(const QString &AWord, const QString &AText, bool AIgnoreCase, bool AWholeWords);
bool EndsWithText(const QString &AWord, const QString &AText, bool AIgnoreCase, bool AWholeWords);

// The locale's short date, a blank and the locale's long time ("ddddd tt").
QString DateTimeToDisplayStr(TDateTime ADateTime);
// "05h 03m 09s".
QString MSecsToHMSText(int64_t AMSecs);
// "05:03:09"; hours may take more than two digits.
QString MSecsToHMS(int64_t AMSecs);
// Whole minutes of the whole seconds, halves to the even neighbour: 150000 and 90000 give "2".
QString MSecsToMinutesText(int64_t AMSecs);

// Digit-aware comparison: runs of digits compare by value ("file9" < "file10"), punctuation sorts
// before numbers and numbers before words, letters without regard to case. With
// AIgnoreLeadingZeros false, zeros never start a run, so "007" equals "7" while "a007" is one run.
int CompareNatural(const QString &A, const QString &B, bool AIgnoreLeadingZeros);

// Width and height in pixels of a text in a font, measured by the font service at 96 dpi whatever
// the screen, so report rows, column widths and the PDF agree. The width is rounded up to whole
// pixels; the height is the font's cell (ascent and descent, each rounded up), as for one line.
int GetTextWidth(const QFont &AFont, const QString &AText);
int MeasureTextHeight(const QFont &AFont, const QString &AText);

QStringList CopyStringArray(const QStringList &AArray);
QList<int32_t> CopyIntArray(const QList<int32_t> &AArray);
// The first index whose element equals the text ignoring case, -1 when none.
int IndexOfText(const QStringList &AArray, const QString &AText);

struct TStringArray {
    QStringList FItems;

    void Add(const QString &AText) { FItems.append(AText); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Whether an element equals the text ignoring case.
    bool Contains(const QString &AText) const { return IndexOfText(FItems, AText) >= 0; }
};

struct TIntArray {
    QList<int32_t> FItems;

    void Add(int32_t AValue) { FItems.append(AValue); }
    void Clear() { FItems.clear(); }
    bool Contains(int32_t AValue) const { return FItems.contains(AValue); }
};
