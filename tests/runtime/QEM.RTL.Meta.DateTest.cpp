/*
 * Checks the date helpers on TDateTime, a count of days with the time of day as a fraction. At
 * builds exact moments, and SameMoment compares them to the millisecond. The tests cover the
 * compact ISO stamp, pattern parsers for metadata texts, named date parts, UTC-to-local conversion
 * under several TZ zones, and the format notation with its parser, first with explicit
 * TFormatSettings and then with the process-wide settings. Tests that change TZ or the global
 * settings put them back afterwards, TZ through setenv followed by tzset, so later tests see the
 * runner's zone again.
 */
#include "QEM.RTL.Meta.Date.h"

#include "QEM.RTL.Translation.h"
#include "XmlDocument.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// 5 March 2024, 15:04:05 and 14:07:09 as day counts.
const TDateTime March5 = 45356.0;

TDateTime At(TDateTime ADay, int AHour, int AMinute, int ASecond, int AMSec = 0)
{
    // The time becomes milliseconds over the 86,400,000 in a day. For example, 15:04:05 adds
    // 54,245,000 / 86,400,000 ≈ 0.627835 to the day.
    return ADay + (AHour * 3600000.0 + AMinute * 60000.0 + ASecond * 1000.0 + AMSec) / 86400000.0;
}

// Equal to the millisecond.
bool SameMoment(TDateTime A, TDateTime B) { return std::llround(A * 86400000.0) == std::llround(B * 86400000.0); }

// The settings are built from fixed locales, so the results do not depend on the machine's locale.
TFormatSettings GermanSettings() { return MakeFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
TFormatSettings EnglishSettings() { return MakeFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates)); }

// Switches the process-wide settings for one test and back.
struct TLocaleScope {
    // The destructor restores the system locale's settings even when an ASSERT ends the test
    // early.
    explicit TLocaleScope(const QLocale &ALocale) { InitFormatSettings(ALocale); }
    ~TLocaleScope() { InitFormatSettings(QLocale::system()); }
};

} // namespace

TEST(MetaDate, IsoStampRoundTripAndRejects)
{
    // A leap day's last second reads back in the middle of that second.
    EXPECT_TRUE(SameMoment(StrToDateTimeIso("20240229T235959"), At(45351.0, 23, 59, 59, 500)));
    // March5 minus 5 days is 29 February in this leap year, so 45351.0 above is the leap day.
    EXPECT_EQ(DateTimeToStrIso(At(March5, 14, 7, 9)), "20240305T140709");
    // Milliseconds are dropped, never rounded into the next second.
    EXPECT_EQ(DateTimeToStrIso(At(March5, 14, 7, 9, 999)), "20240305T140709");
    // NoDateTime formats to a fixed stamp rather than an empty string.
    EXPECT_EQ(DateTimeToStrIso(NoDateTime), "01000101T000000");

    const char *Invalid[] = {
        "20230229T120000",  // no such day
        "2024-03-05T14:07", // sixteen characters with dashes and colons
        "2024-03-05T1407",  // right length, separators where digits belong
        "",                 // empty
        "20240305T14070",   // one character short
        "20240305T1407099", // one character long
        "00000305T140709",  // year 0
        "20241305T140709",  // month 13
        "20240305T240000",  // hour 24
        "20240305T146000",  // minute 60
        "20240305T140760",  // second 60
        "abcd0305T140709",  // non-numeric year
    };
    // Length, digits in every position but the T, and each field's range are all checked. Any
    // failure gives NoDateTime.
    for (const char *Text : Invalid)
        EXPECT_EQ(StrToDateTimeIso(Text), NoDateTime) << Text;
}

