#include "uReportGenerator.h"

#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.Meta.Date.h"
#include "export/PdfLayout.h"
#include "uActionHandler.h"
#include "uColumns.h"
#include "uExtensionImages.h"
#include "uFilter.h"
#include "uMessages.h"
#include "uPrintDialogIntf.h"
#include "uProfile.h"
#include "uReportUtils.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uUser.h"
#include "uWidthCalculator.h"

#include "TestSupport.h"
#include "ZYQPrintDialog.h"

#include "ReportEngine.h"
#include "ReportRender.h"
#include "frxExportPDF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class TFakePrintDialog : public IPrintDialog {
public:
    bool Execute(int, int) override
    {
        ++Shown;
        return Answer;
    }
    QString PrinterName() const override { return QStringLiteral("nowhere"); }
    int Copies() const override { return 2; }
    bool Collate() const override { return true; }
    bool PrintRange() const override { return true; }
    int FromPage() const override { return 2; }
    int ToPage() const override { return 2; }
    bool Duplex() const override { return true; }
    QPrinter *Printer() const override { return nullptr; }
    bool Answer = false;
    int Shown = 0;
};

// Counts the builds (every build asks for the column widths first).
class TBuildCounter : public IReceiveMessages {
public:
    TBuildCounter() { Messenger->AddReceiver(this); }
    ~TBuildCounter() { Messenger->RemoveReceiver(this); }
    void OnMessage(const TMsgInfo &AMsg) override { Builds += AMsg.Msg == msgCalcColumnWidths; }
    int Builds = 0;
};

struct TCell {
    QString Band, Name, Text;
    double Left = 0, Width = 0;
    int32_t Color = 0;
    TfrxView *View = nullptr;
};

// Computed widths handed out in place of the width calculator's, in millimetres for every property.
double GStandInMillimetres = 0;
double StandInWidth(TFileProperty) { return GStandInMillimetres * frUnitsPerMM; }

// Every automatic column (every column of a CSV report) is AMillimetres wide, whatever it lists.
void UseComputedWidthsOf(double AMillimetres)
{
    GStandInMillimetres = AMillimetres;
    SetCalculatedWidthSource(StandInWidth);
}

class ReportGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TProfile Fresh;
        Profile->Assign(Fresh);
        Settings->SetRealtimePreview(true);
        Report.EngineOptions.ProcessEventsInterval = 0;
        // R holds a.txt and b.pdf, R/Sub holds a file with a long name.
        Root = Dir.path() + "/R";
        QDir().mkpath(Root + "/Sub");
        Write(Root + "/a.txt", 10);
        Write(Root + "/b.pdf", 2000);
        Write(Root + "/Sub/a rather long file name for the widths.txt", 30);
    }
    void TearDown() override
    {
        Generator.reset();
        SourceInfoRoot->Clear();
        Profile->Filter().Update();
        const TProfile Fresh;
        Profile->Assign(Fresh);
        Settings->SetRealtimePreview(true);
        Options->SetTypeUnit(typMillimeter);
    }

    static void Write(const QString &APath, int ASize)
    {
        QFile File(APath);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(ASize, 'x'));
    }

    // Scans the tree (or nothing) and runs the filter, as the program does before a build.
    void Scan(bool AEmpty = false)
    {
        SourceInfoRoot->Clear();
        if (!AEmpty) {
            SourceInfoRoot->AddFolder(Root);
            SourceInfoRoot->AddFile(Root + "/a.txt");
            SourceInfoRoot->AddFile(Root + "/b.pdf");
            SourceInfoRoot->AddFolder(Root + "/Sub");
            SourceInfoRoot->AddFile(Root + "/Sub/a rather long file name for the widths.txt");
        }
        Profile->Filter().Update();
    }

    // Lists a folder of ACount files "file 000.txt" … and nothing else.
    void ScanMany(int ACount)
    {
        const QString Many = Root + "/Many";
        QDir().mkpath(Many);
        SourceInfoRoot->Clear();
        SourceInfoRoot->AddFolder(Many);
        for (int I = 0; I < ACount; ++I) {
            const QString File = Many + QStringLiteral("/file %1.txt").arg(I, 3, 10, QLatin1Char('0'));
            Write(File, I);
            SourceInfoRoot->AddFile(File);
        }
        Profile->Filter().Update();
    }

    void Build(TExportType AType, bool AEmpty = false)
    {
        Profile->SetExportType(AType);
        Scan(AEmpty);
        Generator = std::make_unique<TReportGenerator>(&Report, &Dialog);
        Generator->GenerateReport();
    }

    // Writes the built report as a PDF file and reads where its words lie.
    TPdfLayout ExportedPdf(const QString &AName)
    {
        TfrxPDFExport Writer;
        Writer.FileName = Dir.filePath(AName);
        EXPECT_TRUE(Report.Export(&Writer)) << Report.Errors.join('\n').toStdString();
        return ReadPdfLayout(Writer.FileName);
    }

    TfrxReportPage *Template() const { return dynamic_cast<TfrxReportPage *>(Report.FindObject("ReportPage1")); }

    std::vector<TCell> Cells(int APage = 0) const
    {
        std::vector<TCell> Result;
        const TfrxReportPage *Page = Report.PreviewPages()->Page(APage);
        if (!Page)
            return Result;
        for (TfrxBand *Band : Page->Bands())
            for (const auto &Object : Band->Objects()) {
                auto *View = dynamic_cast<TfrxView *>(Object.get());
                TCell Cell{Band->Name, View->Name, QString(), View->Left, View->Width, View->Color, View};
                if (auto *Memo = dynamic_cast<TfrxMemoView *>(View))
                    Cell.Text = Memo->Text();
                Result.push_back(Cell);
            }
        return Result;
    }
    QStringList BandNames(int APage = 0) const
    {
        QStringList Names;
        if (const TfrxReportPage *Page = Report.PreviewPages()->Page(APage))
            for (TfrxBand *Band : Page->Bands())
                if (!Names.contains(Band->Name))
                    Names << Band->Name;
        return Names;
    }

    QTemporaryDir Dir;
    QString Root;
    TfrxReport Report;
    TFakePrintDialog Dialog;
    std::unique_ptr<TReportGenerator> Generator;
};

TEST_F(ReportGeneratorTest, PageGeometryFollowsTheExportType)
{
    // The default columns are 110 + 20 + 40 + 20 = 190 mm wide; a CSV report takes the computed widths instead,
    // 4 × 30 mm here. Custom paper is as wide as the columns and the side margins.
    UseComputedWidthsOf(30);
    struct TCase {
        TExportType Type;
        double L, T, R, B;
        int Paper;
        double PaperWidth;
        bool Endless, Header, Footer;
    } Cases[] = {
        {expPdf, 10, 10, 10, 10, 9, 210, false, true, true}, {expCsv, 10, 10, 10, 10, 256, 140, true, false, false},
        {expTxt, 0, 0, 1, 1, 256, 191, true, true, true},    {expHtml, 5, 5, 5, 5, 256, 200, true, true, true},
        {expXls, 10, 10, 10, 10, 9, 210, true, true, true},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(int(C.Type));
        Build(C.Type);
        TfrxReportPage *Page = Template();
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->LeftMargin, C.L);
        EXPECT_EQ(Page->TopMargin, C.T);
        EXPECT_EQ(Page->RightMargin, C.R);
        EXPECT_EQ(Page->BottomMargin, C.B);
        EXPECT_EQ(Page->PaperSize(), C.Paper);
        EXPECT_EQ(Page->EndlessHeight, C.Endless);
        EXPECT_FALSE(Page->TitleBeforeHeader);
        EXPECT_NEAR(Page->PaperWidth, C.PaperWidth, 1e-9);
        EXPECT_EQ(BandNames().contains("Header1"), C.Header);
        EXPECT_EQ(BandNames().contains("Footer1"), C.Footer);
        EXPECT_TRUE(Generator->Complete());
        Generator.reset();
    }
}

