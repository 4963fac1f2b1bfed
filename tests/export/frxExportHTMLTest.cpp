// The HTML writer over prepared pages built by hand. The test pages put their cells 100 units wide from x = 40 on
// rows 20 units high, so columns are 100 pixels wide, a row is round(20 / 1.03) = 19 pixels high, and a 10-point
// font is round(10 × 96 / 72) = 13 pixels.

#include "frxExportHTML.h"

#include "ExportTestPages.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Three cells side by side at x = 40, 140 and 240, each 100 units wide, so they fill three
// adjacent grid columns of 100 pixels each.
std::vector<TTestCell> Row3(const QString &A, const QString &B, const QString &C)
{
    return {{A, 40, 100}, {B, 140, 100}, {C, 240, 100}};
}

// Runs a fresh TfrxHTMLExport through TWriterRun, writing "out.htm" unless another name is given.
// Html() gives typed access to the filter so a test can set its options before Run, and Text
// decodes the written bytes as UTF-8.
struct THtmlRun : TWriterRun {
    explicit THtmlRun(const char *AFileName = "out.htm") : TWriterRun(std::make_unique<TfrxHTMLExport>(), AFileName) {}
    // The cast holds because the constructor always hands TWriterRun a TfrxHTMLExport.
    TfrxHTMLExport &Html() { return static_cast<TfrxHTMLExport &>(*Filter); }
    QString Text(TTestPage &APage) { return QString::fromUtf8(Run(APage)); }
    QString Text(std::vector<TTestPage> &APages) { return QString::fromUtf8(Run(APages)); }
};

// The table rows of a document that hold cells, one text each.
QStringList CellRows(const QString &ADocument)
{
    QStringList Rows;
    // Lines are split on "\r\n" because the writer ends every line that way. A row such as "<tr
    // style=\"height:19px\">" is kept, while the column-width row "<tr style=\"height: 1px\">"
    // that opens each table (note the space) is skipped.
    for (const QString &Line : ADocument.split(QStringLiteral("\r\n")))
        if (Line.startsWith(QStringLiteral("<tr style=\"height:")) &&
            !Line.startsWith(QStringLiteral("<tr style=\"height: 1px\">")))
            Rows << Line;
    return Rows;
}

// Adds a master data band at ATop, as wide as the page and as tall as the image. Inside it goes a
// picture view at ALeft with top 0, so it sits at the band's top, sized to the image. The view is
// returned so a test can resize it afterwards.
TfrxPictureView *AddPicture(TTestPage &APage, double ATop, double ALeft, const QImage &APicture)
{
    auto *Band = new TfrxMasterData(APage.Page.get());
    Band->SetBounds(0, ATop, APage.Page->Width, APicture.height());
    auto *Picture = new TfrxPictureView(Band);
    Picture->SetBounds(ALeft, 0, APicture.width(), APicture.height());
    Picture->Picture = APicture;
    return Picture;
}

// The byte comparison pins the header and one style s0 shared by both cells. It also pins a table
// width of 200 (two 100-pixel columns), the escaped '&', and the empty second cell written as
// &nbsp; with a 1-pixel font.
TEST(HtmlExportTest, WritesTheWholeDocument)
{
    TTestPage Page;
    Page.AddRow(40, 20, {{QStringLiteral("a & b.txt"), 40, 100}, {QString(), 140, 100}});
    THtmlRun Run;
    const QByteArray Bytes = Run.Run(Page);
    EXPECT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
    EXPECT_EQ(Bytes, QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                "<html><head>\r\n"
                                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                                "<meta name=Generator content=\"Quillon\">\r\n"
                                "<title></title>\r\n"
                                "<style type=\"text/css\"><!-- \r\n"
                                ".page_break {page-break-before: always;}\r\n"
                                ".s0 {\r\n"
                                " font-family: Arial;\r\n"
                                " font-size: 13px;\r\n"
                                " color: #000000; font-style: normal;\r\n"
                                " background-color: transparent;\r\n"
                                " text-align: Left; vertical-align: Middle;\r\n"
                                "}\r\n"
                                "--></style>\r\n"
                                "</head>\r\n"
                                "<body\r\n"
                                " bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n"
                                "<a name=\"PageN1\"></a>\r\n"
                                "<table width=\"200\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n"
                                "<tr style=\"height: 1px\"><td width=\"100\"/><td width=\"100\"/></tr>\r\n"
                                "<tr style=\"height:19px\"><td class=\"s0\">a &amp; b.txt</td>"
                                "<td class=\"s0\" style=\"font-size:1px\">&nbsp;</td></tr>\r\n"
                                "</table>\r\n"
                                "</body></html>\r\n"));
    // With no pictures, the document is the only file the writer reports having made.
    EXPECT_EQ(Run.Html().Files(), QStringList{Run.FileName});
}

