// Command mode with profiles edited by hand, and with folder lists that name other things than folders.

#include "ProgramRun.h"
#include "TempFolderFixture.h"
#include "uColumns.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uSerialization.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HandEditedProfileTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        MakeFolders({"home", "cfg", "data", "in/sub", "out"});
        Write("in/first.txt", QByteArray(1234567, 'x'));
        Write("in/second.txt", "2");
        Write("in/sub/third.txt", "3");
        Write("k1024.bin", QByteArray(1024, 'k'));
    }

    // A profile of the program's own making with name and size columns and icons on both row kinds; every
    // element AName in it holds AValue.
    QString WriteProfile(TExportType AType, const QString &AName = QString(), const QString &AValue = QString()) const
    {
        TProfile Saved;
        Saved.Assign(*Profile);
        Profile->SetExportType(AType);
        Profile->Columns().Clear();
        Profile->Columns().Add(sokName);
        Profile->Columns().Add(sokSize);
        Profile->PeInfoDict().PeInfoFileInfo()->SetShowIcon(true);
        Profile->PeInfoDict().PeInfoFolderInfo()->SetShowIcon(true);
        const QString File = Path(QStringLiteral("p.qnlp"));
        EXPECT_TRUE(Serializer->Save(File));
        Profile->Assign(Saved);
        if (AName.isEmpty())
            return File;
        QString Text = QString::fromUtf8(Read(QStringLiteral("p.qnlp")));
        const QRegularExpression Element(QStringLiteral("<%1>[^<]*</%1>").arg(AName));
        EXPECT_TRUE(Text.contains(Element)) << AName.toStdString();
        Text.replace(Element, QStringLiteral("<%1>%2</%1>").arg(AName, AValue));
        Write(QStringLiteral("p.qnlp"), Text.toUtf8());
        return File;
    }

    TProgramRun Run(const QStringList &AArguments, const QString &AWorkingFolder = QString()) const
    {
        return RunProgram(AArguments, ProgramEnvironment(Dir.path()), AWorkingFolder);
    }
    TProgramRun RunExport(const QString &AProfile, const QString &AExport) const
    {
        return Run({Path(QStringLiteral("in")), QStringLiteral("/profilefilename"), AProfile,
                    QStringLiteral("/exportfilename"), AExport});
    }

    // The text of a PDF, as a reader would copy it.
    static QString PdfText(const QString &APdf)
    {
        QProcess Tool;
        Tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), APdf, QStringLiteral("-")});
        Tool.waitForFinished(30000);
        return QString::fromUtf8(Tool.readAllStandardOutput());
    }
};

