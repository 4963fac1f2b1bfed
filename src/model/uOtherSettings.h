#pragma once

// The value formats of a profile: sizes, dates and times, row numbering and durations, and how
// paths and audio track numbers are written.

#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.Format.h"
#include "QEM.RTL.Meta.Size.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class TContentInfo;

// Sizes in a unit with decimals and separators; whole numbers such as counts use the same
// thousands separator.
class TSizeSettings {
    Q_GADGET
    Q_PROPERTY(TSizeUnit SizeUnit READ SizeUnit WRITE SetSizeUnit)
    Q_PROPERTY(TDecSepType DecSepType READ DecSepType WRITE SetDecSepType)
    Q_PROPERTY(TThousSepType ThousSepType READ ThousSepType WRITE SetThousSepType)
    Q_PROPERTY(int Digits READ Digits WRITE SetDigits)

public:
    // Megabytes with two decimals; the separators follow the process's format settings.
    TSizeSettings();
    void Assign(const TSizeSettings &ASource);

    TSizeUnit SizeUnit() const { return FSizeUnit; }
    void SetSizeUnit(TSizeUnit AValue) { FSizeUnit = AValue; }
    TDecSepType DecSepType() const { return FDecSepType; }
    void SetDecSepType(TDecSepType AValue) { FDecSepType = AValue; }
    TThousSepType ThousSepType() const { return FThousSepType; }
    void SetThousSepType(TThousSepType AValue) { FThousSepType = AValue; }
    int32_t Digits() const { return FDigits; }
    void SetDigits(int32_t AValue) { FDigits = AValue; }

private:
    TSizeUnit FSizeUnit = suMegaByte;
    TDecSepType FDecSepType = dstComma;
    TThousSepType FThousSepType = tstPoint;
    int32_t FDigits = 2;
};

class TDateTimeSettings {
    Q_GADGET
    Q_PROPERTY(bool UseSystemsFormat READ UseSystemsFormat WRITE SetUseSystemsFormat)
    Q_PROPERTY(QString CustomFormat READ CustomFormat WRITE SetCustomFormat)

public:
    // Copies the stored values, not the computed format.
    void Assign(const TDateTimeSettings &ASource);

    bool UseSystemsFormat() const { return FUseSystemsFormat; }
    void SetUseSystemsFormat(bool AValue) { FUseSystemsFormat = AValue; }
    // While UseSystemsFormat is set: the short date format, a blank and the long time format of
    // the format settings at this moment; otherwise the stored pattern.
    QString CustomFormat() const;
    void SetCustomFormat(const QString &AValue) { FCustomFormat = AValue; }

private:
    bool FUseSystemsFormat = true;
    QString FCustomFormat;
};

// Row numbers; not stored in profiles. The counters are set from what the report lists.
class TNumberingSettings {
    Q_GADGET
    Q_PROPERTY(bool AddLeadingZeros READ AddLeadingZeros WRITE SetAddLeadingZeros)
    Q_PROPERTY(bool Automatic READ Automatic WRITE SetAutomatic)
    Q_PROPERTY(int Digits READ Digits WRITE SetDigits)

public:
    // Copies the three published values, not the counters.
    void Assign(const TNumberingSettings &ASource);

    bool AddLeadingZeros() const { return FAddLeadingZeros; }
    void SetAddLeadingZeros(bool AValue) { FAddLeadingZeros = AValue; }
    bool Automatic() const { return FAutomatic; }
    void SetAutomatic(bool AValue) { FAutomatic = AValue; }
    int32_t Digits() const { return FDigits; }
    void SetDigits(int32_t AValue) { FDigits = AValue; }
    int32_t TotalCount() const { return FTotalCount; }
    int32_t TotalFileCount() const { return FTotalFileCount; }
    int32_t TotalFolderCount() const { return FTotalFolderCount; }