TEST_F(ReportGeneratorTest, MarginsAndCustomPaperPrintAtTheSizeEnteredInTheirLengthUnit)
{
    // One paper of 250 × 200 mm with margins of 30 mm left and 20 mm top, entered in each unit; a point is
    // 25.4 / 72 mm, so the points case holds the sizes in points.
    const struct {
        TTypeUnit Unit;
        int Width, Height, Left, Top, Column;
        double WidthPt, HeightPt, LeftPt, TopPt;
    } Cases[] = {
        {typMillimeter, 250, 200, 30, 20, 60, 708.66, 566.93, 85.04, 56.69},
        {typCentimeter, 25, 20, 3, 2, 6, 708.66, 566.93, 85.04, 56.69},
        {typInch, 10, 8, 1, 2, 2, 720, 576, 72, 144},
        {typPoint, 709, 567, 85, 57, 170, 709, 567, 85, 57},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(GetTypeUnitValueName(C.Unit).toStdString());
        Options->SetTypeUnit(C.Unit);
        TPageInfo &Page = Profile->Page();
        Page.SetPaperSize(PaperSizeCustom);
        Page.SetPaperWidth(C.Width);
        Page.SetPaperHeight(C.Height);
        Page.Margins().SetAllValuesTo(C.Left);
        Page.Margins().SetTop(C.Top);
        Profile->Columns().Clear();
        Profile->Columns().Add(sokName)->SetWidth(C.Column);
        Build(expPdf);
        const TPdfLayout Pdf = ExportedPdf(QStringLiteral("unit.pdf"));
        ASSERT_FALSE(Pdf.Words.empty());
        EXPECT_NEAR(Pdf.PageSize.width(), C.WidthPt, 0.1);
        EXPECT_NEAR(Pdf.PageSize.height(), C.HeightPt, 0.1);
        // The first words lie just inside the margins (a margin read in the wrong unit is off by many points).
        const QPointF Offset(Pdf.Left() - C.LeftPt, Pdf.Top() - C.TopPt);
        EXPECT_GE(Offset.x(), -0.1);
        EXPECT_LT(Offset.x(), 6);
        EXPECT_GE(Offset.y(), -0.1);
        EXPECT_LT(Offset.y(), 12);
        Generator.reset();
    }
}

TEST_F(ReportGeneratorTest, PaperFittedToTheColumnsTakesItsStoredHeightInReportUnits)
{
    // As a profile file holds it: A4's height in report units, whatever unit the options name.
    Profile->Page().SetPaperSize(PaperSizeFitToColumns);
    Profile->Page().SetPaperWidth(794);
    Profile->Page().SetPaperHeight(1123);
    const QString File = Dir.filePath(QStringLiteral("fitted.qnlp"));
    ASSERT_TRUE(Serializer->Save(File));
    const TProfile Fresh;
    Profile->Assign(Fresh);
    ASSERT_TRUE(Serializer->Load(File));
    ASSERT_EQ(Profile->Page().PaperSize(), PaperSizeFitToColumns);

    // The default columns are 110 + 20 + 40 + 20 mm; with the margins of 10 mm the paper is 210 mm wide.
    for (const TTypeUnit Unit : {typMillimeter, typPoint}) {
        SCOPED_TRACE(GetTypeUnitValueName(Unit).toStdString());
        if (Unit != Options->TypeUnit()) {
            Profile->Columns().UpdateMetricValues(Options->TypeUnit(), Unit);
            Profile->Page().UpdateValues(Options->TypeUnit(), Unit);
            Options->SetTypeUnit(Unit);
        }
        Build(expPdf);
        EXPECT_NEAR(Template()->PaperHeight, 1123 / 3.77953, 1e-6);
        const TPdfLayout Pdf = ExportedPdf(QStringLiteral("fitted.pdf"));
        // 297.1 mm; 210 mm wide, up to the rounding of the columns in points.
        EXPECT_NEAR(Pdf.PageSize.height(), 842.2, 0.2);
        EXPECT_NEAR(Pdf.PageSize.width(), 595.3, 1.5);
        EXPECT_NEAR(Pdf.Left(), 28.35, 4);
        Generator.reset();
    }
}

TEST_F(ReportGeneratorTest, CsvPaperIsAsWideAsTheColumnsAndMarginsButAtLeast130Millimetres)
{
    UseComputedWidthsOf(30);
    for (int i = 0; i < 6; ++i)
        Profile->Columns().Add(sokFullPath);
    Build(expCsv);
    // Ten columns of 30 mm and margins of 10 mm on both sides.
    EXPECT_NEAR(Template()->PaperWidth, 320, 1e-9);
    Generator.reset();

    // Two columns of 30 mm and the margins make 80 mm: the paper stays 130 mm wide.
    Profile->Columns().Clear();
    Profile->Columns().Add(sokName);
    Profile->Columns().Add(sokSize);
    Build(expCsv);
    EXPECT_NEAR(Template()->PaperWidth, 130, 1e-9);
    // Every text object of a CSV report has a full light-grey frame.
    for (const TCell &Cell : Cells())
        if (auto *Memo = dynamic_cast<TfrxMemoView *>(Cell.View)) {
            EXPECT_EQ(Memo->Frame->Typ, ftAll) << Cell.Name.toStdString();
            EXPECT_EQ(Memo->Frame->Color(), 0xE0E0E0);
        }
}

TEST_F(ReportGeneratorTest, PdfFooterCountsPagesInTheRightFifthOthersCentreTheFooterText)
{
    Build(expPdf);
    const int Pages = Report.PreviewPages()->Count();
    ASSERT_GE(Pages, 1);
    bool Found = false;
    for (const TCell &Cell : Cells())
        if (Cell.Band == "Footer1" && Cell.Text.startsWith("Seite")) {
            Found = true;
            EXPECT_EQ(Cell.Text, QString("Seite 1 von %1").arg(Pages));
            // A4 less 10 mm on both sides: 190 mm = 718.1107 units, of which the right fifth is 143.62214 wide.
            EXPECT_NEAR(Cell.Left, 574.48856, 1e-6);
            EXPECT_NEAR(Cell.Width, 143.62214, 1e-6);
        }
    EXPECT_TRUE(Found);
    Generator.reset();

    Build(expTxt);
    int FooterCells = 0;
    for (const TCell &Cell : Cells())
        if (Cell.Band == "Footer1") {
            ++FooterCells;
            EXPECT_EQ(Cell.Text, QStringLiteral("Fußzeile"));
            // Custom paper of the 190 mm of columns and the 1 mm right margin, less the margins: 718.1107 units.
            EXPECT_NEAR(Cell.Width, 718.1107, 1e-6);
            EXPECT_EQ(static_cast<TfrxMemoView *>(Cell.View)->HAlign, haCenter);
        }
    EXPECT_EQ(FooterCells, 1);
}

