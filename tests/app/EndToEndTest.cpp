// Runs the built program in command mode on a folder tree made here and checks what it writes.

#include "ProgramRun.h"
#include "SmallDisk.h"
#include "TempFolderFixture.h"
#include "TestIsolation.h"
#include "TestSupport.h"
#include "platform/spreadsheet/XlsTestReader.h"
#include "uColumns.h"
#include "uFilter.h"
#include "uIOInfo.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uSerialization.h"
#include "uUser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Every test gets its own temporary folder from TTempFolderFixture, along with the helpers used
// below for paths, reading, writing and making folders. The built program runs as a separate
// process, so anything a test changes in the global profile stays in this process.
class EndToEndTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test ever works in a folder
        // that could not be made.
        ASSERT_TRUE(Dir.isValid());
        // The blank in "b b" checks that a folder name with a blank survives the command line
        // built by CommandLine.
        MakeFolders({"home", "cfg", "data", "in/a", "in/b b", "out", "stub"});
        // The four names carry a non-ASCII letter, a comma, a double quote and a blank. These are
        // the cases CsvAndTextExportsListEveryName checks against the CSV quoting rules and the
        // UTF-8 output.
        for (const char *Name : {"in/a/x ä.txt", "in/a/y,z.txt", "in/a/q\"uote.txt", "in/b b/Über blank.txt"})
            Write(Name, "content");
        // Nothing may be opened after the export.
        Write("stub/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../xdg-open.log\"\n");
        // Owner-only execute rights make the stub runnable. Environment puts "stub" first on PATH,
        // so any viewer the program starts writes its arguments to xdg-open.log, and the tests
        // expect that log to stay empty.
        QFile::setPermissions(Path("stub/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A profile listing the names, written by the program's own serializer; AChange may change it further.
    QString WriteProfile(TExportType AType, const std::function<void()> &AChange = {})
    {
        // WriteProfile edits the shared global Profile, so it keeps a copy here and puts it back
        // at the end. Without that, each call would inherit the previous call's export type,
        // columns and filters.
        TProfile Saved;
        Saved.Assign(*Profile);
        // Every profile starts from one Name column of the requested type, which is why the
        // exports are compared by the names they list.
        Profile->SetExportType(AType);
        Profile->Columns().Clear();
        Profile->Columns().Add(sokName);
        // AChange runs after the defaults, so it can add columns or filter items on top of them.
        // Its lambdas write ::Profile because several tests hold a local QString named Profile
        // that hides the global.
        if (AChange)
            AChange();
        // Every call overwrites the same p.qnlp. A path returned earlier therefore holds whatever
        // was saved last; the tests run the program before they write the next profile.
        const QString File = Path(QStringLiteral("p.qnlp"));
        // The program's own serializer writes the file, so the command-mode run reads exactly the
        // format a saved profile has. EXPECT is used because this function returns a value, which
        // an ASSERT cannot do.
        EXPECT_TRUE(Serializer->Save(File));
        // Restored after saving, so the file holds the edited profile while this process goes back
        // to its previous one.
        Profile->Assign(Saved);
        return File;
    }

    using TRun = TProgramRun;
    // With ADataHome empty, the data home stays the one ProgramEnvironment sets for Dir. A test
    // passes a different folder to send the trash somewhere else, as
    // AnOldExportFileThatCannotGoToTheTrashEndsWithExitCodeOne does.
    QProcessEnvironment Environment(const QString &ADataHome = QString()) const
    {
        QProcessEnvironment Env = ProgramEnvironment(Dir.path());
        if (!ADataHome.isEmpty())
            Env.insert(QStringLiteral("XDG_DATA_HOME"), ADataHome);
        // The stub folder goes in front of the inherited PATH, so its xdg-open wins over any
        // system viewer while every other tool is still found.
        Env.insert(QStringLiteral("PATH"), Path(QStringLiteral("stub")) + QLatin1Char(':') + Env.value("PATH"));
        return Env;
    }
    TRun Run(const QStringList &AArguments, const QString &ADataHome = QString())
    {
        return RunProgram(AArguments, Environment(ADataHome));
    }
    // Both scanned folders go in one argument joined by '|'. The switches /profilefilename and
    // /exportfilename each take the next argument as their value.
    QStringList CommandLine(const QString &AProfile, const QString &AExport) const
    {
        return {Path(QStringLiteral("in/a")) + QLatin1Char('|') + Path(QStringLiteral("in/b b")),
                QStringLiteral("/profilefilename"), AProfile, QStringLiteral("/exportfilename"), AExport};
    }

    // Every name in the user's trash.
    QStringList Trashed() const
    {
        // The trashed files lie in Trash/files under the data home. Hidden and System are included
        // so dot files, links and special files count too; an empty list means nothing was moved
        // to the trash.
        return QDir(Path(QStringLiteral("data/Trash/files")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(EndToEndTest, CsvAndTextExportsListEveryName)
{
    // The same folders are exported once as CSV and once as plain text; Name tells the two apart
    // in failure messages.
    for (const auto &[Type, Name] : {std::pair{expCsv, "list.csv"}, {expTxt, "list.txt"}}) {
        const QString Export = Path(QStringLiteral("out/") + QString::fromLatin1(Name));
        const TRun Result = Run(CommandLine(WriteProfile(Type), Export));
        EXPECT_EQ(Result.ExitCode, 0) << Name << Result.StdErr.constData();
        const QString Text = QString::fromUtf8(Read(QStringLiteral("out/") + QString::fromLatin1(Name)));
        // Both exports must hold the non-ASCII names as UTF-8, so they are decoded with fromUtf8
        // before the search.
        for (const char *Expected : {"x ä.txt", "Über blank.txt"})
            EXPECT_TRUE(Text.contains(QString::fromUtf8(Expected))) << Name << "\n" << Text.toStdString();
        // Only CSV quotes fields. In the text export the same names stand as they are.
        if (Type == expCsv) {
            // The German list separator is ";", so a comma needs no quotes; a quote is doubled.
            EXPECT_TRUE(Text.contains(QStringLiteral("\r\ny,z.txt\r\n"))) << Text.toStdString();
            // A name holding a quote is wrapped in quotes, and its inner quote is written twice.
            EXPECT_TRUE(Text.contains(QStringLiteral("\"q\"\"uote.txt\""))) << Text.toStdString();
        } else {
            EXPECT_TRUE(Text.contains(QStringLiteral("y,z.txt")));
            EXPECT_TRUE(Text.contains(QStringLiteral("q\"uote.txt")));
        }
        // Both formats end their lines with CR LF, whatever the platform's own line end is.
        EXPECT_TRUE(Text.contains(QStringLiteral("\r\n")));
        // No byte order mark leads the file.
        EXPECT_FALSE(Text.startsWith(QChar(0xFEFF)));
    }
    // A command-mode run saves neither the settings nor the options that a window session would
    // write.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cfg/Quillon/Settings.xml"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cfg/Quillon/Options.xml"))));
    // The profile used is recorded first in the recently used list, in the folder for this program
    // version.
    const QByteArray Recent = Read(QStringLiteral("cfg/Quillon/2.2.0/RecentlyUsedProfiles.txt"));
    EXPECT_TRUE(Recent.startsWith(Path(QStringLiteral("p.qnlp")).toUtf8())) << Recent.constData();
    // No viewer was started after the export.
    EXPECT_TRUE(Read(QStringLiteral("xdg-open.log")).isEmpty());
}

TEST_F(EndToEndTest, NamesOfTheLongestLengthAndDeepPathsAreListedWhole)
{
    // Folder names of 250 bytes nested until a file path there takes more than 4,000 of the 4,095 bytes the system
    // allows, and there a file whose name has the longest length a name can have, 255 bytes (both partly two-byte
    // letters).
    const QString Segment = QString(120, QChar(0xE4)) + QString(10, QLatin1Char('d'));
    // U+00F6 takes two bytes in UTF-8, so 126 of them plus ".tx" give 255 bytes. The segment is
    // 120 two-byte letters plus 10 'd', which is 250 bytes.
    const QString FileName = QString(126, QChar(0xF6)) + QStringLiteral(".tx");
    // These asserts pin the byte lengths the comment above relies on, in case a literal is ever
    // changed.
    ASSERT_EQ(Segment.toUtf8().size(), 250);
    ASSERT_EQ(FileName.toUtf8().size(), 255);
    QString Deep = Path(QStringLiteral("in/deep"));
    // A segment is added only while the path one segment deeper, with the file name, stays under
    // 4096 bytes. The loop stops at the deepest whole number of segments that still fits.
    while ((Deep + QLatin1Char('/') + Segment + QLatin1Char('/') + FileName).toUtf8().size() < 4096)
        Deep += QLatin1Char('/') + Segment;
    ASSERT_TRUE(QDir().mkpath(Deep));
    // How far the loop gets depends on the length of the temporary folder's path, so this checks
    // that the file path really passes 4,000 bytes.
    ASSERT_GT((Deep + QLatin1Char('/') + FileName).toUtf8().size(), 4000);
    {
        // The block closes the file before the program runs, so its content is on disk when the
        // scan reads it.
        QFile File(Deep + QLatin1Char('/') + FileName);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("content");
    }
    const QString Profile = WriteProfile(expCsv, [] { ::Profile->Columns().Add(sokPath); });
    const QString Export = Path(QStringLiteral("out/long.csv"));
    const TRun Result = Run({Path(QStringLiteral("in/deep")), QStringLiteral("/profilefilename"), Profile,
                             QStringLiteral("/exportfilename"), Export});
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    const QString Text = QString::fromUtf8(Read(QStringLiteral("out/long.csv")));
    // The file's row must hold the whole 255-byte name, a separator, and the whole folder path,
    // neither cut short.
    EXPECT_TRUE(Text.contains(QStringLiteral("\r\n") + FileName + QLatin1Char(';') + Deep)) << Text.toStdString();
    // Every folder of the chain has its row.
    EXPECT_EQ(Text.count(QStringLiteral("\r\n") + Segment + QLatin1Char(';')), Deep.count(Segment));
}

TEST_F(EndToEndTest, PdfExportEmbedsItsFontsAndKeepsEveryName)
{
    // Two more names, so the PDF text is checked with blanks and with several umlauts in one name.
    for (const char *Name : {"in/a/Profile office.txt", "in/b b/Größe Übersicht.txt"})
        Write(Name, "content");
    const QString Export = Path(QStringLiteral("out/list.pdf"));
    const TRun Result = Run(CommandLine(WriteProfile(expPdf), Export));
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    const QByteArray Pdf = Read(QStringLiteral("out/list.pdf"));
    // The file must begin with the PDF 1.5 header.
    ASSERT_TRUE(Pdf.startsWith("%PDF-1.5")) << Pdf.left(100).constData();

    // Runs a tool for up to a minute, checks that it ended with code 0, and returns its standard
    // output.
    auto Tool = [](const QString &AProgram, const QStringList &AArguments) {
        QProcess Process;
        Process.start(AProgram, AArguments);
        EXPECT_TRUE(Process.waitForFinished(60000)) << AProgram.toStdString();
        EXPECT_EQ(Process.exitCode(), 0) << AProgram.toStdString() << Process.readAllStandardError().constData();
        return QString::fromUtf8(Process.readAllStandardOutput());
    };
    // qpdf --check fails, and so fails the exit-code check in Tool, when the file's structure is
    // broken.
    Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Export});
    // The default design: regular text and the italic title, each an embedded subset with a text map.
    const QStringList Fonts = Tool(QStringLiteral("pdffonts"), {Export}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints two header lines and then one line per font, so four lines mean exactly two
    // fonts.
    ASSERT_EQ(Fonts.size(), 4) << Fonts.join('\n').toStdString();
    for (const QString &Line : Fonts.mid(2)) {
        // The column values in order: a CID TrueType font in Identity-H encoding that is embedded,
        // subset and has a Unicode map, so pdftotext below can turn its glyphs back into text.
        EXPECT_TRUE(Line.contains(QStringLiteral("CID TrueType      Identity-H       yes yes yes")))
            << Line.toStdString();
        // Six capital letters and a plus sign begin the name of every subset font.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")).match(Line).hasMatch()) << Line.toStdString();
    }
    // The first font listed is the regular face and the second the italic one, matching the
    // "regular text and italic title" of the comment above.
    EXPECT_FALSE(Fonts[2].contains(QStringLiteral(",Italic")));
    EXPECT_TRUE(Fonts[3].contains(QStringLiteral(",Italic")));
    // The page resources name the fonts /F0 and /F1; capture 2 is the object number of /F1.
    const auto Resources =
        QRegularExpression(QStringLiteral("/Font << /F0 (\\d+) 0 R /F1 (\\d+) 0 R >>")).match(QString::fromLatin1(Pdf));
    ASSERT_TRUE(Resources.hasMatch());
    // A leading CR LF before "N 0 obj" makes the match start at the object itself, so object 12
    // cannot be found inside "112 0 obj".
    const qsizetype Italic = Pdf.indexOf("\r\n" + Resources.captured(2).toLatin1() + " 0 obj\r\n");
    // The text between that object's start and its endobj must name the italic face, which ties
    // /F1 to the italic font.
    EXPECT_TRUE(Pdf.mid(Italic, Pdf.indexOf("endobj", Italic) - Italic).contains(",Italic\r\n"));
    // A4 portrait.
    const auto Box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 (\\S+) (\\S+) \\]")).match(QString::fromLatin1(Pdf));
    ASSERT_TRUE(Box.hasMatch());
    // A4 is 210 by 297 mm, which at 72 points per inch gives 595.28 by 841.89 points; half a point
    // allows for rounding.
    EXPECT_NEAR(Box.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(Box.captured(2).toDouble(), 841.89, 0.5);

    // With "-" as the output file, pdftotext writes the extracted text to standard output.
    const QString Text = Tool(QStringLiteral("pdftotext"), {Export, QStringLiteral("-")});
    // The list ends with the page footer "Seite 1 von 1", so the footer's text is extracted as
    // well.
    for (const char *Name : {"x ä.txt", "y,z.txt", "q\"uote.txt", "Über blank.txt", "Profile office.txt",
                             "Größe Übersicht.txt", "Seite 1 von 1"})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Name))) << Name << "\n" << Text.toStdString();
}

// Runs a Python script over a file; its standard output, or a failure with its standard error.
QString Python(const QString &AScript, const QString &AFile)
{
    QProcess Process;
    // python3 -c passes the arguments after the script through to it, so AFile arrives as
    // sys.argv[1].
    Process.start(QStringLiteral("python3"), {QStringLiteral("-c"), AScript, AFile});
    EXPECT_TRUE(Process.waitForFinished(60000));
    // The exit code is read even after a timeout, and then it fails as well. Standard error
    // carries Python's traceback into the failure message.
    EXPECT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().constData();
    return QString::fromUtf8(Process.readAllStandardOutput());
}

TEST_F(EndToEndTest, HtmlExportWithIconsAndEscapedNames)
{
    // An ampersand, which the HTML must write as &amp;.
    Write(QStringLiteral("in/a/a & b.txt"), "content");
    // Icons for files and for folders, so every listed row draws a picture.
    const QString Profile = WriteProfile(expHtml, [] {
        // An owner column, which stays empty on Linux.
        ::Profile->Columns().Add(sokOwner);
        ::Profile->PeInfoDict().PeInfoFileInfo()->SetShowIcon(true);
        ::Profile->PeInfoDict().PeInfoFolderInfo()->SetShowIcon(true);
    });
    // The blank and the '#' in the export name test how picture links are encoded. The pictures go
    // to a "C# list.files" folder beside the document, and they are linked as C%23%20list.files.
    const TRun Result = Run(CommandLine(Profile, Path(QStringLiteral("out/C# list.htm"))));
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    const QByteArray Bytes = Read(QStringLiteral("out/C# list.htm"));
    // The document starts with these exact bytes: doctype, UTF-8 charset and CR LF line ends.
    EXPECT_TRUE(Bytes.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                 "<html><head>\r\n"
                                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                                 "<meta name=Generator content=\"Quillon\">\r\n"
                                 "<title></title>\r\n"))
        << Bytes.left(400).constData();
    const QString Text = QString::fromUtf8(Bytes);
    // The names appear as UTF-8 written with byte escapes, and &, " and the umlauts come out as
    // escaped or encoded text. Two picture links, img0 and img1, sit in the percent-encoded
    // folder.
    for (const char *Expected : {".page_break {page-break-before: always;}", " font-size: 13px;", "a &amp; b.txt",
                                 "x \xC3\xA4.txt", "q&quot;uote.txt",
                                 "\xC3\x9C"
                                 "ber blank.txt",
                                 "src=\"C%23%20list.files/img0.png\"", "src=\"C%23%20list.files/img1.png\""})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Expected))) << Expected << "\n" << Text.toStdString();
    // An empty filler cell with a one-pixel font and a non-breaking space must be present.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<td class=\"s\\d+\" style=\"font-size:1px\">&nbsp;</td>"))
                    .match(Text)
                    .hasMatch());
    // Every line ends with CR LF.
    EXPECT_EQ(Bytes.count('\n'), Bytes.count("\r\n"));

    const QByteArray Png = Read(QStringLiteral("out/C# list.files/img0.png"));
    // The eight bytes every PNG file starts with.
    ASSERT_TRUE(Png.startsWith("\x89PNG\r\n\x1a\n"));
    // Bytes 24 and 25 are the bit depth and the colour type from the PNG header chunk.
    EXPECT_EQ(Png.mid(24, 2), QByteArray("\x08\x02", 2)); // 8 bits, RGB
    // The RGB picture has a transparency chunk with exactly these bytes.
    EXPECT_TRUE(Png.contains(QByteArray("tRNS\0\x56\0\x34\0\x12", 10)));

    // Python's HTML parser reads the document: every table that opens is closed, every picture file exists.
    const QString Read = Python(QStringLiteral("import html.parser, os, sys, urllib.parse\n"
                                               "class P(html.parser.HTMLParser):\n"
                                               "    tables = 0; closed = 0; images = []\n"
                                               "    def handle_starttag(self, tag, attrs):\n"
                                               "        if tag == 'table': self.tables += 1\n"
                                               "        if tag == 'img': self.images.append(dict(attrs)['src'])\n"
                                               "    def handle_endtag(self, tag):\n"
                                               "        if tag == 'table': self.closed += 1\n"
                                               "p = P()\n"
                                               "p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n"
                                               "base = os.path.dirname(sys.argv[1])\n"
                                               "missing = [s for s in p.images if not os.path.isfile(\n"
                                               "    os.path.join(base, urllib.parse.unquote(s)))]\n"
                                               "print(p.tables, p.closed, len(p.images), missing)\n"),
                                Path(QStringLiteral("out/C# list.htm")));
    // Two folders and five files, each with its icon.
    EXPECT_EQ(Read.trimmed(), QStringLiteral("1 1 7 []"));
}

