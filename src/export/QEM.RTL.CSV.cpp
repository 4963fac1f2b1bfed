#include "QEM.RTL.CSV.h"

#include "QEM.RTL.Translation.h"

namespace {

struct TCsvDelimInfo {
    const char *ValueName;
    const char *DisplayName;
    const char *Delimiter;
};

// Rows are indexed by TCsvDelimType, so they stay in enum order; empty texts mark kinds with no
// fixed display name or delimiter.
const TCsvDelimInfo CsvDelims[CsvDelimTypeCount] = {
    {"cdtUnknown", "", ""},           {"cdtComma", "Komma", ","},         {"cdtTab", "Tab", "\t"},
    {"cdtColon", "Doppelpunkt", ":"}, {"cdtSemicolon", "Semikolon", ";"}, {"cdtOther", "Benutzerdefiniert", ""},
};

bool IsValid(TCsvDelimType AType) { return AType >= 0 && AType < CsvDelimTypeCount; }

} // namespace

QString GetCsvDelimTypeDisplayName(TCsvDelimType AType)
{
    return IsValid(AType) ? QString::fromUtf8(CsvDelims[AType].DisplayName) : QString();
}

QString GetCsvDelimiter(TCsvDelimType AType)
{
    return IsValid(AType) ? QString::fromLatin1(CsvDelims[AType].Delimiter) : QString();
}

QString GetCsvDelimTypeName(TCsvDelimType AType)
{
    // An out-of-range kind is written as its number: 9 gives "9", which CsvDelimTypeFromName
    // matches with no row and reads as cdtUnknown.
    return IsValid(AType) ? QString::fromLatin1(CsvDelims[AType].ValueName) : QString::number(int(AType));
}

TCsvDelimType CsvDelimTypeFromName(const QString &AName, bool *AOk)
{
    for (int I = 0; I < CsvDelimTypeCount; ++I)
        if (AName.trimmed().compare(QLatin1String(CsvDelims[I].ValueName), Qt::CaseInsensitive) == 0) {
            if (AOk)
                *AOk = true;
            return TCsvDelimType(I);
        }
    // AOk tells a failed match apart from a stored "cdtUnknown", since both return cdtUnknown.
    if (AOk)
        *AOk = false;
    return cdtUnknown;
}

void RegisterCsvTexts()
{
    for (const TCsvDelimInfo &Info : CsvDelims)
        if (*Info.DisplayName)
            LanguageManager->Add(QString::fromUtf8(Info.DisplayName));
}
