// The PDF writer over prepared pages built by hand. Expected numbers are worked out from the page geometry:
// the test pages have 10 mm margins, so x → x × 0.75 + 0.5 and, on a page 60 units high (45 pt),
// y → 44.5 − y × 0.75. Liberation Sans (which "Arial" resolves to) has 2048 units to the em.

#include "frxExportPDF.h"

#include "ExportTestPages.h"
#include "platform/fonts/TestFonts.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <zlib.h>

namespace {

// ---- reading the written file --------------------------------------------------------------------------------

QByteArray Inflate(const QByteArray &AData)
{
    QByteArray Result(int(AData.size()) * 20 + 1024, '\0');
    uLongf Size = uLongf(Result.size());
    if (uncompress(reinterpret_cast<Bytef *>(Result.data()), &Size, reinterpret_cast<const Bytef *>(AData.data()),
                   uLong(AData.size())) != Z_OK)
        return "<not inflatable>";
    Result.resize(int(Size));
    return Result;
}

struct TPdf {
    QByteArray Bytes;

    // The offset of the line "k 0 obj" of object k (-1 when missing).
    qsizetype ObjectOffset(int AObject) const
    {
        const QByteArray Line = QByteArray::number(AObject) + " 0 obj\r\n";
        for (qsizetype At = Bytes.indexOf(Line); At >= 0; At = Bytes.indexOf(Line, At + 1))
            if (At == 0 || Bytes[At - 1] == '\n')
                return At;
        return -1;
    }
    // Object k from its first line to "endobj".
    QByteArray Object(int AObject) const
    {
        const qsizetype At = ObjectOffset(AObject);
        if (At < 0)
            return {};
        return Bytes.mid(At, Bytes.indexOf("endobj", At) + 6 - At);
    }
    // The data of object k's stream, inflated when it is deflated.
    QByteArray Stream(int AObject) const
    {
        const QByteArray Obj = Object(AObject);
        const qsizetype Start = Obj.indexOf("stream\r\n") + 8;
        const QRegularExpression Length(QStringLiteral("/Length (\\d+)"));
        const auto Match = Length.match(QString::fromLatin1(Obj.left(Start)));
        if (Start < 8 || !Match.hasMatch())
            return {};
        const QByteArray Data = Obj.mid(Start, Match.captured(1).toInt());
        return Obj.left(Start).contains("/FlateDecode") ? Inflate(Data) : Data;
    }
    // The value after a key in the trailer.
    QByteArray Trailer() const { return Bytes.mid(Bytes.lastIndexOf("trailer")); }
    int Size() const
    {
        const QRegularExpression Re(QStringLiteral("/Size (\\d+)"));
        return Re.match(QString::fromLatin1(Trailer())).captured(1).toInt();
    }
    // The numbers of the objects that hold a text (in the order of their numbers).
    QList<int> ObjectsWith(const QByteArray &AText) const
    {
        QList<int> Result;
        for (int k = 1; k < Size(); ++k)
            if (Object(k).contains(AText))
                Result << k;
        return Result;
    }
    // The content stream of page i (0-based), found through the page tree.
    QByteArray Content(int APage) const
    {
        const QRegularExpression Kids(QStringLiteral("/Kids \\[([0-9 R]*)\\]"));
        const QStringList Refs =
            Kids.match(QString::fromLatin1(Object(1))).captured(1).split(QStringLiteral(" 0 R "), Qt::SkipEmptyParts);
        if (APage >= Refs.size())
            return {};
        const QRegularExpression Contents(QStringLiteral("/Contents (\\d+) 0 R"));
        const int Page = Refs[APage].trimmed().toInt();
        return Stream(Contents.match(QString::fromLatin1(Object(Page))).captured(1).toInt());
    }
    // The ToUnicode map of the font object named by its resource.
    QByteArray ToUnicodeOf(int AFontObject) const
    {
        const QRegularExpression Re(QStringLiteral("/ToUnicode (\\d+) 0 R"));
        return Stream(Re.match(QString::fromLatin1(Object(AFontObject))).captured(1).toInt());
    }
};

struct TToolRun {
    int ExitCode = -1;
    QString Output;
};

TToolRun RunTool(const QString &AProgram, const QStringList &AArguments)
{
    QProcess Tool;
    Tool.setProcessChannelMode(QProcess::MergedChannels);
    Tool.start(AProgram, AArguments);
    TToolRun Result;
    if (!Tool.waitForFinished(60000)) {
        ADD_FAILURE() << AProgram.toStdString() << " did not run";
        return Result;
    }
    Result.ExitCode = Tool.exitCode();
    Result.Output = QString::fromUtf8(Tool.readAll());
    return Result;
}

// ---- running the writer --------------------------------------------------------------------------------------

TTestCell Cell(const QString &AText, double ALeft = 10, double AWidth = 100, TfrxHAlign AAlign = haLeft)
{
    return {AText, ALeft, AWidth, AAlign, 10};
}

struct TPdfRun {
    TWriterRun Run;
    TPdf Pdf;
    TfrxPDFExport &Writer() { return static_cast<TfrxPDFExport &>(*Run.Filter); }