TEST_F(EndToEndTest, ExcelXmlExportIsAReadableWorkbook)
{
    Write(QStringLiteral("in/a/ctl\x01name.txt"), "content");
    // An ampersand in the title font's name checks the escaping of attribute values.
    const QString Profile = WriteProfile(
        expXml, [] { ::Profile->PeInfoDict().PeInfoTitle()->Display().Font().SetName(QStringLiteral("A&B")); });
    const TRun Result = Run(CommandLine(Profile, Path(QStringLiteral("out/list.xml"))));
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    const QByteArray Bytes = Read(QStringLiteral("out/list.xml"));
    // The XML declaration and the processing instruction that marks the file as a spreadsheet,
    // each ended by CR LF.
    EXPECT_TRUE(Bytes.startsWith("<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"));
    const QString Text = QString::fromUtf8(Bytes);
    EXPECT_TRUE(Text.contains(QStringLiteral("<Worksheet ss:Name=\"ReportPage1\">")));
    EXPECT_TRUE(Text.contains(QStringLiteral("ss:FontName=\"A&amp;B\"")));
    // The control character is dropped from the cell; the rest of the name stays.
    EXPECT_TRUE(Text.contains(QStringLiteral(">ctlname.txt</Data>"))) << Text.toStdString();
    // 10 mm with "." under the German locale the program runs with.
    EXPECT_TRUE(Text.contains(QStringLiteral(" x:Left=\"0.39\""))) << Text.toStdString();
    // Every line feed in the file is part of a CR LF pair.
    EXPECT_EQ(Bytes.count('\n'), Bytes.count("\r\n"));

    // Python's expat-based parser reads it: the expanded counts are one more than the columns and rows
    // written, and the title cell spans the columns.
    const QString Read = Python(
        QStringLiteral(
            "import sys, xml.etree.ElementTree as ET\n"
            "S = '{urn:schemas-microsoft-com:office:spreadsheet}'\n"
            "table = ET.parse(sys.argv[1]).getroot().find(S + 'Worksheet').find(S + 'Table')\n"
            "print(int(table.get(S + 'ExpandedColumnCount')) - len(table.findall(S + 'Column')),\n"
            "      int(table.get(S + 'ExpandedRowCount')) - len(table.findall(S + 'Row')))\n"
            "title = [c for c in table.iter(S + 'Cell') if (c.findtext(S + 'Data') or '').startswith('Quillon')]\n"
            "print(len(title), title[0].get(S + 'MergeAcross') is not None)\n"
            "print(sum(1 for d in table.iter(S + 'Data') if d.text and d.text.endswith('.txt')))\n"),
        Path(QStringLiteral("out/list.xml")));
    // The first line is 1 1: each expanded count is one more than the Column and Row elements. The
    // second line is one title cell that has MergeAcross. The third is 5 cells ending in ".txt":
    // the four names from SetUp plus the control-character name.
    EXPECT_EQ(Read, QStringLiteral("1 1\n1 True\n5\n")) << Text.toStdString();
}