TEST(MetaDate, PatternParsersSkipSeparatorsAndTolerateBadTimeGroups)
{
    struct {
        const char *Text;
        const char *Pattern;
        TDateTime Expected;
    } Cases[] = {
        {"2024:03:05 14:07:09", "yyyy:mm:dd hh:nn:ss", At(March5, 14, 7, 9, 500)},
        {"05.03.2024", "dd.mm.yyyy", At(March5, 0, 0, 0, 500)},
        // Non-numeric or blank time groups count as 0; the date stays valid.
        {"2024:03:05 xx:07:09", "yyyy:mm:dd hh:nn:ss", At(March5, 0, 7, 9, 500)},
        {"2024:03:05   :  :  ", "yyyy:mm:dd hh:nn:ss", At(March5, 0, 0, 0, 500)},
        // The pattern is read case-insensitively; "T" only skips.
        {"20240305X140709", "YYYYMMDDThhNNss", At(March5, 14, 7, 9, 500)},
        // A non-numeric date group gives no date.
        {"2024:0x:05 14:07:09", "yyyy:mm:dd hh:nn:ss", NoDateTime},
        {"    :  :   14:07:09", "yyyy:mm:dd hh:nn:ss", NoDateTime},
        {"2024:03:05", "yyyy:mm:dd hh:nn:ss", NoDateTime},
    };
    // Every parsed time lands 500 ms into its second, even for a date-only text.
    for (const auto &C : Cases)
        EXPECT_TRUE(SameMoment(StrToDateTimeByPattern(C.Text, C.Pattern), C.Expected)) << C.Text;

    // The start variant reads the leading characters of a longer text, and refuses a shorter one.
    EXPECT_TRUE(SameMoment(StrToDateTimeByPatternStart("UTC 2010-05-01 12:34:56", "UTC yyyy-mm-dd hh-nn-ss"),
                           At(40299.0, 12, 34, 56, 500)));
    EXPECT_TRUE(SameMoment(StrToDateTimeByPatternStart("2010-05-01 12:34:56 extra", "yyyy-mm-dd hh-nn-ss"),
                           At(40299.0, 12, 34, 56, 500)));
    // Text shorter than the pattern is refused rather than padded out.
    EXPECT_EQ(StrToDateTimeByPatternStart("2010-05-01", "yyyy-mm-dd hh-nn-ss"), NoDateTime);
}

TEST(MetaDate, DatePartsAndFormatDateParts)
{
    const TDateTime T = At(38436.0, 9, 5, 3, 7); // 25 March 2005, a Friday
    // Short forms drop leading zeros, and the short year keeps two digits. Long forms pad: two
    // digits for the month and seconds, three for milliseconds.
    EXPECT_EQ(GetDatePartShort(T, dpsYear), "05");
    EXPECT_EQ(GetDatePartLong(T, dplYear), "2005");
    EXPECT_EQ(GetDatePartShort(T, dpsMonth), "3");
    EXPECT_EQ(GetDatePartLong(T, dplMonth), "03");
    EXPECT_EQ(GetDatePartLong(T, dplMilliSecond), "007");
    EXPECT_EQ(GetDatePartShort(T, dpsMilliSecond), "7");
    EXPECT_EQ(GetDatePartShort(T, dpsHour), "9");
    EXPECT_EQ(GetDatePartLong(T, dplSecond), "03");
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(GetDatePartLong(At(-600000.0, 0, 0, 0), dplYear), "0257");

    const TDateTimeInfo Info = TDateTimeInfo::Create(T);
    EXPECT_EQ(Info.Day().LongFormat, "25");
    EXPECT_EQ(Info.Minute().ShortFormat, "5");
    // Name lists are indexed from 0: March is [2], and Friday is [5], so the day list starts with
    // Sunday.
    EXPECT_EQ(Info.MonthName().LongFormat, FormatSettings().LongMonthNames[2]);
    EXPECT_EQ(Info.DayName().ShortFormat, FormatSettings().ShortDayNames[5]);

    // Tokens are separated by colons. A token that names a date part is replaced by its value, an
    // unknown name such as dplsUnknown contributes nothing, and any other token is kept as literal
    // text.
    EXPECT_EQ(FormatDateParts(T, "dplDay:.:dplMonth:.:dplYear"), "25.03.2005");
    EXPECT_EQ(FormatDateParts(T, "dpsDay:/:dpsMonth:dplsUnknown:/:dpsYear: :dplHour:h"), "25/3/05 09h");
    EXPECT_EQ(FormatDateParts(T, "dplNameOfMonth"), FormatSettings().LongMonthNames[2]);
    EXPECT_EQ(FormatDateParts(T, ""), "");
}

