// A zip package read from memory: libzip opens it, the reader takes the property parts (up to the
// part size limit) and searches them.

#include "QEM.RTL.Meta.Document.h"
#include "ReaderModule.h"
#include "ZipArchive.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The readers module is loaded before the first input, so its coverage counts from the start.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ReaderFunctions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TZipArchive Archive;
    Archive.OpenMemory(Bytes);
    TDocumentInfo Info;
    Info.LoadFromPackage(Archive);
    return 0;
}
