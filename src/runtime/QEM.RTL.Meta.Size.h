#pragma once

#include "QEM.RTL.Format.h"

#include <QString>

#include <cstdint>

// Units in which sizes are given and shown; each step is a factor of 1024.
enum TSizeUnit { suByte, suKiloByte, suMegaByte, suGigaByte, suTeraByte, suPetaByte };

// The value in bytes: AValue x 1024 to the power of the unit's ordinal. A result beyond the 64-bit
// range saturates at the largest (or, for negative values, smallest) 64-bit value instead of
// wrapping round, so a huge size criterion still means "huge".
int64_t SizeToBytes(TSizeUnit AUnit, int64_t AValue);

// "B", "KB", "MB", "GB", "TB", "PB" (not translated).
QString GetSizeUnitShortName(TSizeUnit AUnit);
// "Byte", "KiloByte", "MegaByte", "GigaByte", "TeraByte", "PetaByte" (not translated).
QString GetSizeUnitLongName(TSizeUnit AUnit);

// One byte count and its display in a unit.
struct TSizeInfo {
    int64_t Bytes = 0;

    TSizeInfo() = default;
    explicit TSizeInfo(int64_t ABytes) : Bytes(ABytes) {}

    // The count divided by 1024 once per unit step; a count of 0 or less gives 0.
    double AsUnit(TSizeUnit AUnit) const;
    // The count in the unit with the given separators, a blank and the unit's short name:
    // "1,5 KB", "1.234.567 B". Bytes never get decimals; halves round away from zero.
    QString Format(TSizeUnit AUnit, TDecSepType ADecSep, TThousSepType AThousSep, int ADecimals) const;
};
