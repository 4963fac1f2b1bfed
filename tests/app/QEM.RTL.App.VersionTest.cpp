#include "QEM.RTL.App.Version.h"

#include <gtest/gtest.h>

namespace {

// Builds a record marked Valid, as the running program's version would be, so comparisons never
// depend on parsing.
TVersionInfoRec Version(int32_t AMajor, int32_t AMinor, int32_t ARelease)
{
    TVersionInfoRec Result;
    Result.Valid = true;
    Result.MajorVersion = AMajor;
    Result.MinorVersion = AMinor;
    Result.ReleaseVersion = ARelease;
    return Result;
}

} // namespace

TEST(UpdateInfoTest, TakesTheVersionOnlyFromOneWellFormedProductLine)
{
    struct TCase {
        const char *Content;
        bool Valid;
        int64_t Number;
    };
    // A text that is not accepted falls back to 1000000, the value of 1.0.0. The name match
    // ignores letter case, and lines may end in LF or in CR alone. The last case gives 3000 ×
    // 1000000 + 1 × 1000 + 2 = 3000001002, which the int64_t Number keeps.
    const TCase Cases[] = {
        {"", false, 1000000},
        {"Quillon;2.2.1.0\r\nQuillon;2.3.0.0\r\n", false, 1000000}, // two product lines
        {"Quillon;2.3.1\r\n", false, 1000000},                      // three version parts
        {"Quillon;2.3.1.7;beta", false, 1000000},                   // three fields
        {"Quillon;2.x.1.0", false, 1000000},                        // a part that is no number
        {"Quillon 2.3.1.7", false, 1000000},                        // no ";"
        {"quillon;2.3.1.7", true, 2003001},                         // the name in other letter case
        {"Other;9.0.0.0\nQuillon;2.3.1.7\n", true, 2003001},        // other products are passed over
        {"Other;9.0.0.0\rQuillon;2.3.1.7\r", true, 2003001},        // lines ending in CR alone
        {"Quillon;3000.1.2.3", true, 3000001002},                   // beyond 32 bits
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Content);
        TUpdateInfo Info;
        Info.LoadFromCSVString(QString::fromUtf8(Case.Content), QStringLiteral("Quillon"));
        EXPECT_EQ(Info.VersionInfo().Valid, Case.Valid);
        EXPECT_EQ(Info.VersionInfo().Number(), Case.Number);
    }
}

TEST(UpdateInfoTest, ANewerVersionIsOfferedOnlyAboveTheRunningOne)
{
    struct TCase {
        const char *Content;
        bool Newer;
    };
    const TCase Cases[] = {
        {"Quillon;2.2.0.0", false},
        {"Quillon;2.2.0.99", false}, // the fourth part does not count
        {"Quillon;2.2.1.0", true},
        {"Quillon;2.1.999.0", false},
        {"Quillon;3.0.0.0", true},
        {"Quillon;2148.0.0.0", true}, // 2148 × 1000000 does not fit 32 bits
        {"", false},
        {"Quillon;2.3.1", false},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Content);
        EXPECT_EQ(IsNewerVersionOffered(QString::fromUtf8(Case.Content), Version(2, 2, 0)), Case.Newer);
    }
}

TEST(UpdateInfoTest, NothingReadCountsAsVersionOneAndOffersNothingNewer)
{
    TUpdateInfo Info;
    Info.LoadFromCSVString(QStringLiteral("garbage"), QStringLiteral("Quillon"));
    // Garbage reads as 1.0.0 (1000000). That is below 2.2.0 (2002000), so nothing is offered, and
    // above 0.9.0 (9000), so an update is reported.
    EXPECT_EQ(Info.UpdateState(Version(2, 2, 0)), updNotAvailable);
    EXPECT_EQ(Info.UpdateState(Version(0, 9, 0)), updAvailable);
}

TEST(VersionInfoRecTest, TextFormReadsBackExactlyThreeParts)
{
    struct TCase {
        const char *Text;
        bool Valid;
        int32_t Major, Minor, Release;
    };
    // A non-number part does not make the text invalid. In these cases it reads as 0, or as 1 for
    // the major part. Only a count other than three parts gives Valid false and 1.0.0.
    const TCase Cases[] = {
        {"2.2.0", true, 2, 2, 0}, {"2.x.5", true, 2, 0, 5},    {"a.b.c", true, 1, 0, 0},
        {"2.2", false, 1, 0, 0},  {"2.2.0.1", false, 1, 0, 0},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const TVersionInfoRec Rec = TVersionInfoRec::FromText(QString::fromUtf8(Case.Text));
        EXPECT_EQ(Rec.Valid, Case.Valid);
        EXPECT_EQ(Rec.MajorVersion, Case.Major);
        EXPECT_EQ(Rec.MinorVersion, Case.Minor);
        EXPECT_EQ(Rec.ReleaseVersion, Case.Release);
    }
    // Parts are joined with dots and no padding, so 10 stays "10".
    EXPECT_EQ(Version(2, 10, 3).ToText(), QStringLiteral("2.10.3"));
    EXPECT_TRUE(RunningVersion().Valid);
    EXPECT_EQ(RunningVersion().ToText(), QStringLiteral(QUILLON_VERSION));
}
