// The PDF writer over prepared pages built by hand. Expected numbers are worked out from the page geometry:
// the test pages have 10 mm margins, so x → x × 0.75 + 0.5 and, on a page 60 units high (45 pt),
// y → 44.5 − y × 0.75. Liberation Sans (which "Arial" resolves to) has 2048 units to the em.

#include "frxExportPDF.h"

#include "ExportTestPages.h"
#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.Meta.Date.h"
#include "ReportRender.h"
#include "ReportTextLayout.h"
#include "platform/fonts/TestFonts.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QPainter>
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
    // The object number of page i (0-based), found through the page tree (0 when missing).
    int PageObject(int APage) const
    {
        const QRegularExpression Kids(QStringLiteral("/Kids \\[([0-9 R]*)\\]"));
        const QStringList Refs =
            Kids.match(QString::fromLatin1(Object(1))).captured(1).split(QStringLiteral(" 0 R "), Qt::SkipEmptyParts);
        return APage < Refs.size() ? Refs[APage].trimmed().toInt() : 0;
    }
    // The content stream of page i (0-based).
    QByteArray Content(int APage) const
    {
        const QRegularExpression Contents(QStringLiteral("/Contents (\\d+) 0 R"));
        return Stream(Contents.match(QString::fromLatin1(Object(PageObject(APage)))).captured(1).toInt());
    }
    // The ToUnicode map of the font object named by its resource.
    QByteArray ToUnicodeOf(int AFontObject) const
    {
        const QRegularExpression Re(QStringLiteral("/ToUnicode (\\d+) 0 R"));
        return Stream(Re.match(QString::fromLatin1(Object(AFontObject))).captured(1).toInt());
    }
    // The fonts page i names in its resources: resource name → font object.
    QMap<QString, int> PageFonts(int APage) const
    {
        QMap<QString, int> Result;
        const QString Page = QString::fromLatin1(Object(PageObject(APage)));
        const QString Fonts = QRegularExpression(QStringLiteral("/Font << ([^>]*)>>")).match(Page).captured(1);
        auto It = QRegularExpression(QStringLiteral("(/F\\d+) (\\d+) 0 R")).globalMatch(Fonts);
        while (It.hasNext()) {
            const auto Match = It.next();
            Result.insert(Match.captured(1), Match.captured(2).toInt());
        }
        return Result;
    }
    // A text map read into glyph (four hexadecimal digits) → text.
    QHash<QString, QString> TextMap(int AFontObject) const
    {
        QHash<QString, QString> Result;
        QString Map = QString::fromLatin1(ToUnicodeOf(AFontObject));
        Map = Map.mid(Map.indexOf(QLatin1String("endcodespacerange")));
        auto It = QRegularExpression(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]*)>")).globalMatch(Map);
        while (It.hasNext()) {
            const auto Match = It.next();
            QString Text;
            for (qsizetype i = 0; i + 4 <= Match.captured(2).size(); i += 4)
                Text += QChar(char16_t(Match.captured(2).mid(i, 4).toUShort(nullptr, 16)));
            Result.insert(Match.captured(1), Text);
        }
        return Result;
    }
    // Per text object of page i, its glyphs as they stand from the left read through the text maps of the fonts
    // the page sets for them; a glyph the map does not name reads as nothing. The glyphs of a span with an
    // actual text read as that text.
    QStringList VisualLines(int APage) const
    {
        QHash<QString, QHash<QString, QString>> Maps;
        const QMap<QString, int> Fonts = PageFonts(APage);
        for (auto It = Fonts.begin(); It != Fonts.end(); ++It)
            Maps.insert(It.key(), TextMap(It.value()));
        QStringList Lines;
        QString Font;
        bool InSpan = false;
        const QRegularExpression Span(QStringLiteral("^/Span << /ActualText <FEFF([0-9A-F]*)> >> BDC$"));
        for (const QString &Line : QString::fromLatin1(Content(APage)).split(QStringLiteral("\r\n"))) {
            if (const auto Match = Span.match(Line); Match.hasMatch()) {
                QString Text;
                for (qsizetype i = 0; i + 4 <= Match.captured(1).size(); i += 4)
                    Text += QChar(char16_t(Match.captured(1).mid(i, 4).toUShort(nullptr, 16)));
                Lines.last() += Text;
                InSpan = true;
            } else if (Line == QLatin1String("EMC"))
                InSpan = false;
            else if (Line.endsWith(QLatin1String(" Tf")))
                Font = Line.section(QLatin1Char(' '), 0, 0);
            else if (Line == QLatin1String("BT"))
                Lines << QString();
            else if (InSpan)
                continue;
            else if (Line.endsWith(QLatin1String(" Tj")) || Line.endsWith(QLatin1String(" TJ"))) {
                auto Hex = QRegularExpression(QStringLiteral("<([0-9A-F]*)>")).globalMatch(Line);
                while (Hex.hasNext()) {
                    const QString Glyphs = Hex.next().captured(1);
                    for (qsizetype i = 0; i + 4 <= Glyphs.size(); i += 4)
                        Lines.last() += Maps.value(Font).value(Glyphs.mid(i, 4));
                }
            }
        }
        return Lines;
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
    // The written page as a reader paints it at 96 dpi, where a report unit is one pixel; null when it could not.
    QImage Painted() const
    {
        const QString Prefix = Run.Dir.filePath(QStringLiteral("page"));
        const TToolRun Render =
            RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), Run.FileName, Prefix});
        EXPECT_EQ(Render.ExitCode, 0) << Render.Output.toStdString();
        return QImage(Prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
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

TEST(PdfExportTest, TextWiderThanItsViewIsCutAtItsEndWhateverItsAlignment)
{
    // A bold date in a 40 mm column, as file rows print it, too wide for the column: the reader must still see
    // the day (or month) it begins with.
    const double Column = 40 * 3.77953;
    for (const QString &Date : {QStringLiteral("15.12.2026 01:38:28"), QStringLiteral("12/15/2026 12:03:41 AM")})
        for (const TfrxHAlign Align : {haRight, haCenter, haLeft}) {
            SCOPED_TRACE(Date.toStdString() + " " + std::to_string(int(Align)));
            TTestPage Page(300, 60);
            Page.AddRow(20, 20, {TTestCell{Date, 10, Column, Align, 14}});
            TfrxMemoView *Memo = Page.Memo(0, 0);
            Memo->Font.Edit().Style = fsBold;
            const QRectF Box = frxMemoTextRect(*Memo, true);
            ASSERT_GT(frxLayout::LineWidth(*Memo->Font, Date), Box.width());
            const QVector<TfrxTextLine> Lines = frxMemoLines(*Memo, Box);
            ASSERT_EQ(Lines.size(), 1);
            EXPECT_DOUBLE_EQ(Lines.first().Left, Box.left());
            TPdfRun R;
            R.Export(Page);
            ASSERT_TRUE(R.Run.Ok);
            const QString Text = R.Text().trimmed();
            EXPECT_TRUE(Text.startsWith(Date.left(10))) << Text.toStdString();
        }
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
        OneMemoPage(QStringLiteral("fi e\u0301 x\u0301 \U0001F600 Profile"), QStringLiteral("DejaVu Sans"));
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
        QRegularExpression(QStringLiteral("<[0-9A-F]{4}> <D83DDE00>\r\n")).match(QString::fromLatin1(Map)).hasMatch());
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
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Content = Pdf.Content(0);
    const QString Text = QString::fromLatin1(Content);
    // The mark is moved back over its base, and drawn with a code whose width takes the pen forward again to
    // where the next glyph stands, so readers see no gap after it.
    const auto Mark =
        QRegularExpression(QStringLiteral("\\[<005B> (\\d+\\.\\d\\d) <([0-9A-F]{4})>\\] TJ\r\n")).match(Text);
    ASSERT_TRUE(Mark.hasMatch()) << Content.constData();
    const int Code = Mark.captured(2).toInt(nullptr, 16);
    const QByteArray Descendant = Pdf.Object(Pdf.ObjectsWith("/CIDFontType2").value(0));
    const auto Width =
        QRegularExpression(QStringLiteral(" %1 \\[(\\d+)\\] ").arg(Code)).match(QString::fromLatin1(Descendant));
    ASSERT_TRUE(Width.hasMatch()) << Descendant.constData();
    // Codes beyond the glyph numbers are mapped to their glyphs.
    EXPECT_TRUE(Descendant.contains("/CIDToGIDMap "));
    EXPECT_NEAR(Width.captured(1).toDouble(), Mark.captured(1).toDouble(), 0.5);
    // That code draws the acute's glyph and reads as the acute.
    EXPECT_EQ(Pdf.TextMap(3).value(Mark.captured(2)), QStringLiteral("\u0301"));
    // The lowered mark has its own text rise, which is undone before the text ends.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("\\] TJ\r\n-\\d+\\.\\d\\d Ts\r\n\\[[^]]*\\] TJ\r\n(EMC\r\n)?0(\\.00)? Ts\r\n"))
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

TEST(PdfExportTest, MixedDirectionLinesAreWrittenInVisualOrderAndMappedToTheirCharacters)
{
    const auto &Cases = BidiCases;
    TTestPage Page(300, 20 * int(std::size(Cases)));
    for (size_t i = 0; i < std::size(Cases); ++i) {
        Page.AddRow(20 * double(i), 20, {Cell(QString::fromUtf8(Cases[i].Text), 10, 280)});
        Page.Memo(int(i), 0)->RTLReading = Cases[i].RightToLeft;
    }
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    // Read through the text maps glyph by glyph, each line gives its characters in the order they stand: every
    // right-to-left glyph is paired with its own character.
    const QStringList Lines = Pdf.VisualLines(0);
    ASSERT_EQ(Lines.size(), qsizetype(std::size(Cases)));
    for (size_t i = 0; i < std::size(Cases); ++i)
        EXPECT_EQ(Lines[qsizetype(i)], QString::fromUtf8(Cases[i].Visual)) << Cases[i].Text;
    // The Arabic letters come from a face that has them, embedded beside the one for the rest.
    EXPECT_EQ(Pdf.PageFonts(0).size(), 2);
    EXPECT_EQ(R.Check().ExitCode, 0) << R.Check().Output.toStdString();
}

TEST(PdfExportTest, DatesOfRightToLeftLocalesStandAsUnitsAndReadBackAsFormatted)
{
    // The program's dates under Arabic, Persian and Hebrew formats: the display form of date and time, and a form
    // with the month's name. As a cell's whole text and inside a line of German words, each is laid out as a unit
    // of its own direction; what a reader copies is the text as it was formatted.
    const TDateTime Value = StrToDateTimeIso(QStringLiteral("20261215T140452"));
    auto Backwards = [](QString AText) {
        std::reverse(AText.begin(), AText.end());
        return AText;
    };
    for (const char *Locale : {"ar_EG", "fa_IR", "he_IL"}) {
        SCOPED_TRACE(Locale);
        const TFormatSettings N = MakeFormatSettings(QLocale(QLatin1String(Locale)));
        const QString Month = N.LongMonthNames[11];
        const struct {
            QString Text, Visual;
        } Dates[] = {
            {FormatDateTime(QStringLiteral("ddddd tt"), Value, N),
             QLatin1String(Locale) == QLatin1String("ar_EG")   ? N.TimePMString + QStringLiteral(" 2:04:52 2026/12/15")
             : QLatin1String(Locale) == QLatin1String("fa_IR") ? QStringLiteral("2026/12/15 14:04:52")
                                                               : QStringLiteral("15.12.2026 14:04:52")},
            {FormatDateTime(QStringLiteral("d mmmm yyyy"), Value, N),
             QStringLiteral("2026 ") + Backwards(Month) + QStringLiteral(" 15")},
        };
        TTestPage Page(300, 80);
        int Row = 0;
        for (const auto &Date : Dates) {
            Page.AddRow(20 * Row++, 20, {Cell(Date.Text, 10, 280)});
            Page.Memo(Row - 1, 0)->Units = {TfrxTextUnit()};
            Page.AddRow(20 * Row++, 20, {Cell(QStringLiteral("Erstellt am ") + Date.Text, 10, 280)});
            Page.Memo(Row - 1, 0)->Units = {{0, 12, -1}};
        }
        TPdfRun R;
        const TPdf &Pdf = R.Export(Page);
        ASSERT_TRUE(R.Run.Ok);
        const QStringList Lines = Pdf.VisualLines(0);
        ASSERT_EQ(Lines.size(), 4);
        auto Shown = [](QString AText) { return AText.remove(QChar(0x200F)); };
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(Dates[i].Text.toStdString());
            EXPECT_EQ(Shown(Lines[2 * i]).toStdString(), Dates[i].Visual.toStdString());
            EXPECT_EQ(Shown(Lines[2 * i + 1]).toStdString(), ("Erstellt am " + Dates[i].Visual).toStdString());
        }
        // The marks of direction are part of what was formatted and read back as such; the blank they are drawn
        // with goes on reading as a blank.
        const QHash<QString, QString> Map = Pdf.TextMap(Pdf.PageFonts(0).value(QStringLiteral("/F0")));
        EXPECT_EQ(Map.value(QStringLiteral("0003")), QStringLiteral(" "));
        if (QLatin1String(Locale) == QLatin1String("ar_EG")) {
            EXPECT_TRUE(Map.values().contains(QStringLiteral("\u200F")));
        }
        EXPECT_EQ(R.Check().ExitCode, 0) << R.Check().Output.toStdString();
    }
}

