/*
 * Builds raw byte sequences for the MP3 reader tests: ID3v1 records, ID3v2 frames and tags, and
 * MPEG-1 Layer III audio frames. Text and Comment produce frame payloads, Frame wraps a payload in
 * the header of one ID3v2 version, and Tag wraps the joined frames in the 10-byte tag header, so a
 * tag is built inside out, as in Tag(3, Frame(3, ID, Text(0, S))). The helpers share no state and
 * may be called in any order.
 */
#include "Mp3Fixtures.h"

namespace Mp3Fixtures {

namespace {

// Cuts to ASize, then pads with NULs, so the result is always exactly ASize bytes: "Hi" with 4
// gives "Hi\0\0".
QByteArray Field(const QByteArray &AText, int ASize) { return AText.left(ASize).leftJustified(ASize, '\0'); }

QByteArray Utf16(const QString &AText, bool ABigEndian)
{
    QByteArray Bytes;
    for (QChar C : AText) {
        // Each 16-bit code unit is split into its two bytes, so a character outside the BMP comes
        // out as its surrogate pair.
        const char High = char(C.unicode() >> 8), Low = char(C.unicode() & 0xFF);
        Bytes.append(ABigEndian ? High : Low).append(ABigEndian ? Low : High);
    }
    return Bytes;
}

QByteArray Encoded(quint8 AEncoding, const QString &AText)
{
    // The ID3v2 encoding byte picks the form: 0 Latin-1, 1 UTF-16 little-endian after an FF FE
    // mark, 2 UTF-16 big-endian with no mark, and any other value UTF-8.
    switch (AEncoding) {
    case 0:
        return AText.toLatin1();
    case 1:
        return QByteArray("\xFF\xFE", 2) + Utf16(AText, false);
    case 2:
        return Utf16(AText, true);
    default:
        return AText.toUtf8();
    }
}

} // namespace

QByteArray Id3v1(const QByteArray &ATitle, const QByteArray &AArtist, const QByteArray &AAlbum, const QByteArray &AYear,
                 const QByteArray &AComment, quint8 ATrack, quint8 AGenre)
{
    // 3 + 30 + 30 + 30 + 4 = 97 bytes. The 30 comment bytes (or 28 + NUL + track) and the genre
    // byte bring the record to 128.
    QByteArray Record = "TAG" + Field(ATitle, 30) + Field(AArtist, 30) + Field(AAlbum, 30) + Field(AYear, 4);
    if (ATrack == 0)
        Record += Field(AComment, 30);
    else
        Record += Field(AComment, 28) + '\0' + char(ATrack);
    return Record + char(AGenre);
}

QByteArray SyncSafe(quint32 AValue)
{
    QByteArray Bytes(4, '\0');
    // Fills from the last byte, 7 bits at a time: 200 gives 00 00 01 48. Bits above the 28th are
    // dropped.
    for (int I = 3; I >= 0; --I, AValue >>= 7)
        Bytes[I] = char(AValue & 0x7F);
    return Bytes;
}

QByteArray BigEndian(quint32 AValue, int ABytes)
{
    QByteArray Bytes(ABytes, '\0');
    // Bits that do not fit are dropped: 0x01020304 in 3 bytes gives 02 03 04.
    for (int I = ABytes - 1; I >= 0; --I, AValue >>= 8)
        Bytes[I] = char(AValue & 0xFF);
    return Bytes;
}

QByteArray Frame(int AVersion, const char *AID, const QByteArray &AData, quint8 AFlags)
{
    // Version 2.2 headers have only the ID and a 3-byte size, with no flag bytes, so AFlags is
    // unused here.
    if (AVersion == 2)
        return QByteArray(AID) + BigEndian(quint32(AData.size()), 3) + AData;
    // Version 3 uses a plain big-endian size, and every other version a sync-safe one. The first
    // flag byte is always 0.
    const QByteArray Size = AVersion == 3 ? BigEndian(quint32(AData.size())) : SyncSafe(quint32(AData.size()));
    return QByteArray(AID) + Size + '\0' + char(AFlags) + AData;
}

QByteArray Text(quint8 AEncoding, const QString &AText) { return char(AEncoding) + Encoded(AEncoding, AText); }

QByteArray Comment(quint8 AEncoding, const QString &ADescription, const QString &AText)
{
    // The UTF-16 encodings end the description with two NULs, the others with one. The text itself
    // gets no terminator.
    const QByteArray Terminator = AEncoding == 1 || AEncoding == 2 ? QByteArray(2, '\0') : QByteArray(1, '\0');
    // An empty description is left out entirely, so with encoding 1 it also gets no FF FE mark
    // before its terminator.
    return char(AEncoding) + QByteArray("deu") +
           (ADescription.isEmpty() ? QByteArray() : Encoded(AEncoding, ADescription)) + Terminator +
           Encoded(AEncoding, AText);
}

QByteArray Tag(int AVersion, const QByteArray &ABody, quint8 AFlags)
{
    // The header holds "ID3", the major version, revision 0, the flags, and the body size as
    // sync-safe bytes, not counting these 10 header bytes.
    return "ID3" + QByteArray(1, char(AVersion)) + '\0' + char(AFlags) + SyncSafe(quint32(ABody.size())) + ABody;
}

QByteArray MpegHeader(quint8 AB1, quint8 AB2, quint8 AB3)
{
    return QByteArray("\xFF", 1) + char(AB1) + char(AB2) + char(AB3);
}

QByteArray Mpeg1Layer3Frame128(bool APadding, bool AMono)
{
    // 0xFB completes the sync and selects MPEG-1, Layer III, no CRC. 0x90 is bit rate index 9 (128
    // kbit/s) at 44100 Hz, and 0x92 adds the padding bit. 0xC0 sets channel mode mono. 144000 *
    // 128 / 44100 = 417.96, so the frame is 417 bytes, or 418 with padding.
    const QByteArray Header = MpegHeader(0xFB, APadding ? 0x92 : 0x90, AMono ? 0xC0 : 0x00);
    return Header + QByteArray((APadding ? 418 : 417) - 4, '\0');
}

QByteArray Mpeg1Layer3Frame(int ABitrateIndex)
{
    // Bit rates in kbit/s, indexed by the header's bit rate field.
    static constexpr int CRates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const QByteArray Header = MpegHeader(0xFB, quint8(ABitrateIndex << 4), 0x00);
    // Integer division truncates: index 14 gives 144000 * 320 / 44100 = 1044 bytes, so the header
    // is followed by 1040 zeros.
    return Header + QByteArray(144000 * CRates[ABitrateIndex] / 44100 - 4, '\0');
}

} // namespace Mp3Fixtures
