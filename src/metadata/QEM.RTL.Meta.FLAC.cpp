/*
 * Reads a FLAC file's Vorbis comment texts and stream values into the audio parts. LoadFromFile
 * accepts only a ".flac" name on a native file and passes the opened file to LoadFromDevice.
 * LoadFromDevice parses the file with TFLACfile and fills the parts.
 */
#include "QEM.RTL.Meta.FLAC.h"

#include "NativeNames.h"

#include "FLACfile.h"
#include "QEM.RTL.Rounding.h"

#include <QFile>
#include <QFileInfo>

void TFlacInfo::LoadFromFile(const QString &AFileName)
{
    // Reset here as well as in LoadFromDevice, so a rejected name or a failed open leaves no
    // values from an earlier load.
    Reset();
    if (!AFileName.endsWith(QLatin1String(".flac"), Qt::CaseInsensitive) || !IsNativeFile(AFileName))
        return;
    QFile File;
    if (OpenNativeFile(File, AFileName))
        LoadFromDevice(File);
}

void TFlacInfo::LoadFromDevice(QIODevice &ADevice)
{
    Reset();
    try {
        TFLACfile Flac;
        // An unreadable or invalid stream returns with FHasTagInfo still false from Reset.
        if (!Flac.ReadFromDevice(ADevice) || !Flac.Valid())
            return;
        Value(aipArtist) = EnsureValidChars(Flac.Artist());
        Value(aipAlbum) = EnsureValidChars(Flac.Album());
        Value(aipTitle) = EnsureValidChars(Flac.Title());
        Value(aipYear) = EnsureValidChars(Flac.Date());
        Value(aipComment) = EnsureValidChars(Flac.Comment());
        Value(aipGenre) = EnsureValidChars(Flac.Genre());
        Value(aipAlbumArtist) = EnsureValidChars(Flac.AlbumArtist());
        Value(aipComposer) = EnsureValidChars(Flac.Composer());
        // Track and disc number are cleaned as numbers, not as texts.
        Value(aipTrack) = EnsureValidNumber(Flac.Track());
        Value(aipDiscNumber) = EnsureValidNumber(Flac.DiscNumber());
        Value(aipBitrate) = QString::number(Flac.BitRate());
        // Duration is rounded to a whole number; bit rate is written as the parser reports it.
        Value(aipDuration) = QString::number(Round(Flac.Duration()));
        // Also without a Vorbis comment: the stream values alone are this reader's finding.
        FHasTagInfo = true;
    } catch (...) {
        // The values set so far stay.
    }
}
