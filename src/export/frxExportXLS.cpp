/*
 * Writes the report as an .xls workbook. As a TfrxGridExport it collects the views onto the grid
 * matrix. Start sets up that matrix, StartPage keeps the first page's margins and orientation, and
 * ExportObject passes on texts, and pictures when asked. WriteDocument then builds the workbook
 * through TfrxExcel, which holds the application, workbook, sheet and one current range. FillSheet
 * fills it in this order: margins, row heights, column widths, named styles, each object's range
 * (style, merge, frame), and finally all texts in one call. The saved bytes go to the export file.
 */
#include "frxExportXLS.h"

#include "QEM.RTL.Translation.h"
#include "ReportEngine.h"
#include "Spreadsheet.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"

#include <QDir>

#include <stdexcept>

namespace {

// The messages are looked up by their own text: %s1 and %s2 are the places for the parameters, and
// RegisterXlsExportTexts enters these three texts in the language manager.
const char *const CTooManyRows = "Die Liste braucht %s1 Tabellenzeilen; eine XLS-Datei fasst höchstens 65536. "
                                 "Exportieren Sie die Liste als Excel-XML.";
const char *const CCannotBuild = "Die Arbeitsmappe %s1 konnte nicht erstellt werden: %s2";
const char *const CSheetName = "Tabelle1";

// With a language manager the text is its key and the manager fills the parameters; without one
// they are put in directly, so CCannotBuild with "a.xls" and "x" reads with "a.xls" in place of
// %s1 and "x" in place of %s2.
QString Translated(const char *AText, const QString &AParam1 = QString(), const QString &AParam2 = QString())
{
    const QString Text = QString::fromUtf8(AText);
    if (LanguageManager)
        return LanguageManager->GetWithParam(Text, AParam1, AParam2);
    return QString(Text).replace(QLatin1String("%s1"), AParam1).replace(QLatin1String("%s2"), AParam2);
}

// Report units to the sheet's measures.
constexpr double CPixelsPerPoint = 1.315;
// Grid distances in pixels over 8 give column widths in characters: a 96-pixel column becomes 12;
// row distances over 1.315 give points, so 26.3 pixels become 20.
constexpr double CPixelsPerCharacter = 8;
// A page margin divided by this becomes points: 25.4 gives 72.
constexpr double CMillimetresPerPoint = 25.4 / 72;
// The last column a range may reach.
constexpr int CLastColumn = 255;

// haBlock becomes justified; a value outside the four cases falls back to left.
int HorizontalAlignment(TfrxHAlign AAlign)
{
    switch (AAlign) {
    case haLeft:
        return xlHAlignLeft;
    case haRight:
        return xlHAlignRight;
    case haCenter:
        return xlHAlignCenter;
    case haBlock:
        return xlHAlignJustify;
    }
    return xlHAlignLeft;
}

// A value outside the three cases falls back to top.
int VerticalAlignment(TfrxVAlign AAlign)
{
    switch (AAlign) {
    case vaTop:
        return xlVAlignTop;
    case vaBottom:
        return xlVAlignBottom;
    case vaCenter:
        return xlVAlignCenter;
    }
    return xlVAlignTop;
}

// The memo's lines as one cell text: no carriage returns, no line feeds at the end, at most as many characters as
// a cell holds (a character outside the basic plane is not split).
QString CellText(const QStringList &AMemo)
{
    QString Text = AMemo.join(QLatin1Char('\n'));
    Text.remove(QLatin1Char('\r'));
    while (Text.endsWith(QLatin1Char('\n')))
        Text.chop(1);
    // If the last unit kept would be a high surrogate, one unit fewer is kept so that its pair
    // stays whole.
    if (Text.size() > CXlMaxCellText)
        Text.truncate(Text.at(CXlMaxCellText - 1).isHighSurrogate() ? CXlMaxCellText - 1 : CXlMaxCellText);
    return Text;
}

// The progress of one of the fill's loops; a cancel in the window ends that loop.
class TFillProgress {
public:
    TFillProgress(TfrxProgress *AProgress, int ACount, const char *AMessageId) : FProgress(AProgress)
    {
        // The count sets the length of the bar; the message is looked up by its id.
        if (FProgress)
            FProgress->Execute(ACount, frxGet(QString::fromLatin1(AMessageId)), true, true);
    }
    // False once the user asked to stop.
    bool Step()
    {
        if (!FProgress)
            return true;
        // Stepping after a cancel keeps returning false, so each loop of the fill stops on its own
        // while the fill goes on.
        FProgress->Tick();
        return !FProgress->Terminated();
    }

private:
    TfrxProgress *FProgress;
};

} // namespace

