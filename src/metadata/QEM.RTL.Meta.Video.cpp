#include "QEM.RTL.Meta.Video.h"

#include "QEM.RTL.Translation.h"

#include <iterator>
#include <memory>

namespace {

constexpr const char *CPartNames[] = {"vidNone",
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
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
std::unique_ptr<std::mutex> GLock;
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

} // namespace

TVideoInfo::TVideoInfo() { TVideoInfo::Reset(); }

void TVideoInfo::Reset()
{
    TMetaBase::Reset();
    FWidth.clear();
    FHeight.clear();
    FFrameRate.clear();
    FStandard.clear();
    FAspectRatio.clear();
    FAudioCodec.clear();
    FVideoCodec.clear();
    FOverallBitRate.clear();
    FVideoBitRate.clear();
    FAudioBitRate.clear();
    FAudioBitRateMode.clear();
    FDurationInMinutes.clear();
    FDurationInSeconds.clear();
    FDurationInHMS.clear();
    FTitle.clear();
    FEncodedStartTime.clear();
    FEncodedEndTime.clear();
    FEncodedStartDate = NoDateTime;
    FEncodedDate = NoDateTime;
}

void TVideoInfo::LoadFromFile(void *ADLLHandle, const QString &AFileName)
{
    Reset();
    Q_UNUSED(ADLLHandle);
    Q_UNUSED(AFileName);
}

void TVideoInfo::CopyValuesTo(TVideoInfo &AInfo) const
{
    AInfo.FWidth = FWidth;
    AInfo.FHeight = FHeight;
    AInfo.FFrameRate = FFrameRate;
    AInfo.FStandard = FStandard;
    AInfo.FAspectRatio = FAspectRatio;
    AInfo.FAudioCodec = FAudioCodec;
    AInfo.FVideoCodec = FVideoCodec;
    AInfo.FOverallBitRate = FOverallBitRate;
    AInfo.FVideoBitRate = FVideoBitRate;
    AInfo.FAudioBitRate = FAudioBitRate;
    AInfo.FAudioBitRateMode = FAudioBitRateMode;
    AInfo.FDurationInMinutes = FDurationInMinutes;
    AInfo.FDurationInSeconds = FDurationInSeconds;
    AInfo.FDurationInHMS = FDurationInHMS;
    AInfo.FTitle = FTitle;
    AInfo.FEncodedStartTime = FEncodedStartTime;
    AInfo.FEncodedEndTime = FEncodedEndTime;
    AInfo.FEncodedStartDate = FEncodedStartDate;
    AInfo.FEncodedDate = FEncodedDate;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TVideoInfo::GetEnumName(TVideoPart APart) { return PartName(APart, CPartNames, CPartCount); }

TVideoPart TVideoInfo::GetEnumValue(const QString &AName, TVideoPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TVideoInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TVideoInfo::GetValue(TVideoPart APart) const
{
    switch (APart) {
    case vidEncodedTime:
        return FEncodedEndTime;
    case vidEncodedStartTime:
        return FEncodedStartTime;
    case vidWidth:
        return FWidth;
    case vidHeight:
        return FHeight;
    case vidFrameRate:
        return FFrameRate;
    case vidStandard:
        return FStandard;
    case vidAspectRatio:
        return FAspectRatio;
    case vidAudioCodec:
        return FAudioCodec;
    case vidVideoCodec:
        return FVideoCodec;
    case vidOverallBitRate:
        return FOverallBitRate;
    case vidVideoBitRate:
        return FVideoBitRate;
    case vidAudioBitRate:
        return FAudioBitRate;
    case vidAudioBitRateMode:
        return FAudioBitRateMode;
    case vidDuration:
        return FDurationInMinutes;
    case vidDurationInSeconds:
        return FDurationInSeconds;
    case vidDurationInHMS:
        return FDurationInHMS;
    case vidTitle:
        return FTitle;
    case vidNone:
        break;
    }
    return QString();
}

const char *const *TVideoInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TVideoInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    const QString Value = GetValue(static_cast<TVideoPart>(APart));
    if (AEnsureValidChars && (APart == vidEncodedTime || APart == vidEncodedStartTime))
        return GetValidDateTime(Value);
    return Value;
}

std::mutex &VideoInfoLock() { return *GLock; }

void CreateVideoInfoUnit()
{
    GLock = std::make_unique<std::mutex>();
    for (const char *Text : CTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
}

void FreeVideoInfoUnit() { GLock.reset(); }