    explicit TPdfRun(bool ACompressed = false) : Run(std::make_unique<TfrxPDFExport>(), "out.pdf")
    {
        Writer().Compressed = ACompressed;
    }
    const TPdf &Export(std::vector<TTestPage> &APages)
    {
        Pdf.Bytes = Run.Run(APages);
        return Pdf;
    }
    const TPdf &Export(TTestPage &APage)
    {
        Pdf.Bytes = Run.Run(APage);
        return Pdf;
    }
    TToolRun Check() const { return RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Run.FileName}); }
    TToolRun Fonts() const { return RunTool(QStringLiteral("pdffonts"), {Run.FileName}); }
    QString Text() const
    {
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Run.FileName, QStringLiteral("-")})
            .Output;
    }
};

// A page with one memo of the given font at (10, 20), 100 × 20.
TTestPage OneMemoPage(const QString &AText, const QString &AFont = QStringLiteral("Arial"), int AStyle = 0,
                      double ASize = 10)
{
    TTestPage Page(300, 60);
    Page.AddRow(20, 20, {Cell(AText)});
    TfrxMemoView *Memo = Page.Memo(0, 0);
    Memo->Font.Edit().Name = AFont;
    Memo->Font.Edit().Style = AStyle;
    Memo->Font.Edit().Size = ASize;
    return Page;
}

// ---- document structure --------------------------------------------------------------------------------------

TEST(PdfExportTest, OnePageInOneFontNumbersItsObjectsAndEveryOffsetPointsAtItsObject)
{
    TTestPage Page = OneMemoPage(QStringLiteral("Quillon"));
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
    EXPECT_TRUE(Pdf.Bytes.startsWith("%PDF-1.5\r\n"));
    EXPECT_TRUE(Pdf.Bytes.endsWith("%%EOF\r\n"));

    // 1 page tree, 2 content, 3 font (reserved by the page), 4 page; then the font's program, descriptor,
    // text map, system information and descendant; the information and the catalog.
    const char *Expected[] = {"/Type /Pages",    "q\r\n",
                              "/Subtype /Type0", "/Type /Page\r\n",
                              "/Length1",        "/Type /FontDescriptor",
                              "begincmap",       "/Registry (Adobe) /Ordering (Identity) /Supplement 0",
                              "/CIDFontType2",   "/CreationDate",
                              "/Type /Catalog"};
    ASSERT_EQ(Pdf.Size(), 12);
    for (int k = 1; k <= 11; ++k)
        EXPECT_TRUE(Pdf.Object(k).contains(Expected[k - 1])) << k << "\n" << Pdf.Object(k).left(300).constData();
    EXPECT_TRUE(Pdf.Trailer().contains("/Root 11 0 R\r\n/Info 10 0 R\r\n"));
    EXPECT_TRUE(Pdf.Object(6).contains("/FontFile2 5 0 R"));
    EXPECT_TRUE(Pdf.Object(9).contains("/CIDSystemInfo 8 0 R\r\n/FontDescriptor 6 0 R"));
    EXPECT_TRUE(Pdf.Object(3).contains("/DescendantFonts [9 0 R]\r\n/ToUnicode 7 0 R"));
    EXPECT_TRUE(Pdf.Object(4).contains("/Parent 1 0 R\r\n/MediaBox [0 0 225.00 45.00 ]\r\n"));
    EXPECT_TRUE(Pdf.Object(4).contains("/Font << /F0 3 0 R >>\r\n/ProcSet [/PDF /Text /ImageC ]\r\n>>\r\n"
                                       "/Contents 2 0 R"));
    EXPECT_TRUE(Pdf.Object(1).contains("/Kids [4 0 R ]\r\n/Count 1\r\n"));

    // The cross-reference table: twenty bytes per entry, each pointing at its object's line.
    const qsizetype XRef = Pdf.Bytes.lastIndexOf("\r\nxref\r\n") + 2;
    const qsizetype StartXRef = Pdf.Bytes.indexOf("startxref\r\n") + 11;
    EXPECT_EQ(Pdf.Bytes.mid(StartXRef, Pdf.Bytes.indexOf('\r', StartXRef) - StartXRef).toLongLong(), XRef);
    const QByteArray Table = Pdf.Bytes.mid(XRef, Pdf.Bytes.indexOf("trailer", XRef) - XRef);
    ASSERT_TRUE(Table.startsWith("xref\r\n0 12\r\n0000000000 65535 f\r\n")) << Table.constData();
    const QByteArray Entries = Table.mid(32);
    ASSERT_EQ(Entries.size(), 11 * 20);
    for (int k = 1; k <= 11; ++k) {
        const QByteArray Entry = Entries.mid((k - 1) * 20, 20);
        EXPECT_TRUE(Entry.endsWith(" 00000 n\r\n")) << Entry.constData();
        EXPECT_EQ(Entry.left(10).toLongLong(), Pdf.ObjectOffset(k)) << k;
    }

    // Without compression a stream holds only its length, and "endstream" follows the data directly.
    const QByteArray Content = Pdf.Object(2);
    const qsizetype Data = Content.indexOf("stream\r\n") + 8;
    const qsizetype End = Content.indexOf("endstream");
    EXPECT_TRUE(Content.contains("2 0 obj\r\n<< /Length " + QByteArray::number(End - Data) + " >>\r\nstream\r\n"));
    EXPECT_EQ(Content.mid(End - 3, 3), "Q\r\n");

    const TToolRun Check = R.Check();
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
}