TEST(PdfExportTest, CharactersTheFontLacksAreWrittenInFallbackFontsOfTheirOwn)
{
    // "Arial" has none of these scripts; U+0378 and U+0379 are characters no face has.
    const char *Names[] = {"中文文件名.doc", "फ़ाइल.txt", "ไฟล์.txt", "파일.txt", "Urlaub 😀.jpg", "a͸b.txt", "c͹d.txt"};
    TTestPage Page(300, 20 * int(std::size(Names)));
    for (size_t i = 0; i < std::size(Names); ++i)
        Page.AddRow(20 * double(i), 20, {Cell(QString::fromUtf8(Names[i]), 10, 280)});
    Page.Memo(1, 0)->Font.Edit().Style = fsBold;
    TPdfRun R(true);
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    EXPECT_EQ(R.Check().ExitCode, 0) << R.Check().Output.toStdString();
    const QStringList Lines = Pdf.VisualLines(0);
    ASSERT_EQ(Lines.size(), qsizetype(std::size(Names)));
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Lines[qsizetype(i)].normalized(QString::NormalizationForm_C),
                  QString::fromUtf8(Names[i]).normalized(QString::NormalizationForm_C));
    // A character no face has is drawn as glyph 0, which stands for nothing: never for another character.
    EXPECT_EQ(Lines[5], QStringLiteral("ab.txt"));
    EXPECT_EQ(Lines[6], QStringLiteral("cd.txt"));
    const QMap<QString, int> Fonts = Pdf.PageFonts(0);
    for (const int Font : Fonts)
        EXPECT_FALSE(Pdf.TextMap(Font).contains(QStringLiteral("0000"))) << Pdf.ToUnicodeOf(Font).constData();
    // Each face is its own embedded subset with a text map; a bold line has fallback fonts of its own.
    const TToolRun Listed = R.Fonts();
    EXPECT_EQ(Listed.Output.count(QStringLiteral("Identity-H       yes yes yes")), Fonts.size())
        << Listed.Output.toStdString();
    EXPECT_GE(Fonts.size(), 5) << Listed.Output.toStdString();
    // A text extractor reads the names back; where glyph 0 stands it may see a gap, but no character.
    const QString Text = R.Text();
    for (const char *Name : {"中文文件名.doc", "파일.txt", "Urlaub 😀.jpg"})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Name))) << Name << "\n" << Text.toStdString();
    for (const char *Name : {"^\\s*a ?b\\.txt$", "^\\s*c ?d\\.txt$"})
        EXPECT_TRUE(
            QRegularExpression(QString::fromLatin1(Name), QRegularExpression::MultilineOption).match(Text).hasMatch())
            << Name << "\n"
            << Text.toStdString();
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

