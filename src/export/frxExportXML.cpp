/*
 * Writes the export grid as an Excel 2003 SpreadsheetML workbook. Start configures the grid, and
 * StartPage keeps the first page's orientation and margins. ExportObject and FinishPage feed each
 * page into the grid and name it. WriteDocument runs a TWorkbook over the finished grid. It writes
 * the header and the optional style table, then walks the grid row by row, writing each object
 * once at its first cell. It ends with the page set-up and the optional row breaks; text goes
 * through XmlText throughout.
 */
#include "frxExportXML.h"

#include "QEM.RTL.Format.h"
#include "QEM.RTL.FormatSettings.h"
#include "ReportEngine.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"
#include "frxStorage.h"
#include "private/frxMarkup.h"

#include <QLocale>

#include <vector>

namespace {

// Text for the file: markup characters as references, tab and line feed as character references, carriage
// returns and every other character that XML 1.0 does not allow dropped (a reference to one would make the file
// unreadable for a strict parser).
QString XmlText(const QString &AText)
{
    // Example: "a<b", a tab and a carriage return become "a", the reference frxMarkupReference
    // gives for '<', "b" and "&#9;"; the carriage return is dropped.
    QString Result;
    Result.reserve(AText.size() + 16);
    for (const QChar C : AText) {
        const char16_t U = C.unicode();
        switch (U) {
        case u'\t':
            Result += QStringLiteral("&#9;");
            break;
        case u'\n':
            Result += QStringLiteral("&#10;");
            break;
        default:
            if (const char *Reference = frxMarkupReference(U))
                Result += QLatin1String(Reference);
            else if (U >= 32 && U != 0xFFFE && U != 0xFFFF)
                Result += C;
        }
    }
    return Result;
}

// The value is escaped before frxAttr quotes it, so markup characters and control characters in
// names or fonts cannot break the attribute.
QString Attr(const char *AName, const QString &AValue) { return frxAttr(AName, XmlText(AValue)); }

// Digits need no escaping.
QString Attr(const char *AName, qint64 AValue) { return frxAttr(AName, AValue); }

// Two decimals with "." whatever the locale.
QString Fixed2(double AValue) { return FormatDecimal(AValue, 2, QLatin1Char('.')); }

// Accepts digits, space, comma, minus, period and two further code points, nothing else; an empty
// text passes, which is why WriteCell checks emptiness separately.
bool IsNumberText(const QString &AText)
{
    for (const QChar C : AText) {
        const char16_t U = C.unicode();
        if (!((U >= u'0' && U <= u'9') || U == u' ' || U == u',' || U == u'-' || U == u'.' || U == 240 || U == 160))
            return false;
    }
    return true;
}

// The text of a number cell as the spreadsheet reads it: without the locale's thousands separator and currency,
// with "." as the decimal separator.
QString NumberValue(QString AText, const TfrxDisplayFormat &AFormat)
{
    // Thousands separators go first, then the decimal separator becomes "."; with "," as the
    // separator and an empty format separator, "1,234.50" becomes "1234.50".
    const TFormatSettings &Settings = FormatSettings();
    if (!Settings.ThousandSeparator.isNull())
        AText.remove(Settings.ThousandSeparator);
    const QString Currency = QLocale::system().currencySymbol();
    if (!Currency.isEmpty())
        AText.remove(Currency);
    // The display format's own separator wins; only when it is empty does the locale setting
    // apply.
    const QString Decimal =
        AFormat.DecimalSeparator.isEmpty() ? QString(Settings.DecimalSeparator) : AFormat.DecimalSeparator;
    if (!Decimal.isEmpty())
        AText.replace(Decimal, QStringLiteral("."));
    return AText.trimmed();
}

// Only numeric formats with a format text other than "%2.2n" get a NumberFormat element; the
// others keep the spreadsheet's default.
bool HasNumberFormat(const TfrxIEMStyle &AStyle)
{
    return AStyle.DisplayFormat.Kind == fkNumeric && !AStyle.DisplayFormat.FormatStr.isEmpty() &&
           AStyle.DisplayFormat.FormatStr != QLatin1String("%2.2n");
}

} // namespace

