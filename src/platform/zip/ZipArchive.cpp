#include "ZipArchive.h"

#include <QFile>

#include <zip.h>

#include <algorithm>

namespace {

zip_int64_t Locate(zip_t *AArchive, const QString &AName)
{
    if (!AArchive || AName.contains(QChar(0)))
        return -1;
    return zip_name_locate(AArchive, AName.toUtf8().constData(), ZIP_FL_NOCASE);
}

} // namespace

TZipArchive::~TZipArchive() { Close(); }

bool TZipArchive::OpenFile(const QString &AFileName)
{
    Close();
    int Error = 0;
    FArchive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY, &Error);
    return FArchive != nullptr;
}

bool TZipArchive::OpenMemory(const QByteArray &ABytes)
{
    Close();
    FBytes = ABytes;
    zip_error_t Error;
    zip_error_init(&Error);
    zip_source_t *Source = zip_source_buffer_create(FBytes.constData(), zip_uint64_t(FBytes.size()), 0, &Error);
    if (Source) {
        FArchive = zip_open_from_source(Source, ZIP_RDONLY, &Error);
        // Without an archive the source is still ours.
        if (!FArchive)
            zip_source_free(Source);
    }
    zip_error_fini(&Error);
    if (!FArchive)
        FBytes.clear();
    return FArchive != nullptr;
}

void TZipArchive::Close()
{
    // Opened for reading only, so there is nothing to write back.
    if (FArchive)
        zip_discard(FArchive);
    FArchive = nullptr;
    FBytes.clear();
}

bool TZipArchive::Contains(const QString &AName) const { return Locate(FArchive, AName) >= 0; }

TZipReadResult TZipArchive::Read(const QString &AName, QByteArray &AData, qint64 AMaxSize) const
{
    AData.clear();
    const zip_int64_t Index = Locate(FArchive, AName);
    if (Index < 0)
        return zrMissing;
    zip_stat_t Stat;
    zip_stat_init(&Stat);
    if (zip_stat_index(FArchive, zip_uint64_t(Index), 0, &Stat) != 0)
        return zrFailed;
    if ((Stat.valid & ZIP_STAT_SIZE) && Stat.size > zip_uint64_t(AMaxSize))
        return zrTooLarge;
    zip_file_t *File = zip_fopen_index(FArchive, zip_uint64_t(Index), 0);
    if (!File)
        return zrFailed;
    // The directory's size may lie: read at most one byte more than allowed to tell.
    QByteArray Data;
    TZipReadResult Result = zrRead;
    char Buffer[1 << 16];
    for (;;) {
        const qint64 Room = AMaxSize + 1 - Data.size();
        const zip_int64_t Got = zip_fread(File, Buffer, zip_uint64_t(std::min<qint64>(Room, sizeof Buffer)));
        if (Got < 0) {
            Result = zrFailed;
            break;
        }
        if (Got == 0)
            break;
        Data.append(Buffer, qsizetype(Got));
        if (Data.size() > AMaxSize) {
            Result = zrTooLarge;
            break;
        }
    }
    // Closing checks the part's checksum once it was read to its end.
    if (zip_fclose(File) != 0 && Result == zrRead)
        Result = zrFailed;
    if (Result == zrRead)
        AData = std::move(Data);
    return Result;
}
