#include "QEM.RTL.Meta.PDF.h"

#include "metadata/DocumentFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The date as the reader shows it (German settings, Berlin time).
QString Shown(const char *AText)
{
    const TDateTime Value = PdfDateToDateTime(QString::fromLatin1(AText));
    return IsNoDateTime(Value) ? QString() : FormatDateTime(QStringLiteral("c"), Value);
}

class PDFInfoTest : public ::testing::Test {
protected:
    QString Write(const QString &AName, const QByteArray &ABytes)
    {
        const QString FileName = Dir.filePath(AName);
        EXPECT_TRUE(WriteBytes(FileName, ABytes));
        return FileName;
    }

    QTemporaryDir Dir;
    TPDFInfo Info;
};

} // namespace

TEST(PdfDateTest, ZonesAndShortFormsGiveLocalTime)
{
    const struct {
        const char *Text;
        const char *Shown;
    } Cases[] = {
        // Winter in Berlin is UTC+1, summer UTC+2.
        {"D:20200115103000+01'00'", "15.01.2020 10:30:00"},
        {"D:20200115103000Z", "15.01.2020 11:30:00"},
        {"D:20200115103000z", "15.01.2020 11:30:00"},
        {"D:20200115103000", "15.01.2020 10:30:00"},
        {"D:20200115103000+01", "15.01.2020 10:30:00"},
        {"D:20200115103000+1", "15.01.2020 10:30:00"},
        {"D:20200715103000Z", "15.07.2020 12:30:00"},
        {"D:20200715103000+02'00'", "15.07.2020 10:30:00"},
        {"D:20200115103000-05'30'", "15.01.2020 17:00:00"},
        {"D:20200115103000+05'30", "15.01.2020 06:00:00"},
        {"d:20200115103000 +01'00' ", "15.01.2020 10:30:00"},
        {"20200115103000Z", "15.01.2020 11:30:00"},
        // Across midnight and into the previous year.
        {"D:20200101003000+02'00'", "31.12.2019 23:30:00"},
        // A short date is filled with zeros: without a time it is midnight, without a day no date.
        {"D:20200115", "15.01.2020"},
        {"D:202001151030", "15.01.2020 10:30:00"},
        {"D:2020", ""},
        {"D:202001", ""},
        // Fifteen digits: the year 2000 written as "19100".
        {"D:191000115103000", "15.01.2000 10:30:00"},
        {"D:191000115103000Z", "15.01.2000 11:30:00"},
        // Zones that give no offset are taken as UTC.
        {"D:20200115103000+0100", "15.01.2020 11:30:00"},
        {"D:20200115103000+ab'cd'", "15.01.2020 11:30:00"},
        {"D:20200115103000+01'00'30'", "15.01.2020 11:30:00"},
        // No date at all.
        {"", ""},
        {"D:", ""},
        {"no date", ""},
        {"D:20201315103000", ""},
        {"D:20200230103000", ""},
        {"D:20200115253000", ""},
        {"D:20200115103000+99999999'00'", ""},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Shown(Case.Text), QString::fromLatin1(Case.Shown)) << Case.Text;
}

TEST_F(PDFInfoTest, ReadsTheDocumentInformation)
{
    const QByteArray Pdf = MakePdf({{"/Title", "(A:B)"},
                                    {"/Author", "<FEFF004A00F60072006700200D7C>"},
                                    {"/Subject", "(Tab\there)"},
                                    {"/Keywords", "(x, y)"},
                                    {"/Creator", "(Writer)"},
                                    {"/Producer", "/NotAText"},
                                    {"/CreationDate", "(D:20200115103000+01'00')"},
                                    {"/ModDate", "(D:20200715103000Z)"}},
                                   3, "1.6");
    Info.LoadFromFile(Write(QStringLiteral("info.pdf"), Pdf));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Version(), QStringLiteral("1.6"));
    // Characters a file name cannot hold are replaced.
    EXPECT_EQ(Info.Title(), QStringLiteral("A-B"));
    EXPECT_EQ(Info.Author(), QString::fromUtf8("Jörg \u0D7C"));
    EXPECT_EQ(Info.Subject(), QStringLiteral("Tab_here"));
    EXPECT_EQ(Info.Keywords(), QStringLiteral("x, y"));
    EXPECT_EQ(Info.Creator(), QStringLiteral("Writer"));
    EXPECT_EQ(Info.Producer(), QString());
    EXPECT_EQ(Info.PageCount(), QStringLiteral("3"));
    EXPECT_EQ(Info.CreatedTime(), QStringLiteral("15.01.2020 10:30:00"));
    EXPECT_EQ(Info.LastModifiedTime(), QStringLiteral("15.07.2020 12:30:00"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), Info.CreatedDate()),
              QStringLiteral("2020-01-15 10:30:00.500"));

    TPDFInfo Copy;
    Info.CopyValuesTo(Copy);
    EXPECT_EQ(Copy.LastModifiedDate(), Info.LastModifiedDate());
    EXPECT_EQ(Copy.Author(), Info.Author());
    EXPECT_TRUE(Copy.HasTagInfo());

    // Template values show dates as a file name can hold them.
    EXPECT_EQ(Info.GetTaggedStr(QStringLiteral("pdfTitle:_:pdfCreatedTime"), true),
              QStringLiteral("A-B_2020-01-15 10-30-00"));
}

