#include "ReaderLibraries.h"

#include "NativeNames.h"
#include "ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

// An open archive. One opened from memory reads the bytes held here; they must live as long as it.
struct TZipHandle {
    zip_t *Archive = nullptr;
    QByteArray Bytes;
};

namespace {

zip_int64_t Locate(zip_t *AArchive, const QString &AName)
{
    if (!AArchive || AName.contains(QChar(0)))
        return -1;
    return zip_name_locate(AArchive, AName.toUtf8().constData(), ZIP_FL_NOCASE);
}

} // namespace

namespace Readers {

TZipHandle *ZipOpenFile(const QString &AFileName)
{
    int Error = 0;
    zip_t *Archive = zip_open(TextToNativeName(AFileName).constData(), ZIP_RDONLY, &Error);
    return Archive ? new TZipHandle{Archive, QByteArray()} : nullptr;
}

TZipHandle *ZipOpenMemory(const QByteArray &ABytes)
{
    auto Handle = std::make_unique<TZipHandle>();
    Handle->Bytes = ABytes;
    zip_error_t Error;
    zip_error_init(&Error);
    zip_source_t *Source =
        zip_source_buffer_create(Handle->Bytes.constData(), zip_uint64_t(Handle->Bytes.size()), 0, &Error);
    if (Source) {
        Handle->Archive = zip_open_from_source(Source, ZIP_RDONLY, &Error);
        // Without an archive the source is still ours.
        if (!Handle->Archive)
            zip_source_free(Source);
    }
    zip_error_fini(&Error);
    return Handle->Archive ? Handle.release() : nullptr;
}

void ZipClose(TZipHandle *AArchive)
{
    // Opened for reading only, so there is nothing to write back.
    if (AArchive && AArchive->Archive)
        zip_discard(AArchive->Archive);
    delete AArchive;
}

bool ZipContains(const TZipHandle *AArchive, const QString &AName)
{
    return AArchive && Locate(AArchive->Archive, AName) >= 0;
}

int ZipRead(const TZipHandle *AArchive, const QString &AName, QByteArray &AData, qint64 AMaxSize)
{
    AData.clear();
    if (!AArchive)
        return zrMissing;
    zip_t *Archive = AArchive->Archive;
    const zip_int64_t Index = Locate(Archive, AName);
    if (Index < 0)
        return zrMissing;
    zip_stat_t Stat;
    zip_stat_init(&Stat);
    if (zip_stat_index(Archive, zip_uint64_t(Index), 0, &Stat) != 0)
        return zrFailed;
    if ((Stat.valid & ZIP_STAT_SIZE) && Stat.size > zip_uint64_t(AMaxSize))
        return zrTooLarge;
    zip_file_t *File = zip_fopen_index(Archive, zip_uint64_t(Index), 0);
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

} // namespace Readers
