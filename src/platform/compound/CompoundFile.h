#pragma once

// Reading and writing compound files (OLE structured storage: binary Office documents, Outlook messages) on
// libgsf, in the readers module (loaded on the first file; when it cannot be loaded nothing opens and
// nothing is built).
// A file opens as its root storage; storages list their children in directory order, streams are read
// whole up to a size the caller allows. Entries share the open file: it stays open while any entry of
// it lives, and every library object is released with the last entry that uses it.
//
//     TCompoundEntry Root = OpenCompoundFile(Path);
//     const TCompoundEntry Stream = Root.ChildByName(QStringLiteral("\005SummaryInformation"));
//     QByteArray Bytes;
//     if (Stream.ReadAll(Bytes, 1 << 20)) ...
//
// Nothing here reports to the user; a damaged file gives an invalid entry or a failed read.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

struct TCompoundNode;
struct TReaderFunctions;

class TCompoundEntry final {
public:
    // An invalid entry: no storage, no stream, no children.
    TCompoundEntry() = default;

    bool IsValid() const { return FNode != nullptr; }
    bool IsStorage() const;
    bool IsStream() const;
    // The entry's name as stored (the root storage's is empty); control characters such as the
    // "\005" of property-set streams are kept.
    QString Name() const;

    // The children of a storage in directory order; a stream or an invalid entry has none.
    int ChildCount() const;
    QString ChildName(int AIndex) const;
    // Invalid when the index is out of range or the child cannot be opened.
    TCompoundEntry Child(int AIndex) const;
    // The child of exactly that name; invalid when there is none.
    TCompoundEntry ChildByName(const QString &AName) const;

    // The size a stream declares; 0 for storages and invalid entries.
    qint64 Size() const;
    // The whole stream. False, with AData empty, for a storage or an invalid entry, for a stream
    // larger than AMaxSize, and when the stream cannot be read to its end.
    bool ReadAll(QByteArray &AData, qint64 AMaxSize) const;

private:
    // Takes the node (null: an invalid entry) from the readers module that made it.
    TCompoundEntry(const TReaderFunctions *AFunctions, TCompoundNode *ANode);
    friend TCompoundEntry OpenCompoundFile(const QString &AFileName);
    friend TCompoundEntry OpenCompoundMemory(const QByteArray &ABytes);
    friend QByteArray CopyStorageToMemory(const TCompoundEntry &AStorage, qint64 AMaxSize, int AMaxDepth);

    const TReaderFunctions *FFunctions = nullptr;
    std::shared_ptr<TCompoundNode> FNode;
};

// Loads the readers module now rather than with the first file; loading it initialises the library once.
void InitCompoundFiles();

// One stream of a compound file to be written, at the root storage.
struct TCompoundOutStream {
    QString Name;
    QByteArray Data;
};

// Builds a compound file in memory holding the streams at its root, in the order given. False, with ABytes
// empty, when the library cannot build it (a name it refuses, a write that fails). Streams shorter than
// 4096 bytes go into the file's mini stream, as the format asks.
bool BuildCompoundFile(const std::vector<TCompoundOutStream> &AStreams, QByteArray &ABytes);

// A storage and everything below it written as a compound file of its own, in memory. Empty when a
// stream of it cannot be read, storages are nested deeper than AMaxDepth below it, or the streams
// hold more than AMaxSize bytes together.
QByteArray CopyStorageToMemory(const TCompoundEntry &AStorage, qint64 AMaxSize, int AMaxDepth);

// The root storage of a compound file; invalid when the file cannot be read or is no compound file.
TCompoundEntry OpenCompoundFile(const QString &AFileName);
// The same for a compound file held in memory (the bytes are copied).
TCompoundEntry OpenCompoundMemory(const QByteArray &ABytes);