    // The text of a row number: with leading zeros up to the width of the reference count
    // (files for sokFileNumbering, folders for sokFolderNumbering, both otherwise) when Automatic
    // is set, else up to Digits; a longer number is never cut.
    QString GetNumberFormatted(TFileProperty AFileProperty, int32_t ANumber) const;
    // Sets the counters to what the scanned tree holds minus what the filter removed.
    void UpdateTotalFileCount(TContentInfo &ATreeContent, const TContentInfo &AFilteredContent);

private:
    bool FAddLeadingZeros = false;
    bool FAutomatic = true;
    int32_t FDigits = 3;
    int32_t FTotalCount = 0;
    int32_t FTotalFileCount = 0;
    int32_t FTotalFolderCount = 0;
};

class TDurationSettings {
    Q_GADGET
    Q_PROPERTY(bool AddLeadingZeros READ AddLeadingZeros WRITE SetAddLeadingZeros)
    Q_PROPERTY(TDurationFormat DurationFormat READ DurationFormat WRITE SetDurationFormat)

public:
    // hours:minutes:seconds or minutes:seconds
    enum TDurationFormat { dfHours, dfMinutes };
    Q_ENUM(TDurationFormat)

    void Assign(const TDurationSettings &ASource);

    bool AddLeadingZeros() const { return FAddLeadingZeros; }
    void SetAddLeadingZeros(bool AValue) { FAddLeadingZeros = AValue; }
    TDurationFormat DurationFormat() const { return FDurationFormat; }
    void SetDurationFormat(TDurationFormat AValue) { FDurationFormat = AValue; }

private:
    bool FAddLeadingZeros = true;
    TDurationFormat FDurationFormat = dfHours;
};

class TOtherSettings {
    Q_GADGET
    Q_PROPERTY(bool ShowPathInclComputername READ ShowPathInclComputername WRITE SetShowPathInclComputername)
    Q_PROPERTY(bool ShowTrailingPathDelim READ ShowTrailingPathDelim WRITE SetShowTrailingPathDelim)
    Q_PROPERTY(bool AudioTrackWithLeadingZero READ AudioTrackWithLeadingZero WRITE SetAudioTrackWithLeadingZero)

public:
    TOtherSettings();
    ~TOtherSettings();
    TOtherSettings(const TOtherSettings &) = delete;
    TOtherSettings &operator=(const TOtherSettings &) = delete;

    // Copies the three switches and every owned object, the numbering settings included.
    void Assign(const TOtherSettings &AOtherSettings);

    bool ShowPathInclComputername() const { return FShowPathInclComputername; }
    void SetShowPathInclComputername(bool AValue) { FShowPathInclComputername = AValue; }
    bool ShowTrailingPathDelim() const { return FShowTrailingPathDelim; }
    void SetShowTrailingPathDelim(bool AValue) { FShowTrailingPathDelim = AValue; }
    bool AudioTrackWithLeadingZero() const { return FAudioTrackWithLeadingZero; }
    void SetAudioTrackWithLeadingZero(bool AValue) { FAudioTrackWithLeadingZero = AValue; }

    TSizeSettings &SizeSettings() { return *FSizeSettings; }
    const TSizeSettings &SizeSettings() const { return *FSizeSettings; }
    TDateTimeSettings &DateTimeSettings() { return *FDateTimeSettings; }
    const TDateTimeSettings &DateTimeSettings() const { return *FDateTimeSettings; }
    TNumberingSettings &NumberingSettings() { return *FNumberingSettings; }
    const TNumberingSettings &NumberingSettings() const { return *FNumberingSettings; }
    TDurationSettings &DurationSettings() { return *FDurationSettings; }
    const TDurationSettings &DurationSettings() const { return *FDurationSettings; }

private:
    bool FShowTrailingPathDelim = false;
    bool FShowPathInclComputername = false;
    bool FAudioTrackWithLeadingZero = false;
    std::unique_ptr<TSizeSettings> FSizeSettings;
    std::unique_ptr<TDateTimeSettings> FDateTimeSettings;
    std::unique_ptr<TNumberingSettings> FNumberingSettings;
    std::unique_ptr<TDurationSettings> FDurationSettings;
};

// The default separators for the process's format settings and the system language.
TDecSepType DefaultDecSepType();
TThousSepType DefaultThousSepType();
