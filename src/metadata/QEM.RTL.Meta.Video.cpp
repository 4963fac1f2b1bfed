/*
 * Reads a video file's stream values through a media-information query and turns the library's
 * answers into display texts. The handle overload wraps the handle in a TMediaInfoHandleQuery and
 * forwards to the query overload. That overload clears the old values, holds the unit's lock,
 * opens the file and calls ReadValues. ReadValues asks for each parameter, cleans every answer
 * with EnsureValidChars, and derives the frame rate, TV standard, aspect-ratio class, bit rates in
 * kbit/s and three duration texts. It finally moves the encoding start date back by the duration.
 */
#include "QEM.RTL.Meta.Video.h"

#include "NativeNames.h"

#include "MediaInfoQuery.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.Rounding.h"
#include "QEM.RTL.Strings.Utils.h"
#include "QEM.RTL.Translation.h"
#include "private/MediaInfoValues.h"

#include <QFileInfo>

using namespace MediaInfoDll;
using namespace MediaInfoValues;

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Kodierungsdatum",
                                  "Breite",
                                  "Höhe",
                                  "Bildwiederholrate",
                                  "TV-Norm",
                                  "Seitenverhältnis",
                                  "Audio-Codec",
                                  "Video-Codec",
                                  "Gesamt-Bitrate",
                                  "Video-Bitrate",
                                  "Audio-Bitrate",
                                  "Audio-Kompression",
                                  "Länge in Minuten",
                                  "Länge in Sekunden",
                                  "Länge in 00h 00m 00s",
                                  "Titel",
                                  "k.A."};
// Holds the translatable texts, and its Lock() is the mutex that VideoInfoLock hands out. Create
// and Free are called from the unit's start-up and shut-down functions at the end of this file.
TMetaReaderUnit GUnit(CTexts);

// Passed through MetaText whenever TvStandard or AspectRatioClass finds no match, so the user sees
// the translated text rather than an empty field.
constexpr const char *CNotAvailable = "k.A.";

// One answer of the library, made safe for file names like every value of this reader.
QString AskSafe(IMediaInfoQuery &AQuery, TStreamKind AStreamKind, const char *AParameter)
{
    return TMetaBase::EnsureValidChars(Ask(AQuery, AStreamKind, AParameter));
}

// The first parameter's answer, or the second's when the first is empty.
QString AskSafe(IMediaInfoQuery &AQuery, TStreamKind AStreamKind, const char *AParameter, const char *AFallback)
{
    const QString Value = AskSafe(AQuery, AStreamKind, AParameter);
    // Only one fallback is tried, so when both parameters are empty the result is empty.
    return Value.isEmpty() ? AskSafe(AQuery, AStreamKind, AFallback) : Value;
}

// The library's numbers use "." whatever the user's settings.
double LibraryDecimal(const QString &AText) { return DecimalNumberOrZero(AText, u'.'); }

// ReadValues passes an already rounded rate, so only 25 gives "PAL" and only 24 or 30 give "NTSC".
// For example, 29.97 rounds to 30 and gives "NTSC", while 50 or 0 give the not-available text.
QString TvStandard(int64_t AFrameRate)
{
    const auto F = static_cast<double>(AFrameRate);
    if (F >= 24.9 && F <= 25.1)
        return QStringLiteral("PAL");
    if ((F >= 23.9 && F <= 24.1) || (F >= 29.8 && F <= 30.2))
        return QStringLiteral("NTSC");
    return MetaText(CNotAvailable);
}

// Returns the first class whose closed range holds the ratio. For example, 1.778 gives "16-9",
// 2.35 gives "21-9", and 1.0, or 0 from a missing answer, gives the not-available text.
QString AspectRatioClass(double ARatio)
{
    struct TClass {
        double Low;
        double High;
        const char *Name;
    };
    static constexpr TClass CClasses[] = {{1.28, 1.38, "4-3"},  {1.45, 1.52, "3-2"}, {1.54, 1.6, "14-9"},
                                          {1.72, 1.82, "16-9"}, {1.95, 2.05, "2-1"}, {2.28, 2.38, "21-9"},
                                          {3.95, 4.05, "4-1"}};
    for (const TClass &Class : CClasses)
        if (ARatio >= Class.Low && ARatio <= Class.High)
            return QString::fromLatin1(Class.Name);
    return MetaText(CNotAvailable);
}

