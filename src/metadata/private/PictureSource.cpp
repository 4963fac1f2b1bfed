/*
 * Gives the reads of one picture a single source: either bytes handed in, or a file whose JPEG
 * head may be loaded once into memory. UsesBytes decides whether ProbeHeader and Metadata read
 * those bytes or the file. Exists, UsesBytes and Metadata each compute their answer once and keep
 * it in an optional.
 */
#include "PictureSource.h"

#include "NativeNames.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A JPEG head is read in steps from this size up; heads longer than the limit (huge embedded
// previews) are left to the file-based reads.
constexpr qint64 CFirstHeadRead = 64 * 1024;
constexpr qint64 CMaxHead = 4 * 1024 * 1024;

} // namespace

TPictureSource::TPictureSource(const QString &AFileName) : FFileName(AFileName) {}

TPictureSource::TPictureSource(const QString &AFileName, const QByteArray &ABytes)
    : FFileName(AFileName), FBytes(ABytes), FInMemory(true)
{
}

bool TPictureSource::Exists()
{
    if (!FExists)
        FExists = FInMemory || IsNativeFile(FFileName);
    return *FExists;
}

bool TPictureSource::UsesBytes()
{
    if (FInMemory)
        return true;
    if (FHeadLoaded)
        return *FHeadLoaded;
    // This is set before the file is opened, so a failing open is remembered as no head too.
    FHeadLoaded = false;
    QFile File;
    if (!OpenNativeFile(File, FFileName))
        return false;
    FBytes = File.read(CFirstHeadRead);
    // JpegHeadLength below zero ends the search without a head, above zero means the whole head is
    // in FBytes, and zero asks for more. Each read doubles the buffer: 64 KiB, 128 KiB, and so on
    // up to 4 MiB.
    for (;;) {
        const qint64 Length = JpegHeadLength(FBytes);
        if (Length < 0)
            break;
        if (Length > 0) {
            FHeadLoaded = true;
            break;
        }
        if (File.atEnd() || FBytes.size() >= CMaxHead)
            break;
        const QByteArray More = File.read(FBytes.size());
        if (More.isEmpty())
            break;
        FBytes += More;
    }
    // Without a whole head the partial bytes are dropped, and the file-based reads are used.
    if (!*FHeadLoaded)
        FBytes.clear();
    return *FHeadLoaded;
}

bool TPictureSource::ProbeHeader(TImageHeader &AHeader)
{
    return UsesBytes() ? ProbeImageBytes(FBytes, FFileName, AHeader) : ProbeImageFile(FFileName, AHeader);
}

const TPictureMetadata *TPictureSource::Metadata()
{
    if (!FRead)
        FRead =
            UsesBytes() ? ReadPictureMetadataBytes(FBytes, FMetadata) : ReadPictureMetadataFile(FFileName, FMetadata);
    return *FRead ? &FMetadata : nullptr;
}