TEST_F(EndToEndTest, AnOldExportFileGoesToTheTrashOrANumberedNameIsUsed)
{
    // One profile serves both runs; the second run adds only a switch on the command line.
    const QString Profile = WriteProfile(expCsv);
    Write(QStringLiteral("out/list.csv"), "OLD");
    // Without a switch, an existing export file is replaced and the old one goes to the trash.
    TRun Result = Run(CommandLine(Profile, Path(QStringLiteral("out/list.csv"))));
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    EXPECT_TRUE(Read(QStringLiteral("out/list.csv")).contains("x ä.txt"));
    // The old content lies in the trash under its own name.
    EXPECT_EQ(Read(QStringLiteral("data/Trash/files/list.csv")), QByteArray("OLD"));

    Write(QStringLiteral("out/list.csv"), "KEEP");
    // With feAddNumbering the existing file stays, and the export takes the first free numbered
    // name, list(1).csv.
    Result = Run(CommandLine(Profile, Path(QStringLiteral("out/list.csv"))) +
                 QStringList{QStringLiteral("/exportfileexistsoption"), QStringLiteral("feAddNumbering")});
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    EXPECT_EQ(Read(QStringLiteral("out/list.csv")), QByteArray("KEEP"));
    EXPECT_TRUE(Read(QStringLiteral("out/list(1).csv")).contains("x ä.txt"));
}

// Runs that export under the same numbered name at the same time each keep their own file: a numbered name
// is claimed when the export is complete, and one another run holds is passed over.
TEST_F(EndToEndTest, ParallelRunsWithNumberingEachKeepTheirExport)
{
    const QString Profile = WriteProfile(expCsv);
    Write(QStringLiteral("out/num.csv"), "KEEP");
    // Six runs, so each one must end on its own name from num(1) to num(6).
    constexpr int CRuns = 6;
    const QStringList Arguments =
        CommandLine(Profile, Path(QStringLiteral("out/num.csv"))) +
        QStringList{QStringLiteral("/exportfileexistsoption"), QStringLiteral("feAddNumbering")};
    // All six start with the same arguments and the same environment and run at the same time.
    const QList<TRun> Runs = RunProgramsTogether(QList<QStringList>(CRuns, Arguments), Environment());
    for (const TRun &Result : Runs)
        EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    // Numbering never touches the existing file.
    EXPECT_EQ(Read(QStringLiteral("out/num.csv")), QByteArray("KEEP"));
    // Every numbered name from 1 to 6 holds a whole export, so no two runs claimed the same name.
    for (int N = 1; N <= CRuns; ++N)
        EXPECT_TRUE(Read(QStringLiteral("out/num(%1).csv").arg(N)).contains("x ä.txt")) << N;
    // Seven files in all, with hidden ones counted: num.csv and the six numbered exports, and no
    // leftover working files.
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden).size(), CRuns + 1);
    // Numbering moves nothing to the trash.
    EXPECT_EQ(Trashed(), QStringList());
}

// The criteria of a loaded profile are switched on by the filter pages, also when no window is shown: a
// folder criterion lists only the folders whose names contain "src" (with their files), a file criterion
// only the files whose type is exactly "pdf".
TEST_F(EndToEndTest, AProfilesCriteriaListOnlyWhatMatches)
{
    // "old src" lies under "docs", a folder that does not match. The first case still expects
    // o.txt listed and d.txt left out, so each folder is judged by its own name.
    for (const char *Name : {"in/a/src-lib/s.txt", "in/a/docs/d.txt", "in/a/docs/old src/o.txt", "in/a/docs/r.pdf",
                             "in/b b/R.PDF", "in/b b/t.pdf.txt", "in/b b/README"}) {
        // Makes each file's parent folder first, because Write does not make the folders a path
        // needs.
        QDir().mkpath(QFileInfo(Path(QString::fromUtf8(Name))).path());
        Write(QString::fromUtf8(Name), "content");
    }
    struct TCase {
        bool Folders;
        TFileProperty Property;
        TCompareType Compare;
        const char *Text;
        QStringList Listed;
        QStringList Left;
    };
    // Case two leaves out R.PDF and t.pdf.txt. So "equal" compares the whole extension,
    // case-sensitively, and the extension is what follows the last dot.
    const TCase Cases[] = {
        {true, sokName, cmpContainsStr, "src", {"s.txt", "o.txt"}, {"d.txt", "r.pdf", "x ä.txt", "Über blank.txt"}},
        {false, sokExtension, cmpIsEqualToStr, "pdf", {"r.pdf"}, {"R.PDF", "t.pdf.txt", "s.txt", "x ä.txt", "README"}},
        // The tests for an empty value filter on their own, without a text.
        {false, sokExtension, cmpIsEmpty, "", {"README"}, {"r.pdf", "s.txt", "x ä.txt"}},
        {false, sokExtension, cmpIsNotEmpty, "", {"r.pdf", "s.txt", "x ä.txt"}, {"README"}},
    };
    // Each case writes a new profile with one filter item and runs the program on it.
    for (const TCase &Case : Cases) {
        const QString ProfileFile = WriteProfile(expCsv, [&Case] {
            TFilter &Filter = Profile->Filter();
            TFilterItem *Item = (Case.Folders ? Filter.FolderFilter() : Filter.FileFilter()).Items().Add();
            Item->SetFileProperty(Case.Property);
            Item->SetCompareType(Case.Compare);
            Item->SetText(QString::fromUtf8(Case.Text));
        });
        // The saved profile must hold the item under the tag for its filter, so the run below
        // really loads that criterion.
        const QString Stored = QString::fromUtf8(Read(QStringLiteral("p.qnlp")));
        ASSERT_TRUE(Stored.contains(Case.Folders ? QStringLiteral("<FolderItem0>") : QStringLiteral("<Item0>")));
        const TRun Result = Run(CommandLine(ProfileFile, Path(QStringLiteral("out/list.csv"))));
        EXPECT_EQ(Result.ExitCode, 0) << Case.Text << Result.StdErr.constData();
        const QString Text = QString::fromUtf8(Read(QStringLiteral("out/list.csv")));
        for (const QString &Name : Case.Listed)
            EXPECT_TRUE(Text.contains(Name)) << Name.toStdString() << "\n" << Text.toStdString();
        for (const QString &Name : Case.Left)
            EXPECT_FALSE(Text.contains(Name)) << Name.toStdString() << "\n" << Text.toStdString();
        // Removed after each case, so the next run does not find an old export and send it to the
        // trash.
        QFile::remove(Path(QStringLiteral("out/list.csv")));
    }
}

TEST_F(EndToEndTest, FailuresEndWithExitCodeOneAndNoExport)
{
    // The export's folder is a regular file: the writer's own reason is told.
    Write(QStringLiteral("blocker"), "file");
    // "blocker" is a regular file, so no file can be made below it.
    TRun Result = Run(CommandLine(WriteProfile(expCsv), Path(QStringLiteral("blocker/list.csv"))));
    EXPECT_EQ(Result.ExitCode, 1);
    // Both the program's own sentence and the writer's reason with the failing path must reach
    // standard error.
    EXPECT_TRUE(Result.StdErr.contains("Der Bericht konnte nicht nach")) << Result.StdErr.constData();
    EXPECT_TRUE(Result.StdErr.contains("blocker/list.csv konnte nicht erstellt werden")) << Result.StdErr.constData();

    // A damaged profile: nothing is exported with the previous layout, and the old file stays where it was.
    Write(QStringLiteral("bad.qnlp"), "<Quillon-Profile><Info>");
    Write(QStringLiteral("out/bad.csv"), "OLD");
    // The damaged profile stops the run before any export. So the old file is neither replaced nor
    // moved to the trash, as the last two checks here confirm.
    Result = Run(CommandLine(Path(QStringLiteral("bad.qnlp")), Path(QStringLiteral("out/bad.csv"))));
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Read(QStringLiteral("out/bad.csv")), QByteArray("OLD"));
    EXPECT_TRUE(Result.StdErr.contains("Das Profil")) << Result.StdErr.constData();
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u' ').toStdString();
}

TEST_F(EndToEndTest, FoldersAndTheProfileAtTheExportPathAreErrorsAndNothingMoves)
{
    const QString Profile = WriteProfile(expCsv);
    QDir().mkpath(Path(QStringLiteral("out/folder")));
    Write(QStringLiteral("out/folder/keep.txt"), "KEEP");
    // A link to a folder at the export path counts as a folder too.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("out/folder")), Path(QStringLiteral("out/to-folder"))));
    // Each export path names a folder, or it names the profile file, either directly or by a path
    // through "..". The second form shows that paths are compared after they are resolved, not as
    // text.
    const struct {
        const char *Name;
        QString Export;
        const char *Reason;
    } Cases[] = {
        {"folder", Path(QStringLiteral("out/folder")), "ist ein Ordner"},
        {"scanned folder", Path(QStringLiteral("in/a")), "ist ein Ordner"},
        {"link to a folder", Path(QStringLiteral("out/to-folder")), "ist ein Ordner"},
        {"profile", Profile, "ist die Profildatei"},
        {"profile spelled otherwise", Path(QStringLiteral("out/../p.qnlp")), "ist die Profildatei"},
    };
    // The profile's bytes are kept to show after all the runs that no attempt overwrote it.
    const QByteArray ProfileBytes = Read(QStringLiteral("p.qnlp"));
    for (const auto &C : Cases) {
        // Each failure message carries the name of its case.
        SCOPED_TRACE(C.Name);
        const TRun Result = Run(CommandLine(Profile, C.Export));
        EXPECT_EQ(Result.ExitCode, 1);
        EXPECT_TRUE(Result.StdErr.contains(C.Reason)) << Result.StdErr.constData();
    }
    // Nothing at any refused path was changed: the folder's content, the link, the scanned file,
    // the profile and the trash are as they were.
    EXPECT_EQ(Read(QStringLiteral("out/folder/keep.txt")), QByteArray("KEEP"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("out/to-folder"))).isSymLink());
    EXPECT_EQ(Read(QStringLiteral("in/a/x ä.txt")), QByteArray("content"));
    EXPECT_EQ(Read(QStringLiteral("p.qnlp")), ProfileBytes);
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u' ').toStdString();
}

