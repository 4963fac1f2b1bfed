#pragma once

#include <QByteArray>
#include <QString>

// Text files and legacy byte strings. Everything we write is UTF-8 without a byte-order mark;
// everything we read may come from elsewhere: a byte-order mark is honoured, UTF-8 is expected,
// and bytes that do not form UTF-8 are taken as Windows-1252, the 8-bit code page such files
// were usually written in.

// The bytes of a text as written to our files: UTF-8, no byte-order mark.
QByteArray TextToFileBytes(const QString &AText);

// Reads file bytes: a UTF-8 byte-order mark is skipped, a UTF-16 one (LE or BE) selects UTF-16;
// otherwise valid UTF-8 sequences are decoded as UTF-8 and every other byte as Windows-1252.
QString TextFromFileBytes(const QByteArray &ABytes);

// Well-formed UTF-8 sequences as UTF-8, every other byte as Windows-1252; no byte-order mark rules.
QString DecodeUtf8Or1252(const QByteArray &ABytes);

// UTF-16 code units in the given byte order; an odd last byte is dropped.
QString DecodeUtf16Bytes(const QByteArray &ABytes, bool ABigEndian);

// Decodes bytes that are known to be Windows-1252 (legacy 8-bit metadata without a charset).
// The five bytes the code page leaves undefined map to the control characters of the same value.
QString DecodeWindows1252(const QByteArray &ABytes);

// Writes the text as UTF-8 without a byte-order mark through a save file, so a failed write
// leaves the old file as it was. Returns false when the file could not be written.
bool WriteTextFile(const QString &AFileName, const QString &AText);

// Reads a whole text file by the rules of TextFromFileBytes. Returns false (and an empty text)
// when the file cannot be read.
bool ReadTextFile(const QString &AFileName, QString &AText);
