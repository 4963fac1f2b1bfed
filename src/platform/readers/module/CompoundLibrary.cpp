#include "ReaderLibraries.h"

#include "CompoundFile.h"
#include "NativeNames.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>

namespace {

// One opened storage or stream. The parent is kept so the chain up to the file stays alive as long
// as anything below it is used.
struct TGsfNode {
    TGsfNode(GsfInput *AInput, std::shared_ptr<TGsfNode> AParent) : Input(AInput), Parent(std::move(AParent)) {}
    ~TGsfNode() { g_object_unref(Input); }
    TGsfNode(const TGsfNode &) = delete;
    TGsfNode &operator=(const TGsfNode &) = delete;

    GsfInput *Input;
    std::shared_ptr<TGsfNode> Parent;
};

} // namespace

// What the program holds of a node: one reference to it.
struct TCompoundNode {
    std::shared_ptr<TGsfNode> Node;
};

namespace {

TCompoundNode *Handed(std::shared_ptr<TGsfNode> ANode) { return ANode ? new TCompoundNode{std::move(ANode)} : nullptr; }

// Damaged files are ordinary input here, yet the library reports what it finds wrong in them as
// warnings and failed assertions; they would only clutter the terminal in command mode, so they are
// dropped.
void DropLibraryMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

void MuteLibraryWarnings()
{
    const auto Levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                                    G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
    for (const char *Domain : {"libgsf", "libgsf:msole"})
        g_log_set_handler(Domain, Levels, DropLibraryMessage, nullptr);
}

// Takes the source (a new reference) and gives the root storage, or none.
std::shared_ptr<TGsfNode> OpenRoot(GsfInput *ASource)
{
    if (!ASource)
        return nullptr;
    GError *Error = nullptr;
    GsfInfile *Root = gsf_infile_msole_new(ASource, &Error);
    // The storage holds its own reference to the source.
    g_object_unref(ASource);
    if (Error)
        g_error_free(Error);
    if (!Root)
        return nullptr;
    return std::make_shared<TGsfNode>(GSF_INPUT(Root), nullptr);
}

// A storage is an infile with a child count; the library answers -1 for streams.
GsfInfile *Storage(const TGsfNode *ANode)
{
    if (!ANode || !GSF_IS_INFILE(ANode->Input))
        return nullptr;
    GsfInfile *Infile = GSF_INFILE(ANode->Input);
    return gsf_infile_num_children(Infile) >= 0 ? Infile : nullptr;
}

int ChildCount(const TGsfNode *ANode)
{
    GsfInfile *Infile = Storage(ANode);
    return Infile ? gsf_infile_num_children(Infile) : 0;
}

QString ChildName(const TGsfNode *ANode, int AIndex)
{
    if (AIndex < 0 || AIndex >= ChildCount(ANode))
        return QString();
    const char *Name = gsf_infile_name_by_index(Storage(ANode), AIndex);
    return Name ? QString::fromUtf8(Name) : QString();
}

std::shared_ptr<TGsfNode> Child(const std::shared_ptr<TGsfNode> &ANode, int AIndex)
{
    if (AIndex < 0 || AIndex >= ChildCount(ANode.get()))
        return nullptr;
    GsfInput *Input = gsf_infile_child_by_index(Storage(ANode.get()), AIndex);
    return Input ? std::make_shared<TGsfNode>(Input, ANode) : nullptr;
}

bool IsStream(const TGsfNode *ANode) { return ANode && !Storage(ANode); }

qint64 Size(const TGsfNode *ANode) { return IsStream(ANode) ? qint64(gsf_input_size(ANode->Input)) : 0; }

bool ReadAll(const TGsfNode *ANode, QByteArray &AData, qint64 AMaxSize)
{
    AData.clear();
    if (!IsStream(ANode))
        return false;
    const qint64 Length = Size(ANode);
    if (Length < 0 || Length > AMaxSize)
        return false;
    // The library answers TRUE when the seek fails.
    if (gsf_input_seek(ANode->Input, 0, G_SEEK_SET))
        return false;
    QByteArray Data(Length, Qt::Uninitialized);
    // Read in pieces so a stream whose chain breaks off is noticed where it happens.
    constexpr qint64 CChunk = 1 << 16;
    for (qint64 Done = 0; Done < Length;) {
        const qint64 Part = std::min(CChunk, Length - Done);
        if (!gsf_input_read(ANode->Input, size_t(Part), reinterpret_cast<guint8 *>(Data.data() + Done)))
            return false;
        Done += Part;
    }
    AData = std::move(Data);
    return true;
}

bool CopyChildren(const std::shared_ptr<TGsfNode> &AStorage, GsfOutfile *ATarget, qint64 &ABudget, int ADepth)
{
    for (int I = 0; I < ChildCount(AStorage.get()); ++I) {
        const std::shared_ptr<TGsfNode> Node = Child(AStorage, I);
        if (!Node)
            return false;
        const QByteArray Name = ChildName(AStorage.get(), I).toUtf8();
        if (Storage(Node.get())) {
            if (ADepth <= 0)
                return false;
            GsfOutput *Target = gsf_outfile_new_child(ATarget, Name.constData(), TRUE);
            if (!Target)
                return false;
            const bool Copied = CopyChildren(Node, GSF_OUTFILE(Target), ABudget, ADepth - 1);
            gsf_output_close(Target);
            g_object_unref(Target);
            if (!Copied)
                return false;
            continue;
        }
        QByteArray Data;
        if (!ReadAll(Node.get(), Data, ABudget))
            return false;
        ABudget -= Data.size();
        GsfOutput *Stream = gsf_outfile_new_child(ATarget, Name.constData(), FALSE);
        if (!Stream)
            return false;
        const bool Written =
            gsf_output_write(Stream, size_t(Data.size()), reinterpret_cast<const guint8 *>(Data.constData()));
        gsf_output_close(Stream);
        g_object_unref(Stream);
        if (!Written)
            return false;
    }
    return true;
}

} // namespace

