#include "CompoundFile.h"

#include <QFile>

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
#include <mutex>

// One opened storage or stream. The parent is kept so the chain up to the file stays alive as long
// as anything below it is used.
struct TCompoundNode {
    TCompoundNode(GsfInput *AInput, std::shared_ptr<TCompoundNode> AParent) : Input(AInput), Parent(std::move(AParent))
    {
    }
    ~TCompoundNode() { g_object_unref(Input); }
    TCompoundNode(const TCompoundNode &) = delete;
    TCompoundNode &operator=(const TCompoundNode &) = delete;

    // A storage is an infile with a child count; the library answers -1 for streams.
    GsfInfile *Storage() const
    {
        if (!GSF_IS_INFILE(Input))
            return nullptr;
        GsfInfile *Infile = GSF_INFILE(Input);
        return gsf_infile_num_children(Infile) >= 0 ? Infile : nullptr;
    }

    GsfInput *Input;
    std::shared_ptr<TCompoundNode> Parent;
};

namespace {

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
std::shared_ptr<TCompoundNode> OpenRoot(GsfInput *ASource)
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
    return std::make_shared<TCompoundNode>(GSF_INPUT(Root), nullptr);
}

} // namespace

void InitCompoundFiles()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        gsf_init();
        MuteLibraryWarnings();
    });
}

TCompoundEntry OpenCompoundFile(const QString &AFileName)
{
    GError *Error = nullptr;
    GsfInput *Source = gsf_input_stdio_new(QFile::encodeName(AFileName).constData(), &Error);
    if (Error)
        g_error_free(Error);
    return TCompoundEntry(OpenRoot(Source));
}

TCompoundEntry OpenCompoundMemory(const QByteArray &ABytes)
{
    GsfInput *Source =
        gsf_input_memory_new_clone(reinterpret_cast<const guint8 *>(ABytes.constData()), gsf_off_t(ABytes.size()));
    return TCompoundEntry(OpenRoot(Source));
}

bool BuildCompoundFile(const std::vector<TCompoundOutStream> &AStreams, QByteArray &ABytes)
{
    ABytes.clear();
    InitCompoundFiles();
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

bool TCompoundEntry::IsStorage() const { return FNode && FNode->Storage(); }

bool TCompoundEntry::IsStream() const { return FNode && !FNode->Storage(); }

QString TCompoundEntry::Name() const
{
    if (!FNode)
        return QString();
    const char *Name = gsf_input_name(FNode->Input);
    return Name && FNode->Parent ? QString::fromUtf8(Name) : QString();
}

int TCompoundEntry::ChildCount() const
{
    GsfInfile *Storage = FNode ? FNode->Storage() : nullptr;
    return Storage ? gsf_infile_num_children(Storage) : 0;
}

QString TCompoundEntry::ChildName(int AIndex) const
{
    if (AIndex < 0 || AIndex >= ChildCount())
        return QString();
    const char *Name = gsf_infile_name_by_index(FNode->Storage(), AIndex);
    return Name ? QString::fromUtf8(Name) : QString();
}

TCompoundEntry TCompoundEntry::Child(int AIndex) const
{
    if (AIndex < 0 || AIndex >= ChildCount())
        return TCompoundEntry();
    GsfInput *Input = gsf_infile_child_by_index(FNode->Storage(), AIndex);
    return Input ? TCompoundEntry(std::make_shared<TCompoundNode>(Input, FNode)) : TCompoundEntry();
}

TCompoundEntry TCompoundEntry::ChildByName(const QString &AName) const
{
    GsfInfile *Storage = FNode ? FNode->Storage() : nullptr;
    // Stored names never hold a NUL; a name with one would be cut short as a C string.
    if (!Storage || AName.contains(QChar(0)))
        return TCompoundEntry();
    GsfInput *Input = gsf_infile_child_by_name(Storage, AName.toUtf8().constData());
    return Input ? TCompoundEntry(std::make_shared<TCompoundNode>(Input, FNode)) : TCompoundEntry();
}

qint64 TCompoundEntry::Size() const { return IsStream() ? qint64(gsf_input_size(FNode->Input)) : 0; }

bool TCompoundEntry::ReadAll(QByteArray &AData, qint64 AMaxSize) const
{
    AData.clear();
    if (!IsStream())
        return false;
    const qint64 Length = Size();
    if (Length < 0 || Length > AMaxSize)
        return false;
    // The library answers TRUE when the seek fails.
    if (gsf_input_seek(FNode->Input, 0, G_SEEK_SET))
        return false;
    QByteArray Data(Length, Qt::Uninitialized);
    // Read in pieces so a stream whose chain breaks off is noticed where it happens.
    constexpr qint64 CChunk = 1 << 16;
    for (qint64 Done = 0; Done < Length;) {
        const qint64 Part = std::min(CChunk, Length - Done);
        if (!gsf_input_read(FNode->Input, size_t(Part), reinterpret_cast<guint8 *>(Data.data() + Done)))
            return false;
        Done += Part;
    }
    AData = std::move(Data);
    return true;
}

namespace {

bool CopyChildren(const TCompoundEntry &AStorage, GsfOutfile *ATarget, qint64 &ABudget, int ADepth)
{
    for (int I = 0; I < AStorage.ChildCount(); ++I) {
        const TCompoundEntry Child = AStorage.Child(I);
        if (!Child.IsValid())
            return false;
        const QByteArray Name = AStorage.ChildName(I).toUtf8();
        if (Child.IsStorage()) {
            if (ADepth <= 0)
                return false;
            GsfOutput *Storage = gsf_outfile_new_child(ATarget, Name.constData(), TRUE);
            if (!Storage)
                return false;
            const bool Copied = CopyChildren(Child, GSF_OUTFILE(Storage), ABudget, ADepth - 1);
            gsf_output_close(Storage);
            g_object_unref(Storage);
            if (!Copied)
                return false;
            continue;
        }
        QByteArray Data;
        if (!Child.ReadAll(Data, ABudget))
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

QByteArray CopyStorageToMemory(const TCompoundEntry &AStorage, qint64 AMaxSize, int AMaxDepth)
{
    if (!AStorage.IsStorage())
        return QByteArray();
    GsfOutput *Sink = gsf_output_memory_new();
    GsfOutfile *Root = gsf_outfile_msole_new(Sink);
    qint64 Budget = AMaxSize;
    const bool Copied = Root && CopyChildren(AStorage, Root, Budget, AMaxDepth);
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
