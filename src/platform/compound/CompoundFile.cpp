/*
 * Wraps the readers module's compound-file functions in TCompoundEntry values. Each open or child
 * call fetches a raw node from the function table that ReaderFunctions() returns. Owned turns that
 * node into a shared_ptr whose deleter hands it back to the same table's CompoundRelease, so
 * copies of an entry share one node. Every member checks FNode first. A null node (no module, a
 * failed open, a missing child) therefore gives an invalid entry and neutral results: empty
 * strings, 0 or false.
 */
#include "CompoundFile.h"

#include "ReaderFunctions.h"
#include "ReaderModule.h"

namespace {

// The program's reference to a node; the module that made the node releases it.
std::shared_ptr<TCompoundNode> Owned(const TReaderFunctions *AFunctions, TCompoundNode *ANode)
{
    // A null node stays an empty pointer, so IsValid reports false and the deleter never runs on
    // null.
    if (!ANode)
        return nullptr;
    // The deleter captures the table pointer, so the node is released through the module that made
    // it.
    return std::shared_ptr<TCompoundNode>(ANode,
                                          [AFunctions](TCompoundNode *ANode) { AFunctions->CompoundRelease(ANode); });
}

} // namespace

TCompoundEntry::TCompoundEntry(const TReaderFunctions *AFunctions, TCompoundNode *ANode)
    : FFunctions(AFunctions), FNode(Owned(AFunctions, ANode))
{
}

// The returned table is discarded; only the loading that the first call triggers matters here.
void InitCompoundFiles() { ReaderFunctions(); }

TCompoundEntry OpenCompoundFile(const QString &AFileName)
{
    const TReaderFunctions *Functions = ReaderFunctions();
    // A null table (the module could not be loaded) gives the default, invalid entry without
    // touching the file.
    return Functions ? TCompoundEntry(Functions, Functions->CompoundOpenFile(AFileName)) : TCompoundEntry();
}

TCompoundEntry OpenCompoundMemory(const QByteArray &ABytes)
{
    const TReaderFunctions *Functions = ReaderFunctions();
    return Functions ? TCompoundEntry(Functions, Functions->CompoundOpenMemory(ABytes)) : TCompoundEntry();
}

bool BuildCompoundFile(const std::vector<TCompoundOutStream> &AStreams, QByteArray &ABytes)
{
    // Cleared first, so any failure, a missing module included, leaves ABytes empty.
    ABytes.clear();
    const TReaderFunctions *Functions = ReaderFunctions();
    return Functions && Functions->CompoundBuild(AStreams, ABytes);
}

QByteArray CopyStorageToMemory(const TCompoundEntry &AStorage, qint64 AMaxSize, int AMaxDepth)
{
    // An invalid storage gives empty bytes; the size and depth limits go to the module unchanged.
    return AStorage.FNode ? AStorage.FFunctions->CompoundCopyStorage(AStorage.FNode.get(), AMaxSize, AMaxDepth)
                          : QByteArray();
}

bool TCompoundEntry::IsStorage() const { return FNode && FFunctions->CompoundIsStorage(FNode.get()); }

// Any valid node the module does not call a storage counts as a stream.
bool TCompoundEntry::IsStream() const { return FNode && !FFunctions->CompoundIsStorage(FNode.get()); }

QString TCompoundEntry::Name() const { return FNode ? FFunctions->CompoundName(FNode.get()) : QString(); }

int TCompoundEntry::ChildCount() const { return FNode ? FFunctions->CompoundChildCount(FNode.get()) : 0; }

QString TCompoundEntry::ChildName(int AIndex) const
{
    return FNode ? FFunctions->CompoundChildName(FNode.get(), AIndex) : QString();
}

TCompoundEntry TCompoundEntry::Child(int AIndex) const
{
    // The child is wrapped with the same table, so it is released by the same module.
    return FNode ? TCompoundEntry(FFunctions, FFunctions->CompoundChild(FNode.get(), AIndex)) : TCompoundEntry();
}

TCompoundEntry TCompoundEntry::ChildByName(const QString &AName) const
{
    return FNode ? TCompoundEntry(FFunctions, FFunctions->CompoundChildByName(FNode.get(), AName)) : TCompoundEntry();
}

qint64 TCompoundEntry::Size() const { return FNode ? FFunctions->CompoundSize(FNode.get()) : 0; }

bool TCompoundEntry::ReadAll(QByteArray &AData, qint64 AMaxSize) const
{
    // Cleared first, so a false result always leaves AData empty, also for an invalid entry.
    AData.clear();
    return FNode && FFunctions->CompoundReadAll(FNode.get(), AData, AMaxSize);
}
