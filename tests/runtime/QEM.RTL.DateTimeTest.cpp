/*
 * Checks conversions between the signed day-count TDateTime and Qt's QDateTime, Unix seconds and
 * milliseconds, and local wall time. The table test runs each row in both directions, so a
 * conversion that only works one way fails there. Decoding a stamp into whole days and
 * milliseconds is checked on its own for rounding at day ends and for refusing NaN and infinity.
 */
#include "QEM.RTL.DateTime.h"

#include <gtest/gtest.h>

namespace {

// One row of the two-way table: the wall-clock value and the day count it must turn into and come
// back from.
struct TWallCase {
    QDateTime Wall;
    TDateTime Value;
};

} // namespace

// Negative day counts keep the time of day running forward: -1.25 is 29 December 1899, 06:00.
TEST(DateTime, WallClockConversionsBothWays)
{
    // Day 0 is midnight on 30 December 1899 and the fraction is the time of day. The year-100 row
    // ties NoDateTime to 1 January 100 in both directions, while 1 January 0001 still converts to
    // an ordinary count.
    const TWallCase Cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1899, 12, 28), QTime(18, 0)), -2.75},
        {QDateTime(QDate(2024, 7, 1), QTime(14, 0)), 45474.0 + 14.0 / 24.0},
        {QDateTime(QDate(100, 1, 1), QTime(0, 0)), NoDateTime},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), -693593.0},
    };
    for (const TWallCase &C : Cases) {
        // Tags each failure with the ISO form of the wall time, so the failing row can be found.
        SCOPED_TRACE(C.Wall.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(QDateTimeToDateTime(C.Wall), C.Value);
        EXPECT_EQ(DateTimeToQDateTime(C.Value), C.Wall);
    }
    // An invalid QDateTime also becomes NoDateTime rather than day 0.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), NoDateTime);
    EXPECT_DOUBLE_EQ(QDateToDateTime(QDate(2024, 7, 1)), 45474.0);
}

TEST(DateTime, DecodeRoundsToTheMillisecondWithoutReaching24Hours)
{
    int64_t Days = 0;
    int32_t MSecs = 0;
    // 1 - 1e-10 days is a few microseconds short of day 1. Rounding to the millisecond must carry
    // into day 1 at 0 ms, not give 86400000 ms in day 0.
    ASSERT_TRUE(DecodeDateTimeStamp(1.0 - 1e-10, Days, MSecs));
    EXPECT_EQ(Days, 1);
    EXPECT_EQ(MSecs, 0);
    // The whole-day part of -0.5 is 0, and the fraction 0.5 is taken as a forward time of day:
    // half of 86400000 ms is 43200000 ms, which is noon.
    ASSERT_TRUE(DecodeDateTimeStamp(-0.5, Days, MSecs));
    EXPECT_EQ(Days, 0);
    EXPECT_EQ(MSecs, 43200000);
    // NaN and infinity have no day count, so decoding fails and the QDateTime conversion gives an
    // invalid value.
    EXPECT_FALSE(DecodeDateTimeStamp(std::numeric_limits<double>::quiet_NaN(), Days, MSecs));
    EXPECT_FALSE(DecodeDateTimeStamp(std::numeric_limits<double>::infinity(), Days, MSecs));
    EXPECT_FALSE(DateTimeToQDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
}

TEST(DateTime, EpochConversionsIncludingDatesBefore1899)
{
    // The Unix epoch is 25569 days after day 0. 1719835200 s is 19905.5 days, so it lands on
    // 45474.5.
    EXPECT_DOUBLE_EQ(UnixToDateTime(0), 25569.0);
    EXPECT_DOUBLE_EQ(UnixToDateTime(1719835200), 45474.5);
    // -2209226400 s is 25569.75 days before the epoch, which is the linear day -0.75, that is 29
    // December 1899 at 06:00. The signed encoding writes that time as -1.25.
    EXPECT_DOUBLE_EQ(UnixToDateTime(-2209226400), -1.25);
    EXPECT_EQ(DateTimeToUnix(-1.25), -2209226400);
    EXPECT_EQ(DateTimeToUnix(45474.5), 1719835200);
    // One millisecond before the epoch is the last millisecond of 31 December 1969.
    EXPECT_EQ(DateTimeToQDateTime(UnixMSecsToDateTime(-1), Qt::UTC),
              QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    // A negative millisecond count survives the round trip unchanged.
    EXPECT_EQ(DateTimeToUnixMSecs(UnixMSecsToDateTime(-1)), -1);
}

// The test runner pins TZ=Europe/Berlin: summer and winter follow the date's own rules.
TEST(DateTime, UtcToLocalUsesTheZoneRulesOfTheDateItself)
{
    // 1719835200000 ms is 12:00 UTC on 1 July 2024, which is 14:00 under summer time.
    // 1704110400000 ms is 12:00 UTC on 1 January 2024, which is 13:00 under winter time.
    EXPECT_EQ(DateTimeToQDateTime(UtcMSecsToLocalDateTime(1719835200000LL)),
              QDateTime(QDate(2024, 7, 1), QTime(14, 0)));
    EXPECT_EQ(DateTimeToQDateTime(UtcMSecsToLocalDateTime(1704110400000LL)),
              QDateTime(QDate(2024, 1, 1), QTime(13, 0)));
}