// bit/s as whole kbit/s; "0" when there is no bit rate.
QString KBitPerSecond(const QString &AText) { return QString::number(WholeNumberOrZero(AText) / 1000); }

// The date-time ASeconds earlier, counted on the time line (whole milliseconds); unchanged when that
// moment lies outside the years 1 to 9999.
TDateTime SecondsEarlier(TDateTime ADateTime, int64_t ASeconds)
{
    // Day numbers on the same axis as DecodeDateTimeStamp's Days. The guard below rejects shifts
    // longer than this whole span, which keeps ASeconds * 1000 far from int64 overflow.
    constexpr int64_t CFirstDay = -693593; // 1 January of the year 1
    constexpr int64_t CLastDay = 2958465;  // 31 December 9999
    int64_t Days = 0;
    int32_t MSecs = 0;
    if (!DecodeDateTimeStamp(ADateTime, Days, MSecs) || ASeconds > (CLastDay - CFirstDay + 1) * 86400 ||
        ASeconds < -(CLastDay - CFirstDay + 1) * 86400)
        return ADateTime;
    // Days and milliseconds are joined on one millisecond axis, so a shift can cross midnight and
    // any number of days.
    const int64_t Moment = Days * MSecsPerDay + MSecs - ASeconds * 1000;
    // Floor division keeps the time part in 0..MSecsPerDay-1 for negative moments. For example, a
    // Moment of -1 gives NewDays -1 and a remainder of MSecsPerDay - 1.
    const int64_t NewDays = Moment >= 0 ? Moment / MSecsPerDay : -((-Moment + MSecsPerDay - 1) / MSecsPerDay);
    if (NewDays < CFirstDay || NewDays > CLastDay)
        return ADateTime;
    return ComposeDateTime(NewDays, static_cast<int32_t>(Moment - NewDays * MSecsPerDay));
}

} // namespace

void TVideoInfo::Reset()
{
    TMetaReader::Reset();
    // Without this, a file that has no date would keep the previous file's dates.
    FEncodedStartDate = NoDateTime;
    FEncodedDate = NoDateTime;
}

void TVideoInfo::LoadFromFile(void *ADLLHandle, const QString &AFileName)
{
    // The wrapper is built even for a null handle, but it is passed on only when the handle is
    // set.
    TMediaInfoHandleQuery Query(ADLLHandle);
    LoadFromFile(ADLLHandle ? &Query : nullptr, AFileName);
}

void TVideoInfo::LoadFromFile(IMediaInfoQuery *AQuery, const QString &AFileName)
{
    // Reset comes first, so every early return and every exception leaves no values from the
    // previous file.
    Reset();
    const QString FileName = RemoveLongPathPrefix(AFileName);
    if (!AQuery || !IsNativeFile(FileName))
        return;
    try {
        // The one library handle is shared by every file, so the whole read holds the lock.
        const std::lock_guard<std::mutex> Guard(VideoInfoLock());
        // Declared after Guard, so it is destroyed before the lock is released.
        const TOpenedFile File(*AQuery, FileName);
        if (File.IsOpen())
            ReadValues(*AQuery);
    } catch (...) {
        // The values read so far stay.
    }
}

