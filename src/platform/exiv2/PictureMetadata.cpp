/*
 * Passes each picture read to the readers module's function table and resets the output first, so
 * a failed read or an unloadable module leaves default values.
 */
#include "PictureMetadata.h"

#include "ReaderFunctions.h"
#include "ReaderModule.h"

// Called only to load the module now; the returned table is discarded.
void InitPictureMetadataLibrary() { ReaderFunctions(); }

bool ReadPictureMetadataFile(const QString &AFileName, TPictureMetadata &AData)
{
    AData = TPictureMetadata();
    const TReaderFunctions *Functions = ReaderFunctions();
    return Functions && Functions->PictureReadFile(AFileName, AData);
}

bool ReadPictureMetadataBytes(const QByteArray &ABytes, TPictureMetadata &AData)
{
    AData = TPictureMetadata();
    const TReaderFunctions *Functions = ReaderFunctions();
    return Functions && Functions->PictureReadBytes(ABytes, AData);
}
