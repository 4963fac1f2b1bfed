// The ID3v1 record reader on any bytes: the record is taken from the last 128 bytes.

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
    TID3v1Tag Tag;
    const TMP3Error Result = Tag.ReadFromStream(Buffer);
    if ((Result == MP3ERR_None) != Tag.Exists())
        __builtin_trap();
    // Texts never outgrow their fields: 30 bytes, each one character of Windows-1252.
    for (const QString &Text : {Tag.Title(), Tag.Artist(), Tag.Album(), Tag.Comment()})
        if (Text.size() > 30)
            __builtin_trap();
    if (Tag.Year().size() > 4 || Tag.Track().size() > 3)
        __builtin_trap();
    Tag.Genre();
    return 0;
}
