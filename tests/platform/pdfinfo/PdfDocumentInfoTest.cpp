#include "PdfDocumentInfo.h"

#include "metadata/DocumentFixtures.h"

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
