#pragma once

// Builds ASF headers byte by byte for the tests: objects with exact sizes, GUIDs written the way ASF
// files store them (the first three fields little-endian).

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace AsfFixture {

// The 16 stored bytes of a GUID given as "75B22630-668E-11CF-A6D9-00AA0062CE6C".
QByteArray Guid(const char *AText);

inline constexpr const char *CFileProperties = "8CABDCA1-A947-11CF-8EE4-00C00C205365";
inline constexpr const char *CStreamProperties = "B7DC0791-A9B7-11CF-8EE6-00C00C205365";
inline constexpr const char *CContentDescription = "75B22633-668E-11CF-A6D9-00AA0062CE6C";
inline constexpr const char *CExtendedContentDescription = "D2D0A440-E307-11D2-97F0-00A0C95EA850";
inline constexpr const char *CStreamBitrateProperties = "7BF875CE-468D-11D1-8D82-006097C9A2B2";
inline constexpr const char *CHeaderExtension = "5FBF03B5-A92E-11CF-8EE3-00C00C205365";
inline constexpr const char *CMetadata = "C5F8CBEA-5BAF-4877-8467-AA8C44FA4CCA";
inline constexpr const char *CMetadataLibrary = "44231C94-9498-49D1-A141-1D134E457054";
inline constexpr const char *CCodecList = "86D15240-311D-11D0-A3A4-00A0C90348F6";

QByteArray U16(uint16_t AValue);
QByteArray U32(uint32_t AValue);
QByteArray U64(uint64_t AValue);
// UTF-16LE with a terminating zero.
QByteArray Utf16(const QString &AText);

// GUID, size (24 + data) and data.
QByteArray Object(const char *AGuid, const QByteArray &AData);
// The same with a size written as given, whatever the data.
QByteArray ObjectSized(const char *AGuid, uint64_t ASize, const QByteArray &AData);

QByteArray FileProperties(uint64_t APlayDuration, uint64_t APreroll, uint32_t AMaxBitrate, uint32_t AFlags = 0x02);
QByteArray AudioStream(uint16_t AChannels, uint32_t ASampleRate, uint32_t AAverageBytes, uint16_t ABitsPerSample);
// A stream of another type (video).
QByteArray VideoStream();
QByteArray ContentDescription(const QString &ATitle, const QString &AAuthor, const QString &ACopyright = {},
                              const QString &ADescription = {}, const QString &ARating = {});

struct TDescriptor {
    QString Name;
    uint16_t Type = 0;
    QByteArray Value;
};
TDescriptor Text(const QString &AName, const QString &AValue);
TDescriptor Dword(const QString &AName, uint32_t AValue);
TDescriptor Boolean(const QString &AName, bool AValue); // 4 bytes as in extended content descriptors
TDescriptor Binary(const QString &AName, const QByteArray &AValue);

QByteArray ExtendedContent(const QList<TDescriptor> &ADescriptors);
QByteArray StreamBitrates(uint32_t ABitrate);
// A header extension holding these sub-objects after its 22 reserved bytes.
QByteArray HeaderExtension(const QList<QByteArray> &ASubObjects = {});
// Metadata (AStream per record) and metadata-library objects.
QByteArray Metadata(const QList<TDescriptor> &ARecords, uint16_t AStream = 0);
QByteArray MetadataLibrary(const QList<TDescriptor> &ARecords, uint16_t AStream = 0);

// A whole file: the header object around the objects (their count as given, or their number), the data
// object, and a few bytes of packets.
QByteArray File(const QList<QByteArray> &AObjects, int64_t ACount = -1);

// The objects of a plain, valid WMA: file properties (play 10 s with 3 s preroll, maximum 64000 bits/s),
// a stereo 44100 Hz 16-bit audio stream of 16000 bytes/s, and an empty header extension.
QList<QByteArray> PlainObjects();

} // namespace AsfFixture
