#pragma once

#include "QEM.RTL.FileProperties.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

// How a filter criterion compares a value. The ordinals and value names are stored in profiles.
enum TCompareType : int {
    cmpUnknown,
    cmpContainsStr,
    cmpContainsNotStr,
    cmpStartsStr,
    cmpStartsNotStr,
    cmpEndsStr,
    cmpEndsNotStr,
    cmpIsEqualToStr,
    cmpIsUnequalToStr,
    cmpIsEqual,
    cmpIsUnequal,
    cmpIsEmpty,
    cmpIsNotEmpty,
    cmpLessThan,
    cmpLessThanOrEqual,
    cmpGreaterThan,
    cmpGreaterThanOrEqual,
    cmpContainsType,
    cmpContainsNotType,
    cmpStartsType,
    cmpStartsNotType,
    cmpEndsType,
    cmpEndsNotType,
    cmpMatchesRegex,
    cmpDoesNotContainRegex,
};
inline constexpr int CompareTypeCount = 25;

// A set of TCompareType, one bit per ordinal.
class TCompareTypes {
public:
    constexpr TCompareTypes() = default;
    constexpr TCompareTypes(std::initializer_list<TCompareType> ATypes)
    {
        for (TCompareType T : ATypes)
            Include(T);
    }

    constexpr bool Contains(TCompareType AType) const { return (FBits & Bit(AType)) != 0; }
    constexpr void Include(TCompareType AType) { FBits |= Bit(AType); }
    constexpr void Exclude(TCompareType AType) { FBits &= ~Bit(AType); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool operator==(const TCompareTypes &) const = default;

private:
    static constexpr uint32_t Bit(TCompareType AType) { return uint32_t(1) << static_cast<int>(AType); }
    uint32_t FBits = 0;
};

// The caption of a compare type in the current language ("Enthält", ...; empty for cmpUnknown).
QString GetCompareTypeCaptions(TCompareType AType);
// The compare types a filter row offers for a property of that value kind.
TCompareTypes GetCompareTypesOfKind(TPropertyValueKind AKind);

// The value name ("cmpContainsStr", ...); empty for a value outside the type.
QString GetCompareTypeName(TCompareType AType);
// The value of that name, case ignored; false when the text names none.
bool CompareTypeFromName(const QString &AName, TCompareType &AType);

// Registers the German captions with the language manager; run at start-up.
void RegisterFilterUtilsTexts();