TEST(MetaDate, UtcToLocalFollowsTheDatesOwnZoneRules)
{
    // The test runner pins TZ=Europe/Berlin: CET in winter, CEST in summer, whatever today is.
    ASSERT_STREQ(std::getenv("TZ"), "Europe/Berlin");
    EXPECT_TRUE(SameMoment(UtcToLocalDateTime(At(45306.0, 12, 0, 0)), At(45306.0, 13, 0, 0))); // 15 Jan 2024
    EXPECT_TRUE(SameMoment(UtcToLocalDateTime(At(45488.0, 12, 0, 0)), At(45488.0, 14, 0, 0))); // 15 Jul 2024
    // The hour of the spring change (31 March 2024, 01:00 UTC) and a time across midnight.
    EXPECT_TRUE(SameMoment(UtcToLocalDateTime(At(45382.0, 0, 59, 59)), At(45382.0, 1, 59, 59)));
    EXPECT_TRUE(SameMoment(UtcToLocalDateTime(At(45382.0, 1, 0, 0)), At(45382.0, 3, 0, 0)));
    // 23:30 UTC on 31 December lands at 00:30 on the next day, and the 250 ms are kept.
    EXPECT_TRUE(SameMoment(UtcToLocalDateTime(At(45291.0, 23, 30, 0, 250)), At(45292.0, 0, 30, 0, 250)));
    // NoDateTime passes through unchanged.
    EXPECT_EQ(UtcToLocalDateTime(NoDateTime), NoDateTime);
}

TEST(MetaDate, UtcToLocalInAZoneWithoutOffsetReturnsItsInput)
{
    const char *Saved = std::getenv("TZ");
    const std::string Previous = Saved ? Saved : "";
    // tzset makes the C library read the new TZ. The zone is restored before the check so that a
    // failure cannot leak UTC into later tests.
    setenv("TZ", "UTC", 1);
    tzset();
    const TDateTime T = At(45488.0, 12, 34, 56, 789);
    const TDateTime Local = UtcToLocalDateTime(T);
    setenv("TZ", Previous.c_str(), 1);
    tzset();
    EXPECT_TRUE(SameMoment(Local, T));
}

TEST(MetaDate, UtcToLocalUsesTheOffsetOfTheDateWhereverTheZoneIsAtUtc)
{
    // Zones that stand at UTC+0 in opposite halves of the year, each on a date in either half, so a fall-back to
    // the offset in force on the day the test runs shows in one of them.
    const TDateTime Jan15 = 45306.0, Mar20 = 45371.0, Jul1 = 45474.0;
    // Casablanca gives 13:00 on both outer dates but 12:00 on 20 March, so no single seasonal
    // offset can pass all three of its cases.
    const struct {
        const char *Zone;
        TDateTime Day;
        int Hour; // the local hour of 12:00 UTC
    } Cases[] = {
        {"Europe/London", Jan15, 12},
        {"Europe/London", Jul1, 13},
        {"Atlantic/Azores", Jan15, 11},
        {"Atlantic/Azores", Jul1, 12},
        {"Europe/Lisbon", Jan15, 12},
        {"Europe/Lisbon", Jul1, 13},
        {"Africa/Casablanca", Jan15, 13},
        {"Africa/Casablanca", Mar20, 12},
        {"Africa/Casablanca", Jul1, 13},
        {"Atlantic/Reykjavik", Jan15, 12},
        {"Atlantic/Reykjavik", Jul1, 12},
        {"UTC", Jan15, 12},
        {"UTC", Jul1, 12},
    };
    // TZ is saved before the loop and restored after it, and EXPECT lets every zone run even when
    // one fails.
    const std::string Saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    for (const auto &C : Cases) {
        setenv("TZ", C.Zone, 1);
        tzset();
        const TDateTime Local = UtcToLocalDateTime(At(C.Day, 12, 0, 0, 250));
        EXPECT_TRUE(SameMoment(Local, At(C.Day, C.Hour, 0, 0, 250)))
            << C.Zone << " " << DateTimeToStrIso(C.Day).toStdString() << ": " << DateTimeToStrIso(Local).toStdString();
    }
    setenv("TZ", Saved.c_str(), 1);
    tzset();
}

