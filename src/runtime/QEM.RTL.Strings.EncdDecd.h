#pragma once

#include <QString>

class QIODevice;

// Base64 (standard alphabet, "=" padding) of every byte left in AInput, written to AOutput with a
// CR LF after every 76 output characters, also after the last group when it completes a line.
void Base64EncodeStream(QIODevice &AInput, QIODevice &AOutput);

// Decodes the Base64 text left in AInput into AOutput. Characters outside the alphabet (line
// breaks, blanks, anything else) are skipped; "=" ends a group early. Never fails on stray input.
void Base64DecodeStream(QIODevice &AInput, QIODevice &AOutput);

// The text's UTF-8 bytes (no byte-order mark) as Base64 text with its line breaks.
QString EncodeBase64(const QString &AText);

// Decodes a Base64 text and reads the bytes as UTF-8.
QString DecodeBase64(const QString &AText);
