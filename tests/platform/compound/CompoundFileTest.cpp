/*
 * Exercises the compound-file reader from CompoundFile.h on files made by the libgsf fixtures. A
 * message-like layout with one nested storage is opened both from disk and from memory, and the
 * same directory walk runs on each root. Further tests check several other behaviours. An entry
 * keeps its data reachable after the root is gone, and input that is not a compound file yields an
 * invalid root. A directory size larger than the stored data is refused. Output of
 * BuildCompoundFile reads back, while names the format cannot hold are rejected.
 */
#include "CompoundFile.h"

#include "CompoundFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three streams sit at the root and two in one recipient storage that the fixture creates from the
// path prefix. The 5000-byte summary stream is far larger than the others, which are at most 32
// bytes.
const QList<TCompoundStream> CMessage = {
    {QStringLiteral("__substg1.0_0037001F"), QByteArray("S\0u\0b\0", 6)},
    {QStringLiteral("__properties_version1.0"), QByteArray(32, '\x01')},
    {QStringLiteral("__recip_version1.0_#00000000/__substg1.0_3001001F"), QByteArray("N\0", 2)},
    {QStringLiteral("__recip_version1.0_#00000000/__substg1.0_39FE001F"), QByteArray("a\0@\0", 4)},
    {QStringLiteral("\005SummaryInformation"), QByteArray(5000, 'x')},
};

// Collects a storage's child names by index and checks on the way that Child(I) names the same
// entry as ChildName(I), so every use of this helper also tests that the two accessors agree.
QStringList ChildNames(const TCompoundEntry &AStorage)
{
    QStringList Names;
    for (int I = 0; I < AStorage.ChildCount(); ++I) {
        Names.append(AStorage.ChildName(I));
        EXPECT_EQ(AStorage.Child(I).Name(), Names.last());
    }
    return Names;
}

} // namespace

TEST(CompoundFileTest, WalksStoragesInDirectoryOrderAndReadsStreams)
{
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("message.msg"));
    ASSERT_TRUE(WriteCompoundFile(FileName, CMessage));

    // The file root and the memory root run the same checks, so both openers must give the same
    // directory view.
    for (const TCompoundEntry &Root : {OpenCompoundFile(FileName), OpenCompoundMemory(MakeCompoundFile(CMessage))}) {
        ASSERT_TRUE(Root.IsValid());
        EXPECT_TRUE(Root.IsStorage());
        EXPECT_FALSE(Root.IsStream());
        // The root is a storage with an empty name. In the expected order below the names have 19,
        // 20, 23 and 28 characters (the leading \005 counts as one), so length alone settles the
        // root's order.
        EXPECT_EQ(Root.Name(), QString());
        // Directory order: shorter names first, names of one length by their upper-case form.
        EXPECT_EQ(
            ChildNames(Root),
            QStringList({QStringLiteral("\005SummaryInformation"), QStringLiteral("__substg1.0_0037001F"),
                         QStringLiteral("__properties_version1.0"), QStringLiteral("__recip_version1.0_#00000000")}));

        // The nested storage is found by its exact name and holds the two streams whose paths
        // began with it.
        const TCompoundEntry Recipient = Root.ChildByName(QStringLiteral("__recip_version1.0_#00000000"));
        ASSERT_TRUE(Recipient.IsStorage());
        // A storage reports size 0 and refuses ReadAll even with a generous limit.
        EXPECT_EQ(Recipient.Size(), 0);
        // Both names have 20 characters; they first differ at "3001" against "39FE", and '0' sorts
        // before '9'.
        EXPECT_EQ(ChildNames(Recipient),
                  QStringList({QStringLiteral("__substg1.0_3001001F"), QStringLiteral("__substg1.0_39FE001F")}));
        // Seeded with stale text, so the check below shows that a failed read empties the output
        // instead of leaving old contents.
        QByteArray Data = "stale";
        EXPECT_FALSE(Recipient.ReadAll(Data, 1000));
        EXPECT_TRUE(Data.isEmpty());

        const TCompoundEntry Address = Recipient.ChildByName(QStringLiteral("__substg1.0_39FE001F"));
        ASSERT_TRUE(Address.IsStream());
        EXPECT_EQ(Address.ChildCount(), 0);
        // The limit is inclusive: a 4-byte stream passes a limit of 4.
        EXPECT_TRUE(Address.ReadAll(Data, 4));
        EXPECT_EQ(Data, QByteArray("a\0@\0", 4));

        // A stream in big blocks, read whole, and refused beyond the allowed size.
        const TCompoundEntry Summary = Root.Child(0);
        // Child(0) is the summary stream because its name sorts first.
        EXPECT_EQ(Summary.Size(), 5000);
        EXPECT_TRUE(Summary.ReadAll(Data, 5000));
        EXPECT_EQ(Data, QByteArray(5000, 'x'));
        // One byte under the stream's size fails the whole read and again leaves Data empty.
        EXPECT_FALSE(Summary.ReadAll(Data, 4999));
        EXPECT_TRUE(Data.isEmpty());

        // Lookup by name is case-sensitive, even though ordering compares upper-case forms.
        EXPECT_FALSE(Root.ChildByName(QStringLiteral("__SUBSTG1.0_0037001F")).IsValid());
        EXPECT_FALSE(Root.ChildByName(QStringLiteral("missing")).IsValid());
        // Indexes past the last child or below zero give invalid entries and an empty name rather
        // than failing.
        EXPECT_FALSE(Root.Child(4).IsValid());
        EXPECT_FALSE(Root.Child(-1).IsValid());
        EXPECT_EQ(Root.ChildName(4), QString());
    }
}

