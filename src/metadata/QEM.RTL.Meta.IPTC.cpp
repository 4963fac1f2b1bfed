#include "QEM.RTL.Meta.IPTC.h"

#include <QHash>

#include <iterator>
#include <memory>

namespace {

constexpr const char *CPartNames[] = {
    "iptNone",     "iptObjectName",  "iptDateCreated", "iptTimeCreated", "iptAuthor",   "iptCity",  "iptSublocation",
    "iptProvince", "iptCountryCode", "iptCountryName", "iptHeadline",    "iptProvider", "iptSource"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
static_assert(CPartCount == iptSource + 1);

struct TDatasetPart {
    int Dataset;
    TIptcPart Part;
};

constexpr TDatasetPart CDatasets[] = {
    {5, iptObjectName},    {55, iptDateCreated}, {60, iptTimeCreated}, {80, iptAuthor},
    {90, iptCity},         {92, iptSublocation}, {95, iptProvince},    {100, iptCountryCode},
    {101, iptCountryName}, {105, iptHeadline},   {110, iptProvider},   {115, iptSource},
};

std::unique_ptr<std::mutex> GLock;
std::unique_ptr<QHash<int, TIptcPart>> GDatasetMap;

} // namespace

TIptcInfo::TIptcInfo() { TIptcInfo::Reset(); }

void TIptcInfo::Reset()
{
    TMetaBase::Reset();
    for (QString &Value : FValuesDict)
        Value.clear();
    FDateInfo = NoDateTime;
    FHasIptcInfo = false;
    FHasDateInfo = false;
}

void TIptcInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TIptcInfo::CopyValuesTo(TIptcInfo &AInfo) const
{
    AInfo.FValuesDict = FValuesDict;
    AInfo.FDateInfo = FDateInfo;
    AInfo.FHasIptcInfo = FHasIptcInfo;
    AInfo.FHasDateInfo = FHasDateInfo;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TIptcInfo::GetEnumName(TIptcPart APart) { return PartName(APart, CPartNames, CPartCount); }

TIptcPart TIptcInfo::GetEnumValue(const QString &AName, TIptcPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TIptcInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TIptcInfo::GetValue(TIptcPart APart) const
{
    return APart > iptNone && APart <= iptSource ? FValuesDict[APart] : QString();
}

const char *const *TIptcInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TIptcInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    Q_UNUSED(AEnsureValidChars);
    return GetValue(static_cast<TIptcPart>(APart));
}

TIptcPart IptcDatasetPart(int ADataset) { return GDatasetMap ? GDatasetMap->value(ADataset, iptNone) : iptNone; }

std::mutex &IptcInfoLock() { return *GLock; }

void CreateIptcInfoUnit()
{
    GLock = std::make_unique<std::mutex>();
    GDatasetMap = std::make_unique<QHash<int, TIptcPart>>();
    for (const TDatasetPart &Entry : CDatasets)
        GDatasetMap->insert(Entry.Dataset, Entry.Part);
}

void FreeIptcInfoUnit()
{
    GDatasetMap.reset();
    GLock.reset();
}