// Decimals come from the text between the '.' and the last character, and the last character picks
// the pattern: "%2.2f" gives "0.00", "%10.3n" gives "#,##0.000", "%g" gives "0.##".
QString frxXmlNumberFormat(const QString &AFormatStr)
{
    if (AFormatStr.isEmpty())
        return QStringLiteral("#,##0.00");
    int Decimals = 0;
    // Without a '.', Decimals stays 0, so "%f" gives "0"; an unreadable or negative count also
    // falls back to 0.
    const qsizetype Point = AFormatStr.indexOf(QLatin1Char('.'));
    if (Point >= 0) {
        bool Ok = false;
        Decimals = AFormatStr.mid(Point + 1, AFormatStr.size() - Point - 2).toInt(&Ok);
        if (!Ok || Decimals < 0)
            Decimals = 0;
    }
    const QString Part = Decimals > 0 ? QLatin1Char('.') + QString(Decimals, QLatin1Char('0')) : QString();
    // Any last character other than f, g or n gives the same pattern as an empty format text.
    switch (AFormatStr.back().unicode()) {
    case u'f':
        return QStringLiteral("0") + Part;
    case u'g':
        return QStringLiteral("0.##");
    case u'n':
        return QStringLiteral("#,##0") + Part;
    default:
        return QStringLiteral("#,##0.00");
    }
}

// ---- the workbook --------------------------------------------------------------------------------------------

class TfrxXMLExport::TWorkbook {
public:
    explicit TWorkbook(TfrxXMLExport &AOwner) : FOwner(AOwner), FGrid(AOwner.Grid()), FOut(&AOwner.File(), false) {}

    void Write();

private:
    // Every line goes out as UTF-8 followed by CR LF, through the buffered stream that Flush
    // empties at the end.
    void Line(const QString &AText)
    {
        FOut.Write(AText.toUtf8());
        FOut.Write("\r\n", 2);
    }
    void WriteStyles();
    void WriteCell(int AIndex, int AColumn);

    TfrxXMLExport &FOwner;
    TfrxIEMatrix &FGrid;
    TCachedStream FOut;
};

