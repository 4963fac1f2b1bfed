#pragma once

// The header object of an ASF file (Windows Media audio): one walk over its objects gives the values
// of the audio stream (format, bit rate, play time) and the attribute list of the file, as a Windows
// Media metadata editor lists it for all streams: the content description (Title, Author, Copyright,
// Description, Rating), then the extended content descriptors, then the records of the metadata and
// metadata-library objects inside the header extension. Reads only.
//
// Damaged headers are read as far as they hold: the walk stops at an object smaller than its 24-byte
// object header or one that runs past the header or the file; inside an object, a name, value or
// sub-object that runs past the object ends the reading of that object. Every length is checked
// against what remains before anything is allocated for it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

class QIODevice;

namespace Asf {

// A GUID as ASF files store it: the first three fields little-endian, the last eight bytes as written.
class TGuid final {
public:
    constexpr TGuid() = default;
    // From the usual text form "75B22630-668E-11CF-A6D9-00AA0062CE6C".
    static constexpr TGuid FromText(std::string_view AText)
    {
        // Byte i of the stored form is the hex pair at this offset of the text.
        constexpr int COffsets[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
        TGuid Guid;
        for (int I = 0; I < 16; ++I)
            Guid.FBytes[std::size_t(I)] =
                uint8_t(Hex(AText[std::size_t(COffsets[I])]) << 4 | Hex(AText[std::size_t(COffsets[I] + 1)]));
        return Guid;
    }
    // From 16 stored bytes.
    static TGuid FromBytes(const QByteArray &ABytes);

    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char *>(FBytes.data()), 16); }
    constexpr bool operator==(const TGuid &) const = default;

private:
    static constexpr int Hex(char C) { return C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10; }

    std::array<uint8_t, 16> FBytes{};
};

inline constexpr TGuid CHeaderObject = TGuid::FromText("75B22630-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr TGuid CFilePropertiesObject = TGuid::FromText("8CABDCA1-A947-11CF-8EE4-00C00C205365");
inline constexpr TGuid CStreamPropertiesObject = TGuid::FromText("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
inline constexpr TGuid CAudioMedia = TGuid::FromText("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
inline constexpr TGuid CContentDescriptionObject = TGuid::FromText("75B22633-668E-11CF-A6D9-00AA0062CE6C");
inline constexpr TGuid CExtendedContentDescriptionObject = TGuid::FromText("D2D0A440-E307-11D2-97F0-00A0C95EA850");
inline constexpr TGuid CStreamBitratePropertiesObject = TGuid::FromText("7BF875CE-468D-11D1-8D82-006097C9A2B2");
inline constexpr TGuid CHeaderExtensionObject = TGuid::FromText("5FBF03B5-A92E-11CF-8EE3-00C00C205365");
inline constexpr TGuid CMetadataObject = TGuid::FromText("C5F8CBEA-5BAF-4877-8467-AA8C44FA4CCA");
inline constexpr TGuid CMetadataLibraryObject = TGuid::FromText("44231C94-9498-49D1-A141-1D134E457054");
inline constexpr TGuid CDataObject = TGuid::FromText("75B22636-668E-11CF-A6D9-00AA0062CE6C");

// The data types of attribute values.
enum TAttributeType : uint16_t {
    atString = 0, // UTF-16LE text
    atBinary = 1,
    atBool = 2,
    atDword = 3,
    atQword = 4,
    atWord = 5,
    atGuid = 6
};

struct TAttribute {
    QString Name;              // as stored, without surrounding blanks and its terminating zero
    uint16_t Type = atString;  // a TAttributeType; other numbers are kept as they stand
    uint16_t StreamNumber = 0; // 0: the file as a whole
    QByteArray Value;          // the value's bytes as stored

    // A string value decoded from UTF-16LE, without surrounding blanks and zeros.
    QString Text() const;
};

struct TAttributeList {
    QList<TAttribute> Items;
    bool Complete = false; // every attribute of the header was read (no damaged object cut the list short)
};

// What the walk of one header gives.
struct THeader {
    bool IsAsf = false;      // the file begins with the header object
    bool Walked = false;     // file properties, an audio stream and the header extension were found, and the
                             // data object follows the header: the stream values below are complete
    bool Valid = false;      // Walked, and channels 1 to 6, 8000 to 96000 samples a second, 8 to 32 bits a sample
    uint64_t FileSize = 0;   // from the file properties when present, else the device's size
    uint64_t HeaderSize = 0; // size of the header object
    uint16_t CodecID = 0;    // format tag of the (last) audio stream
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t Bitrate = 0; // bits per second
    uint16_t BitsPerSample = 0;
    bool Seekable = false;
    int64_t Duration = 0; // play time without the preroll, in milliseconds
    bool VBR = false;     // the file marks itself as variable bit rate ("IsVBR")
    TAttributeList Attributes;
};

// Walks the header of the ASF file the device holds, from its start. The stream values follow the first
// objects: the walk takes no further object once an audio stream, a content description, an extended
// content description and a header extension have all been seen.
THeader ReadHeader(QIODevice &ADevice);

} // namespace Asf
