// The FLAC reader on a file held in memory: the metadata block walk with the stream information, the
// Vorbis comment and the picture blocks, and the audio values made from them.

#include "FLACfile.h"
#include "QEM.RTL.Meta.FLAC.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TFLACfile Flac;
    if (Flac.ReadFromDevice(Buffer)) {
        volatile uint16_t BitRate = Flac.BitRate();
        (void)BitRate;
    }
    TFlacInfo Info;
    Info.LoadFromDevice(Buffer);
    return 0;
}