TEST_F(EndToEndTest, AFifoAndStandardOutputAreWrittenToDirectly)
{
    const QString Profile = WriteProfile(expCsv);
    const QString Fifo = Path(QStringLiteral("out/pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    QByteArray Received;
    // Opening a FIFO for reading blocks until a writer opens it, and the program's writes block
    // until someone reads. So the reader has to run on its own thread while Run waits for the
    // program; it reads until the writer closes.
    std::thread Reader([&] {
        const int Fd = ::open(QFile::encodeName(Fifo).constData(), O_RDONLY);
        char Buffer[4096];
        // read returns 0 at end of file, once every writer has closed; the loop also stops on an
        // error.
        for (ssize_t n; Fd >= 0 && (n = ::read(Fd, Buffer, sizeof(Buffer))) > 0;)
            Received.append(Buffer, n);
        if (Fd >= 0)
            ::close(Fd);
    });
    // Run returns only after the program has ended, so Received is complete once the reader has
    // been joined.
    const TRun Result = Run(CommandLine(Profile, Fifo));
    // Should the program never have opened the pipe, this ends the reader.
    const int Unblock = ::open(QFile::encodeName(Fifo).constData(), O_WRONLY | O_NONBLOCK);
    // A non-blocking open for writing succeeds only while a reader is waiting in open. If the
    // reader has already finished, the open fails and there is nothing to close.
    if (Unblock >= 0)
        ::close(Unblock);
    Reader.join();
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    EXPECT_TRUE(QString::fromUtf8(Received).contains(QStringLiteral("x ä.txt"))) << Received.constData();
    struct stat St;
    // lstat looks at the path itself, so this checks that the pipe is still a FIFO: it was written
    // to, not replaced by a regular file or moved to the trash.
    ASSERT_EQ(::lstat(QFile::encodeName(Fifo).constData(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));

    // "/dev/stdout" sends the export to the program's own standard output, which Run captures in
    // StdOut.
    const TRun ToStdOut = Run(CommandLine(Profile, QStringLiteral("/dev/stdout")));
    EXPECT_EQ(ToStdOut.ExitCode, 0) << ToStdOut.StdErr.constData();
    EXPECT_TRUE(QString::fromUtf8(ToStdOut.StdOut).contains(QStringLiteral("Über blank.txt")))
        << ToStdOut.StdOut.constData();
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u' ').toStdString();
}

TEST_F(EndToEndTest, ALinkToAFileGoesToTheTrashItselfAndItsTargetStays)
{
    Write(QStringLiteral("out/target.csv"), "TARGET");
    // out/link.csv is a symbolic link to target.csv.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("out/target.csv")), Path(QStringLiteral("out/link.csv"))));
    const TRun Result = Run(CommandLine(WriteProfile(expCsv), Path(QStringLiteral("out/link.csv"))));
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    // The export replaces the link with a regular file instead of writing through it.
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("out/link.csv"))).isSymLink());
    EXPECT_TRUE(Read(QStringLiteral("out/link.csv")).contains("x ä.txt"));
    // The link's target keeps its content.
    EXPECT_EQ(Read(QStringLiteral("out/target.csv")), QByteArray("TARGET"));
    // The link itself went to the trash, still a link.
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("data/Trash/files/link.csv"))).isSymLink());
}

TEST_F(EndToEndTest, AnOldExportFileThatCannotGoToTheTrashEndsWithExitCodeOne)
{
    // No trash can be made: a file stands where its folder would be.
    QDir().mkpath(Path(QStringLiteral("blocked")));
    // The second argument to Run makes "blocked" the data home. The file "Trash" stands where the
    // trash folder would have to be made, so nothing can be moved there.
    Write(QStringLiteral("blocked/Trash"), "not a folder");
    Write(QStringLiteral("out/list.csv"), "OLD");
    const TRun Result =
        Run(CommandLine(WriteProfile(expCsv), Path(QStringLiteral("out/list.csv"))), Path(QStringLiteral("blocked")));
    // When the old file cannot go to the trash, the run fails rather than overwrite the file.
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_TRUE(Result.StdErr.contains("Papierkorb")) << Result.StdErr.constData();
    EXPECT_EQ(Read(QStringLiteral("out/list.csv")), QByteArray("OLD"));
    // Only the untouched old file is left in out; no new or temporary file remains.
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("list.csv")});
}

// Twelve runs at once onto one name, three times over, each listing a folder of its own: every run succeeds, the
// name holds one whole export, and every other export and the old file lie in the trash, each once, with a note
// naming the target.
TEST_F(EndToEndTest, RunsAtOnceOntoOneNameAllSucceed)
{
    const QString Target = Path(QStringLiteral("out/list.csv"));
    Write(QStringLiteral("out/list.csv"), "the old export");
    // The helper runs the program in rounds and checks every export, the old content and the
    // trash. Twelve runs per round and three rounds, as the comment above says.
    ExpectRunsAtOnceToKeepEveryExport(Path(QStringLiteral("runs")), WriteProfile(expCsv), {Target}, "the old export",
                                      Path(QStringLiteral("data/Trash/files")), 12, 3, Environment());
    // After all rounds the out folder holds only the target, with nothing half-written or
    // temporary beside it.
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("list.csv")});
    // The export at the name is whole; it ends with a full line.
    EXPECT_TRUE(Read(QStringLiteral("out/list.csv")).endsWith("\r\n"));
    // Each trashed file has a .trashinfo that names the target. The path is percent-encoded as in
    // the freedesktop trash spec, with '/' left as it is.
    for (const QString &Name : Trashed())
        EXPECT_TRUE(Read(QStringLiteral("data/Trash/info/") + Name + QStringLiteral(".trashinfo"))
                        .startsWith("[Trash Info]\nPath=" + QFile::encodeName(Target).toPercentEncoding("/") + '\n'))
            << Name.toStdString();
}

// Every writer tells a full disk once, with the system's reason, and leaves nothing on the disk.
TEST_F(EndToEndTest, EveryWriterSaysAFullDiskOnceWithItsReason)
{
    // 150 files with long names make every export larger than the 4 KiB file system below, so each
    // writer runs out of space.
    for (int N = 0; N < 150; ++N)
        Write(QStringLiteral("in/a/a file with a rather long name, number %1.txt").arg(N), "content");
    // The reason in the program's English texts, as the C library words it.
    const locale_t C = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    // strerror_l with the C locale gives the C library's English reason, the same wording the
    // program prints under en_US.
    const QByteArray NoSpace = ::strerror_l(ENOSPC, C);
    ::freelocale(C);
    // The English locale makes the program's messages match "could not be written" and NoSpace.
    QProcessEnvironment Env = ProgramEnvironment(Dir.path(), QStringLiteral("en_US.UTF-8"));
    Env.insert(QStringLiteral("PATH"), Path(QStringLiteral("stub")) + QLatin1Char(':') + Env.value("PATH"));
    const QString Mount = Path(QStringLiteral("mnt"));
    QDir().mkpath(Mount);
    // Every export type, each with its own writer, meets the full disk once.
    for (const auto &[Type, Extension] : {std::pair{expCsv, "csv"},
                                          {expTxt, "txt"},
                                          {expHtml, "htm"},
                                          {expXml, "xml"},
                                          {expPdf, "pdf"},
                                          {expXls, "xls"}}) {
        SCOPED_TRACE(Extension);
        const QString Profile = WriteProfile(Type);
        // The script's $2 to $5 are the four values given here, and the export goes into $1. It
        // runs the program, keeps its exit code, lists the folder with ls -A, and ends with the
        // program's code. Whatever the export left on the small disk therefore shows up in StdOut.
        const TSmallDiskRun Result =
            RunOnSmallDisk(Mount, QStringLiteral("size=4k"),
                           QStringLiteral("\"$2\" \"$3\" /profilefilename \"$4\" /exportfilename \"$1/list.$5\"\n"
                                          "code=$?\nls -A \"$1\"\nexit $code\n"),
                           {QStringLiteral(QUILLON_BINARY_DIR "/quillon"), Path(QStringLiteral("in/a")), Profile,
                            QString::fromLatin1(Extension)},
                           Env);
        // Without a small file system mounted, for example when not running as root, the test is
        // skipped, not failed.
        if (!Result.Available)
            GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(Result.ExitCode, 1) << Result.StdErr.constData();
        EXPECT_EQ(Result.StdErr.count("could not be written: " + NoSpace + '\n'), 1) << Result.StdErr.constData();
        EXPECT_EQ(Result.StdErr.count("could not be written"), 1) << Result.StdErr.constData();
        // An empty ls listing means no partial export was left on the disk.
        EXPECT_EQ(Result.StdOut, QByteArray()) << Result.StdOut.constData();
    }
}

