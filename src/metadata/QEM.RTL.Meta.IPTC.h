#pragma once

// The IPTC application-record texts of a picture and its creation date.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <QList>

#include <mutex>

class TPictureSource;
struct TIptcItem;

enum TIptcPart {
    iptNone,
    iptObjectName,
    iptDateCreated,
    iptTimeCreated,
    iptAuthor,
    iptCity,
    iptSublocation,
    iptProvince,
    iptCountryCode,
    iptCountryName,
    iptHeadline,
    iptProvider,
    iptSource
};

inline constexpr const char *CIptcPartNames[] = {
    "iptNone",     "iptObjectName",  "iptDateCreated", "iptTimeCreated", "iptAuthor",   "iptCity",  "iptSublocation",
    "iptProvince", "iptCountryCode", "iptCountryName", "iptHeadline",    "iptProvider", "iptSource"};
static_assert(std::size(CIptcPartNames) == iptSource + 1);

class TIptcInfo : public TMetaReader<TIptcPart, CIptcPartNames> {
public:
    void Reset() override;
    // Texts of the application record (2) only: envelope datasets such as the character set (1:90)
    // share dataset numbers with application ones but are no picture values. The texts are UTF-8
    // when the envelope declares it (1:90 = ESC % G), else Windows-1252.
    void LoadFromFile(const QString &AFileName);
    // The same for a picture that other readers may read too (one parse by the metadata library).
    void LoadFromSource(TPictureSource &ASource);
    void CopyValuesTo(TIptcInfo &AInfo) const;

    const QString &ObjectName() const { return Value(iptObjectName); }
    const QString &Author() const { return Value(iptAuthor); }
    const QString &City() const { return Value(iptCity); }
    const QString &Sublocation() const { return Value(iptSublocation); }
    const QString &Province() const { return Value(iptProvince); }
    const QString &CountryCode() const { return Value(iptCountryCode); }
    const QString &CountryName() const { return Value(iptCountryName); }
    const QString &Headline() const { return Value(iptHeadline); }
    const QString &Provider() const { return Value(iptProvider); }
    const QString &Source() const { return Value(iptSource); }
    TDateTimeInfo DateInfo() const { return TDateTimeInfo(FDateInfo); }
    bool HasIptcInfo() const { return FHasIptcInfo; }
    bool HasDateInfo() const { return FHasDateInfo; }

protected:
    void SetValues(const QList<TIptcItem> &AItems);

    TDateTime FDateInfo = NoDateTime;
    bool FHasIptcInfo = false;
    bool FHasDateInfo = false;
};

// The part an application-record dataset number fills; iptNone for datasets that are not read.
TIptcPart IptcDatasetPart(int ADataset);

// Serialises the reads of IPTC blocks across threads.
std::mutex &IptcInfoLock();

// Unit start-up and shut-down (global start-up table): the lock and the dataset map.
void CreateIptcInfoUnit();
void FreeIptcInfoUnit();