// ---- TfrxExcel ---------------------------------------------------------------------------------------------

TfrxExcel::TfrxExcel() : FExcel(std::make_unique<TXlApplication>()) {}

TfrxExcel::~TfrxExcel() = default;

void TfrxExcel::OpenExcel(const QString &ASheetName)
{
    // If any step throws, the workbook counts as not open and the error is passed on; SetVisible
    // does nothing until the workbook is open.
    try {
        FExcel->ScreenUpdating = false;
        FExcel->DisplayAlerts = false;
        FWorkBook = &FExcel->AddWorkbook(ASheetName);
        FWorkSheet = &FWorkBook->Worksheets(1);
        FIsOpened = true;
    } catch (...) {
        FIsOpened = false;
        throw;
    }
}

void TfrxExcel::SetVisible(bool AVisible)
{
    if (!FIsOpened)
        return;
    FExcel->Visible = AVisible;
    FIsVisible = AVisible;
}

QString TfrxExcel::CellName(int x, int y)
{
    // Columns count from 1 and take at most two letters: 28 gives 28/26 = 1 ("A") and 28%26 = 2
    // ("B"), so "AB". 52 has remainder 0 and becomes (52/26 − 1) = "A" plus "Z", so "AZ". 255
    // gives "IU". The row number follows: (28, 3) is "AB3".
    auto Letter = [](int AIndex) { return QChar(char16_t(u'A' + AIndex - 1)); };
    QString Name;
    if (x <= 26)
        Name = Letter(x);
    else if (x % 26 != 0)
        Name = QString(Letter(x / 26)) + Letter(x % 26);
    else
        Name = QString(Letter(x / 26 - 1)) + QLatin1Char('Z');
    return Name + QString::number(y);
}

void TfrxExcel::SetRange(int x, int y, int dx, int dy)
{
    // Ranges are cut at column 255: x = 250 with dx = 10 gives dx = 5.
    if (x > CLastColumn)
        x = CLastColumn;
    if (x + dx > CLastColumn)
        dx = CLastColumn - x;
    // Keeping the former range here would give the next style, merge or frame to cells that are not meant.
    FRange.reset();
    if (dx <= 0 || dy <= 0 || !FWorkSheet)
        return;
    try {
        // A range the sheet refuses leaves FRange empty; callers check Range() before using it.
        FRange = std::make_unique<TXlRange>(FWorkSheet->Range(CellName(x, y), CellName(x + dx - 1, y + dy - 1)));
    } catch (const TXlError &) {
    }
}

void TfrxExcel::SetColSize(int x, double AWidth)
{
    // Only widths strictly between 0 and 256, and columns below 256, reach the sheet; anything
    // else, including NaN, is ignored.
    if (!(AWidth > 0 && AWidth < 256 && x < 256) || !FWorkSheet)
        return;
    try {
        FWorkSheet->SetColumnWidth(x, AWidth);
    } catch (const TXlError &) {
    }
}

void TfrxExcel::SetRowSize(int y, double AHeight)
{
    if (!(AHeight > 0) || !FWorkSheet)
        return;
    // Heights above CXlMaxRowHeight are capped; unlike the other setters, errors here are not
    // caught.
    FWorkSheet->SetRowHeight(y, std::min(AHeight, CXlMaxRowHeight));
}

void TfrxExcel::MergeCells()
{
    if (FRange)
        FRange->SetMergeCells(true);
}

