#pragma once

// Byte builders for the MP3 reader tests: ID3v1 records, ID3v2 frames and tags, and MPEG audio frame
// headers, each built from the layout of the format.

#include <QByteArray>
#include <QString>

namespace Mp3Fixtures {

// A 128-byte ID3v1 record. ATrack 0 leaves version 1.0 with a 30-byte comment; otherwise byte 125
// is 0 and byte 126 the track (version 1.1, 28-byte comment). Texts are taken as bytes, cut or
// padded with zeros to their field.
QByteArray Id3v1(const QByteArray &ATitle, const QByteArray &AArtist, const QByteArray &AAlbum, const QByteArray &AYear,
                 const QByteArray &AComment, quint8 ATrack, quint8 AGenre);

// A size as 4 bytes of 7 bits each, most significant first.
QByteArray SyncSafe(quint32 AValue);
QByteArray BigEndian(quint32 AValue, int ABytes = 4);

// A frame of version AVersion (2, 3 or 4) with the size field of that version and the format flag
// byte AFlags (versions 2.3 and 2.4).
QByteArray Frame(int AVersion, const char *AID, const QByteArray &AData, quint8 AFlags = 0);
// The data of a text frame: the encoding byte and the text in that encoding (1 with FF FE).
QByteArray Text(quint8 AEncoding, const QString &AText);
// The data of a comment frame: encoding, language "deu", description, its terminator and the text.
QByteArray Comment(quint8 AEncoding, const QString &ADescription, const QString &AText);

// An ID3v2 tag: the 10-byte header with the flags and the body's size, then the body.
QByteArray Tag(int AVersion, const QByteArray &ABody, quint8 AFlags = 0);

// A 4-byte MPEG audio frame header.
QByteArray MpegHeader(quint8 AB1, quint8 AB2, quint8 AB3);
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz: 417 bytes, 418 with the padding bit.
QByteArray Mpeg1Layer3Frame128(bool APadding = false, bool AMono = false);
// MPEG-1 Layer III, 44100 Hz, stereo, at the bit rate of index 1 (32 kbit/s) to 14 (320 kbit/s): a
// header and zeros, 144000 * bit rate / 44100 bytes.
QByteArray Mpeg1Layer3Frame(int ABitrateIndex);

} // namespace Mp3Fixtures
