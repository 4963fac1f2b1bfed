// The EXIF and IPTC readers on a picture held in memory: exiv2 reads the blocks, the readers turn
// the entries into their display texts.

#include "PictureMetadata.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InitPictureMetadataLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TPictureMetadata Metadata;
    ReadPictureMetadataBytes(Bytes, Metadata);
    return 0;
}
