/*
 * Converts sizes between byte counts and the units, and formats them. SizeToBytes multiplies up by
 * 1024 per unit step with saturation, AsUnit divides down, and Format joins the divided value with
 * the unit's short name. Every unit passes through UnitIndex first, so an out-of-range ordinal
 * reads the byte or petabyte entry of the name tables instead of beyond them.
 */
#include "QEM.RTL.Meta.Size.h"

#include <limits>

namespace {

const char *const GShortNames[] = {"B", "KB", "MB", "GB", "TB", "PB"};
const char *const GLongNames[] = {"Byte", "KiloByte", "MegaByte", "GigaByte", "TeraByte", "PetaByte"};

int UnitIndex(TSizeUnit AUnit)
{
    const int Index = static_cast<int>(AUnit);
    // Ordinals below 0 clamp to byte and those above petabyte clamp to petabyte; an ordinal of 9
    // gives 5.
    return Index < 0 ? 0 : (Index > suPetaByte ? suPetaByte : Index);
}

} // namespace

int64_t SizeToBytes(TSizeUnit AUnit, int64_t AValue)
{
    int64_t Result = AValue;
    for (int Step = 0; Step < UnitIndex(AUnit); ++Step) {
        // The builtin reports overflow instead of wrapping silently; the sign of the input picks
        // the bound, so 2^62 given in kilobytes returns the largest 64-bit value.
        if (__builtin_mul_overflow(Result, int64_t(1024), &Result))
            return AValue < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return Result;
}

QString GetSizeUnitShortName(TSizeUnit AUnit) { return QString::fromLatin1(GShortNames[UnitIndex(AUnit)]); }

QString GetSizeUnitLongName(TSizeUnit AUnit) { return QString::fromLatin1(GLongNames[UnitIndex(AUnit)]); }

double TSizeInfo::AsUnit(TSizeUnit AUnit) const
{
    if (Bytes <= 0)
        return 0.0;
    double Result = static_cast<double>(Bytes);
    for (int Step = 0; Step < UnitIndex(AUnit); ++Step)
        Result /= 1024.0;
    return Result;
}

QString TSizeInfo::Format(TSizeUnit AUnit, TDecSepType ADecSep, TThousSepType AThousSep, int ADecimals) const
{
    // Byte counts are whole, so decimals apply only to the larger units, and a negative count of
    // decimals counts as zero.
    const int Decimals = (AUnit != suByte && ADecimals > 0) ? ADecimals : 0;
    const QChar Group = AThousSep == tstNone ? QChar() : GetThousandSeparator(AThousSep);
    QString Result = FormatDecimal(AsUnit(AUnit), Decimals, GetDecimalSeparator(ADecSep), Group);
    Result += QLatin1Char(' ');
    Result += QLatin1StringView(GShortNames[UnitIndex(AUnit)]);
    return Result;
}
