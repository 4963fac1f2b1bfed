// Writes test pictures, EXIF and IPTC included through exiv2 (compiled without deprecation warnings:
// its 0.27 interface hands out std::auto_ptr).

#include "PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>

#include <cstdio>

namespace PictureFixtures {

namespace {

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and inverted at the
// end, as PNG chunks need. 0u - (Crc & 1u) is all ones when the low bit is set and zero otherwise,
// so the polynomial is XORed in without a branch.
uint32_t Crc32(const QByteArray &ABytes)
{
    uint32_t Crc = 0xFFFFFFFFu;
    for (const char C : ABytes) {
        Crc ^= uint8_t(C);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return ~Crc;
}

// The length field counts only the data, but the CRC covers the type and the data, not the length.
void PutPngChunk(QByteArray &APng, const char *AType, const QByteArray &AData)
{
    PutBE32(APng, uint32_t(AData.size()));
    const QByteArray TypeAndData = QByteArray(AType, 4) + AData;
    APng.append(TypeAndData);
    PutBE32(APng, Crc32(TypeAndData));
}

} // namespace

void PutBE16(QByteArray &ABytes, uint16_t AValue)
{
    // High byte first. PutBE32 calls this for the high half, then the low half, and the LE
    // appenders reverse both orders.
    ABytes.append(char(AValue >> 8));
    ABytes.append(char(AValue));
}

void PutBE32(QByteArray &ABytes, uint32_t AValue)
{
    PutBE16(ABytes, uint16_t(AValue >> 16));
    PutBE16(ABytes, uint16_t(AValue));
}

void PutLE16(QByteArray &ABytes, uint16_t AValue)
{
    ABytes.append(char(AValue));
    ABytes.append(char(AValue >> 8));
}

void PutLE32(QByteArray &ABytes, uint32_t AValue)
{
    PutLE16(ABytes, uint16_t(AValue));
    PutLE16(ABytes, uint16_t(AValue >> 16));
}

QByteArray MakePng(int AWidth, int AHeight, uint32_t APixelsPerMetre)
{
    QByteArray Png("\x89PNG\r\n\x1a\n", 8);
    QByteArray Header;
    // The 13-byte IHDR holds width, height, bit depth 8 and colour type 2 (truecolour RGB).
    PutBE32(Header, uint32_t(AWidth));
    PutBE32(Header, uint32_t(AHeight));
    Header.append(char(8)); // bits per sample
    Header.append(char(2)); // RGB
    // Compression, filter and interlace methods, all 0.
    Header.append(QByteArray(3, '\0'));
    PutPngChunk(Png, "IHDR", Header);
    if (APixelsPerMetre) {
        QByteArray Physical;
        // The same density on the X and Y axes, then unit byte 1 (metre).
        PutBE32(Physical, APixelsPerMetre);
        PutBE32(Physical, APixelsPerMetre);
        Physical.append(char(1)); // metre
        PutPngChunk(Png, "pHYs", Physical);
    }
    QByteArray Rows;
    // Each row is one filter-type byte followed by 3 bytes per pixel of mid-grey 0x80, so a 2 x 1
    // image gives 7 raw bytes.
    for (int Y = 0; Y < AHeight; ++Y) {
        Rows.append(char(0)); // no filter
        Rows.append(QByteArray(3 * AWidth, char(0x80)));
    }
    PutPngChunk(Png, "IDAT", qCompress(Rows).mid(4)); // qCompress puts the length before the zlib stream
    PutPngChunk(Png, "IEND", QByteArray());
    return Png;
}

QImage FilledImage(int AWidth, int AHeight, QImage::Format AFormat, int ADotsPerInch)
{
    QImage Image(AWidth, AHeight, AFormat);
    Image.fill(Qt::darkCyan);
    if (ADotsPerInch > 0) {
        // Rounds to the nearest pixels per metre: 72 dpi gives 2834.6, so 2835.
        const int PerMetre = int(ADotsPerInch / 0.0254 + 0.5);
        Image.setDotsPerMeterX(PerMetre);
        Image.setDotsPerMeterY(PerMetre);
    }
    return Image;
}

QByteArray MakeQtImage(const QImage &AImage, const char *AFormat, int AQuality)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, AFormat);
    // The default AQuality of -1 leaves the writer's own quality.
    Writer.setQuality(AQuality);
    // A failed write is only reported on stderr, and whatever reached the buffer is still
    // returned, possibly nothing.
    if (!Writer.write(AImage))
        std::fprintf(stderr, "image writer: %s\n", qPrintable(Writer.errorString()));
    return Bytes;
}

QString CommittedImage(const char *AName)
{
    // QUILLON_TEST_DATA is joined to the literal at compile time, so it must be a string literal.
    return QStringLiteral(QUILLON_TEST_DATA "/images/") + QLatin1String(AName);
}

