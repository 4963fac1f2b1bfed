/*
 * Checks the settings held by TOtherSettings and its size, date, numbering and duration parts.
 * Covered are the defaults of a new object, separators taken from the format settings when a
 * TSizeSettings is built, a date format looked up in the system format settings on every call, and
 * row-number padding worked out from file and folder totals. It also checks that Assign copies
 * every part and that the enum values are stored by name through TPublishedObject.
 */
#include "uOtherSettings.h"

#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Translation.h"
#include "uTypes.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class OtherSettings : public ::testing::Test {
protected:
    // InitFormatSettings changes global state and several tests switch it to other locales, so
    // each test ends by going back to the system locale; without this a later test would read a
    // foreign locale's separators and formats.
    void TearDown() override { InitFormatSettings(QLocale::system()); }
};

TEST_F(OtherSettings, NewSettingsHaveTheirDefaults)
{
    // A default-built object; the parts are reached through accessors that return references,
    // which later tests rely on when they change values in place.
    TOtherSettings Settings;
    EXPECT_FALSE(Settings.ShowTrailingPathDelim());
    EXPECT_FALSE(Settings.ShowPathInclComputername());
    EXPECT_FALSE(Settings.AudioTrackWithLeadingZero());
    EXPECT_EQ(Settings.SizeSettings().SizeUnit(), suMegaByte);
    EXPECT_EQ(Settings.SizeSettings().Digits(), 2);
    EXPECT_TRUE(Settings.DateTimeSettings().UseSystemsFormat());
    EXPECT_FALSE(Settings.NumberingSettings().AddLeadingZeros());
    EXPECT_TRUE(Settings.NumberingSettings().Automatic());
    EXPECT_EQ(Settings.NumberingSettings().Digits(), 3);
    EXPECT_TRUE(Settings.DurationSettings().AddLeadingZeros());
    EXPECT_EQ(Settings.DurationSettings().DurationFormat(), TDurationSettings::dfHours);
}

TEST_F(OtherSettings, SeparatorsFollowTheFormatSettings)
{
    // Separators the locale does not name follow the system language, German here.
    const struct {
        QLocale Locale;
        TDecSepType Dec;
        TThousSepType Thous;
    } Cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), dstComma, tstPoint},
        {QLocale(QLocale::English, QLocale::UnitedStates), dstPoint, tstComma},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), dstPoint, tstComma},
        {QLocale(QLocale::French, QLocale::France), dstComma, tstPoint},
        {QLocale(QLocale::Arabic, QLocale::Egypt), dstComma, tstPoint},
    };
    // Each case sets the global format settings first and builds a new TSizeSettings afterwards,
    // because the separator types are taken from whatever locale is current when the object is
    // built.
    for (const auto &C : Cases) {
        InitFormatSettings(C.Locale);
        TSizeSettings Sizes;
        // Streaming the locale name into the expectation names the failing case in the test
        // output.
        EXPECT_EQ(Sizes.DecSepType(), C.Dec) << C.Locale.name().toStdString();
        EXPECT_EQ(Sizes.ThousSepType(), C.Thous) << C.Locale.name().toStdString();
    }
}

// While UseSystemsFormat is on, CustomFormat returns the system format even after SetCustomFormat,
// and it changes with the locale without Dates being touched, so the value is read at each call
// and not stored.
TEST_F(OtherSettings, SystemDateFormatIsReadAtEachUse)
{
    TDateTimeSettings Dates;
    // The stored string stays hidden until UseSystemsFormat is switched off.
    Dates.SetCustomFormat(QStringLiteral("yyyy-mm-dd"));
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Dates.CustomFormat(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Dates.CustomFormat(), QStringLiteral("m/d/yyyy h:nn:ss AMPM"));
    Dates.SetUseSystemsFormat(false);
    EXPECT_EQ(Dates.CustomFormat(), QStringLiteral("yyyy-mm-dd"));

    TDateTimeSettings Copy;
    // The copy shows the custom string only if Assign copies both the flag and the stored string.
    Copy.Assign(Dates);
    EXPECT_FALSE(Copy.UseSystemsFormat());
    EXPECT_EQ(Copy.CustomFormat(), QStringLiteral("yyyy-mm-dd"));
}

