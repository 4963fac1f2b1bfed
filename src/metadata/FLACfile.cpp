#include "FLACfile.h"

#include "NativeNames.h"

#include "QEM.RTL.Rounding.h"

#include <QFile>
#include <QIODevice>

#include <cmath>

namespace {

enum TBlockType { btStreamInfo = 0, btVorbisComment = 4, btPicture = 6 };

constexpr int CStreamInfoSize = 34;
// A file with more metadata blocks than this is no FLAC file anyone made (real ones hold a handful);
// past it the walk ends, so a file of empty block headers cannot fill the memory with block records.
constexpr int CMaxBlocks = 100000;

// Reads the data of one block from the device, never past the block's end or the file's: a length
// is checked against what remains before anything is allocated for it.
class TBlockReader final {
public:
    TBlockReader(QIODevice &ADevice, int64_t AStart, int64_t AEnd) : FDevice(ADevice), FPos(AStart), FEnd(AEnd)
    {
        FOk = AStart <= AEnd && FDevice.seek(AStart);
    }

    int64_t Pos() const { return FPos; }

    bool Bytes(int64_t ACount, QByteArray &ABytes)
    {
        if (!FOk || ACount < 0 || ACount > FEnd - FPos)
            return FOk = false;
        ABytes = FDevice.read(ACount);
        if (ABytes.size() != ACount)
            return FOk = false;
        FPos += ACount;
        return true;
    }
    bool UInt32BE(uint32_t &AValue) { return UInt32(AValue, true); }
    bool UInt32LE(uint32_t &AValue) { return UInt32(AValue, false); }

private:
    bool UInt32(uint32_t &AValue, bool ABigEndian)
    {
        QByteArray Raw;
        if (!Bytes(4, Raw))
            return false;
        AValue = 0;
        for (int I = 0; I < 4; ++I)
            AValue |= uint32_t(uint8_t(Raw[ABigEndian ? I : 3 - I])) << (8 * (3 - I));
        return true;
    }

    QIODevice &FDevice;
    int64_t FPos;
    int64_t FEnd;
    bool FOk = false;
};

// Without the bytes up to the space (blanks and control characters) at both ends.
QByteArray TrimmedBytes(const QByteArray &ABytes)
{
    qsizetype Start = 0;
    qsizetype End = ABytes.size();
    while (Start < End && uint8_t(ABytes[Start]) <= ' ')
        ++Start;
    while (End > Start && uint8_t(ABytes[End - 1]) <= ' ')
        --End;
    return ABytes.mid(Start, End - Start);
}

QByteArray AsciiUpper(QByteArray AText)
{
    for (char &C : AText)
        if (C >= 'a' && C <= 'z')
            C = char(C - 'a' + 'A');
    return AText;
}

} // namespace

bool TFLACfile::ReadFromFile(const QString &FileName)
{
    ResetData();
    QFile File;
    if (!OpenNativeFile(File, FileName))
        return false;
    const bool Read = ReadFromDevice(File);
    FFileName = FileName;
    return Read;
}

bool TFLACfile::ReadFromDevice(QIODevice &ADevice)
{
    ResetData();
    FFileSize = ADevice.size();
    if (FFileSize < 4 || !ADevice.seek(0) || ADevice.read(4) != "fLaC")
        return false;
    int64_t Pos = 4;
    // Past a block's header the next one follows its data; the end of the file before a block marked
    // last ends the walk there.
    while (FBlockTable.size() < CMaxBlocks && Pos + 4 <= FFileSize && ADevice.seek(Pos)) {
        const QByteArray Header = ADevice.read(4);
        if (Header.size() != 4)
            break;
        const bool Last = uint8_t(Header[0]) & 0x80;
        const int Type = uint8_t(Header[0]) & 0x7F;
        const int64_t Length =
            int64_t(uint8_t(Header[1])) << 16 | int64_t(uint8_t(Header[2])) << 8 | uint8_t(Header[3]);
        const int64_t DataStart = Pos + 4;
        const int64_t DataEnd = std::min(DataStart + Length, FFileSize);
        FBlockTable.append({Type, Pos, 4 + Length});
        switch (Type) {
        case btStreamInfo:
            ReadStreamInfo(ADevice, DataStart, DataEnd);
            break;
        case btVorbisComment:
            ReadVorbisComment(ADevice, DataStart, DataEnd);
            break;
        case btPicture:
            ReadPicture(ADevice, DataStart, DataEnd, int(FBlockTable.size()) - 1);
            break;
        default:
            break;
        }
        if (Last)
            break;
        Pos = DataStart + Length;
    }
    FNumBlocks = int(FBlockTable.size());
    FNumPictures = int(FPictureTags.size());
    return true;
}

bool TFLACfile::Valid() const { return FChannels >= 1 && FSampleRate >= 1 && FDuration > 0.1 && FBitsPerSample >= 4; }

