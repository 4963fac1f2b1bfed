#pragma once

// The tags and the audio frames of MP3 files, read from a device: the ID3v1 record at the end of a
// file, the ID3v2 tag (versions 2.2, 2.3 and 2.4) at its start, and bit rate and play time from the
// MPEG audio frames. Only reading. Every size taken from a file is checked against what is left
// before anything is allocated or read; damaged input gives an error code, never a message.

#include "ID3v2Frames.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// The result of every read; the numeric values are fixed.
enum TMP3Error {
    MP3ERR_None,
    MP3ERR_NoFile,
    MP3ERR_FOpenCrt,
    MP3ERR_FOpenR,
    MP3ERR_FOpenRW,
    MP3ERR_FOpenW,
    MP3ERR_SRead,
    MP3ERR_SWrite,
    ID3ERR_Cache,
    ID3ERR_NoTag,
    ID3ERR_Invalid_Header,
    ID3ERR_Compression,
    ID3ERR_Unclassified,
    MPEGERR_NoFrame
};

// The number of names of the ID3v1 genre list with its usual extensions.
inline constexpr int CGenreCount = 148;
// The genre name of a list index 0 to 147.
QString GenreName(int AIndex);

// The ID3v1 record: the last 128 bytes of a file, starting with "TAG".
class TID3v1Tag final {
public:
    TID3v1Tag() { Clear(); }

    void Clear();
    TMP3Error ReadFromStream(QIODevice &AStream);
    // MP3ERR_NoFile when the file does not exist, MP3ERR_FOpenR when it cannot be opened.
    TMP3Error ReadFromFile(const QString &AFilename);

    // The texts as Windows-1252, trimmed of blanks and control characters (zero bytes included).
    QString Title() const;
    QString Artist() const;
    QString Album() const;
    QString Comment() const;
    // The four year bytes, decoded as they stand.
    QString Year() const;
    // The track number in decimal; "0" when the record has none (version 1.0).
    QString Track() const;
    // The genre name for the indexes 0 to 125, empty for any other.
    QString Genre() const;

    bool Exists() const { return FExists; }
    // 0 (version 1.0) or 1 (version 1.1, with a track number).
    int Version() const { return FVersion; }

private:
    QByteArray FTitle, FArtist, FAlbum, FComment, FYear;
    quint8 FTrack = 0;
    quint8 FGenre = 0;
    bool FExists = false;
    int FVersion = 0;
};

struct TID3Version {
    int Major = 3;
    int Minor = 0;
};

// The ID3v2 tag at the start of a file with its frames in file order.
class TID3v2Tag final {
public:
    TID3v2Tag() { Clear(); }
    TID3v2Tag(const TID3v2Tag &) = delete;
    TID3v2Tag &operator=(const TID3v2Tag &) = delete;

    void Clear();
    // Reads the tag from the device's start. A tag whose body runs past the end gives
    // MP3ERR_FOpenR; a frame, or an extended header, longer than what is left of the body rejects
    // the tag with MP3ERR_SRead. An unexpected error gives ID3ERR_Unclassified.
    TMP3Error ReadFromStream(QIODevice &AStream);
    TMP3Error ReadFromFile(const QString &AFilename);

    // The text of the first frame of that kind, empty when there is none.
    QString GetText(TFrameIDs AID) const;
    QString Title() const { return GetText(IDv2_TITEL); }
    QString Artist() const { return GetText(IDv2_ARTIST); }
    QString Album() const { return GetText(IDv2_ALBUM); }
    QString Year() const { return GetText(IDv2_YEAR); }
    QString Track() const { return GetText(IDv2_TRACK); }
    QString Composer() const { return GetText(IDv2_COMPOSER); }
    QString AlbumArtist() const { return GetText(IDv2_BANDACCOMPANIMENT); }
    QString DiscNumber() const { return GetText(IDv2_PARTOFASET); }
    // The genre frame's text; a genre number in parentheses that names a genre of the list gives
    // that name ("(17)" and "(17)Rock" give Rock), any other text stays as it is.
    QString Genre() const;
    // The text of the first comment frame with an empty description, whatever its language.
    QString Comment() const;

    const std::vector<std::unique_ptr<TID3v2Frame>> &Frames() const { return FFrames; }
    bool Exists() const { return fExists; }
    const TID3Version &Version() const { return fVersion; }
    // Header, body and footer together.
    qint64 TagSize() const { return fTagSize; }
    qint64 PaddingSize() const { return fPaddingSize; }

private:
    TMP3Error ReadTag(QIODevice &AStream);
    TMP3Error ReadFrames(const QByteArray &ABody);

    std::vector<std::unique_ptr<TID3v2Frame>> FFrames;
    bool fExists = false;
    TID3Version fVersion;
    bool fFlgUnsynch = false;
    bool fFlgCompression = false;
    bool fFlgExtended = false;
    bool fFlgExperimental = false;
    bool fFlgFooterPresent = false;
    bool fFlgUnknown = false;
    qint64 fPaddingSize = 0;
    qint64 fTagSize = 0;
};

// One parsed 4-byte MPEG audio frame header.
struct TMpegFrameHeader {
    int version = 0; // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    int layer = 0;   // 1 to 3
    bool protection = false;
    int bitrate = 0; // kbit/s; 0 for the free format
    int samplerate = 0;
    int padding = 0;
    int channelmode = 0; // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int modeextension = 0;
    bool copyright = false;
    bool original = false;
    int emphasis = 0;
    int framelength = 0; // bytes
    bool valid = false;
};

// The header at ABytes (4 bytes).
TMpegFrameHeader ParseMpegFrameHeader(const quint8 *ABytes);

// Bit rate and play time of an MPEG audio file, from its first frame that the next frame confirms,
// and from a Xing or VBRI header there for a file of variable bit rate.
class TMpegInfo final {
public:
    // MP3ERR_NoFile when the file does not exist, MP3ERR_FOpenR when it cannot be opened or reading it
    // fails; else as LoadFromStream from the file's start.
    TMP3Error LoadFromFile(const QString &FileName);
    // Searches from the device's position: MP3ERR_None with the values filled, or MPEGERR_NoFrame.
    TMP3Error LoadFromStream(QIODevice &stream);

    qint64 FFilesize = 0;
    int Fversion = 0;
    int Flayer = 0;
    bool Fprotection = false;
    quint16 Fbitrate = 0; // kbit/s
    int Fsamplerate = 0;
    int Fchannelmode = 0;
    int Fextension = 0;
    bool Fcopyright = false;
    bool Foriginal = false;
    int Femphasis = 0;
    qint64 Fframes = 0;
    qint64 Fdauer = 0; // whole seconds
    bool Fvbr = false;
    // The frames were counted one by one: a variable bit rate without a Xing or VBRI header.
    bool FframesCounted = false;
    bool Fvalid = false;
    qint64 FfirstHeaderPosition = -1;
};