TEST_F(ReportGeneratorTest, EmptyListShowsNoColumnHeaderAndNoRows)
{
    Build(expPdf, true);
    const QStringList Names = BandNames();
    EXPECT_TRUE(Names.contains("ReportTitle1"));
    EXPECT_TRUE(Names.contains("Header1"));
    EXPECT_TRUE(Names.contains("Footer1"));
    EXPECT_FALSE(Names.contains("ColumnHeader1"));
    EXPECT_FALSE(Names.contains("MasterData1"));
    EXPECT_FALSE(Names.contains("DetailData1"));
}

TEST_F(ReportGeneratorTest, FolderRowsOffWithSummaryOnLeaveOneSummaryLinePerFolder)
{
    Profile->PeInfoDict().PeInfoFolderInfo()->SetChecked(false);
    Profile->PeInfoDict().PeInfoFolderSummary()->SetChecked(true);
    Build(expTxt);
    auto *Band = dynamic_cast<TfrxBand *>(Report.FindObject("MasterData1"));
    ASSERT_NE(Band, nullptr);
    EXPECT_TRUE(Band->Visible);
    ASSERT_EQ(Band->ObjectCount(), 1);
    EXPECT_EQ(Band->Object(0)->Name, "memoSummary");
    // No space between folders in a text file, and a row in the engine's default font, Arial 10 pt: a text height
    // of 13 + 3 px (ascent and descent of Liberation Sans at 13.33 px, each rounded up) and 2 px more.
    EXPECT_EQ(Band->Height, 18);
    QStringList Summaries;
    for (const TCell &Cell : Cells())
        if (Cell.Band == "MasterData1")
            Summaries << Cell.Text;
    ASSERT_EQ(Summaries.size(), 2);
    for (const QString &Text : Summaries)
        EXPECT_TRUE(Text.startsWith("Inhalt: ")) << Text.toStdString();
}

TEST_F(ReportGeneratorTest, RowsAlternateTheirColoursThroughTheWholeReport)
{
    TDisplay &File = Profile->PeInfoDict().PeInfoFileInfo()->Display();
    File.SetBgColor(0xFFFFFF);
    File.SetAlternateBgColor(0xEEEEEE);
    TDisplay &Folder = Profile->PeInfoDict().PeInfoFolderInfo()->Display();
    Folder.SetBgColor(0xDDDDDD);
    Folder.SetAlternateBgColor(0xDDDDDD);
    Build(expPdf);
    std::vector<int32_t> FileColours, FolderColours;
    for (const TCell &Cell : Cells()) {
        if (Cell.Name == "memoDetails1")
            FileColours.push_back(Cell.Color);
        if (Cell.Name == "memoMaster1")
            FolderColours.push_back(Cell.Color);
    }
    EXPECT_EQ(FileColours, (std::vector<int32_t>{0xFFFFFF, 0xEEEEEE, 0xFFFFFF}));
    EXPECT_EQ(FolderColours, (std::vector<int32_t>{0xDDDDDD, 0xDDDDDD}));
}

TEST_F(ReportGeneratorTest, RowsAreIndentedByTheirLevelAndKeepTheFirstColumnsRightEdge)
{
    Profile->SetIndent(10);
    Build(expPdf);
    const double First = 110 * 3.77953; // the name column's right edge
    QStringList Seen;
    for (const TCell &Cell : Cells()) {
        if (Cell.Name != "memoDetails1" && Cell.Name != "memoMaster1")
            continue;
        const double Indent = Cell.Left;
        Seen << QString("%1:%2").arg(Cell.Text).arg(std::lround(Indent));
        EXPECT_NEAR(Indent + Cell.Width, First, 1e-6) << Cell.Text.toStdString();
    }
    EXPECT_EQ(Seen,
              (QStringList{"R:0", "a.txt:10", "b.pdf:10", "Sub:10", "a rather long file name for the widths.txt:20"}));
}

TEST_F(ReportGeneratorTest, AutomaticWidthsFitTheLongestPrintedValue)
{
    Profile->SetIndent(10);
    Profile->PeInfoDict().PeInfoFileInfo()->SetShowIcon(true);
    Profile->PeInfoDict().PeInfoFolderInfo()->SetShowIcon(true);
    Profile->PeInfoDict().PeInfoFolderInfo()->SetShowFileCount(true);
    Profile->Columns().Clear();
    for (TFileProperty Kind : {sokName, sokFullPath, sokSize, sokNumbering})
        Profile->Columns().Add(Kind)->SetAutoWidth(true);
    for (TExportType Type : {expPdf, expHtml, expCsv}) {
        SCOPED_TRACE(int(Type));
        Build(Type);
        int Checked = 0;
        for (const TCell &Cell : Cells()) {
            auto *Memo = dynamic_cast<TfrxMemoView *>(Cell.View);
            if (!Memo || !Memo->IsDataField() || Cell.Name == "memoSummary")
                continue;
            ++Checked;
            EXPECT_LE(Memo->CalcWidth(), Memo->Width + 1e-6) << Cell.Text.toStdString();
        }
        EXPECT_GE(Checked, 20);
        // A column's width is whole millimetres, apart from the first column's allowances and HTML's icon
        // allowance.
        const double Size = WidthCalculator->GetWidth(sokSize) / frUnitsPerMM;
        if (Type != expHtml) {
            EXPECT_NEAR(Size, std::round(Size), 1e-9);
        }
        EXPECT_GT(Size, 0);
        Generator.reset();
    }
}

