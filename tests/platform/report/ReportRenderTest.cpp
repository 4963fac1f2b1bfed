/*
 * Builds a two-page directory list through the report model and checks what comes out of it: the
 * preview's pages, rendered page images, painted text against its measured width, the preview at
 * twice the screen scale in a child process, and PDF output for copies, collation, page ranges and
 * embedded text. It also checks arrow heads, check marks and anchors. TDemoReport sets up the data
 * set, the bands and the row colouring hook, and each test calls PrepareReport before it previews
 * or prints. InkColumns and MeanDifference compare images by grey level.
 */
#include "ReportRender.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ReportTextLayout.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

// A list as the program designs it: a title, a framed column header, 60 framed rows with alternating fills
// and a footer with the page count.
struct TDemoReport {
    TfrxReport Report;
    TfrxUserDataSet Rows;
    // The cursor the data set's callbacks move; rows 0 to 59 exist, so OnCheckEOF reports the end
    // once Row reaches 60.
    int Row = 0;
    // Counts master data bands seen by OnBeforePrint; its parity picks each row's fill.
    int Printed = 0;
    // Kept so OnBeforePrint can tell the master band from every other sender.
    TfrxMasterData *Data = nullptr;

    TDemoReport()
    {
        Rows.OnFirst = [this] { Row = 0; };
        Rows.OnNext = [this] { ++Row; };
        Rows.OnCheckEOF = [this](bool &AEof) { AEof = Row >= 60; };
        // Name pads the row number to two digits (Datei_01.txt to Datei_60.txt); Type gives the
        // longer text when Row is a multiple of 3; any other field is the size, 37 KB per row, so
        // the last row (Row 59) gives 2220 KB, which the PDF test looks for.
        Rows.OnGetValue = [this](const QString &AField, QVariant &AValue) {
            if (AField == QLatin1String("Name"))
                AValue = QStringLiteral("Datei_%1.txt").arg(Row + 1, 2, 10, QLatin1Char('0'));
            else if (AField == QLatin1String("Type"))
                AValue = Row % 3 ? QStringLiteral("Textdokument") : QStringLiteral("Größere Übersicht");
            else
                AValue = QStringLiteral("%1 KB").arg((Row + 1) * 37);
        };
        Report.AddDataSet(&Rows);
        Report.Author = QStringLiteral("Quillon");

        auto *Page = new TfrxReportPage(&Report);
        Page->Name = QStringLiteral("ReportPage1");
        Page->SetDefaults();
        Page->TitleBeforeHeader = false;
        const double W = Page->PrintableWidth();
        const double RowHeight = 19;
        // Columns take 45, 35 and 20 percent of the printable width; X adds them up so each
        // caption and cell starts where the previous one ended.
        const double Widths[] = {W * 0.45, W * 0.35, W * 0.2};

        auto *Title = new TfrxReportTitle(Page);
        Title->Name = QStringLiteral("ReportTitle1");
        // Three 19-unit lines plus 8, giving 65; the memo is 57 high, leaving 8 units free below
        // it.
        Title->Height = 3 * RowHeight + 8;
        auto *TitleMemo = new TfrxMemoView(Title);
        TitleMemo->CreateUniqueName();
        TitleMemo->Align = baWidth;
        TitleMemo->SetBounds(0, 0, W, Title->Height - 8);
        TitleMemo->SetText(QStringLiteral("Verzeichnisliste\r\nErstellt am 14.12.2026\r\nOrdner: 1;  Dateien: 60"));
        TitleMemo->Font.Edit().Size = 11;
        TitleMemo->Font.Edit().Style = fsBold;

        auto *Header = new TfrxColumnHeader(Page);
        Header->Name = QStringLiteral("ColumnHeader1");
        Header->Height = RowHeight;
        Data = new TfrxMasterData(Page);
        Data->Name = QStringLiteral("MasterData1");
        Data->Height = RowHeight;
        Data->DataSet = &Rows;
        Data->PrintIfDetailEmpty = true;
        const char *Captions[] = {"Name", "Typ", "Größe"};
        const char *Fields[] = {"Name", "Type", "Size"};
        double X = 0;
        for (int c = 0; c < 3; ++c) {
            // Only the size column (c == 2) is right-aligned, in the header and the rows alike.
            auto *Caption = MakeCell(Header, X, Widths[c], c == 2 ? haRight : haLeft);
            Caption->SetText(QString::fromUtf8(Captions[c]));
            Caption->Font.Edit().Style = fsBold;
            Caption->Color = 0xE0E0E0;
            auto *Cell = MakeCell(Data, X, Widths[c], c == 2 ? haRight : haLeft);
            Cell->Name = QStringLiteral("memoMaster%1").arg(c + 1);
            // DataSet and DataField bind the cell, so each row's value comes through OnGetValue
            // above.
            Cell->DataSet = &Rows;
            Cell->DataField = QString::fromLatin1(Fields[c]);
            Cell->GapY = 0;
            X += Widths[c];
        }

        auto *Footer = new TfrxPageFooter(Page);
        Footer->Name = QStringLiteral("Footer1");
        Footer->Height = RowHeight + 4;
        // MakeCell makes footer cells 4 units shorter than the band; Top 4 puts their bottom at
        // the band's 23.
        auto *Left = MakeCell(Footer, 0, W * 0.8, haLeft);
        Left->Align = baLeft;
        Left->Top = 4;
        Left->SetText(QStringLiteral("Fußzeile"));
        // Each footer cell loses the frame side that faces the other.
        Left->Frame.Edit().SetSide(ftRight, false);
        auto *Right = MakeCell(Footer, W, W * 0.2, haRight);
        Right->Align = baRight;
        Right->Top = 4;
        // The first test expects this to read "Seite 1 von 2" and "Seite 2 von 2" on the prepared
        // pages.
        Right->SetText(QStringLiteral("Seite [Page#] von [TotalPages#]"));
        Right->Frame.Edit().SetSide(ftLeft, false);

        // Alternating fills, as the program's row decoration does it.
        Report.OnBeforePrint = [this](TfrxComponent *ASender) {
            // OnBeforePrint is called for other components too; only the master band is coloured.
            if (ASender != Data)
                return;
            ++Printed;
            // An odd count gives white and an even one the tinted fill, so rows alternate starting
            // with white; every object on the band is treated as a view.
            for (const auto &Obj : Data->Objects())
                static_cast<TfrxView *>(Obj.get())->Color = Printed % 2 ? 0xFFFFFF : 0xF5EBDC;
        };
    }