TEST(HtmlExportTest, TheTitleIsTheReportsNameOrItsFileNameEscaped)
{
    // A report name is escaped into the title. Without one, the file name minus folder and ".fr3"
    // extension gives "Ordner". With neither, the title is empty.
    const struct {
        const char *Name, *FileName, *Title;
    } Cases[] = {{"Liste <a> & b", "", "<title>Liste &lt;a&gt; &amp; b</title>"},
                 {"", "/tmp/reports/Ordner.fr3", "<title>Ordner</title>"},
                 {"", "", "<title></title>"}};
    for (const auto &C : Cases) {
        THtmlRun Run;
        TfrxReport Report;
        Report.Name = QStringLiteral("frxReport1"); // the component's name is no title
        Report.ReportOptions.Name = QString::fromUtf8(C.Name);
        Report.FileName = QString::fromUtf8(C.FileName);
        EXPECT_TRUE(Report.Export(Run.Filter.get()));
        // The title must stand on a line of its own, between line breaks.
        EXPECT_TRUE(ReadBytes(Run.FileName).contains(QByteArray("\r\n") + C.Title + "\r\n")) << C.Title;
    }
}

TEST(HtmlExportTest, EveryPageIsATableOfItsOwn)
{
    std::vector<TTestPage> Pages(2);
    Pages[0].AddRow(40, 20, {{QStringLiteral("a"), 40, 100}});
    Pages[1].AddRow(40, 20, {{QStringLiteral("b"), 40, 100}});
    THtmlRun Run;
    // With styles off, no style sheet is written and cells carry no class, which the last two
    // checks confirm. Centered adds align="center" to each table.
    Run.Html().ExportStyles = false;
    Run.Html().Centered = true;
    const QString Text = Run.Text(Pages);
    // The second page's objects lie below the first page's bottom (60): its top gap of 40 units is a row of
    // its own in the second table.
    const QString Table = QStringLiteral("<table width=\"100\" align=\"center\" border=\"0\" cellspacing=\"0\" "
                                         "cellpadding=\"0\"");
    const QString Columns = QStringLiteral("<tr style=\"height: 1px\"><td width=\"100\"/></tr>\r\n");
    // The second table carries class="page_break". Its 40-unit gap row is round(40 / 1.03) =
    // round(38.83) = 39 pixels high.
    EXPECT_TRUE(Text.contains(QStringLiteral("<a name=\"PageN1\"></a>\r\n") + Table + QStringLiteral(">\r\n") +
                              Columns + QStringLiteral("<tr style=\"height:19px\"><td>a</td></tr>\r\n</table>\r\n") +
                              QStringLiteral("<a name=\"PageN2\"></a>\r\n") + Table +
                              QStringLiteral(" class=\"page_break\">\r\n") + Columns +
                              QStringLiteral("<tr style=\"height:39px\"><td/></tr>\r\n"
                                             "<tr style=\"height:19px\"><td>b</td></tr>\r\n</table>\r\n"
                                             "</body></html>\r\n")))
        << Text.toStdString();
    // Exactly one table per page, each closed.
    EXPECT_EQ(Text.count(QStringLiteral("<table")), 2);
    EXPECT_EQ(Text.count(QStringLiteral("</table>")), 2);
    EXPECT_FALSE(Text.contains(QStringLiteral("<style")));
    EXPECT_FALSE(Text.contains(QStringLiteral("class=\"s")));
}

