// The picture header probe on any bytes, with each file-name hint that changes what it accepts.

#include "ImageProbe.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    for (const char *Hint : {"", "x.tga", "x.wmf"}) {
        TImageHeader Header;
        if (ProbeImageBytes(Bytes, QString::fromLatin1(Hint), Header) && Header.Format == ifUnknown)
            __builtin_trap(); // a recognised picture always names its format
    }
    return 0;
}
