/*
 * Builds compound-file fixtures through libgsf and property-set streams byte by byte.
 * MakeCompoundFile splits each stream path on '/', creates every intermediate storage once and
 * caches it by its joined path, and writes and closes each stream at once. It then closes storages
 * deepest first and the root last before copying the bytes out of the memory sink.
 * TPropertySetBytes collects entries through Typed, which the typed helpers call with their
 * encoded data. Bytes() then lays out the header, one format id and offset, and one section whose
 * table points at the values in insertion order.
 */
#include "CompoundFixtures.h"

#include "CompoundFile.h"

#include <QFile>
#include <QMap>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <algorithm>

QByteArray MakeCompoundFile(const QList<TCompoundStream> &AStreams)
{
    // Called before the first libgsf object is made here.
    InitCompoundFiles();
    GsfOutput *Sink = gsf_output_memory_new();
    GsfOutfile *Root = gsf_outfile_msole_new(Sink);
    // Storages by their path; the root has the empty one.
    QMap<QString, GsfOutfile *> Storages;
    Storages.insert(QString(), Root);
    QList<QString> Order;
    for (const TCompoundStream &Stream : AStreams) {
        const QStringList Names = Stream.Path.split(u'/');
        QString Path;
        GsfOutfile *Parent = Root;
        // Every name but the last is a storage; the last is the stream itself.
        for (qsizetype I = 0; I + 1 < Names.size(); ++I) {
            // E.g. "a/b/s" visits the paths "a" then "a/b", each made under the storage of the one
            // before.
            Path += (I ? QStringLiteral("/") : QString()) + Names.at(I);
            if (!Storages.contains(Path)) {
                Storages.insert(Path,
                                GSF_OUTFILE(gsf_outfile_new_child(Parent, Names.at(I).toUtf8().constData(), TRUE)));
                // Order records each storage once, in creation order, for closing later.
                Order.append(Path);
            }
            Parent = Storages.value(Path);
        }
        GsfOutput *Child = gsf_outfile_new_child(Parent, Names.last().toUtf8().constData(), FALSE);
        gsf_output_write(Child, size_t(Stream.Data.size()), reinterpret_cast<const guint8 *>(Stream.Data.constData()));
        // Streams are closed and released as soon as they are written; only storages stay open
        // until the end.
        gsf_output_close(Child);
        g_object_unref(Child);
    }
    // Deeper storages close before the ones that hold them.
    std::sort(Order.begin(), Order.end(),
              [](const QString &A, const QString &B) { return A.count(u'/') > B.count(u'/'); });
    // The sort compares only slash counts, so storages of equal depth close in no fixed order.
    for (const QString &Path : Order) {
        GsfOutput *Storage = GSF_OUTPUT(Storages.value(Path));
        gsf_output_close(Storage);
        g_object_unref(Storage);
    }
    // The root is closed last, after every storage it holds.
    gsf_output_close(GSF_OUTPUT(Root));
    g_object_unref(Root);
    // The bytes are copied out before the sink is released, because the memory returned belongs to
    // the sink.
    const QByteArray Bytes(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(Sink))),
                           qsizetype(gsf_output_size(Sink)));
    g_object_unref(Sink);
    return Bytes;
}

bool WriteCompoundFile(const QString &AFileName, const QList<TCompoundStream> &AStreams)
{
    QFile File(AFileName);
    return File.open(QIODevice::WriteOnly) && File.write(MakeCompoundFile(AStreams)) >= 0;
}

QByteArray LittleEndian16(uint16_t AValue)
{
    QByteArray Bytes;
    for (int I = 0; I < 2; ++I)
        Bytes.append(char((AValue >> (8 * I)) & 0xFF));
    return Bytes;
}

QByteArray LittleEndian32(uint32_t AValue)
{
    // Low half first: 0x12345678 gives 78 56 34 12.
    return LittleEndian16(uint16_t(AValue & 0xFFFF)) + LittleEndian16(uint16_t(AValue >> 16));
}

QByteArray LittleEndian64(uint64_t AValue)
{
    return LittleEndian32(uint32_t(AValue & 0xFFFFFFFF)) + LittleEndian32(uint32_t(AValue >> 32));
}

TPropertySetBytes &TPropertySetBytes::Int16(uint32_t AId, int16_t AValue)
{
    // The 16-bit value is followed by two zero bytes to fill four bytes.
    return Typed(AId, 0x02, LittleEndian16(uint16_t(AValue)) + QByteArray(2, '\0'));
}

TPropertySetBytes &TPropertySetBytes::Int32(uint32_t AId, int32_t AValue)
{
    return Typed(AId, 0x03, LittleEndian32(uint32_t(AValue)));
}

TPropertySetBytes &TPropertySetBytes::FileTime(uint32_t AId, uint64_t AValue)
{
    return Typed(AId, 0x40, LittleEndian64(AValue));
}

TPropertySetBytes &TPropertySetBytes::String8(uint32_t AId, const QByteArray &ABytes)
{
    // The stored length counts the terminating NUL: "Title" stores length 6 and six bytes.
    return Typed(AId, 0x1E, LittleEndian32(uint32_t(ABytes.size() + 1)) + ABytes + QByteArray(1, '\0'));
}

TPropertySetBytes &TPropertySetBytes::String16(uint32_t AId, const QString &AText)
{
    // The length counts UTF-16 code units plus the terminator: "Wide" stores 5, then eight data
    // bytes and two zero bytes.
    QByteArray Data = LittleEndian32(uint32_t(AText.size() + 1));
    for (QChar C : AText)
        Data += LittleEndian16(C.unicode());
    return Typed(AId, 0x1F, Data + QByteArray(2, '\0'));
}

TPropertySetBytes &TPropertySetBytes::Typed(uint32_t AId, uint16_t AType, const QByteArray &AData)
{
    // E.g. Typed(6, 0x0B, two bytes) gives 4 + 2 = 6 bytes, which the loop below pads to 8.
    QByteArray Value = LittleEndian16(AType) + QByteArray(2, '\0') + AData;
    // Values start on four-byte boundaries.
    while (Value.size() % 4)
        Value.append('\0');
    // Entries are kept in call order, duplicates included, and Bytes() writes them in that order.
    FEntries.append({AId, Value});
    return *this;
}

QByteArray TPropertySetBytes::Bytes() const
{
    // The fields before the format id take 28 bytes; the count of 1 makes this a single-section
    // stream.
    QByteArray Header = LittleEndian16(0xFFFE) + LittleEndian16(0) + LittleEndian32(0x00020006) + QByteArray(16, '\0') +
                        LittleEndian32(1);
    Header += QByteArray(reinterpret_cast<const char *>(FFormatId.data()), qsizetype(FFormatId.size()));
    // The offset is the constant, so it matches the header only while the format id is 16 bytes:
    // 28 + 16 + 4 = 48.
    Header += LittleEndian32(CSectionOffset);
    QByteArray Table;
    QByteArray Values;
    // Table offsets count from the section start. The size and count take 8 bytes and each entry
    // 8, so with one entry the first value sits at section offset 16, byte 64 of the stream.
    const qsizetype TableSize = 8 + 8 * FEntries.size();
    for (const TEntry &Entry : FEntries) {
        Table += LittleEndian32(Entry.Id) + LittleEndian32(uint32_t(TableSize + Values.size()));
        Values += Entry.Value;
    }
    // The section size covers the two leading fields, the table and all values.
    const QByteArray Section = LittleEndian32(uint32_t(TableSize + Values.size())) +
                               LittleEndian32(uint32_t(FEntries.size())) + Table + Values;
    return Header + Section;
}