TEST(HtmlExportTest, SpannedCellsAreWrittenOnce)
{
    TTestPage Page(400, 200);
    Page.AddRow(40, 20, Row3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    // A 300-unit cell from x = 40 covers all three columns, so it becomes colspan="3".
    Page.AddRow(60, 20, {{QStringLiteral("wide"), 40, 300}});
    // A cell two rows high beside two one-row cells.
    TfrxBand *Band = Page.AddRow(80, 40, {{QStringLiteral("tall"), 40, 100}, {QStringLiteral("x"), 140, 100}});
    // The "x" cell shrinks to the top 20 units of its 40-unit band. Its lower edge splits the band
    // into two grid rows, leaving "tall" two rows high.
    Page.Memo(2, 1)->SetBounds(140, 0, 100, 20);
    // A copy of the "x" cell fills the band's lower half with text "y".
    auto *Below = static_cast<TfrxMemoView *>(Page.Memo(2, 1)->Clone());
    Below->SetParent(Band);
    Below->SetBounds(140, 20, 100, 20);
    Below->SetText(QStringLiteral("y"));
    THtmlRun Run;
    const QStringList Rows = CellRows(Run.Text(Page));
    // Four rows: the 40-unit band became two. The second of them omits "tall", which is covered by
    // its rowspan, and the unused third column shows up as an empty <td/> in both.
    ASSERT_EQ(Rows.size(), 4);
    EXPECT_EQ(Rows[0], QStringLiteral("<tr style=\"height:19px\"><td class=\"s0\">a</td><td class=\"s0\">b</td><td "
                                      "class=\"s0\">c</td></tr>"));
    EXPECT_EQ(Rows[1], QStringLiteral("<tr style=\"height:19px\"><td colspan=\"3\" class=\"s0\">wide</td></tr>"));
    EXPECT_EQ(Rows[2], QStringLiteral("<tr style=\"height:19px\"><td rowspan=\"2\" class=\"s0\">tall</td><td "
                                      "class=\"s0\">x</td><td/></tr>"));
    EXPECT_EQ(Rows[3], QStringLiteral("<tr style=\"height:19px\"><td class=\"s0\">y</td><td/></tr>"));
}

// One text case: the memo's text and settings, and the exact cell content expected for them.
struct TTextCase {
    const char *Name;
    const char *Text;
    bool AllowHTMLTags;
    int FontStyle;
    int32_t FontColor;
    const char *Cell; // what the cell holds between <td ...> and </td>
};

// GoogleTest uses PrintTo to print a parameter, so a failing case is shown by its Name rather than
// its raw bytes.
void PrintTo(const TTextCase &ACase, std::ostream *AOut) { *AOut << ACase.Name; }

class HtmlTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(HtmlTextTest, EscapesAndStylesTheText)
{
    const TTextCase &C = GetParam();
    TTestPage Page;
    Page.AddRow(40, 20, {{QString::fromUtf8(C.Text), 40, 100}});
    TfrxMemoView *Memo = Page.Memo(0, 0);
    // Only with AllowHTMLTags are tags in the text passed through; otherwise they are escaped like
    // any other text.
    Memo->AllowHTMLTags = C.AllowHTMLTags;
    Memo->Font.Edit().Style = C.FontStyle;
    Memo->Font.Edit().Color = C.FontColor;
    THtmlRun Run;
    Run.Html().ExportStyles = false;
    const QStringList Rows = CellRows(Run.Text(Page));
    ASSERT_EQ(Rows.size(), 1);
    const QString Row = Rows[0];
    // Start points just past the '>' that closes the first <td ...> tag. Measuring to the last
    // "</td>" keeps tags nested inside the cell in the compared content.
    const qsizetype Start = Row.indexOf(QLatin1Char('>'), Row.indexOf(QStringLiteral("<td"))) + 1;
    EXPECT_EQ(Row.mid(Start, Row.lastIndexOf(QStringLiteral("</td>")) - Start), QString::fromUtf8(C.Cell));
}

// The final lambda names each instance after its case's Name. Colours are written with their byte
// order reversed: 0x7c7065 becomes #65707c. Style tags nest with bold innermost and strike-out
// outermost, and a colour span wraps them. Control characters 0x01 and 0x1f are dropped while the
// tab stays. Outer blanks are trimmed, a blanks-only text becomes &nbsp;, and four-byte UTF-8
// sequences pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlTextTest,
    ::testing::Values(
        TTextCase{"Markup", "a & b <c> \"d\"", false, 0, frxClBlack, "a &amp; b &lt;c&gt; &quot;d&quot;"},
        TTextCase{"TagsStayTextWithoutTheSwitch", "<b>x</b>.txt", false, 0, frxClBlack, "&lt;b&gt;x&lt;/b&gt;.txt"},
        TTextCase{"TagsWithTheSwitch", "<b>x</b>.txt", true, 0, frxClBlack, "<b>x</b>.txt"},
        TTextCase{"ColouredTagWithTheSwitch", "a<font color=\"#0000ff\">b</font>", true, 0, frxClBlack,
                  "a<span style=\"color:#0000ff\">b</span>"},
        TTextCase{"LinesBecomeBreaks", "one\ntwo", false, 0, frxClBlack, "one<br>two"},
        TTextCase{"StyleOfTheFontInnermostBold", "x", false, fsBold | fsItalic | fsUnderline | fsStrikeOut, frxClBlack,
                  "<s><u><i><b>x</b></i></u></s>"},
        TTextCase{"ColourOfTheFont", "x", false, fsItalic, 0x7c7065, "<span style=\"color:#65707c\"><i>x</i></span>"},
        TTextCase{"ControlCharactersDropped", "a\x01\x1f\tb", false, 0, frxClBlack, "a\tb"},
        TTextCase{"OuterBlanksTrimmed", "  x  ", false, 0, frxClBlack, "x"},
        TTextCase{"BlanksOnly", "   ", false, 0, frxClBlack, "&nbsp;"},
        TTextCase{"NonBmp", "\xF0\x9F\x98\x80 \xC3\xA4", false, 0, frxClBlack, "\xF0\x9F\x98\x80 \xC3\xA4"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

TEST(HtmlExportTest, TheStyleSheetFollowsEachStyle)
{
    TTestPage Page;
    Page.AddRow(40, 20, {{QStringLiteral("a"), 40, 100}});
    TfrxMemoView *Memo = Page.Memo(0, 0);
    Memo->Font.Edit().Name = QStringLiteral("Liberation Serif");
    Memo->Font.Edit().Size = 8;
    Memo->Font.Edit().Style = fsBold | fsUnderline | fsStrikeOut;
    Memo->Font.Edit().Color = 0x0000FF;
    Memo->Color = 0xEAE6E1;
    Memo->HAlign = haBlock;
    Memo->VAlign = vaBottom;
    Memo->Frame.Edit().Typ = ftLeft | ftBottom;
    Memo->Frame.Edit().SetWidth(2.5);
    Memo->Frame.Edit().SetColor(0x123456);
    THtmlRun Run;
    const QString Text = Run.Text(Page);
    EXPECT_TRUE(Text.contains(QStringLiteral(".s0 {\r\n"
                                             " font-family: Liberation Serif;\r\n"
                                             " font-size: 11px;\r\n"
                                             " color: #ff0000; font-weight: bold; font-style: normal; "
                                             "text-decoration: underline | line-through;\r\n"
                                             " background-color: #e1e6ea;\r\n"
                                             " border-color:#563412; border-style: solid;\r\n"
                                             " border-left-width: 2;\r\n"
                                             " border-right-width: 0px;\r\n"
                                             " border-top-width: 0px;\r\n"
                                             " border-bottom-width: 2;\r\n"
                                             " text-align: Justify; vertical-align: Bottom;\r\n"
                                             "}\r\n")))
        << Text.toStdString();
}

TEST(HtmlExportTest, PicturesArePngFilesBesideTheDocumentNumberedAcrossPages)
{
    // Red with one pixel in the key colour, which the picture file makes transparent.
    QImage Picture(16, 16, QImage::Format_RGB888);
    Picture.fill(QColor(255, 0, 0));
    // This pixel holds the key colour whose transparency the tRNS chunk is checked for below.
    Picture.setPixelColor(3, 2, QColor(0x56, 0x34, 0x12));
    std::vector<TTestPage> Pages(2);
    for (TTestPage &P : Pages) {
        P.AddRow(20, 20, {{QStringLiteral("n"), 60, 100}});
        AddPicture(P, 40, 40, Picture);
    }
    // A name with '#' and a space shows that the img src is percent-encoded ("C%23%20list"), while
    // the folder on disk keeps the plain name "C# list.files".
    THtmlRun Run("C# list.htm");
    const QString Text = Run.Text(Pages);
    ASSERT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
    // The picture is drawn one pixel larger than the view.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(Text.contains(QStringLiteral("<td class=\"s1\" style=\"font-size:1px\"><img "
                                                 "src=\"C%23%20list.files/img%1.png\" width=\"17\" height=\"17\" "
                                                 "alt=\"\"></td>")
                                      .arg(i)))
            << Text.toStdString();
    const QString Folder = Run.Dir.filePath(QStringLiteral("C# list.files"));
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("img0.png"), QStringLiteral("img1.png")}));
    // Files() lists the document first, then each picture in the order written.
    EXPECT_EQ(Run.Html().Files(),
              (QStringList{Run.FileName, Folder + QStringLiteral("/img0.png"), Folder + QStringLiteral("/img1.png")}));

    const QByteArray Png = ReadBytes(Folder + QStringLiteral("/img0.png"));
    ASSERT_TRUE(Png.startsWith("\x89PNG\r\n\x1a\n"));
    // IHDR: 17 × 17, 8 bits, colour type 2 (RGB).
    EXPECT_EQ(Png.mid(12, 17), QByteArray("IHDR\0\0\0\x11\0\0\0\x11\x08\x02\0\0\0", 17));
    // tRNS: the transparent colour as three 16-bit samples, red 0x56, green 0x34, blue 0x12.
    EXPECT_TRUE(Png.contains(QByteArray("\0\0\0\x06tRNS\0\x56\0\x34\0\x12", 14)));
    const QImage Read = QImage::fromData(Png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(Read.size(), QSize(17, 17));
    EXPECT_EQ(Read.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(Read.pixelColor(3, 2).alpha(), 0);
    // The bottom-right pixel, in the extra row and column, is white.
    EXPECT_EQ(Read.pixelColor(16, 16), QColor(255, 255, 255));
}

TEST(HtmlExportTest, AStreamOrDeviceGetsNoPictures)
{
    QImage Picture(8, 8, QImage::Format_RGB888);
    Picture.fill(Qt::blue);
    auto MakePage = [&] {
        std::vector<TTestPage> Pages(1);
        Pages[0].AddRow(20, 20, {{QStringLiteral("n"), 60, 100}});
        AddPicture(Pages[0], 40, 40, Picture);
        return Pages;
    };
    QBuffer Target;
    Target.open(QIODevice::WriteOnly);
    TfrxHTMLExport Html;
    // Writing to a device rather than a named file leaves no place for a picture folder, so the
    // text is written but no img tag.
    Html.Stream = &Target;
    std::vector<TTestPage> Pages = MakePage();
    QStringList Errors;
    EXPECT_TRUE(RunExport(Html, Pages, &Errors)) << Errors.join(u'\n').toStdString();
    EXPECT_TRUE(Target.data().contains("<td class=\"s0\">n</td>"));
    EXPECT_FALSE(Target.data().contains("<img"));

    // Checked only where /dev/null exists: a device given as the file name must not get a
    // "/dev/null.files" folder.
    if (QFileInfo(QStringLiteral("/dev/null")).exists()) {
        THtmlRun Run;
        Run.Filter->FileName = QStringLiteral("/dev/null");
        std::vector<TTestPage> More = MakePage();
        Run.Run(More);
        EXPECT_TRUE(Run.Ok) << Run.Errors.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/null.files")));
    }
}

TEST(HtmlExportTest, APictureFolderThatCannotBeMadeIsAnErrorAndLeavesNoDocument)
{
    QImage Picture(8, 8, QImage::Format_RGB888);
    Picture.fill(Qt::blue);
    TTestPage Page;
    AddPicture(Page, 40, 40, Picture);
    THtmlRun Run("list.htm");
    // A file stands where the folder should be.
    QFile Blocker(Run.Dir.filePath(QStringLiteral("list.files")));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    Run.Run(Page);
    EXPECT_FALSE(Run.Ok);
    // The blocked folder gives exactly one error, which names it, and the document itself is not
    // left behind.
    ASSERT_EQ(Run.Errors.size(), 1);
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("list.files"))) << Run.Errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Run.FileName));
}

