// The picture readers on a picture held in memory: the header probe or the metadata library for the
// image values, exiv2 for the EXIF and IPTC blocks (the IPTC items from the block itself where the
// file has one), and the readers turning the entries into their display texts.

#include "PictureMetadata.h"
#include "QEM.RTL.Meta.Utils.h"
#include "QEM.RTL.Translation.h"
#include "private/PictureSource.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *AArgc, char ***AArgv)
{
    static QCoreApplication App(*AArgc, *AArgv);
    CreateLanguageManager();
    CreateMetaReaders(); // the readers' locks and tables
    // The readers module with exiv2, loaded before the first input so its coverage counts from the start.
    InitPictureMetadataLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    TPictureSource Source(QStringLiteral("picture.jpg"), Bytes);
    TImageInfo Image;
    TExifInfo Exif;
    TIptcInfo Iptc;
    Image.LoadFromSource(Source);
    Exif.LoadFromSource(Source);
    Iptc.LoadFromSource(Source);
    TMetaInfo::ApplyExifSize(Image, Exif);
    TMetaInfo::PhotoDateOf(Exif, Iptc);
    return 0;
}