TEST_F(OtherSettings, RowNumbersWithLeadingZeros)
{
    TContentInfo Tree;
    for (int I = 0; I < 1300; ++I)
        Tree.AddFile(10);
    for (int I = 0; I < 60; ++I)
        Tree.AddFolder();
    TContentInfo Filtered;
    for (int I = 0; I < 66; ++I)
        Filtered.AddFile(10);
    for (int I = 0; I < 4; ++I)
        Filtered.AddFolder();

    TNumberingSettings Numbering;
    // The totals are the tree counts minus the filtered counts: 1300 - 66 = 1234 files, 60 - 4 =
    // 56 folders, 1234 + 56 = 1290 together.
    Numbering.UpdateTotalFileCount(Tree, Filtered);
    EXPECT_EQ(Numbering.TotalFileCount(), 1234);
    EXPECT_EQ(Numbering.TotalFolderCount(), 56);
    EXPECT_EQ(Numbering.TotalCount(), 1290);

    // With AddLeadingZeros off there is no padding, whatever Digits or Automatic say.
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFileNumbering, 7), QStringLiteral("7"));
    Numbering.SetDigits(6);
    Numbering.SetAutomatic(false);
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFileNumbering, 7), QStringLiteral("7"));

    Numbering.SetAddLeadingZeros(true);
    Numbering.SetAutomatic(true);
    // Automatic pads to the width of the matching total: 1234 has four digits, so file 7 becomes
    // "0007"; 56 has two, so folder 7 becomes "07"; sokNumbering uses 1290, four digits again.
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFileNumbering, 7), QStringLiteral("0007"));
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFolderNumbering, 7), QStringLiteral("07"));
    EXPECT_EQ(Numbering.GetNumberFormatted(sokNumbering, 7), QStringLiteral("0007"));
    // A number wider than the padding width, three digits against two here, is kept whole and
    // never cut.
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFolderNumbering, 123), QStringLiteral("123"));

    Numbering.SetAutomatic(false);
    Numbering.SetDigits(3);
    // With Automatic off, Digits sets the width: 12 becomes "012", while 12345 is longer than
    // three and stays as it is.
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFileNumbering, 12345), QStringLiteral("12345"));
    EXPECT_EQ(Numbering.GetNumberFormatted(sokFileNumbering, 12), QStringLiteral("012"));

    TNumberingSettings Copy;
    // Assign copies the three options only, so a copy that is to pad automatically needs its own
    // UpdateTotalFileCount call.
    Copy.Assign(Numbering);
    EXPECT_TRUE(Copy.AddLeadingZeros());
    EXPECT_FALSE(Copy.Automatic());
    EXPECT_EQ(Copy.Digits(), 3);
    EXPECT_EQ(Copy.TotalFileCount(), 0) << "the counters are not copied";
}

TEST_F(OtherSettings, AssignCopiesEverything)
{
    // Every option is set away from its default, so each check below can pass only if Assign
    // really copied that value.
    TOtherSettings Source;
    Source.SetShowTrailingPathDelim(true);
    Source.SetShowPathInclComputername(true);
    Source.SetAudioTrackWithLeadingZero(true);
    Source.SizeSettings().SetSizeUnit(suKiloByte);
    Source.SizeSettings().SetDecSepType(dstPoint);
    Source.SizeSettings().SetThousSepType(tstApostrophe);
    Source.SizeSettings().SetDigits(0);
    Source.DateTimeSettings().SetUseSystemsFormat(false);
    Source.DateTimeSettings().SetCustomFormat(QStringLiteral("dd.mm.yy"));
    Source.NumberingSettings().SetAddLeadingZeros(true);
    Source.DurationSettings().SetAddLeadingZeros(false);
    Source.DurationSettings().SetDurationFormat(TDurationSettings::dfMinutes);

    TOtherSettings Target;
    Target.Assign(Source);
    EXPECT_TRUE(Target.ShowTrailingPathDelim());
    EXPECT_TRUE(Target.ShowPathInclComputername());
    EXPECT_TRUE(Target.AudioTrackWithLeadingZero());
    EXPECT_EQ(Target.SizeSettings().SizeUnit(), suKiloByte);
    EXPECT_EQ(Target.SizeSettings().DecSepType(), dstPoint);
    EXPECT_EQ(Target.SizeSettings().ThousSepType(), tstApostrophe);
    EXPECT_EQ(Target.SizeSettings().Digits(), 0);
    EXPECT_EQ(Target.DateTimeSettings().CustomFormat(), QStringLiteral("dd.mm.yy"));
    EXPECT_TRUE(Target.NumberingSettings().AddLeadingZeros());
    EXPECT_FALSE(Target.DurationSettings().AddLeadingZeros());
    EXPECT_EQ(Target.DurationSettings().DurationFormat(), TDurationSettings::dfMinutes);

    // stored by value names
    EXPECT_EQ(TPublishedObject(Target.SizeSettings()).GetText(QStringLiteral("SizeUnit")),
              QStringLiteral("suKiloByte"));
    EXPECT_EQ(TPublishedObject(Target.SizeSettings()).GetText(QStringLiteral("ThousSepType")),
              QStringLiteral("tstApostrophe"));
    EXPECT_EQ(TPublishedObject(Target.DurationSettings()).GetText(QStringLiteral("DurationFormat")),
              QStringLiteral("dfMinutes"));
    // SetText takes the enum's name and changes Target itself, so TPublishedObject works on the
    // wrapped settings and not on a copy of them.
    TPublishedObject(Target.SizeSettings()).SetText(QStringLiteral("DecSepType"), QStringLiteral("dstComma"));
    EXPECT_EQ(Target.SizeSettings().DecSepType(), dstComma);
}

} // namespace