void TVideoInfo::ReadValues(IMediaInfoQuery &AQuery)
{
    // A zero date stands where the muxer knew none: it is no date, as an empty one is.
    QString EncodedText = AskSafe(AQuery, miStreamGeneral, "Encoded_Date");
    // Falls back to Tagged_Date when the encoded date is empty or a zero date.
    if (EncodedText.isEmpty() || IsZeroLibraryDate(EncodedText))
        EncodedText = AskSafe(AQuery, miStreamGeneral, "Tagged_Date");
    // Anything LibraryDate cannot read gives NoDateTime, and both dates then stay unset.
    const TDateTime Encoded = LibraryDate(EncodedText);
    if (Encoded != NoDateTime) {
        // Both dates start as the reported moment. The start date is moved back further down, once
        // the duration is known.
        FEncodedDate = FEncodedStartDate = UtcToLocalDateTime(Encoded);
        Value(vidEncodedTime) = Value(vidEncodedStartTime) = FormatDateTime(QStringLiteral("c"), FEncodedDate);
    }

    Value(vidWidth) = AskSafe(AQuery, miStreamVideo, "Width");
    Value(vidHeight) = AskSafe(AQuery, miStreamVideo, "Height");
    const QString FrameRate = AskSafe(AQuery, miStreamVideo, "FrameRate", "FrameRate_Nominal");
    const QString AspectRatio = AskSafe(AQuery, miStreamVideo, "DisplayAspectRatio");
    const QString VideoBitRate = AskSafe(AQuery, miStreamVideo, "BitRate");
    Value(vidVideoCodec) = AskSafe(AQuery, miStreamVideo, "CodecID/Hint", "Format");
    Value(vidAudioCodec) = AskSafe(AQuery, miStreamAudio, "CodecID/Hint", "Format");
    const QString AudioBitRate = AskSafe(AQuery, miStreamAudio, "BitRate");
    Value(vidAudioBitRateMode) = AskSafe(AQuery, miStreamAudio, "BitRate_Mode");
    const QString OverallBitRate = AskSafe(AQuery, miStreamGeneral, "BitRate");
    // Milliseconds; a fraction after the point is dropped.
    const QString Duration = AskSafe(AQuery, miStreamGeneral, "Duration").section(u'.', 0, 0);
    Value(vidTitle) = AskSafe(AQuery, miStreamGeneral, "Title");

    // For example, "29.970" becomes 29.97, which rounds to 30. An answer that is empty or not a
    // number gives 0.
    const int64_t Rate = Round(LibraryDecimal(FrameRate));
    Value(vidFrameRate) = QString::number(Rate);
    Value(vidStandard) = TvStandard(Rate);
    Value(vidAspectRatio) = AspectRatioClass(LibraryDecimal(AspectRatio));
    Value(vidVideoBitRate) = KBitPerSecond(VideoBitRate);
    Value(vidAudioBitRate) = KBitPerSecond(AudioBitRate);
    Value(vidOverallBitRate) = KBitPerSecond(OverallBitRate);

    const int64_t MSecs = WholeNumberOrZero(Duration);
    // Truncated, so 5999 ms gives 5 s. The start-date shift below uses these whole seconds, so the
    // start date drops the fraction of a second.
    const int64_t Seconds = MSecs / 1000;
    Value(vidDuration) = MSecsToMinutesText(MSecs);
    Value(vidDurationInSeconds) = QString::number(Seconds);
    Value(vidDurationInHMS) = MSecsToHMSText(MSecs);
    // The library reports when encoding ended; it began one duration earlier.
    if (FEncodedStartDate != NoDateTime) {
        FEncodedStartDate = SecondsEarlier(FEncodedStartDate, Seconds);
        Value(vidEncodedStartTime) = FormatDateTime(QStringLiteral("c"), FEncodedStartDate);
    }

    QString All;
    // Two derived texts, the minutes and H:M:S durations, are left out. QString::number always
    // yields at least "0", so vidFrameRate alone makes the trimmed sum non-empty whenever
    // ReadValues runs.
    for (TVideoPart Part : {vidEncodedStartTime, vidEncodedTime, vidWidth, vidHeight, vidFrameRate, vidStandard,
                            vidAspectRatio, vidVideoBitRate, vidVideoCodec, vidAudioCodec, vidAudioBitRate,
                            vidAudioBitRateMode, vidOverallBitRate, vidDurationInSeconds, vidTitle})
        All += Value(Part);
    FHasTagInfo = !TrimBlanks(All).isEmpty();
}

// The base copies the part texts. The two TDateTime fields are known only to this class, so they
// are copied here.
void TVideoInfo::CopyValuesTo(TVideoInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FEncodedStartDate = FEncodedStartDate;
    AInfo.FEncodedDate = FEncodedDate;
}

QString TVideoInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    const QString Text = GetValue(static_cast<TVideoPart>(APart));
    // Only the two date parts go through GetValidDateTime. The other texts were already cleaned or
    // computed when they were read.
    if (AEnsureValidChars && (APart == vidEncodedTime || APart == vidEncodedStartTime))
        return GetValidDateTime(Text);
    return Text;
}

// The same mutex as GUnit's lock. Any code that uses the shared library handle must take it too.
std::mutex &VideoInfoLock() { return GUnit.Lock(); }

void CreateVideoInfoUnit() { GUnit.Create(); }

void FreeVideoInfoUnit() { GUnit.Free(); }
