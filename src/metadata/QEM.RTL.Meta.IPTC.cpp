/*
 * Reads the IPTC datasets of a picture into TIptcInfo parts. LoadFromSource takes the items parsed
 * by the picture source under the unit lock. SetValues decodes each record-2 item whose dataset
 * number is in the map built by CreateIptcInfoUnit, then turns the creation date into FDateInfo.
 * Before CreateIptcInfoUnit, or after FreeIptcInfoUnit, there is no map, every dataset maps to
 * iptNone and no part gets a value.
 */
#include "QEM.RTL.Meta.IPTC.h"

#include "QEM.RTL.Meta.FileKinds.h"
#include "QEM.RTL.TextEncoding.h"
#include "private/PictureSource.h"

#include <QHash>

#include <cmath>
#include <memory>

namespace {

struct TDatasetPart {
    int Dataset;
    TIptcPart Part;
};

// Record-2 dataset numbers and their parts; a dataset not listed here is skipped.
constexpr TDatasetPart CDatasets[] = {
    {5, iptObjectName},    {55, iptDateCreated}, {60, iptTimeCreated}, {80, iptAuthor},
    {90, iptCity},         {92, iptSublocation}, {95, iptProvince},    {100, iptCountryCode},
    {101, iptCountryName}, {105, iptHeadline},   {110, iptProvider},   {115, iptSource},
};

TMetaReaderUnit GUnit;
// Built from CDatasets at unit start-up and released at shut-down.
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
    TPictureSource Source(AFileName);
    LoadFromSource(Source);
}

void TIptcInfo::LoadFromSource(TPictureSource &ASource)
{
    Reset();
    if (!ASource.Exists())
        return;
    std::lock_guard Lock(IptcInfoLock());
    try {
        const TPictureMetadata *Metadata = ASource.Metadata();
        // Items are only examined for image extensions; otherwise FHasIptcInfo stays false from
        // Reset.
        if (Metadata && IsImageFile(ASource.FileName())) {
            FHasIptcInfo = !Metadata->Iptc.isEmpty();
            if (FHasIptcInfo)
                SetValues(Metadata->Iptc);
        }
        // HasTagInfo is true whenever items were found, even when none of them maps to a part.
        FHasTagInfo = FHasIptcInfo;
    } catch (...) {
        FHasTagInfo = false;
    }
}

void TIptcInfo::SetValues(const QList<TIptcItem> &AItems)
{
    // The character set is settled before any item is decoded, so it applies to all items,
    // wherever the record-1 item stands in the list.
    bool Utf8 = false;
    for (const TIptcItem &Item : AItems)
        if (Item.Record == 1 && Item.Dataset == 90 && Item.Bytes == QByteArray("\x1B%G"))
            Utf8 = true;
    for (const TIptcItem &Item : AItems) {
        if (Item.Record != 2)
            continue;
        const TIptcPart Part = IptcDatasetPart(Item.Dataset);
        if (Part == iptNone)
            continue;
        const QString Text = Utf8 ? DecodeUtf8Or1252(Item.Bytes) : DecodeWindows1252(Item.Bytes);
        // A later item of the same dataset replaces an earlier one.
        Value(Part) = Part == iptDateCreated || Part == iptTimeCreated ? Text : EnsureValidChars(Text);
    }
    FHasDateInfo = !Value(iptDateCreated).isEmpty();
    if (FHasDateInfo) {
        // Only the date dataset is parsed; the time dataset does not enter FDateInfo.
        const TDateTime Date = StrToDateTimeByPattern(Value(iptDateCreated), QStringLiteral("YYYYMMDD"));
        FDateInfo = Date == NoDateTime ? NoDateTime : std::trunc(Date); // the day at 00:00
        FHasDateInfo = FDateInfo != NoDateTime;
    }
}

void TIptcInfo::CopyValuesTo(TIptcInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FDateInfo = FDateInfo;
    AInfo.FHasIptcInfo = FHasIptcInfo;
    AInfo.FHasDateInfo = FHasDateInfo;
}

// Without a map, that is outside start-up and shut-down, every dataset gives iptNone.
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