void TfrxXMLExport::TWorkbook::Write()
{
    const TfrxReport *Report = FOwner.Report;
    Line(QStringLiteral("<?xml version=\"1.0\"?>"));
    Line(QStringLiteral("<?mso-application progid=\"Excel.Sheet\"?>"));
    Line(QStringLiteral("<?fr-application") + Attr("created", FOwner.Creator) + QStringLiteral("?>"));
    Line(QStringLiteral("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""));
    Line(QStringLiteral(" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\""));
    Line(QStringLiteral(" xmlns:o=\"urn:schemas-microsoft-com:office:office\""));
    Line(QStringLiteral(" xmlns:x=\"urn:schemas-microsoft-com:office:excel\""));
    Line(QStringLiteral(" xmlns:html=\"http://www.w3.org/TR/REC-html40\">"));
    Line(QStringLiteral("<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">"));
    // Without a report the title, author and version stay empty, and the version becomes three
    // dots.
    Line(QStringLiteral("<Title>") + XmlText(Report ? Report->ReportOptions.Name : QString()) +
         QStringLiteral("</Title>"));
    Line(QStringLiteral("<Author>") + XmlText(Report ? Report->Author : QString()) + QStringLiteral("</Author>"));
    const TfrxReportVersion Version = Report ? Report->Version : TfrxReportVersion();
    Line(QStringLiteral("<Version>") +
         XmlText(QStringList{Version.Major, Version.Minor, Version.Release, Version.Build}.join(QLatin1Char('.'))) +
         QStringLiteral("</Version>"));
    Line(QStringLiteral("</DocumentProperties>"));
    Line(QStringLiteral("<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">"));
    Line(QStringLiteral("<ProtectStructure>False</ProtectStructure>"));
    Line(QStringLiteral("<ProtectWindows>False</ProtectWindows>"));
    Line(QStringLiteral("</ExcelWorkbook>"));
    // The style table is written only with ExportStyles, matching WriteCell, which names a style
    // only under the same switch.
    if (FOwner.ExportStyles)
        WriteStyles();

    const TfrxIEMPage *First = FGrid.GetPage(0);
    // FinishPage copied the report page's name onto the grid page, so the first page's name
    // becomes the sheet name.
    const QString SheetName = First && !First->PageName.isEmpty() ? First->PageName : QStringLiteral("UnnamedPage_0");
    Line(QStringLiteral("<Worksheet") + Attr("ss:Name", SheetName) + QLatin1Char('>'));
    const int Width = FGrid.Width(), Height = FGrid.Height();
    Line(QStringLiteral("<Table") + Attr("ss:ExpandedColumnCount", Width) + Attr("ss:ExpandedRowCount", Height) +
         Attr("x:FullColumns", 1) + Attr("x:FullRows", 1) + QLatin1Char('>'));
    // Column x spans grid positions x to x+1; a gap of 80 units gives ss:Width "50.00".
    for (int x = 0; x + 1 < Width; ++x)
        Line(QStringLiteral("<Column") + Attr("ss:AutoFitWidth", 0) +
             Attr("ss:Width", Fixed2((FGrid.GetXPosById(x + 1) - FGrid.GetXPosById(x)) / 1.6)) + QStringLiteral("/>"));

    const int Pages = FGrid.GetPagesCount();
    TfrxProgress *Progress = FOwner.ShowProgress && Report ? const_cast<TfrxReport *>(Report)->Progress() : nullptr;
    if (Progress)
        Progress->Execute(Pages, frxGet(QStringLiteral("Exporting pages")), true, true);
    std::vector<int> PageStarts;
    int Page = 0;
    // Row y spans positions y to y+1; a gap of 13.76 units gives ss:Height "10.00". Cancelling the
    // progress stops the rows, but the closing tags below are still written, so the file stays
    // well-formed.
    for (int y = 0; y + 1 < Height; ++y) {
        if (Progress && Progress->Terminated())
            break;
        const double Top = FGrid.GetYPosById(y);
        Line(QStringLiteral("<Row") + Attr("ss:Height", Fixed2((FGrid.GetYPosById(y + 1) - Top) / 1.376)) +
             QLatin1Char('>'));
        // At most one page is counted per row: the 1-based number of the first row whose top
        // reaches the page's break position is kept for the row breaks.
        if (Page < Pages && Top >= FGrid.GetPageBreak(Page)) {
            ++Page;
            PageStarts.push_back(y + 1);
            if (Progress)
                Progress->Tick();
        }
        for (int x = 0; x < Width; ++x) {
            const int Index = FGrid.GetCell(x, y);
            TfrxIEMObject *Obj = FGrid.GetObjectById(Index);
            // An empty grid cell still gets an element with an explicit index, so the following
            // cells land in the right column.
            if (!Obj) {
                Line(QStringLiteral("<Cell") + Attr("ss:Index", x + 1) + QStringLiteral("/>"));
            } else if (Obj->Counter == 0) {
                Obj->Counter = 1;
                if (Obj->IsText)
                    WriteCell(Index, x);
            }
        }
        Line(QStringLiteral("</Row>"));
    }
    if (Progress)
        Progress->Hide();

    Line(QStringLiteral("</Table>"));
    Line(QStringLiteral("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">"));
    Line(QStringLiteral("<PageSetup>"));
    // Portrait writes no Layout and leaves the spreadsheet's default. A margin of 20 mm is written
    // as "0.79".
    if (FOwner.FOrientation == poLandscape)
        Line(QStringLiteral("<Layout") + Attr("x:Orientation", QStringLiteral("Landscape")) + QStringLiteral("/>"));
    // Millimetres to the inches the spreadsheet counts in.
    Line(QStringLiteral("<PageMargins") + Attr("x:Bottom", Fixed2(FOwner.FBottomMargin / 25.4)) +
         Attr("x:Left", Fixed2(FOwner.FLeftMargin / 25.4)) + Attr("x:Right", Fixed2(FOwner.FRightMargin / 25.4)) +
         Attr("x:Top", Fixed2(FOwner.FTopMargin / 25.4)) + QStringLiteral("/>"));
    Line(QStringLiteral("</PageSetup>"));
    Line(QStringLiteral("</WorksheetOptions>"));
    // FPageBreaks was set in Start, so breaks appear only when both ExportPageBreaks and
    // EmptyLines are on.
    if (FOwner.FPageBreaks) {
        Line(QStringLiteral("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\">"));
        Line(QStringLiteral("<RowBreaks>"));
        for (const int Row : PageStarts) {
            Line(QStringLiteral("<RowBreak>"));
            Line(QStringLiteral("<Row>") + QString::number(Row) + QStringLiteral("</Row>"));
            Line(QStringLiteral("</RowBreak>"));
        }
        Line(QStringLiteral("</RowBreaks>"));
        Line(QStringLiteral("</PageBreaks>"));
    }
    Line(QStringLiteral("</Worksheet>"));
    Line(QStringLiteral("</Workbook>"));
    FOut.Flush();
}

void TfrxXMLExport::TWorkbook::WriteStyles()
{
    static const char *const HAligns[] = {"Left", "Right", "Center", "Justify"};
    static const char *const VAligns[] = {"Top", "Bottom", "Center"};
    Line(QStringLiteral("<Styles>"));
    for (int i = 0; i < FGrid.GetStylesCount(); ++i) {
        const TfrxIEMStyle &S = *FGrid.GetStyleById(i);
        // The ID is the grid style index through frxStyleName, the same name WriteCell puts on
        // each cell.
        Line(QStringLiteral("<Style") + Attr("ss:ID", frxStyleName(i)) + QLatin1Char('>'));
        QString Font = QStringLiteral("<Font") + Attr("ss:FontName", S.Font.Name) +
                       Attr("ss:Size", FormatGeneral(S.Font.Size, QLatin1Char('.'))) +
                       Attr("ss:Color", WebColor(S.Font.Color));
        if (S.Font.Style & fsBold)
            Font += Attr("ss:Bold", 1);
        if (S.Font.Style & fsItalic)
            Font += Attr("ss:Italic", 1);
        if (S.Font.Style & fsUnderline)
            Font += Attr("ss:Underline", QStringLiteral("Single"));
        if (S.Font.Style & fsStrikeOut)
            Font += Attr("ss:StrikeThrough", 1);
        Line(Font + QStringLiteral("/>"));
        // A style without a colour gets a solid white fill.
        Line(QStringLiteral("<Interior") + Attr("ss:Color", WebColor(S.Color == frxClNone ? frxClWhite : S.Color)) +
             Attr("ss:Pattern", QStringLiteral("Solid")) + QStringLiteral("/>"));
        QString Alignment = QStringLiteral("<Alignment") + Attr("ss:Horizontal", QLatin1String(HAligns[S.HAlign])) +
                            Attr("ss:Vertical", QLatin1String(VAligns[S.VAlign])) +
                            Attr("ss:WrapText", S.WordWrap ? 1 : 0);
        // Rotations of 1 to 90 degrees are written as they are, and 270 to 359 as negatives (300
        // becomes -60); other angles write no rotation.
        if (S.Rotation >= 1 && S.Rotation <= 90)
            Alignment += Attr("ss:Rotate", S.Rotation);
        else if (S.Rotation >= 270 && S.Rotation <= 359)
            Alignment += Attr("ss:Rotate", S.Rotation - 360);
        Line(Alignment + QStringLiteral("/>"));
        Line(QStringLiteral("<Borders>"));
        const struct {
            int Side;
            const char *Name;
        } Sides[] = {{ftLeft, "Left"}, {ftRight, "Right"}, {ftTop, "Top"}, {ftBottom, "Bottom"}};
        for (const auto &Side : Sides)
            if (S.FrameTyp & Side.Side)
                Line(QStringLiteral("<Border") + Attr("ss:Position", QLatin1String(Side.Name)) +
                     Attr("ss:LineStyle", QStringLiteral("Continuous")) + Attr("ss:Weight", S.FrameWidth > 1 ? 3 : 1) +
                     Attr("ss:Color", WebColor(S.FrameColor)) + QStringLiteral("/>"));
        Line(QStringLiteral("</Borders>"));
        if (HasNumberFormat(S))
            Line(QStringLiteral("<NumberFormat") + Attr("ss:Format", frxXmlNumberFormat(S.DisplayFormat.FormatStr)) +
                 QStringLiteral("/>"));
        Line(QStringLiteral("</Style>"));
    }
    Line(QStringLiteral("</Styles>"));
}

void TfrxXMLExport::TWorkbook::WriteCell(int AIndex, int AColumn)
{
    const TfrxIEMObject &Obj = *FGrid.GetObjectById(AIndex);
    int x = 0, y = 0, dx = 0, dy = 0;
    FGrid.GetObjectPos(AIndex, x, y, dx, dy);
    QString Cell = QStringLiteral("<Cell") + Attr("ss:Index", AColumn + 1);
    // An object covering 3 columns and 2 rows gives MergeAcross 2 and MergeDown 1.
    if (dx > 1)
        Cell += Attr("ss:MergeAcross", dx - 1);
    if (dy > 1)
        Cell += Attr("ss:MergeDown", dy - 1);
    // A negative StyleIndex means the object has no grid style, so the cell gets no StyleID.
    if (FOwner.ExportStyles && Obj.StyleIndex >= 0)
        Cell += Attr("ss:StyleID", frxStyleName(Obj.StyleIndex));
    Line(Cell + QLatin1Char('>'));
    const QString Text = frxObjectText(Obj);
    // An empty text stays a text cell: an empty number is no number.
    if (Obj.Style && Obj.Style->DisplayFormat.Kind == fkNumeric && !Text.isEmpty() && IsNumberText(Text))
        Line(QStringLiteral("<Data") + Attr("ss:Type", QStringLiteral("Number")) + QLatin1Char('>') +
             XmlText(NumberValue(Text, Obj.Style->DisplayFormat)) + QStringLiteral("</Data>"));
    else
        Line(QStringLiteral("<Data") + Attr("ss:Type", QStringLiteral("String")) + QLatin1Char('>') + XmlText(Text) +
             QStringLiteral("</Data>"));
    Line(QStringLiteral("</Cell>"));
}

// ---- the writer ----------------------------------------------------------------------------------------------

bool TfrxXMLExport::Start()
{
    if (!TfrxGridExport::Start())
        return false;
    // Both flags must be on; the writer from CreateXmlExportFilter turns EmptyLines off, so page
    // breaks and the grid background are off there.
    FPageBreaks = ExportPageBreaks && EmptyLines;
    // Settings are applied only after the base Start succeeds; when it fails, nothing is set and
    // the export stops.
    TfrxIEMatrix &Matrix = Grid();
    Matrix.DotMatrix = Report && Report->DotMatrix;
    Matrix.ShowProgress = ShowProgress;
    Matrix.MaxCellHeight = 562.784;
    Matrix.Background = Background && EmptyLines;
    Matrix.BackgroundImage = false;
    Matrix.Printable = ExportNotPrintable;
    Matrix.RichText = true;
    Matrix.PlainRich = true;
    Matrix.EmptyLines = EmptyLines;
    Matrix.Inaccuracy = Wysiwyg ? 0.5 : 10;
    Matrix.DeleteHTMLTags = true;
    Matrix.WrapText = false;
    Matrix.Images = true;
    Matrix.FramesOptimization = false;
    Matrix.AreaFill = false;
    Matrix.CropAreaFill = false;
    return true;
}

void TfrxXMLExport::StartPage(TfrxReportPage *APage, int AIndex)
{
    TfrxGridExport::StartPage(APage, AIndex);
    // Later pages and a missing page leave the first page's margins and orientation in place.
    if (AIndex != 0 || !APage)
        return;
    FOrientation = APage->Orientation();
    FLeftMargin = APage->LeftMargin;
    FTopMargin = APage->TopMargin;
    FRightMargin = APage->RightMargin;
    FBottomMargin = APage->BottomMargin;
}

void TfrxXMLExport::ExportObject(TfrxComponent *AObj)
{
    if (AObj && AObj->Name == QLatin1String("_pagebackground"))
        return;
    TfrxGridExport::ExportObject(AObj);
}

void TfrxXMLExport::FinishPage(TfrxReportPage *APage, int AIndex)
{
    TfrxGridExport::FinishPage(APage, AIndex);
    // The grid's last page is the one just finished, and it takes the report page's name and its
    // PrintOnPreviousPage flag.
    if (TfrxIEMPage *Page = Grid().GetPage(Grid().GetPagesCount() - 1); Page && APage) {
        Page->PageName = APage->Name;
        Page->PrintOnPreviousPage = APage->PrintOnPreviousPage;
    }
}

// One TWorkbook writes the whole document from the finished grid and flushes it.
void TfrxXMLExport::WriteDocument() { TWorkbook(*this).Write(); }

std::unique_ptr<TfrxCustomExportFilter> CreateXmlExportFilter(bool AExportStyles, bool AOpenAfterExport)
{
    auto Filter = std::make_unique<TfrxXMLExport>();
    Filter->ExportStyles = AExportStyles;
    Filter->OpenAfterExport = AOpenAfterExport;
    // Start derives the page-break and background switches from EmptyLines, so both end up off for
    // this writer.
    Filter->EmptyLines = false;
    Filter->ExportPageBreaks = false;
    Filter->Wysiwyg = false;
    Filter->ShowDialog = false;
    return Filter;
}
