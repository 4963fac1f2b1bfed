/*
 * Tests TZipArchive against a three-part package that WriteZip writes to a temporary folder. The
 * tests cover reading parts by name, ignoring case, from a file and from memory; the size limit
 * Read enforces; failure on broken parts; and which inputs count as no archive. SetUp writes the
 * file once per test and keeps its bytes. Tests that need a damaged archive patch a copy of Bytes
 * and open it with OpenMemory.
 */
#include "ZipArchive.h"

#include "metadata/DocumentFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The 5000-byte part lets the size limit be tested at its exact edge. The third entry is built
// with its flag set, and Read answers zrFailed for it.
const QList<TZipPart> CParts = {{QStringLiteral("docProps/core.xml"), "<core/>"},
                                {QStringLiteral("word/document.xml"), QByteArray(5000, 'a')},
                                {QStringLiteral("locked.xml"), "<secret/>", true}};

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileName = Dir.filePath(QStringLiteral("package.docx"));
        ASSERT_TRUE(WriteZip(FileName, CParts));
        Bytes = ReadBytes(FileName);
    }

    // Both the local and the central directory entry of a part claim this many unpacked bytes.
    QByteArray ClaimingSize(const QByteArray &AName, uint32_t ASize) const
    {
        QByteArray Result = Bytes;
        // The offsets follow the ZIP format: the uncompressed size sits at 22 in a local header
        // and at 24 in a central directory header, and the name starts at 30 and 46. Each header
        // whose name matches gets ASize written little-endian, so 10 becomes the bytes 0A 00 00
        // 00.
        for (const auto &[Signature, SizeAt, NameAt] :
             {std::tuple<QByteArray, int, int>{QByteArray("PK\x03\x04"), 22, 30}, {QByteArray("PK\x01\x02"), 24, 46}}) {
            for (qsizetype At = Result.indexOf(Signature); At >= 0; At = Result.indexOf(Signature, At + 4)) {
                if (Result.mid(At + NameAt, AName.size()) != AName)
                    continue;
                for (int I = 0; I < 4; ++I)
                    Result[At + SizeAt + I] = char((ASize >> (8 * I)) & 0xFF);
            }
        }
        return Result;
    }

    QTemporaryDir Dir;
    QString FileName;
    QByteArray Bytes;
};

} // namespace

TEST_F(ZipArchiveTest, ReadsNamedPartsFromFilesAndMemory)
{
    for (bool FromMemory : {false, true}) {
        TZipArchive Archive;
        ASSERT_TRUE(FromMemory ? Archive.OpenMemory(Bytes) : Archive.OpenFile(FileName));
        EXPECT_TRUE(Archive.IsOpen());
        QByteArray Data;
        EXPECT_EQ(Archive.Read(QStringLiteral("docProps/core.xml"), Data, 100), zrRead);
        EXPECT_EQ(Data, QByteArray("<core/>"));
        // Part names are compared without regard to case.
        EXPECT_TRUE(Archive.Contains(QStringLiteral("DOCPROPS/Core.xml")));
        EXPECT_EQ(Archive.Read(QStringLiteral("Word/Document.XML"), Data, 5000), zrRead);
        EXPECT_EQ(Data, QByteArray(5000, 'a'));

        // The limit is inclusive: 5000 bytes pass with a limit of 5000 but fail with 4999, and a
        // refused read leaves Data empty.
        EXPECT_EQ(Archive.Read(QStringLiteral("word/document.xml"), Data, 4999), zrTooLarge);
        EXPECT_TRUE(Data.isEmpty());
        EXPECT_EQ(Archive.Read(QStringLiteral("meta.xml"), Data, 100), zrMissing);
        EXPECT_FALSE(Archive.Contains(QStringLiteral("meta.xml")));
        EXPECT_EQ(Archive.Read(QStringLiteral("locked.xml"), Data, 100), zrFailed);
        EXPECT_TRUE(Data.isEmpty());

        Archive.Close();
        EXPECT_FALSE(Archive.IsOpen());
        EXPECT_EQ(Archive.Read(QStringLiteral("docProps/core.xml"), Data, 100), zrMissing);
    }
}

TEST_F(ZipArchiveTest, APartIsNeverUnpackedBeyondTheAllowedSize)
{
    // The directory claims 10 bytes, the data unpacks to 5000.
    TZipArchive Archive;
    ASSERT_TRUE(Archive.OpenMemory(ClaimingSize("word/document.xml", 10)));
    QByteArray Data;
    // Only a result other than zrRead is required. The limit of 1000 lies between the claimed 10
    // bytes and the real 5000, and the untouched part still reads.
    EXPECT_NE(Archive.Read(QStringLiteral("word/document.xml"), Data, 1000), zrRead);
    EXPECT_TRUE(Data.isEmpty());
    EXPECT_EQ(Archive.Read(QStringLiteral("docProps/core.xml"), Data, 100), zrRead);
}

TEST_F(ZipArchiveTest, DamagedDataFailsTheRead)
{
    // The deflated run of "a" is cut short in its middle: the part no longer unpacks.
    QByteArray Damaged = Bytes;
    // The first match is the name in the local header, so adding its 17 characters lands on the
    // part's data when no extra field follows. Bytes 2 to 9 of that data are then overwritten.
    const qsizetype Data = Damaged.indexOf("word/document.xml") + 17;
    for (qsizetype I = Data + 2; I < Data + 10; ++I)
        Damaged[I] = char(0xFF);
    TZipArchive Archive;
    ASSERT_TRUE(Archive.OpenMemory(Damaged));
    QByteArray Read;
    EXPECT_EQ(Archive.Read(QStringLiteral("word/document.xml"), Read, 10000), zrFailed);
    EXPECT_TRUE(Read.isEmpty());
}

TEST_F(ZipArchiveTest, WhatIsNoZipArchiveDoesNotOpen)
{
    TZipArchive Archive;
    for (const QByteArray &Input : {QByteArray("just text"), QByteArray(1000, '\0'), Bytes.left(60)})
        EXPECT_FALSE(Archive.OpenMemory(Input)) << Input.size();
    EXPECT_FALSE(Archive.IsOpen());
    // Nothing at all is an archive without parts.
    QByteArray Data;
    EXPECT_TRUE(Archive.OpenMemory(QByteArray()));
    EXPECT_EQ(Archive.Read(QStringLiteral("docProps/core.xml"), Data, 100), zrMissing);
    // A missing file fails to open, and afterwards no part is readable.
    EXPECT_FALSE(Archive.OpenFile(Dir.filePath(QStringLiteral("missing.zip"))));
    EXPECT_EQ(Archive.Read(QStringLiteral("docProps/core.xml"), Data, 100), zrMissing);
}
