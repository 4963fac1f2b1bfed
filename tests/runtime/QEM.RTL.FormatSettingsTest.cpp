/*
 * Checks MakeFormatSettings, which turns a QLocale into separators, month and day names and date
 * and time formats. In this notation nn is minutes and AMPM the day-half marker. German and
 * English locales are checked against fixed tables, other locales against what their Qt patterns
 * convert to, and the two converters directly. Last, the process-wide object is checked:
 * InitFormatSettings refills it in place.
 */
#include "QEM.RTL.FormatSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(FormatSettings, GermanAndEnglishTables)
{
    const struct {
        const char *Locale;
        const char16_t *ShortDate, *LongTime;
        char16_t DateSep, TimeSep, Decimal, Thousand, List;
        const char16_t *March, *ShortMarch, *Sunday, *ShortMonday;
    } Cases[] = {
        {"de_DE", u"dd.mm.yyyy", u"hh:nn:ss", u'.', u':', u',', u'.', u';', u"März", u"Mrz", u"Sonntag", u"Mo"},
        {"de_AT", u"dd.mm.yyyy", u"hh:nn:ss", u'.', u':', u',', u'.', u';', u"März", u"Mrz", u"Sonntag", u"Mo"},
        {"en_US", u"m/d/yyyy", u"h:nn:ss AMPM", u'/', u':', u'.', u',', u',', u"March", u"Mar", u"Sunday", u"Mon"},
        {"C", u"m/d/yyyy", u"h:nn:ss AMPM", u'/', u':', u'.', u',', u',', u"March", u"Mar", u"Sunday", u"Mon"},
    };
    for (const auto &Case : Cases) {
        const TFormatSettings S = MakeFormatSettings(QLocale(QString::fromLatin1(Case.Locale)));
        SCOPED_TRACE(Case.Locale);
        EXPECT_EQ(S.ShortDateFormat, QString::fromUtf16(Case.ShortDate));
        EXPECT_EQ(S.LongTimeFormat, QString::fromUtf16(Case.LongTime));
        EXPECT_EQ(S.DateSeparator, QChar(Case.DateSep));
        EXPECT_EQ(S.TimeSeparator, QChar(Case.TimeSep));
        EXPECT_EQ(S.DecimalSeparator, QChar(Case.Decimal));
        EXPECT_EQ(S.ThousandSeparator, QChar(Case.Thousand));
        EXPECT_EQ(S.ListSeparator, QChar(Case.List));
        // Sizes are asserted before indexing, so a short list stops the case instead of being read
        // out of range.
        ASSERT_EQ(S.LongMonthNames.size(), 12);
        ASSERT_EQ(S.ShortMonthNames.size(), 12);
        ASSERT_EQ(S.LongDayNames.size(), 7);
        ASSERT_EQ(S.ShortDayNames.size(), 7);
        // The lists start at 0: index 2 is March, day 0 is Sunday and day 1 Monday.
        EXPECT_EQ(S.LongMonthNames[2], QString::fromUtf16(Case.March));
        EXPECT_EQ(S.ShortMonthNames[2], QString::fromUtf16(Case.ShortMarch));
        EXPECT_EQ(S.LongDayNames[0], QString::fromUtf16(Case.Sunday));
        EXPECT_EQ(S.ShortDayNames[1], QString::fromUtf16(Case.ShortMonday));
    }
}