TEST(HtmlExportTest, EmptyReportsAndTinyPicturesGiveValidDocuments)
{
    // No object at all: one table with an empty column row.
    TTestPage Empty;
    THtmlRun Run;
    const QString Text = Run.Text(Empty);
    EXPECT_TRUE(Run.Ok);
    // With no objects, the grid has one column: the column-width row holds a single empty <td/>
    // and no cell rows follow.
    EXPECT_TRUE(Text.contains(QStringLiteral("<tr style=\"height: 1px\"><td/></tr>\r\n</table>\r\n</body></html>")))
        << Text.toStdString();

    // A picture view without size still becomes a small picture.
    TTestPage Page;
    // An empty image gives a band of height 0, and the view is then set to 0 × 0. The output still
    // holds a 2 × 2 picture and the run succeeds.
    TfrxPictureView *Tiny = AddPicture(Page, 40, 40, QImage());
    Tiny->SetBounds(40, 0, 0, 0);
    THtmlRun Tinier;
    EXPECT_TRUE(Tinier.Text(Page).contains(QStringLiteral("width=\"2\" height=\"2\"")));
    EXPECT_TRUE(Tinier.Ok);
}

// A progress display whose user cancels as soon as the grid is being laid out.
struct TCancellingProgress : TfrxProgress {
    // Calling the base Tick first keeps its normal progress step; Cancel then ends the export at
    // the first tick.
    void Tick() override
    {
        TfrxProgress::Tick();
        Cancel();
    }
};

TEST(HtmlExportTest, ACancelWhileTheGridIsLaidOutWritesNoFile)
{
    TTestPage Page;
    Page.AddRow(40, 20, {{QStringLiteral("a"), 40, 100}});
    THtmlRun Run;
    TfrxReport Report;
    Report.SetProgress(std::make_unique<TCancellingProgress>());
    // The page moves into the report's preview pages, which leaves Page.Page empty.
    Report.PreviewPages()->Add(std::move(Page.Page));
    // A cancelled export still returns true and records no error, yet writes no file.
    EXPECT_TRUE(Report.Export(Run.Filter.get()));
    EXPECT_TRUE(Report.Errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Run.FileName));

    // Without the progress switch there is no window to cancel in.
    Run.Filter->ShowProgress = false;
    // The same report, exported again without the progress display, writes the document.
    EXPECT_TRUE(Report.Export(Run.Filter.get()));
    EXPECT_TRUE(QFileInfo::exists(Run.FileName));
}

} // namespace
