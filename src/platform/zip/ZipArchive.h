#pragma once

// Reading named parts of zip archives (Office Open XML, XPS and OpenDocument packages) on libzip, in the
// readers module (loaded on the first archive; when it cannot be loaded no archive opens). A part is read
// whole into memory, and only up to a size the caller allows: a part that unpacks to more is not read,
// whatever its directory entry claims.

#include <QByteArray>
#include <QString>

struct TReaderFunctions;
struct TZipHandle;

enum TZipReadResult {
    zrRead,     // the part's bytes are in AData
    zrMissing,  // no part of that name
    zrTooLarge, // the part unpacks to more than the allowed size
    zrFailed    // damaged, encrypted, or compressed in a way the library cannot unpack
};

class TZipArchive final {
public:
    TZipArchive() = default;
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    // False when the file cannot be read or is no zip archive. An open archive is closed first.
    bool OpenFile(const QString &AFileName);
    // The same for an archive held in memory (the bytes are copied).
    bool OpenMemory(const QByteArray &ABytes);
    void Close();
    bool IsOpen() const { return FArchive != nullptr; }

    // Part names are compared without regard to case, as packages name their parts.
    bool Contains(const QString &AName) const;
    TZipReadResult Read(const QString &AName, QByteArray &AData, qint64 AMaxSize) const;

private:
    // The archive as the readers module holds it, released by the module that opened it.
    const TReaderFunctions *FFunctions = nullptr;
    TZipHandle *FArchive = nullptr;
};
