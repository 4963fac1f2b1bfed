#pragma once

// One picture as the image, EXIF and IPTC readers see it: a file, or bytes held in memory under a
// name. The metadata library reads it at most once, when the first reader asks, so the three readers
// of one file share a single parse.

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
    // A file that exists (not a folder), or bytes in memory.
    bool Exists() const;
    // The header probe's values; false when the probe does not know the content.
    bool ProbeHeader(TImageHeader &AHeader) const;
    // The metadata library's values, read on the first call; null when the library cannot read the
    // picture.
    const TPictureMetadata *Metadata();

private:
    QString FFileName;
    QByteArray FBytes;
    bool FInMemory = false;
    std::optional<bool> FRead;
    TPictureMetadata FMetadata;
};
