/*
 * Fills the audio values of a WMA file from its ASF header. Both loaders clear the values and read
 * into a TRead. ReadWMAProperty supplies the stream values and the attribute list, which
 * ReadTagsData then turns into texts. SetValues copies everything into the base values, even after
 * an exception.
 */
#include "QEM.RTL.Meta.WMA.h"

#include "NativeNames.h"

#include "QEM.RTL.Rounding.h"
#include "WMATagIO.h"

#include <QFile>
#include <QFileInfo>

// Tags are read only when the header was walked and its stream values passed the Valid check.
// Otherwise only the stream values are used.
struct TWmaInfo::TRead {
    TWMAProperty Property;
    TTagsData Tags;

    void From(QIODevice &ADevice)
    {
        Asf::TAttributeList Attributes;
        if (ReadWMAProperty(ADevice, Property, Attributes) && Property.Valid)
            ReadTagsData(Attributes, Tags);
    }
};

void TWmaInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    if (!IsNativeFile(AFileName))
        return;
    TRead Read;
    try {
        QFile File;
        // Any other extension leaves Read at its defaults, so the file gets bit rate "0", duration
        // "0" and empty texts.
        if (AFileName.endsWith(QLatin1String(".wma"), Qt::CaseInsensitive) && OpenNativeFile(File, AFileName))
            Read.From(File);
    } catch (...) {
        // What was read so far gives the values.
    }
    SetValues(Read);
}

void TWmaInfo::LoadFromDevice(QIODevice &ADevice)
{
    Reset();
    TRead Read;
    try {
        Read.From(ADevice);
    } catch (...) {
        // What was read so far gives the values.
    }
    SetValues(Read);
}

void TWmaInfo::SetValues(const TRead &ARead)
{
    const TTagsData &Tags = ARead.Tags;
    Value(aipArtist) = EnsureValidChars(Tags.Author);
    Value(aipAlbum) = EnsureValidChars(Tags.Album);
    Value(aipTitle) = EnsureValidChars(Tags.Title);
    Value(aipYear) = EnsureValidChars(Tags.Year);
    Value(aipComment) = EnsureValidChars(Tags.Comments);
    Value(aipGenre) = EnsureValidChars(Tags.Genre);
    Value(aipAlbumArtist) = EnsureValidChars(Tags.AlbumArtist);
    Value(aipComposer) = EnsureValidChars(Tags.Composer);
    Value(aipTrack) = EnsureValidNumber(Tags.Track);
    Value(aipDiscNumber) = EnsureValidNumber(Tags.DiscNumber);
    // For example, 128000 bit/s gives "128".
    Value(aipBitrate) = QString::number(Round(ARead.Property.Bitrate / 1000.0));
    // Milliseconds become whole seconds, so 215400 gives "215".
    Value(aipDuration) = QString::number(Round(double(ARead.Property.Duration) / 1000.0));
    // Set on every path, even when nothing was read.
    FHasTagInfo = true;
}