TEST(PdfExportTest, InformationTextsDatesAndViewerPreferences)
{
    struct TCase {
        QString Title;
        bool Center;
        const char *TitleLine;
        bool DisplayTitle;
    } Cases[] = {
        {QStringLiteral("Ä"), true, "/Title <FEFF00C4>\r\n", true},
        {QString(), false, "/Title <FEFF>\r\n", false},
        {QStringLiteral("a\U0001F600"), false, "/Title <FEFF0061D83DDE00>\r\n", true},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.TitleLine);
        TfrxPDFSettings Settings;
        Settings.Title = C.Title;
        Settings.Author = QStringLiteral("Verfasserin");
        Settings.Subject = QStringLiteral("S");
        Settings.Keywords = QStringLiteral("K");
        Settings.CenterWindow = C.Center;
        Settings.HideToolbar = true;
        Settings.Compressed = false;
        TWriterRun Run(CreatePdfExportFilter(Settings), "info.pdf");
        TTestPage Page = OneMemoPage(QStringLiteral("x"));
        TPdf Pdf{Run.Run(Page)};
        ASSERT_TRUE(Run.Ok);
        const QByteArray Info = Pdf.Object(Pdf.ObjectsWith("/CreationDate").value(0));
        EXPECT_TRUE(Info.contains(C.TitleLine)) << Info.constData();
        EXPECT_TRUE(Info.contains("/Author <FEFF0056006500720066006100730073006500720069006E>\r\n"
                                  "/Subject <FEFF0053>\r\n/Keywords <FEFF004B>\r\n"
                                  "/Creator <FEFF005100750069006C006C006F006E>\r\n"
                                  "/Producer <FEFF005100750069006C006C006F006E>\r\n"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/CreationDate \\(D:20\\d{12}\\)\r\n/ModDate \\(D:20\\d{12}\\)"))
                        .match(QString::fromLatin1(Info))
                        .hasMatch());
        const QByteArray Catalog = Pdf.Object(Pdf.ObjectsWith("/Type /Catalog").value(0));
        EXPECT_EQ(Catalog.contains("/DisplayDocTitle true"), C.DisplayTitle);
        EXPECT_EQ(Catalog.contains("/CenterWindow true"), C.Center);
        EXPECT_TRUE(Catalog.contains("/HideToolbar true"));
        EXPECT_FALSE(Catalog.contains("/HideMenubar") || Catalog.contains("/FitWindow") ||
                     Catalog.contains("/HideWindowUI"));
        EXPECT_TRUE(Catalog.contains("/PageMode /UseNone\r\n/ViewerPreferences <<"));
        EXPECT_TRUE(Catalog.contains("/PrintScaling /None\r\n>>\r\n>>"));
        EXPECT_FALSE(Catalog.contains("/Version"));
    }
}

TEST(PdfExportTest, FileIdentifierIsTwoEqualDigestsNewForEveryExport)
{
    QByteArray Ids[2];
    for (QByteArray &Id : Ids) {
        TTestPage Page = OneMemoPage(QStringLiteral("x"));
        TPdfRun R;
        const TPdf &Pdf = R.Export(Page);
        const auto Match = QRegularExpression(QStringLiteral("/ID \\[<([0-9a-f]{32})><([0-9a-f]{32})>\\]\r\n"))
                               .match(QString::fromLatin1(Pdf.Trailer()));
        ASSERT_TRUE(Match.hasMatch()) << Pdf.Trailer().constData();
        EXPECT_EQ(Match.captured(1), Match.captured(2));
        EXPECT_EQ(Match.captured(1).toLatin1(), R.Writer().FileID());
        Id = Match.captured(1).toLatin1();
    }
    EXPECT_NE(Ids[0], Ids[1]);
}

TEST(PdfExportTest, CompressedStreamsAreDeflatedAndKeepTheirOriginalLength)
{
    TTestPage Page = OneMemoPage(QStringLiteral("Größe"));
    TPdfRun R(true);
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    const QByteArray Content = Pdf.Object(2);
    const auto Match = QRegularExpression(QStringLiteral("<< /Filter /FlateDecode /Length (\\d+) /Length1 (\\d+) >>"))
                           .match(QString::fromLatin1(Content));
    ASSERT_TRUE(Match.hasMatch()) << Content.left(100).constData();
    EXPECT_EQ(Pdf.Stream(2).size(), Match.captured(2).toInt());
    EXPECT_TRUE(Pdf.Stream(2).contains(" Tf\r\n"));
    // The text map and the font program are deflated too; the map's dictionary keeps its two blanks.
    EXPECT_EQ(Pdf.ObjectsWith("  /Filter /FlateDecode /Length1 ").size(), 1);
    EXPECT_TRUE(Pdf.ToUnicodeOf(3).contains("beginbfchar"));
    const QByteArray Program = Pdf.Object(5);
    const auto Program1 = QRegularExpression(QStringLiteral("/Length1 (\\d+)")).match(QString::fromLatin1(Program));
    ASSERT_TRUE(Program.contains("/Filter /FlateDecode") && Program1.hasMatch());
    EXPECT_EQ(Pdf.Stream(5).size(), Program1.captured(1).toInt());
    EXPECT_TRUE(Pdf.Stream(5).startsWith(QByteArray("\x00\x01\x00\x00", 4))); // a TrueType font file
    const TToolRun Check = R.Check();
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
}

