#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>

// The output format a profile is laid out for; stored in profiles by its value name. expXml is the
// Excel 2003 XML spreadsheet, expXls the workbook written through the spreadsheet layer.
enum TExportType : int { expNone, expCsv, expPdf, expXls, expTxt, expHtml, expXml };
inline constexpr int ExportTypeCount = 7;

enum TPageElement : int {
    peNone,
    peHeader, // page header
    peTitle,
    peColumnHeader,
    peFolderInfo, // folder header line
    peFolderSummary,
    peFileInfo, // file line
    peFooter,   // page footer
    peNumbering,
};
inline constexpr int PageElementCount = 9;

// A set of TPageElement, one bit per ordinal.
class TPageElements {
public:
    constexpr TPageElements() = default;
    constexpr TPageElements(std::initializer_list<TPageElement> AElements)
    {
        for (TPageElement E : AElements)
            FBits |= Bit(E);
    }

    constexpr bool Contains(TPageElement AElement) const { return (FBits & Bit(AElement)) != 0; }
    constexpr void Include(TPageElement AElement) { FBits |= Bit(AElement); }
    constexpr void Exclude(TPageElement AElement) { FBits &= uint16_t(~Bit(AElement)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint16_t Bits() const { return FBits; }
    constexpr bool operator==(const TPageElements &) const = default;

private:
    static constexpr uint16_t Bit(TPageElement AElement) { return uint16_t(1u << unsigned(AElement)); }
    uint16_t FBits = 0;
};

// The page count in the footer: none, "Seite %s1 von %s2" (page and total) or "%s1 Seiten" (total).
enum TFooterPageCountType : int { fpcNone, fpcPageAndTotal, fpcTotal };

// Groups of settings that apply to an export type, as bits of one byte (bit 0 is unused).
enum TExportTypeFeature : int {
    efPageSettings = 1, // paper, orientation, margins
    efDesign = 2,       // fonts, colours, frames
    efColumnAlignment = 3,
    efColumnWidth = 4,
};
using TExportTypeFeatures = uint8_t;

inline constexpr bool HasExportTypeFeature(TExportTypeFeatures AFeatures, TExportTypeFeature AFeature)
{
    return (AFeatures & (1u << unsigned(AFeature))) != 0;
}

TPageElements GetAllowedPageElements(TExportType AExportType);
TExportTypeFeatures GetExportTypeFeatures(TExportType AExportType);

// Portrait width and height in millimetres of a platform paper code (8 A3, 9 A4, 11 A5, 66 A2);
// 0 x 0 for any other code.
struct TPaperDimensions {
    int Width = 0;
    int Height = 0;
};
TPaperDimensions GetPaperDimensions(int APaperCode);

// Value names as stored in profiles; reading ignores case and reports unknown names through AOk.
QString GetExportTypeName(TExportType AExportType);
TExportType ExportTypeFromName(const QString &AName, bool *AOk = nullptr);
QString GetPageElementName(TPageElement AElement);
TPageElement PageElementFromName(const QString &AName, bool *AOk = nullptr);
QString GetFooterPageCountTypeName(TFooterPageCountType AType);
TFooterPageCountType FooterPageCountTypeFromName(const QString &AName, bool *AOk = nullptr);