TEST(CompoundFileTest, EntriesKeepTheFileOpenAfterTheRootIsGone)
{
    // Stream is assigned inside the block and read after Root is destroyed, so the entry itself
    // must keep the opened data alive.
    TCompoundEntry Stream;
    {
        const TCompoundEntry Root = OpenCompoundMemory(MakeCompoundFile(CMessage));
        Stream = Root.ChildByName(QStringLiteral("__recip_version1.0_#00000000"))
                     .ChildByName(QStringLiteral("__substg1.0_3001001F"));
    }
    QByteArray Data;
    EXPECT_TRUE(Stream.ReadAll(Data, 100));
    EXPECT_EQ(Data, QByteArray("N\0", 2));
}

TEST(CompoundFileTest, FilesThatAreNoCompoundFilesGiveAnInvalidRoot)
{
    QTemporaryDir Dir;
    const QByteArray Whole = MakeCompoundFile(CMessage);
    // The inputs are empty, a ZIP signature, 4096 zero bytes and only the first 512 bytes of a
    // valid file. Each is tried from memory and, through one file truncated every round, from
    // disk.
    const QList<QByteArray> Inputs = {QByteArray(), QByteArray("PK\x03\x04 a zip, not a compound file"),
                                      QByteArray(4096, '\0'), Whole.left(512)};
    for (const QByteArray &Input : Inputs) {
        // The input size goes into the failure message to tell the cases apart.
        EXPECT_FALSE(OpenCompoundMemory(Input).IsValid()) << Input.size();
        const QString FileName = Dir.filePath(QStringLiteral("input.doc"));
        QFile File(FileName);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Input);
        File.close();
        EXPECT_FALSE(OpenCompoundFile(FileName).IsValid()) << Input.size();
    }
    EXPECT_FALSE(OpenCompoundFile(Dir.filePath(QStringLiteral("missing.doc"))).IsValid());

    // A default-constructed entry behaves like any invalid one: neither kind, no children, no
    // data.
    const TCompoundEntry Invalid;
    QByteArray Data;
    EXPECT_FALSE(Invalid.IsStorage());
    EXPECT_FALSE(Invalid.IsStream());
    EXPECT_EQ(Invalid.ChildCount(), 0);
    EXPECT_FALSE(Invalid.ReadAll(Data, 10));
}

TEST(CompoundFileTest, AStreamLongerThanItsBlocksIsNotRead)
{
    // The directory entry claims more bytes than the stream's block chain holds, or than the file has.
    const QByteArray Whole = MakeCompoundFile(CMessage);
    // The directory stores names as UTF-16LE, so the summary stream's entry is found by its
    // encoded name.
    const QByteArray Name = QByteArray("\005\0S\0u\0m\0m\0a\0r\0y\0", 16);
    const qsizetype Entry = Whole.indexOf(Name);
    ASSERT_GE(Entry, 0);
    // 6000 exceeds the 5000 bytes written, and the larger two claims go further still. The first
    // two stay under the read limit of 1 << 30, so the limit cannot be what refuses them.
    for (const uint32_t Claimed : {6000u, 50000u, 0x7FFFFFF0u}) {
        QByteArray Bytes = Whole;
        // Writes Claimed little-endian into the 32-bit size field at byte 120 of the 128-byte
        // directory entry.
        for (int I = 0; I < 4; ++I)
            Bytes[Entry + 120 + I] = char((Claimed >> (8 * I)) & 0xFF);
        const TCompoundEntry Root = OpenCompoundMemory(Bytes);
        // Only the claimed size changed, so opening still succeeds and the failure has to come
        // from ReadAll.
        ASSERT_TRUE(Root.IsValid());
        const TCompoundEntry Summary = Root.ChildByName(QStringLiteral("\005SummaryInformation"));
        QByteArray Data;
        EXPECT_FALSE(Summary.ReadAll(Data, 1 << 30)) << Claimed;
        EXPECT_TRUE(Data.isEmpty());
    }
}

TEST(CompoundFileTest, BuiltFilesReadBackAndNamesTheFormatCannotHoldAreRefused)
{
    QByteArray Bytes;
    // A 5000-byte stream and a 3-byte one, so both a large and a small stream must read back.
    ASSERT_TRUE(BuildCompoundFile(
        {{QStringLiteral("Workbook"), QByteArray(5000, 'w')}, {QStringLiteral("small"), QByteArray("abc")}}, Bytes));
    const TCompoundEntry Root = OpenCompoundMemory(Bytes);
    QStringList Names = ChildNames(Root);
    // Sorted before comparing, since only the set of names is checked for built files.
    Names.sort();
    EXPECT_EQ(Names, (QStringList{QStringLiteral("Workbook"), QStringLiteral("small")}));
    QByteArray Data;
    EXPECT_TRUE(Root.ChildByName(QStringLiteral("Workbook")).ReadAll(Data, 1 << 20));
    EXPECT_EQ(Data, QByteArray(5000, 'w'));
    EXPECT_TRUE(Root.ChildByName(QStringLiteral("small")).ReadAll(Data, 1 << 20));
    EXPECT_EQ(Data, QByteArray("abc"));

    // Empty, 32 characters long, and containing a NUL character: all three are rejected. The
    // output is left empty each time, even though it held a valid file from the first build.
    for (const QString &Name : {QString(), QString(32, u'n'), QStringLiteral("a\0b")}) {
        EXPECT_FALSE(BuildCompoundFile({{Name, QByteArray("x")}}, Bytes)) << Name.size();
        EXPECT_TRUE(Bytes.isEmpty());
    }
}