// ---- pictures, lines, shapes and links -----------------------------------------------------------------------

// A white picture with a black 4 × 4 block at (AX, AY), or none when AX is negative.
QImage Block(int ASide, int AX, int AY)
{
    QImage Image(ASide, ASide, QImage::Format_RGB32);
    Image.fill(Qt::white);
    for (int y = AY; AX >= 0 && y < AY + 4; ++y)
        for (int x = AX; x < AX + 4; ++x)
            Image.setPixel(x, y, qRgb(0, 0, 0));
    return Image;
}

TfrxPictureView *AddPicture(TfrxBand *ABand, double ALeft, const QImage &AImage)
{
    auto *Picture = new TfrxPictureView(ABand);
    Picture->SetBounds(ALeft, 0, AImage.width(), AImage.height());
    Picture->Stretched = false;
    Picture->Picture = AImage;
    return Picture;
}

// The picture objects of the file (their numbers) and the "/XObject" entries of each page's resources.
QList<int> ImageObjects(const TPdf &APdf) { return APdf.ObjectsWith("/Subtype /Image"); }

QByteArray XObjects(const TPdf &APdf, int APageObject)
{
    const QByteArray Page = APdf.Object(APageObject);
    const qsizetype At = Page.indexOf("/XObject << ");
    return At < 0 ? QByteArray() : Page.mid(At, Page.indexOf(">>", At) + 2 - At);
}

TEST(PdfExportTest, PicturesAreWrittenOncePerPageAndNamedOnceInItsResources)
{
    std::vector<TTestPage> Pages(2);
    // Page 1: the same picture twice and one that differs in a block of four by four pixels; page 2: the same
    // picture again.
    TfrxBand *Row = Pages[0].AddRow(20, 16, {});
    AddPicture(Row, 10, Block(16, 2, 2));
    AddPicture(Row, 40, Block(16, 2, 2));
    AddPicture(Row, 70, Block(16, 10, 10));
    AddPicture(Pages[1].AddRow(20, 16, {}), 10, Block(16, 2, 2));
    TPdfRun R;
    const TPdf &Pdf = R.Export(Pages);
    ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
    const QList<int> Images = ImageObjects(Pdf);
    ASSERT_EQ(Images.size(), 3);

    // Written at once, before the page's content: 1 page tree, 2 and 3 the pictures, 4 the content, 5 the page.
    EXPECT_EQ(Images[0], 2);
    EXPECT_EQ(Images[1], 3);
    EXPECT_EQ(XObjects(Pdf, 5), "/XObject << /Im0 2 0 R /Im1 3 0 R >>");
    EXPECT_EQ(XObjects(Pdf, 8), "/XObject << /Im2 6 0 R >>");
    // The picture at (10, 20) is 16 units square: 12 pt; its bottom edge at 36 lies 44.5 − 27 pt up.
    const QByteArray First = Pdf.Content(0);
    EXPECT_TRUE(First.startsWith("q\r\n12.00 0 0 12.00 8.00 17.50 cm\r\n/Im0 Do\r\nQ\r\n"
                                 "q\r\n12.00 0 0 12.00 30.50 17.50 cm\r\n/Im0 Do\r\nQ\r\n"
                                 "q\r\n12.00 0 0 12.00 53.00 17.50 cm\r\n/Im1 Do\r\nQ\r\n"))
        << First.constData();
    EXPECT_EQ(Pdf.Content(1), "q\r\n12.00 0 0 12.00 8.00 17.50 cm\r\n/Im2 Do\r\nQ\r\n");

    // A JPEG of one pixel more than the view each way: white, with the block where the view has it.
    const QByteArray Object = Pdf.Object(Images[1]);
    EXPECT_TRUE(Object.contains("<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/ColorSpace /DeviceRGB\r\n"
                                "/BitsPerComponent 8\r\n/Filter /DCTDecode\r\n/Width 17\r\n/Height 17\r\n/Length "))
        << Object.left(300).constData();
    const QImage Decoded = QImage::fromData(Pdf.Stream(Images[1]), "JPEG");
    ASSERT_EQ(Decoded.size(), QSize(17, 17));
    EXPECT_LT(qGray(Decoded.pixel(11, 11)), 60);
    EXPECT_GT(qGray(Decoded.pixel(4, 4)), 200);
    EXPECT_GT(qGray(Decoded.pixel(16, 16)), 200);
    const TToolRun Check = R.Check();
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
}

