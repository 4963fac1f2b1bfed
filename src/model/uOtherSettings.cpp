#include "uOtherSettings.h"

#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Translation.h"
#include "uTypes.h"

#include <mutex>

namespace {

const char *const GSizeUnitNames[] = {"suByte", "suKiloByte", "suMegaByte", "suGigaByte", "suTeraByte", "suPetaByte"};
const char *const GDecSepNames[] = {"dstPoint", "dstComma"};
const char *const GThousSepNames[] = {"tstNone", "tstPoint", "tstComma", "tstSpace", "tstApostrophe"};

void RegisterSettingsTextForms()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterEnumTextForm<TSizeUnit>(GSizeUnitNames, 6);
        RegisterEnumTextForm<TDecSepType>(GDecSepNames, 2);
        RegisterEnumTextForm<TThousSepType>(GThousSepNames, 5);
    });
}

int DigitCount(int64_t AValue) { return static_cast<int>(QString::number(AValue < 0 ? -AValue : AValue).size()); }

} // namespace

TDecSepType DefaultDecSepType()
{
    const QChar Separator = FormatSettings().DecimalSeparator;
    if (Separator == QLatin1Char(','))
        return dstComma;
    if (Separator == QLatin1Char('.'))
        return dstPoint;
    return TLanguageManager::GetSystemLanguageType() == lngDe ? dstComma : dstPoint;
}

TThousSepType DefaultThousSepType()
{
    const QChar Separator = FormatSettings().ThousandSeparator;
    if (Separator.isNull())
        return tstNone;
    switch (Separator.unicode()) {
    case u' ':
        return tstSpace;
    case u'\'':
        return tstApostrophe;
    case u'.':
        return tstPoint;
    case u',':
        return tstComma;
    default:
        return TLanguageManager::GetSystemLanguageType() == lngDe ? tstPoint : tstComma;
    }
}

TSizeSettings::TSizeSettings() : FDecSepType(DefaultDecSepType()), FThousSepType(DefaultThousSepType())
{
    RegisterSettingsTextForms();
}

void TSizeSettings::Assign(const TSizeSettings &ASource) { *this = ASource; }

void TDateTimeSettings::Assign(const TDateTimeSettings &ASource)
{
    // CustomFormat reads the system's format while UseSystemsFormat is set: the stored pattern is copied as it is.
    AssignPublishedProperties(*this, ASource, {"CustomFormat"});
    FCustomFormat = ASource.FCustomFormat;
}

QString TDateTimeSettings::CustomFormat() const
{
    if (!FUseSystemsFormat)
        return FCustomFormat;
    const TFormatSettings &Settings = FormatSettings();
    return Settings.ShortDateFormat + QLatin1Char(' ') + Settings.LongTimeFormat;
}

void TNumberingSettings::Assign(const TNumberingSettings &ASource) { AssignPublishedProperties(*this, ASource); }

QString TNumberingSettings::GetNumberFormatted(TFileProperty AFileProperty, int32_t ANumber) const
{
    const QString Number = QString::number(ANumber);
    if (!FAddLeadingZeros)
        return Number;
    int32_t Reference = FTotalCount;
    if (AFileProperty == sokFileNumbering)
        Reference = FTotalFileCount;
    else if (AFileProperty == sokFolderNumbering)
        Reference = FTotalFolderCount;
    const int Width = FAutomatic ? DigitCount(Reference) : FDigits;
    if (ANumber < 0)
        return Number;
    return Number.rightJustified(Width, QLatin1Char('0'));
}

void TNumberingSettings::UpdateTotalFileCount(TContentInfo &ATreeContent, const TContentInfo &AFilteredContent)
{
    const TContentInfo *Listed = ATreeContent.Decrease(AFilteredContent);
    FTotalFileCount = Listed->FileCount();
    FTotalFolderCount = Listed->FolderCount();
    FTotalCount = FTotalFileCount + FTotalFolderCount;
}

void TDurationSettings::Assign(const TDurationSettings &ASource) { AssignPublishedProperties(*this, ASource); }

TOtherSettings::TOtherSettings()
    : FSizeSettings(std::make_unique<TSizeSettings>()), FDateTimeSettings(std::make_unique<TDateTimeSettings>()),
      FNumberingSettings(std::make_unique<TNumberingSettings>()),
      FDurationSettings(std::make_unique<TDurationSettings>())
{
}

TOtherSettings::~TOtherSettings() = default;

void TOtherSettings::Assign(const TOtherSettings &AOtherSettings)
{
    if (&AOtherSettings == this)
        return;
    AssignPublishedProperties(*this, AOtherSettings);
    FSizeSettings->Assign(*AOtherSettings.FSizeSettings);
    FDateTimeSettings->Assign(*AOtherSettings.FDateTimeSettings);
    FNumberingSettings->Assign(*AOtherSettings.FNumberingSettings);
    FDurationSettings->Assign(*AOtherSettings.FDurationSettings);
}
