#include "frxStorage.h"

#include "frxExportFile.h"

#include <stdexcept>

TCachedStream::TCachedStream(TfrxExportFile *ATarget, bool AFreeTarget) : FTarget(ATarget), FFreeTarget(AFreeTarget)
{
    FChunk.reserve(FCacheSize);
}

TCachedStream::~TCachedStream()
{
    try {
        Flush();
    } catch (...) {
        // Reported by the writer's own Flush; a cached stream that is dropped after an error has nothing to add.
    }
    if (FFreeTarget)
        delete FTarget;
}

void TCachedStream::Write(const char *AData, qint64 ASize)
{
    while (ASize > 0) {
        const qint64 Room = FCacheSize - FChunk.size();
        const qint64 Part = ASize < Room ? ASize : Room;
        FChunk.append(AData, Part);
        AData += Part;
        ASize -= Part;
        if (FChunk.size() >= FCacheSize)
            Flush();
    }
}

void TCachedStream::Flush()
{
    if (FChunk.isEmpty())
        return;
    // The buffer is emptied first, so that a failed write is not tried again when the stream is destroyed.
    const QByteArray Chunk = std::move(FChunk);
    FChunk = QByteArray();
    FChunk.reserve(FCacheSize);
    if (FTarget)
        FTarget->Write(Chunk);
}

qint64 TCachedStream::Read(char *, qint64) { throw std::runtime_error("TCachedStream does not support reading"); }

void TCachedStream::SetCacheSize(qint64 AValue)
{
    if (!FChunk.isEmpty())
        throw std::runtime_error("Changing cache size is allowed only when the cache is empty");
    FCacheSize = AValue > 0 ? AValue : 1;
    FChunk.reserve(FCacheSize);
}