    // A memo with a grey frame on all sides, as high as the band (4 less on a page footer),
    // centred vertically, with WordBreak on and WordWrap off.
    static TfrxMemoView *MakeCell(TfrxBand *ABand, double ALeft, double AWidth, TfrxHAlign AAlign)
    {
        auto *Memo = new TfrxMemoView(ABand);
        Memo->CreateUniqueName();
        Memo->SetBounds(ALeft, 0, AWidth, ABand->Height - (ABand->Kind() == bkPageFooter ? 4 : 0));
        Memo->Frame.Edit().Typ = ftAll;
        Memo->Frame.Edit().SetColor(0x808080);
        Memo->WordWrap = false;
        Memo->WordBreak = true;
        Memo->VAlign = vaCenter;
        Memo->HAlign = AAlign;
        return Memo;
    }
};

// Converts to one pixel format, so images from different sources compare alike.
QImage Ink(const QImage &AImage) { return AImage.convertToFormat(QImage::Format_RGB32); }

// The columns holding any pixel darker than mid-grey.
QPair<int, int> InkColumns(const QImage &AImage)
{
    // Both stay -1 if no pixel is darker than grey 160; one dark pixel is enough for a column,
    // hence the break.
    int First = -1, Last = -1;
    for (int x = 0; x < AImage.width(); ++x)
        for (int y = 0; y < AImage.height(); ++y)
            if (qGray(AImage.pixel(x, y)) < 160) {
                if (First < 0)
                    First = x;
                Last = x;
                break;
            }
    return {First, Last};
}

double MeanDifference(const QImage &A, const QImage &B)
{
    // A size mismatch returns 255, the largest possible grey distance, so it can never pass a
    // threshold.
    if (A.size() != B.size())
        return 255;
    double Sum = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            Sum += std::abs(qGray(A.pixel(x, y)) - qGray(B.pixel(x, y)));
    // The mean absolute grey difference per pixel, from 0 to 255.
    return Sum / (double(A.width()) * A.height());
}

} // namespace

