#pragma once

// The kinds of CSV delimiter the user can choose, with their display names and delimiter texts.

#include <QString>

enum TCsvDelimType : int { cdtUnknown, cdtComma, cdtTab, cdtColon, cdtSemicolon, cdtOther };
inline constexpr int CsvDelimTypeCount = 6;

// The German display name ("Komma", "Tab", ...); empty for cdtUnknown. Translate it at use.
QString GetCsvDelimTypeDisplayName(TCsvDelimType AType);
// The delimiter of the kind; empty for cdtUnknown and for cdtOther (the user's own text is used then).
QString GetCsvDelimiter(TCsvDelimType AType);
// The value name as stored in Settings.xml ("cdtSemicolon").
QString GetCsvDelimTypeName(TCsvDelimType AType);
TCsvDelimType CsvDelimTypeFromName(const QString &AName, bool *AOk = nullptr);

// Registers the display names with the language manager.
void RegisterCsvTexts();
