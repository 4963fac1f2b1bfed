// Whole files on disk through the picture readers the way the scan reads them: the bytes are written to a
// file with a picture name and handed to the entry's metadata load, which chooses the readers by the name
// and lets the image, EXIF and IPTC readers share one parse of the file. The name's extension follows the
// input's length, so one input always takes the same way and the picture kinds the name decides on
// (camera raw and HEIF go to the metadata library first) all get their share.

#include "PictureMetadata.h"
#include "QEM.RTL.Meta.Utils.h"
#include "QEM.RTL.Translation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *CExtensions[] = {".jpg", ".png", ".tif", ".gif", ".cr2", ".nef", ".heic", ".bmp", ".dng"};

QTemporaryDir *Folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *AArgc, char ***AArgv)
{
    static QCoreApplication App(*AArgc, *AArgv);
    CreateLanguageManager();
    CreateMetaReaders(); // the readers' locks and tables
    InitPictureMetadataLibrary();
    static QTemporaryDir Dir;
    if (!Dir.isValid()) {
        std::fprintf(stderr, "no temporary folder for the input files\n");
        std::exit(1);
    }
    Folder = &Dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize)
{
    const size_t Kinds = sizeof(CExtensions) / sizeof(CExtensions[0]);
    const QString Name = Folder->filePath(QStringLiteral("input") + QLatin1String(CExtensions[ASize % Kinds]));
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        File.write(reinterpret_cast<const char *>(AData), qint64(ASize)) != qint64(ASize))
        std::abort();
    File.close();
    TMetaInfo Meta;
    Meta.LoadFromFile(Name);
    File.remove();
    return 0;
}