TEST(PdfExportTest, HatchedAndTaggedTextsBecomePictures)
{
    struct TCase {
        TfrxBrushStyle Brush;
        bool AllowTags, WriterTags;
        QString Text;
        bool Picture;
    } Cases[] = {
        {bsCross, false, true, QStringLiteral("Schraffur"), true},
        {bsSolid, true, true, QStringLiteral("<b>fett</b>"), true},
        {bsSolid, true, false, QStringLiteral("<b>fett</b>"), false},
        {bsClear, true, true, QStringLiteral("ohne Tags"), false},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        TTestPage Page = OneMemoPage(C.Text);
        TfrxMemoView *Memo = Page.Memo(0, 0);
        Memo->BrushStyle = C.Brush;
        Memo->Color = 0x0000FF;
        Memo->AllowHTMLTags = C.AllowTags;
        Memo->Frame.Edit().Typ = ftAll;
        TPdfRun R;
        R.Writer().HTMLTags = C.WriterTags;
        const TPdf &Pdf = R.Export(Page);
        const QByteArray Content = Pdf.Content(0);
        EXPECT_EQ(Content.contains("BT\r\n"), !C.Picture) << Content.constData();
        EXPECT_EQ(ImageObjects(Pdf).size(), C.Picture ? 1 : 0);
        if (!C.Picture)
            continue;
        // Text is drawn at three times the resolution, a hatched brush at the screen's: the view is 100 × 20.
        const int Scale = C.Brush == bsSolid ? 3 : 1;
        const QByteArray Size = "/Width " + QByteArray::number(Scale + 100 * Scale) + "\r\n/Height " +
                                QByteArray::number(Scale + 20 * Scale) + "\r\n";
        EXPECT_TRUE(Pdf.Object(ImageObjects(Pdf)[0]).contains(Size))
            << Pdf.Object(ImageObjects(Pdf)[0]).left(300).constData();
        // The frame is drawn by the writer over the picture, the picture holds none.
        EXPECT_TRUE(Content.contains("q\r\n75.00 0 0 15.00 8.00 14.50 cm\r\n/Im0 Do\r\nQ\r\nq\r\n0 0 0 RG\r\n"))
            << Content.constData();
        EXPECT_EQ(Content.count(" m\r\n"), 4);
    }
}

TEST(PdfExportTest, PageBackgroundIsAPictureOnlyWhenAskedFor)
{
    for (const bool Background : {false, true}) {
        SCOPED_TRACE(Background);
        TTestPage Page(300, 60);
        Page.Page->Background()->Color = 0x00FFFF; // yellow
        TPdfRun R;
        R.Writer().Background = Background;
        const TPdf &Pdf = R.Export(Page);
        ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
        const QList<int> Images = ImageObjects(Pdf);
        if (!Background) {
            EXPECT_TRUE(Images.isEmpty());
            EXPECT_EQ(Pdf.Content(0), "");
            continue;
        }
        // The whole page, 225 × 45 pt, from x(0) = 0.50 and y(60) = 45 − 0.5 − 45 pt.
        ASSERT_EQ(Images.size(), 1);
        EXPECT_EQ(Pdf.Content(0), "q\r\n225.00 0 0 45.00 0.50 -0.50 cm\r\n/Im0 Do\r\nQ\r\n");
        const QImage Decoded = QImage::fromData(Pdf.Stream(Images[0]), "JPEG");
        ASSERT_EQ(Decoded.size(), QSize(301, 61));
        const QColor Middle = Decoded.pixelColor(150, 30);
        EXPECT_GT(Middle.red(), 240);
        EXPECT_GT(Middle.green(), 240);
        EXPECT_LT(Middle.blue(), 20);
        EXPECT_EQ(R.Check().ExitCode, 0);
    }
}

