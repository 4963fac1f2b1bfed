#include "QEM.RTL.Meta.Date.h"

#include "QEM.RTL.Translation.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVarLengthArray>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

struct TDecoded {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
    int DayOfWeek = 0; // 0 = Sunday
};

const QDate DayZero(1899, 12, 30);

TDecoded Decode(TDateTime AValue)
{
    TDecoded Result;
    int64_t Days = 0;
    int32_t MSecs = 0;
    if (!DecodeDateTimeStamp(AValue, Days, MSecs))
        return Result;
    const QDate Date = DayZero.addDays(Days);
    Result.Year = Date.year();
    Result.Month = Date.month();
    Result.Day = Date.day();
    Result.DayOfWeek = Date.dayOfWeek() % 7;
    Result.Hour = MSecs / 3600000;
    Result.Minute = MSecs / 60000 % 60;
    Result.Second = MSecs / 1000 % 60;
    Result.MSec = MSecs % 1000;
    return Result;
}

bool TryEncode(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMSec, TDateTime &AValue)
{
    if (AYear < 1 || AYear > 9999 || !QDate::isValid(AYear, AMonth, ADay))
        return false;
    if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59 || AMSec < 0 ||
        AMSec > 999)
        return false;
    AValue = ComposeDateTime(DayZero.daysTo(QDate(AYear, AMonth, ADay)),
                             AHour * 3600000 + AMinute * 60000 + ASecond * 1000 + AMSec);
    return true;
}

QString Padded(int AValue, int AWidth) { return QStringLiteral("%1").arg(AValue, AWidth, 10, QLatin1Char('0')); }

// The text of a formatted date, gathered on the stack and made a string once.
class TDateText {
public:
    TDateText &operator+=(QChar AChar)
    {
        FChars.append(AChar);
        return *this;
    }
    TDateText &operator+=(QStringView AText)
    {
        FChars.append(AText.data(), AText.size());
        return *this;
    }
    void append(const QChar *AChars, qsizetype ACount) { FChars.append(AChars, ACount); }
    QString ToString() const { return FChars.isEmpty() ? QString() : QString(FChars.constData(), FChars.size()); }

private:
    QVarLengthArray<QChar, 64> FChars;
};

// Appends a number with at least AWidth digits (leading zeros), as Padded writes it, without a text of its own.
void AppendPadded(TDateText &AOut, int AValue, int AWidth)
{
    if (AValue < 0) {
        AOut += Padded(AValue, AWidth);
        return;
    }
    // Digits from the right end of the buffer, then the leading zeros, appended at once.
    QChar Digits[16];
    int First = 16;
    do {
        Digits[--First] = QLatin1Char(char('0' + AValue % 10));
        AValue /= 10;
    } while (AValue > 0);
    while (16 - First < AWidth && First > 0)
        Digits[--First] = QLatin1Char('0');
    AOut.append(Digits + First, 16 - First);
}

QString NameAt(const QStringList &ANames, int AIndex)
{
    return AIndex >= 0 && AIndex < ANames.size() ? ANames[AIndex] : QString();
}

const char *const LongPartNames[] = {"dplNameOfMonth", "dplNameOfDay", "dplYear",   "dplMonth",      "dplDay",
                                     "dplHour",        "dplMinute",    "dplSecond", "dplMilliSecond"};
const char *const ShortPartNames[] = {"dpsNameOfMonth", "dpsNameOfDay", "dpsYear",   "dpsMonth",      "dpsDay",
                                      "dpsHour",        "dpsMinute",    "dpsSecond", "dpsMilliSecond"};

// A digit group as a decimal integer. An empty or non-numeric group counts as 0, so a missing time part
// reads as 0 and a missing year, month or day makes the date invalid; the parse itself never fails.
int GroupValue(const QString &AGroup)
{
    bool Ok = false;
    const int Value = AGroup.toInt(&Ok, 10);
    return Ok ? Value : 0;
}

TDateTime ParseByPattern(const QString &AText, const QString &APattern)
{
    const QString Pattern = APattern.toLower();
    QString Year, Month, Day, Hour, Minute, Second;
    for (qsizetype I = 0; I < Pattern.size(); ++I) {
        switch (Pattern[I].unicode()) {
        case 'y':
            Year += AText[I];
            break;
        case 'm':
            Month += AText[I];
            break;
        case 'd':
            Day += AText[I];
            break;
        case 'h':
            Hour += AText[I];
            break;
        case 'n':
            Minute += AText[I];
            break;
        case 's':
            Second += AText[I];
            break;
        default:
            break;
        }
    }
    TDateTime Result = NoDateTime;
    if (!TryEncode(GroupValue(Year), GroupValue(Month), GroupValue(Day), GroupValue(Hour), GroupValue(Minute),
                   GroupValue(Second), 500, Result))
        return NoDateTime;
    return Result;
}

} // namespace