TEST(FormatSettings, LongDateAndShortTime)
{
    const TFormatSettings German = MakeFormatSettings(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(German.LongDateFormat, QStringLiteral("dddd, d. mmmm yyyy"));
    EXPECT_EQ(German.ShortTimeFormat, QStringLiteral("hh:nn"));
    const TFormatSettings English = MakeFormatSettings(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(English.LongDateFormat, QStringLiteral("dddd, mmmm d, yyyy"));
    EXPECT_EQ(English.ShortTimeFormat, QStringLiteral("h:nn AMPM"));
    // A converted short time keeps its form without seconds.
    const TFormatSettings British = MakeFormatSettings(QLocale(QStringLiteral("en_GB")));
    EXPECT_EQ(British.ShortTimeFormat, QStringLiteral("hh:nn"));
    // With false no seconds are added: "h:mm AP" stays without them, while the default call turns
    // "h:mm ap" into "h:nn:ss am/pm".
    EXPECT_EQ(QtTimePatternToNotation(QStringLiteral("h:mm AP"), false), QStringLiteral("h:nn AMPM"));
}

TEST(FormatSettings, OtherLocalesAreConvertedFromQt)
{
    const struct {
        const char *Locale;
        const char16_t *ShortDate, *LongTime;
        char16_t DateSep, TimeSep, Decimal, List;
    } Cases[] = {
        {"en_GB", u"dd/mm/yyyy", u"hh:nn:ss", u'/', u':', u'.', u','},
        {"fr_FR", u"dd/mm/yyyy", u"hh:nn:ss", u'/', u':', u',', u';'},
        {"it_IT", u"dd/mm/yyyy", u"hh:nn:ss", u'/', u':', u',', u';'}, // Qt's two-digit year becomes four
        {"fi_FI", u"d.m.yyyy", u"h.nn.ss", u'.', u'.', u',', u';'},
        {"sv_SE", u"yyyy-mm-dd", u"hh:nn:ss", u'-', u':', u',', u';'},
        {"zh_CN", u"yyyy/m/d", u"hh:nn:ss", u'/', u':', u'.', u','}, // zone in front of the time
        {"ko_KR", u"yyyy. m. d.", u"AMPM h시 n분 s초", u'.', u':', u'.', u','},
        {"hi_IN", u"d/m/yyyy", u"h:nn:ss AMPM", u'/', u':', u'.', u','},
        {"es_ES", u"d/m/yyyy", u"h:nn:ss", u'/', u':', u',', u';'},
        {"th_TH", u"d/m/yyyy", u"h นาฬิกา nn นาที ss วินาที", u'/', u':', u'.', u','}, // marks are no separators
    };
    for (const auto &Case : Cases) {
        const TFormatSettings S = MakeFormatSettings(QLocale(QString::fromLatin1(Case.Locale)));
        SCOPED_TRACE(Case.Locale);
        EXPECT_EQ(S.ShortDateFormat, QString::fromUtf16(Case.ShortDate));
        EXPECT_EQ(S.LongTimeFormat, QString::fromUtf16(Case.LongTime));
        EXPECT_EQ(S.DateSeparator, QChar(Case.DateSep));
        EXPECT_EQ(S.TimeSeparator, QChar(Case.TimeSep));
        EXPECT_EQ(S.DecimalSeparator, QChar(Case.Decimal));
        EXPECT_EQ(S.ListSeparator, QChar(Case.List));
        // Only the sizes of the names are checked here; their spelling is left to Qt.
        EXPECT_EQ(S.LongMonthNames.size(), 12);
        EXPECT_EQ(S.LongDayNames.size(), 7);
    }
}

TEST(FormatSettings, PatternConversion)
{
    const struct {
        const char16_t *Qt, *Date, *Time;
    } Cases[] = {
        {u"dd.MM.yy", u"dd.mm.yyyy", nullptr},
        {u"d MMM y", u"d mmm yyyy", nullptr},
        {u"dddd, d. MMMM yyyy", u"dddd, d. mmmm yyyy", nullptr},
        {u"d.MM.yy 'г'.", u"d.mm.yyyy 'г'.", nullptr},
        {u"HH:mm:ss t", nullptr, u"hh:nn:ss"},
        {u"h:mm:ss AP t", nullptr, u"h:nn:ss AMPM"},
        {u"h:mm ap", nullptr, u"h:nn:ss am/pm"}, // seconds added
        {u"H.mm", nullptr, u"h.nn:ss"},
        {u"HH:mm:ss.zzz", nullptr, u"hh:nn:ss.zzz"},
        {u"tttt HH:mm:ss", nullptr, u"hh:nn:ss"},
        // The brackets or the comma that set the zone apart go with it.
        {u"H:mm:ss (t)", nullptr, u"h:nn:ss"},
        {u"APh:mm:ss [t]", nullptr, u"AMPMh:nn:ss"},
        {u"h:mm:ss AP, t", nullptr, u"h:nn:ss AMPM"},
        {u"'Klock' H.mm:ss (t)", nullptr, u"'Klock' h.nn:ss"},
    };
    for (const auto &Case : Cases) {
        const QString Qt = QString::fromUtf16(Case.Qt);
        // A null pointer marks the converter that a case is not meant for.
        if (Case.Date) {
            EXPECT_EQ(QtDatePatternToNotation(Qt), QString::fromUtf16(Case.Date)) << Qt.toStdString();
        }
        if (Case.Time) {
            EXPECT_EQ(QtTimePatternToNotation(Qt), QString::fromUtf16(Case.Time)) << Qt.toStdString();
        }
    }
}

TEST(FormatSettings, ProcessWideObjectFollowsTheSystemLocaleAndCanBeReinitialised)
{
    const TFormatSettings &Settings = FormatSettings();
    EXPECT_EQ(Settings.ShortDateFormat, MakeFormatSettings(QLocale::system()).ShortDateFormat);
    InitFormatSettings(QLocale(QStringLiteral("en_US")));
    // InitFormatSettings fills the same object again, so the earlier reference sees the new
    // locale's values.
    EXPECT_EQ(&FormatSettings(), &Settings);
    EXPECT_EQ(Settings.LongTimeFormat, QStringLiteral("h:nn:ss AMPM"));
    EXPECT_EQ(Settings.DecimalSeparator, u'.');
    InitFormatSettings(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Settings.LongTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(Settings.ListSeparator, u';');
    // Puts the system locale back, so later tests find the default.
    InitFormatSettings(QLocale::system());
}