TEST(PdfExportTest, ReportWithoutPagesAndPagesInOrder)
{
    {
        std::vector<TTestPage> None;
        TPdfRun R;
        const TPdf &Pdf = R.Export(None);
        ASSERT_TRUE(R.Run.Ok);
        EXPECT_TRUE(Pdf.Object(1).contains("/Kids []\r\n/Count 0"));
        EXPECT_EQ(R.Check().ExitCode, 0) << R.Check().Output.toStdString();
    }
    std::vector<TTestPage> Pages;
    Pages.push_back(OneMemoPage(QStringLiteral("eins")));
    Pages.push_back(OneMemoPage(QStringLiteral("zwei"), QStringLiteral("DejaVu Sans")));
    Pages.push_back(TTestPage(300, 60));
    TPdfRun R;
    const TPdf &Pdf = R.Export(Pages);
    ASSERT_TRUE(R.Run.Ok);
    EXPECT_TRUE(Pdf.Object(1).contains("/Kids [4 0 R 7 0 R 9 0 R ]\r\n/Count 3"));
    // A page names every font used so far; the font of page 2 gets its number there.
    EXPECT_TRUE(Pdf.Object(4).contains("/Font << /F0 3 0 R >>"));
    EXPECT_TRUE(Pdf.Object(7).contains("/Font << /F0 3 0 R /F1 6 0 R >>"));
    EXPECT_TRUE(Pdf.Object(9).contains("/Font << /F0 3 0 R /F1 6 0 R >>"));
    EXPECT_EQ(Pdf.Content(2), QByteArray());
    EXPECT_EQ(R.Text().simplified(), QStringLiteral("eins zwei"));
}

// ---- text views ----------------------------------------------------------------------------------------------

TEST(PdfExportTest, TextViewGetsClipFillFrameAndText)
{
    TTestPage Page = OneMemoPage(QStringLiteral("Tx"));
    TfrxMemoView *Memo = Page.Memo(0, 0);
    Memo->Color = 0x00FFFF; // yellow
    Memo->Frame.Edit().Typ = ftBottom;
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    // The view spans x 8.00 to 83.00 and y 14.50 to 29.50; the clip is grown by the frame width 1.
    const QByteArray Start = "q\r\n7.25 13.75 76.50 16.50 re\r\nW\r\nn\r\n"
                             "1.00 1.00 0.00 rg\r\n8.00 14.50 75.00 15.00 re\r\nf\r\n"
                             "0 0 0 RG\r\n0 0 0 RG\r\n[] 0 d\r\n0.75 w\r\n8.00 14.50 m\r\n83.00 14.50 l\r\nS\r\n"
                             "/F0 10.00 Tf\r\n0 0 0 rg\r\nBT\r\n";
    EXPECT_TRUE(Pdf.Content(0).startsWith(Start)) << Pdf.Content(0).constData();
    EXPECT_TRUE(Pdf.Content(0).endsWith("<0037005B> Tj\r\nET\r\nQ\r\n")) << Pdf.Content(0).constData();
}

TEST(PdfExportTest, LinesStandWhereThePreviewPutsThem)
{
    // Arial 12 on the view at (10, 20), 100 × 20: "A" is 10.671875 wide, the base line 14.484375 below the
    // line's top, the cell 17.875 high (see the layout's own test); text box (12, 21) to (108, 39).
    struct TCase {
        TfrxHAlign H;
        TfrxVAlign V;
        const char *Td;
    } Cases[] = {
        {haLeft, vaTop, "9.50 17.89 Td"},
        {haRight, vaCenter, "73.50 17.84 Td"},
        {haCenter, vaBottom, "41.50 17.79 Td"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Td);
        TTestPage Page = OneMemoPage(QStringLiteral("A"), QStringLiteral("Arial"), 0, 12);
        Page.Memo(0, 0)->HAlign = C.H;
        Page.Memo(0, 0)->VAlign = C.V;
        TPdfRun R;
        const TPdf &Pdf = R.Export(Page);
        EXPECT_TRUE(Pdf.Content(0).contains(QByteArray("BT\r\n") + C.Td + "\r\n<0024> Tj\r\nET\r\n"))
            << Pdf.Content(0).constData();
    }
    // The third line stands two line heights (39.75 units) below the first; the empty second line is left out.
    TTestPage Page(300, 100);
    Page.AddRow(20, 60, {Cell(QStringLiteral("A\n\nA"))});
    Page.Memo(0, 0)->Font.Edit().Size = 12;
    Page.Memo(0, 0)->VAlign = vaTop;
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    // The page is 75 pt high: y → 74.5 − y × 0.75.
    EXPECT_TRUE(Pdf.Content(0).contains("BT\r\n9.50 47.89 Td\r\n<0024> Tj\r\nET\r\nBT\r\n9.50 18.07 Td\r\n"))
        << Pdf.Content(0).constData();
    EXPECT_EQ(Pdf.Content(0).count("BT"), 2);
}

TEST(PdfExportTest, KernedTextIsWrittenWithItsShiftsAndWidthsAreNominal)
{
    // "T" advances 1251 units, but 1024 before "o": 227 units (110.84 per mille) less.
    TTestPage Page(300, 60);
    Page.AddRow(20, 20, {Cell(QStringLiteral("To")), Cell(QStringLiteral("Tx"), 120), Cell(QStringLiteral("AV"), 230)});
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Content = Pdf.Content(0);
    EXPECT_TRUE(Content.contains("\r\n[<0037> 110.84 <0052>] TJ\r\n")) << Content.constData();
    EXPECT_TRUE(Content.contains("\r\n<0037005B> Tj\r\n"));
    EXPECT_TRUE(Content.contains("\r\n[<0024> 74.22 <0039>] TJ\r\n")); // A V: 152 units
    // The widths are the glyphs' own advances: T 1251, o 1139, x 1024, A 1366, V 1366 units of 2048.
    EXPECT_TRUE(Pdf.Object(9).contains("/W [ 55 [611] 82 [556] 91 [500] 36 [667] 57 [667] ]"))
        << Pdf.Object(9).constData();
    // Whatever the shifts, the text reads as written.
    EXPECT_EQ(R.Text().simplified(), QStringLiteral("To Tx AV"));
}