TEST_F(ReportGeneratorTest, FormattedDatesAndNumbersAndTheTitlesDateAreLaidOutAsUnits)
{
    // An Arabic locale's dates carry marks of direction and a day period of its script: laid out with the text
    // around them they would be torn apart.
    InitFormatSettings(QLocale(QStringLiteral("ar_EG")));
    Profile->Columns().Clear();
    for (TFileProperty Kind : {sokName, sokModificationDate, sokSize, sokNumbering, sokExtension})
        Profile->Columns().Add(Kind);
    TTitleInfo &Title = *Profile->PeInfoDict().PeInfoTitle();
    Title.SetChecked(true);
    Title.SetPrefix(QStringLiteral("> "));
    Title.SetHeadLine(QStringLiteral("Liste"));
    Title.SetShowDate(true);
    Title.SetShowSummary(true);
    for (TExportType Type : {expPdf, expCsv}) {
        SCOPED_TRACE(int(Type));
        Build(Type);
        int Values = 0, Texts = 0;
        bool TitleSeen = false;
        for (const TCell &Cell : Cells()) {
            auto *Memo = dynamic_cast<TfrxMemoView *>(Cell.View);
            if (!Memo)
                continue;
            SCOPED_TRACE(Cell.Name.toStdString() + ": " + Cell.Text.toStdString());
            if (Cell.Band == "ReportTitle1") {
                // The date alone, on the title's second line; the head line and the summary are text.
                ASSERT_EQ(Memo->Units.size(), 1);
                const TfrxTextUnit Unit = Memo->Units[0];
                ASSERT_EQ(Unit.Line, 1);
                const QString Line = Memo->Memo[Unit.Line];
                EXPECT_EQ(Line.left(Unit.Start), QStringLiteral("> Erstellt am "));
                EXPECT_EQ(Unit.Start + Unit.Length, Line.size());
                TDateTime Date = NoDateTime;
                EXPECT_TRUE(TryStrToDateTime(Line.mid(Unit.Start, Unit.Length), Date));
                EXPECT_TRUE(Line.contains(QChar(0x200F)));
                TitleSeen = true;
            } else if (Memo->IsDataField() && Cell.Name != "memoSummary") {
                const int Column = Cell.Name.mid(Cell.Name.startsWith("memoMaster") ? 10 : 11).toInt();
                if (Column == 2 || Column == 3 || Column == 4) {
                    EXPECT_EQ(Memo->Units, QVector<TfrxTextUnit>{TfrxTextUnit()});
                    ++Values;
                } else {
                    EXPECT_TRUE(Memo->Units.isEmpty());
                    ++Texts;
                }
            }
        }
        EXPECT_TRUE(TitleSeen);
        EXPECT_GE(Values, 9);
        EXPECT_GE(Texts, 6);
        Generator.reset();
    }
}

// Without a preview, a CSV report's widths are measured only as far as the file's bytes depend on them; the
// file comes out byte for byte as it does with every cell measured.
TEST_F(ReportGeneratorTest, CsvIsTheSameWhetherOrNotEveryCellIsMeasured)
{
    // Three levels below R, names from one letter to a long one with umlauts and spaces, a folder without
    // files, and a single file alone in its folder.
    const QStringList Folders = {
        Root, Root + "/Sub", Root + "/Sub/Deeper", Root + "/Sub/Deeper/Deepest", Root + "/Empty", Root + "/One"};
    const QStringList Files = {Root + "/a.txt",
                               Root + "/b.pdf",
                               Root + "/Sub/a rather long file name for the widths.txt",
                               Root + "/Sub/Deeper/x",
                               Root + QString::fromUtf8("/Sub/Deeper/Grüße aus Köln, über Straßen und Flüsse.dat"),
                               Root + "/Sub/Deeper/Deepest/mid-length name.csv",
                               Root + "/One/only.bin"};
    for (const QString &Folder : Folders)
        QDir().mkpath(Folder);
    for (int i = 0; i < Files.size(); ++i)
        Write(Files[i], i * 997);

    struct TCase {
        const char *Name;
        std::vector<TFileProperty> Columns; // empty: the profile's own
        bool Title = true, Header = true, FolderRows = true, FileRows = true, Summary = false, Icons = false;
        int Indent = 0;
        bool OneFile = false;
        // The measuring stops early, so the columns come out narrower than fully measured.
        bool Narrower = false;
    };
    const std::vector<TFileProperty> Wide = {sokFullPath, sokName, sokPath, sokSize, sokModificationDate};
    const TCase Cases[] = {
        {"profile's columns", {}},
        {"wide columns under a title", Wide, true, true, true, true, false, false, 0, false, true},
        {"no title", {sokName, sokSize}, false, true, true, true, false, false, 0, false, true},
        // The columns stay narrower than the narrowest paper: the title reaches past them.
        {"narrow columns under a title", {sokSize, sokExtension}},
        {"no header, an empty column, title", {sokName, sokAudioArtist, sokSize}, true, false},
        {"no header, an empty column, no title", {sokAudioArtist, sokName, sokAudioArtist}, false, false},
        {"no header, only empty columns", {sokAudioArtist, sokPdfAuthor}, true, false},
        {"icons, indent and summary", Wide, true, true, true, true, true, true, 10},
        {"summary without folder rows", {sokName, sokSize}, true, true, false, true, true},
        {"folders only", {sokName, sokPath, sokSize}, true, true, true, false},
        {"one file", {sokName, sokPath}, true, true, true, true, true, false, 0, true},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TProfile Fresh;
        Profile->Assign(Fresh);
        if (!C.Columns.empty()) {
            Profile->Columns().Clear();
            for (TFileProperty Kind : C.Columns)
                Profile->Columns().Add(Kind);
        }
        TPeInfoDict &Pe = Profile->PeInfoDict();
        Pe.PeInfoTitle()->SetChecked(C.Title);
        // The two files are written at different times: a title that names the time could differ.
        Pe.PeInfoTitle()->SetShowDate(false);
        Pe.PeInfoColumnHeader()->SetChecked(C.Header);
        Pe.PeInfoFolderInfo()->SetChecked(C.FolderRows);
        Pe.PeInfoFileInfo()->SetChecked(C.FileRows);
        Pe.PeInfoFolderSummary()->SetChecked(C.Summary);
        Pe.PeInfoFolderInfo()->SetShowIcon(C.Icons);
        Pe.PeInfoFileInfo()->SetShowIcon(C.Icons);
        Profile->SetIndent(C.Indent);
        Profile->SetExportType(expCsv);
        SourceInfoRoot->Clear();
        if (C.OneFile) {
            SourceInfoRoot->AddFolder(Root + "/One");
            SourceInfoRoot->AddFile(Root + "/One/only.bin");
        } else {
            for (const QString &Folder : Folders)
                SourceInfoRoot->AddFolder(Folder);
            for (const QString &File : Files)
                SourceInfoRoot->AddFile(File);
        }
        Profile->Filter().Update();

        auto Export = [&](bool AShort, double &AColumnsWidth) {
            WidthCalculator->SetShortCsvPass(AShort);
            Generator = std::make_unique<TReportGenerator>(&Report, &Dialog);
            Generator->GenerateReport();
            AColumnsWidth = Profile->Columns().GetTotalColumnsWidth();
            const QString File = Dir.filePath(AShort ? "short.csv" : "full.csv");
            EXPECT_TRUE(Generator->ExportReport(File, TReportGenerator::otgFile));
            Generator.reset();
            QFile Out(File);
            EXPECT_TRUE(Out.open(QIODevice::ReadOnly));
            return Out.readAll();
        };
        double FullWidth = 0, ShortWidth = 0;
        const QByteArray Full = Export(false, FullWidth);
        const QByteArray Short = Export(true, ShortWidth);
        EXPECT_EQ(Short, Full);
        EXPECT_FALSE(Full.trimmed().isEmpty());
        if (C.Narrower) {
            EXPECT_LT(ShortWidth, FullWidth);
        } else {
            EXPECT_LE(ShortWidth, FullWidth);
        }
    }
    WidthCalculator->SetShortCsvPass(std::nullopt);
}

TEST_F(ReportGeneratorTest, ExportWithThePreviewOffBuildsExportsAndBuildsAgain)
{
    Settings->SetRealtimePreview(false);
    Build(expTxt);
    TBuildCounter Counter;
    const QString File = Dir.path() + "/out.txt";
    EXPECT_TRUE(Generator->ExportReport(File, TReportGenerator::otgFile));
    EXPECT_EQ(Counter.Builds, 2);
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Out.readAll()).contains("b.pdf"));
}