void TfrxExcel::SetCellFrame(int AFrameTyp)
{
    if (!FRange)
        return;
    // The left and right sides go through the range's Cells(), the top and bottom through the
    // range itself.
    if (AFrameTyp & ftLeft)
        FRange->Cells().SetBorderLineStyle(xlEdgeLeft, xlContinuous);
    if (AFrameTyp & ftRight)
        FRange->Cells().SetBorderLineStyle(xlEdgeRight, xlContinuous);
    if (AFrameTyp & ftTop)
        FRange->SetBorderLineStyle(xlEdgeTop, xlContinuous);
    if (AFrameTyp & ftBottom)
        FRange->SetBorderLineStyle(xlEdgeBottom, xlContinuous);
}

void TfrxExcel::SetPageMargin(double ALeft, double ARight, double ATop, double ABottom,
                              TPrinterOrientation AOrientation)
{
    if (!FWorkSheet)
        return;
    TXlPageSetup &Setup = FWorkSheet->PageSetup();
    Setup.LeftMargin = ALeft;
    Setup.RightMargin = ARight;
    Setup.TopMargin = ATop;
    Setup.BottomMargin = ABottom;
    Setup.Orientation = AOrientation == poLandscape ? xlLandscape : xlPortrait;
}

// ---- TfrxXLSExport -----------------------------------------------------------------------------------------

TfrxXLSExport::TfrxXLSExport() : TfrxGridExport(gsReport) {}

TfrxXLSExport::~TfrxXLSExport() = default;

QString TfrxXLSExport::GetDescription() { return frxGet(QStringLiteral("XlsOLEexport")); }

bool TfrxXLSExport::Start()
{
    if (!TfrxGridExport::Start())
        return false;
    // Only the first page of a run sets the sheet's margins and orientation; Start rearms that.
    FFirstPage = true;
    TfrxIEMatrix &Matrix = Grid();
    Matrix.DotMatrix = Report && Report->DotMatrix;
    Matrix.ShowProgress = ShowProgress;
    Matrix.MaxCellHeight = 537.835;
    Matrix.BackgroundImage = false;
    // The background is exported only together with empty lines.
    Matrix.Background = Background && EmptyLines;
    Matrix.RichText = !ExportEMF;
    Matrix.PlainRich = !ExportEMF;
    // With Wysiwyg the grid allows 0.5 units of inaccuracy; otherwise 10.
    Matrix.Inaccuracy = Wysiwyg ? 0.5 : 10;
    Matrix.RotatedAsImage = false;
    Matrix.DeleteHTMLTags = true;
    Matrix.Printable = ExportNotPrintable;
    Matrix.EmptyLines = EmptyLines;
    Matrix.EMFPictures = ExportEMF;
    // The rest as the grid starts out: pictures as pictures, texts as written, frames as drawn.
    Matrix.Images = true;
    Matrix.WrapText = false;
    Matrix.FramesOptimization = false;
    Matrix.AreaFill = false;
    Matrix.CropAreaFill = false;
    return true;
}

void TfrxXLSExport::StartPage(TfrxReportPage *APage, int AIndex)
{
    TfrxGridExport::StartPage(APage, AIndex);
    if (!FFirstPage)
        return;
    if (APage) {
        FPageLeft = APage->LeftMargin;
        FPageTop = APage->TopMargin;
        FPageBottom = APage->BottomMargin;
        FPageRight = APage->RightMargin;
        FPageOrientation = APage->Orientation();
    }
    FFirstPage = false;
}

void TfrxXLSExport::ExportObject(TfrxComponent *AObj)
{
    auto *View = dynamic_cast<TfrxView *>(AObj);
    // The page background view never becomes a cell.
    if (!View || View->Name == QLatin1String("_pagebackground"))
        return;
    if (!View->Printable && !ExportNotPrintable)
        return;
    // Texts always go on to the grid; other views only with ExportPictures.
    if (dynamic_cast<TfrxMemoView *>(View) || ExportPictures)
        TfrxGridExport::ExportObject(AObj);
}