TEST(PdfExportTest, TextMapGivesEachGlyphTheCharactersOfItsCluster)
{
    // DejaVu Sans joins "fi" into one glyph; "e" with a combining acute becomes the one glyph "é"; "x" with the
    // acute stays two glyphs of one cluster; a character beyond the BMP is a surrogate pair.
    TTestPage Page =
        OneMemoPage(QStringLiteral("fi e\u0301 x\u0301 \U0001D11E Profile"), QStringLiteral("DejaVu Sans"));
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    const QByteArray Map = Pdf.ToUnicodeOf(3);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<[0-9A-F]{4}> <00660069>\r\n")).match(QString::fromLatin1(Map)).hasMatch())
        << Map.constData();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<[0-9A-F]{4}> <00650301>\r\n")).match(QString::fromLatin1(Map)).hasMatch());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<[0-9A-F]{4}> <0301>\r\n")).match(QString::fromLatin1(Map)).hasMatch());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<[0-9A-F]{4}> <D834DD1E>\r\n")).match(QString::fromLatin1(Map)).hasMatch());
    EXPECT_TRUE(
        Map.contains("endbfchar\r\nendcmap\r\nCMapName currentdict /CMap defineresource pop\r\nend\r\nend\r\n"));
    EXPECT_TRUE(Map.contains("/Ordering (UCS)\r\n/Ordering (Identity)\r\n"));
    const QString Text = R.Text();
    EXPECT_TRUE(Text.contains(QStringLiteral("Profile"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("fi"))) << Text.toStdString();
}

TEST(PdfExportTest, MarksKeepTheirPlacesThroughShiftsAndRise)
{
    // DejaVu Sans places a dot below "q" lower than the base line and an acute over "x" without advancing.
    TTestPage Page = OneMemoPage(QStringLiteral("x\u0301 q\u0323"), QStringLiteral("DejaVu Sans"));
    TPdfRun R;
    const QByteArray Content = R.Export(Page).Content(0);
    const QString Text = QString::fromLatin1(Content);
    // The mark is moved back over its base and the pen forward again after it.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\[<005B> (\\d+\\.\\d\\d) <[0-9A-F]{4}> -\\1 <")).match(Text).hasMatch())
        << Content.constData();
    // The lowered mark has its own text rise, which is undone before the text ends.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\] TJ\r\n-\\d+\\.\\d\\d Ts\r\n\\[[^]]*\\] TJ\r\n0(\\.00)? Ts\r\n"))
                    .match(Text)
                    .hasMatch())
        << Content.constData();
    EXPECT_EQ(R.Text().simplified(), QStringLiteral("x\u0301 q\u0323").normalized(QString::NormalizationForm_C));
}

TEST(PdfExportTest, TextMapBlocksHoldAHundredEntriesAtMost)
{
    // 94 printable ASCII characters and the 64 letters from U+00C0 on: 158 glyphs.
    QString Text;
    for (char16_t C = 0x21; C <= 0x7E; ++C)
        Text += QChar(C);
    for (char16_t C = 0xC0; C <= 0xFF; ++C)
        Text += QChar(C);
    TTestPage Page = OneMemoPage(Text);
    Page.Memo(0, 0)->Width = 290;
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Map = Pdf.ToUnicodeOf(3);
    EXPECT_TRUE(Map.contains("\r\n100 beginbfchar\r\n")) << Map.left(600).constData();
    EXPECT_TRUE(Map.contains("\r\n58 beginbfchar\r\n"));
    EXPECT_EQ(Map.count("endbfchar"), 2);
}

TEST(PdfExportTest, RightToLeftTextIsWrittenInVisualOrder)
{
    TTestPage Page = OneMemoPage(QStringLiteral("שלום"));
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Content = Pdf.Content(0);
    const auto Glyphs = QRegularExpression(QStringLiteral("<([0-9A-F]{16})> Tj")).match(QString::fromLatin1(Content));
    ASSERT_TRUE(Glyphs.hasMatch()) << Content.constData();
    // Read through the text map, the glyphs from left to right are final mem, vav, lamed, shin.
    const QString Map = QString::fromLatin1(Pdf.ToUnicodeOf(3));
    QString Visual;
    for (int i = 0; i < 4; ++i) {
        const QString Glyph = Glyphs.captured(1).mid(i * 4, 4);
        const auto Entry =
            QRegularExpression(QStringLiteral("<") + Glyph + QStringLiteral("> <([0-9A-F]{4})>")).match(Map);
        Visual += QChar(char16_t(Entry.captured(1).toUShort(nullptr, 16)));
    }
    EXPECT_EQ(Visual, QStringLiteral("םולש"));
}

