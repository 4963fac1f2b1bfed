#pragma once

// Pictures made by the tests: byte builders for headers that no tool writes the way a test needs,
// Qt-written JPEG, PNG, BMP and ICO files, and EXIF and IPTC entries written onto a file through
// exiv2, the way a camera or a photo tool stores them.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

namespace PictureFixtures {

// Big- and little-endian appenders.
void PutBE16(QByteArray &ABytes, uint16_t AValue);
void PutBE32(QByteArray &ABytes, uint32_t AValue);
void PutLE16(QByteArray &ABytes, uint16_t AValue);
void PutLE32(QByteArray &ABytes, uint32_t AValue);

// A valid 8-bit RGB PNG of the given size, written from our own bytes: with a pHYs chunk of
// APixelsPerMetre in both directions (unit metre), or without one when APixelsPerMetre is 0.
QByteArray MakePng(int AWidth, int AHeight, uint32_t APixelsPerMetre = 0);

// A picture written by Qt's own image writer ("JPEG", "PNG", "BMP", "ICO").
QByteArray MakeQtImage(const QImage &AImage, const char *AFormat, int AQuality = -1);
QImage FilledImage(int AWidth, int AHeight, QImage::Format AFormat, int ADotsPerInch = 0);

// The path of a committed fixture in tests/data/images.
QString CommittedImage(const char *AName);

bool WriteFile(const QString &AFileName, const QByteArray &ABytes);
QByteArray ReadFile(const QString &AFileName);

// One entry for WritePictureMetadata: an exiv2 key ("Exif.Photo.Flash", "Iptc.Application2.City",
// "Iptc.Envelope.CharacterSet") and its value in exiv2's text form ("16", "28/10", "charset=Unicode
// Grüße", the byte list "72 0 105 0" of an XP entry). IPTC entries of a JPEG go into a Photoshop
// segment in the given order, so a key may repeat; their value bytes are stored as they stand. Other
// formats get their IPTC entries through the library (no repeats).
struct TMetaEdit {
    QString Key;
    QByteArray Value;
};

// Writes the entries onto the picture file; false (with the library's message on stderr) on failure.
bool WritePictureMetadata(const QString &AFileName, const QList<TMetaEdit> &AEdits);

// A 64 x 48 RGB JPEG written by Qt at AFileName, with the entries written onto it; empty on failure.
QString MakeJpeg(const QString &AFileName, const QList<TMetaEdit> &AEdits = {});

// The exiv2 byte list of a text as UTF-16LE with its terminating NUL ("H" gives "72 0 0 0").
QByteArray Utf16LeByteList(const QString &AText);

} // namespace PictureFixtures