TEST_F(EndToEndTest, WithoutADisplayOtherLinesSayWhatIsWrongAndEnd)
{
    const QString Profile = WriteProfile(expCsv);
    const QString Folder = Path(QStringLiteral("in/a"));
    const QString Export = Path(QStringLiteral("out/list.csv"));
    // Each case gives the arguments, the expected exit code and a sentence standard error must
    // contain. Help ends with 0 even when it follows valid switches; every mistake ends with 1.
    const struct {
        const char *Name;
        QStringList Arguments;
        int ExitCode;
        const char *Says;
    } Cases[] = {
        {"no arguments", {}, 1, "Es wurden keine Parameter angegeben."},
        {"help", {QStringLiteral("/help")}, 0, "Aufruf: quillon"},
        {"question mark", {QStringLiteral("-?")}, 0, "Aufruf: quillon"},
        {"help after the switches", CommandLine(Profile, Export) + QStringList{QStringLiteral("/help")}, 0,
         "/profilefilename <Profildatei>"},
        {"missing profile",
         {Folder, QStringLiteral("/profilefilename"), Path(QStringLiteral("none.qnlp")),
          QStringLiteral("/exportfilename"), Export},
         1,
         "none.qnlp existiert nicht."},
        {"profile that is a folder",
         {Folder, QStringLiteral("/profilefilename"), Path(QStringLiteral("out")), QStringLiteral("/exportfilename"),
          Export},
         1,
         "out ist ein Ordner."},
        {"no folder",
         {QStringLiteral("/profilefilename"), Profile, QStringLiteral("/exportfilename"), Export},
         1,
         "Es wurde kein Ordner angegeben."},
        {"switch without its value",
         {Folder, QStringLiteral("/profilefilename"), Profile, QStringLiteral("/exportfilename")},
         1,
         "Dem Schalter /exportfilename fehlt sein Wert."},
        {"a folder for the window", {Folder}, 1, "Ohne Bildschirm kann Quillon nur im Befehlsmodus laufen."},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TRun Result = Run(C.Arguments);
        EXPECT_EQ(Result.ExitCode, C.ExitCode);
        EXPECT_TRUE(Result.StdErr.contains(C.Says)) << Result.StdErr.constData();
        // Every case, help or error, also prints the usage text.
        EXPECT_TRUE(Result.StdErr.contains("Aufruf: quillon")) << Result.StdErr.constData();
    }
    // None of these runs writes an export, options or settings.
    EXPECT_FALSE(QFile::exists(Export));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cfg/Quillon/Options.xml"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("cfg/Quillon/Settings.xml"))));
}

TEST_F(EndToEndTest, AnExpressionThatGivesUpOnNamesIsSaidOnceOnStandardError)
{
    // Three names on which a nested repetition backtracks until the match limit ends it.
    for (const char *End : {"1.txt", "2.txt", "!"})
        Write(QStringLiteral("in/a/") + QString(40, QLatin1Char('a')) + QLatin1String(End), "content");
    // "aaa" matches the expression quickly and must still be listed. Only the three 40-letter
    // names hit the match limit, and the message counts exactly those three.
    Write(QStringLiteral("in/a/aaa"), "content");
    const QString ProfileFile = WriteProfile(expCsv, [] {
        TFilterItem *Item = Profile->Filter().FileFilter().Items().Add();
        Item->SetFileProperty(sokName);
        Item->SetCompareType(cmpMatchesRegex);
        Item->SetText(QStringLiteral("^(a+)+$"));
    });
    const TRun Result = Run(CommandLine(ProfileFile, Path(QStringLiteral("out/list.csv"))));
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    const QByteArray Said = "^(a+)+$: Der regul\xc3\xa4re Ausdruck war f\xc3\xbcr 3 Eintr\xc3\xa4ge zu komplex; sie "
                            "gelten als nicht passend.\n";
    // The message is written once for the whole run, not once per name.
    EXPECT_EQ(Result.StdErr.count(Said), 1) << Result.StdErr.constData();
    // The names it gave up on count as not matching.
    const QByteArray Listed = Read(QStringLiteral("out/list.csv"));
    EXPECT_TRUE(Listed.contains("\r\naaa\r\n")) << Listed.constData();
    // The long names count as not matching and are left out of the list.
    EXPECT_FALSE(Listed.contains("aaaa1.txt")) << Listed.constData();
}

TEST_F(EndToEndTest, AnInvalidExpressionIsSaidOnceOnStandardErrorAndMatchesNoName)
{
    Write(QStringLiteral("in/a/notiz_00.txt"), "content");
    Write(QStringLiteral("in/a/Bericht.pdf"), "content");
    // A filter item made here gives the same reason text the program will print for this
    // expression, so the expected message does not depend on how the regex library words it.
    TFilterItem Probe;
    Probe.SetText(QStringLiteral("(["));
    const QString Reason = Probe.RegexError();
    ASSERT_FALSE(Reason.isEmpty());
    const QByteArray Said = QString(QStringLiteral("([: Der reguläre Ausdruck ist ungültig (") + Reason +
                                    QStringLiteral("); er passt auf keinen Eintrag.\n"))
                                .toUtf8();
    // An invalid expression matches no name. So "matches" lists neither file, and "does not
    // contain" lists both.
    const struct {
        TCompareType Compare;
        bool Listed; // the two files
    } Cases[] = {{cmpMatchesRegex, false}, {cmpDoesNotContainRegex, true}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(int(Case.Compare));
        const QString ProfileFile = WriteProfile(expCsv, [&Case] {
            TFilterItem *Item = Profile->Filter().FileFilter().Items().Add();
            Item->SetFileProperty(sokName);
            Item->SetCompareType(Case.Compare);
            Item->SetText(QStringLiteral("(["));
        });
        // A separate export per case, so the second run does not find the first one's file and
        // move it to the trash.
        const QString Export = QStringLiteral("out/list-%1.csv").arg(int(Case.Compare));
        const TRun Result = Run(CommandLine(ProfileFile, Path(Export)));
        EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
        // The message appears once per run, although two names were tested against it.
        EXPECT_EQ(Result.StdErr.count(Said), 1) << Result.StdErr.constData();
        const QByteArray Listed = Read(Export);
        EXPECT_EQ(Listed.contains("\r\nnotiz_00.txt\r\n"), Case.Listed) << Listed.constData();
        EXPECT_EQ(Listed.contains("\r\nBericht.pdf\r\n"), Case.Listed) << Listed.constData();
    }
}

TEST_F(EndToEndTest, CommandModeTellsWhyOnStandardError)
{
    const QByteArray Folder = QFile::encodeName(Path(QStringLiteral("in/a/")));
    // The name holds a byte that is not valid UTF-8, so it is made with open, which takes the name
    // as raw bytes.
    const int Fd = ::open((Folder + "bad\xffname.txt").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(Fd, 0);
    ::close(Fd);
    // The link "loop" points at itself, so resolving it can never end.
    ASSERT_EQ(::symlink("loop", (Folder + "loop").constData()), 0);
    QStringList Line = CommandLine(WriteProfile(expCsv), Path(QStringLiteral("out/list.csv")));
    // A folder that does not exist is added as a third scanned folder.
    Line[0] += QLatin1Char('|') + Path(QStringLiteral("missing"));

    const TRun Result = Run(Line);
    // A folder that does not exist is skipped with a warning; the run still succeeds.
    EXPECT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    EXPECT_TRUE(Result.StdErr.contains(
        QString(QStringLiteral("Der Ordner ") + Path(QStringLiteral("missing")) + QStringLiteral(" existiert nicht"))
            .toUtf8()))
        << Result.StdErr.constData();
    // A name that is not UTF-8 is listed with its bytes escaped, not reported.
    EXPECT_FALSE(Result.StdErr.contains("bad")) << Result.StdErr.constData();
    // The invalid byte is listed as the escape text \xff.
    EXPECT_TRUE(Read(QStringLiteral("out/list.csv")).contains("\r\nbad\\xffname.txt\r\n"))
        << Read("out/list.csv").constData();
    // A link loop is listed like a link that leads nowhere, not dropped as an error.
    EXPECT_FALSE(Result.StdErr.contains("Unbekannter Fehler")) << Result.StdErr.constData();
    // The loop is listed by its name.
    EXPECT_TRUE(Read(QStringLiteral("out/list.csv")).contains("\r\nloop\r\n")) << Read("out/list.csv").constData();
    // Qt cannot remove what it cannot name.
    ::unlink((Folder + "bad\xffname.txt").constData());
}

TEST_F(EndToEndTest, CommandModeNamesAnUnreadableSubFolder)
{
    // Root ignores permission bits, so under root the locked folder could still be read.
    SKIP_AS_ROOT();
    // An unreadable sub-folder is listed without contents and named in the read errors.
    QDir().mkpath(Path(QStringLiteral("in/a/locked")));
    Write(QStringLiteral("in/a/locked/inner.txt"), "x");
    // Mode 0 takes every right away, so the scan cannot list the folder's contents.
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("in/a/locked"))).constData(), 0), 0);
    const TRun Locked = Run(CommandLine(WriteProfile(expCsv), Path(QStringLiteral("out/locked.csv"))));
    ::chmod(QFile::encodeName(Path(QStringLiteral("in/a/locked"))).constData(), 0700);
    // The rights were given back right after the run and before any check, so the temporary folder
    // can still be removed.
    EXPECT_TRUE(Locked.StdErr.contains("in/a/locked/: Zugriff verweigert")) << Locked.StdErr.constData();
    EXPECT_FALSE(Read(QStringLiteral("out/locked.csv")).contains("inner.txt"));
}

// Named folders that cannot be read: when none of them can, nothing is exported and the run fails with the reason
// (as when none exists); when one can, the export is written from it and the other is named on standard error.
TEST_F(EndToEndTest, CommandModeFailsWhenNoNamedFolderCanBeRead)
{
    // Root would read the locked folder despite mode 0.
    SKIP_AS_ROOT();
    const QString Locked = Path(QStringLiteral("in/locked"));
    QDir().mkpath(Locked);
    Write(QStringLiteral("in/locked/inner.txt"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(Locked).constData(), 0), 0);
    const QString Profile = WriteProfile(expCsv);
    const QString Export = Path(QStringLiteral("out/list.csv"));
    // This run names only the locked folder.
    const TRun Alone =
        Run({Locked, QStringLiteral("/profilefilename"), Profile, QStringLiteral("/exportfilename"), Export});
    // Checked before the second run, which writes to the same path.
    const bool WrittenAlone = QFile::exists(Export);
    // Here the locked folder is named together with a readable one.
    const TRun WithOther =
        Run({Locked + QLatin1Char('|') + Path(QStringLiteral("in/a")), QStringLiteral("/profilefilename"), Profile,
             QStringLiteral("/exportfilename"), Export});
    ::chmod(QFile::encodeName(Locked).constData(), 0700);
    EXPECT_EQ(Alone.ExitCode, 1);
    EXPECT_FALSE(WrittenAlone);
    EXPECT_TRUE(Alone.StdErr.contains(("Der Ordner " + Locked + " kann nicht gelesen werden: ").toUtf8()))
        << Alone.StdErr.constData();
    EXPECT_EQ(WithOther.ExitCode, 0) << WithOther.StdErr.constData();
    EXPECT_TRUE(WithOther.StdErr.contains((Locked + "/: Zugriff verweigert").toUtf8())) << WithOther.StdErr.constData();
    EXPECT_TRUE(Read(QStringLiteral("out/list.csv")).contains("x ä.txt"));
    // The first run wrote no export, so the second found no old file to move to the trash.
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(u' ').toStdString();
}