TEST_F(ReportGeneratorTest, ExportAskedForDuringABuildWaitsForAWholeReport)
{
    Build(expTxt);
    const QString File = Dir.path() + "/during.txt";
    bool Asked = false, Answer = true;
    Report.OnProgress = [&](int) {
        if (!Asked) {
            Asked = true;
            Answer = Generator->ExportReport(File, TReportGenerator::otgClipboard);
        }
    };
    Generator->GenerateReport();
    Report.OnProgress = nullptr;
    ASSERT_TRUE(Asked);
    EXPECT_FALSE(Answer);
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_FALSE(Generator->Complete());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(File));
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(Out.readAll());
    EXPECT_TRUE(Text.contains("a rather long file name")) << Text.toStdString();
    EXPECT_TRUE(Text.contains(Profile->PeInfoDict().PeInfoFooter()->FooterText()));
    EXPECT_TRUE(Generator->Complete());
}

// What the caller of an export hears once it has ended.
struct TExportOutcome {
    int Calls = 0;
    bool Exported = false;
    QStringList Errors;
    TReportGenerator::TExportDone Done()
    {
        return [this](bool AExported, const QStringList &AErrors) {
            ++Calls;
            Exported = AExported;
            Errors = AErrors;
        };
    }
};

// Lets the deferred calls run (each may have to wait once more for a build it interrupts).
void RunDeferred(const TExportOutcome &AOutcome)
{
    for (int I = 0; I < 20 && AOutcome.Calls == 0; ++I) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool IsWholePdf(const QString &AFileName)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Bytes = File.readAll();
    return Bytes.startsWith("%PDF-") && Bytes.trimmed().endsWith("%%EOF");
}

TEST_F(ReportGeneratorTest, AnExportRunsToItsEndAndSucceedsWhateverTheWindowAsksForMeanwhile)
{
    // While the pages are written the window's events come in: the preview asks for a new build (the bus
    // message that stops a build, then the build itself) and a second export is asked for. Neither stops the
    // export under way nor changes what it reports; the second one runs afterwards.
    Build(expPdf);
    const QString First = Dir.path() + "/first.pdf", Second = Dir.path() + "/second.pdf";
    TExportOutcome FirstOutcome, SecondOutcome;
    bool Asked = false, SecondAnswer = true;
    Report.OnProgress = [&](int) {
        if (Asked)
            return;
        Asked = true;
        Generator->OnMessage(TMsgInfo{msgAbortReport, {}});
        Generator->GenerateReport();
        SecondAnswer = Generator->ExportReport(Second, TReportGenerator::otgFile, eefReplace, SecondOutcome.Done());
    };
    EXPECT_TRUE(Generator->ExportReport(First, TReportGenerator::otgFile, eefReplace, FirstOutcome.Done()));
    ASSERT_TRUE(Asked);
    EXPECT_EQ(FirstOutcome.Calls, 1);
    EXPECT_TRUE(FirstOutcome.Exported);
    EXPECT_TRUE(FirstOutcome.Errors.isEmpty()) << FirstOutcome.Errors.join('\n').toStdString();
    EXPECT_TRUE(IsWholePdf(First));
    EXPECT_FALSE(SecondAnswer);
    EXPECT_EQ(SecondOutcome.Calls, 0);

    RunDeferred(SecondOutcome);
    Report.OnProgress = nullptr;
    EXPECT_EQ(SecondOutcome.Calls, 1);
    EXPECT_TRUE(SecondOutcome.Exported);
    EXPECT_TRUE(IsWholePdf(Second));
    // The preview is built again and shown once the exports are over.
    EXPECT_TRUE(Generator->Complete());
}

TEST_F(ReportGeneratorTest, AnExportAskedForDuringABuildSaysHowItEndedOnceItHasRun)
{
    struct TCase {
        const char *Name;
        bool Written;
    };
    for (const TCase Case : {TCase{"/done.pdf", true}, TCase{"/missing/folder/done.pdf", false}}) {
        SCOPED_TRACE(Case.Name);
        Build(expPdf);
        const QString File = Dir.path() + QString::fromUtf8(Case.Name);
        TExportOutcome Outcome;
        bool Asked = false;
        Report.OnProgress = [&](int) {
            if (!Asked) {
                Asked = true;
                EXPECT_FALSE(Generator->ExportReport(File, TReportGenerator::otgFile, eefReplace, Outcome.Done()));
            }
        };
        Generator->GenerateReport();
        ASSERT_TRUE(Asked);
        EXPECT_EQ(Outcome.Calls, 0);
        RunDeferred(Outcome);
        Report.OnProgress = nullptr;
        ASSERT_EQ(Outcome.Calls, 1);
        EXPECT_EQ(Outcome.Exported, Case.Written);
        EXPECT_EQ(IsWholePdf(File), Case.Written);
        if (!Case.Written) {
            // The writer's own reason, naming the file, not the general "not exported".
            ASSERT_EQ(Outcome.Errors.size(), 1);
            EXPECT_TRUE(Outcome.Errors.first().contains(File)) << Outcome.Errors.first().toStdString();
            EXPECT_EQ(Generator->ExportErrors(), Outcome.Errors);
        }
        Generator.reset();
    }
}

TEST_F(ReportGeneratorTest, AbortedReportIsBuiltAgainBeforeItIsExported)
{
    Build(expTxt);
    Report.OnProgress = [&](int) { Generator->OnMessage(TMsgInfo{msgAbortReport, {}}); };
    Generator->GenerateReport();
    Report.OnProgress = nullptr;
    EXPECT_TRUE(Generator->Aborted());
    EXPECT_FALSE(Generator->Complete());
    TBuildCounter Counter;
    const QString File = Dir.path() + "/after.txt";
    EXPECT_TRUE(Generator->ExportReport(File, TReportGenerator::otgFile));
    EXPECT_EQ(Counter.Builds, 2);
}

