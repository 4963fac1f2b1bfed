/*
 * Keeps one row per TCompareType ordinal with its enumeration name and German caption. From that
 * table it answers the translated caption, the name and the reverse lookup, and the set of compare
 * types offered for each property value kind. Ordinals outside the table give empty texts.
 */
#include "QEM.RTL.Filter.Utils.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.Translation.h"

namespace {

struct TCompareTypeEntry {
    const char *Name;
    const char *Caption;
};

// Indexed by ordinal, so the rows must follow the enumeration order. The "Str" and "Type" variants
// share captions.
const TCompareTypeEntry GCompareTypes[CompareTypeCount] = {
    {"cmpUnknown", ""},
    {"cmpContainsStr", "Enthält"},
    {"cmpContainsNotStr", "Enthält nicht"},
    {"cmpStartsStr", "Beginnt mit"},
    {"cmpStartsNotStr", "Beginnt nicht mit"},
    {"cmpEndsStr", "Endet mit"},
    {"cmpEndsNotStr", "Endet nicht mit"},
    {"cmpIsEqualToStr", "Entspricht"},
    {"cmpIsUnequalToStr", "Entspricht nicht"},
    {"cmpIsEqual", "Ist gleich"},
    {"cmpIsUnequal", "Ist ungleich"},
    {"cmpIsEmpty", "Ist leer"},
    {"cmpIsNotEmpty", "Ist nicht leer"},
    {"cmpLessThan", "Ist kleiner als"},
    {"cmpLessThanOrEqual", "Ist kleiner gleich"},
    {"cmpGreaterThan", "Ist größer als"},
    {"cmpGreaterThanOrEqual", "Ist größer gleich"},
    {"cmpContainsType", "Enthält"},
    {"cmpContainsNotType", "Enthält nicht"},
    {"cmpStartsType", "Beginnt mit"},
    {"cmpStartsNotType", "Beginnt nicht mit"},
    {"cmpEndsType", "Endet mit"},
    {"cmpEndsNotType", "Endet nicht mit"},
    {"cmpMatchesRegex", "Enthält Regex-Muster"},
    {"cmpDoesNotContainRegex", "Enthält nicht Regex-Muster"},
};

bool IsCompareType(TCompareType AType)
{
    const int Index = static_cast<int>(AType);
    return Index >= 0 && Index < CompareTypeCount;
}

} // namespace

QString GetCompareTypeCaptions(TCompareType AType)
{
    if (!IsCompareType(AType))
        return QString();
    const QString Caption = QString::fromUtf8(GCompareTypes[AType].Caption);
    // Stays untranslated when there is no language manager. The empty caption of cmpUnknown is
    // returned without asking the manager.
    return LanguageManager && !Caption.isEmpty() ? LanguageManager->Get(Caption) : Caption;
}

TCompareTypes GetCompareTypesOfKind(TPropertyValueKind AKind)
{
    // Text values get the start, end, equality and emptiness tests. Numbers, sizes and dates get
    // equality and ordering instead. Both get contains and the regex tests. The six "Type" compare
    // types are in no set.
    switch (AKind) {
    case pvkNone:
        return {};
    case pvkText:
        return {cmpContainsStr, cmpContainsNotStr, cmpStartsStr,    cmpStartsNotStr,
                cmpEndsStr,     cmpEndsNotStr,     cmpIsEqualToStr, cmpIsUnequalToStr,
                cmpIsEmpty,     cmpIsNotEmpty,     cmpMatchesRegex, cmpDoesNotContainRegex};
    case pvkInteger:
    case pvkSize:
    case pvkDateTime:
        return {cmpContainsStr,  cmpContainsNotStr,     cmpIsEqual,     cmpIsUnequal,
                cmpLessThan,     cmpLessThanOrEqual,    cmpGreaterThan, cmpGreaterThanOrEqual,
                cmpMatchesRegex, cmpDoesNotContainRegex};
    }
    return {};
}

QString GetCompareTypeName(TCompareType AType)
{
    return IsCompareType(AType) ? QString::fromLatin1(GCompareTypes[AType].Name) : QString();
}

bool CompareTypeFromName(const QString &AName, TCompareType &AType)
{
    // On no match, AType is left unchanged and the result is false.
    for (int I = 0; I < CompareTypeCount; ++I)
        if (SameEnumName(AName, GCompareTypes[I].Name)) {
            AType = static_cast<TCompareType>(I);
            return true;
        }
    return false;
}

void RegisterFilterUtilsTexts()
{
    for (const TCompareTypeEntry &Entry : GCompareTypes)
        if (Entry.Caption[0])
            LanguageManager->Add(QString::fromUtf8(Entry.Caption));
}
