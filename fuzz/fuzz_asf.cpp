// The WMA reader on a file held in memory: the walk of the ASF header with its attribute list (content
// description, extended content descriptors, metadata and metadata-library records), and the audio
// values made from them.

#include "AsfHeader.h"
#include "QEM.RTL.Meta.Utils.h"
#include "QEM.RTL.Meta.WMA.h"
#include "QEM.RTL.Translation.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *AArgc, char ***AArgv)
{
    static QCoreApplication App(*AArgc, *AArgv);
    CreateLanguageManager();
    CreateMetaReaders(); // the readers' locks, the WMA lock among them
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    const Asf::THeader Header = Asf::ReadHeader(Buffer);
    for (const Asf::TAttribute &Attribute : Header.Attributes.Items)
        (void)Attribute.Text();
    TWmaInfo Info;
    Info.LoadFromDevice(Buffer);
    return 0;
}
