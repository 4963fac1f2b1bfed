/*
 * Tests the CSV export filter by laying cells out on synthetic report pages, running the writer
 * and comparing the exact bytes it writes. A parameterized table checks the field rules on one-row
 * pages. Other tests cover columns built from spanned cells, empty lines from vertical gaps, and
 * several pages in sequence. They also cover kept control characters, a round trip through
 * Python's csv module, create and write errors, writing into a caller's stream, opening the result
 * through a shell opener, and slicing a long page. Most tests go through TCsvRun, whose Csv()
 * exposes the concrete filter so options such as NoSysSymbols can be changed before Run. The
 * shell-opener test installs a process-wide hook and removes it again before returning.
 */
#include "frxExportCSV.h"
#include "QEM.RTL.System.h"
#include "export/ExportTestPages.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Three columns of 100 units from the left margin, rows 20 units high.
std::vector<TTestCell> Row3(const QString &A, const QString &B, const QString &C)
{
    // Each entry is text, left edge and width, so the three cells meet at 140 and 240 with no gap
    // or overlap.
    return {{A, 40, 100}, {B, 140, 100}, {C, 240, 100}};
}

// Writes to out.csv with the given separator and quoting. The third factory argument stays false,
// and the shell-opener test shows that this keeps the file from being opened after it is written.
struct TCsvRun : TWriterRun {
    TCsvRun(const QString &ASeparator, bool AForcedQuotes = false)
        : TWriterRun(CreateCsvExportFilter(ASeparator, AForcedQuotes, false), "out.csv")
    {
    }
    // Filter is held as the base filter type. The cast reaches CSV-only options and relies on the
    // constructor always building the filter through CreateCsvExportFilter.
    TfrxCSVExport &Csv() { return static_cast<TfrxCSVExport &>(*Filter); }
};

// One row's three cell texts, the writer options, and the exact bytes the file must hold,
// including its CRLF line end.
struct TFieldCase {
    const char *Name;
    const char *Separator;
    bool ForcedQuotes;
    std::vector<const char *> Texts; // one row of three cells
    const char *Expected;
};

class CsvFieldTest : public ::testing::TestWithParam<TFieldCase> {};

// The texts go into one band at top 40, so each case yields exactly one line. Ok must also hold,
// and the collected errors are printed when it does not.
TEST_P(CsvFieldTest, WritesOneLineWithTheFieldRules)
{
    const TFieldCase &C = GetParam();
    TTestPage Page;
    Page.AddRow(40, 20,
                Row3(QString::fromUtf8(C.Texts[0]), QString::fromUtf8(C.Texts[1]), QString::fromUtf8(C.Texts[2])));
    TCsvRun Run(QString::fromUtf8(C.Separator), C.ForcedQuotes);
    EXPECT_EQ(Run.Run(Page), QByteArray(C.Expected));
    EXPECT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
}