TEST(PdfExportTest, LinesShapesAndCheckMarksAreVectorPaths)
{
    // Every view at (10, 20), 40 × 20: x 8.00 to 38.00, y 29.50 down to 14.50.
    auto Draw = [](auto AMake) {
        TTestPage Page(300, 60);
        TfrxBand *Row = Page.AddRow(20, 20, {});
        AMake(Row);
        TPdfRun R;
        const std::string Content = R.Export(Page).Content(0).toStdString();
        EXPECT_EQ(R.Check().ExitCode, 0);
        return Content;
    };
    auto Shape = [&](TfrxShapeKind AKind, int32_t AFill = frxClNone, double ACurve = 0) {
        return Draw([=](TfrxBand *ABand) {
            auto *View = new TfrxShapeView(ABand);
            View->SetBounds(10, 0, 40, 20);
            View->Shape = AKind;
            View->Color = AFill;
            View->Curve = ACurve;
            View->Frame.Edit().SetWidth(2);
            View->Frame.Edit().SetColor(0xFF0000); // blue
            return View;
        });
    };
    const std::string Stroke = "q\r\n[] 0 d\r\n0.00 0.00 1.00 RG\r\n1.50 w\r\n";
    EXPECT_EQ(Shape(skRectangle, 0x00FFFF), Stroke + "1.00 1.00 0.00 rg\r\n8.00 14.50\r\n30.00 15.00 re\r\nB\r\nQ\r\n");
    EXPECT_EQ(Shape(skTriangle), Stroke + "23.00 29.50 m\r\n38.00 14.50 l\r\n8.00 14.50 l\r\nh\r\nS\r\nQ\r\n");
    EXPECT_EQ(Shape(skDiamond),
              Stroke + "23.00 29.50 m\r\n38.00 22.00 l\r\n23.00 14.50 l\r\n8.00 22.00 l\r\nh\r\nS\r\nQ\r\n");
    EXPECT_EQ(Shape(skDiagonal1), Stroke + "8.00 14.50 m\r\n38.00 29.50 l\r\nS\r\nQ\r\n");
    EXPECT_EQ(Shape(skDiagonal2), Stroke + "8.00 29.50 m\r\n38.00 14.50 l\r\nS\r\nQ\r\n");
    // The half axes are 15 and 7.5 pt; the control points lie 0.4477 and 1.5523 half axes from the left and
    // bottom edges.
    EXPECT_EQ(Shape(skEllipse), Stroke +
                                    "8.00 22.00 m\r\n8.00 26.14 14.72 29.50 23.00 29.50 c\r\n"
                                    "31.28 29.50 38.00 26.14 38.00 22.00 c\r\n38.00 17.86 31.28 14.50 23.00 14.50 c\r\n"
                                    "14.72 14.50 8.00 17.86 8.00 22.00 c\r\nh\r\nS\r\nQ\r\n");
    // Corner radius 2 × 3.74 units (5.61 pt), its Bézier handles 0.5523 of it (3.10 pt) long.
    EXPECT_EQ(Shape(skRoundRectangle),
              Stroke + "13.61 14.50 m\r\n32.39 14.50 l\r\n35.49 14.50 38.00 17.01 38.00 20.11 c\r\n"
                       "38.00 23.89 l\r\n38.00 26.99 35.49 29.50 32.39 29.50 c\r\n13.61 29.50 l\r\n"
                       "10.51 29.50 8.00 26.99 8.00 23.89 c\r\n8.00 20.11 l\r\n8.00 17.01 10.51 14.50 13.61 14.50 c\r\n"
                       "h\r\nS\r\nQ\r\n");
    // A corner larger than half the shorter side is cut to it.
    EXPECT_EQ(Shape(skRoundRectangle, frxClNone, 10).substr(0, Stroke.size() + 30),
              Stroke + "15.50 14.50 m\r\n30.50 14.50 l\r\n");

    // A dashed line of width 2 from (10, 20) to (50, 20): a solid head at its end, an open one at its start,
    // both 20 long and 2 × 5 wide.
    const std::string Line = Draw([](TfrxBand *ABand) {
        auto *View = new TfrxLineView(ABand);
        View->SetBounds(10, 0, 40, 0);
        View->Frame.Edit().SetWidth(2);
        View->Frame.Edit().SetStyle(fsDash);
        View->ArrowEnd = View->ArrowStart = View->ArrowSolid = true;
        return View;
    });
    EXPECT_EQ(Line, "q\r\n[12.00 ] 0 d\r\n0 0 0 RG\r\n1.50 w\r\n8.00 29.50 m\r\n38.00 29.50 l\r\nS\r\n"
                    "[] 0 d\r\n0 0 0 rg\r\n1 j\r\n38.00 29.50 m\r\n23.00 25.75 l\r\n23.00 33.25 l\r\nb\r\n"
                    "8.00 29.50 m\r\n23.00 33.25 l\r\n23.00 25.75 l\r\nb\r\nQ\r\n");
    const std::string Open = Draw([](TfrxBand *ABand) {
        auto *View = new TfrxLineView(ABand);
        View->SetBounds(10, 0, 40, 0);
        View->ArrowEnd = true;
        return View;
    });
    EXPECT_EQ(Open, "q\r\n[] 0 d\r\n0 0 0 RG\r\n0.75 w\r\n8.00 29.50 m\r\n38.00 29.50 l\r\nS\r\n"
                    "[] 0 d\r\n23.00 25.75 m\r\n38.00 29.50 l\r\n23.00 33.25 l\r\nS\r\nQ\r\n");

    // A checked box of 16 × 16 with a full frame: the tick at twice the frame width, the box 3 units short.
    auto CheckBox = [&](bool AChecked) {
        return Draw([=](TfrxBand *ABand) {
            auto *View = new TfrxCheckBoxView(ABand);
            View->SetBounds(10, 0, 16, 16);
            View->Checked = AChecked;
            View->Frame.Edit().Typ = ftAll;
            return View;
        });
    };
    EXPECT_EQ(CheckBox(true), "q\r\n[] 0 d\r\n0 0 0 RG\r\n1.50 w\r\n9.50 23.50 m\r\n12.00 20.50 l\r\n"
                              "17.00 27.79 l\r\nS\r\n8.00 19.75 12.00 9.75 re\r\nS\r\nQ\r\n");
    EXPECT_EQ(CheckBox(false), "");
}

TEST(PdfExportTest, TurnedTextTurnsAboutItsCentreAndRuledLinesStayAcross)
{
    TTestPage Page(300, 200);
    TfrxBand *Row = Page.AddRow(20, 100, {Cell(QStringLiteral("A"), 10, 20)});
    TfrxMemoView *Memo = Page.Memo(0, 0);
    Memo->Rotation = 90;
    Memo->VAlign = vaTop;
    Memo->GapX = 2;
    Memo->GapY = 1;
    auto *Ruled = new TfrxMemoView(Row);
    Ruled->SetBounds(100, 0, 50, 40);
    Ruled->Underlines = true;
    Ruled->Frame.Edit().SetColor(0xFF0000);
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    const QByteArray Content = Pdf.Content(0);
    // The page is 150 pt high: y → 149.5 − y × 0.75. The view (10, 20) 20 × 100 turns about (20, 70); its text
    // runs up the view in a box 100 long and 20 high less the gaps, so the line starts 50 − 2 units before the
    // centre, and its base line lies the font's ascent of 12.07 units below the box's top, 10 − 1 units above
    // the centre.
    EXPECT_TRUE(Content.contains("0.0000 1.0000 -1.0000 0.0000 15.50 97.00 cm\r\n/F0 10.00 Tf\r\n0 0 0 rg\r\n"
                                 "BT\r\n-36.00 -2.30 Td\r\n"))
        << Content.constData();
    // Arial 10 lines are 14.90 + 2 units apart: two rules fit into 40 units, the first 1 + 1 + 16.90 units below
    // the top (at 38.90), in the frame's colour.
    EXPECT_TRUE(Content.contains("0.00 0.00 1.00 RG\r\n[] 0 d\r\n0.75 w\r\n75.50 120.33 m\r\n113.00 120.33 l\r\nS\r\n"
                                 "75.50 107.66 m\r\n113.00 107.66 l\r\nS\r\n"))
        << Content.constData();
    EXPECT_EQ(R.Check().ExitCode, 0);
}

