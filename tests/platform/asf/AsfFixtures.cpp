/*
 * Builds ASF byte streams for the header tests out of small encoders. U16, U32 and U64 write
 * little-endian integers, and Guid reorders a textual GUID into its stored form. Object prefixes
 * data with a GUID and a 64-bit size that counts its own 24-byte prefix. The object builders stack
 * these pieces, so each size test expectation can be summed from the fields written here. File
 * puts the built objects inside a header object and appends a data object, so a list of objects
 * becomes a whole readable file.
 */
#include "AsfFixtures.h"

#include <QtEndian>

namespace AsfFixture {

// Expects exactly 32 hex digits once the dashes are removed, because Plain is indexed up to 7 and
// its tail is taken from 8. For example, "75B22630-668E-11CF-..." is stored as 30 26 B2 75 8E 66
// CF 11 followed by A6 D9 … unchanged.
QByteArray Guid(const char *AText)
{
    // "AABBCCDD-EEFF-GGHH-IIJJ-KKLLMMNNOOPP": DD CC BB AA FF EE HH GG II JJ KK ... PP.
    const QByteArray Hex = QByteArray(AText).replace('-', "");
    const QByteArray Plain = QByteArray::fromHex(Hex);
    QByteArray Stored;
    // Reverses the first four bytes and swaps each of the next two byte pairs; the last eight
    // bytes keep their order.
    for (int I : {3, 2, 1, 0, 5, 4, 7, 6})
        Stored.append(Plain[I]);
    Stored.append(Plain.mid(8));
    return Stored;
}

QByteArray U16(uint16_t AValue)
{
    char Raw[2];
    qToLittleEndian(AValue, Raw);
    return QByteArray(Raw, 2);
}

QByteArray U32(uint32_t AValue)
{
    char Raw[4];
    qToLittleEndian(AValue, Raw);
    return QByteArray(Raw, 4);
}

QByteArray U64(uint64_t AValue)
{
    char Raw[8];
    qToLittleEndian(AValue, Raw);
    return QByteArray(Raw, 8);
}

// Writes each QChar as one 16-bit unit and adds a zero unit. "Pop" therefore takes 8 bytes, and
// the stored length always includes the terminator.
QByteArray Utf16(const QString &AText)
{
    QByteArray Bytes;
    for (QChar C : AText)
        Bytes += U16(C.unicode());
    return Bytes + U16(0);
}

// 24 is the 16-byte GUID plus the 8-byte size field.
QByteArray Object(const char *AGuid, const QByteArray &AData) { return ObjectSized(AGuid, 24 + AData.size(), AData); }

QByteArray ObjectSized(const char *AGuid, uint64_t ASize, const QByteArray &AData)
{
    return Guid(AGuid) + U64(ASize) + AData;
}

// The data comes to 80 bytes, so the object is 104 bytes. The fixed file size 123456 is what the
// reader reports as FileSize. Play and send duration are both APlayDuration.
QByteArray FileProperties(uint64_t APlayDuration, uint64_t APreroll, uint32_t AMaxBitrate, uint32_t AFlags)
{
    return Object(CFileProperties, QByteArray(16, '\x11') /* file id */ + U64(123456) /* file size */ +
                                       U64(0) /* creation date */ + U64(7) /* packets */ + U64(APlayDuration) +
                                       U64(APlayDuration) /* send duration */ + U64(APreroll) + U32(AFlags) +
                                       U32(3200) + U32(3200) + U32(AMaxBitrate));
}

namespace {

// The fixed part is 54 bytes before ATypeData. The stream number is always 1, and the type-data
// length is taken from ATypeData itself.
QByteArray Stream(const char *AType, const QByteArray &ATypeData)
{
    return Object(CStreamProperties, Guid(AType) +
                                         Guid("20FB5700-5B55-11CF-A8FD-00805F5C442B") /* no error correction */ +
                                         U64(0) /* time offset */ + U32(uint32_t(ATypeData.size())) + U32(0) +
                                         U16(1) /* stream 1 */ + U32(0) + ATypeData);
}

// Writes two record layouts. Metadata records are: zero, stream, name length, type, 32-bit value
// length, name, value. Extended-content records are: name length, name, type, 16-bit value length,
// value. Name lengths include the UTF-16 terminator, so "WM/Genre" counts 18.
QByteArray Descriptors(const QList<TDescriptor> &ARecords, bool AMetadata, uint16_t AStream)
{
    QByteArray Data = U16(uint16_t(ARecords.size()));
    for (const TDescriptor &Record : ARecords) {
        const QByteArray Name = Utf16(Record.Name);
        if (AMetadata)
            Data += U16(0) + U16(AStream) + U16(uint16_t(Name.size())) + U16(Record.Type) +
                    U32(uint32_t(Record.Value.size())) + Name + Record.Value;
        else
            Data += U16(uint16_t(Name.size())) + Name + U16(Record.Type) + U16(uint16_t(Record.Value.size())) +
                    Record.Value;
    }
    return Data;
}

} // namespace

QByteArray AudioStream(uint16_t AChannels, uint32_t ASampleRate, uint32_t AAverageBytes, uint16_t ABitsPerSample)
{
    // WAVEFORMATEX of Windows Media Audio 9 (format tag 0x161) with no extra bytes.
    return Stream("F8699E40-5B4D-11CF-A8FD-00805F5C442B", U16(0x161) + U16(AChannels) + U32(ASampleRate) +
                                                              U32(AAverageBytes) + U16(4096) + U16(ABitsPerSample) +
                                                              U16(0));
}

// The type-specific data is 51 bytes, and its stream type is not audio.
QByteArray VideoStream()
{
    return Stream("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B",
                  U32(320) + U32(240) + QByteArray(1, '\x02') + U16(40) + QByteArray(40, '\0'));
}

QByteArray ContentDescription(const QString &ATitle, const QString &AAuthor, const QString &ACopyright,
                              const QString &ADescription, const QString &ARating)
{
    QByteArray Lengths;
    QByteArray Texts;
    for (const QString &Text : {ATitle, AAuthor, ACopyright, ADescription, ARating}) {
        // An empty text gets length 0 and no terminator, so it adds no bytes.
        const QByteArray Bytes = Text.isEmpty() ? QByteArray() : Utf16(Text);
        Lengths += U16(uint16_t(Bytes.size()));
        Texts += Bytes;
    }
    return Object(CContentDescription, Lengths + Texts);
}

TDescriptor Text(const QString &AName, const QString &AValue) { return {AName, 0, Utf16(AValue)}; }

TDescriptor Dword(const QString &AName, uint32_t AValue) { return {AName, 3, U32(AValue)}; }

TDescriptor Boolean(const QString &AName, bool AValue) { return {AName, 2, U32(AValue ? 1 : 0)}; }

TDescriptor Binary(const QString &AName, const QByteArray &AValue) { return {AName, 1, AValue}; }

QByteArray ExtendedContent(const QList<TDescriptor> &ADescriptors)
{
    return Object(CExtendedContentDescription, Descriptors(ADescriptors, false, 0));
}

// One record for stream 1, which matches the stream number Stream writes, so the reader can match
// the bit rate to the audio stream. The object is 32 bytes.
QByteArray StreamBitrates(uint32_t ABitrate)
{
    return Object(CStreamBitrateProperties, U16(1) + U16(1) + U32(ABitrate));
}

QByteArray HeaderExtension(const QList<QByteArray> &ASubObjects)
{
    QByteArray Subs;
    for (const QByteArray &Sub : ASubObjects)
        Subs += Sub;
    // The 22 bytes before Subs are GUID, 16-bit field and 32-bit length. With no sub-objects the
    // extension is 46 bytes.
    return Object(CHeaderExtension,
                  Guid("ABD3D211-A9BA-11CF-8EE6-00C00C205365") + U16(6) + U32(uint32_t(Subs.size())) + Subs);
}

QByteArray Metadata(const QList<TDescriptor> &ARecords, uint16_t AStream)
{
    return Object(CMetadata, Descriptors(ARecords, true, AStream));
}

QByteArray MetadataLibrary(const QList<TDescriptor> &ARecords, uint16_t AStream)
{
    return Object(CMetadataLibrary, Descriptors(ARecords, true, AStream));
}

QByteArray File(const QList<QByteArray> &AObjects, int64_t ACount)
{
    QByteArray Objects;
    for (const QByteArray &Object : AObjects)
        Objects += Object;
    // A negative ACount means the real number of objects. Other values are written as given, which
    // lets tests claim 0xFFFFFFFF objects.
    const uint32_t Count = ACount < 0 ? uint32_t(AObjects.size()) : uint32_t(ACount);
    // 30 is the header object's fixed part. Its size covers exactly Objects, so the data object
    // starts where the header ends.
    const QByteArray Header = Guid("75B22630-668E-11CF-A6D9-00AA0062CE6C") + U64(30 + uint64_t(Objects.size())) +
                              U32(Count) + QByteArray("\x01\x02", 2) + Objects;
    const QByteArray Packets(64, '\x5A');
    // The data object's fixed part is 50 bytes, followed by 64 filler bytes of packets.
    return Header + Guid("75B22636-668E-11CF-A6D9-00AA0062CE6C") + U64(50 + uint64_t(Packets.size())) +
           QByteArray(16, '\x11') + U64(1) + U16(0x0101) + Packets;
}

QList<QByteArray> PlainObjects()
{
    return {FileProperties(130000000, 3000, 64000), AudioStream(2, 44100, 16000, 16), HeaderExtension()};
}

} // namespace AsfFixture
