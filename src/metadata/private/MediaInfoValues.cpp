/*
 * Wraps a media-information query so that a read survives the library's failures. TOpenedFile ties
 * closing to scope, and Ask turns any exception into an empty answer. The number and date helpers
 * turn answer texts into values, falling back to 0 or NoDateTime instead of failing. Callers open
 * a file with TOpenedFile, check IsOpen, then ask while it lives.
 */
#include "MediaInfoValues.h"

#include <cmath>
#include <limits>

namespace MediaInfoValues {

TOpenedFile::TOpenedFile(MediaInfoDll::IMediaInfoQuery &AQuery, const QString &AFileName) : FQuery(AQuery)
{
    FOpen = FQuery.Open(AFileName);
}

TOpenedFile::~TOpenedFile()
{
    // Only a file that Open reported as opened is closed; a destructor must not let an exception
    // out, so a failing Close is swallowed.
    if (!FOpen)
        return;
    try {
        FQuery.Close();
    } catch (...) {
        // Nothing more can be done for a file the library cannot close.
    }
}

QString Ask(MediaInfoDll::IMediaInfoQuery &AQuery, MediaInfoDll::TStreamKind AStreamKind, const char *AParameter)
{
    try {
        return AQuery.Get(AStreamKind, QString::fromLatin1(AParameter));
    } catch (...) {
        return QString();
    }
}

bool TryWholeNumber(const QString &AText, int64_t &AValue)
{
    qsizetype I = 0;
    const bool Negative = !AText.isEmpty() && AText.at(0) == u'-';
    if (!AText.isEmpty() && (AText.at(0) == u'-' || AText.at(0) == u'+'))
        ++I;
    // An empty text or a lone sign holds no digits.
    if (I == AText.size())
        return false;
    // Accumulate negatively so that the smallest 64-bit value fits too.
    int64_t Value = 0;
    for (; I < AText.size(); ++I) {
        const char16_t C = AText.at(I).unicode();
        if (C < u'0' || C > u'9')
            return false;
        const int Digit = C - u'0';
        // Value*10-Digit must not fall below the minimum. With Value -922337203685477580, digit 8
        // reaches exactly the minimum and passes, while digit 9 makes the bound
        // -922337203685477579 and fails.
        if (Value < (std::numeric_limits<int64_t>::min() + Digit) / 10)
            return false;
        Value = Value * 10 - Digit;
    }
    if (!Negative) {
        // A positive text that reached the minimum ("9223372036854775808") has no positive
        // counterpart and fails; AValue is left untouched on every failure.
        if (Value == std::numeric_limits<int64_t>::min())
            return false;
        Value = -Value;
    }
    AValue = Value;
    return true;
}

int64_t WholeNumberOrZero(const QString &AText)
{
    int64_t Value = 0;
    return TryWholeNumber(AText, Value) ? Value : 0;
}

double DecimalNumberOrZero(const QString &AText, QChar ADecimalSeparator)
{
    // Digits with at most one point, then an optional exponent; nothing else (no groups, no blanks).
    QString Plain;
    Plain.reserve(AText.size());
    qsizetype I = 0;
    if (I < AText.size() && (AText.at(I) == u'-' || AText.at(I) == u'+'))
        Plain += AText.at(I++);
    bool Digits = false;
    bool Point = false;
    for (; I < AText.size(); ++I) {
        const QChar C = AText.at(I);
        if (C >= u'0' && C <= u'9') {
            Digits = true;
            Plain += C;
        } else if (C == ADecimalSeparator && !Point) {
            Point = true;
            Plain += u'.';
        } else {
            break;
        }
    }
    if (!Digits)
        return 0;
    // Anything after the digits other than an exponent with at least one digit ("12 kb", "3e")
    // makes the whole text no number.
    if (I < AText.size()) {
        if (AText.at(I) != u'e' && AText.at(I) != u'E')
            return 0;
        Plain += u'e';
        ++I;
        if (I < AText.size() && (AText.at(I) == u'-' || AText.at(I) == u'+'))
            Plain += AText.at(I++);
        const qsizetype ExponentStart = I;
        for (; I < AText.size(); ++I) {
            const QChar C = AText.at(I);
            if (C < u'0' || C > u'9')
                return 0;
            Plain += C;
        }
        if (I == ExponentStart)
            return 0;
    }
    bool Ok = false;
    const double Value = Plain.toDouble(&Ok);
    return Ok && std::isfinite(Value) ? Value : 0;
}

QString TrimBlanks(const QString &AText)
{
    qsizetype Start = 0;
    qsizetype End = AText.size();
    // Every code unit up to U+0020 counts as blank, so tabs, line breaks and control characters go
    // too; an all-blank text gives the empty text.
    while (Start < End && AText.at(Start).unicode() <= u' ')
        ++Start;
    while (End > Start && AText.at(End - 1).unicode() <= u' ')
        --End;
    return AText.mid(Start, End - Start);
}

namespace {

TDateTime ParsedLibraryDate(const QString &AText)
{
    return StrToDateTimeByPatternStart(AText, QStringLiteral("UTC yyyy-mm-dd hh-nn-ss"));
}

} // namespace

bool IsZeroLibraryDate(const QString &AText)
{
    const TDateTime Date = ParsedLibraryDate(AText);
    if (Date == NoDateTime)
        return false;
    // Comparing the formatted text checks the date to the second only.
    const QString Text = FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Date);
    return Text == QLatin1String("1970-01-01 00:00:00") || Text == QLatin1String("1601-01-01 00:00:00");
}

// A text that parses is parsed twice: once for the zero-date test and once for the result.
TDateTime LibraryDate(const QString &AText) { return IsZeroLibraryDate(AText) ? NoDateTime : ParsedLibraryDate(AText); }

} // namespace MediaInfoValues
