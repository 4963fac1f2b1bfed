/*
 * Wraps an archive handle obtained from a table of reader functions. Each open first closes any
 * previous archive, fetches the table again and asks it for a handle. Later calls go through that
 * same table and do nothing, or report zrMissing, while no archive is open.
 */
#include "ZipArchive.h"

#include "ReaderFunctions.h"
#include "ReaderModule.h"

TZipArchive::~TZipArchive() { Close(); }

bool TZipArchive::OpenFile(const QString &AFileName)
{
    Close();
    // When no function table is available, the archive stays closed and the open returns false.
    FFunctions = ReaderFunctions();
    if (FFunctions)
        FArchive = FFunctions->ZipOpenFile(AFileName);
    return FArchive != nullptr;
}

bool TZipArchive::OpenMemory(const QByteArray &ABytes)
{
    Close();
    FFunctions = ReaderFunctions();
    if (FFunctions)
        FArchive = FFunctions->ZipOpenMemory(ABytes);
    return FArchive != nullptr;
}

void TZipArchive::Close()
{
    // FFunctions is always set when FArchive is, since a handle only ever comes from it.
    if (FArchive)
        FFunctions->ZipClose(FArchive);
    FArchive = nullptr;
}

bool TZipArchive::Contains(const QString &AName) const { return FArchive && FFunctions->ZipContains(FArchive, AName); }

TZipReadResult TZipArchive::Read(const QString &AName, QByteArray &AData, qint64 AMaxSize) const
{
    // AData is emptied first, so with no archive open it stays empty. The reader's integer result
    // is then cast to TZipReadResult as it stands.
    AData.clear();
    if (!FArchive)
        return zrMissing;
    return static_cast<TZipReadResult>(FFunctions->ZipRead(FArchive, AName, AData, AMaxSize));
}
