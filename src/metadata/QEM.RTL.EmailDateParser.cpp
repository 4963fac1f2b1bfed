/*
 * Turns mail date text into a local date-time. The static entry point makes a new parser for each
 * call. Parse strips commas and line breaks, splits the text into tokens and hands the first seven
 * to TakeToken. TakeToken fills each field at most once, trying weekday, day, month, year, time
 * and zone in that fixed order. Parse then requires year, month, day, hour and minute, builds the
 * moment in UTC and converts it to local time.
 */
#include "QEM.RTL.EmailDateParser.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <array>

namespace {

// Zone names of mail dates, compared with case, and their offsets in hours.
struct TZoneName {
    const char *Name;
    int Hours;
};
// Offsets are in hours and are multiplied by 60 in TryTakeZone; the match is case-sensitive, so
// "gmt" is not a zone.
constexpr TZoneName CZones[] = {
    {"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"Z", 0},  {"EDT", -4}, {"EST", -5}, {"CDT", -5}, {"CST", -6}, {"MDT", -6},
    {"MST", -7}, {"PDT", -7}, {"PST", -8}, {"A", 1},  {"B", 2},    {"C", 3},    {"D", 4},    {"E", 5},    {"F", 6},
    {"G", 7},    {"H", 8},    {"I", 9},    {"K", 10}, {"L", 11},   {"M", 12},   {"N", -1},   {"O", -2},   {"P", -3},
    {"Q", -4},   {"R", -5},   {"S", -6},   {"T", -7}, {"U", -8},   {"V", -9},   {"W", -10},  {"X", -11},  {"Y", -12}};

constexpr const char *CWeekDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char *CMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Tokens after the seventh are ignored, and text with fewer than five tokens is rejected before
// any parsing.
constexpr int CMaxTokens = 7;
constexpr int CMinTokens = 5;
// Only four-digit years from 1980 to 2080 count as years.
constexpr int CFirstYear = 1980;
constexpr int CLastYear = 2080;

bool IsDigits(QStringView AText)
{
    // An empty view is not a number, so an empty token never passes as day, year or zone digits.
    if (AText.isEmpty())
        return false;
    for (QChar C : AText)
        if (C < u'0' || C > u'9')
            return false;
    return true;
}

// Index of the name in the list (case ignored), -1 when it is none of them.
template <std::size_t N> int NameIndex(const QString &AToken, const char *const (&ANames)[N])
{
    for (std::size_t I = 0; I < N; ++I)
        if (AToken.compare(QLatin1String(ANames[I]), Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

} // namespace

bool TEmailDateParser::TryParseDateTime(const QString &AText, TDateTime &ADateTime)
{
    ADateTime = NoDateTime;
    TEmailDateParser Parser;
    return Parser.Parse(AText, ADateTime);
}

bool TEmailDateParser::Parse(const QString &AText, TDateTime &ADateTime)
{
    QString Text = AText;
    // With commas removed, "Tue," reads as a weekday, and line breaks from folded headers become
    // separators.
    Text.remove(u',');
    Text.replace(u'\r', u' ');
    Text.replace(u'\n', u' ');
    QStringList Tokens;
    for (const QString &Token : Text.split(u' '))
        if (!Token.trimmed().isEmpty())
            Tokens.append(Token);
    if (Tokens.size() < CMinTokens)
        return false;
    // "Tue, 15 Nov 1994 08:12:31 GMT" gives six tokens, which land in weekday, day, month, year,
    // time and zone.
    for (qsizetype I = 0; I < Tokens.size() && I < CMaxTokens; ++I)
        TakeToken(Tokens.at(I));

    if (FYear == CNotSet || FMonth == CNotSet || FDay == CNotSet || FHour == CNotSet || FMinute == CNotSet)
        return false;
    const QDate Date(FYear, FMonth, FDay);
    if (!Date.isValid())
        return false;
    // Seconds and zone are optional and default to 0, that is, UTC.
    const int Second = FSecond == CNotSet ? 0 : FSecond;
    const int Offset = FTimeZoneOffset == CNotSet ? 0 : FTimeZoneOffset;
    // Subtracting the offset turns local clock time into UTC: 08:12 at +0530 (330 minutes) becomes
    // 02:42.
    const QDateTime Utc = QDateTime(Date, QTime(FHour, FMinute, Second), Qt::UTC).addSecs(-qint64(Offset) * 60);
    if (!Utc.isValid())
        return false;
    ADateTime = UtcMSecsToLocalDateTime(Utc.toMSecsSinceEpoch());
    return true;
}

void TEmailDateParser::TakeToken(const QString &AToken)
{
    if (FWeekDay.isEmpty() && NameIndex(AToken, CWeekDays) >= 0) {
        FWeekDay = AToken;
        return;
    }
    // Any digit token of up to two characters is tried as a day first; 0 or 32 falls through to
    // the later tries.
    if (FDay == CNotSet && AToken.size() <= 2 && IsDigits(AToken)) {
        const int Day = AToken.toInt();
        if (Day >= 1 && Day <= 31) {
            FDay = Day;
            return;
        }
    }
    if (FMonth == CNotSet) {
        const int Month = NameIndex(AToken, CMonths);
        if (Month >= 0) {
            FMonth = Month + 1;
            return;
        }
    }
    // A four-digit number outside the year range reaches the zone try and is dropped.
    if (FYear == CNotSet && AToken.size() == 4 && IsDigits(AToken)) {
        const int Year = AToken.toInt();
        if (Year >= CFirstYear && Year <= CLastYear) {
            FYear = Year;
            return;
        }
    }
    // A token with a colon that fails as a time is still tried as a zone.
    if (FTime.isEmpty() && AToken.contains(u':') && TryTakeTime(AToken))
        return;
    if (FTimeZoneOffset == CNotSet)
        TryTakeZone(AToken);
}

bool TEmailDateParser::TryTakeTime(const QString &AToken)
{
    QStringList Pieces = AToken.split(u':', Qt::SkipEmptyParts);
    if (Pieces.size() != 2 && Pieces.size() != 3)
        return false;
    // A one-digit hour is padded ("8:12" becomes "08:12"); after that every piece must be exactly
    // two digits.
    if (Pieces.first().size() == 1)
        Pieces.first().prepend(u'0');
    for (const QString &Piece : Pieces)
        if (Piece.size() != 2 || !IsDigits(Piece))
            return false;
    const int Hour = Pieces.at(0).toInt();
    const int Minute = Pieces.at(1).toInt();
    const int Second = Pieces.size() == 3 ? Pieces.at(2).toInt() : CNotSet;
    // A second of 60 is rejected like any value out of range.
    if (Hour >= 24 || Minute >= 60 || (Second != CNotSet && Second >= 60))
        return false;
    FTime = AToken;
    FHour = Hour;
    FMinute = Minute;
    FSecond = Second;
    return true;
}

bool TEmailDateParser::TryTakeZone(const QString &AToken)
{
    if (AToken.startsWith(u'-') || AToken.startsWith(u'+')) {
        QString Digits = AToken;
        // Only the first '-' and the first '+' are removed, so "+-0100" keeps no sign and is
        // accepted as +60 minutes.
        for (QChar Sign : {u'-', u'+'})
            if (const qsizetype At = Digits.indexOf(Sign); At >= 0)
                Digits.remove(At, 1);
        // Written as hours and minutes ("+0530"); more digits than any zone needs are no zone.
        if (IsDigits(Digits) && Digits.size() <= 6) {
            const int Value = Digits.toInt();
            // "+0530" gives 530, then 5 × 60 + 30 = 330 minutes; "-0800" gives -480.
            const int Minutes = Value / 100 * 60 + Value % 100;
            FTimeZoneOffset = AToken.startsWith(u'-') ? -Minutes : Minutes;
            return true;
        }
        return false;
    }
    for (const TZoneName &Zone : CZones)
        if (AToken == QLatin1String(Zone.Name)) {
            FTimeZoneOffset = Zone.Hours * 60;
            return true;
        }
    return false;
}
