// The Excel 2003 XML writer over prepared pages built by hand. The test pages put their cells 100 units wide from
// x = 40 on rows 20 units high: a column is 100 / 1.6 = 62.50 wide and a row 20 / 1.376 = 14.53 high; the pages
// have 10 mm margins, 10 / 25.4 = 0.39 inches.

#include "frxExportXML.h"

#include "ExportTestPages.h"
#include "QEM.RTL.FormatSettings.h"
#include "frxExportFile.h"
#include "frxStorage.h"

#include <QBuffer>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Three objects 100 units wide at 40, 140 and 240, the layout the size figures in the heading
// assume.
std::vector<TTestCell> Row3(const QString &A, const QString &B, const QString &C)
{
    return {{A, 40, 100}, {B, 140, 100}, {C, 240, 100}};
}

// The writer as the export driver sets it up (empty lines, page breaks and WYSIWYG off), or with its own
// defaults.
struct TXmlRun : TWriterRun {
    // With driver settings the filter comes from the same factory as the export driver; otherwise
    // a default-constructed TfrxXMLExport keeps its own defaults.
    explicit TXmlRun(bool ADriverSettings = true)
        : TWriterRun(ADriverSettings ? CreateXmlExportFilter(true, false) : std::make_unique<TfrxXMLExport>(),
                     "out.xml")
    {
    }
    TfrxXMLExport &Xml() { return static_cast<TfrxXMLExport &>(*Filter); }
    // The writer's output is UTF-8; both overloads decode it for the string checks.
    QString Text(TTestPage &APage) { return QString::fromUtf8(Run(APage)); }
    QString Text(std::vector<TTestPage> &APages) { return QString::fromUtf8(Run(APages)); }
};

// The lines of the worksheet's rows, from the first <Row to </Table>.
QString Rows(const QString &ADocument)
{
    // Returns the text from the first "<Row " up to, but not including, "</Table>".
    const qsizetype From = ADocument.indexOf(QStringLiteral("<Row "));
    return ADocument.mid(From, ADocument.indexOf(QStringLiteral("</Table>")) - From);
}

// Reads the file with Python's expat-based parser, which rejects what XML 1.0 does not allow; the output of
// AScript (run with the root element as "root" and the namespace map as "ns"), or the parser's error.
QString ReadWithExpat(const QString &AFileName, const QString &AScript)
{
    // When python3 is missing or hangs, a marker string comes back instead, so the comparison
    // fails and shows why.
    const QString Python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (Python.isEmpty())
        return QStringLiteral("<no python3>");
    QProcess Py;
    // The fixed prefix parses argv[1] and leaves root and ns defined for AScript, which is
    // appended after it.
    Py.start(Python, {QStringLiteral("-c"),
                      QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                                     "ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet',\n"
                                     "      'o': 'urn:schemas-microsoft-com:office:office',\n"
                                     "      'x': 'urn:schemas-microsoft-com:office:excel'}\n"
                                     "root = ET.parse(sys.argv[1]).getroot()\n") +
                          AScript,
                      AFileName});
    if (!Py.waitForFinished(30000))
        return QStringLiteral("<python did not end>");
    // A parser error ends the script with a non-zero exit code; its message on stderr becomes the
    // result.
    if (Py.exitCode() != 0)
        return QString::fromUtf8(Py.readAllStandardError());
    return QString::fromUtf8(Py.readAllStandardOutput()).trimmed();
}