// A page whose margins leave less room than one line of the file rows, across or down a page of fixed height,
// would print blank pages: it is refused for export and print with a reason naming the paper and the margins,
// nothing is written and an older file stays. Outputs without pages never use the margins.
TEST_F(ReportGeneratorTest, APageWithoutRoomForALineIsRefusedForExportAndPrint)
{
    struct TCase {
        const char *Name;
        TExportType Type;
        TPrinterOrientation Orientation;
        int Left, Right, Top, Bottom;
        bool Refused;
    };
    const TCase Cases[] = {
        {"left and right wider than A4", expPdf, poPortrait, 150, 100, 10, 10, true},
        {"top and bottom taller than A4", expPdf, poPortrait, 10, 10, 150, 150, true},
        {"one millimetre down", expPdf, poPortrait, 10, 10, 286, 10, true},
        {"one millimetre across", expPdf, poPortrait, 199, 10, 10, 10, true},
        {"margins far beyond any paper", expPdf, poPortrait, 99999, 99999, 99999, 99999, true},
        {"A4 turned: 210 mm down", expPdf, poLandscape, 10, 10, 100, 110, true},
        {"a spreadsheet's page across", expXls, poPortrait, 150, 100, 10, 10, true},
        {"one line down and across", expPdf, poPortrait, 100, 100, 137, 140, false},
        {"A4 turned: 297 mm across", expPdf, poLandscape, 140, 140, 10, 10, false},
        {"a spreadsheet's page runs on down", expXls, poPortrait, 10, 10, 99999, 10, false},
        {"a list without pages", expCsv, poPortrait, 99999, 99999, 99999, 99999, false},
        {"a text without pages", expTxt, poPortrait, 99999, 99999, 99999, 99999, false},
    };
    Options->SetOpenAfterExport(false);
    Scan();
    Generator = std::make_unique<TReportGenerator>(&Report, &Dialog);
    const QString File = Dir.filePath(QStringLiteral("older.out"));
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        Profile->SetExportType(C.Type);
        Profile->Page().SetOrientation(C.Orientation);
        TPageMargins &M = Profile->Page().Margins();
        M.SetLeft(C.Left);
        M.SetRight(C.Right);
        M.SetTop(C.Top);
        M.SetBottom(C.Bottom);
        const QString Reason = PageWithoutRoomText();
        EXPECT_EQ(Reason.isEmpty(), !C.Refused) << Reason.toStdString();
        {
            QFile Older(File);
            ASSERT_TRUE(Older.open(QIODevice::WriteOnly));
            Older.write("older");
        }
        TExportOutcome Outcome;
        EXPECT_EQ(Generator->ExportReport(File, TReportGenerator::otgFile, eefReplace, Outcome.Done()), !C.Refused);
        ASSERT_EQ(Outcome.Calls, 1);
        QFile Written(File);
        ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
        EXPECT_EQ(Written.readAll() == "older", C.Refused);
        if (!C.Refused)
            continue;
        EXPECT_EQ(Outcome.Errors, QStringList{Reason});

        TMessageBoxRecorder Boxes;
        Dialog.Shown = 0;
        Messenger->InformReceivers(msgPrintReport);
        EXPECT_EQ(Dialog.Shown, 0);
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].DlgType, mtError);
        EXPECT_EQ(Boxes.Boxes[0].Text, Reason);
    }
}

TEST_F(ReportGeneratorTest, ThePageWithoutRoomIsNamedWithItsPaperAndMarginsInTheOptionsUnit)
{
    Profile->SetExportType(expPdf);
    Profile->Page().Margins().SetLeft(150);
    Profile->Page().Margins().SetRight(100);
    EXPECT_EQ(PageWithoutRoomText(), QStringLiteral("Zwischen den Seitenrändern bleibt kein Platz für eine Zeile "
                                                    "(Papier: 210 × 297 mm; Ränder links, rechts, oben, unten: "
                                                    "150, 100, 10, 10 mm)."));
    // The same page in points (A4 is 595.3 × 841.9 pt), and a custom paper as entered.
    Options->SetTypeUnit(typPoint);
    Profile->Page().UpdateValues(typMillimeter, typPoint);
    const QString Points = PageWithoutRoomText();
    EXPECT_TRUE(Points.contains(QStringLiteral("Papier: 595") + FormatSettings().DecimalSeparator +
                                QStringLiteral("3 × 841") + FormatSettings().DecimalSeparator +
                                QStringLiteral("9 Pkt.; ")))
        << Points.toStdString();
    EXPECT_TRUE(Points.endsWith(QStringLiteral(": 425, 283, 28, 28 Pkt.)."))) << Points.toStdString();
    Options->SetTypeUnit(typInch);
    Profile->Page().SetPaperSize(PaperSizeCustom);
    Profile->Page().SetPaperWidth(6);
    Profile->Page().SetPaperHeight(8);
    Profile->Page().Margins().SetAllValuesTo(3);
    EXPECT_TRUE(PageWithoutRoomText().contains(QStringLiteral("Papier: 6 × 8 \"; ")))
        << PageWithoutRoomText().toStdString();
}

TEST_F(ReportGeneratorTest, PrintDialogCancelledPrintsNothingAndDoesNotRebuild)
{
    Build(expPdf);
    TBuildCounter Counter;
    Dialog.Answer = false;
    Messenger->InformReceivers(msgPrintReport);
    EXPECT_EQ(Dialog.Shown, 1);
    EXPECT_EQ(Counter.Builds, 0);
    EXPECT_TRUE(Report.PrintOptions.PageNumbers.isEmpty());
}

TEST_F(ReportGeneratorTest, PrintTakesTheDialogsChoices)
{
    Profile->Page().SetOrientation(poLandscape);
    Build(expPdf);
    Dialog.Answer = true;
    Messenger->InformReceivers(msgPrintReport);
    EXPECT_EQ(Report.PrintOptions.Printer, "nowhere");
    EXPECT_EQ(Report.PrintOptions.Copies, 2);
    EXPECT_EQ(Report.PrintOptions.PageNumbers, "2");
    EXPECT_EQ(Report.PrintOptions.Duplex, dmHorizontal);
    EXPECT_FALSE(Report.PrintOptions.ShowDialog);
}

// Prints through the print dialog the preview page owns. Its printer is set up here as a user sets it in the
// dialog, and the dialog is accepted as it shows that printer.
class ReportGeneratorPrintTest : public ReportGeneratorTest {
protected:
    void SetUp() override
    {
        ReportGeneratorTest::SetUp();
        // Yellow every other row, so a page shows whether it was printed in colour.
        Profile->PeInfoDict().PeInfoFileInfo()->Display().SetAlternateBgColor(0x00FFFF);
        Profile->SetExportType(expPdf);
        ScanMany(150);
        Generator = std::make_unique<TReportGenerator>(&Report, &PrintDialog);
        Generator->GenerateReport();
        ASSERT_TRUE(Generator->Complete());
        ASSERT_GE(Report.PreviewPages()->Count(), 3);
        for (int Page = 0; Page < Report.PreviewPages()->Count(); ++Page)
            for (const TCell &Cell : Cells(Page))
                if (Cell.Name == "memoDetails1") {
                    FirstNames << Cell.Text;
                    break;
                }
        ASSERT_EQ(FirstNames.size(), Report.PreviewPages()->Count());
    }

    // Asks for printing as the menu does and accepts the dialog; whether it was shown.
    bool PrintAccepted()
    {
        TModalAnswer<QPrintDialog> Answer([](QPrintDialog *AShown) { AShown->accept(); });
        Messenger->InformReceivers(msgPrintReport);
        return Answer.Answered();
    }

