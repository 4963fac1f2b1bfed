#include "QEM.RTL.Meta.Audio.h"

#include "MediaInfoQuery.h"
#include "QEM.RTL.Meta.AudioMediaInfo.h"
#include "QEM.RTL.Meta.FLAC.h"
#include "QEM.RTL.Meta.ID3.h"
#include "QEM.RTL.Meta.WMA.h"
#include "QEM.RTL.Translation.h"

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Interpret",
                                  "Album",
                                  "Titel",
                                  "Jahr",
                                  "Kommentar",
                                  "Track",
                                  "Genre",
                                  "Bitrate",
                                  "Album-Interpret",
                                  "Komponist",
                                  "CD-Nummer",
                                  "Anfangsbuchstabe - Interpret",
                                  "Anfangsbuchstabe - Album-Interpret"};

bool HasExtension(const QString &AFileName, const char *AExtension)
{
    return AFileName.endsWith(QLatin1String(AExtension), Qt::CaseInsensitive);
}

} // namespace

void TAudioInfo::LoadFromFile(void *ADLLHandle, const QString &AFileName)
{
    MediaInfoDll::TMediaInfoHandleQuery Query(ADLLHandle);
    LoadFromFile(ADLLHandle ? &Query : nullptr, AFileName);
}

void TAudioInfo::LoadFromFile(MediaInfoDll::IMediaInfoQuery *AQuery, const QString &AFileName)
{
    Reset();
    try {
        if (HasExtension(AFileName, ".flac")) {
            ReadTags(TTagFormat::Flac, AFileName)->CopyValuesTo(*this);
            // An ID3 tag in front of the audio hides the FLAC metadata.
            if (!HasTagInfo())
                ReadTags(TTagFormat::Id3, AFileName)->CopyValuesTo(*this);
        } else if (HasExtension(AFileName, ".wma")) {
            ReadTags(TTagFormat::Wma, AFileName)->CopyValuesTo(*this);
        } else if (HasExtension(AFileName, ".mp3")) {
            const std::unique_ptr<TAudioBaseInfo> Tags = ReadTags(TTagFormat::Id3, AFileName);
            if (!Tags->HasTagInfo()) {
                // Without a tag the library's values come first, as for other audio files; the frames
                // give only a bit rate or play time it knows none of (a variable bit rate without a VBR
                // header).
                TAudioMediaInfo Library;
                Library.LoadFromFile(AQuery, AFileName);
                Library.CopyValuesTo(*this);
                Tags->CopyUnknownBitrateAndDurationTo(*this);
                return;
            }
            Tags->CopyValuesTo(*this);
        } else {
            TAudioMediaInfo Library;
            Library.LoadFromFile(AQuery, AFileName);
            Library.CopyValuesTo(*this);
            return;
        }
        TAudioMediaInfo Library;
        Library.LoadFromFile(AQuery, AFileName);
        Library.CopyMissingValuesTo(*this);
    } catch (...) {
        // The values read so far stay.
    }
}

std::unique_ptr<TAudioBaseInfo> TAudioInfo::ReadTags(TTagFormat AFormat, const QString &AFileName) const
{
    switch (AFormat) {
    case TTagFormat::Flac: {
        auto Reader = std::make_unique<TFlacInfo>();
        Reader->LoadFromFile(AFileName);
        return Reader;
    }
    case TTagFormat::Wma: {
        auto Reader = std::make_unique<TWmaInfo>();
        Reader->LoadFromFile(AFileName);
        return Reader;
    }
    case TTagFormat::Id3:
        break;
    }
    // An MP3 file is read for its frames also without a tag; a FLAC file without metadata of its own
    // only behind an ID3 tag.
    auto Reader = std::make_unique<TId3Info>();
    Reader->LoadFromFile(AFileName, HasExtension(AFileName, ".mp3") ? TId3Info::TFrameData::Always
                                                                    : TId3Info::TFrameData::WithATagOnly);
    return Reader;
}

void CreateAudioInfoUnit() { RegisterTexts(CTexts); }