TEST(XmlExportTest, WritesTheWholeWorkbook)
{
    TTestPage Page;
    Page.Page->Name = QStringLiteral("ReportPage1");
    Page.AddRow(40, 20, {{QStringLiteral("a & b"), 40, 100}, {QStringLiteral("x\ny"), 140, 100}});
    TXmlRun Run;
    const QByteArray Bytes = Run.Run(Page);
    EXPECT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
    // Two objects, but ExpandedColumnCount is 3 and the row ends with an empty Cell at Index 3;
    // the newline in "x\ny" is written as &#10;, and both cells share style s0.
    EXPECT_EQ(Bytes, QByteArray("<?xml version=\"1.0\"?>\r\n"
                                "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                                "<?fr-application created=\"Quillon\"?>\r\n"
                                "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
                                " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
                                " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
                                " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
                                " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
                                "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
                                "<Title></Title>\r\n"
                                "<Author></Author>\r\n"
                                "<Version>...</Version>\r\n"
                                "</DocumentProperties>\r\n"
                                "<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
                                "<ProtectStructure>False</ProtectStructure>\r\n"
                                "<ProtectWindows>False</ProtectWindows>\r\n"
                                "</ExcelWorkbook>\r\n"
                                "<Styles>\r\n"
                                "<Style ss:ID=\"s0\">\r\n"
                                "<Font ss:FontName=\"Arial\" ss:Size=\"10\" ss:Color=\"#000000\"/>\r\n"
                                "<Interior ss:Color=\"#ffffff\" ss:Pattern=\"Solid\"/>\r\n"
                                "<Alignment ss:Horizontal=\"Left\" ss:Vertical=\"Center\" ss:WrapText=\"0\"/>\r\n"
                                "<Borders>\r\n"
                                "</Borders>\r\n"
                                "</Style>\r\n"
                                "</Styles>\r\n"
                                "<Worksheet ss:Name=\"ReportPage1\">\r\n"
                                "<Table ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"2\" x:FullColumns=\"1\" "
                                "x:FullRows=\"1\">\r\n"
                                "<Column ss:AutoFitWidth=\"0\" ss:Width=\"62.50\"/>\r\n"
                                "<Column ss:AutoFitWidth=\"0\" ss:Width=\"62.50\"/>\r\n"
                                "<Row ss:Height=\"14.53\">\r\n"
                                "<Cell ss:Index=\"1\" ss:StyleID=\"s0\">\r\n"
                                "<Data ss:Type=\"String\">a &amp; b</Data>\r\n"
                                "</Cell>\r\n"
                                "<Cell ss:Index=\"2\" ss:StyleID=\"s0\">\r\n"
                                "<Data ss:Type=\"String\">x&#10;y</Data>\r\n"
                                "</Cell>\r\n"
                                "<Cell ss:Index=\"3\"/>\r\n"
                                "</Row>\r\n"
                                "</Table>\r\n"
                                "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
                                "<PageSetup>\r\n"
                                "<PageMargins x:Bottom=\"0.39\" x:Left=\"0.39\" x:Right=\"0.39\" x:Top=\"0.39\"/>\r\n"
                                "</PageSetup>\r\n"
                                "</WorksheetOptions>\r\n"
                                "</Worksheet>\r\n"
                                "</Workbook>\r\n"));
}

TEST(XmlExportTest, SpannedCellsAreMergedAndCoveredCellsLeftOut)
{
    TTestPage Page(400, 200);
    Page.AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    Page.AddRow(60, 20, {{QStringLiteral("wide"), 40, 300}});
    // The band covers 80..120, two rows of 20: "tall" is 40 high, so it merges down one row, while
    // "x" is moved to the band's top half and a copy, "y", is put in its lower half.
    TfrxBand *Band = Page.AddRow(80, 40, {{QStringLiteral("tall"), 40, 100}, {QStringLiteral("x"), 140, 100}});
    Page.Memo(2, 1)->SetBounds(140, 0, 100, 20);
    // The clone keeps x's settings; SetParent puts it on the same band.
    auto *Below = static_cast<TfrxMemoView *>(Page.Memo(2, 1)->Clone());
    Below->SetParent(Band);
    Below->SetBounds(140, 20, 100, 20);
    Below->SetText(QStringLiteral("y"));
    TXmlRun Run;
    // With styles off there is no Styles block and no StyleID on any cell.
    Run.Xml().ExportStyles = false;
    const QString Text = Run.Text(Page);
    // Builds one expected cell, with an optional merge attribute between Index and the closing
    // angle bracket.
    auto Cell = [](int AIndex, const char *AMerge, const char *AText) {
        return QStringLiteral("<Cell ss:Index=\"%1\"%2>\r\n<Data ss:Type=\"String\">%3</Data>\r\n</Cell>\r\n")
            .arg(AIndex)
            .arg(QString::fromLatin1(AMerge), QString::fromLatin1(AText));
    };
    const QString Row = QStringLiteral("<Row ss:Height=\"14.53\">\r\n");
    // In the last row the first cell is at Index 2, because column 1 is still covered by "tall"
    // from the row above.
    EXPECT_EQ(Rows(Text),
              Row + Cell(1, "", "a") + Cell(2, "", "b") + Cell(3, "", "c") +
                  QStringLiteral("<Cell ss:Index=\"4\"/>\r\n</Row>\r\n") + Row +
                  Cell(1, " ss:MergeAcross=\"2\"", "wide") + QStringLiteral("<Cell ss:Index=\"4\"/>\r\n</Row>\r\n") +
                  Row + Cell(1, " ss:MergeDown=\"1\"", "tall") + Cell(2, "", "x") +
                  QStringLiteral("<Cell ss:Index=\"3\"/>\r\n<Cell ss:Index=\"4\"/>\r\n</Row>\r\n") + Row +
                  Cell(2, "", "y") + QStringLiteral("<Cell ss:Index=\"3\"/>\r\n<Cell ss:Index=\"4\"/>\r\n</Row>\r\n"));
    EXPECT_TRUE(Text.contains(QStringLiteral("ss:ExpandedColumnCount=\"4\" ss:ExpandedRowCount=\"5\"")));
    EXPECT_FALSE(Text.contains(QStringLiteral("<Styles>")));
    EXPECT_FALSE(Text.contains(QStringLiteral("ss:StyleID")));
}