    // The first file named on each page of a printed PDF. The printed text map gives a ligature glyph as its
    // ligature character ("ﬁ"), which the compatibility folding of a viewer's search turns back into letters.
    static QStringList PrintedFirstNames(const QString &AFile)
    {
        QStringList Names;
        const int Count = ToolOutput(QStringLiteral("pdfinfo"), {AFile})
                              .section(QRegularExpression(QStringLiteral("Pages:\\s+")), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .toInt();
        for (int Page = 1; Page <= Count; ++Page) {
            const QString Number = QString::number(Page);
            const QString Text =
                ToolOutput(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), Number, QStringLiteral("-l"), Number, AFile, QStringLiteral("-")});
            Names << QRegularExpression(QStringLiteral("file \\d{3}\\.txt"))
                         .match(Text.normalized(QString::NormalizationForm_KC))
                         .captured();
        }
        return Names;
    }

    // The pixels of a printed page that are neither grey, black nor white.
    static int ColouredPixels(const QString &AFile, const QString &APng)
    {
        ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), AFile, APng});
        const QImage Page = QImage(APng + ".png").convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(Page.isNull());
        int Count = 0;
        for (int Y = 0; Y < Page.height(); ++Y)
            for (int X = 0; X < Page.width(); ++X) {
                const QRgb P = Page.pixel(X, Y);
                Count += std::max({qRed(P), qGreen(P), qBlue(P)}) - std::min({qRed(P), qGreen(P), qBlue(P)}) > 40;
            }
        return Count;
    }

    TZYQPrintDialog PrintDialog;
    QStringList FirstNames; // of the report's pages
};

TEST_F(ReportGeneratorPrintTest, PrintingToAFileDoesWhatTheDialogSays)
{
    const QStringList &N = FirstNames;
    const struct {
        const char *Name;
        bool Range;
        int From, To;
        QPrinter::PageOrder Order;
        int Copies;
        bool Collate;
        QPrinter::ColorMode Colour;
        QStringList Pages; // the report pages' first names in printing order
    } Cases[] = {
        {"all", false, 0, 0, QPrinter::FirstPageFirst, 1, true, QPrinter::Color, N},
        {"range", true, 2, 3, QPrinter::FirstPageFirst, 1, true, QPrinter::Color, {N[1], N[2]}},
        {"reversed", false, 0, 0, QPrinter::LastPageFirst, 1, true, QPrinter::GrayScale,
         QStringList(N.rbegin(), N.rend())},
        {"reversed range", true, 1, 2, QPrinter::LastPageFirst, 1, true, QPrinter::Color, {N[1], N[0]}},
        {"copies", true, 2, 3, QPrinter::FirstPageFirst, 2, true, QPrinter::Color, {N[1], N[2], N[1], N[2]}},
        {"copies uncollated", true, 2, 3, QPrinter::LastPageFirst, 2, false, QPrinter::Color, {N[2], N[2], N[1], N[1]}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QPrinter *Printer = PrintDialog.Printer();
        const QString File = Dir.filePath(QString::fromLatin1(C.Name) + ".pdf");
        Printer->setOutputFormat(QPrinter::PdfFormat);
        Printer->setOutputFileName(File);
        Printer->setPrintRange(C.Range ? QPrinter::PageRange : QPrinter::AllPages);
        Printer->setFromTo(C.Range ? C.From : 0, C.Range ? C.To : 0);
        Printer->setPageOrder(C.Order);
        Printer->setCopyCount(C.Copies);
        Printer->setCollateCopies(C.Collate);
        Printer->setColorMode(C.Colour);
        TMessageBoxRecorder Boxes;
        ASSERT_TRUE(PrintAccepted());
        EXPECT_TRUE(Boxes.Boxes.isEmpty());
        ASSERT_TRUE(QFile::exists(File));
        EXPECT_EQ(PrintedFirstNames(File), C.Pages);
        EXPECT_EQ(ColouredPixels(File, Dir.filePath(QString::fromLatin1(C.Name))) > 0, C.Colour == QPrinter::Color);
        // The report stays for the preview.
        EXPECT_TRUE(Generator->Complete());
        EXPECT_EQ(Report.PreviewPages()->Count(), N.size());
    }
}

TEST_F(ReportGeneratorPrintTest, APrinterThatCannotBeginSaysWhyAndTheReportStays)
{
    QPrinter *Printer = PrintDialog.Printer();
    Printer->setOutputFormat(QPrinter::PdfFormat);
    const QString File = Dir.filePath("missing/folder/list.pdf");
    Printer->setOutputFileName(File);
    TMessageBoxRecorder Boxes;
    ASSERT_TRUE(PrintAccepted());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].DlgType, mtError);
    EXPECT_TRUE(Boxes.Boxes[0].Text.contains(QDir::toNativeSeparators(File))) << Boxes.Boxes[0].Text.toStdString();
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_FALSE(QDir(Dir.filePath("missing")).exists());
    EXPECT_TRUE(Generator->Complete());
    EXPECT_EQ(Report.PreviewPages()->Count(), FirstNames.size());
}

TEST_F(ReportGeneratorTest, SchedulerBuildsOnlyWithThePreviewOnAndMarksTheActionEitherWay)
{
    Build(expTxt);
    for (bool Realtime : {false, true}) {
        Settings->SetRealtimePreview(Realtime);
        TBuildCounter Counter;
        ActionStates->GenerateReport.MarkAsPlanned();
        ActionStates->SetActionToExecute(ActionStates->GenerateReport.Description());
        Generator->OnStateChanged();
        ActionStates->SetActionToExecute(QString());
        EXPECT_EQ(Counter.Builds, Realtime ? 1 : 0);
        EXPECT_FALSE(ActionStates->GenerateReport.IsRunning());
        EXPECT_FALSE(ActionStates->GenerateReport.NeedsUpdate());
    }
}