TEST(MetaDate, NotationFormatsTheProfilePatterns)
{
    const TFormatSettings De = GermanSettings(), En = EnglishSettings();
    // The 60 ms show the difference between zzz, padded to "060", and z, unpadded "60".
    const TDateTime T = At(March5, 15, 4, 5, 60);
    struct {
        const char *Format;
        const TFormatSettings &Settings;
        const char *Expected;
    } Cases[] = {
        {"ddddd tt", De, "05.03.2024 15:04:05"},
        {"ddddd tt", En, "3/5/2024 3:04:05 PM"},
        {"dd.mm.yyyy hh:nn:ss", De, "05.03.2024 15:04:05"},
        {"dd.mm.yy", De, "05.03.24"},
        {"d/m/yyyy", De, "5.3.2024"}, // "/" is the date separator
        {"hh:mm", De, "15:04"},       // minutes right after an hour
        {"mmm mmmm ddd dddd", De, "Mrz März Di Dienstag"},
        {"dddddd", En, "Tuesday, March 5, 2024"},
        {"h:nn am/pm", En, "3:04 pm"},
        {"h:nn A/P", En, "3:04 P"},
        {"AMPM h:nn", En, "PM 3:04"}, // the marker may stand before the hours
        {"hh:nn:ss.zzz z", De, "15:04:05.060 60"},
        {"'dd' \"mm\" yyyy", De, "dd mm 2024"},
        {"t", En, "3:04 PM"},
        {"c", De, "05.03.2024 15:04:05"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(FormatDateTime(C.Format, T, C.Settings), QString::fromUtf8(C.Expected)) << C.Format;

    // Midnight and noon on the 12-hour clock; "c" leaves out a zero time.
    EXPECT_EQ(FormatDateTime("ddddd tt", At(March5, 0, 4, 5), En), "3/5/2024 12:04:05 AM");
    EXPECT_EQ(FormatDateTime("ddddd tt", At(March5, 12, 4, 5), En), "3/5/2024 12:04:05 PM");
    // A short date format that names itself ends instead of recursing.
    TFormatSettings Loop = De;
    Loop.ShortDateFormat = "ddddd";
    // A self-referring short format yields an empty text rather than endless recursion.
    EXPECT_EQ(FormatDateTime("ddddd", T, Loop), "");
}

TEST(MetaDate, NotationCLeavesOutATimeOfMidnightWhateverItsMilliseconds)
{
    const TFormatSettings De = GermanSettings(), En = EnglishSettings();
    struct {
        TDateTime Value;
        const TFormatSettings &Settings;
        const char *Expected;
    } Cases[] = {
        {March5, De, "05.03.2024"},
        {At(March5, 0, 0, 0, 500), De, "05.03.2024"},
        {At(March5, 0, 0, 0, 999), De, "05.03.2024"},
        {At(March5, 0, 0, 0, 500), En, "3/5/2024"},
        {At(March5, 0, 0, 1), De, "05.03.2024 00:00:01"},
        {At(March5, 0, 1, 0, 500), De, "05.03.2024 00:01:00"},
        {At(March5, 12, 0, 0), En, "3/5/2024 12:00:00 PM"},
        // Dates read from metadata: a date-only text and a time of midnight both hold 500 ms.
        {StrToDateTimeByPattern("20240305", "yyyymmdd"), De, "05.03.2024"},
        {StrToDateTimeByPattern("2024:03:05 00:00:00", "YYYY:MM:DD HH:NN:SS"), De, "05.03.2024"},
        {StrToDateTimeByPattern("2024:03:05 00:00:07", "YYYY:MM:DD HH:NN:SS"), De, "05.03.2024 00:00:07"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(FormatDateTime("c", C.Value, C.Settings), QString::fromUtf8(C.Expected)) << C.Expected;
}

TEST(MetaDate, NotationParsesWhatItFormats)
{
    const TFormatSettings De = GermanSettings(), En = EnglishSettings();
    const TDateTime T = At(March5, 15, 4, 5);
    TDateTime Value = 0;
    // US settings read month before day and the 12-hour clock with its marker.
    ASSERT_TRUE(TryStrToDateTime("3/5/2024 3:04:05 PM", Value, En));
    EXPECT_TRUE(SameMoment(Value, T));
    ASSERT_TRUE(TryStrToDateTime("05.03.2024 15:04:05", Value, De));
    EXPECT_TRUE(SameMoment(Value, T));

    // Formatting with "ddddd tt" and parsing the result must give the same moment, for both
    // settings and for midnight, noon, one second past midnight and day 2.
    for (const TFormatSettings *N : {&De, &En})
        for (TDateTime Moment : {T, March5, At(March5, 0, 0, 1), At(March5, 12, 0, 0), At(2.0, 23, 59, 59)}) {
            const QString Text = FormatDateTime("ddddd tt", Moment, *N);
            ASSERT_TRUE(TryStrToDateTime(Text, Value, *N)) << Text.toStdString();
            EXPECT_TRUE(SameMoment(Value, Moment)) << Text.toStdString();
        }

    struct {
        const char *Text;
        const TFormatSettings &Settings;
        TDateTime Expected;
    } Good[] = {
        {"05.03.2024", De, March5},
        {" 5.3.2024  15:04 ", De, At(March5, 15, 4, 0)},
        {"05.03.24", De, March5},
        {"15:04:05", De, At(0.0, 15, 4, 5)},
        {"05.03.2024 15:04:05.25", De, At(March5, 15, 4, 5, 250)},
        {"3/5/2024 12:00:00 am", En, March5},
        {"3/5/2024 PM 3:04:05", En, T},
    };
    for (const auto &C : Good) {
        ASSERT_TRUE(TryStrToDateTime(C.Text, Value, C.Settings)) << C.Text;
        EXPECT_TRUE(SameMoment(Value, C.Expected)) << C.Text;
    }

    // Wrong days or hours, 13 on a 12-hour clock, trailing text, the wrong separator and a day
    // name alone are all refused.
    struct {
        const char *Text;
        const TFormatSettings &Settings;
    } Bad[] = {
        {"", De},
        {"   ", De},
        {"31.02.2024", De},
        {"05.03.2024 25:00:00", De},
        {"05.03.2024 15:04:60", De},
        {"05.03.2024 15", De},
        {"05.03.2024 15:04:05 x", De},
        {"05-03-2024", De},
        {"3/5/2024 13:04:05 PM", En},
        {"Dienstag", De},
        {"05.03.2024 15:xx", De},
    };
    for (const auto &C : Bad) {
        // Value starts at 42 so the check can show that a failed parse leaves it untouched.
        Value = 42;
        EXPECT_FALSE(TryStrToDateTime(C.Text, Value, C.Settings)) << C.Text;
        EXPECT_EQ(Value, 42) << C.Text;
    }
    // Text that cannot be parsed gives the default that was passed in.
    EXPECT_EQ(StrToDateTimeDef("kein Datum", NoDateTime), NoDateTime);
}

TEST(MetaDate, ACellTextReadsBackAsTheValueWithoutItsMilliseconds)
{
    // The shortcut must give what writing "ddddd tt" and reading it back gives, for plain settings and for
    // settings whose texts read back differently or not at all.
    TFormatSettings TwoDigitYear = GermanSettings();
    TwoDigitYear.ShortDateFormat = QStringLiteral("dd.mm.yy");
    TFormatSettings MonthNames = EnglishSettings();
    MonthNames.ShortDateFormat = QStringLiteral("d mmm yyyy");
    TFormatSettings NoSeconds = GermanSettings();
    NoSeconds.LongTimeFormat = QStringLiteral("hh:nn");
    TFormatSettings MarkerFirst = EnglishSettings();
    MarkerFirst.LongTimeFormat = QStringLiteral("AMPM h:mm:ss");
    TFormatSettings Letters = EnglishSettings();
    Letters.LongTimeFormat = QStringLiteral("h:nn:ss a/p");
    TFormatSettings Dashes = GermanSettings();
    Dashes.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    const TFormatSettings De = GermanSettings(), En = EnglishSettings();
    const TFormatSettings *All[] = {&De, &En, &TwoDigitYear, &MonthNames, &NoSeconds, &MarkerFirst, &Letters, &Dashes};
    // The moments include negative days, NoDateTime and a value 0.4 ms off it, and a very late
    // day.
    const TDateTime Moments[] = {At(March5, 15, 4, 5, 678),
                                 At(March5, 0, 0, 0, 999),
                                 At(March5, 12, 30, 0),
                                 At(-700000.0, 23, 59, 59, 1),
                                 -5.75,
                                 At(2.0, 0, 0, 59),
                                 NoDateTime,
                                 NoDateTime + 0.4 / 86400000.0,
                                 At(2958465.0, 23, 59, 59, 999)};
    for (const TFormatSettings *N : All)
        for (TDateTime Moment : Moments) {
            // NoDateTime is tried as an empty text rather than formatted.
            const QString Text = IsNoDateTime(Moment) ? QString() : FormatDateTime("ddddd tt", Moment, *N);
            TDateTime Expected = 42, Value = 42;
            const bool Reads = TryStrToDateTime(Text, Expected, *N);
            // The shortcut must succeed exactly when formatting and re-parsing succeeds. When it
            // does, the value must be bit-for-bit equal to the re-parsed one, since EXPECT_EQ is
            // used and not SameMoment.
            ASSERT_EQ(DateTimeThroughCellText(Moment, Value, *N), Reads) << Text.toStdString();
            if (Reads) {
                EXPECT_EQ(Value, Expected) << Text.toStdString();
            }
        }

    // Worked examples: 5 March 2024, 15:04:05.678 reads back without the milliseconds.
    TDateTime Value = 0;
    ASSERT_TRUE(DateTimeThroughCellText(At(March5, 15, 4, 5, 678), Value, De));
    EXPECT_TRUE(SameMoment(Value, At(March5, 15, 4, 5)));
    // A month name reads back too.
    ASSERT_TRUE(DateTimeThroughCellText(At(March5, 1, 2, 3, 400), Value, MonthNames));
    EXPECT_TRUE(SameMoment(Value, At(March5, 1, 2, 3)));
}

TEST(MetaDate, CellTextsOfEveryLocaleReadBackToTheSecond)
{
    // A day above 12 in the afternoon, single digits in the morning, the first second after midnight, and noon.
    const TDateTime Moments[] = {At(45619.0, 15, 7, 9, 300), At(March5, 9, 4, 5), At(March5, 0, 0, 1),
                                 At(March5, 12, 30, 59, 999)};
    const QList<QLocale> Locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // The guard ensures the loop really covers many locales and does not pass vacuously on a short
    // list.
    ASSERT_GT(Locales.size(), 100);
    for (const QLocale &Locale : Locales) {
        const TFormatSettings N = MakeFormatSettings(Locale);
        for (const TDateTime Moment : Moments) {
            const QString Text = FormatDateTime("ddddd tt", Moment, N);
            // The stamp names the second.
            const QString Expected = DateTimeToStrIso(Moment);
            TDateTime Read = NoDateTime, Through = NoDateTime;
            // Comparing ISO stamps drops milliseconds, so the 12:30:59.999 moment must still read
            // back as 12:30:59 and not roll over to the next second.
            EXPECT_TRUE(TryStrToDateTime(Text, Read, N) && DateTimeToStrIso(Read) == Expected)
                << Locale.name().toStdString() << " \"" << Text.toStdString() << "\"";
            EXPECT_TRUE(DateTimeThroughCellText(Moment, Through, N) && DateTimeToStrIso(Through) == Expected)
                << Locale.name().toStdString() << " \"" << Text.toStdString() << "\"";
        }
    }
}

TEST(MetaDate, RegisteredWordsHaveEnglishEntries)
{
    TXmlDocument Doc;
    Doc.LoadFromFile(QStringLiteral(QUILLON_SOURCE_DIR "/resources/languages.xml"));
    QHash<QString, QString> English;
    for (const TXmlNode &Item : Doc.Root().Children())
        English.insert(Item.ReadValue(QStringLiteral("lngDe")), Item.ReadValue(QStringLiteral("lngEn")));
    // Month names, day names and unit words must each be registered and have a non-empty English
    // entry.
    for (const char *Word : {"Januar", "März", "Dezember", "Montag", "Sonntag", "Jahr(e)", "Millisekunde(n)"}) {
        const QString Text = QString::fromUtf8(Word);
        EXPECT_TRUE(LanguageManager->Texts().contains(Text)) << Word;
        EXPECT_FALSE(English.value(Text).isEmpty()) << Word;
    }
}

TEST(MetaDate, ProcessWideSettingsFollowTheLocale)
{
    const TDateTime T = At(March5, 15, 4, 5);
    struct {
        QLocale Locale;
        const char *Text;
    } Cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/5/2024 3:04:05 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "05.03.2024 15:04:05"},
    };
    for (const auto &C : Cases) {
        // The scope lasts one pass, so the system settings are restored after each locale.
        TLocaleScope Scope(C.Locale);
        EXPECT_EQ(FormatDateTime("ddddd tt", T), C.Text);
        TDateTime Value = 0;
        // The overloads without settings use the process-wide settings that the scope installed.
        ASSERT_TRUE(TryStrToDateTime(C.Text, Value)) << C.Text;
        EXPECT_TRUE(SameMoment(Value, T)) << C.Text;
        EXPECT_EQ(GetDatePartLong(T, dplNameOfMonth), FormatSettings().LongMonthNames[2]);
    }
}