TEST_F(PDFInfoTest, PagesAndVersionAloneCountAsValues)
{
    // No document information: the version alone is a value; the page count does not count.
    Info.LoadFromFile(Write(QStringLiteral("plain.pdf"), MakePdf({})));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Version(), QStringLiteral("1.4"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("1"));
    EXPECT_EQ(Info.Title(), QString());
    EXPECT_EQ(Info.CreatedTime(), QString());
    EXPECT_TRUE(IsNoDateTime(Info.CreatedDate()));

    // A date written with the year alone is no date.
    Info.LoadFromFile(Write(QStringLiteral("year.pdf"), MakePdf({{"/CreationDate", "(D:2020)"}})));
    EXPECT_EQ(Info.CreatedTime(), QString());
    EXPECT_TRUE(IsNoDateTime(Info.CreatedDate()));
}

TEST_F(PDFInfoTest, FilesThatCannotBeOpenedGiveNoValues)
{
    const QByteArray Pdf = MakePdf({{"/Title", "(Secret)"}, {"/CreationDate", "(D:20200115103000Z)"}}, 2);
    const QList<QPair<const char *, QByteArray>> Cases = {
        {"encrypted.pdf", EncryptPdf(Pdf)},
        {"text.pdf", "This is plain text, not a PDF.\n"},
        {"empty.pdf", QByteArray()},
        {"zeros.pdf", QByteArray(10000, '\0')},
    };
    for (const auto &[Name, Bytes] : Cases) {
        Info.LoadFromFile(Write(QString::fromLatin1(Name), Bytes));
        EXPECT_FALSE(Info.HasTagInfo()) << Name;
        EXPECT_EQ(Info.Version(), QString()) << Name;
        EXPECT_EQ(Info.Title(), QString()) << Name;
        EXPECT_EQ(Info.CreatedTime(), QString()) << Name;
        EXPECT_EQ(Info.PageCount(), QStringLiteral("0")) << Name;
    }
}

TEST_F(PDFInfoTest, DamagedFilesAreReadAsFarAsTheyGo)
{
    // A cross-reference table that points nowhere: the objects are found by scanning the file.
    QByteArray Pdf = MakePdf({{"/Title", "(Kept)"}}, 2);
    Pdf.replace(" 00000 n ", " 00000 x ");
    Pdf.replace(Pdf.mid(Pdf.lastIndexOf("startxref")), "startxref\n3\n%%EOF\n");
    Info.LoadFromFile(Write(QStringLiteral("noxref.pdf"), Pdf));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), QStringLiteral("Kept"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("2"));

    // A page tree that points nowhere: the information stays, the page count is 0.
    QByteArray Broken = MakePdf({{"/Title", "(Pages lost)"}}, 1);
    Broken.replace("/Pages 2 0 R", "/Pages 9 0 R");
    Info.LoadFromFile(Write(QStringLiteral("nopages.pdf"), Broken));
    EXPECT_EQ(Info.Title(), QStringLiteral("Pages lost"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("0"));

    // Every cut of a file ends without a crash.
    const QByteArray Whole = MakePdf({{"/Title", "(Cut)"}, {"/ModDate", "(D:20200115103000Z)"}}, 3);
    for (qsizetype Size = 0; Size < Whole.size(); Size += 37) {
        Info.LoadFromFile(Write(QStringLiteral("cut.pdf"), Whole.left(Size)));
        EXPECT_FALSE(Info.PageCount().isEmpty()) << Size;
    }
}

TEST_F(PDFInfoTest, AnOwnerPasswordAloneDoesNotHideTheValues)
{
    // An empty user password: anyone may open the file, its strings are decrypted.
    Info.LoadFromFile(Write(QStringLiteral("owner.pdf"), EncryptPdf(MakePdf({{"/Title", "(Open)"}}, 2), "")));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), QStringLiteral("Open"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("2"));
}

TEST_F(PDFInfoTest, AMissingFileLeavesTheReaderReset)
{
    Info.LoadFromFile(Write(QStringLiteral("first.pdf"), MakePdf({{"/Title", "(First)"}})));
    ASSERT_TRUE(Info.HasTagInfo());
    Info.LoadFromFile(Dir.filePath(QStringLiteral("missing.pdf")));
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), QString());
    EXPECT_EQ(Info.Version(), QString());
    EXPECT_EQ(Info.PageCount(), QString());
}

TEST_F(PDFInfoTest, AFileWrittenByAnOfficeSuiteGivesItsInformation)
{
    Info.LoadFromFile(QStringLiteral(QUILLON_TEST_DATA "/metadata/pdf/office.pdf"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Version(), QStringLiteral("1.6"));
    EXPECT_EQ(Info.Title(), QStringLiteral("Quarterly R&D- Report"));
    EXPECT_EQ(Info.Author(), QString::fromUtf8("Jörg Müller"));
    EXPECT_EQ(Info.Subject(), QStringLiteral("Research"));
    EXPECT_EQ(Info.Keywords(), QStringLiteral("budget"));
    EXPECT_EQ(Info.Creator(), QStringLiteral("Writer"));
    EXPECT_EQ(Info.Producer(), QStringLiteral("LibreOffice 7.4"));
    EXPECT_EQ(Info.PageCount(), QStringLiteral("1"));
    // Written at UTC+1 (hours alone) and in UTC; Berlin keeps summer time in April and May.
    EXPECT_EQ(Info.CreatedTime(), QStringLiteral("15.04.2023 11:30:00"));
    EXPECT_EQ(Info.LastModifiedTime(), QStringLiteral("02.05.2023 10:15:00"));
}
