#pragma once

// A write buffer in front of an export file: the many short lines of a writer cost one file write per buffer.

#include <QByteArray>

#include <cstddef>

class TfrxExportFile;

class TCachedStream final {
public:
    // AFreeTarget: the cached stream owns the target and frees it when it is destroyed.
    TCachedStream(TfrxExportFile *ATarget, bool AFreeTarget);
    // Writes out what is left in the buffer (a write error is lost here: call Flush first to see it).
    ~TCachedStream();
    TCachedStream(const TCachedStream &) = delete;
    TCachedStream &operator=(const TCachedStream &) = delete;

    // Takes the bytes into the buffer and writes the buffer to the target each time it is full. Throws when the
    // target cannot take them.
    void Write(const char *AData, qint64 ASize);
    void Write(const QByteArray &ABytes) { Write(ABytes.constData(), ABytes.size()); }
    // Writes out the buffer; throws when the target cannot take it.
    void Flush();
    // A cached stream only writes: always throws.
    [[noreturn]] qint64 Read(char *AData, qint64 ASize);

    qint64 CacheSize() const { return FCacheSize; }
    // Throws while the buffer holds data.
    void SetCacheSize(qint64 AValue);

private:
    TfrxExportFile *FTarget;
    bool FFreeTarget;
    qint64 FCacheSize = 4096;
    QByteArray FChunk;
};
