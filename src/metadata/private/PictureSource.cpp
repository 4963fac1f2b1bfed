#include "PictureSource.h"

#include <QFileInfo>

TPictureSource::TPictureSource(const QString &AFileName) : FFileName(AFileName) {}

TPictureSource::TPictureSource(const QString &AFileName, const QByteArray &ABytes)
    : FFileName(AFileName), FBytes(ABytes), FInMemory(true)
{
}

bool TPictureSource::Exists() const { return FInMemory || QFileInfo(FFileName).isFile(); }

bool TPictureSource::ProbeHeader(TImageHeader &AHeader) const
{
    return FInMemory ? ProbeImageBytes(FBytes, FFileName, AHeader) : ProbeImageFile(FFileName, AHeader);
}

const TPictureMetadata *TPictureSource::Metadata()
{
    if (!FRead)
        FRead = FInMemory ? ReadPictureMetadataBytes(FBytes, FMetadata) : ReadPictureMetadataFile(FFileName, FMetadata);
    return *FRead ? &FMetadata : nullptr;
}