// The program as a script runs it, losing a named folder once it has started: after the check that its folders can be
// read and before the scan (at the check's closedir), or when the scan lists it (at the scan's opendir). Without any
// folder read, nothing is exported and the run ends with 1, saying why; with the other folder read, that is exported
// and the lost one named. Either way no viewer opens, and the settings a window session would save stay as they were.
TEST_F(EndToEndTest, AFolderLostAfterTheStartIsNamedAndARunThatReadNoneFails)
{
    const QString Profile = WriteProfile(expCsv);
    // Options asking to open the export afterwards are saved where the program reads them. The
    // empty xdg-open.log below then shows that command mode starts no viewer even so.
    Options->SetOpenAfterExport(true);
    ASSERT_TRUE(Options->Save(Path(QStringLiteral("cfg/Quillon/Options.xml"))));
    ASSERT_TRUE(Settings->Save(Path(QStringLiteral("cfg/Quillon/Settings.xml"))));
    // The saved bytes are kept to show that the runs rewrite neither file.
    const QByteArray OptionsBefore = Read(QStringLiteral("cfg/Quillon/Options.xml"));
    const QByteArray SettingsBefore = Read(QStringLiteral("cfg/Quillon/Settings.xml"));
    const QString Lost = Path(QStringLiteral("in/a"));
    const QByteArray NoneRead =
        "Quillon: Keiner der genannten Ordner konnte gelesen werden; es wurde nichts exportiert.\n";
    const struct {
        const char *Name;
        bool WithOther;
        // The comment above gives the steps: 2 is the check's closedir, before the scan, and 3 is
        // the scan's opendir.
        int At; // the step of the folder's listings it goes before
        int Code;
        QByteArray Said;
    } Cases[] = {
        {"only folder, before the scan", false, 2, 1,
         ("Quillon: Der Ordner " + Lost + " existiert nicht und wird übersprungen.\n").toUtf8()},
        {"only folder, when the scan lists it", false, 3, 1,
         (Lost + "/: " + TIOReader::ReasonText(ioePathNotFound) + "\n").toUtf8()},
        {"one of two, when the scan lists it", true, 3, 0,
         (Lost + "/: " + TIOReader::ReasonText(ioePathNotFound) + "\n").toUtf8()},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Every case starts with an old export, so a failing run can be seen to leave it
        // untouched.
        Write(QStringLiteral("out/list.csv"), "OLD");
        QProcessEnvironment Env = Environment();
        // The preloaded library is told through these variables which folder to move, where to
        // move it and at which step.
        Env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUILLON_FOLDER_VANISH));
        Env.insert(QStringLiteral("QUILLON_VANISH_FOLDER"), Lost);
        Env.insert(QStringLiteral("QUILLON_VANISH_TO"), Path(QStringLiteral("away")));
        Env.insert(QStringLiteral("QUILLON_VANISH_AT"), QString::number(Case.At));
        // A sanitized build's runtime would refuse to come after the preloaded library.
        const QString Asan = Env.value(QStringLiteral("ASAN_OPTIONS"));
        // The option is appended with ':' when other ASan options are already set, and it stands
        // alone when none are.
        Env.insert(QStringLiteral("ASAN_OPTIONS"),
                   Asan + (Asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
        QStringList Line = CommandLine(Profile, Path(QStringLiteral("out/list.csv")));
        // Without the other folder, only the folder that will be lost is scanned.
        if (!Case.WithOther)
            Line[0] = Lost;
        const TRun Result = RunProgram(Line, Env);
        // The library moved the folder to "away". Moving it back gives the next case the same
        // tree, and a successful rename shows the move really happened during the run.
        const bool Moved = QDir().rename(Path(QStringLiteral("away")), Lost);

        EXPECT_TRUE(Moved);
        EXPECT_EQ(Result.ExitCode, Case.Code) << Result.StdErr.constData();
        EXPECT_EQ(Result.StdErr.count(Case.Said), 1) << Result.StdErr.constData();
        // The "none read" line appears only in the cases that end with 1.
        EXPECT_EQ(Result.StdErr.count(NoneRead), Case.Code == 1 ? 1 : 0) << Result.StdErr.constData();
        const QByteArray Listed = Read(QStringLiteral("out/list.csv"));
        // A failed run leaves the old export as it was. A successful one lists the file of "in/b
        // b" but nothing of the lost folder.
        if (Case.Code == 1) {
            EXPECT_EQ(Listed, QByteArray("OLD"));
        } else {
            EXPECT_TRUE(Listed.contains("\r\n\xc3\x9c"
                                        "ber blank.txt\r\n"))
                << Listed.constData();
            EXPECT_FALSE(Listed.contains("x \xc3\xa4.txt")) << Listed.constData();
        }
        // No viewer was started, although the saved options ask for one.
        EXPECT_TRUE(Read(QStringLiteral("xdg-open.log")).isEmpty());
        EXPECT_EQ(Read(QStringLiteral("cfg/Quillon/Options.xml")), OptionsBefore);
        EXPECT_EQ(Read(QStringLiteral("cfg/Quillon/Settings.xml")), SettingsBefore);
    }
}

// The scan of a tree whose later sub-folders are renamed away while it runs: whatever the timing, each sub-folder is
// either listed whole or named once on standard error as not found, and the run succeeds. The renaming starts when
// the program opens its first sub-folder.
TEST_F(EndToEndTest, SubFoldersRenamedDuringTheScanAreListedWholeOrNamed)
{
    constexpr int CFolders = 200;
    constexpr int CFiles = 50;
    // Three-digit names from s000 to s199 all have the same length, so one folder's path cannot
    // appear inside another's in the counts below.
    const auto Folder = [](int AIndex) { return QStringLiteral("s%1").arg(AIndex, 3, 10, QLatin1Char('0')); };
    const auto FileName = [&](int AIndex, int AFile) { return Folder(AIndex) + QStringLiteral("_%1.txt").arg(AFile); };
    MakeFolders({"in/tree", "away"});
    for (int I = 0; I < CFolders; ++I) {
        QDir().mkpath(Path(QStringLiteral("in/tree/") + Folder(I)));
        for (int F = 0; F < CFiles; ++F)
            Write(QStringLiteral("in/tree/") + Folder(I) + QLatin1Char('/') + FileName(I, F), "x");
    }
    const QString Profile = WriteProfile(expCsv);
    const QString Tree = Path(QStringLiteral("in/tree"));

    // Non-blocking, so poll below decides how long to wait.
    const int Watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(Watch, 0);
    // IN_OPEN on every sub-folder reports when the scan first opens one.
    for (int I = 0; I < CFolders; ++I)
        ASSERT_GE(
            ::inotify_add_watch(Watch, QFile::encodeName(Tree + QLatin1Char('/') + Folder(I)).constData(), IN_OPEN), 0);
    QProcess Program;
    Program.setProcessEnvironment(Environment());
    Program.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon"),
                  {Tree, QStringLiteral("/profilefilename"), Profile, QStringLiteral("/exportfilename"),
                   Path(QStringLiteral("out/list.csv"))});
    ASSERT_TRUE(Program.waitForStarted());
    // Until the scan opens a sub-folder (or the program has ended without doing so).
    bool Opened = false;
    // Everything that follows must finish within one minute.
    QDeadlineTimer Deadline(60000);
    // Polls in 20 ms steps. waitForFinished(0) lets QProcess notice that the program has ended, so
    // the loop stops if the program never opens a sub-folder.
    while (!Opened && !Deadline.hasExpired() && Program.state() == QProcess::Running) {
        pollfd Ready{Watch, POLLIN, 0};
        Opened = ::poll(&Ready, 1, 20) == 1;
        if (!Opened)
            Program.waitForFinished(0);
    }
    ::close(Watch);
    // The second half, s100 to s199, is moved away while the scan is running; the first half is
    // never touched.
    for (int I = CFolders / 2; Opened && I < CFolders; ++I)
        ASSERT_TRUE(QDir().rename(Tree + QLatin1Char('/') + Folder(I), Path(QStringLiteral("away/")) + Folder(I)));
    // Waits for whatever is left of the minute, at least 1 ms, since remainingTime gives 0 once
    // the deadline has passed.
    ASSERT_TRUE(Program.waitForFinished(int(std::max<qint64>(1, Deadline.remainingTime()))));
    const QByteArray Said = Program.readAllStandardError();
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 0) << Said.constData();
    EXPECT_TRUE(Opened);

    const QList<QByteArray> Lines = Read(QStringLiteral("out/list.csv")).split('\n');
    const QSet<QByteArray> Listed(Lines.begin(), Lines.end());
    // The text must match the message the program prints when a folder is not found.
    const QString NotFound = QStringLiteral("/: Der angegebene Pfad wurde nicht gefunden\n");
    int NamedCount = 0;
    for (int I = 0; I < CFolders; ++I) {
        SCOPED_TRACE(Folder(I).toStdString());
        int Files = 0;
        for (int F = 0; F < CFiles; ++F)
            Files += Listed.contains((FileName(I, F) + QLatin1Char('\r')).toUtf8());
        const int Named = int(Said.count((Tree + QLatin1Char('/') + Folder(I) + NotFound).toUtf8()));
        NamedCount += Named;
        // A folder that was never renamed must be listed whole and never named.
        if (I < CFolders / 2) {
            EXPECT_EQ(Files, CFiles);
            EXPECT_EQ(Named, 0);
        } else {
            // A renamed folder is either listed whole, because the scan read it before the move,
            // or named once and listed with no file.
            EXPECT_TRUE((Files == CFiles && Named == 0) || (Files == 0 && Named == 1))
                << Files << " files, named " << Named;
        }
    }
    // Nothing else is named: no file of a renamed folder, and no folder twice.
    EXPECT_EQ(int(Said.count(Tree.toUtf8())), NamedCount) << Said.constData();
}

