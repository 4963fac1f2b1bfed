#pragma once

#include <QDateTime>

#include <cstdint>

// The program's date-time value: a count of days since 30 December 1899, the fraction being the
// time of day (negative values count days backwards, the fraction still runs forward in time).
using TDateTime = double;

// The smallest date: 1 January of the year 100. Parsers, file-time queries and metadata readers
// return it for invalid input or failure; callers test for it.
inline constexpr TDateTime NoDateTime = -657434.0;

inline bool IsNoDateTime(TDateTime AValue) { return AValue == NoDateTime; }

inline constexpr int64_t MSecsPerDay = 86400000;
// Days between 30 December 1899 and 1 January 1970.
inline constexpr int64_t UnixDateDelta = 25569;
// Days between 1 January of the year 1 (day 1) and 30 December 1899.
inline constexpr int64_t DateDelta = 693594;

// Splits a value into its whole days (counted from 30 December 1899, truncated toward zero) and the
// milliseconds of its day (rounded to the nearest millisecond, always counted forward). False for
// values that are not finite or lie far outside any calendar.
bool DecodeDateTimeStamp(TDateTime AValue, int64_t &ADays, int32_t &AMSecsOfDay);

// The inverse: a day count and the milliseconds of that day (0 .. 86399999) as a value.
TDateTime ComposeDateTime(int64_t ADays, int32_t AMSecsOfDay);

// The wall-clock date and time of a QDateTime, taken as they stand (no zone conversion).
// NoDateTime for an invalid QDateTime.
TDateTime QDateTimeToDateTime(const QDateTime &AValue);
TDateTime QDateToDateTime(const QDate &AValue);

// A value as a QDateTime with the given wall-clock date and time in the given Qt::TimeSpec (local
// time by default). Invalid for values that cannot be decoded.
QDateTime DateTimeToQDateTime(TDateTime AValue, Qt::TimeSpec ASpec = Qt::LocalTime);

// Seconds (or milliseconds) since 1970-01-01 00:00 and the value with the same wall-clock reading.
// No time zone is applied: a count taken as UTC gives a UTC reading (UtcMSecsToLocalDateTime gives
// local time). Times before 1970 count back; an undecodable value gives 0.
TDateTime UnixToDateTime(int64_t ASeconds);
TDateTime UnixMSecsToDateTime(int64_t AMSecs);
int64_t DateTimeToUnix(TDateTime AValue);
int64_t DateTimeToUnixMSecs(TDateTime AValue);

// An instant given as UTC milliseconds since the epoch, as local wall time under the zone rules of
// that instant's own date.
TDateTime UtcMSecsToLocalDateTime(int64_t AMSecs);

// The current local date and time (millisecond resolution).
TDateTime NowDateTime();