TEST(ReportRenderTest, DemoListRendersToPagesWithTheFooterCount)
{
    TDemoReport Demo;
    ASSERT_TRUE(Demo.Report.PrepareReport());
    // Sixty 19-unit rows do not fit on one page; the demo is expected to fill exactly two.
    ASSERT_EQ(Demo.Report.PreviewPages()->Count(), 2);

    TfrxPreview Preview;
    Preview.resize(800, 600);
    // With the report's own Preview cleared and this widget attached through SetReport, showing
    // the prepared report must succeed without making the widget visible.
    Demo.Report.Preview = nullptr;
    Preview.SetReport(&Demo.Report);
    EXPECT_TRUE(Demo.Report.ShowPreparedReport());
    EXPECT_FALSE(Preview.isVisible());
    EXPECT_EQ(Preview.PageCount(), 2);

    QTemporaryDir Temp;
    // If QUILLON_REPORT_PNG_DIR is set the page images stay there; otherwise they go into Temp,
    // which is deleted with it.
    const char *Keep = std::getenv("QUILLON_REPORT_PNG_DIR");
    const QString Folder = Keep ? QString::fromLocal8Bit(Keep) : Temp.path();
    QDir().mkpath(Folder);
    for (int p = 0; p < 2; ++p) {
        const QImage Page = Preview.RenderPage(p, 1.0);
        ASSERT_FALSE(Page.isNull());
        // At scale 1.0 the image is as wide as 210 mm in report units, rounded up.
        EXPECT_EQ(Page.width(), int(std::ceil(210 * frUnitsPerMM)));
        const QString File = Folder + QStringLiteral("/demo-page%1.png").arg(p + 1);
        EXPECT_TRUE(Page.save(File));
        // The paper is white outside the margins and the footer's text reads the page number.
        EXPECT_EQ(QColor(Page.pixel(5, 5)), QColor(Qt::white));
        // The footer is the page's last band; its object 1 is the right cell, the one with the
        // page count.
        TfrxBand *Footer = Demo.Report.PreviewPages()->Page(p)->Bands().back();
        EXPECT_EQ(static_cast<TfrxMemoView *>(Footer->Object(1))->Text(), QStringLiteral("Seite %1 von 2").arg(p + 1));
    }
}

TEST(ReportRenderTest, PaintedTextStaysInsideTheMeasuredWidth)
{
    const QString Texts[] = {QStringLiteral("Größe 1.234.567"), QStringLiteral("WAVE Ärger fi ffl"),
                             QStringLiteral("Datei_60.txt")};
    for (TfrxHAlign Align : {haLeft, haRight, haCenter})
        for (const QString &Text : Texts) {
            SCOPED_TRACE(Text.toStdString() + " align " + std::to_string(int(Align)));
            TfrxMemoView Memo;
            Memo.Font.Edit().Size = 12;
            Memo.SetText(Text);
            Memo.WordWrap = false;
            Memo.HAlign = Align;
            const double Measured = Memo.CalcWidth();
            // A wide box, so clipping cannot hide an overflow; the text box is placed where alignment puts it.
            Memo.SetBounds(50, 10, Measured + 200, 30);
            QImage Image(int(Memo.Width) + 100, 60, QImage::Format_RGB32);
            Image.fill(Qt::white);
            {
                QPainter Painter(&Image);
                Memo.Draw(&Painter, 1, 1, 0, 0);
            }
            const double Free = Memo.Width - Measured;
            const double Start = Memo.Left + (Align == haLeft ? 0 : Align == haRight ? Free : Free / 2);
            const auto [First, Last] = InkColumns(Image);
            ASSERT_GE(First, 0);
            // Ink has to stay inside the measured box less GapX on each side, with one pixel of
            // slack at the start for rounding.
            EXPECT_GE(First, std::floor(Start + Memo.GapX) - 1);
            EXPECT_LE(Last, std::ceil(Start + Measured - Memo.GapX));
        }
}

