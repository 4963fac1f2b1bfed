// The ID3v2 tag reader on any bytes: header, extended header, unsynchronisation, the frame loop, and
// the text and comment decoding of every frame read.

#include "Mp3FileUtils.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TID3v2Tag Tag;
    const TMP3Error Result = Tag.ReadFromStream(Buffer);
    if (Result == MP3ERR_None && !Tag.Exists())
        __builtin_trap();
    // Frames hold only bytes of the input: their data together never exceeds it.
    qsizetype Total = 0;
    for (const auto &Frame : Tag.Frames()) {
        Total += Frame->Data().size();
        Frame->GetText();
        QString Language, Description, Text;
        Frame->GetCommentsLyrics(Language, Description, Text);
    }
    if (Total > qsizetype(ASize))
        __builtin_trap();
    for (TFrameIDs ID : {IDv2_ARTIST, IDv2_TITEL, IDv2_ALBUM, IDv2_YEAR, IDv2_TRACK, IDv2_COMPOSER,
                         IDv2_BANDACCOMPANIMENT, IDv2_PARTOFASET})
        Tag.GetText(ID);
    Tag.Genre();
    Tag.Comment();
    return 0;
}
