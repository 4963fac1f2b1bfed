#pragma once

// The IPTC application-record texts of a picture and its creation date.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <array>
#include <mutex>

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

class TIptcInfo : public TMetaBase {
public:
    TIptcInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void CopyValuesTo(TIptcInfo &AInfo) const;

    static QString GetEnumName(TIptcPart APart);
    static TIptcPart GetEnumValue(const QString &AName, TIptcPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The stored text of a part (empty for iptNone).
    QString GetValue(TIptcPart APart) const;

    QString ObjectName() const { return GetValue(iptObjectName); }
    QString Author() const { return GetValue(iptAuthor); }
    QString City() const { return GetValue(iptCity); }
    QString Sublocation() const { return GetValue(iptSublocation); }
    QString Province() const { return GetValue(iptProvince); }
    QString CountryCode() const { return GetValue(iptCountryCode); }
    QString CountryName() const { return GetValue(iptCountryName); }
    QString Headline() const { return GetValue(iptHeadline); }
    QString Provider() const { return GetValue(iptProvider); }
    QString Source() const { return GetValue(iptSource); }
    TDateTimeInfo DateInfo() const { return TDateTimeInfo(FDateInfo); }
    bool HasIptcInfo() const { return FHasIptcInfo; }
    bool HasDateInfo() const { return FHasDateInfo; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    // One text for every part, iptNone included.
    std::array<QString, iptSource + 1> FValuesDict;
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