TEST(XmlExportTest, TheDriversSettingsMergeCloseEdgesAndDropEmptyRows)
{
    TTestPage Page(400, 200);
    // "b" runs from 145 to 240, so its left edge is 5 units from "a"'s right edge at 140.
    Page.AddRow(40, 20, {{QStringLiteral("a"), 40, 100}, {QStringLiteral("b"), 145, 95}});
    // An empty gap of 40 units, then a row.
    Page.AddRow(100, 20, {{QStringLiteral("c"), 40, 200}});
    TXmlRun Run;
    const QString Text = Run.Text(Page);
    // The edges 140 and 145 are one column boundary (the larger), the gap row is gone.
    EXPECT_TRUE(Text.contains(QStringLiteral("<Column ss:AutoFitWidth=\"0\" ss:Width=\"65.63\"/>\r\n"
                                             "<Column ss:AutoFitWidth=\"0\" ss:Width=\"59.38\"/>\r\n<Row")))
        << Text.toStdString();
    // The data rows at 40 and at 100 remain; the empty 60..100 gap between them leaves no row.
    EXPECT_EQ(Text.count(QStringLiteral("<Row ")), 2);
    // "c" covers 40..240, both columns, so it merges across one.
    EXPECT_TRUE(Text.contains(QStringLiteral("ss:MergeAcross=\"1\" ss:StyleID=\"s0\">\r\n<Data "
                                             "ss:Type=\"String\">c</Data>")));
    // The driver turns page breaks off, so no PageBreaks block is written.
    EXPECT_FALSE(Text.contains(QStringLiteral("<PageBreaks")));

    // A text 1200 units tall is cut into rows of at most 562.784 units (409.00 points).
    TTestPage Tall(400, 1400);
    Tall.AddRow(40, 1200, {{QStringLiteral("tall"), 40, 100}});
    TXmlRun TallRun;
    const QString TallText = TallRun.Text(Tall);
    EXPECT_EQ(TallText.count(QStringLiteral("<Row ss:Height=\"409.00\">")), 2) << TallText.toStdString();
    EXPECT_TRUE(TallText.contains(QStringLiteral("ss:MergeDown=\"2\"")));
}

TEST(XmlExportTest, WithItsOwnDefaultsPageStartsBecomeRowBreaks)
{
    std::vector<TTestPage> Pages(2);
    Pages[0].Page->SetOrientation(poLandscape);
    Pages[0].Page->LeftMargin = 25.4;
    Pages[0].AddRow(40, 20, {{QStringLiteral("a"), 40, 100}});
    Pages[1].AddRow(40, 20, {{QStringLiteral("b"), 40, 100}});
    // The writer's own defaults, so page breaks and empty rows stay on.
    TXmlRun Run(false);
    const QString Text = Run.Text(Pages);
    // The rows: page 1's text, page 2's top gap and its text; page 2 starts at row 2.
    EXPECT_EQ(Text.count(QStringLiteral("<Row ")), 3);
    // The page has no name, so the sheet gets a generated name with the index 0.
    EXPECT_TRUE(Text.contains(QStringLiteral("<Worksheet ss:Name=\"UnnamedPage_0\">")));
    // The orientation comes from the first page, which is landscape; its left margin of 25.4 mm is
    // 1.00 inch.
    EXPECT_TRUE(Text.contains(QStringLiteral("<PageSetup>\r\n<Layout x:Orientation=\"Landscape\"/>\r\n"
                                             "<PageMargins x:Bottom=\"0.39\" x:Left=\"1.00\" x:Right=\"0.39\" "
                                             "x:Top=\"0.39\"/>\r\n")))
        << Text.toStdString();
    // The row break follows WorksheetOptions, inside the worksheet.
    EXPECT_TRUE(Text.contains(QStringLiteral("</WorksheetOptions>\r\n"
                                             "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
                                             "<RowBreaks>\r\n<RowBreak>\r\n<Row>2</Row>\r\n</RowBreak>\r\n"
                                             "</RowBreaks>\r\n</PageBreaks>\r\n</Worksheet>\r\n")))
        << Text.toStdString();
}