TEST(ReportRenderTest, PreviewLooksTheSameAtTwiceTheScreenScale)
{
    auto Grab = [] {
        TDemoReport Demo;
        Demo.Report.PrepareReport();
        TfrxPreview Preview;
        Preview.resize(700, 500);
        Preview.SetReport(&Demo.Report);
        Preview.show();
        const QPixmap Shot = Preview.viewport()->grab();
        // Scaling back to the viewport's logical size makes a grab taken at a device pixel ratio
        // of 2 the same size as one taken here.
        return Shot.toImage()
            .scaled(Preview.viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    };
    // In the child the variable names a file: the grab is saved there and the test stops.
    if (const char *Out = std::getenv("QUILLON_PREVIEW_GRAB_FILE")) {
        Grab().save(QString::fromLocal8Bit(Out));
        return;
    }
    QTemporaryDir Temp;
    const QString File = Temp.filePath(QStringLiteral("grab.png"));
    QProcessEnvironment Env;
    Env.insert(QStringLiteral("QUILLON_PREVIEW_GRAB_FILE"), File);
    // Reruns this same test in a child process with "2", the scale the test's name speaks of; the
    // child's grab is then compared with one taken here.
    RunTestInChild(QStringLiteral("ReportRenderTest.PreviewLooksTheSameAtTwiceTheScreenScale"), QStringLiteral("2"),
                   Env);
    const QImage Scaled(File);
    const QImage Here = Grab();
    ASSERT_FALSE(Scaled.isNull());
    EXPECT_EQ(Scaled.size(), Here.size());
    // A mean grey difference under 6 allows for smoothing, but not for shifted or missing content.
    EXPECT_LT(MeanDifference(Ink(Scaled), Ink(Here)), 6.0);
}

TEST(ReportRenderTest, TwoCopiesToAPdfPrinterGiveThePagesTwiceCollatedAsAsked)
{
    TDemoReport Demo;
    ASSERT_TRUE(Demo.Report.PrepareReport());
    ASSERT_EQ(Demo.Report.PreviewPages()->Count(), 2);
    // The second page is turned on its side, so each printed page shows which one it is.
    TfrxReportPage *Second = Demo.Report.PreviewPages()->Page(1);
    // Swapping width and height turns the second prepared page to landscape, so its MediaBox tells
    // it apart.
    std::swap(Second->Width, Second->Height);
    QTemporaryDir Temp;
    const struct {
        bool Collate;
        const char *Order; // P: the upright first page, L: the second page
    } Cases[] = {{true, "PLPL"}, {false, "PPLL"}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Collate);
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        const QString File = Temp.filePath(C.Collate ? QStringLiteral("collated.pdf") : QStringLiteral("not.pdf"));
        Printer.setOutputFileName(File);
        // The report is shared between cases, so the options are set anew each time; an empty
        // PageNumbers prints every page.
        Demo.Report.PrintOptions.PageNumbers.clear();
        Demo.Report.PrintOptions.Copies = 2;
        Demo.Report.PrintOptions.Collate = C.Collate;
        ASSERT_TRUE(Demo.Report.PrintTo(&Printer));
        QFile Pdf(File);
        ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
        const QString Content = QString::fromLatin1(Pdf.readAll());
        // The page objects stand in printing order; each names its paper.
        QString Order;
        // Each page object has a "/MediaBox [0 0 w h]"; a width smaller than the height marks the
        // upright first page (P), anything else the turned second page (L).
        const QRegularExpression MediaBox(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
        for (auto It = MediaBox.globalMatch(Content); It.hasNext();) {
            const QRegularExpressionMatch M = It.next();
            Order += M.captured(1).toDouble() < M.captured(2).toDouble() ? QLatin1Char('P') : QLatin1Char('L');
        }
        EXPECT_EQ(Order, QString::fromLatin1(C.Order));
    }
}

TEST(ReportRenderTest, APdfPrintedFromTheReportKeepsItsTextAsText)
{
    TDemoReport Demo;
    ASSERT_TRUE(Demo.Report.PrepareReport());
    ASSERT_EQ(Demo.Report.PreviewPages()->Count(), 2);
    QTemporaryDir Temp;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    const QString File = Temp.filePath(QStringLiteral("printed.pdf"));
    Printer.setOutputFileName(File);
    Demo.Report.PrintOptions.PageNumbers.clear();
    ASSERT_TRUE(Demo.Report.PrintTo(&Printer));
    // The fonts are embedded, not drawn as outlines: the names can be found and copied.
    EXPECT_TRUE(ToolOutput(QStringLiteral("pdffonts"), {File}).contains(QStringLiteral("LiberationSans")));
    const struct {
        int Page;
        QStringList Texts;
    } Cases[] = {
        {1, {"Verzeichnisliste", "Datei_01.txt", "Größere Übersicht", "Textdokument", "37 KB", "Seite 1 von 2"}},
        {2, {"Datei_60.txt", "2220 KB", "Fußzeile", "Seite 2 von 2"}},
    };
    for (const auto &C : Cases) {
        const QString Page = QString::number(C.Page);
        // -f and -l limit pdftotext to one page, and "-" writes the text to standard output.
        const QString Text = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-f"), Page, QStringLiteral("-l"),
                                                                      Page, File, QStringLiteral("-")});
        for (const QString &Expected : C.Texts)
            EXPECT_TRUE(Text.contains(Expected)) << C.Page << ": " << Expected.toStdString() << "\n"
                                                 << Text.toStdString();
    }
}