TDateTime UtcToLocalDateTime(TDateTime AUtc)
{
    if (IsNoDateTime(AUtc))
        return AUtc;
    const QDateTime Utc = DateTimeToQDateTime(AUtc, Qt::UTC);
    if (!Utc.isValid())
        return AUtc;
    // A local time equal to the UTC time is a right answer (London in winter, Azores in summer): the offset
    // in force today says nothing about the date's own.
    const TDateTime Local = QDateTimeToDateTime(Utc.toLocalTime());
    return IsNoDateTime(Local) ? AUtc : Local;
}

TDateTimeInfo::TDateTimeInfo(TDateTime ADateTime) : FDateTime(ADateTime) {}

TDateTimeInfo::TStringInfo TDateTimeInfo::MonthName() const
{
    return {GetDatePartLong(FDateTime, dplNameOfMonth), GetDatePartShort(FDateTime, dpsNameOfMonth)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::DayName() const
{
    return {GetDatePartLong(FDateTime, dplNameOfDay), GetDatePartShort(FDateTime, dpsNameOfDay)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::Year() const
{
    return {GetDatePartLong(FDateTime, dplYear), GetDatePartShort(FDateTime, dpsYear)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::Month() const
{
    return {GetDatePartLong(FDateTime, dplMonth), GetDatePartShort(FDateTime, dpsMonth)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::Day() const
{
    return {GetDatePartLong(FDateTime, dplDay), GetDatePartShort(FDateTime, dpsDay)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::Hour() const
{
    return {GetDatePartLong(FDateTime, dplHour), GetDatePartShort(FDateTime, dpsHour)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::Minute() const
{
    return {GetDatePartLong(FDateTime, dplMinute), GetDatePartShort(FDateTime, dpsMinute)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::Second() const
{
    return {GetDatePartLong(FDateTime, dplSecond), GetDatePartShort(FDateTime, dpsSecond)};
}

TDateTimeInfo::TStringInfo TDateTimeInfo::MilliSecond() const
{
    return {GetDatePartLong(FDateTime, dplMilliSecond), GetDatePartShort(FDateTime, dpsMilliSecond)};
}

QString GetDatePartLong(TDateTime ADateTime, TDateTimePartLong APart)
{
    const TDecoded D = Decode(ADateTime);
    switch (APart) {
    case dplNameOfMonth:
        return NameAt(FormatSettings().LongMonthNames, D.Month - 1);
    case dplNameOfDay:
        return NameAt(FormatSettings().LongDayNames, D.DayOfWeek);
    case dplYear:
        return Padded(D.Year, 4);
    case dplMonth:
        return Padded(D.Month, 2);
    case dplDay:
        return Padded(D.Day, 2);
    case dplHour:
        return Padded(D.Hour, 2);
    case dplMinute:
        return Padded(D.Minute, 2);
    case dplSecond:
        return Padded(D.Second, 2);
    case dplMilliSecond:
        return Padded(D.MSec, 3);
    }
    return QString();
}

QString GetDatePartShort(TDateTime ADateTime, TDateTimePartShort APart)
{
    const TDecoded D = Decode(ADateTime);
    switch (APart) {
    case dpsNameOfMonth:
        return NameAt(FormatSettings().ShortMonthNames, D.Month - 1);
    case dpsNameOfDay:
        return NameAt(FormatSettings().ShortDayNames, D.DayOfWeek);
    case dpsYear:
        return Padded(D.Year % 100, 2);
    case dpsMonth:
        return QString::number(D.Month);
    case dpsDay:
        return QString::number(D.Day);
    case dpsHour:
        return QString::number(D.Hour);
    case dpsMinute:
        return QString::number(D.Minute);
    case dpsSecond:
        return QString::number(D.Second);
    case dpsMilliSecond:
        return QString::number(D.MSec);
    }
    return QString();
}

QString GetDateTimePartLongName(TDateTimePartLong APart) { return QString::fromLatin1(LongPartNames[APart]); }

QString GetDateTimePartShortName(TDateTimePartShort APart) { return QString::fromLatin1(ShortPartNames[APart]); }

QString FormatDateParts(TDateTime ADateTime, const QString &APattern)
{
    QString Result;
    const QStringList Pieces = APattern.split(QLatin1Char(':'));
    for (const QString &Piece : Pieces) {
        if (Piece == QLatin1String("dplsUnknown"))
            continue;
        bool Replaced = false;
        for (int I = dplNameOfMonth; I <= dplMilliSecond && !Replaced; ++I)
            if (Piece == QLatin1String(LongPartNames[I])) {
                Result += GetDatePartLong(ADateTime, TDateTimePartLong(I));
                Replaced = true;
            }
        for (int I = dpsNameOfMonth; I <= dpsMilliSecond && !Replaced; ++I)
            if (Piece == QLatin1String(ShortPartNames[I])) {
                Result += GetDatePartShort(ADateTime, TDateTimePartShort(I));
                Replaced = true;
            }
        if (!Replaced)
            Result += Piece;
    }
    return Result;
}

TDateTime StrToDateTimeByPattern(const QString &AText, const QString &APattern)
{
    if (AText.size() != APattern.size())
        return NoDateTime;
    return ParseByPattern(AText, APattern);
}

TDateTime StrToDateTimeByPatternStart(const QString &AText, const QString &APattern)
{
    if (AText.size() < APattern.size())
        return NoDateTime;
    return ParseByPattern(AText.left(APattern.size()), APattern);
}

TDateTime StrToDateTimeIso(const QString &AText)
{
    return StrToDateTimeByPattern(AText, QStringLiteral("yyyymmddThhnnss"));
}

void RegisterDateTexts()
{
    static const char *const Texts[] = {
        "Januar",     "Februar",         "März",     "April",    "Mai",      "Juni",     "Juli",      "August",
        "September",  "Oktober",         "November", "Dezember", "Montag",   "Dienstag", "Mittwoch",  "Donnerstag",
        "Freitag",    "Samstag",         "Sonntag",  "Jahr(e)",  "Monat(e)", "Tag(e)",   "Stunde(n)", "Minute(n)",
        "Sekunde(n)", "Millisekunde(n)",
    };
    for (const char *Text : Texts)
        LanguageManager->Add(QString::fromUtf8(Text));
}

QString DateTimeToStrIso(TDateTime ADateTime)
{
    const TDecoded D = Decode(ADateTime);
    return Padded(D.Year, 4) + Padded(D.Month, 2) + Padded(D.Day, 2) + QLatin1Char('T') + Padded(D.Hour, 2) +
           Padded(D.Minute, 2) + Padded(D.Second, 2);
}

// ---------------------------------------------------------------------------------------------
// Date notation

namespace {

QChar Upper(QChar AChar)
{
    const char16_t C = AChar.unicode();
    return C >= u'a' && C <= u'z' ? QChar(char16_t(C - 32)) : AChar;
}

// The markers looked for are ASCII, and no other character folds to one of their letters: comparing the
// ASCII letters without their case gives what a full case-insensitive comparison gives.
bool StartsWithNoCase(const QString &AText, qsizetype APos, QLatin1String AWhat)
{
    if (APos < 0 || AText.size() - APos < AWhat.size())
        return false;
    for (qsizetype I = 0; I < AWhat.size(); ++I)
        if (Upper(AText[APos + I]) != Upper(QLatin1Char(AWhat[I])))
            return false;
    return true;
}

// Whether the format holds an AM/PM marker (before or after the hours, as some locales place it):
// hours are then written on the 12-hour clock.
bool HasAmPm(const QString &AFormat)
{
    for (qsizetype I = 0; I < AFormat.size(); ++I) {
        const QChar C = AFormat[I];
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            const qsizetype Close = AFormat.indexOf(C, I + 1);
            if (Close < 0)
                return false;
            I = Close;
        } else if (Upper(C) == QLatin1Char('A')) {
            if (StartsWithNoCase(AFormat, I, QLatin1String("am/pm")) ||
                StartsWithNoCase(AFormat, I, QLatin1String("a/p")) ||
                StartsWithNoCase(AFormat, I, QLatin1String("ampm")))
                return true;
        }
    }
    return false;
}

// The text in quotes that starts at AIndex (an unclosed quote runs to the end); AIndex moves past it.
QStringView TakeQuoted(const QString &AFormat, qsizetype &AIndex)
{
    qsizetype Close = AFormat.indexOf(AFormat[AIndex], AIndex + 1);
    if (Close < 0)
        Close = AFormat.size();
    const QStringView Text = QStringView(AFormat).mid(AIndex + 1, Close - AIndex - 1);
    AIndex = Close + 1;
    return Text;
}

// The length of the format piece at AIndex: a run of one letter in either case, or one other character.
qsizetype PieceLength(const QString &AFormat, qsizetype AIndex)
{
    const QChar U = Upper(AFormat[AIndex]);
    qsizetype Count = 1;
    if (U.isLetter())
        while (AIndex + Count < AFormat.size() && Upper(AFormat[AIndex + Count]) == U)
            ++Count;
    return Count;
}

void AppendFormatted(TDateText &AOut, const QString &AFormat, const TDecoded &D, const TFormatSettings &N, int ADepth)
{
    if (ADepth > 2) // a pattern that names itself ("ddddd" inside the short date format)
        return;
    QChar LastSpecifier;
    // Whether the hours are on the 12-hour clock, found out at the first hours of the format.
    int AmPm = -1;
    const QStringView Format(AFormat);
    qsizetype I = 0;
    while (I < AFormat.size()) {
        const QChar C = AFormat[I];
        const QChar U = Upper(C);
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            AOut += TakeQuoted(AFormat, I);
            continue;
        }
        qsizetype Count = PieceLength(AFormat, I);
        switch (U.unicode()) {
        case 'Y':
            AppendPadded(AOut, Count <= 2 ? D.Year % 100 : D.Year, Count <= 2 ? 2 : 4);
            break;
        case 'M':
            if (LastSpecifier == QLatin1Char('H') && Count <= 2)
                AppendPadded(AOut, D.Minute, Count == 1 ? 1 : 2);
            else if (Count <= 2)
                AppendPadded(AOut, D.Month, int(Count));
            else if (Count == 3)
                AOut += NameAt(N.ShortMonthNames, D.Month - 1);
            else
                AOut += NameAt(N.LongMonthNames, D.Month - 1);
            break;
        case 'D':
            if (Count <= 2)
                AppendPadded(AOut, D.Day, int(Count));
            else if (Count == 3)
                AOut += NameAt(N.ShortDayNames, D.DayOfWeek);
            else if (Count == 4)
                AOut += NameAt(N.LongDayNames, D.DayOfWeek);
            else if (Count == 5)
                AppendFormatted(AOut, N.ShortDateFormat, D, N, ADepth + 1);
            else
                AppendFormatted(AOut, N.LongDateFormat, D, N, ADepth + 1);
            break;
        case 'H': {
            int Hour = D.Hour;
            if (AmPm < 0)
                AmPm = HasAmPm(AFormat) ? 1 : 0;
            if (AmPm == 1) {
                Hour %= 12;
                if (Hour == 0)
                    Hour = 12;
            }
            AppendPadded(AOut, Hour, Count == 1 ? 1 : 2);
            break;
        }
        case 'N':
            AppendPadded(AOut, D.Minute, Count == 1 ? 1 : 2);
            break;
        case 'S':
            AppendPadded(AOut, D.Second, Count == 1 ? 1 : 2);
            break;
        case 'Z':
            AppendPadded(AOut, D.MSec, Count == 1 ? 1 : 3);
            break;
        case 'T':
            AppendFormatted(AOut, Count == 1 ? N.ShortTimeFormat : N.LongTimeFormat, D, N, ADepth + 1);
            break;
        case 'C':
            AppendFormatted(AOut, N.ShortDateFormat, D, N, ADepth + 1);
            // Milliseconds do not count: a date read without a time holds 500 ms (the middle of its
            // second) and is still shown as a date alone.
            if (D.Hour || D.Minute || D.Second) {
                AOut += QLatin1Char(' ');
                AppendFormatted(AOut, N.LongTimeFormat, D, N, ADepth + 1);
            }
            break;
        case 'A':
            if (StartsWithNoCase(AFormat, I, QLatin1String("ampm"))) {
                AOut += D.Hour < 12 ? N.TimeAMString : N.TimePMString;
                Count = 4;
            } else if (StartsWithNoCase(AFormat, I, QLatin1String("am/pm"))) {
                // The marker keeps the letter case of the format.
                AOut += D.Hour < 12 ? Format.mid(I, 2) : Format.mid(I + 3, 2);
                Count = 5;
            } else if (StartsWithNoCase(AFormat, I, QLatin1String("a/p"))) {
                AOut += D.Hour < 12 ? AFormat[I] : AFormat[I + 2];
                Count = 3;
            } else {
                AOut += Format.mid(I, Count);
            }
            break;
        case '/':
            AOut += N.DateSeparator.isNull() ? C : N.DateSeparator;
            break;
        case ':':
            AOut += N.TimeSeparator.isNull() ? C : N.TimeSeparator;
            break;
        default:
            AOut += Format.mid(I, Count);
            break;
        }
        switch (U.unicode()) {
        case 'Y':
        case 'M':
        case 'D':
        case 'H':
        case 'N':
        case 'S':
        case 'Z':
        case 'T':
        case 'C':
            LastSpecifier = U;
            break;
        default:
            break;
        }
        I += Count;
    }
}

// A small cursor over the text being parsed.
struct TScanner {
    const QString &Text;
    qsizetype Pos = 0;

    void SkipBlanks()
    {
        while (Pos < Text.size() && Text[Pos].isSpace())
            ++Pos;
    }
    bool AtEnd() const { return Pos >= Text.size(); }
    bool Take(QChar AChar)
    {
        if (Pos < Text.size() && Text[Pos] == AChar) {
            ++Pos;
            return true;
        }
        return false;
    }
    // Up to 9 ASCII digits; ADigits tells how many there were.
    bool Number(int &AValue, int &ADigits)
    {
        AValue = 0;
        ADigits = 0;
        while (Pos < Text.size() && ADigits < 9 && Text[Pos] >= QLatin1Char('0') && Text[Pos] <= QLatin1Char('9')) {
            AValue = AValue * 10 + (Text[Pos].unicode() - '0');
            ++Pos;
            ++ADigits;
        }
        return ADigits > 0;
    }
    // 1 for AM, 2 for PM, 0 when no marker stands here.
    int AmPm(const TFormatSettings &N)
    {
        const struct {
            QString Marker;
            int Kind;
        } Markers[] = {{N.TimeAMString, 1}, {N.TimePMString, 2}, {QStringLiteral("AM"), 1}, {QStringLiteral("PM"), 2}};
        for (const auto &M : Markers)
            if (!M.Marker.isEmpty() && Text.mid(Pos, M.Marker.size()).compare(M.Marker, Qt::CaseInsensitive) == 0) {
                Pos += M.Marker.size();
                return M.Kind;
            }
        return 0;
    }
};

// The order of day, month and year in a short date format, e.g. "DMY".
QString DateOrder(const QString &AFormat)
{
    QString Order;
    for (qsizetype I = 0; I < AFormat.size(); ++I) {
        const QChar C = AFormat[I];
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            const qsizetype Close = AFormat.indexOf(C, I + 1);
            if (Close < 0)
                break;
            I = Close;
            continue;
        }
        const QChar U = Upper(C);
        if ((U == QLatin1Char('D') || U == QLatin1Char('M') || U == QLatin1Char('Y')) && !Order.contains(U))
            Order += U;
    }
    return Order.size() == 3 ? Order : QStringLiteral("DMY");
}

// The current year, asked of the clock at most once a second: asking means loading the time zone, which a
// parse of every cell of a long list cannot afford.
int CurrentYear()
{
    static std::atomic<int> Year{0};
    static std::atomic<int64_t> Until{0};
    const int64_t Now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (Now >= Until.load(std::memory_order_acquire)) {
        Year.store(QDate::currentDate().year(), std::memory_order_relaxed);
        Until.store(Now + 1000, std::memory_order_release);
    }
    return Year.load(std::memory_order_relaxed);
}

// Two-digit years fall into the 100 years that end 50 years from now.
int ExpandYear(int AYear)
{
    const int CenturyBase = CurrentYear() - 50;
    int Year = AYear + CenturyBase / 100 * 100;
    if (Year < CenturyBase)
        Year += 100;
    return Year;
}

bool ScanDate(TScanner &S, const TFormatSettings &N, int &AYear, int &AMonth, int &ADay)
{
    const QChar Sep = N.DateSeparator.isNull() ? QLatin1Char('/') : N.DateSeparator;
    int Values[3] = {0, 0, 0}, Digits[3] = {0, 0, 0};
    int Count = 0;
    const qsizetype Start = S.Pos;
    if (!S.Number(Values[0], Digits[0]))
        return false;
    Count = 1;
    while (Count < 3 && S.Take(Sep)) {
        if (!S.Number(Values[Count], Digits[Count])) {
            S.Pos = Start;
            return false;
        }
        ++Count;
    }
    if (Count == 3)
        S.Take(Sep); // a trailing separator, as in "05.03.2024."
    if (Count < 2) {
        S.Pos = Start;
        return false;
    }
    const QString Order = DateOrder(N.ShortDateFormat);
    int YearDigits = 4;
    AYear = CurrentYear();
    if (Count == 3) {
        for (int I = 0; I < 3; ++I) {
            switch (Order[I].unicode()) {
            case 'D':
                ADay = Values[I];
                break;
            case 'M':
                AMonth = Values[I];
                break;
            default:
                AYear = Values[I];
                YearDigits = Digits[I];
                break;
            }
        }
    } else {
        const QString DayMonth = QString(Order).remove(QLatin1Char('Y'));
        ADay = DayMonth[0] == QLatin1Char('D') ? Values[0] : Values[1];
        AMonth = DayMonth[0] == QLatin1Char('D') ? Values[1] : Values[0];
    }
    if (YearDigits <= 2)
        AYear = ExpandYear(AYear);
    return true;
}

bool ScanTime(TScanner &S, const TFormatSettings &N, int &AHour, int &AMinute, int &ASecond, int &AMSec)
{
    const QChar Sep = N.TimeSeparator.isNull() ? QLatin1Char(':') : N.TimeSeparator;
    int Digits = 0;
    int AmPm = S.AmPm(N);
    S.SkipBlanks();
    if (!S.Number(AHour, Digits) || !S.Take(Sep) || !S.Number(AMinute, Digits))
        return false;
    ASecond = 0;
    AMSec = 0;
    if (S.Take(Sep)) {
        if (!S.Number(ASecond, Digits))
            return false;
        if (S.Take(QLatin1Char('.')) || S.Take(QLatin1Char(','))) {
            if (!S.Number(AMSec, Digits) || Digits > 3)
                return false;
            for (; Digits < 3; ++Digits)
                AMSec *= 10;
        }
    }
    S.SkipBlanks();
    if (!AmPm)
        AmPm = S.AmPm(N);
    if (AmPm) {
        if (AHour > 12)
            return false;
        if (AmPm == 1 && AHour == 12)
            AHour = 0;
        else if (AmPm == 2 && AHour < 12)
            AHour += 12;
    }
    return true;
}

// What a reading along a format has found so far; fields the format leaves out keep the values of a bare time
// or a bare date.
struct TFormatReading {
    int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, MSec = 0;
    bool TwelveHour = false;
    int AmPm = 0; // 1 for AM, 2 for PM
};

// AMin to AMax ASCII digits.
bool ReadDigits(TScanner &S, int AMin, int AMax, int &AValue)
{
    const qsizetype Start = S.Pos;
    AValue = 0;
    while (S.Pos - Start < AMax && !S.AtEnd() && S.Text[S.Pos] >= QLatin1Char('0') && S.Text[S.Pos] <= QLatin1Char('9'))
        AValue = AValue * 10 + (S.Text[S.Pos++].unicode() - '0');
    return S.Pos - Start >= AMin;
}

bool ReadLiteral(TScanner &S, QStringView AText)
{
    if (QStringView(S.Text).mid(S.Pos, AText.size()).compare(AText, Qt::CaseInsensitive) != 0)
        return false;
    S.Pos += AText.size();
    return true;
}

// The index of the longest of ANames that stands here (an empty name stands everywhere); -1 when none does.
int ReadName(TScanner &S, const QStringList &ANames)
{
    int Found = -1;
    for (int I = 0; I < ANames.size(); ++I)
        if ((Found < 0 || ANames[I].size() > ANames[Found].size()) &&
            S.Text.mid(S.Pos, ANames[I].size()).compare(ANames[I], Qt::CaseInsensitive) == 0)
            Found = I;
    if (Found >= 0)
        S.Pos += ANames[Found].size();
    return Found;
}

// Reads a text as AppendFormatted writes it for AFormat, piece by piece.
bool ReadFormatted(TScanner &S, const QString &AFormat, const TFormatSettings &N, TFormatReading &R, int ADepth)
{
    if (ADepth > 2)
        return true;
    const bool Twelve = HasAmPm(AFormat);
    QChar LastSpecifier;
    qsizetype I = 0;
    while (I < AFormat.size()) {
        const QChar C = AFormat[I];
        const QChar U = Upper(C);
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            if (!ReadLiteral(S, TakeQuoted(AFormat, I)))
                return false;
            continue;
        }
        qsizetype Count = PieceLength(AFormat, I);
        // One or two digits for a single letter, two for a double one.
        const int MinDigits = Count == 1 ? 1 : 2;
        bool Ok = true;
        switch (U.unicode()) {
        case 'Y':
            if (Count <= 2) {
                Ok = ReadDigits(S, 2, 2, R.Year);
                R.Year = ExpandYear(R.Year);
            } else {
                Ok = ReadDigits(S, 4, 4, R.Year);
            }
            break;
        case 'M':
            if (LastSpecifier == QLatin1Char('H') && Count <= 2)
                Ok = ReadDigits(S, MinDigits, 2, R.Minute);
            else if (Count <= 2)
                Ok = ReadDigits(S, MinDigits, 2, R.Month);
            else
                Ok = (R.Month = ReadName(S, Count == 3 ? N.ShortMonthNames : N.LongMonthNames) + 1) > 0;
            break;
        case 'D':
            if (Count <= 2)
                Ok = ReadDigits(S, MinDigits, 2, R.Day);
            else if (Count <= 4)
                Ok = ReadName(S, Count == 3 ? N.ShortDayNames : N.LongDayNames) >= 0;
            else
                Ok = ReadFormatted(S, Count == 5 ? N.ShortDateFormat : N.LongDateFormat, N, R, ADepth + 1);
            break;
        case 'H':
            Ok = ReadDigits(S, MinDigits, 2, R.Hour);
            R.TwelveHour = Twelve;
            break;
        case 'N':
            Ok = ReadDigits(S, MinDigits, 2, R.Minute);
            break;
        case 'S':
            Ok = ReadDigits(S, MinDigits, 2, R.Second);
            break;
        case 'Z':
            Ok = ReadDigits(S, Count == 1 ? 1 : 3, 3, R.MSec);
            break;
        case 'T':
            Ok = ReadFormatted(S, Count == 1 ? N.ShortTimeFormat : N.LongTimeFormat, N, R, ADepth + 1);
            break;
        case 'C': {
            Ok = ReadFormatted(S, N.ShortDateFormat, N, R, ADepth + 1);
            // The time follows only when it is not midnight.
            const qsizetype Before = S.Pos;
            const TFormatReading Date = R;
            if (Ok && !(S.Take(QLatin1Char(' ')) && ReadFormatted(S, N.LongTimeFormat, N, R, ADepth + 1))) {
                S.Pos = Before;
                R = Date;
            }
            break;
        }
        case 'A': {
            int Marker = 0;
            if (StartsWithNoCase(AFormat, I, QLatin1String("ampm"))) {
                Marker = ReadName(S, {N.TimeAMString, N.TimePMString}) + 1;
                Count = 4;
            } else if (StartsWithNoCase(AFormat, I, QLatin1String("am/pm"))) {
                Marker = ReadName(S, {AFormat.mid(I, 2), AFormat.mid(I + 3, 2)}) + 1;
                Count = 5;
            } else if (StartsWithNoCase(AFormat, I, QLatin1String("a/p"))) {
                Marker = ReadName(S, {AFormat.mid(I, 1), AFormat.mid(I + 2, 1)}) + 1;
                Count = 3;
            } else {
                Ok = ReadLiteral(S, AFormat.mid(I, Count));
                break;
            }
            Ok = Marker > 0;
            R.AmPm = Marker;
            break;
        }
        case '/':
            Ok = S.Take(N.DateSeparator.isNull() ? C : N.DateSeparator);
            break;
        case ':':
            Ok = S.Take(N.TimeSeparator.isNull() ? C : N.TimeSeparator);
            break;
        default:
            Ok = ReadLiteral(S, AFormat.mid(I, Count));
            break;
        }
        if (!Ok)
            return false;
        if (QStringLiteral("YMDHNSZTC").contains(U))
            LastSpecifier = U;
        I += Count;
    }
    return true;
}

// Reads AText as the formatter writes AFormat with the settings N, the whole text.
bool TryReadAlongFormat(const QString &AText, const QString &AFormat, const TFormatSettings &N, TDateTime &AValue)
{
    TScanner S{AText};
    TFormatReading R;
    if (!ReadFormatted(S, AFormat, N, R, 0) || !S.AtEnd())
        return false;
    if (R.TwelveHour) {
        if (R.Hour < 1 || R.Hour > 12)
            return false;
        if (R.AmPm == 2 && R.Hour < 12)
            R.Hour += 12;
        else if (R.AmPm == 1 && R.Hour == 12)
            R.Hour = 0;
    }
    return TryEncode(R.Year, R.Month, R.Day, R.Hour, R.Minute, R.Second, R.MSec, AValue);
}

} // namespace

QString FormatDateTime(const QString &AFormat, TDateTime ADateTime)
{
    return FormatDateTime(AFormat, ADateTime, FormatSettings());
}

QString FormatDateTime(const QString &AFormat, TDateTime ADateTime, const TFormatSettings &ASettings)
{
    TDateText Result;
    AppendFormatted(Result, AFormat.isEmpty() ? QStringLiteral("c") : AFormat, Decode(ADateTime), ASettings, 0);
    return Result.ToString();
}

bool TryStrToDateTime(const QString &AText, TDateTime &AValue)
{
    return TryStrToDateTime(AText, AValue, FormatSettings());
}

bool TryStrToDateTime(const QString &AText, TDateTime &AValue, const TFormatSettings &ASettings)
{
    TScanner S{AText};
    S.SkipBlanks();
    if (S.AtEnd())
        return false;
    int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, MSec = 0;
    ScanDate(S, ASettings, Year, Month, Day);
    S.SkipBlanks();
    const bool Read = S.AtEnd() || ScanTime(S, ASettings, Hour, Minute, Second, MSec);
    S.SkipBlanks();
    TDateTime Result = 0;
    if (Read && S.AtEnd() && TryEncode(Year, Month, Day, Hour, Minute, Second, MSec, Result)) {
        AValue = Result;
        return true;
    }
    // Patterns made from a locale may hold words, blanks after the separators or month names ("2024. 03. 05.",
    // "15時07分09秒"): what the program writes in its own cell form is read back along that form.
    const QString Text = AText.trimmed();
    for (const QString &Format : {QStringLiteral("ddddd tt"), QStringLiteral("ddddd"), QStringLiteral("tt")})
        if (TryReadAlongFormat(Text, Format, ASettings, Result)) {
            AValue = Result;
            return true;
        }
    return false;
}

TDateTime StrToDateTimeDef(const QString &AText, TDateTime ADefault)
{
    TDateTime Result = ADefault;
    return TryStrToDateTime(AText, Result) ? Result : ADefault;
}

// ---------------------------------------------------------------------------------------------
// Cell texts read back

namespace {

// One piece of a date notation: a run of one letter (upper-cased) or a single other character.
struct TPiece {
    QChar Letter; // null for a single other character
    qsizetype Count = 0;
    QChar Char;
};

bool SplitPieces(const QString &AFormat, std::vector<TPiece> &APieces)
{
    for (qsizetype I = 0; I < AFormat.size();) {
        const QChar C = AFormat[I];
        if (C == QLatin1Char('"') || C == QLatin1Char('\''))
            return false; // quoted text: not the plain kind
        const QChar U = Upper(C);
        if (U.isLetter()) {
            qsizetype Count = 1;
            while (I + Count < AFormat.size() && Upper(AFormat[I + Count]) == U)
                ++Count;
            APieces.push_back({U, Count, C});
            I += Count;
        } else {
            APieces.push_back({QChar(), 1, C});
            ++I;
        }
    }
    return true;
}

// A separator piece: the notation's own separator character, or the character it stands for.
bool IsSeparator(const TPiece &APiece, QChar ANotation, QChar AEffective)
{
    return APiece.Letter.isNull() && (APiece.Char == ANotation || APiece.Char == AEffective);
}

// Whether the short date format writes three numbers (day and month of one or two digits, a four-digit year)
// separated by the date separator, which the parser reads back in the same order.
bool PlainShortDate(const TFormatSettings &N)
{
    const QChar Sep = N.DateSeparator.isNull() ? QLatin1Char('/') : N.DateSeparator;
    if (Sep.isDigit() || Sep.isSpace() || Sep.isLetter())
        return false;
    std::vector<TPiece> Pieces;
    if (!SplitPieces(N.ShortDateFormat, Pieces))
        return false;
    QString Seen;
    size_t I = 0;
    for (int Part = 0; Part < 3; ++Part) {
        if (Part > 0) {
            if (I >= Pieces.size() || !IsSeparator(Pieces[I], QLatin1Char('/'), Sep))
                return false;
            ++I;
        }
        if (I >= Pieces.size())
            return false;
        const TPiece &P = Pieces[I++];
        const bool Ok = (P.Letter == QLatin1Char('D') && P.Count <= 2) ||
                        (P.Letter == QLatin1Char('M') && P.Count <= 2) ||
                        (P.Letter == QLatin1Char('Y') && P.Count >= 3);
        if (!Ok || Seen.contains(P.Letter))
            return false;
        Seen += P.Letter;
    }
    // A separator after the year is read back too ("05.03.2024.").
    if (I < Pieces.size() && IsSeparator(Pieces[I], QLatin1Char('/'), Sep))
        ++I;
    return I == Pieces.size();
}

bool StartsWithNoCase(const QString &AText, const QString &APrefix)
{
    return AText.startsWith(APrefix, Qt::CaseInsensitive);
}

// Whether the long time format writes hours, minutes and seconds separated by the time separator, with an
// AM/PM marker of the settings' own words ("ampm") before or after them or none, which the parser reads back.
bool PlainLongTime(const TFormatSettings &N)
{
    const QChar Sep = N.TimeSeparator.isNull() ? QLatin1Char(':') : N.TimeSeparator;
    if (Sep.isDigit() || Sep.isSpace() || Sep.isLetter() || Sep == QLatin1Char('.') || Sep == QLatin1Char(','))
        return false;
    std::vector<TPiece> Pieces;
    if (!SplitPieces(N.LongTimeFormat, Pieces))
        return false;
    // The marker: "ampm" as one run of letters a, m, p, m is split into pieces A, M, P, M.
    auto IsMarkerAt = [&](size_t AAt) {
        return AAt + 3 < Pieces.size() && Pieces[AAt].Letter == QLatin1Char('A') && Pieces[AAt].Count == 1 &&
               Pieces[AAt + 1].Letter == QLatin1Char('M') && Pieces[AAt + 1].Count == 1 &&
               Pieces[AAt + 2].Letter == QLatin1Char('P') && Pieces[AAt + 2].Count == 1 &&
               Pieces[AAt + 3].Letter == QLatin1Char('M') && Pieces[AAt + 3].Count == 1;
    };
    auto IsBlank = [&](size_t AAt) { return Pieces[AAt].Letter.isNull() && Pieces[AAt].Char == QLatin1Char(' '); };
    size_t I = 0;
    bool Marker = false;
    if (IsMarkerAt(0)) {
        Marker = true;
        I = 4;
        while (I < Pieces.size() && IsBlank(I))
            ++I;
    }
    const char Order[] = {'H', 'N', 'S'};
    for (int Part = 0; Part < 3; ++Part) {
        if (Part > 0) {
            if (I >= Pieces.size() || !IsSeparator(Pieces[I], QLatin1Char(':'), Sep))
                return false;
            ++I;
        }
        if (I >= Pieces.size())
            return false;
        const TPiece &P = Pieces[I++];
        // Minutes may be written with "m" right after the hours.
        const bool Ok =
            P.Letter == QLatin1Char(Order[Part]) || (Part == 1 && P.Letter == QLatin1Char('M') && P.Count <= 2);
        if (!Ok)
            return false;
    }
    if (I < Pieces.size() && !Marker) {
        while (I < Pieces.size() && IsBlank(I))
            ++I;
        if (!IsMarkerAt(I))
            return false;
        Marker = true;
        I += 4;
    }
    if (I != Pieces.size())
        return false;
    // The parser tries the settings' words in this order; each written word must be read as itself.
    return !Marker || (!N.TimeAMString.isEmpty() && !N.TimePMString.isEmpty() &&
                       !StartsWithNoCase(N.TimePMString, N.TimeAMString));
}

struct TPlainCache {
    std::mutex Lock;
    QString ShortDate, LongTime, Am, Pm;
    QChar DateSep, TimeSep;
    bool Valid = false, Plain = false;
};

bool ReadsBackPlain(const TFormatSettings &N)
{
    static TPlainCache Cache;
    std::lock_guard<std::mutex> Guard(Cache.Lock);
    if (!Cache.Valid || Cache.ShortDate != N.ShortDateFormat || Cache.LongTime != N.LongTimeFormat ||
        Cache.DateSep != N.DateSeparator || Cache.TimeSep != N.TimeSeparator || Cache.Am != N.TimeAMString ||
        Cache.Pm != N.TimePMString) {
        Cache.ShortDate = N.ShortDateFormat;
        Cache.LongTime = N.LongTimeFormat;
        Cache.DateSep = N.DateSeparator;
        Cache.TimeSep = N.TimeSeparator;
        Cache.Am = N.TimeAMString;
        Cache.Pm = N.TimePMString;
        Cache.Plain = PlainShortDate(N) && PlainLongTime(N);
        Cache.Valid = true;
    }
    return Cache.Plain;
}

} // namespace

bool DateTimeThroughCellText(TDateTime AValue, TDateTime &AResult)
{
    return DateTimeThroughCellText(AValue, AResult, FormatSettings());
}

bool DateTimeThroughCellText(TDateTime AValue, TDateTime &AResult, const TFormatSettings &ASettings)
{
    if (IsNoDateTime(AValue))
        return false;
    if (!ReadsBackPlain(ASettings))
        return TryStrToDateTime(FormatDateTime(QStringLiteral("ddddd tt"), AValue, ASettings), AResult, ASettings);
    const TDecoded D = Decode(AValue);
    return TryEncode(D.Year, D.Month, D.Day, D.Hour, D.Minute, D.Second, 0, AResult);
}