uint16_t TFLACfile::BitRate() const
{
    if (FDuration <= 0 || FBlockTable.isEmpty())
        return 0;
    const TBlockRec &LastBlock = FBlockTable.last();
    // A last block that claims more than the file holds leaves no audio bytes, not a negative count.
    const int64_t AudioBytes = std::max<int64_t>(0, FFileSize - (LastBlock.BlockPos + LastBlock.BlockSize));
    // Kept to 16 bits; taking the remainder first keeps the rounding within range and changes no
    // result, since 65536 is even.
    return uint16_t(Round(std::fmod(double(AudioBytes) / FDuration / 125, 65536.0)));
}

void TFLACfile::ResetData() { *this = TFLACfile(); }

void TFLACfile::ReadStreamInfo(QIODevice &ADevice, int64_t AStart, int64_t AEnd)
{
    TBlockReader Reader(ADevice, AStart, AEnd);
    QByteArray Info;
    if (!Reader.Bytes(CStreamInfoSize, Info))
        return;
    const auto Byte = [&Info](int AIndex) { return uint32_t(uint8_t(Info[AIndex])); };
    // Bytes 10 to 17: sample rate (20 bits), channels - 1 (3), bits per sample - 1 (5), samples (36).
    FSampleRate = int(Byte(10) << 12 | Byte(11) << 4 | Byte(12) >> 4);
    FChannels = int((Byte(12) >> 1) & 0x07) + 1;
    FBitsPerSample = int((Byte(12) & 0x01) << 4 | Byte(13) >> 4) + 1;
    FSamples = int64_t(Byte(13) & 0x0F) << 32 | int64_t(Byte(14)) << 24 | int64_t(Byte(15)) << 16 |
               int64_t(Byte(16)) << 8 | int64_t(Byte(17));
    for (int I = 0; I < 16; ++I)
        FMD5Signature[std::size_t(I)] = uint8_t(Byte(18 + I));
    FDuration = FSamples != 0 && FSampleRate != 0 ? double(FSamples) / FSampleRate : 0;
}

void TFLACfile::ReadVorbisComment(QIODevice &ADevice, int64_t AStart, int64_t AEnd)
{
    // The vendor string, the comment count, then each comment; a length beyond the block ends the read
    // there, and so does a count larger than the comments the block holds.
    TBlockReader Reader(ADevice, AStart, AEnd);
    uint32_t Length = 0;
    QByteArray Text;
    if (!Reader.UInt32LE(Length) || !Reader.Bytes(Length, Text))
        return;
    TakeComment(Text);
    uint32_t Count = 0;
    if (!Reader.UInt32LE(Count))
        return;
    for (uint32_t I = 0; I < Count; ++I) {
        if (!Reader.UInt32LE(Length) || !Reader.Bytes(Length, Text))
            return;
        TakeComment(Text);
    }
}

void TFLACfile::TakeComment(const QByteArray &AComment)
{
    const QByteArray Comment = TrimmedBytes(AComment);
    const qsizetype Equals = Comment.indexOf('=');
    if (Equals < 0) {
        if (FVendor.isEmpty())
            FVendor = QString::fromUtf8(Comment);
        return;
    }
    const struct {
        const char *Name;
        QString TFLACfile::*Field;
    } CFields[] = {{"TITLE", &TFLACfile::FTitle},       {"ARTIST", &TFLACfile::FArtist},
                   {"ALBUM", &TFLACfile::FAlbum},       {"TRACKNUMBER", &TFLACfile::FTrack},
                   {"DATE", &TFLACfile::FDate},         {"GENRE", &TFLACfile::FGenre},
                   {"COMMENT", &TFLACfile::FComment},   {"ALBUMARTIST", &TFLACfile::FAlbumArtist},
                   {"COMPOSER", &TFLACfile::FComposer}, {"DISCNUMBER", &TFLACfile::FDiscNumber}};
    const QByteArray Name = AsciiUpper(Comment.left(Equals));
    for (const auto &Field : CFields) {
        if (Name == Field.Name) {
            this->*Field.Field = QString::fromUtf8(TrimmedBytes(Comment.mid(Equals + 1)));
            return;
        }
    }
    if (!FExtraTag.isEmpty())
        FExtraTag += QChar(0);
    FExtraTag += QString::fromUtf8(Comment);
}

void TFLACfile::ReadPicture(QIODevice &ADevice, int64_t AStart, int64_t AEnd, int ABlockNumber)
{
    TBlockReader Reader(ADevice, AStart, AEnd);
    TPictureTag Tag;
    uint32_t Length = 0;
    QByteArray Text;
    if (!Reader.UInt32BE(Tag.PicType) || !Reader.UInt32BE(Length) || !Reader.Bytes(Length, Text))
        return;
    Tag.MIME = QString::fromLatin1(Text);
    if (!Reader.UInt32BE(Length) || !Reader.Bytes(Length, Text))
        return;
    Tag.Description = QString::fromUtf8(Text);
    if (!Reader.UInt32BE(Tag.PicWidth) || !Reader.UInt32BE(Tag.PicHeight) || !Reader.UInt32BE(Tag.BitsPerPixel) ||
        !Reader.UInt32BE(Tag.Colors) || !Reader.UInt32BE(Tag.Datalen))
        return;
    Tag.DataPos = Reader.Pos();
    Tag.BlockNumber = ABlockNumber;
    FPictureTags.append(Tag);
}