TEST(PdfExportTest, FontsAreNamedByTheFaceAndStyleAndEmbeddedAsSubsets)
{
    TTestPage Page(300, 60);
    Page.AddRow(0, 15, {Cell(QStringLiteral("regular")), Cell(QStringLiteral("bold"), 120)});
    Page.AddRow(15, 15, {Cell(QStringLiteral("italic")), Cell(QStringLiteral("both"), 120)});
    Page.AddRow(30, 15, {Cell(QStringLiteral("DejaVu")), Cell(QStringLiteral("again"), 120)});
    Page.Memo(0, 1)->Font.Edit().Style = fsBold;
    Page.Memo(1, 0)->Font.Edit().Style = fsItalic;
    Page.Memo(1, 1)->Font.Edit().Style = fsBold | fsItalic;
    Page.Memo(2, 0)->Font.Edit().Name = QStringLiteral("DejaVu Sans");
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    EXPECT_TRUE(Pdf.Object(Pdf.ObjectsWith("/Type /Page\r\n").value(0))
                    .contains("/Font << /F0 3 0 R /F1 4 0 R /F2 5 0 R /F3 6 0 R /F4 7 0 R >>"));
    const char *Names[] = {"Liberation#20Sans", "Liberation#20Sans,Bold", "Liberation#20Sans,Italic",
                           "Liberation#20Sans,BoldItalic", "DejaVu#20Sans"};
    for (int i = 0; i < 5; ++i) {
        const QByteArray Font = Pdf.Object(3 + i);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/BaseFont /[A-Z]{6}\\+") +
                                       QRegularExpression::escape(QString::fromLatin1(Names[i])) +
                                       QStringLiteral("\r\n"))
                        .match(QString::fromLatin1(Font))
                        .hasMatch())
            << Font.constData();
    }
    const TToolRun Fonts = R.Fonts();
    EXPECT_EQ(Fonts.Output.count(QStringLiteral("CID TrueType      Identity-H       yes yes yes")), 5)
        << Fonts.Output.toStdString();
    EXPECT_EQ(R.Text().simplified(), QStringLiteral("regular bold italic both DejaVu again"));
}

TEST(PdfExportTest, DescriptorValuesComeFromTheFontTables)
{
    TTestPage Page = OneMemoPage(QStringLiteral("A"));
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    // Liberation Sans Regular: bounding box -1114 -621 2666 2007, typographic ascender 1491 and descender
    // -431, win cell 1854 + 434, weight 400, average width 1187, widest advance 2740 (units of 2048).
    const QByteArray Descriptor = Pdf.Object(6);
    EXPECT_TRUE(Descriptor.contains("/Flags 32\r\n/FontBBox [-544 -303 1302 980 ]\r\n/ItalicAngle 0\r\n"
                                    "/Ascent 728\r\n/Descent -210\r\n/Leading 117\r\n/CapHeight 1117\r\n"
                                    "/StemV 88\r\n/AvgWidth 580\r\n/MxWidth 1338\r\n/MissingWidth 580\r\n"))
        << Descriptor.constData();
}

TEST(PdfExportTest, FacesThatForbidEmbeddingOrSubsettingAndCffFaces)
{
    const TTestFonts TestFonts;
    struct TCase {
        const char *Family;
        const char *Descendant, *FontFile;
        bool Tagged, Version16;
        const char *PdfFontsType;
    } Cases[] = {
        {"Quillon Test Restricted", "/CIDFontType2", nullptr, false, false,
         "CID TrueType      Identity-H       no  no  yes"},
        {"Quillon Test Whole", "/CIDFontType2", "/FontFile2", false, false,
         "CID TrueType      Identity-H       yes no  yes"},
        {"Quillon Test Cff", "/CIDFontType0", "/FontFile3", true, true,
         "CID Type 0C (OT)  Identity-H       yes yes yes"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Family);
        TTestPage Page = OneMemoPage(QStringLiteral("AB CA"), QString::fromLatin1(C.Family));
        TPdfRun R;
        const TPdf &Pdf = R.Export(Page);
        ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
        const QString Family = QString::fromLatin1(C.Family).replace(QLatin1Char(' '), QLatin1String("#20"));
        const QString Name = (C.Tagged ? QStringLiteral("[A-Z]{6}\\+") : QString()) + Family;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/BaseFont /") + Name + QStringLiteral("\r\n"))
                        .match(QString::fromLatin1(Pdf.Object(3)))
                        .hasMatch())
            << Pdf.Object(3).constData();
        EXPECT_EQ(Pdf.ObjectsWith(C.Descendant).size(), 1);
        EXPECT_EQ(Pdf.ObjectsWith("/FontFile").size(), C.FontFile ? 1 : 0);
        if (C.FontFile) {
            EXPECT_EQ(Pdf.ObjectsWith(C.FontFile).size(), 1);
        }
        EXPECT_EQ(Pdf.ObjectsWith("/Subtype /OpenType").size(), C.Version16 ? 1 : 0);
        EXPECT_EQ(!Pdf.ObjectsWith("/Version /1.6").isEmpty(), C.Version16);
        EXPECT_TRUE(R.Fonts().Output.contains(QString::fromLatin1(C.PdfFontsType))) << R.Fonts().Output.toStdString();
        EXPECT_EQ(R.Check().ExitCode, 0) << R.Check().Output.toStdString();
        EXPECT_EQ(R.Text().simplified(), QStringLiteral("AB CA"));
    }
}

