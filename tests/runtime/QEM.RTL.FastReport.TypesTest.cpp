/*
 * Pins the report export lookup tables: the page elements each export type allows, the feature bit
 * sets, paper sizes by code, and the case-insensitive name conversions for export types, page
 * elements and footer page-count types. The loops run over every ordinal below ExportTypeCount or
 * PageElementCount, so a newly added value is checked without adding rows.
 */
#include "QEM.RTL.FastReport.Types.h"

#include <gtest/gtest.h>

namespace {

TEST(FastReportTypes, AllowedPageElements)
{
    // The body elements are allowed for every export type. Every type except CSV also gets header
    // and footer, and numbering and peNone are never allowed.
    const TPageElements Body{peTitle, peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo};
    TPageElements WithPageFrame = Body;
    WithPageFrame.Include(peHeader);
    WithPageFrame.Include(peFooter);
    for (int T = 0; T < ExportTypeCount; ++T) {
        const TExportType Type = TExportType(T);
        SCOPED_TRACE(GetExportTypeName(Type).toStdString());
        const TPageElements Allowed = GetAllowedPageElements(Type);
        // CSV is the only type compared against the body set alone.
        EXPECT_EQ(Allowed, Type == expCsv ? Body : WithPageFrame);
        EXPECT_FALSE(Allowed.Contains(peNumbering));
        EXPECT_FALSE(Allowed.Contains(peNone));
    }
}

TEST(FastReportTypes, FeaturesPerExportType)
{
    // Bits is the raw integer of the feature set, so a changed bit layout fails here even when the
    // four flag queries still agree. expNone and CSV have no features at all.
    const struct {
        TExportType Type;
        int Bits;
        bool Page, Design, Alignment, Width;
    } Cases[] = {
        {expNone, 0, false, false, false, false}, {expCsv, 0, false, false, false, false},
        {expPdf, 30, true, true, true, true},     {expXls, 30, true, true, true, true},
        {expXml, 30, true, true, true, true},     {expHtml, 28, false, true, true, true},
        {expTxt, 24, false, false, true, true},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(GetExportTypeName(C.Type).toStdString());
        const TExportTypeFeatures F = GetExportTypeFeatures(C.Type);
        EXPECT_EQ(int(F), C.Bits);
        EXPECT_EQ(HasExportTypeFeature(F, efPageSettings), C.Page);
        EXPECT_EQ(HasExportTypeFeature(F, efDesign), C.Design);
        EXPECT_EQ(HasExportTypeFeature(F, efColumnAlignment), C.Alignment);
        EXPECT_EQ(HasExportTypeFeature(F, efColumnWidth), C.Width);
    }
}

TEST(FastReportTypes, PaperDimensions)
{
    // Codes without an entry give 0 by 0 instead of failing. That covers gaps such as 1 and 65,
    // zero, negative codes, and codes past the table such as 256 and 577.
    const struct {
        int Code, Width, Height;
    } Cases[] = {
        {8, 297, 420}, {9, 210, 297}, {11, 148, 210}, {66, 420, 594}, {1, 0, 0},
        {0, 0, 0},     {-9, 0, 0},    {256, 0, 0},    {577, 0, 0},    {65, 0, 0},
    };
    for (const auto &C : Cases) {
        const TPaperDimensions D = GetPaperDimensions(C.Code);
        EXPECT_EQ(D.Width, C.Width) << C.Code;
        EXPECT_EQ(D.Height, C.Height) << C.Code;
    }
}

TEST(FastReportTypes, ValueNamesRoundTripAndIgnoreCase)
{
    for (int T = 0; T < ExportTypeCount; ++T) {
        bool Ok = false;
        // The name is upper-cased before parsing, which proves the lookup ignores case. Ok must
        // come back true for every ordinal.
        EXPECT_EQ(ExportTypeFromName(GetExportTypeName(TExportType(T)).toUpper(), &Ok), TExportType(T));
        EXPECT_TRUE(Ok);
    }
    EXPECT_EQ(GetExportTypeName(expXml), QStringLiteral("expXml"));
    for (int E = 0; E < PageElementCount; ++E)
        EXPECT_EQ(PageElementFromName(GetPageElementName(TPageElement(E))), TPageElement(E));
    EXPECT_EQ(GetPageElementName(peFolderSummary), QStringLiteral("peFolderSummary"));
    // Footer page-count type names resolve from all-lowercase input in the same way.
    EXPECT_EQ(FooterPageCountTypeFromName(QStringLiteral("fpcpageandtotal")), fpcPageAndTotal);

    // Old profiles may name a format that no longer exists.
    bool Ok = true;
    // An unknown name reports failure through Ok. The returned value is not checked.
    ExportTypeFromName(QStringLiteral("expRtf"), &Ok);
    EXPECT_FALSE(Ok);
    // A trailing space is not trimmed, so the name does not match.
    PageElementFromName(QStringLiteral("peTitle "), &Ok);
    EXPECT_FALSE(Ok);
}

} // namespace
