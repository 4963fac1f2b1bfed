#include "PdfDocumentInfo.h"

#include "metadata/DocumentFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PdfDocumentInfoTest, AnswersTheInformationEntriesAsText)
{
    const QByteArray Pdf = MakePdf({{"/Title", "(Caf\\351 \\200)"},
                                    {"/Author", "<FEFFD83DDE00>"},
                                    {"/Subject", "42"},
                                    {"/Keywords", "(k)"},
                                    {"/Creator", "(c)"},
                                    {"/Producer", "(p)"},
                                    {"/CreationDate", "(D:20200115103000+01'00')"},
                                    {"/ModDate", "(D:2021)"}},
                                   2, "1.7");
    TPdfDocumentInfo Document;
    ASSERT_TRUE(Document.LoadFromMemory(Pdf));
    // PDFDocEncoding: 0351 is "é", 0200 a bullet.
    const QString Expected[] = {QStringLiteral("1.7"),       QString::fromUtf8("\xF0\x9F\x98\x80"),
                                QString::fromUtf8("Café •"), QString(),
                                QStringLiteral("k"),         QStringLiteral("c"),
                                QStringLiteral("p"),         QStringLiteral("D:20200115103000+01'00'"),
                                QStringLiteral("D:2021")};
    for (int Entry = piVersion; Entry <= piModificationDate; ++Entry)
        EXPECT_EQ(Document.GetInformation(TPdfInformation(Entry)), Expected[Entry]) << Entry;
    EXPECT_EQ(Document.GetInformation(TPdfInformation(9)), QString());
    EXPECT_EQ(Document.PageCount(), 2);
}

TEST(PdfDocumentInfoTest, ADocumentThatCannotBeOpenedIsEmpty)
{
    TPdfDocumentInfo Document;
    EXPECT_EQ(Document.GetInformation(piVersion), QString());
    EXPECT_EQ(Document.PageCount(), 0);
    ASSERT_TRUE(Document.LoadFromMemory(MakePdf({{"/Title", "(T)"}})));
    // A failed load forgets the document loaded before.
    EXPECT_FALSE(Document.LoadFromMemory(EncryptPdf(MakePdf({{"/Title", "(T)"}}))));
    EXPECT_EQ(Document.GetInformation(piVersion), QString());
    EXPECT_EQ(Document.GetInformation(piTitle), QString());
    EXPECT_EQ(Document.PageCount(), 0);
    EXPECT_FALSE(Document.LoadFromFile(QStringLiteral("/nonexistent/file.pdf")));
}

// What reading a PDF costs is bounded by what it reads: a file without the PDF header near its start is not
// opened at all, and a damaged file above the recovery limit is given up instead of searched through. Both
// sparse files below would take minutes to hours if either bound were missing.
TEST(PdfDocumentInfoTest, HugeAndHeaderlessFilesAreNotSearchedThrough)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QByteArray Pdf = MakePdf({{"/Title", "(T)"}});
    auto Write = [&](const char *AName, const QByteArray &ABytes, qint64 ASparseSize = 0) {
        const QString Name = Dir.filePath(QLatin1String(AName));
        QFile File(Name);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly) && File.write(ABytes) == ABytes.size());
        if (ASparseSize > 0 && !File.resize(ASparseSize))
            return QString();
        return Name;
    };
    auto Title = [](const QString &AName) {
        TPdfDocumentInfo Document;
        return Document.LoadFromFile(AName) ? Document.GetInformation(piTitle) : QStringLiteral("<not opened>");
    };
    const QByteArray Junk(1100, 'x');
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char *Title;
    } Cases[] = {
        {"plain.pdf", Pdf, "T"},
        // The header may stand a little after the start, not beyond the first 1,024 bytes.
        {"late-header.pdf", Junk.left(500) + Pdf, "T"},
        {"too-late-header.pdf", Junk + Pdf, "<not opened>"},
        // A small damaged file is still recovered: 2 KB of zeros hide the table's end.
        {"small-damaged.pdf", Pdf + QByteArray(2048, '\0'), "T"},
    };
    for (const auto &Case : Cases) {
        EXPECT_EQ(Title(Write(Case.Name, Case.Bytes)), QLatin1String(Case.Title)) << Case.Name;
        TPdfDocumentInfo Document;
        EXPECT_EQ(Document.LoadFromMemory(Case.Bytes), QByteArrayView(Case.Title) != "<not opened>") << Case.Name;
    }

    const QString Damaged = Write("damaged-500MB.pdf", Pdf, 500LL * 1024 * 1024);
    const QString Empty = Write("empty-1TB.pdf", QByteArray(), 1LL << 40);
    if (Damaged.isEmpty() || Empty.isEmpty())
        GTEST_SKIP() << "the temporary folder's file system holds no sparse files this large";
    EXPECT_EQ(Title(Damaged), QStringLiteral("<not opened>"));
    EXPECT_EQ(Title(Empty), QStringLiteral("<not opened>"));
}
