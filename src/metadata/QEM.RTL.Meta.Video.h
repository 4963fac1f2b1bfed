#pragma once

// The stream values of a video file, read through the media-information library with the
// process-wide handle (TMetaInfo::VideoDLLHandle).

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <mutex>

enum TVideoPart {
    vidNone,
    vidEncodedTime,
    vidEncodedStartTime,
    vidWidth,
    vidHeight,
    vidFrameRate,
    vidStandard,
    vidAspectRatio,
    vidAudioCodec,
    vidVideoCodec,
    vidOverallBitRate,
    vidVideoBitRate,
    vidAudioBitRate,
    vidAudioBitRateMode,
    vidDuration,
    vidDurationInSeconds,
    vidDurationInHMS,
    vidTitle
};

class TVideoInfo : public TMetaBase {
public:
    TVideoInfo();

    void Reset() override;
    void LoadFromFile(void *ADLLHandle, const QString &AFileName);
    void CopyValuesTo(TVideoInfo &AInfo) const;

    static QString GetEnumName(TVideoPart APart);
    static TVideoPart GetEnumValue(const QString &AName, TVideoPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the template value without clean-up).
    QString GetValue(TVideoPart APart) const;

    const QString &Width() const { return FWidth; }
    const QString &Height() const { return FHeight; }
    const QString &FrameRate() const { return FFrameRate; }
    const QString &Standard() const { return FStandard; }
    const QString &AspectRatio() const { return FAspectRatio; }
    const QString &AudioCodec() const { return FAudioCodec; }
    const QString &VideoCodec() const { return FVideoCodec; }
    const QString &OverallBitRate() const { return FOverallBitRate; }
    const QString &VideoBitRate() const { return FVideoBitRate; }
    const QString &AudioBitRate() const { return FAudioBitRate; }
    const QString &AudioBitRateMode() const { return FAudioBitRateMode; }
    const QString &DurationInMinutes() const { return FDurationInMinutes; }
    const QString &DurationInSeconds() const { return FDurationInSeconds; }
    const QString &DurationInHMS() const { return FDurationInHMS; }
    const QString &Title() const { return FTitle; }
    const QString &EncodedStartTime() const { return FEncodedStartTime; }
    const QString &EncodedEndTime() const { return FEncodedEndTime; }
    TDateTime EncodedStartDate() const { return FEncodedStartDate; }
    TDateTime EncodedDate() const { return FEncodedDate; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FWidth;
    QString FHeight;
    QString FFrameRate;
    QString FStandard;
    QString FAspectRatio;
    QString FAudioCodec;
    QString FVideoCodec;
    QString FOverallBitRate;
    QString FVideoBitRate;
    QString FAudioBitRate;
    QString FAudioBitRateMode;
    QString FDurationInMinutes;
    QString FDurationInSeconds;
    QString FDurationInHMS;
    QString FTitle;
    QString FEncodedStartTime;
    QString FEncodedEndTime;
    TDateTime FEncodedStartDate = NoDateTime;
    TDateTime FEncodedDate = NoDateTime;
};

// Serialises the use of the media-information handle by the video reader across threads.
std::mutex &VideoInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateVideoInfoUnit();
void FreeVideoInfoUnit();
