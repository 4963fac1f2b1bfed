/*
 * Holds the stored value names of the export-type, page-element and footer page-count enums, and
 * the fixed tables of what each export type allows. Names map to values by their position in each
 * array, so each array's order must follow its enum; static_asserts tie two of them to the enum
 * counts. Reading a name ignores case, falls back to ordinal 0 and reports the miss through AOk.
 */
#include "QEM.RTL.FastReport.Types.h"

#include "QEM.RTL.EnumNames.h"

#include <iterator>

namespace {

// Position i names enum value i; reordering an entry changes which value a stored profile reads
// back as.
constexpr const char *GExportTypeNames[] = {"expNone", "expCsv", "expPdf", "expXls", "expTxt", "expHtml", "expXml"};
constexpr const char *GPageElementNames[] = {"peNone",         "peHeader",     "peTitle",
                                             "peColumnHeader", "peFolderInfo", "peFolderSummary",
                                             "peFileInfo",     "peFooter",     "peNumbering"};
constexpr const char *GFooterPageCountTypeNames[] = {"fpcNone", "fpcPageAndTotal", "fpcTotal"};

static_assert(std::size(GExportTypeNames) == ExportTypeCount);
static_assert(std::size(GPageElementNames) == PageElementCount);

// An ordinal outside the array gives an empty name.
template <typename TEnum, size_t N> QString NameOf(const char *const (&ANames)[N], TEnum AValue)
{
    return EnumNameAt(int(AValue), ANames, int(N));
}

// An unknown name yields ordinal 0 (expNone, peNone or fpcNone) and, when AOk is given, sets *AOk
// to false.
template <typename TEnum, size_t N> TEnum ValueOf(const char *const (&ANames)[N], const QString &AName, bool *AOk)
{
    const int Index = IndexOfEnumName(AName, ANames, int(N));
    if (AOk)
        *AOk = Index >= 0;
    return TEnum(Index >= 0 ? Index : 0);
}

// The bit number equals the feature's value, so efPageSettings is bit 1 and bit 0 stays clear.
constexpr TExportTypeFeatures Feature(TExportTypeFeature AFeature) { return TExportTypeFeatures(1u << AFeature); }

} // namespace

TPageElements GetAllowedPageElements(TExportType AExportType)
{
    // Every export type allows the five body elements. The page header and footer are added for
    // every type except expCsv, expNone included.
    TPageElements Result{peTitle, peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo};
    if (AExportType != expCsv) {
        Result.Include(peHeader);
        Result.Include(peFooter);
    }
    return Result;
}

TExportTypeFeatures GetExportTypeFeatures(TExportType AExportType)
{
    // expNone and expCsv get no feature bits. expHtml lacks page settings, and expTxt has only
    // column alignment and width.
    switch (AExportType) {
    case expPdf:
    case expXls:
    case expXml:
        return Feature(efPageSettings) | Feature(efDesign) | Feature(efColumnAlignment) | Feature(efColumnWidth);
    case expHtml:
        return Feature(efDesign) | Feature(efColumnAlignment) | Feature(efColumnWidth);
    case expTxt:
        return Feature(efColumnAlignment) | Feature(efColumnWidth);
    case expNone:
    case expCsv:
        break;
    }
    return 0;
}

TPaperDimensions GetPaperDimensions(int APaperCode)
{
    // Any code not listed falls to the default and yields the zero-initialised 0 x 0 size.
    switch (APaperCode) {
    case 8:
        return {297, 420};
    case 9:
        return {210, 297};
    case 11:
        return {148, 210};
    case 66:
        return {420, 594};
    default:
        return {};
    }
}

QString GetExportTypeName(TExportType AExportType) { return NameOf(GExportTypeNames, AExportType); }

TExportType ExportTypeFromName(const QString &AName, bool *AOk)
{
    return ValueOf<TExportType>(GExportTypeNames, AName, AOk);
}

QString GetPageElementName(TPageElement AElement) { return NameOf(GPageElementNames, AElement); }

TPageElement PageElementFromName(const QString &AName, bool *AOk)
{
    return ValueOf<TPageElement>(GPageElementNames, AName, AOk);
}

QString GetFooterPageCountTypeName(TFooterPageCountType AType) { return NameOf(GFooterPageCountTypeNames, AType); }

TFooterPageCountType FooterPageCountTypeFromName(const QString &AName, bool *AOk)
{
    return ValueOf<TFooterPageCountType>(GFooterPageCountTypeNames, AName, AOk);
}