TEST(PdfExportTest, LinksLeadToAnchorsPagesAndAddresses)
{
    std::vector<TTestPage> Pages(2);
    for (TTestPage &P : Pages)
        P = TTestPage(300, 200);
    const QString Urls[] = {QStringLiteral("#there"),
                            QStringLiteral("#missing"),
                            QStringLiteral("@2"),
                            QStringLiteral("@3"),
                            QStringLiteral("@0"),
                            QStringLiteral("@zwei"),
                            QStringLiteral("https://example.org/a"),
                            QStringLiteral("https://example.org/Grüße (1)\\x\x01")};
    std::vector<TTestCell> Cells;
    for (int i = 0; i < 8; ++i)
        Cells.push_back(Cell(QStringLiteral("L%1").arg(i), 10 + 30 * i, 30));
    Pages[0].AddRow(20, 20, Cells);
    for (int i = 0; i < 8; ++i)
        Pages[0].Memo(0, i)->URL = Urls[i];
    TPdfRun R;
    R.Run.SetUp = [](TfrxPreparedPages &APages) { APages.AddAnchor(QStringLiteral("there"), 1, 100); };
    const TPdf &Pdf = R.Export(Pages);
    ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
    // Four links: numbers are reserved as they are drawn (2 to 5), the content is 6, the font's number 7, the
    // first page 8, the second page's content and page 9 and 10, then the font's objects, the information and
    // the links' objects.
    const QList<int> Links = Pdf.ObjectsWith("/Subtype /Link");
    ASSERT_EQ(Links, (QList<int>{2, 3, 4, 5}));
    EXPECT_TRUE(Pdf.Object(8).contains("/Annots [\r\n2 0 R\r\n3 0 R\r\n4 0 R\r\n5 0 R\r\n]\r\n/Resources <<"))
        << Pdf.Object(8).constData();
    EXPECT_TRUE(Pdf.Object(10).contains("/Type /Page\r\n"));
    EXPECT_FALSE(Pdf.Object(10).contains("/Annots"));
    // The anchor 100 units down the second page: 149.5 − 75 pt; "@2" the top of the second page, 149.5 pt,
    // rounded half to even.
    EXPECT_TRUE(Pdf.Object(2).contains("/Rect [8.00 119.50 30.50 134.50]\r\n/Border [16 16 0]\r\n"
                                       "/Dest [10 0 R /XYZ null 74 null]\r\n>>"))
        << Pdf.Object(2).constData();
    EXPECT_TRUE(Pdf.Object(3).contains("/Rect [53.00 119.50 75.50 134.50]\r\n/Border [16 16 0]\r\n"
                                       "/Dest [10 0 R /XYZ null 150 null]\r\n>>"))
        << Pdf.Object(3).constData();
    EXPECT_TRUE(Pdf.Object(4).contains("/Rect [143.00 119.50 165.50 134.50]\r\n/BS << /W 0 >>\r\n/A <<\r\n"
                                       "/URI (https://example.org/a)\r\n/Type /Action\r\n/S /URI\r\n>>\r\n>>"))
        << Pdf.Object(4).constData();
    EXPECT_TRUE(Pdf.Object(5).contains("/URI (https://example.org/Gr%C3%BC%C3%9Fe \\(1\\)\\\\x%01)"))
        << Pdf.Object(5).constData();
    // The links come after the document information and before the catalog.
    const QList<int> Info = Pdf.ObjectsWith("/CreationDate");
    const QList<int> Catalog = Pdf.ObjectsWith("/Type /Catalog");
    ASSERT_EQ(Info.size(), 1);
    ASSERT_EQ(Catalog.size(), 1);
    for (int Link : Links) {
        EXPECT_GT(Pdf.ObjectOffset(Link), Pdf.ObjectOffset(Info[0]));
        EXPECT_LT(Pdf.ObjectOffset(Link), Pdf.ObjectOffset(Catalog[0]));
    }
    const TToolRun Check = R.Check();
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
}

// How much ink a region of a rendering holds and where its middle is.
struct TInk {
    double Amount = 0, X = 0, Y = 0;
};

TInk InkIn(const QImage &AImage, const QRect &ARect)
{
    TInk Ink;
    const QRect Inside = ARect.intersected(AImage.rect());
    for (int y = Inside.top(); y <= Inside.bottom(); ++y)
        for (int x = Inside.left(); x <= Inside.right(); ++x) {
            const double Dark = 255 - qGray(AImage.pixel(x, y));
            Ink.Amount += Dark;
            Ink.X += Dark * x;
            Ink.Y += Dark * y;
        }
    if (Ink.Amount > 0) {
        Ink.X /= Ink.Amount;
        Ink.Y /= Ink.Amount;
    }
    return Ink;
}

