#pragma once

// The ranges of a profile's numbers, as the settings pages let a user set them, and the sizes beyond which a
// profile file is refused. Profile files are edited by hand too: every number a file holds is brought to the
// nearest bound of its range when it is loaded, so no value can reach the report that the pages could not
// have set.

#include "QEM.RTL.Metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct TValueRange {
    int32_t Min;
    int32_t Max;

    constexpr int32_t Clamp(int64_t AValue) const { return int32_t(std::clamp<int64_t>(AValue, Min, Max)); }
    // A whole number of any size (a converted length), brought to the nearest bound.
    int32_t ClampWhole(double AValue) const { return int32_t(std::clamp(AValue, double(Min), double(Max))); }
};

// A range of lengths in millimetres. Compared with a length in another unit it is converted into that unit,
// the lower bound rounded up and the upper bound down, so no whole number it lets through lies outside the range
// in millimetres.
struct TLengthRange {
    int32_t MinMillimetres;
    int32_t MaxMillimetres;

    TValueRange In(TTypeUnit AUnit) const
    {
        return Converted(ConvertLength(typMillimeter, AUnit, MinMillimetres),
                         ConvertLength(typMillimeter, AUnit, MaxMillimetres));
    }
    // In report units (millimetres x ReportUnitsPerMillimetre), the unit of a printer paper's stored size.
    TValueRange InReportUnits() const
    {
        return Converted(MinMillimetres * ReportUnitsPerMillimetre, MaxMillimetres * ReportUnitsPerMillimetre);
    }

private:
    // The conversion factors are not exact in binary: a bound that is a whole number in the other unit
    // stays that number.
    static TValueRange Converted(double AMin, double AMax)
    {
        constexpr double Tolerance = 1e-6;
        return {int32_t(std::ceil(AMin - Tolerance)), int32_t(std::floor(AMax + Tolerance))};
    }
};

namespace ProfileLimits {

// Points: what the design page takes typed into its size box.
inline constexpr TValueRange FontSize{6, 120};
// Percent of a row's font height. No page sets it; beyond four times the text the icons only cost memory.
inline constexpr TValueRange IconSize{10, 400};
// Decimals of a size: the choices of the format page.
inline constexpr TValueRange SizeDigits{0, 4};
// Lengths, held in the length unit of the options: the column page's number box, and the output page's number
// boxes for the margins and a custom paper's width and height.
inline constexpr TLengthRange ColumnWidth{0, 10000};
inline constexpr TLengthRange Margin{0, 99999};
inline constexpr TLengthRange PaperLength{130, 99999};
// Report units, as the output page's number box. A space near a page's height would push every row off the
// pages; up to this bound the smallest paper the output page offers (130 mm, or A5 across) still lists.
inline constexpr TValueRange VerticalPESpace{0, 200};
// Report units: 0 while switched off, else what the PDF and HTML pages' number boxes take.
inline constexpr TValueRange Indent{0, 999};
inline constexpr TValueRange VSpaceBetweenFolders{0, 999};
// Folder levels: the folder page's number box, and 0 of a profile that never limited them.
inline constexpr TValueRange FilterLevel{0, 255};

// A profile with more columns, or more rules in one filter, or a longer text anywhere, is refused.
inline constexpr int MaxColumns = 1000;
inline constexpr int MaxFilterRules = 1000;
inline constexpr int MaxTextBytes = 64 * 1024;

} // namespace ProfileLimits