// A tree with Latin-1 names at several levels, valid names beside them: every file is listed under its name with
// the bytes that are not UTF-8 escaped and with its own size, and files under such names are read like any other.
TEST_F(EndToEndTest, NamesThatAreNotUtf8AreListedWithTheirSizesAndMetadata)
{
    const QByteArray Root = QFile::encodeName(Path(QStringLiteral("in/l")));
    // An ASSERT inside the lambda leaves only the lambda, so a failed write is reported and the
    // test goes on.
    const auto WriteBytes = [](const QByteArray &AName, const QByteArray &AContent) {
        ASSERT_TRUE(WriteFileByBytes(AName, AContent)) << AName.toHex().constData();
    };
    // The empty string makes the root first; the parents come before their sub-folders because
    // mkdir does not make missing parents.
    for (const char *Folder : {"", "/bad-\xff-folder", "/bad-\xff-folder/sub\xe9", "/plain"})
        ASSERT_EQ(::mkdir((Root + Folder).constData(), 0700), 0) << Folder;
    const QByteArray Bad = Root + "/bad-\xff-folder/";
    // Sizes cycle through 0 to 4 bytes, so each row's size can be checked against I % 5.
    for (int I = 0; I < 100; ++I)
        WriteBytes(Bad + "f" + QByteArray::number(I) + ".txt", QByteArray(I % 5, 'x'));
    WriteBytes(Bad + "\xe4\xf6\xfc.txt", "12345678");
    WriteBytes(Bad + "sub\xe9/deep\xe9.txt", "123");
    WriteBytes(Root + "/plain/caf\xe9.txt", "1234");
    WriteBytes(Root + "/ok.txt", "12");
    // Every kind of metadata file twice: under a valid name, and under a Latin-1 name below two Latin-1 folders.
    const char *const Fixtures[] = {
        "image/exposure.jpg",  "audio/cbr-128.mp3",    "audio/tagged.flac", "audio/tagged.wma", "pdf/office.pdf",
        "document/office.doc", "document/office.docx", "mail/berlin.eml",   "mail/outlook.msg", "video/pal-16x9.mp4"};
    // Each sample file is copied twice with the same content: once under a valid name, and once
    // with a Latin-1 byte in its name below two Latin-1 folders.
    for (int I = 0; I < int(std::size(Fixtures)); ++I) {
        QFile Source(QStringLiteral(QUILLON_SOURCE_DIR "/tests/data/metadata/") + QLatin1String(Fixtures[I]));
        ASSERT_TRUE(Source.open(QIODevice::ReadOnly)) << Fixtures[I];
        const QByteArray Content = Source.readAll();
        // The extension, dot included, is kept so the program recognises the file by its type.
        const QByteArray Extension = QByteArray(Fixtures[I]).mid(QByteArray(Fixtures[I]).lastIndexOf('.'));
        WriteBytes(Root + "/plain/m" + QByteArray::number(I) + Extension, Content);
        WriteBytes(Bad + "sub\xe9/m" + QByteArray::number(I) + "\xe9" + Extension, Content);
    }
    const QString Profile = WriteProfile(expCsv, [] {
        for (TFileProperty Kind : {sokPath, sokSize, sokImageWidth, sokExifCameraMake, sokAudioTitle, sokAudioBitrate,
                                   sokPdfPageCount, sokDocAuthor, sokEMailSubject, sokVideoWidth})
            ::Profile->Columns().Add(Kind);
        // Sizes in bytes without decimals.
        ::Profile->OtherSettings().SizeSettings().SetSizeUnit(suByte);
        ::Profile->OtherSettings().SizeSettings().SetDigits(0);
    });

    const TRun Result = Run({Path(QStringLiteral("in/l")), QStringLiteral("/profilefilename"), Profile,
                             QStringLiteral("/exportfilename"), Path(QStringLiteral("out/l.csv"))});
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    // No name caused a path format error.
    EXPECT_FALSE(Result.StdErr.contains("Das Pfadformat")) << Result.StdErr.constData();
    const QByteArray Csv = Read(QStringLiteral("out/l.csv"));
    // No U+FFFD replacement character appears in the export, so no byte was replaced in place of
    // being escaped.
    EXPECT_FALSE(Csv.contains("\xef\xbf\xbd"));
    // Each row by its name: the path, the size and the metadata values.
    QMap<QString, QStringList> Rows;
    // The title line is skipped. Rows with more than two fields are stored by their first field,
    // the name, so each file is found by its escaped name.
    for (const QString &Line : QString::fromUtf8(Csv).split(QStringLiteral("\r\n")).mid(1)) {
        QStringList Fields = Line.split(QLatin1Char(';'));
        if (Fields.size() > 2)
            Rows.insert(Fields.takeFirst(), Fields);
    }
    // The folder with the invalid byte is shown with that byte as the text \xff.
    const QString ShownBad = Path(QStringLiteral("in/l/bad-\\xff-folder"));
    // Field 0 is the folder path and field 1 the size. Only the number before the first blank is
    // compared, so a unit written after it does not matter.
    const auto ExpectFile = [&](const QString &AName, const QString &AFolder, int ASize) {
        ASSERT_TRUE(Rows.contains(AName)) << AName.toStdString() << "\n" << Csv.constData();
        EXPECT_EQ(Rows.value(AName).value(0), AFolder) << AName.toStdString();
        EXPECT_EQ(Rows.value(AName).value(1).section(QLatin1Char(' '), 0, 0), QString::number(ASize))
            << AName.toStdString() << " " << Rows.value(AName).value(1).toStdString();
    };
    for (int I = 0; I < 100; ++I)
        ExpectFile(QStringLiteral("f%1.txt").arg(I), ShownBad, I % 5);
    ExpectFile(QStringLiteral("\\xe4\\xf6\\xfc.txt"), ShownBad, 8);
    // The deep file's folder shows the escapes of both Latin-1 folders.
    ExpectFile(QStringLiteral("deep\\xe9.txt"), ShownBad + QStringLiteral("/sub\\xe9"), 3);
    ExpectFile(QStringLiteral("caf\\xe9.txt"), Path(QStringLiteral("in/l/plain")), 4);
    ExpectFile(QStringLiteral("ok.txt"), Path(QStringLiteral("in/l")), 2);
    for (int I = 0; I < int(std::size(Fixtures)); ++I) {
        SCOPED_TRACE(Fixtures[I]);
        const QString Extension =
            QString::fromLatin1(Fixtures[I]).mid(QString::fromLatin1(Fixtures[I]).lastIndexOf('.'));
        const QStringList Plain = Rows.value(QStringLiteral("m%1").arg(I) + Extension);
        const QStringList Latin = Rows.value(QStringLiteral("m%1\\xe9").arg(I) + Extension);
        ASSERT_EQ(Plain.size(), 10);
        // The path differs between the two copies, so it is skipped; every other value, size and
        // metadata, must be the same.
        EXPECT_EQ(Latin.mid(1), Plain.mid(1));
        // The video's values come from a library that may be missing; every other kind is read here.
        if (!QByteArray(Fixtures[I]).startsWith("video/")) {
            // At least one metadata column holds a value, so the sample was really read.
            EXPECT_NE(Plain.mid(2).join(QString()), QString()) << Csv.constData();
        }
    }

    // Qt cannot remove names that are not UTF-8, so the tree is removed by its raw bytes.
    RemoveTreeByBytes(AT_FDCWD, Root.constData());
}

// Names in every script: a right-to-left name stands in visual order, characters the font lacks come from faces
// that have them, and what no face has is left out of the text rather than read as something else.
TEST_F(EndToEndTest, PdfOfNamesInManyScriptsGivesEveryNameBack)
{
    const char *Names[] = {"עברית/קובץ עברי.txt",
                           "مرحبا بالعالم 123.pdf",
                           "中文文件名.doc",
                           "日本語のファイル.txt",
                           "파일 이름.txt",
                           "फ़ाइल.txt",
                           "ไฟล์.txt",
                           "Urlaub 😀.jpg",
                           "x͸y.txt"};
    for (const char *Name : Names) {
        const QString File = QStringLiteral("in/scripts/") + QString::fromUtf8(Name);
        // Makes the Hebrew folder for the first name.
        QDir().mkpath(QFileInfo(Path(File)).path());
        Write(File, "content");
    }
    // The path column puts the Hebrew folder's name into the rows, so it can be searched for by
    // itself.
    const QString Profile = WriteProfile(expPdf, [] { ::Profile->Columns().Add(sokPath); });
    const QString Export = Path(QStringLiteral("out/scripts.pdf"));
    const TRun Result = Run({Path(QStringLiteral("in/scripts")), QStringLiteral("/profilefilename"), Profile,
                             QStringLiteral("/exportfilename"), Export});
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    // Kept for a look where QUILLON_REPORT_PNG_DIR points.
    if (const char *Keep = std::getenv("QUILLON_REPORT_PNG_DIR")) {
        // A copy kept for inspection when the variable is set; the test passes or fails without
        // it.
        const QString Copy = QDir(QString::fromLocal8Bit(Keep)).filePath(QStringLiteral("scripts-command-mode.pdf"));
        QFile::remove(Copy);
        QFile::copy(Export, Copy);
    }
    QProcess Tool;
    Tool.start(QStringLiteral("pdftotext"), {Export, QStringLiteral("-")});
    ASSERT_TRUE(Tool.waitForFinished(60000));
    // Compared without blanks and the embedding marks the extractor wraps right-to-left words in: it puts blanks
    // where it sees gaps between glyphs (beside marks that stand apart, and where glyph 0 stands for a character
    // no face has). It reads the Arabic words apart from the number beside them.
    auto Bare = [](QString AText) {
        // Both sides are brought to NFC and their blanks are removed, so composed and decomposed
        // forms compare equal, and so do gaps between glyphs.
        AText = AText.normalized(QString::NormalizationForm_C).remove(QLatin1Char(' '));
        // U+202A to U+202E are the embedding and override marks the extractor puts around
        // right-to-left words.
        return AText.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    };
    const QString Text = Bare(QString::fromUtf8(Tool.readAllStandardOutput()));
    // The Arabic words are searched without their number and extension, since the extractor reads
    // them apart. The Hebrew folder name is searched by itself.
    for (const char *Name : {"中文文件名.doc", "日本語のファイル.txt", "파일 이름.txt", "फ़ाइल.txt", "ไฟล์.txt",
                             "Urlaub 😀.jpg", "קובץ עברי.txt", "مرحبا بالعالم", "עברית"})
        EXPECT_TRUE(Text.contains(Bare(QString::fromUtf8(Name)))) << Name << "\n" << Text.toStdString();
    // The line of the last name reads xy.txt: the character no face has is left out, not replaced
    // by another one.
    EXPECT_TRUE(Text.contains(QStringLiteral("\nxy.txt"))) << Text.toStdString();
}

