#pragma once

// The transfer encodings of Internet mail: quoted-printable and Base64 to bytes, and the Windows-1252
// bytes of texts read from 8-bit mail lines.

#include <QByteArray>
#include <QString>

// A character as its Windows-1252 byte ("?" for a character the code page lacks), and a text's bytes.
char Windows1252Byte(QChar AChar);
QByteArray EncodeWindows1252(QStringView AText);

// Quoted-printable: trailing blanks and tabs are dropped, "=XX" (one or two hexadecimal digits) gives
// that byte, "=" before a line break or any other character is a soft line break. With
// AUnderscoreIsBlank (encoded words) "_" stands for a blank.
QByteArray DecodeQuotedPrintable(QStringView AText, bool AUnderscoreIsBlank);

// Base64 in groups of four characters; line breaks are skipped, a shorter rest is ignored, "=" in the
// third or fourth place ends a group early.
QByteArray DecodeBase64(QStringView AText);
