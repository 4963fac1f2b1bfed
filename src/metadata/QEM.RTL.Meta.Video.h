/*
 * Declares the video reader, a TMetaReader keyed by TVideoPart whose part names come from
 * CVideoPartNames by position. It also declares the lock and the unit functions used by the
 * reader. Callers load a file through either LoadFromFile overload and then read texts through the
 * accessors or the two TDateTime values. Those stay empty or NoDateTime when the file could not be
 * read. CreateVideoInfoUnit must run before any load, because the lock belongs to the unit object
 * that it creates. The static_assert ties the length of the name table to the enum.
 */
#pragma once

// The stream values of a video file, read through the media-information library with the
// process-wide handle (TMetaInfo::VideoDLLHandle).

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <mutex>

namespace MediaInfoDll {
class IMediaInfoQuery;
}

// The values index CVideoPartNames, so the order of the two lists must match entry for entry.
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

inline constexpr const char *CVideoPartNames[] = {"vidNone",
                                                  "vidEncodedTime",
                                                  "vidEncodedStartTime",
                                                  "vidWidth",
                                                  "vidHeight",
                                                  "vidFrameRate",
                                                  "vidStandard",
                                                  "vidAspectRatio",
                                                  "vidAudioCodec",
                                                  "vidVideoCodec",
                                                  "vidOverallBitRate",
                                                  "vidVideoBitRate",
                                                  "vidAudioBitRate",
                                                  "vidAudioBitRateMode",
                                                  "vidDuration",
                                                  "vidDurationInSeconds",
                                                  "vidDurationInHMS",
                                                  "vidTitle"};
// This checks the count only, not the order. A renamed or swapped entry still compiles.
static_assert(std::size(CVideoPartNames) == vidTitle + 1);

// The base stores one text per TVideoPart and supplies Value, GetValue and FHasTagInfo.
class TVideoInfo : public TMetaReader<TVideoPart, CVideoPartNames> {
public:
    // Also sets both dates back to NoDateTime.
    void Reset() override;
    // Reads the file through the library behind the handle; nothing when the handle is null.
    void LoadFromFile(void *ADLLHandle, const QString &AFileName);
    // The same through any answerer of the library's questions; nothing when AQuery is null.
    void LoadFromFile(MediaInfoDll::IMediaInfoQuery *AQuery, const QString &AFileName);
    // Copies the part texts and both dates, so the copy answers like the source.
    void CopyValuesTo(TVideoInfo &AInfo) const;

    // The accessors return references into the reader, which are valid only while it lives and
    // until the next load or Reset.
    const QString &Width() const { return Value(vidWidth); }
    const QString &Height() const { return Value(vidHeight); }
    const QString &FrameRate() const { return Value(vidFrameRate); }
    const QString &Standard() const { return Value(vidStandard); }
    const QString &AspectRatio() const { return Value(vidAspectRatio); }
    const QString &AudioCodec() const { return Value(vidAudioCodec); }
    const QString &VideoCodec() const { return Value(vidVideoCodec); }
    const QString &OverallBitRate() const { return Value(vidOverallBitRate); }
    const QString &VideoBitRate() const { return Value(vidVideoBitRate); }
    const QString &AudioBitRate() const { return Value(vidAudioBitRate); }
    const QString &AudioBitRateMode() const { return Value(vidAudioBitRateMode); }
    // Whole minutes, computed by MSecsToMinutesText from vidDuration's milliseconds.
    const QString &DurationInMinutes() const { return Value(vidDuration); }
    const QString &DurationInSeconds() const { return Value(vidDurationInSeconds); }
    const QString &DurationInHMS() const { return Value(vidDurationInHMS); }
    const QString &Title() const { return Value(vidTitle); }
    const QString &EncodedStartTime() const { return Value(vidEncodedStartTime); }
    // vidEncodedTime holds the library's encoded date, which is the end of encoding. The start is
    // derived from it by subtracting the duration.
    const QString &EncodedEndTime() const { return Value(vidEncodedTime); }
    TDateTime EncodedStartDate() const { return FEncodedStartDate; }
    TDateTime EncodedDate() const { return FEncodedDate; }

protected:
    // Date parts go through GetValidDateTime when AEnsureValidChars is set, and the other parts
    // come back as stored.
    QString PartValue(int APart, bool AEnsureValidChars) const override;

private:
    void ReadValues(MediaInfoDll::IMediaInfoQuery &AQuery);

    // Local times, or NoDateTime when the file gave no readable date.
    TDateTime FEncodedStartDate = NoDateTime;
    TDateTime FEncodedDate = NoDateTime;
};

// Serialises the use of the media-information handle by the video reader across threads.
std::mutex &VideoInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateVideoInfoUnit();
void FreeVideoInfoUnit();