TEST(XmlExportTest, NumberCellsAndFormats)
{
    const struct {
        const char *Format, *Expected;
    } Formats[] = {{"%2.2f", "0.00"},      {"%g", "0.##"},     {"%2.0n", "#,##0"},
                   {"%2.3n", "#,##0.000"}, {"%d", "#,##0.00"}, {"%2.xf", "0"}};
    // Precision and thousands grouping follow the format string: "%2.3n" gives "#,##0.000", and an
    // unreadable precision as in "%2.xf" falls back to "0".
    for (const auto &F : Formats)
        EXPECT_EQ(frxXmlNumberFormat(QString::fromLatin1(F.Format)), QString::fromLatin1(F.Expected)) << F.Format;

    // Under German settings "." groups thousands and "," is the decimal separator.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    struct TRestore {
        ~TRestore() { InitFormatSettings(QLocale::system()); }
    } Restore;
    TTestPage Page;
    // All three views get the numeric format "%2.2f"; only texts that parse as numbers under
    // German settings become numbers.
    Page.AddRow(40, 20, Row3(QStringLiteral("1.234,50"), QStringLiteral("12 kB"), QStringLiteral("-")));
    for (int i = 0; i < 3; ++i) {
        TfrxDisplayFormat Format;
        Format.Kind = fkNumeric;
        Format.FormatStr = QStringLiteral("%2.2f");
        Page.Memo(0, i)->DisplayFormat = Format;
    }
    TXmlRun Run;
    const QString Text = Run.Text(Page);
    // The number format is part of the cell style, so it closes the Style element.
    EXPECT_TRUE(Text.contains(QStringLiteral("<NumberFormat ss:Format=\"0.00\"/>\r\n</Style>")));
    // "1.234,50" is parsed with German separators and written with a "." decimal point.
    EXPECT_TRUE(Text.contains(QStringLiteral("<Data ss:Type=\"Number\">1234.50</Data>"))) << Text.toStdString();
    // "12 kB" does not parse as a number and stays a string cell.
    EXPECT_TRUE(Text.contains(QStringLiteral("<Data ss:Type=\"String\">12 kB</Data>")));
    EXPECT_TRUE(Text.contains(QStringLiteral("<Data ss:Type=\"Number\">-</Data>")));
    // The sizes keep "." under German settings.
    EXPECT_TRUE(Text.contains(QStringLiteral("ss:Width=\"62.50\"")));
    EXPECT_TRUE(Text.contains(QStringLiteral("x:Left=\"0.39\"")));
}