void TfrxXLSExport::WriteDocument()
{
    // The matrix's Height row positions bound Height − 1 rows, and that count is checked before
    // anything is built.
    TfrxIEMatrix &Matrix = Grid();
    // An .xls sheet cannot hold more rows; writing a cut workbook would lose the rest without a word.
    if (Matrix.Height() - 1 > CXlMaxRows)
        throw std::runtime_error(Translated(CTooManyRows, QString::number(Matrix.Height() - 1)).toStdString());

    TfrxExcel Excel;
    Excel.OpenExcel(Translated(CSheetName));
    // The sheet's name is the translated CSheetName.
    Excel.Excel().ActiveWindow().SetDisplayGridlines(GridLines);
    FillSheet(Excel);
    // A1 ends up as the selected cell.
    Excel.SetRange(1, 1, 1, 1);
    if (Excel.Range())
        Excel.Range()->Select();
    if (OpenAfterExport)
        Excel.SetVisible(true);
    QByteArray Bytes;
    try {
        // A failed save becomes a runtime_error that names the file in native form and gives the
        // library's message.
        Bytes = Excel.WorkBook()->SaveAs(xlWorkbookNormal);
    } catch (const TXlError &E) {
        throw std::runtime_error(
            Translated(CCannotBuild, QDir::toNativeSeparators(File().FileName()), QString::fromUtf8(E.what()))
                .toStdString());
    }
    // Screen updating and alerts were switched off in OpenExcel and are switched back on here.
    Excel.Excel().ScreenUpdating = true;
    Excel.Excel().DisplayAlerts = true;
    // A write error is passed on: the file is then dropped and the run reports it.
    File().Write(Bytes);
}