TEST(PdfExportTest, DrawingsStandWhereThePreviewPutsThem)
{
    // One page of every kind of drawing, rendered by the preview and, from the PDF, by Poppler at 96 dpi, where a
    // report unit is one pixel.
    TTestPage Page(620, 520);
    TfrxBand *Band = Page.AddRow(0, 520, {});
    std::vector<TfrxView *> Views;
    const TfrxShapeKind Kinds[] = {skRectangle, skRoundRectangle, skEllipse,  skTriangle,
                                   skDiamond,   skDiagonal1,      skDiagonal2};
    for (int i = 0; i < 7; ++i) {
        auto *Shape = new TfrxShapeView(Band);
        Shape->Shape = Kinds[i];
        Shape->SetBounds(20 + (i % 5) * 120, 20 + (i / 5) * 90, 80, 50);
        Shape->Color = i % 2 ? frxClNone : 0x40C0F0;
        Shape->Frame.Edit().SetWidth(2);
        Views.push_back(Shape);
    }
    auto *Line = new TfrxLineView(Band);
    Line->SetBounds(270, 135, 180, 20);
    Line->ArrowEnd = Line->ArrowStart = true;
    Line->ArrowSolid = true;
    Line->Frame.Edit().SetWidth(2);
    Views.push_back(Line);
    auto *CheckBox = new TfrxCheckBoxView(Band);
    CheckBox->SetBounds(500, 110, 40, 40);
    CheckBox->Frame.Edit().Typ = ftAll;
    Views.push_back(CheckBox);
    auto Text = [&](double ALeft, double ATop, double AWidth, double AHeight, const QString &AText) {
        auto *Memo = new TfrxMemoView(Band);
        Memo->SetBounds(ALeft, ATop, AWidth, AHeight);
        Memo->SetText(AText);
        Memo->Font.Edit().Size = 14;
        Memo->WordWrap = false;
        Views.push_back(Memo);
        return Memo;
    };
    TfrxMemoView *Up = Text(20, 190, 40, 190, QStringLiteral("Gedreht um 90°"));
    Up->Rotation = 90;
    Up->Frame.Edit().Typ = ftAll;
    TfrxMemoView *Slanted = Text(90, 190, 150, 110, QStringLiteral("Um 30° gedreht"));
    Slanted->Rotation = 30;
    // Upside down, turned the other way and into the second quadrant, with text aligned to the right and bottom.
    TfrxMemoView *Down = Text(20, 410, 150, 40, QStringLiteral("Kopfüber"));
    Down->Rotation = 180;
    Down->Frame.Edit().Typ = ftAll;
    TfrxMemoView *Back = Text(200, 400, 40, 110, QStringLiteral("Um 270°"));
    Back->Rotation = 270;
    Back->HAlign = haRight;
    Back->VAlign = vaBottom;
    TfrxMemoView *Steep = Text(300, 400, 130, 110, QStringLiteral("Um 135°"));
    Steep->Rotation = 135;
    Steep->HAlign = haCenter;
    Steep->VAlign = vaCenter;
    TfrxMemoView *Ruled = Text(300, 190, 140, 80, QStringLiteral("Linien"));
    Ruled->Underlines = true;
    Ruled->HAlign = haCenter;
    TfrxMemoView *Hatched = Text(300, 300, 140, 60, QStringLiteral("Schraffur"));
    Hatched->BrushStyle = bsDiagCross;
    Hatched->Color = 0x0000C0;
    Hatched->Frame.Edit().Typ = ftAll;
    QImage Painted(48, 48, QImage::Format_RGB32);
    Painted.fill(QColor(0x30, 0x60, 0xC0));
    {
        QPainter P(&Painted);
        P.fillRect(8, 8, 16, 32, Qt::yellow);
    }
    TfrxPictureView *Picture = AddPicture(Band, 500, Painted);
    Picture->Top = 220;
    Views.push_back(Picture);

    QImage Preview(620, 520, QImage::Format_RGB32);
    Preview.fill(Qt::white);
    {
        QPainter P(&Preview);
        frxDrawPage(&P, *Page.Page, 1.0);
    }
    // The views go with the page into the export: what the comparison needs is taken now.
    std::vector<QRect> Regions;
    QStringList Names;
    for (TfrxView *View : Views) {
        Regions.push_back(
            QRectF(View->AbsLeft(), View->AbsTop(), View->Width, View->Height).toAlignedRect().adjusted(-8, -8, 8, 8));
        Names << View->ClassName();
    }
    Views.clear();
    TPdfRun R(true);
    R.Export(Page);
    ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
    EXPECT_EQ(R.Check().ExitCode, 0);
    const QImage Pdf = R.Painted();
    ASSERT_FALSE(Pdf.isNull());
    EXPECT_EQ(Pdf.size(), Preview.size());
    if (const char *Keep = std::getenv("QUILLON_REPORT_PNG_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(Keep));
        Preview.save(QDir(QString::fromLocal8Bit(Keep)).filePath(QStringLiteral("drawings-preview.png")));
        Pdf.save(QDir(QString::fromLocal8Bit(Keep)).filePath(QStringLiteral("drawings-pdf.png")));
    }
    for (size_t i = 0; i < Regions.size(); ++i) {
        SCOPED_TRACE(Names[qsizetype(i)].toStdString() + " " + std::to_string(i));
        const TInk Shown = InkIn(Preview, Regions[i]), Written = InkIn(Pdf, Regions[i]);
        ASSERT_GT(Shown.Amount, 0);
        EXPECT_NEAR(Written.X, Shown.X, 1.5);
        EXPECT_NEAR(Written.Y, Shown.Y, 1.5);
        EXPECT_GT(Written.Amount, Shown.Amount * 0.7);
        EXPECT_LT(Written.Amount, Shown.Amount * 1.4);
    }
    // The hatched text is part of a picture and cannot be found as text; the other texts can.
    const QString Found = R.Text();
    EXPECT_FALSE(Found.contains(QStringLiteral("Schraffur")));
    EXPECT_TRUE(Found.contains(QStringLiteral("Linien")));
}

// File names in the scripts the installed fonts cover, with what makes each hard to read back: glyphs for several
// characters, characters drawn by several glyphs, vowel signs that stand before their consonant or around it,
// stacked marks, joiners and marks that show nothing.
const struct {
    const char *Script, *Name, *Font = "Arial";
} ScriptNames[] = {
    {"Latin, precomposed", "Café Müller – Straße.txt"},
    {"Latin, combining marks", "e\u0301te\u0301 na\u0308ive q\u0323.txt"},
    {"Latin ligatures", "office affluent fifty.pdf", "DejaVu Sans"},
    {"Greek", "Ελληνικό αρχείο.txt"},
    {"Cyrillic", "Привет мир.doc"},
    {"Armenian", "Բարեւ Աշխարհ.txt"},
    {"Georgian", "ქართული ფაილი.txt"},
    {"Hebrew", "קובץ עברי.txt"},
    {"Hebrew with points", "שָׁלוֹם.txt"},
    {"Arabic", "مرحبا بالعالم.pdf"},
    {"Arabic lam-alef", "سلام لا إله.txt"},
    {"Persian with a non-joiner", "می\u200cخواهم.txt"},
    {"Devanagari", "फ़ाइल.txt"},
    {"Devanagari conjuncts", "हिन्दी दस्तावेज़ क्षत्रिय प्रार्थना.txt"},
    {"Devanagari vowel signs", "किताब श्री कृष्ण.txt"},
    {"Bengali", "বাংলা ফাইল কি ক্ষ.txt"},
    {"Gurmukhi", "ਪੰਜਾਬੀ ਫ਼ਾਈਲ.txt"},
    {"Gujarati", "ગુજરાતી ફાઇલ.txt"},
    {"Oriya", "ଓଡ଼ିଆ ଫାଇଲ.txt"},
    {"Tamil", "தமிழ் கோப்பு.txt"},
    {"Telugu", "తెలుగు ఫైల్.txt"},
    {"Kannada", "ಕನ್ನಡ ಕಡತ.txt"},
    {"Malayalam", "മലയാളം ഫയൽ.txt"},
    {"Sinhala", "සිංහල ගොනුව.txt"},
    {"Thai", "ไฟล์ภาษาไทย น้ำ.txt"},
    {"Lao", "ພາສາລາວ.txt"},
    {"Khmer", "ឯកសារ ខ្មែរ.txt"},
    {"Myanmar", "မြန်မာ ဖိုင်.txt"},
    {"Tibetan", "བོད་ཡིག.txt"},
    {"Ethiopic", "ፋይል አማርኛ.txt"},
    {"Han", "中文文件名.doc"},
    {"Japanese", "日本語のファイル.txt"},
    {"Hangul", "파일 이름.txt"},
};

TEST(PdfExportTest, EveryNameReadsBackExactlyInEveryScript)
{
    // Each name on a line of its own, all in one file, so a glyph that several names share meets each of its
    // uses (a vowel sign alone in one name and part of a cluster in the next).
    TTestPage Page(400, 20 * int(std::size(ScriptNames)));
    for (size_t i = 0; i < std::size(ScriptNames); ++i) {
        Page.AddRow(20 * double(i), 20, {Cell(QString::fromUtf8(ScriptNames[i].Name), 10, 380)});
        Page.Memo(int(i), 0)->Font.Edit().Name = QString::fromLatin1(ScriptNames[i].Font);
    }
    QImage Preview(400, 20 * int(std::size(ScriptNames)), QImage::Format_RGB32);
    Preview.fill(Qt::white);
    {
        QPainter P(&Preview);
        frxDrawPage(&P, *Page.Page, 1.0);
    }
    TPdfRun R(true);
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok);
    EXPECT_EQ(R.Check().ExitCode, 0) << R.Check().Output.toStdString();
    // Every character of every name has a face here: no name is drawn with a glyph that stands for nothing.
    for (const int Font : Pdf.PageFonts(0))
        EXPECT_FALSE(Pdf.TextMap(Font).contains(QStringLiteral("0000")));
    // The extractor's plain text, line by line. It sets right-to-left runs between embedding marks of its own.
    const QString Text = RunTool(QStringLiteral("pdftotext"), {R.Run.FileName, QStringLiteral("-")})
                             .Output.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")));
    QStringList Read;
    for (const QString &Line : Text.split(QLatin1Char('\n')))
        if (!Line.trimmed().isEmpty())
            Read << Line.trimmed();
    ASSERT_EQ(Read.size(), qsizetype(std::size(ScriptNames))) << Text.toStdString();
    for (size_t i = 0; i < std::size(ScriptNames); ++i)
        EXPECT_EQ(Read[qsizetype(i)].toStdString(), ScriptNames[i].Name) << ScriptNames[i].Script;
    // Whatever codes the glyphs are written with, each line shows the glyphs the preview paints, where it paints
    // them (at 96 dpi, where a report unit is one pixel).
    const QImage Written = R.Painted();
    ASSERT_EQ(Written.size(), Preview.size());
    for (size_t i = 0; i < std::size(ScriptNames); ++i) {
        SCOPED_TRACE(ScriptNames[i].Script);
        const QRect Row(0, 20 * int(i), 400, 20);
        const TInk Shown = InkIn(Preview, Row), Drawn = InkIn(Written, Row);
        ASSERT_GT(Shown.Amount, 0);
        EXPECT_NEAR(Drawn.X, Shown.X, 1.0);
        EXPECT_NEAR(Drawn.Y, Shown.Y, 1.0);
        EXPECT_NEAR(Drawn.Amount / Shown.Amount, 1.0, 0.1);
    }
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

TEST(PdfExportTest, PicturesThatCannotBeMadeAreLeftOutAndThePageStaysValid)
{
    // A view that fails halfway through its drawing, and one that reports no sensible painted area.
    class TFailingPicture : public TfrxPictureView {
    public:
        using TfrxPictureView::TfrxPictureView;
        void Draw(QPainter *ACanvas, double AScaleX, double AScaleY, double AOffsetX, double AOffsetY) override
        {
            ACanvas->fillRect(QRectF(AbsLeft() * AScaleX + AOffsetX, AbsTop() * AScaleY + AOffsetY, 4, 4), Qt::black);
            throw std::runtime_error("no picture today");
        }
    };
    class TNowherePicture : public TfrxPictureView {
    public:
        using TfrxPictureView::TfrxPictureView;
        QRectF GetRealBounds() const override { return QRectF(std::nan(""), 0, 10, 10); }
    };
    TTestPage Page(300, 60);
    TfrxBand *Row = Page.AddRow(20, 16, {Cell(QStringLiteral("Text bleibt"), 200, 80)});
    (new TFailingPicture(Row))->SetBounds(10, 0, 16, 16);
    (new TNowherePicture(Row))->SetBounds(30, 0, 16, 16);
    (new TfrxPictureView(Row))->SetBounds(50, 0, 0, 16);
    (new TfrxPictureView(Row))->SetBounds(70, 0, -16, 16);
    // Far larger than any page: its bitmap would need terabytes.
    (new TfrxPictureView(Row))->SetBounds(90, 0, 2e6, 2e6);
    // Beyond what a pixel count can hold, on one side only.
    (new TfrxPictureView(Row))->SetBounds(110, 0, 1e10, 16);
    TPdfRun R;
    const TPdf &Pdf = R.Export(Page);
    ASSERT_TRUE(R.Run.Ok) << R.Run.Errors.join('\n').toStdString();
    // Only the failing view gives a picture, with what it drew before it failed.
    const QList<int> Images = ImageObjects(Pdf);
    ASSERT_EQ(Images.size(), 1);
    const QImage Decoded = QImage::fromData(Pdf.Stream(Images[0]), "JPEG");
    ASSERT_EQ(Decoded.size(), QSize(17, 17));
    EXPECT_LT(qGray(Decoded.pixel(1, 1)), 60);
    EXPECT_GT(qGray(Decoded.pixel(10, 10)), 200);
    EXPECT_EQ(Pdf.Content(0).count(" Do"), 1);
    const TToolRun Check = R.Check();
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
    EXPECT_TRUE(R.Text().contains(QStringLiteral("Text bleibt")));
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