TEST(XmlExportTest, EveryTextIsEscapedAndTheFileStaysReadable)
{
    TTestPage Page(400, 200);
    Page.Page->Name = QStringLiteral("Seite <1> & \"2\"");
    // The control characters \x01 and \x1f are dropped and the tab is kept as &#9;, giving
    // "ab&#9;c".
    Page.AddRow(40, 20,
                Row3(QStringLiteral("a\x01"
                                    "b\x1f\tc"),
                     QStringLiteral("<b>x</b> & \"y\" \U0001F600"), QString(10000, QLatin1Char('z'))));
    Page.Memo(0, 0)->Font.Edit().Name = QStringLiteral("A&B");
    // With HTML tags allowed, the tags in this text are removed before it is escaped.
    Page.Memo(0, 1)->AllowHTMLTags = true;
    TXmlRun Run;
    // The run goes through a TfrxReport, so title, author and version come from the report's own
    // fields.
    TfrxReport Report;
    Report.ReportOptions.Name = QStringLiteral("T<&>");
    Report.Author = QStringLiteral("Q & A");
    Report.Version.Major = QStringLiteral("1<");
    Report.PreviewPages()->Add(std::move(Page.Page));
    ASSERT_TRUE(Report.Export(Run.Filter.get())) << Report.Errors.join(u'\n').toStdString();
    const QString Text = QString::fromUtf8(ReadBytes(Run.FileName));
    EXPECT_TRUE(Text.contains(QStringLiteral("<Title>T&lt;&amp;&gt;</Title>\r\n<Author>Q &amp; A</Author>\r\n"
                                             "<Version>1&lt;...</Version>")));
    EXPECT_TRUE(Text.contains(QStringLiteral("ss:FontName=\"A&amp;B\"")));
    EXPECT_TRUE(Text.contains(QStringLiteral("<Worksheet ss:Name=\"Seite &lt;1&gt; &amp; &quot;2&quot;\">")));
    EXPECT_TRUE(Text.contains(QStringLiteral(">ab&#9;c</Data>")));
    // Tags are removed from texts of views that allow them.
    EXPECT_TRUE(Text.contains(QStringLiteral(">x &amp; &quot;y&quot; \U0001F600</Data>")));

    const QString Read = ReadWithExpat(
        Run.FileName,
        QStringLiteral(
            "print(root.find('o:DocumentProperties/o:Title', ns).text)\n"
            "sheet = root.find('ss:Worksheet', ns)\n"
            "print(sheet.get('{urn:schemas-microsoft-com:office:spreadsheet}Name'))\n"
            "print([len(d.text or '') for d in sheet.iter('{urn:schemas-microsoft-com:office:spreadsheet}Data')])\n"
            "print(root.find('ss:Styles/ss:Style/ss:Font', "
            "ns).get('{urn:schemas-microsoft-com:office:spreadsheet}FontName'))\n"));
    // Python counts the emoji as one character: "ab\tc" is 4, "x & \"y\" " plus the emoji is 9,
    // and all 10,000 "z" survive.
    EXPECT_EQ(Read, QStringLiteral("T<&>\nSeite <1> & \"2\"\n[4, 9, 10000]\nA&B")) << Read.toStdString();
}

TEST(XmlExportTest, AnEmptyReportIsAReadableWorkbook)
{
    TTestPage Page;
    TXmlRun Run;
    const QString Text = Run.Text(Page);
    EXPECT_TRUE(Run.Ok);
    // With no rows the table is still opened and closed, with both counts 0.
    EXPECT_TRUE(Text.contains(QStringLiteral("<Table ss:ExpandedColumnCount=\"0\" ss:ExpandedRowCount=\"0\" "
                                             "x:FullColumns=\"1\" x:FullRows=\"1\">\r\n</Table>")))
        << Text.toStdString();
    EXPECT_EQ(ReadWithExpat(Run.FileName, QStringLiteral("print(root.tag)")),
              QStringLiteral("{urn:schemas-microsoft-com:office:spreadsheet}Workbook"));
}

TEST(XmlExportTest, PicturesTakeCellsButWriteNothing)
{
    TTestPage Page;
    Page.AddRow(40, 20, {{QStringLiteral("a"), 40, 100}});
    // A second band on the same 20 units as the row places the picture at 140..240, the second
    // column.
    auto *Band = new TfrxMasterData(Page.Page.get());
    Band->SetBounds(0, 40, 300, 20);
    auto *Picture = new TfrxPictureView(Band);
    Picture->SetBounds(140, 0, 100, 20);
    Picture->Color = 0x0000FF;
    TXmlRun Run;
    const QString Text = Run.Text(Page);
    EXPECT_TRUE(Run.Ok);
    // Column 2 is the picture's: no cell for it, not even an empty one.
    EXPECT_TRUE(Rows(Text).contains(QStringLiteral("</Cell>\r\n<Cell ss:Index=\"3\"/>\r\n</Row>")))
        << Text.toStdString();
    // No cell has Index 2 anywhere, not even an empty one.
    EXPECT_FALSE(Text.contains(QStringLiteral("ss:Index=\"2\"")));
}