// Values far outside what the pages can set neither crash nor stall the run, nor wipe the list: each is brought
// to its nearest bound, and the bounds themselves make a listing too.
TEST_F(HandEditedProfileTest, OutOfRangeValuesStillMakeTheListing)
{
    struct TCase {
        TExportType Type;
        const char *Name;
        const char *Value;
    };
    const TCase Cases[] = {
        {expPdf, "Size", "100000"},
        {expPdf, "Size", "0"},
        {expPdf, "Size", "-12"},
        {expPdf, "Size", "120"},
        {expPdf, "IconSize", "100000"},
        {expCsv, "IconSize", "300000"},
        {expCsv, "Digits", "100000"},
        {expCsv, "Digits", "2147483647"},
        {expPdf, "Width", "-500"},
        {expPdf, "Width", "10000"},
        {expCsv, "VerticalPESpace", "2147483647"},
        {expPdf, "VerticalPESpace", "-2147483648"},
        {expPdf, "VerticalPESpace", "99999"},
        {expPdf, "Top", "-99999999999"},
        {expPdf, "VSpaceBetweenFolders", "2147483647"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(std::string(C.Name) + " " + C.Value);
        const QString Export = Path(C.Type == expPdf ? QStringLiteral("out/list.pdf") : QStringLiteral("out/list.csv"));
        QFile::remove(Export);
        const TProgramRun Result =
            RunExport(WriteProfile(C.Type, QString::fromLatin1(C.Name), QString::fromLatin1(C.Value)), Export);
        ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
        const QString Text =
            C.Type == expPdf ? PdfText(Export) : QString::fromUtf8(Read(Export.mid(Dir.path().size() + 1)));
        // A name may be cut at its column's edge in the largest font, never left out.
        for (const char *Name : {"first", "second", "third"})
            EXPECT_TRUE(Text.contains(QLatin1String(Name))) << Name << "\n" << Text.toStdString();
        // No size is written with more decimals than the format page offers.
        EXPECT_FALSE(Text.contains(QRegularExpression(QStringLiteral("\\d[,.]\\d{5}")))) << Text.toStdString();
        // Every row on a line of its own.
        EXPECT_FALSE(Text.contains(QRegularExpression(QStringLiteral("first.*second")))) << Text.toStdString();
    }
}

// A name that is no export format is a failed load: the run ends with the reason and writes nothing.
TEST_F(HandEditedProfileTest, UnknownExportTypeFailsTheRunAndWritesNothing)
{
    const QString Export = Path(QStringLiteral("out/list.csv"));
    const TProgramRun Result =
        RunExport(WriteProfile(expCsv, QStringLiteral("ExportType"), QStringLiteral("expNope")), Export);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_TRUE(Result.StdErr.contains("Unbekannter Exporttyp: expNope")) << Result.StdErr.constData();
    EXPECT_FALSE(QFile::exists(Export));
    EXPECT_TRUE(QDir(Path(QStringLiteral("out"))).isEmpty());
}

// A profile saved by an 8-bit editor without saying so keeps its texts; one with a document type declaration
// fails the run with its reason, so no entity stands unexpanded in the list.
TEST_F(HandEditedProfileTest, EightBitProfilesLoadAndDocumentTypesAreRefused)
{
    const QString Export = Path(QStringLiteral("out/list.csv"));
    WriteProfile(expCsv);
    QByteArray Utf8 = Read(QStringLiteral("p.qnlp"));
    ASSERT_TRUE(Utf8.contains("<CustomCaption/>"));
    Utf8.replace("<CustomCaption/>", "<CustomCaption>Gr\xC3\xB6\xC3\x9F"
                                     "e</CustomCaption>");
    QByteArray Windows1252 = QString::fromUtf8(Utf8).toLatin1();
    Windows1252.replace("Gr\xF6\xDF"
                        "e",
                        "Gr\xF6\xDF"
                        "e \x80");
    Write(QStringLiteral("p.qnlp"), Windows1252);
    TProgramRun Result = RunExport(Path(QStringLiteral("p.qnlp")), Export);
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    EXPECT_TRUE(QString::fromUtf8(Read(QStringLiteral("out/list.csv"))).contains(QStringLiteral("Größe €")));
    QFile::remove(Export);

    QByteArray WithDocType = Utf8;
    WithDocType.replace("Gr\xC3\xB6\xC3\x9F"
                        "e",
                        "&a;");
    Write(QStringLiteral("p.qnlp"), "<!DOCTYPE Quillon-Profile [<!ENTITY a \"Name\">]>" + WithDocType);
    Result = RunExport(Path(QStringLiteral("p.qnlp")), Export);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_TRUE(Result.StdErr.contains("Die Profildatei enthält eine Dokumenttypdeklaration (DOCTYPE), die nicht "
                                       "gelesen wird."))
        << Result.StdErr.constData();
    EXPECT_FALSE(QFile::exists(Export));
}

TEST_F(HandEditedProfileTest, FileInTheFolderListIsSkippedAsNoFolder)
{
    const QString Export = Path(QStringLiteral("out/list.csv"));
    const TProgramRun Result =
        Run({Path(QStringLiteral("in")) + QLatin1Char('|') + Path(QStringLiteral("k1024.bin")),
             QStringLiteral("/profilefilename"), WriteProfile(expCsv), QStringLiteral("/exportfilename"), Export});
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    EXPECT_TRUE(Result.StdErr.contains("k1024.bin ist kein Ordner und wird übersprungen."))
        << Result.StdErr.constData();
    EXPECT_FALSE(Result.StdErr.contains("existiert nicht")) << Result.StdErr.constData();
    EXPECT_TRUE(Read(QStringLiteral("out/list.csv")).contains("first.txt"));
}

// "in" names the folder in the working folder as "./in" does.
TEST_F(HandEditedProfileTest, RelativeFolderWithoutDelimiterIsScanned)
{
    WriteProfile(expCsv);
    const TProgramRun Result = Run({QStringLiteral("in"), QStringLiteral("/profilefilename"), QStringLiteral("p.qnlp"),
                                    QStringLiteral("/exportfilename"), QStringLiteral("out.csv")},
                                   Dir.path());
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    const QByteArray Csv = Read(QStringLiteral("out.csv"));
    EXPECT_TRUE(Csv.contains("first.txt")) << Csv.constData();
    EXPECT_TRUE(Csv.contains("third.txt")) << Csv.constData();
}

} // namespace
