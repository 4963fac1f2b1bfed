#include "QEM.RTL.Meta.Video.h"

#include "QEM.RTL.Translation.h"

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
TMetaReaderUnit GUnit(CTexts);

} // namespace

void TVideoInfo::Reset()
{
    TMetaReader::Reset();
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
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FEncodedStartDate = FEncodedStartDate;
    AInfo.FEncodedDate = FEncodedDate;
}

QString TVideoInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    const QString Text = GetValue(static_cast<TVideoPart>(APart));
    if (AEnsureValidChars && (APart == vidEncodedTime || APart == vidEncodedStartTime))
        return GetValidDateTime(Text);
    return Text;
}

std::mutex &VideoInfoLock() { return GUnit.Lock(); }

void CreateVideoInfoUnit() { GUnit.Create(); }

void FreeVideoInfoUnit() { GUnit.Free(); }
