#pragma once

// The metadata blocks at the start of a FLAC file: the stream information (sample rate, channels,
// bits per sample, sample count, so play time and bit rate), the Vorbis comment and the picture
// blocks. Reads only; the audio frames are never decoded.

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

using TFLAC_MD5 = std::array<uint8_t, 16>;

// One metadata block: its type, the offset of its header and its size with the 4-byte header.
struct TBlockRec {
    int BlockType = 0;
    int64_t BlockPos = 0;
    int64_t BlockSize = 0;
};
using TBlockTable = QList<TBlockRec>;

// The fields of a picture block; the picture data itself is not read.
struct TPictureTag {
    uint32_t PicType = 0;
    QString MIME;
    QString Description;
    uint32_t PicWidth = 0;
    uint32_t PicHeight = 0;
    uint32_t BitsPerPixel = 0;
    uint32_t Colors = 0;
    uint32_t Datalen = 0;
    int64_t DataPos = 0; // offset of the picture data in the file
    int BlockNumber = 0; // index of its block in the block table
};
using TPictureTable = QList<TPictureTag>;

class TFLACfile final {
public:
    // True when the file starts with "fLaC" and its blocks were walked; every field is emptied first.
    // A file that cannot be opened reads as one without FLAC metadata.
    bool ReadFromFile(const QString &FileName);
    // The same from a device, read from its start.
    bool ReadFromDevice(QIODevice &ADevice);

    // At least one channel, a sample rate of at least 1, more than 0.1 seconds of play time and at
    // least 4 bits per sample.
    bool Valid() const;
    int64_t FileSize() const { return FFileSize; }
    int Channels() const { return FChannels; }
    int SampleRate() const { return FSampleRate; }
    int BitsPerSample() const { return FBitsPerSample; }
    int64_t Samples() const { return FSamples; }
    const QString &Title() const { return FTitle; }
    const QString &Artist() const { return FArtist; }
    const QString &Album() const { return FAlbum; }
    const QString &Track() const { return FTrack; }
    const QString &Date() const { return FDate; }
    const QString &Genre() const { return FGenre; }
    const QString &Comment() const { return FComment; }
    const QString &AlbumArtist() const { return FAlbumArtist; }
    const QString &Composer() const { return FComposer; }
    const QString &DiscNumber() const { return FDiscNumber; }
    int NumPictures() const { return FNumPictures; }
    // Every comment with a name not taken into a field, whole ("NAME=value"), joined by a zero character.
    const QString &ExtraTag() const { return FExtraTag; }
    const QString &Vendor() const { return FVendor; }
    // Play time in seconds: samples / sample rate.
    double Duration() const { return FDuration; }
    // kbit/s over the bytes after the last metadata block, rounded (halves to even).
    uint16_t BitRate() const;
    const TFLAC_MD5 &MD5Signature() const { return FMD5Signature; }
    int NumBlocks() const { return FNumBlocks; }
    const TBlockTable &BlockTable() const { return FBlockTable; }
    const TPictureTable &PictureTags() const { return FPictureTags; }

private:
    void ResetData();
    void ReadStreamInfo(QIODevice &ADevice, int64_t AStart, int64_t AEnd);
    void ReadVorbisComment(QIODevice &ADevice, int64_t AStart, int64_t AEnd);
    void ReadPicture(QIODevice &ADevice, int64_t AStart, int64_t AEnd, int ABlockNumber);
    void TakeComment(const QByteArray &AComment);

    QString FFileName;
    int64_t FFileSize = 0;
    int FChannels = 0;
    int FSampleRate = 0;
    int FBitsPerSample = 0;
    int64_t FSamples = 0;
    double FDuration = 0;
    QString FTrack;
    QString FTitle;
    QString FArtist;
    QString FAlbum;
    QString FDate;
    QString FGenre;
    QString FComment;
    QString FAlbumArtist;
    QString FComposer;
    QString FDiscNumber;
    QString FExtraTag;
    QString FVendor;
    TFLAC_MD5 FMD5Signature{};
    int FNumBlocks = 0;
    TBlockTable FBlockTable;
    int FNumPictures = 0;
    TPictureTable FPictureTags;
};
