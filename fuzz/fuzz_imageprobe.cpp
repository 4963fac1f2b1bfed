// The picture header probe and the IPTC block reader on any bytes, with each file-name hint that
// changes what the probe accepts.

#include "ImageProbe.h"
#include "IptcBlock.h"

#include <QBuffer>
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
    const qint64 Head = JpegHeadLength(Bytes);
    if (Head > qint64(ASize))
        __builtin_trap();
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    const QByteArray Resources = JpegPhotoshopResources(Buffer);
    SplitIptcBlock(IptcBlockOfPhotoshopResources(Resources));
    SplitIptcBlock(IptcBlockOfPhotoshopResources(Bytes));
    SplitIptcBlock(Bytes);
    return 0;
}
