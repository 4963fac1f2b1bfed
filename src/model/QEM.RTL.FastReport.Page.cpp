/*
 * Stores and converts a profile's page settings: orientation names to and from their stored text,
 * margins, and the paper's code, size and margins. SetPaperSize turns a printer paper code into a
 * size in report units. UpdateValues carries custom sizes and margins across a change of length
 * unit. InMillimetres reads everything back in millimetres, dividing printer paper sizes by
 * ReportUnitsPerMillimetre and converting the rest from the given unit.
 */
#include "QEM.RTL.FastReport.Page.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char *GOrientationNames[] = {"poPortrait", "poLandscape"};

// Rounding up keeps a printer paper, once in report units, no smaller than its size in
// millimetres.
int32_t ToReportUnitsRoundedUp(int AMillimetres) { return int32_t(std::ceil(AMillimetres * ReportUnitsPerMillimetre)); }

int32_t ConvertRounded(TTypeUnit AFrom, TTypeUnit ATo, int32_t AValue)
{
    // Round is half to even, as everywhere in the program; a stored value too large for the new unit
    // saturates instead of wrapping.
    const double Rounded = std::nearbyint(ConvertLength(AFrom, ATo, AValue));
    // Clamping while still a double matters: casting an out-of-range double to int32_t is
    // undefined behaviour.
    return int32_t(std::clamp(Rounded, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

QString GetPrinterOrientationName(TPrinterOrientation AOrientation)
{
    return AOrientation == poLandscape ? QString::fromLatin1(GOrientationNames[1])
                                       : QString::fromLatin1(GOrientationNames[0]);
}

TPrinterOrientation PrinterOrientationFromName(const QString &AName, bool *AOk)
{
    const int Index = IndexOfEnumName(AName, GOrientationNames, 2);
    if (AOk)
        *AOk = Index >= 0;
    // Any index other than 1, a failed lookup included, gives poPortrait; AOk tells the caller
    // whether the index was non-negative.
    return Index == 1 ? poLandscape : poPortrait;
}

TPageMargins TPageMargins::CreateWithZeroMargins()
{
    TPageMargins Result;
    Result.SetAllValuesTo(0);
    return Result;
}

void TPageMargins::SetAllValuesTo(int32_t AValue)
{
    FLeft = AValue;
    FRight = AValue;
    FTop = AValue;
    FBottom = AValue;
}

void TPageMargins::Assign(const TPageMargins &ASource) { *this = ASource; }

// The constructor goes through the setter, so width and height become code 9's size rather than
// staying at the 130 defaults.
TPageInfo::TPageInfo() { SetPaperSize(9); }

void TPageInfo::Assign(const TPageInfo &ASource)
{
    // Skips self-assignment.
    if (&ASource != this)
        *this = ASource;
}

void TPageInfo::SetPaperSize(int32_t AValue)
{
    FPaperSize = AValue;
    // These two codes keep the width and height already stored; only the code changes.
    if (AValue == PaperSizeCustom || AValue == PaperSizeFitToColumns)
        return;
    const TPaperDimensions Paper = GetPaperDimensions(AValue);
    FPaperWidth = ToReportUnitsRoundedUp(Paper.Width);
    FPaperHeight = ToReportUnitsRoundedUp(Paper.Height);
}

void TPageInfo::UpdateValues(TTypeUnit APrevTypeUnit, TTypeUnit ACurrTypeUnit)
{
    if (FPaperSize == PaperSizeCustom) {
        FPaperWidth = ConvertRounded(APrevTypeUnit, ACurrTypeUnit, FPaperWidth);
        FPaperHeight = ConvertRounded(APrevTypeUnit, ACurrTypeUnit, FPaperHeight);
    }
    FMargins.SetLeft(ConvertRounded(APrevTypeUnit, ACurrTypeUnit, FMargins.Left()));
    FMargins.SetRight(ConvertRounded(APrevTypeUnit, ACurrTypeUnit, FMargins.Right()));
    FMargins.SetTop(ConvertRounded(APrevTypeUnit, ACurrTypeUnit, FMargins.Top()));
    FMargins.SetBottom(ConvertRounded(APrevTypeUnit, ACurrTypeUnit, FMargins.Bottom()));
}

TPageMillimetres TPageInfo::InMillimetres(TTypeUnit AUnit) const
{
    const auto Length = [AUnit](int32_t AValue) { return ConvertLength(AUnit, typMillimeter, AValue); };
    TPageMillimetres Result;
    if (FPaperSize == PaperSizeCustom) {
        Result.PaperWidth = Length(FPaperWidth);
        Result.PaperHeight = Length(FPaperHeight);
    } else {
        // A printer paper's size is held in report units whatever AUnit is, so AUnit is not used
        // for it.
        Result.PaperWidth = FPaperWidth / ReportUnitsPerMillimetre;
        Result.PaperHeight = FPaperHeight / ReportUnitsPerMillimetre;
    }
    Result.Left = Length(FMargins.Left());
    Result.Top = Length(FMargins.Top());
    Result.Right = Length(FMargins.Right());
    Result.Bottom = Length(FMargins.Bottom());
    return Result;
}

void RegisterFastReportPageTexts()
{
    for (const char *Text : {"Hochformat", "Querformat", "Benutzerdefiniert", "Automatisch"})
        LanguageManager->Add(QString::fromUtf8(Text));
}
