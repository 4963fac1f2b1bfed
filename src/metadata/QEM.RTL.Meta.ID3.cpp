/*
 * Fills the audio parts of an MP3 file from its ID3 tags and MPEG frames. TId3V1Info and
 * TId3V2Info each read one tag into their own values and report whether that tag was there.
 * TId3Info reads both tags. When both exist it merges them field by field; otherwise it copies the
 * one present. It then adds bit rate and duration from TMpegInfo. Every loader resets before
 * reading, so a failed read leaves the values empty.
 */
#include "QEM.RTL.Meta.ID3.h"

#include "NativeNames.h"

#include "Mp3FileUtils.h"
#include "private/MediaInfoValues.h"

#include <QFileInfo>

using MediaInfoValues::TrimBlanks;

bool TId3V1Info::LoadFromFile(const QString &AFileName)
{
    Reset();
    TID3v1Tag Tag;
    if (Tag.ReadFromFile(AFileName) != MP3ERR_None)
        return false;
    Value(aipArtist) = EnsureValidChars(Tag.Artist());
    Value(aipAlbum) = EnsureValidChars(Tag.Album());
    Value(aipTitle) = EnsureValidChars(Tag.Title());
    // Only the ID3v1 year is trimmed of blanks before clean-up.
    Value(aipYear) = EnsureValidChars(TrimBlanks(Tag.Year()));
    Value(aipComment) = EnsureValidChars(Tag.Comment());
    Value(aipTrack) = EnsureValidChars(Tag.Track());
    Value(aipGenre) = EnsureValidChars(Tag.Genre());
    FHasTagInfo = true;
    return true;
}

bool TId3V2Info::LoadFromFile(const QString &AFileName)
{
    Reset();
    TID3v2Tag Tag;
    if (Tag.ReadFromFile(AFileName) != MP3ERR_None)
        return false;
    Value(aipArtist) = EnsureValidChars(Tag.Artist());
    Value(aipAlbum) = EnsureValidChars(Tag.Album());
    Value(aipTitle) = EnsureValidChars(Tag.Title());
    Value(aipYear) = EnsureValidChars(Tag.Year());
    Value(aipComment) = EnsureValidChars(Tag.Comment());
    Value(aipGenre) = EnsureValidChars(Tag.Genre());
    Value(aipAlbumArtist) = EnsureValidChars(Tag.AlbumArtist());
    Value(aipComposer) = EnsureValidChars(Tag.Composer());
    // Track and disc number are cleaned as numbers, not as texts.
    Value(aipTrack) = EnsureValidNumber(Tag.Track());
    Value(aipDiscNumber) = EnsureValidNumber(Tag.DiscNumber());
    FHasTagInfo = true;
    return true;
}

void TId3Info::LoadFromFile(const QString &AFileName, TFrameData AFrameData)
{
    Reset();
    // A non-native file keeps the empty values from Reset.
    if (!IsNativeFile(AFileName))
        return;
    try {
        TId3V1Info V1;
        TId3V2Info V2;
        const bool HasV1 = V1.LoadFromFile(AFileName);
        const bool HasV2 = V2.LoadFromFile(AFileName);
        const bool HasTag = HasV1 || HasV2;
        // With WithATagOnly, a file holding neither tag ends here without its frames being read;
        // with Always it goes on to the MPEG frames.
        if (!HasTag && AFrameData == TFrameData::WithATagOnly)
            return;
        if (HasV1 && HasV2) {
            // Each text from the ID3v2 tag unless it is blank there.
            const auto Merge = [](const QString &AV2, const QString &AV1) {
                // Both sides are trimmed, so a v2 text of only spaces falls back to v1: v2 "  "
                // with v1 "Rock" gives "Rock".
                const QString Trimmed = TrimBlanks(AV2);
                return Trimmed.isEmpty() ? TrimBlanks(AV1) : Trimmed;
            };
            for (TAudioInfoPart Part : {aipArtist, aipAlbum, aipTitle, aipYear, aipComment, aipGenre})
                Value(Part) = Merge(V2.GetValue(Part), V1.GetValue(Part));
            Value(aipTrack) = Merge(V2.Track(), V1.Track());
            // The ID3v1 record has none of these three values, so they come from the v2 tag alone.
            for (TAudioInfoPart Part : {aipAlbumArtist, aipComposer, aipDiscNumber})
                Value(Part) = TrimBlanks(V2.GetValue(Part));
            FHasTagInfo = true;
        } else if (HasTag) {
            (HasV2 ? static_cast<const TAudioBaseInfo &>(V2) : V1).CopyValuesTo(*this);
        }
        // Without a tag only frames that had to be counted give values: the media library times other
        // files without a tag, but knows neither play time nor bit rate of a variable bit rate without a
        // VBR header.
        TMpegInfo Mpeg;
        if (Mpeg.LoadFromFile(AFileName) == MP3ERR_None && (HasTag || Mpeg.FframesCounted)) {
            Value(aipBitrate) = QString::number(Mpeg.Fbitrate);
            Value(aipDuration) = QString::number(Mpeg.Fdauer);
        }
    } catch (...) {
        // The values set so far stay.
    }
}