// Renders the first page of a PDF report with icons and indentation for a person to look at.
TEST_F(ReportGeneratorTest, RenderedPageShowsIconsAndIndentation)
{
    Profile->SetIndent(15);
    Profile->PeInfoDict().PeInfoFileInfo()->SetShowIcon(true);
    Profile->PeInfoDict().PeInfoFolderInfo()->SetShowIcon(true);
    Profile->PeInfoDict().PeInfoFileInfo()->Display().SetAlternateBgColor(0xF0E0D0);
    Messenger->InformReceivers(msgProfileLoaded);
    ActionStates->SetActionToExecute(ActionStates->UpdateFileIcons.Description());
    ExtImages->OnStateChanged();
    ActionStates->SetActionToExecute(QString());
    Build(expPdf);
    const TfrxReportPage *Page = Report.PreviewPages()->Page(0);
    ASSERT_NE(Page, nullptr);
    int Pictures = 0;
    for (const TCell &Cell : Cells())
        if (auto *Picture = dynamic_cast<TfrxPictureView *>(Cell.View); Picture && Cell.Name != "_pagebackground") {
            ++Pictures;
            ASSERT_FALSE(Picture->Picture.isNull());
            EXPECT_EQ(Picture->Picture.width(), std::lround(Picture->Width));
            EXPECT_EQ(Picture->Picture.height(), Picture->Picture.width());
        }
    EXPECT_EQ(Pictures, 5);
    const double Scale = 2;
    QImage Image(int(Page->Width * Scale), int(Page->Height * Scale / 3), QImage::Format_ARGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    frxDrawPage(&Painter, *Page, Scale);
    Painter.end();
    // Kept for a look where QUILLON_REPORT_PNG_DIR points, otherwise in the test's own folder.
    const char *Keep = std::getenv("QUILLON_REPORT_PNG_DIR");
    const QString Folder = Keep ? QString::fromLocal8Bit(Keep) : Dir.path();
    EXPECT_TRUE(Image.save(QDir(Folder).filePath("report-icons-indent.png")));
}

// The icons and the rows' indentation in a PDF: Poppler's rendering at 96 dpi (a report unit a pixel) puts the
// ink of every icon where the preview paints it.
TEST_F(ReportGeneratorTest, PdfShowsTheIconsWhereThePreviewPaintsThem)
{
    Profile->SetIndent(15);
    Profile->PeInfoDict().PeInfoFileInfo()->SetShowIcon(true);
    Profile->PeInfoDict().PeInfoFolderInfo()->SetShowIcon(true);
    Messenger->InformReceivers(msgProfileLoaded);
    ActionStates->SetActionToExecute(ActionStates->UpdateFileIcons.Description());
    ExtImages->OnStateChanged();
    ActionStates->SetActionToExecute(QString());
    Build(expPdf);
    ASSERT_EQ(Report.PreviewPages()->Count(), 1);
    const TfrxReportPage *Page = Report.PreviewPages()->Page(0);
    ASSERT_NE(Page, nullptr);
    std::vector<QRect> Icons;
    for (const TCell &Cell : Cells())
        if (dynamic_cast<TfrxPictureView *>(Cell.View) && Cell.Name != "_pagebackground")
            Icons.push_back(QRectF(Cell.View->AbsLeft(), Cell.View->AbsTop(), Cell.View->Width, Cell.View->Height)
                                .toAlignedRect()
                                .adjusted(-2, -2, 2, 2));
    ASSERT_EQ(Icons.size(), 5u);

    QImage Preview(int(std::ceil(Page->Width)), int(std::ceil(Page->Height)), QImage::Format_RGB32);
    Preview.fill(Qt::white);
    {
        QPainter Painter(&Preview);
        frxDrawPreparedPage(&Painter, *Report.PreviewPages(), 0, 1.0);
    }
    TfrxPDFExport Writer;
    Writer.FileName = Dir.filePath("icons.pdf");
    ASSERT_TRUE(Report.Export(&Writer)) << Report.Errors.join('\n').toStdString();
    QProcess Render;
    Render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), Writer.FileName, Dir.filePath("icons")});
    ASSERT_TRUE(Render.waitForFinished(60000));
    const QImage Pdf = QImage(Dir.filePath("icons.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Pdf.isNull());
    if (const char *Keep = std::getenv("QUILLON_REPORT_PNG_DIR")) {
        Preview.save(QDir(QString::fromLocal8Bit(Keep)).filePath("icons-preview.png"));
        Pdf.save(QDir(QString::fromLocal8Bit(Keep)).filePath("icons-pdf.png"));
    }
    for (const QRect &Icon : Icons) {
        SCOPED_TRACE(Icon.left() * 1000 + Icon.top());
        double ShownInk = 0, WrittenInk = 0, ShownX = 0, WrittenX = 0, ShownY = 0, WrittenY = 0;
        for (int y = Icon.top(); y <= Icon.bottom(); ++y)
            for (int x = Icon.left(); x <= Icon.right(); ++x) {
                const double Shown = 255 - qGray(Preview.pixel(x, y)), Written = 255 - qGray(Pdf.pixel(x, y));
                ShownInk += Shown;
                WrittenInk += Written;
                ShownX += Shown * x;
                WrittenX += Written * x;
                ShownY += Shown * y;
                WrittenY += Written * y;
            }
        ASSERT_GT(ShownInk, 0);
        ASSERT_GT(WrittenInk, 0);
        EXPECT_NEAR(WrittenX / WrittenInk, ShownX / ShownInk, 1.0);
        EXPECT_NEAR(WrittenY / WrittenInk, ShownY / ShownInk, 1.0);
        EXPECT_NEAR(WrittenInk / ShownInk, 1.0, 0.25);
    }
}

} // namespace

// A list long enough for the column-width pass to let events in (it does so every few hundred rows).
class ReportGeneratorLongListTest : public ReportGeneratorTest {
protected:
    void BuildLongList()
    {
        Profile->Columns().Clear();
        for (TFileProperty Kind : {sokName, sokSize})
            Profile->Columns().Add(Kind)->SetAutoWidth(true);
        Profile->SetExportType(expTxt);
        ScanMany(700);
        Generator = std::make_unique<TReportGenerator>(&Report, &Dialog);
        Generator->GenerateReport();
        ASSERT_TRUE(Generator->Complete());
    }
};

TEST_F(ReportGeneratorLongListTest, AbortDuringTheColumnWidthsStopsTheBuildAndKeepsTheLastWidths)
{
    BuildLongList();
    const double NameWidth = WidthCalculator->GetWidth(sokName);
    ASSERT_GT(NameWidth, 0);
    // The first events handled by the new build come from its width pass: the build stops there, before
    // any band of it exists.
    Profile->Columns().FindColumn(sokName)->SetCustomCaption(QStringLiteral("A caption much wider than any file name"));
    QTimer::singleShot(0, [this] { Generator->OnMessage(TMsgInfo{msgAbortReport, {}}); });
    Generator->GenerateReport();
    EXPECT_TRUE(Generator->Aborted());
    EXPECT_FALSE(Generator->Complete());
    EXPECT_EQ(Template(), nullptr);
    EXPECT_EQ(WidthCalculator->GetWidth(sokName), NameWidth);

    // The next build runs through and measures the new caption.
    Generator->GenerateReport();
    EXPECT_TRUE(Generator->Complete());
    EXPECT_GT(WidthCalculator->GetWidth(sokName), NameWidth);
}

TEST_F(ReportGeneratorLongListTest, ExportAskedForDuringTheColumnWidthsRunsOnTheWholeReport)
{
    BuildLongList();
    const QString File = Dir.path() + "/during-widths.txt";
    bool Asked = false, Answer = true;
    QTimer::singleShot(0, [&] {
        Asked = true;
        Answer = Generator->ExportReport(File, TReportGenerator::otgClipboard);
    });
    Generator->GenerateReport();
    ASSERT_TRUE(Asked);
    EXPECT_FALSE(Answer);
    EXPECT_EQ(Template(), nullptr);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(Out.readAll());
    EXPECT_TRUE(Text.contains("file 000.txt"));
    EXPECT_TRUE(Text.contains("file 699.txt"));
    EXPECT_TRUE(Generator->Complete());
}

TEST_F(ReportGeneratorLongListTest, WidthsAskedForWhileEventsAreHandledAreTheOnesThatHold)
{
    BuildLongList();
    ASSERT_GT(WidthCalculator->GetWidth(sokSize), 0);
    // A page drops the size column while a width pass lets events in, and asks for the widths at once:
    // the widths that hold afterwards are those of the new column set, not the older pass's.
    int Pumped = 0;
    const bool Done = WidthCalculator->Calculate([&] {
        if (Pumped++ == 0) {
            Profile->Columns().Remove(sokSize);
            Messenger->InformReceivers(msgCalcColumnWidths);
        }
        return true;
    });
    EXPECT_TRUE(Done);
    EXPECT_GT(Pumped, 1);
    EXPECT_EQ(WidthCalculator->GetWidth(sokSize), 0);
    EXPECT_GT(WidthCalculator->GetWidth(sokName), 0);
}