TEST(ReportRenderTest, ArrowHeadsAndCheckMarks)
{
    // A head 20 long and 2 × 5 wide at the end of a line along x, and at the start of one going down.
    QPointF C1, C2;
    // The tip is the second point; the back corners lie 20 back along the line and 5 to either
    // side: (20, ±5).
    ASSERT_TRUE(frxArrowHead(QPointF(0, 0), QPointF(40, 0), 20, 5, C1, C2));
    EXPECT_EQ(C1, QPointF(20, 5));
    EXPECT_EQ(C2, QPointF(20, -5));
    // Here the corners lie 8 from (10, 10) along the line, at y 18, and 3 to either side in x.
    ASSERT_TRUE(frxArrowHead(QPointF(10, 50), QPointF(10, 10), 8, 3, C1, C2));
    EXPECT_EQ(C1, QPointF(13, 18));
    EXPECT_EQ(C2, QPointF(7, 18));
    // Two equal points give no direction, so no head.
    EXPECT_FALSE(frxArrowHead(QPointF(5, 5), QPointF(5, 5), 8, 3, C1, C2));

    // A box of 48 × 48: the tick from (6, 24) over (16, 36) to (36, 6.86); the box 3 units short at the bottom.
    QPointF Tick[3];
    QRectF Box;
    TfrxCheckBoxView::CheckMark(QRectF(0, 0, 48, 48), Tick, Box);
    EXPECT_EQ(Tick[0], QPointF(6, 24));
    EXPECT_EQ(Tick[1], QPointF(16, 36));
    EXPECT_NEAR(Tick[2].y(), 6.857142857, 1e-9);
    EXPECT_EQ(Box, QRectF(0, 0, 48, 45));
    for (bool Checked : {false, true}) {
        TfrxCheckBoxView CheckBox;
        CheckBox.SetBounds(0, 0, 48, 48);
        CheckBox.Checked = Checked;
        QImage Image(60, 60, QImage::Format_RGB32);
        Image.fill(Qt::white);
        {
            QPainter Painter(&Image);
            CheckBox.Draw(&Painter, 1, 1, 0, 0);
        }
        // The tick's corner is inked only when checked, its start reaches the pen's half width (1) further left;
        // an unchecked box shows nothing.
        EXPECT_EQ(qGray(Image.pixel(16, 35)) < 128, Checked);
        EXPECT_EQ(InkColumns(Image).first, Checked ? 5 : -1);
    }
}

TEST(ReportRenderTest, AnchorsNameAPlaceOnAPreparedPage)
{
    TfrxReport Report;
    int Page = -1;
    double Top = -1;
    // An empty report has no anchors.
    EXPECT_FALSE(Report.FindAnchor(QStringLiteral("Kapitel"), Page, Top));
    Report.PreviewPages()->AddAnchor(QStringLiteral("Kapitel"), 2, 150.5);
    Report.PreviewPages()->AddAnchor(QStringLiteral("Kapitel"), 3, 10);
    // With the name added twice, the first entry is found: page 2 at 150.5.
    ASSERT_TRUE(Report.FindAnchor(QStringLiteral("Kapitel"), Page, Top));
    EXPECT_EQ(Page, 2);
    EXPECT_EQ(Top, 150.5);
    // Names are matched case-sensitively.
    EXPECT_FALSE(Report.FindAnchor(QStringLiteral("kapitel"), Page, Top));
    Report.PreviewPages()->Clear();
    // Clearing the prepared pages removes their anchors too.
    EXPECT_FALSE(Report.FindAnchor(QStringLiteral("Kapitel"), Page, Top));
}

TEST(ReportRenderTest, PrintingToAPdfFileHonoursThePageRange)
{
    TDemoReport Demo;
    ASSERT_TRUE(Demo.Report.PrepareReport());
    QTemporaryDir Temp;
    const struct {
        QString Range;
        int Pages;
    } Cases[] = {{QString(), 2}, {QStringLiteral("2"), 1}, {QStringLiteral("1-2"), 2}, {QStringLiteral("2-9"), 1}};
    int n = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Range.toStdString());
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        const QString File = Temp.filePath(QStringLiteral("out%1.pdf").arg(++n));
        Printer.setOutputFileName(File);
        Demo.Report.PrintOptions.PageNumbers = C.Range;
        ASSERT_TRUE(Demo.Report.PrintTo(&Printer));
        QFile Pdf(File);
        ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
        const QString Content = QString::fromLatin1(Pdf.readAll());
        // "[^s]" counts page objects only, not the "/Pages" tree node.
        EXPECT_EQ(Content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), C.Pages);
    }
    // Non-numbers, reversed ranges and a page beyond the two prepared ones make PrintTo fail.
    for (const QString &Bad : {QStringLiteral("x"), QStringLiteral("3-1"), QStringLiteral("5")}) {
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Temp.filePath(QStringLiteral("bad.pdf")));
        Demo.Report.PrintOptions.PageNumbers = Bad;
        EXPECT_FALSE(Demo.Report.PrintTo(&Printer)) << Bad.toStdString();
    }
}