namespace Readers {

void InitCompoundLibrary()
{
    gsf_init();
    MuteLibraryWarnings();
}

TCompoundNode *CompoundOpenFile(const QString &AFileName)
{
    GError *Error = nullptr;
    GsfInput *Source = gsf_input_stdio_new(TextToNativeName(AFileName).constData(), &Error);
    if (Error)
        g_error_free(Error);
    return Handed(OpenRoot(Source));
}

TCompoundNode *CompoundOpenMemory(const QByteArray &ABytes)
{
    GsfInput *Source =
        gsf_input_memory_new_clone(reinterpret_cast<const guint8 *>(ABytes.constData()), gsf_off_t(ABytes.size()));
    return Handed(OpenRoot(Source));
}

void CompoundRelease(TCompoundNode *ANode) { delete ANode; }

bool CompoundIsStorage(const TCompoundNode *ANode) { return ANode && Storage(ANode->Node.get()); }

QString CompoundName(const TCompoundNode *ANode)
{
    if (!ANode)
        return QString();
    const char *Name = gsf_input_name(ANode->Node->Input);
    return Name && ANode->Node->Parent ? QString::fromUtf8(Name) : QString();
}

int CompoundChildCount(const TCompoundNode *ANode) { return ANode ? ChildCount(ANode->Node.get()) : 0; }

QString CompoundChildName(const TCompoundNode *ANode, int AIndex)
{
    return ANode ? ChildName(ANode->Node.get(), AIndex) : QString();
}

TCompoundNode *CompoundChild(const TCompoundNode *ANode, int AIndex)
{
    return ANode ? Handed(Child(ANode->Node, AIndex)) : nullptr;
}

TCompoundNode *CompoundChildByName(const TCompoundNode *ANode, const QString &AName)
{
    GsfInfile *Infile = ANode ? Storage(ANode->Node.get()) : nullptr;
    // Stored names never hold a NUL; a name with one would be cut short as a C string.
    if (!Infile || AName.contains(QChar(0)))
        return nullptr;
    GsfInput *Input = gsf_infile_child_by_name(Infile, AName.toUtf8().constData());
    return Input ? Handed(std::make_shared<TGsfNode>(Input, ANode->Node)) : nullptr;
}

qint64 CompoundSize(const TCompoundNode *ANode) { return ANode ? Size(ANode->Node.get()) : 0; }

bool CompoundReadAll(const TCompoundNode *ANode, QByteArray &AData, qint64 AMaxSize)
{
    if (!ANode) {
        AData.clear();
        return false;
    }
    return ReadAll(ANode->Node.get(), AData, AMaxSize);
}

bool CompoundBuild(const std::vector<TCompoundOutStream> &AStreams, QByteArray &ABytes)
{
    ABytes.clear();
    GsfOutput *Sink = gsf_output_memory_new();
    GsfOutfile *Root = gsf_outfile_msole_new(Sink);
    bool Ok = Root != nullptr;
    for (const TCompoundOutStream &Stream : AStreams) {
        if (!Ok)
            break;
        // Directory entries hold at most 31 characters and no NUL; the library would cut such a name short.
        if (Stream.Name.isEmpty() || Stream.Name.size() > 31 || Stream.Name.contains(QChar(0))) {
            Ok = false;
            break;
        }
        GsfOutput *Child = gsf_outfile_new_child(Root, Stream.Name.toUtf8().constData(), FALSE);
        if (!Child) {
            Ok = false;
            break;
        }
        Ok = gsf_output_write(Child, size_t(Stream.Data.size()),
                              reinterpret_cast<const guint8 *>(Stream.Data.constData()));
        Ok = gsf_output_close(Child) && Ok;
        g_object_unref(Child);
    }
    if (Root) {
        Ok = gsf_output_close(GSF_OUTPUT(Root)) && Ok;
        g_object_unref(Root);
    }
    if (Ok)
        ABytes = QByteArray(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(Sink))),
                            qsizetype(gsf_output_size(Sink)));
    g_object_unref(Sink);
    return Ok;
}

QByteArray CompoundCopyStorage(const TCompoundNode *AStorage, qint64 AMaxSize, int AMaxDepth)
{
    if (!AStorage || !Storage(AStorage->Node.get()))
        return QByteArray();
    GsfOutput *Sink = gsf_output_memory_new();
    GsfOutfile *Root = gsf_outfile_msole_new(Sink);
    qint64 Budget = AMaxSize;
    const bool Copied = Root && CopyChildren(AStorage->Node, Root, Budget, AMaxDepth);
    if (Root) {
        gsf_output_close(GSF_OUTPUT(Root));
        g_object_unref(Root);
    }
    QByteArray Bytes;
    if (Copied)
        Bytes = QByteArray(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(Sink))),
                           qsizetype(gsf_output_size(Sink)));
    // Closing the compound file has closed the memory sink too.
    g_object_unref(Sink);
    return Bytes;
}

} // namespace Readers
