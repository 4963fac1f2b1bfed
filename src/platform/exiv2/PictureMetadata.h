#pragma once

// The EXIF and IPTC blocks of a picture and the pixel size of camera raw and HEIF files, read by the
// exiv2 library in the readers module (loaded on the first read). Values are handed on as the file stores
// them: texts as their raw bytes, numbers as numbers; turning them into display texts is the readers' job.
// Nothing here throws: a file the library cannot read gives false and empty values, and so does every
// file when the module cannot be loaded.

#include "IptcBlock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

struct TExifValues {
    bool Present = false; // the file holds an EXIF block with at least one entry

    // ASCII entries up to their first NUL.
    QByteArray DateTimeOriginal;
    QByteArray Make;
    QByteArray Model;
    QByteArray Artist;
    QByteArray ImageDescription;
    QByteArray Copyright;
    // The whole UserComment entry: an 8-byte character-code prefix, then the comment.
    QByteArray UserComment;
    bool BigEndian = false; // byte order of the block (UserComment in "UNICODE")
    // The Windows-specific entries: UTF-16LE bytes.
    QByteArray XPAuthor;
    QByteArray XPComment;
    QByteArray XPKeywords;
    QByteArray XPSubject;
    QByteArray XPTitle;

    int64_t PixelWidth = 0;
    int64_t PixelHeight = 0;
    double XResolution = 0;
    double YResolution = 0;
    int64_t ResolutionUnit = 2; // 2 inch, 3 centimetre
    int64_t Flash = -1;         // -1: not recorded
    double FNumber = 0;
    double ExposureTime = 0;
    int64_t ISOSpeed = 0;
    bool ISOSpeedReadError = false; // the entry exists but holds no number
    double FocalLength = 0;
    int64_t FocalLength35mm = 0;
    double MaxApertureValue = 0;
    double SubjectDistance = 0;
    int64_t MeteringMode = -1; // -1: not recorded
    bool HasRating = false;
    int64_t Rating = 0;
};

struct TPictureMetadata {
    // Pixel size as the library reads it from the picture (0 when it does not know it).
    int64_t PixelWidth = 0;
    int64_t PixelHeight = 0;
    TExifValues Exif;
    // In file order. Taken from the IIM block itself where the file has one in a JPEG or TIFF (so a
    // repeated dataset keeps every item), else as the library lists them.
    QList<TIptcItem> Iptc;
};

// Loads the readers module now rather than on the first read. Loading it enables HEIF/CR3 support,
// prepares the XMP parser and mutes the library's log, once, whichever thread comes first.
void InitPictureMetadataLibrary();

// Reads a file or an image held in memory. False when the library cannot read it (unknown format,
// damaged data, any error); AData then holds what was read before the failure, usually nothing.
bool ReadPictureMetadataFile(const QString &AFileName, TPictureMetadata &AData);
bool ReadPictureMetadataBytes(const QByteArray &ABytes, TPictureMetadata &AData);
