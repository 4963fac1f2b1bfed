#pragma once

// One picture as the image, EXIF and IPTC readers see it: a file, or bytes held in memory under a
// name. The metadata library reads it at most once, when the first reader asks, so the three readers
// of one file share a single parse. A JPEG file is read once up to its first scan (where every header
// and metadata segment lies), and the probe and the library both work on that copy.

#include "ImageProbe.h"
#include "PictureMetadata.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TPictureSource final {
public:
    explicit TPictureSource(const QString &AFileName);
    TPictureSource(const QString &AFileName, const QByteArray &ABytes);
    TPictureSource(const TPictureSource &) = delete;
    TPictureSource &operator=(const TPictureSource &) = delete;

    const QString &FileName() const { return FFileName; }
    // A file that exists (not a folder), or bytes in memory; asked once.
    bool Exists();
    // The header probe's values; false when the probe does not know the content.
    bool ProbeHeader(TImageHeader &AHeader);
    // The metadata library's values, read on the first call; null when the library cannot read the
    // picture.
    const TPictureMetadata *Metadata();

private:
    // Whether the reads work on bytes in memory: the source's own, or the head of a JPEG file up to its
    // scan (read on the first call). Other files, and JPEGs with an unusually long head, are read
    // from the file.
    bool UsesBytes();

    QString FFileName;
    QByteArray FBytes;
    bool FInMemory = false;
    std::optional<bool> FExists;
    std::optional<bool> FHeadLoaded;
    std::optional<bool> FRead;
    TPictureMetadata FMetadata;
};