TEST(PdfExportTest, SimulatedStylesUnderlineStrikeOutAndCharacterSpacing)
{
    TTestPage Page(300, 60);
    Page.AddRow(20, 20, {Cell(QStringLiteral("ab")), Cell(QStringLiteral("cd"), 120)});
    TfrxMemoView *Simulated = Page.Memo(0, 0);
    Simulated->Font.Edit().Name = QStringLiteral("MS UI Gothic");
    Simulated->Font.Edit().Style = fsBold | fsItalic;
    Simulated->Font.Edit().Size = 14;
    TfrxMemoView *Ruled = Page.Memo(0, 1);
    Ruled->Font.Edit().Style = fsUnderline | fsStrikeOut;
    Ruled->Font.Edit().Color = 0x0000FF; // red
    Ruled->CharSpacing = 2;
    Ruled->VAlign = vaTop;
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Content = Pdf.Content(0);
    // The simulated font keeps its plain name; its styles are drawn.
    EXPECT_FALSE(Pdf.Object(3).contains(",Bold"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("BT\r\n(\\S+) (\\S+) Td\r\n1 0 0.3333 1 \\1 \\2 Tm\r\n"
                                                  "2 Tr 0.40 w 0 0 0 RG\r\n<[0-9A-F]{8}> Tj\r\nET\r\n0 Tr\r\n"))
                    .match(QString::fromLatin1(Content))
                    .hasMatch())
        << Content.constData();
    // Spacing 2 units is 1.50 pt; the rules lie 1.20 below and 2.80 above the base line, 0.80 wide, from the
    // text's start (x of 120 + 2) over its measured width: "cd" in Arial 10 is 1024 + 1139 units of 2048 at
    // 13⅓ pixels, 14.08, plus the spacing twice, 18.08 units or 13.56 pt.
    EXPECT_TRUE(Content.contains("/F1 10.00 Tf\r\n1.00 0.00 0.00 rg\r\n1.50 Tc\r\nBT\r\n")) << Content.constData();
    const auto Td = QRegularExpression(QStringLiteral("BT\r\n(\\S+) (\\S+) Td\r\n<00460047> Tj\r\nET\r\n"))
                        .match(QString::fromLatin1(Content));
    ASSERT_TRUE(Td.hasMatch());
    const double X = Td.captured(1).toDouble(), Y = Td.captured(2).toDouble();
    EXPECT_DOUBLE_EQ(X, 92.00);
    const QByteArray Rules = "1.00 0.00 0.00 RG\r\n0.80 w\r\n92.00 " + QByteArray::number(Y - 1.2, 'f', 2) +
                             " m\r\n105.56 " + QByteArray::number(Y - 1.2, 'f', 2) +
                             " l\r\nS\r\n1.00 0.00 0.00 RG\r\n0.80 w\r\n92.00 " + QByteArray::number(Y + 2.8, 'f', 2) +
                             " m\r\n105.56 " + QByteArray::number(Y + 2.8, 'f', 2) + " l\r\nS\r\n";
    EXPECT_TRUE(Content.contains(Rules)) << Content.constData();
}

TEST(PdfExportTest, ShadowHighlightAndPageBackground)
{
    TTestPage Page = OneMemoPage(QStringLiteral("x"));
    Page.Page->Color = 0xFF800A; // red 10, green 128, blue 255
    TfrxMemoView *Memo = Page.Memo(0, 0);
    Memo->Frame.Edit().DropShadow = true;
    Memo->Frame.Edit().ShadowWidth = 4;
    Memo->Frame.Edit().ShadowColor = 0x808080;
    Memo->Highlight.Edit().Active = true;
    Memo->Highlight.Edit().Color = frxClWhite;
    Memo->Highlight.Edit().Font.Color = 0x00FF00;
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Content = Pdf.Content(0);
    // The background fills the printable area in its own colour form (A4 margins of 10 mm are 28.35 pt).
    EXPECT_TRUE(Content.startsWith("0.00 w\r\n0.03 0.50 1 RG\r\n0.03 0.50 1 rg\r\n28.35 28.35 m\r\n196.65 28.35 l\r\n"
                                   "196.65 16.65 l\r\n28.35 16.65 l\r\nh\r\nB\r\n"))
        << Content.constData();
    // The shadow: 4 units along the right edge and the bottom; the fill is the highlight's.
    EXPECT_TRUE(Content.contains("0.50 0.50 0.50 rg\r\n0.50 0.50 0.50 RG\r\n"
                                 "80.00 14.50 3.00 12.00 re\r\nB\r\n11.00 14.50 72.00 3.00 re\r\nB\r\n"
                                 "1 1 1 rg\r\n8.00 17.50 72.00 12.00 re\r\nf\r\n"))
        << Content.constData();
    EXPECT_TRUE(Content.contains("Tf\r\n0.00 1.00 0.00 rg\r\n"));

    TTestPage White = OneMemoPage(QStringLiteral("x"));
    White.Page->Color = frxClWhite;
    TPdfRun WhiteRun;
    EXPECT_TRUE(WhiteRun.Export(White).Content(0).startsWith("0.00 w\r\n1 1 1 RG\r\n1 1 1 rg\r\n"));
}

