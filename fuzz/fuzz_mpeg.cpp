// The MPEG audio frame search on any bytes: header parse, Xing and VBRI headers, confirmation by the
// next frame, and the bit-rate and play-time arithmetic.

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
    TMpegInfo Info;
    if (Info.LoadFromStream(Buffer) == MP3ERR_None) {
        // An accepted frame lies in the data, with a bit rate to divide by.
        if (Info.FfirstHeaderPosition < 0 || Info.FfirstHeaderPosition + 4 > qint64(ASize) || Info.Fbitrate == 0 ||
            Info.Fdauer < 0 || Info.Fframes <= 0 || !Info.Fvalid)
            __builtin_trap();
    } else if (Info.Fvalid) {
        __builtin_trap();
    }
    return 0;
}
