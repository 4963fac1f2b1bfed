#pragma once

#include <QString>

// The length units in which the user enters column widths, paper sizes and margins.
enum TTypeUnit : int { typNone, typCentimeter, typMillimeter, typInch, typPoint };

// The report engine's unit per millimetre (96 per inch).
inline constexpr double ReportUnitsPerMillimetre = 3.77953;

// Converts through millimetres; the same unit returns AValue unchanged, typNone on either side gives 0.
double ConvertLength(TTypeUnit AFromUnit, TTypeUnit AToUnit, double AValue);

// The unit's name in the current language: short "cm", "mm", "\"", "Pkt.", long "Zentimeter",
// "Millimeter", "Zoll", "Punkt"; empty for typNone.
QString GetTypeUnitName(TTypeUnit AUnit, bool AShort);

QString GetTypeUnitValueName(TTypeUnit AUnit);
TTypeUnit TypeUnitFromName(const QString &AName, bool *AOk = nullptr);

void RegisterMetricsTexts();