TEST(PdfExportTest, FramesWithDashPatterns)
{
    TTestPage Page = OneMemoPage(QStringLiteral("x"));
    TfrxFrame &Frame = Page.Memo(0, 0)->Frame.Edit();
    Frame.Typ = ftAll;
    Frame.SetColor(0x0000FF);
    Frame.SetWidth(2);
    Frame.TopLine.Style = fsDash;
    Frame.RightLine.Style = fsDot;
    Frame.BottomLine.Style = fsDashDot;
    Frame.LeftLine.Style = fsDashDotDot;
    Frame.LeftLine.Color = frxClBlack;
    TPdfRun R;
    const QByteArray Content = R.Export(Page).Content(0);
    EXPECT_TRUE(
        Content.contains("1.00 0.00 0.00 RG\r\n1.00 0.00 0.00 RG\r\n[12.00 ] 0 d\r\n1.50 w\r\n"
                         "8.00 29.50 m\r\n83.00 29.50 l\r\nS\r\n"
                         "1.00 0.00 0.00 RG\r\n[4.00 12.00 ] 0 d\r\n1.50 w\r\n83.00 29.50 m\r\n83.00 14.50 l\r\nS\r\n"
                         "1.00 0.00 0.00 RG\r\n[12.00 12.00 4.00 12.00 ] 0 d\r\n1.50 w\r\n"
                         "8.00 14.50 m\r\n83.00 14.50 l\r\nS\r\n"
                         "0 0 0 RG\r\n[12.00 12.00 4.00 12.00 4.00 12.00 ] 0 d\r\n1.50 w\r\n"
                         "8.00 29.50 m\r\n8.00 14.50 l\r\nS\r\n"))
        << Content.constData();
}

// ---- bad input, targets and failures -------------------------------------------------------------------------

TEST(PdfExportTest, AwkwardTextsAndViewsStillGiveAValidFile)
{
    TTestPage Page(400, 100);
    Page.AddRow(0, 20,
                {Cell(QStringLiteral("tab\there\x01\x7f"), 0, 60),
                 Cell(QString(QChar(0xD800)) + "x" + QChar(0xDC00), 60, 60),
                 Cell(QStringLiteral("abc עברית def"), 120, 60), Cell(QStringLiteral("\U0001F600\U00010348"), 180, 60),
                 Cell(QString(), 240, 60), Cell(QStringLiteral("\n\n"), 300, 60)});
    Page.AddRow(20, 20, {Cell(QStringLiteral("zero"), 0, 0), Cell(QStringLiteral("unknown"), 10, 60)});
    Page.Memo(1, 1)->Font.Edit().Name = QStringLiteral("No Such Font 4711");
    auto *Zero = Page.Memo(1, 0);
    Zero->Height = 0;
    auto *Undefined = new TfrxMemoView(Page.Page->Bands()[1]);
    Undefined->SetBounds(200, 0, std::nan(""), 20);
    Undefined->SetText(QStringLiteral("no width"));
    auto *Picture = new TfrxPictureView(Page.Page->Bands()[1]);
    Picture->SetBounds(100, 0, 16, 16);
    TPdfRun R(true);
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
    EXPECT_FALSE(Pdf.Content(0).contains("nan")) << Pdf.Content(0).constData();
    const TToolRun Check = R.Check();
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
    EXPECT_TRUE(R.Text().contains(QStringLiteral("unknown")));
}

TEST(PdfExportTest, OffsetsCountTheBytesHandedOnNotTheFilePosition)
{
    QTemporaryDir Dir;
    const QString Fifo = Dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    QByteArray Received;
    std::thread Reader([&] {
        QFile In(Fifo);
        if (In.open(QIODevice::ReadOnly))
            Received = In.readAll();
    });
    TfrxPDFExport Writer;
    Writer.Compressed = false;
    Writer.FileName = Fifo;
    std::vector<TTestPage> Pages;
    Pages.push_back(OneMemoPage(QStringLiteral("durch die Röhre")));
    QStringList Errors;
    const bool Ok = RunExport(Writer, Pages, &Errors);
    Reader.join();
    ASSERT_TRUE(Ok) << Errors.join('\n').toStdString();
    TPdf Pdf{Received};
    ASSERT_EQ(Pdf.Size(), 12);
    const qsizetype XRef = Pdf.Bytes.lastIndexOf("\r\nxref\r\n") + 2;
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(Pdf.Bytes.mid(XRef + 32 + (k - 1) * 20, 10).toLongLong(), Pdf.ObjectOffset(k)) << k;
}

TEST(PdfExportTest, FailuresGoToTheReportsErrorsAndLeaveNoFile)
{
    // A folder that does not exist.
    TPdfRun Missing;
    Missing.Run.Filter->FileName = Missing.Run.Dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    TTestPage Page = OneMemoPage(QStringLiteral("x"));
    Missing.Run.Run(Page);
    EXPECT_FALSE(Missing.Run.Ok);
    ASSERT_EQ(Missing.Run.Errors.size(), 1);
    EXPECT_TRUE(Missing.Run.Errors[0].contains(QStringLiteral("out.pdf"))) << Missing.Run.Errors[0].toStdString();

    // An error while a page is drawn: the run reports it and the half-written file goes.
    class TFailingWriter : public TfrxPDFExport {
    public:
        void ExportObject(TfrxComponent *AObj) override
        {
            TfrxPDFExport::ExportObject(AObj);
            throw std::runtime_error("drawing failed");
        }
    };
    TWriterRun Failing(std::make_unique<TFailingWriter>(), "failing.pdf");
    TTestPage Second = OneMemoPage(QStringLiteral("x"));
    Failing.Run(Second);
    EXPECT_FALSE(Failing.Ok);
    EXPECT_TRUE(Failing.Errors.join('\n').contains(QStringLiteral("drawing failed")));
    EXPECT_FALSE(QFile::exists(Failing.FileName));

    // Without file name and stream there is nothing to export.
    TfrxPDFExport Nameless;
    std::vector<TTestPage> Pages;
    Pages.push_back(OneMemoPage(QStringLiteral("x")));
    EXPECT_FALSE(RunExport(Nameless, Pages));
}

} // namespace