void TfrxXLSExport::FillSheet(TfrxExcel &AExcel)
{
    TfrxIEMatrix &Matrix = Grid();
    TfrxProgress *Progress = ShowProgress && Report ? Report->Progress() : nullptr;
    const int Width = Matrix.Width(), Height = Matrix.Height();

    // The margins are the first page's, turned into points.
    AExcel.SetPageMargin(FPageLeft / CMillimetresPerPoint, FPageRight / CMillimetresPerPoint,
                         FPageTop / CMillimetresPerPoint, FPageBottom / CMillimetresPerPoint, FPageOrientation);

    {
        TFillProgress Step(Progress, Height, "ProgressRows");
        for (int I = 1; I < Height; ++I) {
            // Row I's height is the distance between grid positions I − 1 and I: positions 0 and
            // 26.3 give 20 points.
            AExcel.SetRowSize(I, (Matrix.GetYPosById(I) - Matrix.GetYPosById(I - 1)) / CPixelsPerPoint);
            if (!Step.Step())
                break;
        }
    }
    {
        TFillProgress Step(Progress, Width, "ProgressColumns");
        for (int I = 1; I < Width; ++I) {
            AExcel.SetColSize(I, (Matrix.GetXPosById(I) - Matrix.GetXPosById(I - 1)) / CPixelsPerCharacter);
            if (!Step.Step())
                break;
        }
    }
    {
        TFillProgress Step(Progress, Matrix.GetStylesCount(), "ProgressStyles");
        TXlStyles &Styles = AExcel.WorkBook()->Styles();
        for (int K = 0; K < Matrix.GetStylesCount(); ++K) {
            const TfrxIEMStyle &Source = *Matrix.GetStyleById(K);
            // A style is named "S" plus its matrix index, so that a range can take it by name
            // later in the fill.
            TXlStyle &Style = Styles.Add(QLatin1Char('S') + QString::number(K));
            Style.Font.Bold = Source.Font.Style & fsBold;
            Style.Font.Italic = Source.Font.Style & fsItalic;
            Style.Font.Underline = Source.Font.Style & fsUnderline;
            Style.Font.Name = Source.Font.Name;
            Style.Font.Size = Source.Font.Size;
            Style.Font.Color = Source.Font.Color;
            // A transparent fill leaves the style without one.
            Style.Interior.Color = Source.Color == frxClNone ? -1 : Source.Color;
            Style.VerticalAlignment = VerticalAlignment(Source.VAlign);
            Style.HorizontalAlignment = HorizontalAlignment(Source.HAlign);
            if (!Step.Step())
                break;
        }
    }

    // Every text goes into this table at zero-based row and column, and the whole table is written
    // to the sheet in one call at the end.
    TXlValues Values(Height, Width);
    {
        TFillProgress Step(Progress, Height, "ProgressObjects");
        for (int r = 1; r <= Height; ++r) {
            for (int c = 1; c <= Width; ++c) {
                const int Index = Matrix.GetCell(c - 1, r - 1);
                if (Index < 0)
                    continue;
                TfrxIEMObject *Obj = Matrix.GetObjectById(Index);
                // Counter marks an object as placed, so an object covering several cells is
                // handled only at the first cell the row-by-row scan reaches.
                if (!Obj || Obj->Counter != 0)
                    continue;
                Obj->Counter = 1;
                int x = 0, y = 0, dx = 0, dy = 0;
                // dx and dy are the object's span in cells; the range from (c, r) with that span
                // receives the style, merge and frame.
                Matrix.GetObjectPos(Index, x, y, dx, dy);
                AExcel.SetRange(c, r, dx, dy);
                // Pictures never reach this writer; one that did is left out.
                if (!Obj->IsText)
                    continue;
                // The named style applies only when styles are exported and the range exists.
                if (ExportStyles && AExcel.Range() && Obj->StyleIndex >= 0)
                    AExcel.Range()->SetStyle(QLatin1Char('S') + QString::number(Obj->StyleIndex));
                // Only spans wider or taller than one cell are merged.
                if (MergeCells && (dx > 1 || dy > 1)) {
                    AExcel.SetRange(c, r, dx, dy);
                    AExcel.MergeCells();
                }
                if (ExportStyles && Obj->Style)
                    AExcel.SetCellFrame(Obj->Style->FrameTyp);
                Values.Set(r - 1, c - 1, CellText(Obj->Memo));
            }
            if (!Step.Step())
                break;
        }
    }
    // The texts land in the range of Width − 1 columns and Height − 1 rows starting at A1.
    AExcel.SetRange(1, 1, Width - 1, Height - 1);
    if (AExcel.Range())
        AExcel.Range()->SetValue(Values);
    // Wrapping on every cell lets texts joined with line feeds show as several lines.
    AExcel.WorkSheet()->Cells().SetWrapText(true);
    // The bar is hidden even when a loop was cancelled.
    if (Progress)
        Progress->Hide();
}

std::unique_ptr<TfrxCustomExportFilter> CreateXlsExportFilter(bool AExportStyles, bool AOpenAfterExport,
                                                              bool AShowProgress)
{
    // A fixed profile: no dialog, grid lines shown, merged cells, page headers and footers
    // suppressed, pictures passed on, no background, no empty lines, and long texts kept whole.
    auto Filter = std::make_unique<TfrxXLSExport>();
    Filter->ShowDialog = false;
    Filter->ShowProgress = AShowProgress;
    Filter->ExportStyles = AExportStyles;
    Filter->OpenAfterExport = AOpenAfterExport;
    Filter->GridLines = true;
    Filter->SuppressPageHeadersFooters = true;
    Filter->PageBreaks = false;
    Filter->Background = false;
    Filter->ExportEMF = false;
    Filter->ExportPictures = true;
    Filter->FastExport = false;
    Filter->TruncateLongTexts = false;
    Filter->MergeCells = true;
    Filter->EmptyLines = false;
    return Filter;
}

void RegisterXlsExportTexts()
{
    // With no language manager, nothing is registered, and Translated fills the parameters itself.
    if (!LanguageManager)
        return;
    for (const char *Text : {CTooManyRows, CCannotBuild, CSheetName})
        LanguageManager->Add(QString::fromUtf8(Text));
}
