// The entries of an Outlook properties stream: any bytes after a header of 32, 24 or 8 bytes (the first
// input byte picks which), each entry read by its type.

#include "smmsg.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    if (ASize == 0)
        return 0;
    constexpr int CHeaders[] = {32, 24, 8};
    const QByteArray Bytes(reinterpret_cast<const char *>(AData + 1), qsizetype(ASize - 1));
    TSMMSGFile Message;
    TMSGProperty &Stream = Message.Properties().Add(0);
    TSMMSGFile::ReadPropertiesStream(Bytes, CHeaders[AData[0] % 3], Stream);
    const TMSGProperties &Entries = Stream.SubProperties();
    for (int I = 0; I < Entries.Count(); ++I)
        Entries.Item(I).ValueAsString();
    Message.GetMessageDate();
    return 0;
}
