/*
 * Keeps one table row per length unit, in TTypeUnit order, with the enum's value name, one unit in
 * millimetres and a short and a long German name. Conversion, display names and parsing all reach
 * a row through Unit, which rejects any ordinal outside the table. ConvertLength goes through
 * millimetres; typNone has no length and converts to 0.
 */
#include "QEM.RTL.Metrics.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.Translation.h"

#include <iterator>

namespace {

struct TUnitInfo {
    const char *ValueName;
    double Millimetres; // one unit in millimetres; 0 for typNone
    const char *ShortName;
    const char *LongName;
};

// Rows must stay in TTypeUnit ordinal order, because Unit indexes the table by ordinal.
constexpr TUnitInfo GUnits[] = {
    {"typNone", 0.0, "", ""},
    {"typCentimeter", 10.0, "cm", "Zentimeter"},
    {"typMillimeter", 1.0, "mm", "Millimeter"},
    {"typInch", 25.4, "\"", "Zoll"},
    {"typPoint", 0.3527777, "Pkt.", "Punkt"},
};

const TUnitInfo *Unit(TTypeUnit AUnit)
{
    // An ordinal outside the table gives nullptr, which every caller below turns into 0 or the
    // empty text.
    return int(AUnit) >= 0 && size_t(AUnit) < std::size(GUnits) ? &GUnits[AUnit] : nullptr;
}

} // namespace

double ConvertLength(TTypeUnit AFromUnit, TTypeUnit AToUnit, double AValue)
{
    if (AFromUnit == AToUnit)
        return AValue;
    const TUnitInfo *From = Unit(AFromUnit);
    const TUnitInfo *To = Unit(AToUnit);
    if (!From || !To || From->Millimetres == 0.0 || To->Millimetres == 0.0)
        return 0.0;
    // Two inches to centimetres: 2 * 25.4 / 10 = 5.08.
    return AValue * From->Millimetres / To->Millimetres;
}

QString GetTypeUnitName(TTypeUnit AUnit, bool AShort)
{
    const TUnitInfo *U = Unit(AUnit);
    // typNone has a row but yields the empty text without a translation lookup.
    if (!U || AUnit == typNone)
        return QString();
    return TranslatedText(QString::fromUtf8(AShort ? U->ShortName : U->LongName));
}

QString GetTypeUnitValueName(TTypeUnit AUnit)
{
    const TUnitInfo *U = Unit(AUnit);
    return U ? QString::fromLatin1(U->ValueName) : QString();
}

TTypeUnit TypeUnitFromName(const QString &AName, bool *AOk)
{
    int Index = -1;
    // The first matching row wins; an unknown name gives typNone with *AOk set to false.
    for (size_t I = 0; I < std::size(GUnits) && Index < 0; ++I)
        if (SameEnumName(AName, GUnits[I].ValueName))
            Index = int(I);
    if (AOk)
        *AOk = Index >= 0;
    return TTypeUnit(Index >= 0 ? Index : 0);
}

void RegisterMetricsTexts()
{
    for (const TUnitInfo &U : GUnits) {
        // Both names of every row are added, typNone's empty ones included.
        LanguageManager->Add(QString::fromUtf8(U.ShortName));
        LanguageManager->Add(QString::fromUtf8(U.LongName));
    }
}