// In Quoting, "b;c" holds the separator and x"y holds a quote, so both are quoted and the inner
// quote is doubled. ForcedQuotes quotes abc and "d e" but leaves the empty field bare. With
// control characters dropped by default, a newline vanishes and a lone tab leaves an empty field.
// The lambda names each instance after TFieldCase::Name.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    ::testing::Values(TFieldCase{"Quoting", ";", false, {"a", "b;c", "x\"y"}, "a;\"b;c\";\"x\"\"y\"\r\n"},
                      TFieldCase{"ForcedQuotes", ";", true, {"abc", "", "d e"}, "\"abc\";;\"d e\"\r\n"},
                      TFieldCase{"EmptyMiddle", ";", false, {"a", "", "c"}, "a;;c\r\n"},
                      TFieldCase{"EmptyLast", ";", false, {"a", "b", ""}, "a;b;\r\n"},
                      TFieldCase{"AllEmpty", ";", false, {"", "", ""}, ";;\r\n"},
                      TFieldCase{"LinesRunTogether", ";", false, {"ab\ncd", "x", "y"}, "abcd;x;y\r\n"},
                      TFieldCase{"ControlCharactersOnly", ";", false, {"\t", "x", "y"}, ";x;y\r\n"},
                      TFieldCase{"Comma", ",", false, {"1,5 KB", "a;b", "c"}, "\"1,5 KB\",a;b,c\r\n"},
                      TFieldCase{"Tab", "\t", false, {"a b", "c", "d"}, "a b\tc\td\r\n"},
                      TFieldCase{"OnlyFirstCharacterCounts", ":x", false, {"a", "b:c", "d"}, "a:\"b:c\":d\r\n"},
                      TFieldCase{
                          "EmptySeparatorIsTheLocaleListSeparator", "", false, {"a", "b;c", "d"}, "a;\"b;c\";d\r\n"},
                      TFieldCase{"NonAsciiSeparator",
                                 "€",
                                 false,
                                 {"Größe", "5 €", "Ä"},
                                 "Gr\xC3\xB6\xC3\x9F"
                                 "e\xE2\x82\xAC\"5 \xE2\x82\xAC\"\xE2\x82\xAC\xC3\x84\r\n"},
                      // A separator outside the basic plane is two UTF-16 units: a field is quoted only where
                      // it holds the whole character.
                      TFieldCase{"SeparatorOfTwoUnits",
                                 "\xF0\x9D\x84\x9E",
                                 false,
                                 {"a\xF0\x9D\x84\x9E", "\xF0\x9D\x84\xA0", "c"},
                                 "\"a\xF0\x9D\x84\x9E\"\xF0\x9D\x84\x9E\xF0\x9D\x84\xA0\xF0\x9D\x84\x9E"
                                 "c\r\n"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

// Column edges come from the cell edges on the page: 40, 140, 240 and 340.
TEST(CsvExportTest, SpannedCellsKeepTheColumnsAndGapsGiveEmptyLines)
{
    TTestPage Page(400, 200);
    Page.AddRow(40, 20, Row3(QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3")));
    // "wide" covers the columns at 40 and 140, so it is written once and followed by an empty
    // field for the covered column, giving wide;;n.
    Page.AddRow(60, 20, {{QStringLiteral("wide"), 40, 200}, {QStringLiteral("n"), 240, 100}});
    // No object covers 80..100: one empty line.
    Page.AddRow(100, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    TCsvRun Run(QStringLiteral(";"));
    // Rows at 40, 60 and 100 with nothing in 80..100 give four lines, the third of them empty.
    EXPECT_EQ(Run.Run(Page), QByteArray("h1;h2;h3\r\nwide;;n\r\n\r\na;b;c\r\n"));
}

// Page two's line follows page one's directly, and "," is taken as the separator.
TEST(CsvExportTest, PagesFollowEachOtherAndTheBackgroundAddsNoField)
{
    std::vector<TTestPage> Pages(2);
    Pages[0].AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    Pages[1].AddRow(40, 20, Row3(QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")));
    TCsvRun Run(QStringLiteral(","));
    const QByteArray Bytes = Run.Run(Pages);
    EXPECT_EQ(Bytes, QByteArray("a,b,c\r\nd,e,f\r\n"));
    // The file starts with the first field, not with a UTF-8 byte-order mark.
    EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF"));
}

TEST(CsvExportTest, LineBreaksStayQuotedWhenControlCharactersAreKept)
{
    TTestPage Page;
    Page.AddRow(40, 20, Row3(QStringLiteral("ab\ncd"), QStringLiteral("x"), QStringLiteral("y")));
    TCsvRun Run(QStringLiteral(";"));
    // Keeping control characters lets the newline reach the file. It is written as CRLF, and the
    // field comes out quoted.
    Run.Csv().NoSysSymbols = false;
    EXPECT_EQ(Run.Run(Page), QByteArray("\"ab\r\ncd\";x;y\r\n"));
}

// The file reads back in Python's csv module with the same cells.
TEST(CsvExportTest, ReadsBackInPythonWithTheSameCells)
{
    // The test is skipped, not failed, where python3 cannot be found.
    const QString Python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (Python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // The rows hold the separator, a comma, quotes, an empty cell, a line break, a field of only
    // quotes, a leading space and a leading equals sign. Each must come back unchanged.
    const QList<QStringList> Rows = {
        {QStringLiteral("Name"), QStringLiteral("Größe"), QStringLiteral("Bemerkung")},
        {QStringLiteral("a;b.txt"), QStringLiteral("1,5 KB"), QStringLiteral("sagt \"hallo\"")},
        {QStringLiteral("Übung"), QString(), QStringLiteral("zwei\nZeilen")},
        {QStringLiteral("\"\""), QStringLiteral(" lead"), QStringLiteral("=1+2")},
    };
    // Both quoting modes must read back to the same cells.
    for (const bool ForcedQuotes : {false, true}) {
        TTestPage Page(400, 200);
        for (int i = 0; i < Rows.size(); ++i)
            Page.AddRow(40 + 20 * i, 20, Row3(Rows[i][0], Rows[i][1], Rows[i][2]));
        TCsvRun Run(QStringLiteral(";"), ForcedQuotes);
        // Control characters are kept so that the line break in the third row reaches the file.
        Run.Csv().NoSysSymbols = false;
        Run.Run(Page);
        ASSERT_TRUE(Run.Ok);

        QProcess Py;
        // The script prints the parsed rows as a JSON array of string arrays. Passing newline=''
        // lets the csv module handle quoted line breaks itself.
        Py.start(Python, {QStringLiteral("-c"),
                          QStringLiteral("import csv,json,sys\n"
                                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                         "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                          Run.FileName});
        ASSERT_TRUE(Py.waitForFinished(30000));
        ASSERT_EQ(Py.exitCode(), 0) << Py.readAllStandardError().toStdString();
        const QJsonArray Read = QJsonDocument::fromJson(Py.readAllStandardOutput()).array();
        ASSERT_EQ(Read.size(), Rows.size());
        for (int i = 0; i < Rows.size(); ++i) {
            QStringList Expected = Rows[i];
            // The writer stores a kept newline as CRLF, and the reader returns it as is inside the
            // quoted field, so the expectation is changed the same way.
            Expected.replaceInStrings(QStringLiteral("\n"), QStringLiteral("\r\n"));
            EXPECT_EQ(Read[i].toVariant().toStringList(), Expected) << "row " << i << " forced " << ForcedQuotes;
        }
    }
}

TEST(CsvExportTest, AFileThatCannotBeCreatedIsAnError)
{
    TTestPage Page;
    Page.AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    TCsvRun Run(QStringLiteral(";"));
    // A subfolder that does not exist makes creating the file fail.
    Run.Filter->FileName = Run.Dir.filePath(QStringLiteral("missing/out.csv"));
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    ASSERT_EQ(Run.Errors.size(), 1);
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("konnte nicht erstellt werden"))) << Run.Errors[0].toStdString();
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("missing/out.csv")));
    EXPECT_FALSE(QFile::exists(Run.Filter->FileName));
}

TEST(CsvExportTest, AFullDiskIsAnError)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TTestPage Page;
    Page.AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    TCsvRun Run(QStringLiteral(";"));
    // /dev/full accepts the open but fails every write with no space left, so the error comes from
    // writing, not creating.
    Run.Filter->FileName = QStringLiteral("/dev/full");
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    ASSERT_EQ(Run.Errors.size(), 1) << Run.Errors.join(u'\n').toStdString();
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("konnte nicht geschrieben werden")));
}

TEST(CsvExportTest, WritesIntoAGivenStream)
{
    TTestPage Page;
    Page.AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    QBuffer Target;
    Target.open(QIODevice::WriteOnly);
    auto Filter = CreateCsvExportFilter(QStringLiteral(";"), false, false);
    // With Stream set, the output goes into the buffer and no file name is needed.
    Filter->Stream = &Target;
    std::vector<TTestPage> Pages;
    Pages.push_back(std::move(Page));
    EXPECT_TRUE(RunExport(*Filter, Pages));
    EXPECT_EQ(Target.data(), QByteArray("a;b;c\r\n"));
}

// Records each URL and reports success without opening anything.
struct TRecordingOpener : IShellOpener {
    QList<QUrl> Urls;
    bool OpenUrl(const QUrl &AUrl) override
    {
        Urls << AUrl;
        return true;
    }
};

// Urls is never cleared. The false run comes first, so the count is 0 after it and 1 after the
// true run.
TEST(CsvExportTest, OpensTheWrittenFileOnlyWhenAskedAndWritten)
{
    TRecordingOpener Opener;
    // Process-wide setting pointing at this stack object.
    SetShellOpener(&Opener);
    for (const bool Open : {false, true}) {
        TTestPage Page;
        Page.AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
        QTemporaryDir Dir;
        auto Filter = CreateCsvExportFilter(QStringLiteral(";"), false, Open);
        Filter->FileName = Dir.filePath(QStringLiteral("out.csv"));
        std::vector<TTestPage> Pages;
        Pages.push_back(std::move(Page));
        EXPECT_TRUE(RunExport(*Filter, Pages));
        EXPECT_EQ(Opener.Urls.size(), Open ? 1 : 0);
        if (Open) {
            // The file is handed over as a local-file URL of the written path.
            EXPECT_EQ(Opener.Urls.value(0), QUrl::fromLocalFile(Filter->FileName));
        }
    }
    // Resetting keeps later code from calling into the destroyed Opener.
    SetShellOpener(nullptr);
}

// Counts the parts of a page the writer writes.
class TCountingCsv : public TfrxCSVExport {
public:
    // Incremented once per WritePage call, so it counts the parts the writer split one page into.
    int Parts = 0;

protected:
    void WritePage(TfrxReportPage *APage) override
    {
        ++Parts;
        TfrxCSVExport::WritePage(APage);
    }
};

// A long page: 3,000 rows of three cells with gaps, a late shift of the columns, a cell reaching into the next
// row and one reaching above its own band.
TTestPage LongPage()
{
    // Rows end at 60,190: they start at 40, take ten 35-unit steps at multiples of 333 and 2,990
    // steps of 20. That fits inside the 64,000-unit page.
    TTestPage Page(400, 20 * 3200);
    double Top = 40;
    for (int i = 0; i < 3000; ++i) {
        // The last rows' first cells begin a little to the right: a column edge the page shows only at its end.
        const double Shift = i >= 2900 ? 7 : 0;
        // From row 2900 the first cell starts at 47 with width 93, so its right edge stays at 140
        // and only a new edge at 47 appears. Every 97th middle cell holds the separator and must
        // be quoted.
        TfrxBand *Band = Page.AddRow(Top, 20,
                                     {{QStringLiteral("name %1").arg(i), 40 + Shift, 100 - Shift},
                                      {i % 97 == 0 ? QStringLiteral("a;b") : QString(), 140, 100},
                                      {QString::number(i * 37), 240, 100}});
        if (i % 500 == 250)
            Band->Objects()[2]->Height = 40; // reaches into the next row
        if (i % 500 == 260)
            Band->Objects()[0]->Top = -5; // starts above its band
        Top += i % 333 == 0 ? 35 : 20;    // a gap now and then
    }
    return Page;
}

TEST(CsvExportTest, ALongPageWrittenInSlicesGivesTheLinesOfTheWholePage)
{
    QByteArray Whole, Sliced;
    for (const bool Slices : {false, true}) {
        QTemporaryDir Dir;
        TCountingCsv Csv;
        Csv.Separator = QStringLiteral(";");
        // Without slices the page is written in one part, with slices in several, and the two
        // files must be byte-identical.
        Csv.WriteInSlices = Slices;
        Csv.FileName = Dir.filePath(QStringLiteral("out.csv"));
        std::vector<TTestPage> Pages;
        Pages.push_back(LongPage());
        ASSERT_TRUE(RunExport(Csv, Pages));
        (Slices ? Sliced : Whole) = ReadBytes(Csv.FileName);
        if (Slices) {
            EXPECT_GT(Csv.Parts, 1);
        } else {
            EXPECT_EQ(Csv.Parts, 1);
        }
    }
    // Four columns: the early rows' names span the first two, the late rows' names only the second.
    EXPECT_GT(Whole.count("\r\n"), 3000);
    // In row 1, "name 1" spans the columns starting at 40 and 47, giving its field and an empty
    // one. The empty middle cell and 1*37 = 37 follow.
    EXPECT_TRUE(Whole.contains("\r\nname 1;;;37\r\n"));
    // In row 2901, 2901 is not a multiple of 97, so the middle field is empty, and 2901*37 =
    // 107337.
    EXPECT_TRUE(Whole.contains("\r\nname 2901;;107337\r\n"));
    EXPECT_EQ(Sliced, Whole);
}

} // namespace