// Icons in a PDF: every row's icon is a picture view, and the pictures of one page are shared by their bytes.
TEST_F(EndToEndTest, PdfIconsAreSharedOnAPageAndWrittenAgainOnTheNext)
{
    QDir().mkpath(Path(QStringLiteral("icons")));
    // 70 rows do not fit on one page, so the export has two. The numbers have two digits so the
    // names sort in numeric order.
    for (int i = 1; i <= 70; ++i)
        Write(QStringLiteral("icons/Datei %1.txt").arg(i, 2, 10, QLatin1Char('0')), "text");
    // The same steps as WriteProfile, but the profile is saved as icons.qnlp with icons turned on.
    TProfile Saved;
    Saved.Assign(*Profile);
    Profile->SetExportType(expPdf);
    Profile->Columns().Clear();
    Profile->Columns().Add(sokName);
    Profile->PeInfoDict().PeInfoFileInfo()->SetShowIcon(true);
    Profile->PeInfoDict().PeInfoFolderInfo()->SetShowIcon(true);
    const QString ProfileFile = Path(QStringLiteral("icons.qnlp"));
    ASSERT_TRUE(Serializer->Save(ProfileFile));
    Profile->Assign(Saved);

    const QString Export = Path(QStringLiteral("out/icons.pdf"));
    const TRun Result = Run({Path(QStringLiteral("icons")), QStringLiteral("/profilefilename"), ProfileFile,
                             QStringLiteral("/exportfilename"), Export});
    ASSERT_EQ(Result.ExitCode, 0) << Result.StdErr.constData();
    auto Tool = [](const QString &AProgram, const QStringList &AArguments) {
        QProcess Process;
        Process.start(AProgram, AArguments);
        EXPECT_TRUE(Process.waitForFinished(60000)) << AProgram.toStdString();
        EXPECT_EQ(Process.exitCode(), 0) << AProgram.toStdString() << Process.readAllStandardError().constData();
        return QString::fromUtf8(Process.readAllStandardOutput());
    };
    Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Export});
    // Kept for a look where QUILLON_REPORT_PNG_DIR points.
    if (const char *Keep = std::getenv("QUILLON_REPORT_PNG_DIR")) {
        const QString Copy = QDir(QString::fromLocal8Bit(Keep)).filePath(QStringLiteral("icons-command-mode.pdf"));
        QFile::remove(Copy);
        QFile::copy(Export, Copy);
    }
    // Read with its streams unpacked, one page after the other.
    const QString Plain = Path(QStringLiteral("out/plain.pdf"));
    // QDF form with object streams turned off writes every object and stream uncompressed. It
    // marks pages with "%% Page N" and their contents with "%% Contents for page N" comments,
    // which the loop below searches for.
    Tool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), Export, Plain});
    const QString Qdf = QString::fromLatin1(Read(QStringLiteral("out/plain.pdf")));
    struct TPage {
        // Image names of one page's XObject dictionary, each mapped to its object number.
        QMap<QString, QString> Images; // resource name → object
        QMap<QString, int> Uses;       // resource name → "Do" operators
        int Rows = 0;                  // file names on the page
    };
    QVector<TPage> Pages;
    const QRegularExpression PageStart(QStringLiteral("%% Page (\\d+)\n"));
    // One TPage for each page marker, in page order.
    for (auto It = PageStart.globalMatch(Qdf); It.hasNext();) {
        const auto Match = It.next();
        TPage Page;
        const qsizetype At = Match.capturedEnd();
        // The page object's text runs up to its endobj; its XObject dictionary lists the page's
        // pictures.
        const QString Object = Qdf.mid(At, Qdf.indexOf(QStringLiteral("endobj"), At) - At);
        const qsizetype XObjects = Object.indexOf(QStringLiteral("/XObject <<"));
        ASSERT_GE(XObjects, 0) << Object.toStdString();
        const QString Names = Object.mid(XObjects, Object.indexOf(QStringLiteral(">>"), XObjects) - XObjects);
        for (auto Entry = QRegularExpression(QStringLiteral("/(Im\\d+) (\\d+) 0 R")).globalMatch(Names);
             Entry.hasNext();) {
            const auto Found = Entry.next();
            // A picture name appears only once in a page's dictionary.
            EXPECT_FALSE(Page.Images.contains(Found.captured(1))) << "named twice: " << Found.captured(1).toStdString();
            Page.Images[Found.captured(1)] = Found.captured(2);
        }
        const qsizetype Contents = Qdf.indexOf(QStringLiteral("%% Contents for page ") + Match.captured(1), At);
        // The 7 skips the "stream\n" marker itself.
        const qsizetype Stream = Qdf.indexOf(QStringLiteral("stream\n"), Contents) + 7;
        const QString Content = Qdf.mid(Stream, Qdf.indexOf(QStringLiteral("endstream"), Stream) - Stream);
        // Each "/ImN Do" draws picture N once, so Uses counts the drawings of each name.
        for (auto Use = QRegularExpression(QStringLiteral("/(Im\\d+) Do")).globalMatch(Content); Use.hasNext();)
            ++Page.Uses[Use.next().captured(1)];
        // pdftotext with -f and -l set to the same number extracts one page. Each file name ends
        // in ".txt", so the count is that page's file rows.
        Page.Rows = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), Match.captured(1), QStringLiteral("-l"),
                                                       Match.captured(1), Export, QStringLiteral("-")})
                        .count(QStringLiteral(".txt"));
        Pages << Page;
    }
    // 70 rows make exactly two pages.
    ASSERT_EQ(Pages.size(), 2);
    // Page 1: the folder's icon once and one picture of the text files' icon drawn for every file row.
    ASSERT_EQ(Pages[0].Images.size(), 2) << Pages[0].Images.keys().join(' ').toStdString();
    // The picture drawn once for each file row is the file icon; the folder icon is drawn only on
    // the folder's row.
    const QString FileIcon = Pages[0].Uses.key(Pages[0].Rows);
    ASSERT_FALSE(FileIcon.isEmpty());
    // Most rows are on page 1, so the sharing is checked on a page with many rows.
    EXPECT_GT(Pages[0].Rows, 40);
    EXPECT_EQ(Pages[0].Uses.size(), 2);
    // Page 2 writes its own picture of that icon.
    ASSERT_EQ(Pages[1].Images.size(), 1);
    const QString SecondIcon = Pages[1].Images.firstKey();
    EXPECT_NE(SecondIcon, FileIcon);
    EXPECT_NE(Pages[1].Images[SecondIcon], Pages[0].Images[FileIcon]);
    EXPECT_EQ(Pages[1].Uses[SecondIcon], Pages[1].Rows);
    EXPECT_EQ(Pages[0].Rows + Pages[1].Rows, 70);
    // Three image objects in all, two on page 1 and one on page 2: pictures are shared within a
    // page, not across pages.
    EXPECT_EQ(Qdf.count(QStringLiteral("/Subtype /Image")), 3);
}

} // namespace

namespace {

// The non-empty fields of every CSV line.
std::vector<QStringList> CsvRows(const QString &AText, QChar ASeparator)
{
    // CsvCells splits the text into lines and cells. Empty cells are dropped here because the
    // spreadsheet rows below drop theirs too, so the two row lists line up.
    std::vector<QStringList> Rows;
    for (QStringList Cells : CsvCells(AText, ASeparator)) {
        Cells.removeAll(QString());
        Rows.push_back(Cells);
    }
    return Rows;
}

} // namespace

TEST_F(EndToEndTest, XlsExportHoldsTheCsvTextsOfEveryFileAndFolderRow)
{
    // The same folders are exported once as a workbook and once as CSV, so the CSV texts serve as
    // the expected cell texts.
    const TRun Xls = Run(CommandLine(WriteProfile(expXls), Path(QStringLiteral("out/list.xls"))));
    ASSERT_EQ(Xls.ExitCode, 0) << Xls.StdErr.constData();
    const TRun Csv = Run(CommandLine(WriteProfile(expCsv), Path(QStringLiteral("out/list.csv"))));
    ASSERT_EQ(Csv.ExitCode, 0) << Csv.StdErr.constData();

    // The dump holds the cell texts under "cells", or an "error" entry when the workbook could not
    // be read.
    const QJsonObject Dump = XlrdDump(Path(QStringLiteral("out/list.xls")));
    ASSERT_FALSE(Dump.contains(QStringLiteral("error")))
        << Dump.value(QStringLiteral("error")).toString().toStdString();
    std::vector<QStringList> XlsRows;
    // Each sheet row's non-empty cells, as text.
    for (const QJsonValue &R : Dump.value(QStringLiteral("cells")).toArray()) {
        QStringList Row;
        for (const QJsonValue &Cell : R.toArray())
            if (!Cell.toString().isEmpty())
                Row << Cell.toString();
        XlsRows.push_back(Row);
    }
    // File and folder rows: those that name a listed file or one of the two folders.
    const QString In = Path(QStringLiteral("in"));
    // Keeps only the rows that name a .txt file or hold the scanned folders' path. Title, headings
    // and summaries are left out, because their layout may differ between the two formats.
    auto DataRows = [&](const std::vector<QStringList> &ARows) {
        std::vector<QStringList> Result;
        for (const QStringList &Row : ARows)
            if (std::any_of(Row.begin(), Row.end(), [&](const QString &AText) {
                    return AText.contains(QStringLiteral(".txt")) || AText.contains(In);
                }))
                Result.push_back(Row);
        return Result;
    };
    const std::vector<QStringList> Expected =
        DataRows(CsvRows(QString::fromUtf8(Read(QStringLiteral("out/list.csv"))), u';'));
    // At least the four files from SetUp must be among the data rows.
    EXPECT_GE(Expected.size(), 4u);
    EXPECT_EQ(DataRows(XlsRows), Expected);

    // The export's folder is a file: exit code 1 and no workbook.
    Write(QStringLiteral("blocker"), "file");
    // The workbook writer fails like the CSV one when the export's folder is a regular file, and
    // it names the path.
    const TRun Failed = Run(CommandLine(WriteProfile(expXls), Path(QStringLiteral("blocker/list.xls"))));
    EXPECT_EQ(Failed.ExitCode, 1);
    EXPECT_TRUE(Failed.StdErr.contains("blocker/list.xls")) << Failed.StdErr.constData();
}
