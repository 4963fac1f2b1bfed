/*
 * Checks the page settings of a report. A new TPageInfo starts with paper code 9 in portrait, 794
 * by 1123 report units and margins of 10. Setting a paper code overwrites the size for printer
 * papers but keeps it for codes 256 and 577. UpdateValues rescales the margins, and the size of a
 * custom paper only, from one length unit to another, rounding half to even and holding values at
 * the int bounds. InMillimetres reads margins and a custom paper in the given unit, and other
 * papers in report units at 3.77953 per millimetre.
 */
#include "QEM.RTL.FastReport.Page.h"

#include "QEM.RTL.Translation.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Each side gets its own EXPECT, so a failure names the side that differs while the other sides
// are still checked.
void ExpectMargins(const TPageMargins &AMargins, int ALeft, int ARight, int ATop, int ABottom)
{
    EXPECT_EQ(AMargins.Left(), ALeft);
    EXPECT_EQ(AMargins.Right(), ARight);
    EXPECT_EQ(AMargins.Top(), ATop);
    EXPECT_EQ(AMargins.Bottom(), ABottom);
}

TEST(PageInfo, NewPageIsA4PortraitWithMarginsOfTen)
{
    const TPageInfo Page;
    EXPECT_EQ(Page.PaperSize(), 9);
    EXPECT_EQ(Page.Orientation(), poPortrait);
    EXPECT_EQ(Page.PaperWidth(), 794);
    EXPECT_EQ(Page.PaperHeight(), 1123);
    ExpectMargins(Page.Margins(), 10, 10, 10, 10);
}

TEST(PageInfo, PaperCodeSetsThePortraitSizeInReportUnits)
{
    const struct {
        int Code, Width, Height;
    } Cases[] = {
        {9, 794, 1123},  {8, 1123, 1588}, {11, 560, 794},  {66, 1588, 2246},
        {1, 0, 0},       {0, 0, 0},       {256, 333, 444}, // custom: the user's size stays
        {577, 333, 444},                                   // fit to columns: keeps what it held
    };
    // Each page holds 333 by 444 before its code is set. Printer codes replace that with their
    // portrait size, and codes 1 and 0 leave 0 by 0, while 256 and 577 keep the 333 by 444.
    for (const auto &C : Cases) {
        TPageInfo Page;
        Page.SetPaperWidth(333);
        Page.SetPaperHeight(444);
        Page.SetPaperSize(C.Code);
        EXPECT_EQ(Page.PaperSize(), C.Code);
        EXPECT_EQ(Page.PaperWidth(), C.Width) << C.Code;
        EXPECT_EQ(Page.PaperHeight(), C.Height) << C.Code;
    }
}

TEST(PageInfo, AssignCopiesStoredValuesWithoutTheSetter)
{
    // A profile sets the paper code before its stored size, so stored values win; Assign keeps them.
    TPageInfo Source;
    // The code is set first, so the width and height that follow are the stored values. Assign
    // must copy them as stored, because replaying SetPaperSize(9) would put back 794 by 1123.
    Source.SetPaperSize(9);
    Source.SetPaperWidth(800);
    Source.SetPaperHeight(1200);
    Source.SetOrientation(poLandscape);
    Source.Margins().SetLeft(1);
    Source.Margins().SetRight(2);
    Source.Margins().SetTop(3);
    Source.Margins().SetBottom(4);

    TPageInfo Target;
    Target.Assign(Source);
    EXPECT_EQ(Target.PaperSize(), 9);
    EXPECT_EQ(Target.PaperWidth(), 800);
    EXPECT_EQ(Target.PaperHeight(), 1200);
    EXPECT_EQ(Target.Orientation(), poLandscape);
    ExpectMargins(Target.Margins(), 1, 2, 3, 4);
    // Changing the source afterwards leaves the target at 1, so Assign gives the target its own
    // copy of the margins.
    Source.Margins().SetLeft(99);
    EXPECT_EQ(Target.Margins().Left(), 1);
}

TEST(PageInfo, UpdateValuesConvertsAndRoundsHalfToEven)
{
    TPageInfo Page;
    // From the default of 10: 10 mm is about 28.35 pt, which rounds to 28. Back again, 28 pt is
    // about 9.88 mm, which rounds to 10.
    Page.UpdateValues(typMillimeter, typPoint);
    ExpectMargins(Page.Margins(), 28, 28, 28, 28);
    Page.UpdateValues(typPoint, typMillimeter);
    ExpectMargins(Page.Margins(), 10, 10, 10, 10);

    // Millimetres to centimetres lands on halves: 2.5 -> 2, 3.5 -> 4, 1.5 -> 2, 0.5 -> 0.
    Page.Margins().SetLeft(25);
    Page.Margins().SetRight(35);
    Page.Margins().SetTop(15);
    Page.Margins().SetBottom(5);
    Page.UpdateValues(typMillimeter, typCentimeter);
    ExpectMargins(Page.Margins(), 2, 4, 2, 0);

    // Converting to typNone turns every margin into 0.
    Page.UpdateValues(typCentimeter, typNone);
    ExpectMargins(Page.Margins(), 0, 0, 0, 0);
}