bool WriteFile(const QString &AFileName, const QByteArray &ABytes)
{
    QFile File(AFileName);
    // False when the file cannot be opened or fewer bytes than given were written.
    return File.open(QIODevice::WriteOnly) && File.write(ABytes) == ABytes.size();
}

QByteArray ReadFile(const QString &AFileName)
{
    QFile File(AFileName);
    // An unreadable file and an empty file both give an empty array.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

namespace {

// The JPEG with an APP13 segment holding the IIM items, right after its start marker.
QByteArray WithIptcSegment(const QByteArray &AJpeg, const QByteArray &AItems)
{
    // A Photoshop resource block: "8BIM", resource ID 0x0404 (IPTC-NAA), an empty name padded to
    // two bytes, a 4-byte size, then the data padded to an even length.
    QByteArray Resource("8BIM\x04\x04\0\0", 8);
    PutBE32(Resource, uint32_t(AItems.size()));
    Resource += AItems;
    if (AItems.size() % 2)
        Resource.append('\0');
    const QByteArray Data = QByteArray("Photoshop 3.0\0", 14) + Resource;
    QByteArray Segment("\xFF\xED", 2);
    // The segment length counts its own 2 bytes and the data but not the FF ED marker.
    PutBE16(Segment, uint16_t(Data.size() + 2));
    // Inserted right after the SOI marker, ahead of every segment exiv2 wrote.
    return AJpeg.left(2) + Segment + Data + AJpeg.mid(2);
}

} // namespace

// Existing metadata is read first, so the library's write keeps it. Edits apply in list order, and
// the first one that fails ends with false, after earlier edits may already have been written.
// JPEG IPTC items are spliced in only after writeMetadata has written the file, so the library's
// write does not touch them.
bool WritePictureMetadata(const QString &AFileName, const QList<TMetaEdit> &AEdits)
{
    QByteArray Items;
    try {
        Exiv2::Image::AutoPtr Image = Exiv2::ImageFactory::open(QFile::encodeName(AFileName).toStdString());
        Image->readMetadata();
        Exiv2::ExifData &Exif = Image->exifData();
        for (const TMetaEdit &Edit : AEdits) {
            const std::string Key = Edit.Key.toStdString();
            if (Edit.Key.startsWith(QLatin1String("Iptc.")) && Image->mimeType() != "image/jpeg") {
                Exiv2::Value::AutoPtr Text = Exiv2::Value::create(Exiv2::string);
                Text->read(Edit.Value.toStdString());
                if (Image->iptcData().add(Exiv2::IptcKey(Key), Text.get()) != 0) {
                    std::fprintf(stderr, "could not add %s\n", Key.c_str());
                    return false;
                }
            } else if (Edit.Key.startsWith(QLatin1String("Iptc."))) {
                // Written by hand below: the library would refuse a second item of a dataset that
                // the standard does not let repeat, and pictures in the wild have them.
                const Exiv2::IptcKey IptcKey(Key);
                // One IIM dataset: tag marker 0x1C, record number, dataset number, a 2-byte
                // big-endian length, then the value bytes unconverted.
                Items.append(char(0x1C));
                Items.append(char(IptcKey.record()));
                Items.append(char(IptcKey.tag()));
                PutBE16(Items, uint16_t(Edit.Value.size()));
                Items.append(Edit.Value);
            } else if (Exif[Key].setValue(Edit.Value.toStdString()) != 0) {
                std::fprintf(stderr, "could not set %s to %s\n", Key.c_str(), Edit.Value.constData());
                return false;
            }
        }
        Image->writeMetadata();
    } catch (const Exiv2::AnyError &Error) {
        std::fprintf(stderr, "exiv2: %s\n", Error.what());
        return false;
    }
    // Without JPEG IPTC items the library's write is the final file. Otherwise the file is read
    // back and rewritten with the segment added.
    return Items.isEmpty() || WriteFile(AFileName, WithIptcSegment(ReadFile(AFileName), Items));
}

QString MakeJpeg(const QString &AFileName, const QList<TMetaEdit> &AEdits)
{
    if (!WriteFile(AFileName, MakeQtImage(FilledImage(64, 48, QImage::Format_RGB32), "JPEG")))
        return QString();
    // Metadata is written only when edits are given. Either failure returns an empty path, and the
    // file may still be left behind.
    if (!AEdits.isEmpty() && !WritePictureMetadata(AFileName, AEdits))
        return QString();
    return AFileName;
}

QByteArray Utf16LeByteList(const QString &AText)
{
    QByteArray List;
    // The appended QChar(0) gives the terminating NUL. Each code unit is written low byte first as
    // decimals, so "é" (U+00E9) gives "233 0 0 0".
    for (const QChar C : AText + QChar(0)) {
        if (!List.isEmpty())
            List.append(' ');
        List.append(QByteArray::number(C.unicode() & 0xFF) + ' ' + QByteArray::number(C.unicode() >> 8));
    }
    return List;
}

} // namespace PictureFixtures
