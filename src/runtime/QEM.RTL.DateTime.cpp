/*
 * Converts between the day-count date-time value and Qt dates, Unix counts and the current time.
 * DecodeDateTimeStamp and ComposeDateTime split and join whole days and milliseconds, and most
 * other conversions build on them. The Qt conversions shift Julian day numbers by the Julian day
 * of date zero, and the Unix conversions shift days by UnixDateDelta. An invalid Qt value maps to
 * NoDateTime; a value that cannot be decoded maps to an invalid QDateTime or to 0.
 */
#include "QEM.RTL.DateTime.h"

#include <cmath>

namespace {

// Julian day number of 30 December 1899.
constexpr int64_t JulianDayOfDateZero = 2415019;

// Beyond this the day count has no calendar meaning (QDate covers far more, a double far less).
constexpr double MaxAbsDays = 1.0e9;

// Rounds toward negative infinity, whereas C++ division truncates toward zero. FloorDiv(-1, 1000)
// is -1, where -1 / 1000 is 0, so times before 1970 fall on the previous day and second.
int64_t FloorDiv(int64_t A, int64_t B)
{
    int64_t Q = A / B;
    if ((A % B != 0) && ((A < 0) != (B < 0)))
        --Q;
    return Q;
}

} // namespace

bool DecodeDateTimeStamp(TDateTime AValue, int64_t &ADays, int32_t &AMSecsOfDay)
{
    if (!std::isfinite(AValue) || std::fabs(AValue) > MaxAbsDays)
        return false;
    // Rounding the whole value to milliseconds first keeps 0.99999999 of a day from showing as
    // 24:00:00.000; the division truncates toward zero and the time is the absolute remainder.
    const auto Total = static_cast<int64_t>(std::nearbyint(AValue * double(MSecsPerDay)));
    // Example: -1.25 gives Total -108000000, so Days is -1 and the milliseconds of the day are
    // 21600000 (06:00), counted forward.
    ADays = Total / MSecsPerDay;
    AMSecsOfDay = static_cast<int32_t>((Total < 0 ? -Total : Total) % MSecsPerDay);
    return true;
}

TDateTime ComposeDateTime(int64_t ADays, int32_t AMSecsOfDay)
{
    const double Time = double(AMSecsOfDay) / double(MSecsPerDay);
    // Negative days subtract the fraction, so ComposeDateTime(-1, 21600000) gives -1.25, which
    // undoes the decode of -1.25.
    return ADays < 0 ? double(ADays) - Time : double(ADays) + Time;
}

TDateTime QDateToDateTime(const QDate &AValue)
{
    if (!AValue.isValid())
        return NoDateTime;
    // Whole days only: the date maps to its midnight.
    return double(AValue.toJulianDay() - JulianDayOfDateZero);
}

TDateTime QDateTimeToDateTime(const QDateTime &AValue)
{
    if (!AValue.isValid())
        return NoDateTime;
    return ComposeDateTime(AValue.date().toJulianDay() - JulianDayOfDateZero, AValue.time().msecsSinceStartOfDay());
}

QDateTime DateTimeToQDateTime(TDateTime AValue, Qt::TimeSpec ASpec)
{
    int64_t Days = 0;
    int32_t MSecs = 0;
    if (!DecodeDateTimeStamp(AValue, Days, MSecs))
        return {};
    return QDateTime(QDate::fromJulianDay(Days + JulianDayOfDateZero), QTime::fromMSecsSinceStartOfDay(MSecs), ASpec);
}

TDateTime UnixMSecsToDateTime(int64_t AMSecs)
{
    // Both parts use floor division, so the remainder stays within 0 .. 86399999. For example, -1
    // ms gives the day before 1970-01-01 and 86399999 ms into that day.
    return ComposeDateTime(FloorDiv(AMSecs, MSecsPerDay) + UnixDateDelta,
                           static_cast<int32_t>(AMSecs - FloorDiv(AMSecs, MSecsPerDay) * MSecsPerDay));
}

TDateTime UnixToDateTime(int64_t ASeconds) { return UnixMSecsToDateTime(ASeconds * 1000); }

int64_t DateTimeToUnixMSecs(TDateTime AValue)
{
    int64_t Days = 0;
    int32_t MSecs = 0;
    if (!DecodeDateTimeStamp(AValue, Days, MSecs))
        return 0;
    return (Days - UnixDateDelta) * MSecsPerDay + MSecs;
}

// Floors, so -1 ms gives -1 second and not 0.
int64_t DateTimeToUnix(TDateTime AValue) { return FloorDiv(DateTimeToUnixMSecs(AValue), 1000); }

TDateTime UtcMSecsToLocalDateTime(int64_t AMSecs)
{
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(AMSecs, Qt::LocalTime));
}

TDateTime NowDateTime() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
