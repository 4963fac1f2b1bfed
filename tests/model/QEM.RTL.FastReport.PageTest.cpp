#include "QEM.RTL.FastReport.Page.h"

#include "QEM.RTL.Translation.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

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
    Source.Margins().SetLeft(99);
    EXPECT_EQ(Target.Margins().Left(), 1);
}

TEST(PageInfo, UpdateValuesConvertsAndRoundsHalfToEven)
{
    TPageInfo Page;
    Page.UpdateValues(typMillimeter, typPoint);
    ExpectMargins(Page.Margins(), 28, 28, 28, 28);
    EXPECT_EQ(Page.PaperWidth(), 2251);  // 794 / 0.3527777 = 2250.7
    EXPECT_EQ(Page.PaperHeight(), 3183); // 1123 / 0.3527777 = 3183.3
    Page.UpdateValues(typPoint, typMillimeter);
    ExpectMargins(Page.Margins(), 10, 10, 10, 10);

    // Millimetres to centimetres lands on halves: 2.5 -> 2, 3.5 -> 4, 1.5 -> 2, 0.5 -> 0.
    Page.Margins().SetLeft(25);
    Page.Margins().SetRight(35);
    Page.Margins().SetTop(15);
    Page.Margins().SetBottom(5);
    Page.UpdateValues(typMillimeter, typCentimeter);
    ExpectMargins(Page.Margins(), 2, 4, 2, 0);

    Page.UpdateValues(typCentimeter, typNone);
    ExpectMargins(Page.Margins(), 0, 0, 0, 0);
    EXPECT_EQ(Page.PaperWidth(), 0);
    EXPECT_EQ(Page.PaperHeight(), 0);
}

TEST(PageInfo, UpdateValuesSaturatesValuesTooLargeForTheNewUnit)
{
    TPageInfo Page;
    Page.SetPaperWidth(INT_MAX);
    Page.SetPaperHeight(INT_MIN);
    Page.UpdateValues(typCentimeter, typPoint);
    EXPECT_EQ(Page.PaperWidth(), INT_MAX);
    EXPECT_EQ(Page.PaperHeight(), INT_MIN);
}

TEST(PageMargins, CreateSetAndAssign)
{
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
    EXPECT_EQ(PrinterOrientationFromName(QStringLiteral("POLANDSCAPE"), &Ok), poLandscape);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(GetPrinterOrientationName(poPortrait), QStringLiteral("poPortrait"));
    PrinterOrientationFromName(QStringLiteral("poSideways"), &Ok);
    EXPECT_FALSE(Ok);

    const QStringList Texts = LanguageManager->Texts();
    for (const char *Text : {"Hochformat", "Querformat", "Benutzerdefiniert", "Automatisch"})
        EXPECT_TRUE(Texts.contains(QString::fromUtf8(Text))) << Text;
}

} // namespace