TEST(PageInfo, UpdateValuesConvertsOnlyACustomPapersSize)
{
    // Printer papers and the paper fitted to the columns hold report units, which no length unit changes.
    const struct {
        int Code;
        int Width, Height; // after millimetres to points
    } Cases[] = {
        {256, 369, 567}, // 130 mm = 368.5 pt, 200 mm = 566.9 pt
        {9, 130, 200},
        {577, 130, 200},
        {1, 130, 200},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Code);
        TPageInfo Page;
        // The code is set before the size so SetPaperSize cannot overwrite 130 by 200. Only code
        // 256 is rescaled: 130 mm is 368.50 pt, just above the half, so it rounds to 369. The 10
        // mm margins become 28 for every code.
        Page.SetPaperSize(C.Code);
        Page.SetPaperWidth(130);
        Page.SetPaperHeight(200);
        Page.UpdateValues(typMillimeter, typPoint);
        EXPECT_EQ(Page.PaperWidth(), C.Width);
        EXPECT_EQ(Page.PaperHeight(), C.Height);
        ExpectMargins(Page.Margins(), 28, 28, 28, 28);
    }
}

TEST(PageInfo, UpdateValuesSaturatesValuesTooLargeForTheNewUnit)
{
    TPageInfo Page;
    Page.SetPaperSize(256);
    Page.SetPaperWidth(INT_MAX);
    Page.SetPaperHeight(INT_MIN);
    // INT_MAX and INT_MIN centimetres in points lie outside int, so each result is held at the
    // bound of its own sign.
    Page.UpdateValues(typCentimeter, typPoint);
    EXPECT_EQ(Page.PaperWidth(), INT_MAX);
    EXPECT_EQ(Page.PaperHeight(), INT_MIN);
}

TEST(PageInfo, InMillimetresReadsMarginsAndACustomPaperInTheUnitAndOtherPapersInReportUnits)
{
    const struct {
        TTypeUnit Unit;
        int Code;
        double Width, Height, Left, Top;
    } Cases[] = {
        {typMillimeter, 256, 250, 200, 30, 20},
        {typCentimeter, 256, 2500, 2000, 300, 200},
        {typInch, 256, 6350, 5080, 762, 508},
        {typPoint, 256, 88.194425, 70.55554, 10.583331, 7.055554},
        {typPoint, 577, 250 / 3.77953, 200 / 3.77953, 10.583331, 7.055554},
        {typCentimeter, 9, 250 / 3.77953, 200 / 3.77953, 300, 200},
    };
    // For code 256 the paper is read in the unit like the margins, e.g. 250 in gives 6350 mm and
    // 250 pt about 88.19 mm. Codes 577 and 9 read 250 by 200 as report units divided by 3.77953,
    // whatever the unit.
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Unit << " " << C.Code);
        TPageInfo Page;
        Page.SetPaperSize(C.Code);
        Page.SetPaperWidth(250);
        Page.SetPaperHeight(200);
        Page.Margins().SetLeft(30);
        Page.Margins().SetTop(20);
        Page.Margins().SetRight(30);
        Page.Margins().SetBottom(20);
        const TPageMillimetres Mm = Page.InMillimetres(C.Unit);
        EXPECT_NEAR(Mm.PaperWidth, C.Width, 1e-6);
        EXPECT_NEAR(Mm.PaperHeight, C.Height, 1e-6);
        EXPECT_NEAR(Mm.Left, C.Left, 1e-6);
        EXPECT_NEAR(Mm.Right, C.Left, 1e-6);
        EXPECT_NEAR(Mm.Top, C.Top, 1e-6);
        EXPECT_NEAR(Mm.Bottom, C.Top, 1e-6);
    }
}

TEST(PageMargins, CreateSetAndAssign)
{
    // A default TPageMargins has 10 on each side and CreateWithZeroMargins has none. Assign then
    // copies all four sides, the zeros included, not only the one that was set.
    ExpectMargins(TPageMargins(), 10, 10, 10, 10);
    ExpectMargins(TPageMargins::CreateWithZeroMargins(), 0, 0, 0, 0);
    TPageMargins M;
    M.SetAllValuesTo(7);
    ExpectMargins(M, 7, 7, 7, 7);
    TPageMargins Other = TPageMargins::CreateWithZeroMargins();
    Other.SetTop(3);
    M.Assign(Other);
    ExpectMargins(M, 0, 0, 3, 0);
}

TEST(PageInfo, OrientationNamesAndRegisteredTexts)
{
    bool Ok = false;
    // The name matches regardless of case and reports success through Ok; an unknown name sets Ok
    // to false.
    EXPECT_EQ(PrinterOrientationFromName(QStringLiteral("POLANDSCAPE"), &Ok), poLandscape);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(GetPrinterOrientationName(poPortrait), QStringLiteral("poPortrait"));
    PrinterOrientationFromName(QStringLiteral("poSideways"), &Ok);
    EXPECT_FALSE(Ok);

    // These German texts must be registered with LanguageManager.
    const QStringList Texts = LanguageManager->Texts();
    for (const char *Text : {"Hochformat", "Querformat", "Benutzerdefiniert", "Automatisch"})
        EXPECT_TRUE(Texts.contains(QString::fromUtf8(Text))) << Text;
}

} // namespace