TEST(XmlExportTest, AWriteErrorIsReported)
{
    // Every write to /dev/full fails for lack of space, so the error path runs; systems without it
    // skip the test.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TTestPage Page;
    Page.AddRow(40, 20, {{QString(5000, QLatin1Char('x')), 40, 100}});
    TXmlRun Run;
    Run.Filter->FileName = QStringLiteral("/dev/full");
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    ASSERT_EQ(Run.Errors.size(), 1) << Run.Errors.join(u'\n').toStdString();
    // The German message says the file could not be written.
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("konnte nicht geschrieben werden")));
}

// A progress display whose user cancels at the first step.
struct TCancellingProgress : TfrxProgress {
    void Tick() override
    {
        TfrxProgress::Tick();
        // The cancel comes at every step, so the first tick after the first page stops the rows.
        Cancel();
    }
};

TEST(XmlExportTest, ACancelStopsTheRowsAndEndsTheWorkbook)
{
    std::vector<TTestPage> Pages(2);
    Pages[0].AddRow(40, 20, {{QStringLiteral("first"), 40, 100}});
    Pages[1].AddRow(40, 20, {{QStringLiteral("second"), 40, 100}});
    TXmlRun Run(false);
    TfrxReport Report;
    Report.SetProgress(std::make_unique<TCancellingProgress>());
    for (TTestPage &P : Pages)
        Report.PreviewPages()->Add(std::move(P.Page));
    // The export still counts as a success after the cancel.
    EXPECT_TRUE(Report.Export(Run.Filter.get()));
    const QString Text = QString::fromUtf8(ReadBytes(Run.FileName));
    // The second page starts with its top gap; the cancel there ends the rows before its text.
    EXPECT_TRUE(Text.contains(QStringLiteral(">first<")));
    EXPECT_FALSE(Text.contains(QStringLiteral(">second<")));
    // Two rows remain: page 1's text and page 2's top gap.
    EXPECT_EQ(Text.count(QStringLiteral("<Row ")), 2);
    // After a cancel the workbook is still closed with its end tags.
    EXPECT_TRUE(Text.endsWith(QStringLiteral("</Worksheet>\r\n</Workbook>\r\n")));
}

TEST(CachedStreamTest, WritesWholeBuffersAndOnlyWrites)
{
    QBuffer Target;
    Target.open(QIODevice::WriteOnly);
    TfrxExportFile File;
    // Empty names with a given device make the file write into the buffer.
    ASSERT_TRUE(File.Open(QString(), QString(), &Target));
    {
        TCachedStream Stream(&File, false);
        // The default cache holds 4,096 bytes.
        EXPECT_EQ(Stream.CacheSize(), 4096);
        Stream.Write(QByteArray(4095, 'a'));
        // 4,095 bytes are one short of a full cache, so nothing reaches the file yet.
        EXPECT_EQ(File.BytesWritten(), 0);
        try {
            // The size may change only while the cache is empty; here it holds 4,095 bytes, so the
            // call must throw.
            Stream.SetCacheSize(100);
            ADD_FAILURE() << "the cache size changed while the cache held data";
        } catch (const std::runtime_error &E) {
            EXPECT_STREQ(E.what(), "Changing cache size is allowed only when the cache is empty");
        }
        // 4,095 + 4,098 = 8,193 bytes: two whole buffers of 4,096, 8,192 bytes, go out, and 1 byte
        // stays cached.
        Stream.Write(QByteArray(4098, 'b'));
        EXPECT_EQ(File.BytesWritten(), 8192);
        try {
            char Byte;
            // Reading is not supported, so the call throws.
            Stream.Read(&Byte, 1);
        } catch (const std::runtime_error &E) {
            EXPECT_STREQ(E.what(), "TCachedStream does not support reading");
        }
        // Flush writes the last cached byte: 8,192 + 1 = 8,193.
        Stream.Flush();
        EXPECT_EQ(File.BytesWritten(), 8193);
        // The cache is empty now, so resizing is allowed.
        Stream.SetCacheSize(100);
        // 10 bytes fit within the 100-byte cache and stay there until the stream is destroyed at
        // the end of the block.
        Stream.Write(QByteArray(10, 'c'));
    }
    // The rest goes out when the stream ends.
    EXPECT_EQ(Target.data(), QByteArray(4095, 'a') + QByteArray(4098, 'b') + QByteArray(10, 'c'));
}

} // namespace
