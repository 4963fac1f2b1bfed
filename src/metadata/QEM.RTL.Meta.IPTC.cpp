#include "QEM.RTL.Meta.IPTC.h"

#include <QHash>

#include <memory>

namespace {

struct TDatasetPart {
    int Dataset;
    TIptcPart Part;
};

constexpr TDatasetPart CDatasets[] = {
    {5, iptObjectName},    {55, iptDateCreated}, {60, iptTimeCreated}, {80, iptAuthor},
    {90, iptCity},         {92, iptSublocation}, {95, iptProvince},    {100, iptCountryCode},
    {101, iptCountryName}, {105, iptHeadline},   {110, iptProvider},   {115, iptSource},
};

TMetaReaderUnit GUnit;
std::unique_ptr<QHash<int, TIptcPart>> GDatasetMap;

} // namespace

void TIptcInfo::Reset()
{
    TMetaReader::Reset();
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
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FDateInfo = FDateInfo;
    AInfo.FHasIptcInfo = FHasIptcInfo;
    AInfo.FHasDateInfo = FHasDateInfo;
}

TIptcPart IptcDatasetPart(int ADataset) { return GDatasetMap ? GDatasetMap->value(ADataset, iptNone) : iptNone; }

std::mutex &IptcInfoLock() { return GUnit.Lock(); }

void CreateIptcInfoUnit()
{
    GUnit.Create();
    GDatasetMap = std::make_unique<QHash<int, TIptcPart>>();
    for (const TDatasetPart &Entry : CDatasets)
        GDatasetMap->insert(Entry.Dataset, Entry.Part);
}

void FreeIptcInfoUnit()
{
    GDatasetMap.reset();
    GUnit.Free();
}
