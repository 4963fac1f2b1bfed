/*
 * Writes the whole report's grid as one HTML document. Start sets up the grid for rich output and
 * decides whether pictures go to files, ExportObject filters the views the base adds, and
 * WriteDocument runs once the base has prepared the grid at Finish. WriteDocument hands the grid
 * to TDocument, which writes the head lines, the style sheet and one table per page through a
 * buffer of UTF-8 lines. Pictures are encoded to PNG with libpng over a key colour that the file
 * marks as transparent. Each picture goes to its own file in a folder made beside the document on
 * first need, and FFiles lists the document first, then its pictures.
 */
#include "frxExportHTML.h"

#include "QEM.RTL.Rounding.h"
#include "QEM.RTL.Translation.h"
#include "ReportEngine.h"
#include "ReportHtmlTags.h"
#include "frxExportFile.h"
#include "frxExportMatrix.h"
#include "private/frxMarkup.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QUrl>

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

namespace {

// The message thrown when the picture folder cannot be made; "%s1" takes the folder's path, and
// RegisterHTMLExportTexts hands the text to the language manager so that it can be looked up
// there.
const char *const CCannotCreateFolder = "Der Ordner %s1 für die Bilder konnte nicht erstellt werden.";

// The colour a picture is drawn over; picture files mark it as transparent.
constexpr int32_t CPictureKeyColor = 0x123456;

// With a language manager, the text is looked up and the parameter put in by it; without one,
// every "%s1" in the text itself is replaced by AParam.
QString Translated(const char *AText, const QString &AParam)
{
    const QString Text = QString::fromUtf8(AText);
    if (LanguageManager)
        return LanguageManager->GetWithParam(Text, AParam);
    // Text is const, so a copy takes the replacement.
    return QString(Text).replace(QLatin1String("%s1"), AParam);
}

// A real number as the style sheet takes it: "." and no needless digits.
QString CssNumber(double AValue) { return QString::number(AValue, 'g', 15); }

// Text for the document: markup characters as references, a line feed after a carriage return as a line break,
// carriage returns and control characters other than tab and line feed dropped (they are not allowed in an
// HTML document). AAfterCR carries a carriage return over from the text before.
QString EscapeText(const QString &AText, bool &AAfterCR)
{
    QString Result;
    // The few extra characters leave room for some references without a reallocation.
    Result.reserve(AText.size() + 16);
    for (const QChar C : AText) {
        const char16_t U = C.unicode();
        // The flag is read before it is overwritten, so it tells whether the previous character
        // was a carriage return: "a\r\nb" gives "a<br>b", "a\nb" keeps its line feed, and a lone
        // "\r" vanishes. It is carried through AAfterCR, so a run ending in "\r" followed by a run
        // starting with "\n" still gives "<br>".
        const bool AfterCR = AAfterCR;
        AAfterCR = U == u'\r';
        switch (U) {
        case u'\r':
            break;
        case u'\n':
            Result += AfterCR ? QStringLiteral("<br>") : QStringLiteral("\n");
            break;
        default:
            // A character with a markup reference is written as that reference; otherwise only
            // characters from 32 up, and tab, are kept.
            if (const char *Reference = frxMarkupReference(U))
                Result += QLatin1String(Reference);
            else if (U >= 32 || U == u'\t')
                Result += C;
        }
    }
    return Result;
}

QString EscapeText(const QString &AText)
{
    // A text on its own: no carriage return comes before it.
    bool AfterCR = false;
    return EscapeText(AText, AfterCR);
}

// Blanks and control characters cut from both ends.
QString TrimControls(const QString &AText)
{
    // Every code up to 32 counts as blank, so " \tab\r\n" gives "ab" and a text of blanks only
    // gives an empty string.
    qsizetype From = 0, To = AText.size();
    while (From < To && AText.at(From).unicode() <= 32)
        ++From;
    while (To > From && AText.at(To - 1).unicode() <= 32)
        --To;
    return AText.mid(From, To - From);
}

// "name.files" for "name.htm": the picture folder's name beside a document.
QString PictureFolderName(const QString &ADocumentName)
{
    // completeBaseName drops the folder and only the last suffix, so "/out/report.v2.htm" gives
    // "report.v2.files".
    return QFileInfo(ADocumentName).completeBaseName() + QStringLiteral(".files");
}

// libpng's write callback: each encoded chunk is appended to the QByteArray that EncodeRows
// registered as the I/O pointer.
void WritePngData(png_structp APng, png_bytep AData, png_size_t ALength)
{
    auto *Out = static_cast<QByteArray *>(png_get_io_ptr(APng));
    Out->append(reinterpret_cast<const char *>(AData), qsizetype(ALength));
}

// libpng's error handler: it jumps back to the setjmp in EncodeRows, which frees both structures
// and returns false; the message is dropped.
void PngFailed(png_structp APng, png_const_charp) { png_longjmp(APng, 1); }

// Warnings are ignored.
void PngWarning(png_structp, png_const_charp) {}

// The encoding itself, apart from every C++ object, so that the library's error jump leaves nothing behind.
bool EncodeRows(png_uint_32 AWidth, png_uint_32 AHeight, png_bytep *ARows, QByteArray *AOut)
{
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarning);
    if (!Png)
        return false;
    png_infop Info = png_create_info_struct(Png);
    if (!Info) {
        png_destroy_write_struct(&Png, nullptr);
        return false;
    }
    // setjmp returns nonzero when PngFailed jumps here after an error in any later libpng call;
    // the structures are freed and the encoding reports failure.
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_set_write_fn(Png, AOut, WritePngData, nullptr);
    // 8 bits per channel and RGB order match the Format_RGB888 rows that frxEncodePicturePNG
    // passes: three bytes per pixel, red first.
    png_set_IHDR(Png, Info, AWidth, AHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The key colour is split by bytes as the 0x00BBGGRR layout holds them: low byte red, middle
    // green, high byte blue.
    png_color_16 Key{};
    Key.red = CPictureKeyColor & 0xFF;
    Key.green = (CPictureKeyColor >> 8) & 0xFF;
    Key.blue = (CPictureKeyColor >> 16) & 0xFF;
    // A tRNS chunk with a single colour: pixels of exactly that colour are shown as transparent.
    png_set_tRNS(Png, Info, nullptr, 0, &Key);
    png_write_info(Png, Info);
    // All rows are written at once; ARows must hold AHeight pointers to rows of 3 × AWidth bytes.
    png_write_image(Png, ARows);
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    return true;
}

} // namespace

QByteArray frxEncodePicturePNG(const QImage &APicture)
{
    // An empty result stands for "no picture"; PictureContent then writes a blank cell.
    if (APicture.isNull() || APicture.width() <= 0 || APicture.height() <= 0)
        return {};
    // RGB888 gives scan lines in the byte order libpng was told to expect; a canvas the memory
    // cannot hold is null and gives no picture.
    QImage Canvas(APicture.size(), QImage::Format_RGB888);
    if (Canvas.isNull())
        return {};
    // The key colour under the picture shows through wherever the picture is transparent, and
    // those pixels turn transparent in the PNG.
    Canvas.fill(frxToQColor(CPictureKeyColor));
    {
        // The painter lives in its own block so that it has finished drawing before the scan lines
        // are read.
        QPainter Painter(&Canvas);
        Painter.drawImage(0, 0, APicture);
    }
    std::vector<png_bytep> Rows(size_t(Canvas.height()));
    for (int y = 0; y < Canvas.height(); ++y)
        Rows[size_t(y)] = Canvas.scanLine(y);
    QByteArray Out;
    // Any libpng failure gives the empty result.
    if (!EncodeRows(png_uint_32(Canvas.width()), png_uint_32(Canvas.height()), Rows.data(), &Out))
        return {};
    return Out;
}

// ---- the document --------------------------------------------------------------------------------------------

// Writes the prepared grid as one document through the export file, a megabyte at a time.
class TfrxHTMLExport::TDocument {
public:
    // The grid and the file exist only from a successful Start until Finish, so a TDocument is
    // made only inside WriteDocument.
    TDocument(TfrxHTMLExport &AOwner) : FOwner(AOwner), FGrid(AOwner.Grid()), FFile(AOwner.File()) {}

    void Write();

private:
    // Each line is stored as UTF-8 followed by CR LF; once the buffer reaches 1 << 20 bytes
    // (1,048,576) it goes to the file, so a large document is written in pieces of about a
    // megabyte.
    void Line(const QString &AText)
    {
        FBuffer += AText.toUtf8();
        FBuffer += "\r\n";
        if (FBuffer.size() >= (1 << 20))
            Flush();
    }
    // Called at the end of Write so that the last part of the buffer reaches the file.
    void Flush()
    {
        FFile.Write(FBuffer);
        FBuffer.clear();
    }

    void WriteStyles();
    QString TableStart(bool APageBreak) const;
    QString ColumnRow() const;
    QString Cell(int AIndex);
    QString TextContent(const TfrxIEMObject &AObj) const;
    QString PictureContent(const TfrxIEMObject &AObj);

    TfrxHTMLExport &FOwner;
    TfrxIEMatrix &FGrid;
    TfrxExportFile &FFile;
    QByteArray FBuffer;
    QString FPictureFolder; // made when the first picture is saved
    // Set once the folder exists, so mkpath runs only for the first picture of a document.
    bool FFolderMade = false;
    int FPicture = 0; // the next picture's number
};

// Writes in the order the document needs: head lines, print script, title, style sheet, body tag,
// body lines, the anchor and table of the first page, then the grid's rows, closing a table and
// opening the next at each page break, and the end lines.
void TfrxHTMLExport::TDocument::Write()
{
    for (const QString &L : FOwner.HTMLDocumentBegin)
        Line(L);
    if (FOwner.Print)
        Line(QStringLiteral("<script language=\"javascript\" type=\"text/javascript\"> parent.focus(); "
                            "parent.print();</script>"));
    // The title is the report's name, else the report file's base name, else empty.
    QString Title = FOwner.Report ? FOwner.Report->ReportOptions.Name : QString();
    if (Title.isEmpty() && FOwner.Report)
        Title = QFileInfo(FOwner.Report->FileName).completeBaseName();
    Line(QStringLiteral("<title>") + EscapeText(Title) + QStringLiteral("</title>"));
    if (FOwner.ExportStyles)
        WriteStyles();
    Line(QStringLiteral("</head>"));
    Line(QStringLiteral("<body"));
    Line(frxAttr("bgcolor", QStringLiteral("#FFFFFF")) + frxAttr("text", QStringLiteral("#000000")) + QLatin1Char('>'));
    for (const QString &L : FOwner.HTMLDocumentBody)
        Line(L);
    // The anchor of the first page; a link "@1" becomes "#PageN1" in Cell and leads here.
    Line(QStringLiteral("<a") + frxAttr("name", QStringLiteral("PageN1")) + QStringLiteral("></a>"));
    Line(TableStart(false));
    Line(ColumnRow());

    // Width and Height count the grid's edges, not its cells: there are Width − 1 columns and
    // Height − 1 rows, hence the "+ 1 <" bounds of both loops.
    const int Width = FGrid.Width(), Height = FGrid.Height();
    const int Pages = FGrid.GetPagesCount();
    int Page = 0;
    bool TableOpen = true;
    QString Row;
    for (int y = 0; y + 1 < Height; ++y) {
        const double Top = FGrid.GetYPosById(y), Bottom = FGrid.GetYPosById(y + 1);
        // A row ends the current page when its rounded bottom edge reaches the page's rounded
        // break: with a break at 842.3 a row ending at 841.6 rounds to 842 and closes the table.
        const bool EndsPage = Page < Pages && Round(Bottom) >= Round(FGrid.GetPageBreak(Page));
        // Grid units become pixels divided by 1.03 and rounded: a 20.6-unit row gives 20 px; a row
        // that rounds to 0 gets 1 px so it is not lost.
        int64_t H = Round((Bottom - Top) / 1.03);
        if (H == 0)
            H = 1;
        Row = QStringLiteral("<tr") +
              frxAttr("style", QStringLiteral("height:") + QString::number(H) + QStringLiteral("px")) +
              QLatin1Char('>');
        // An object is written only at the first cell met (its top-left cell), marked by Counter;
        // the other cells it covers are skipped since its colspan and rowspan fill them. An object
        // whose Counter is already set is never written.
        for (int x = 0; x + 1 < Width; ++x) {
            const int Index = FGrid.GetCell(x, y);
            TfrxIEMObject *Obj = FGrid.GetObjectById(Index);
            if (!Obj) {
                Row += QStringLiteral("<td/>");
            } else if (Obj->Counter == 0) {
                Obj->Counter = 1;
                Row += Cell(Index);
            }
        }
        Row += QStringLiteral("</tr>");
        Line(Row);
        if (EndsPage) {
            ++Page;
            Line(QStringLiteral("</table>"));
            TableOpen = false;
            // A next table, with its anchor "PageN2", "PageN3" and so on, is opened only when grid
            // rows remain.
            if (y + 2 < Height) {
                Line(QStringLiteral("<a") + frxAttr("name", QStringLiteral("PageN") + QString::number(Page + 1)) +
                     QStringLiteral("></a>"));
                Line(TableStart(true));
                Line(ColumnRow());
                TableOpen = true;
            }
        }
    }
    // Closes a table that no page break closed, such as the last page's.
    if (TableOpen)
        Line(QStringLiteral("</table>"));
    for (const QString &L : FOwner.HTMLDocumentEnd)
        Line(L);
    Flush();
}

// One class per grid style in index order, named by frxStyleName(i), the same name Cell gives
// objects through their StyleIndex.
void TfrxHTMLExport::TDocument::WriteStyles()
{
    Line(QStringLiteral("<style type=\"text/css\"><!-- "));
    Line(QStringLiteral(".page_break {page-break-before: always;}"));
    for (int i = 0; i < FGrid.GetStylesCount(); ++i) {
        const TfrxIEMStyle &S = *FGrid.GetStyleById(i);
        Line(QLatin1Char('.') + frxStyleName(i) + QStringLiteral(" {"));
        Line(QStringLiteral(" font-family: ") + S.Font.Name + QLatin1Char(';'));
        // Points become pixels at 96 per 72: 10 pt gives Round(13.33) = 13 px.
        Line(QStringLiteral(" font-size: ") + QString::number(Round(S.Font.Size * 96 / 72)) + QStringLiteral("px;"));
        QString Font = QStringLiteral(" color: ") + WebColor(S.Font.Color) + QLatin1Char(';');
        if (S.Font.Style & fsBold)
            Font += QStringLiteral(" font-weight: bold;");
        Font +=
            S.Font.Style & fsItalic ? QStringLiteral(" font-style: italic;") : QStringLiteral(" font-style: normal;");
        const bool Underline = S.Font.Style & fsUnderline, StrikeOut = S.Font.Style & fsStrikeOut;
        if (Underline && StrikeOut)
            Font += QStringLiteral(" text-decoration: underline | line-through;");
        else if (Underline)
            Font += QStringLiteral(" text-decoration: underline;");
        else if (StrikeOut)
            Font += QStringLiteral(" text-decoration: line-through;");
        Line(Font);
        // frxClNone is no fill, so the cell's background stays transparent.
        if (S.Color == frxClNone)
            Line(QStringLiteral(" background-color: transparent;"));
        else
            Line(QStringLiteral(" background-color: ") + WebColor(S.Color) + QLatin1Char(';'));
        if (S.ParagraphGap > 0)
            Line(QStringLiteral("  text-indent: ") + CssNumber(S.ParagraphGap) + QStringLiteral("px;"));
        // The border colour and style are written only for a framed style; each side in FrameTyp
        // gets the rounded frame width, each other side 0px, so a style framed left and top with
        // width 2 gives "2;" for left and top and "0px;" for right and bottom.
        if (S.FrameTyp != 0) {
            Line(QStringLiteral(" border-color:") + WebColor(S.FrameColor) + QStringLiteral("; border-style: solid;"));
            const QString Width = QString::number(Round(S.FrameWidth));
            const struct {
                int Side;
                const char *Name;
            } Sides[] = {{ftLeft, "left"}, {ftRight, "right"}, {ftTop, "top"}, {ftBottom, "bottom"}};
            for (const auto &Side : Sides)
                Line(QStringLiteral(" border-") + QLatin1String(Side.Name) + QStringLiteral("-width: ") +
                     ((S.FrameTyp & Side.Side) ? Width + QLatin1Char(';') : QStringLiteral("0px;")));
        }
        // The tables are indexed directly by the style's alignment values.
        static const char *const HAligns[] = {"Left", "Right", "Center", "Justify"};
        static const char *const VAligns[] = {"Top", "Bottom", "Middle"};
        Line(QStringLiteral(" text-align: ") + QLatin1String(HAligns[S.HAlign]) + QStringLiteral("; vertical-align: ") +
             QLatin1String(VAligns[S.VAlign]) + QLatin1Char(';'));
        Line(QStringLiteral("}"));
    }
    Line(QStringLiteral("--></style>"));
}

// With FixedWidth the table is as wide as the grid's objects reach from its left edge, rounded.
// Every table after the first gets the page_break class, whose rule WriteStyles writes only with
// ExportStyles.
QString TfrxHTMLExport::TDocument::TableStart(bool APageBreak) const
{
    QString Result = QStringLiteral("<table");
    if (FOwner.FixedWidth)
        Result += frxAttr("width", Round(FGrid.MaxWidth() - FGrid.Left()));
    if (FOwner.Centered)
        Result += frxAttr("align", QStringLiteral("center"));
    Result += frxAttr("border", 0) + frxAttr("cellspacing", 0) + frxAttr("cellpadding", 0);
    if (APageBreak)
        Result += frxAttr("class", QStringLiteral("page_break"));
    return Result + QLatin1Char('>');
}

// A 1-pixel row that fixes each column's width from consecutive X edges: edges 0, 37.8 and 100
// give widths 38 and 62. A grid with fewer than two edges gets one empty cell so that the row is
// not empty.
QString TfrxHTMLExport::TDocument::ColumnRow() const
{
    QString Result = QStringLiteral("<tr") + frxAttr("style", QStringLiteral("height: 1px")) + QLatin1Char('>');
    if (FGrid.Width() < 2)
        Result += QStringLiteral("<td/>");
    for (int x = 0; x + 1 < FGrid.Width(); ++x)
        Result += QStringLiteral("<td") + frxAttr("width", Round(FGrid.GetXPosById(x + 1) - FGrid.GetXPosById(x))) +
                  QStringLiteral("/>");
    return Result + QStringLiteral("</tr>");
}

// Writes the object at the given index as one cell spanning its columns and rows, with its style
// class, an optional link and its text or picture.
QString TfrxHTMLExport::TDocument::Cell(int AIndex)
{
    const TfrxIEMObject &Obj = *FGrid.GetObjectById(AIndex);
    int x = 0, y = 0, dx = 0, dy = 0;
    FGrid.GetObjectPos(AIndex, x, y, dx, dy);
    QString Result = QStringLiteral("<td");
    if (dx > 1)
        Result += frxAttr("colspan", dx);
    if (dy > 1)
        Result += frxAttr("rowspan", dy);
    if (FOwner.ExportStyles && Obj.StyleIndex >= 0)
        Result += frxAttr("class", frxStyleName(Obj.StyleIndex));
    // A cell without visible text gets a 1-pixel font, so the default font size does not make its
    // row taller than the grid says.
    if (TrimControls(frxObjectText(Obj)).isEmpty())
        Result += frxAttr("style", QStringLiteral("font-size:1px"));
    Result += QLatin1Char('>');
    const bool Link = !Obj.URL.isEmpty();
    if (Link) {
        QString Url = Obj.URL;
        // An internal link comes from AddObject as "@" and a page number; here it becomes the
        // anchor that Write gives that page: "@3" becomes "#PageN3".
        if (Url.startsWith(QLatin1Char('@')))
            Url.replace(0, 1, QStringLiteral("#PageN"));
        Result += QStringLiteral("<a") + frxAttr("href", EscapeText(Url));
        // URLTarget goes into the tag as it stands.
        if (!FOwner.URLTarget.isEmpty())
            Result += QStringLiteral(" target=") + FOwner.URLTarget;
        Result += QLatin1Char('>');
    }
    Result += Obj.IsText ? TextContent(Obj) : PictureContent(Obj);
    if (Link)
        Result += QStringLiteral("</a>");
    return Result + QStringLiteral("</td>");
}

// With HTML tags allowed, frxSplitHTMLTags splits the text into runs with their own font style and
// colour, starting from the style's; otherwise the whole text is one run. Each run is escaped,
// wrapped in b, i, u and s tags and, when not black, a colour span; the carriage-return flag runs
// on across runs.
QString TfrxHTMLExport::TDocument::TextContent(const TfrxIEMObject &AObj) const
{
    const QString Text = frxObjectText(AObj);
    // Without a style the runs start from no font style and black.
    const int BaseStyle = AObj.Style ? AObj.Style->Font.Style : 0;
    const int32_t BaseColor = AObj.Style ? AObj.Style->Font.Color : frxClBlack;
    // Only a view that allows tags has them interpreted: a file named "<b>x</b>.txt" keeps its name.
    QVector<TfrxHTMLRun> Runs;
    if (AObj.HTMLTags)
        Runs = frxSplitHTMLTags(Text, BaseStyle, BaseColor);
    else if (!Text.isEmpty())
        Runs.append({Text, BaseStyle, BaseColor});
    QString Result;
    bool AfterCR = false;
    for (const TfrxHTMLRun &Run : Runs) {
        QString S = EscapeText(Run.Text, AfterCR);
        if (Run.Style & fsBold)
            S = QStringLiteral("<b>") + S + QStringLiteral("</b>");
        if (Run.Style & fsItalic)
            S = QStringLiteral("<i>") + S + QStringLiteral("</i>");
        if (Run.Style & fsUnderline)
            S = QStringLiteral("<u>") + S + QStringLiteral("</u>");
        if (Run.Style & fsStrikeOut)
            S = QStringLiteral("<s>") + S + QStringLiteral("</s>");
        // Black is the body's text colour, so only other colours need a span.
        if (Run.Color != frxClBlack)
            S = QStringLiteral("<span") + frxAttr("style", QStringLiteral("color:") + WebColor(Run.Color)) +
                QLatin1Char('>') + S + QStringLiteral("</span>");
        Result += S;
    }
    Result = TrimControls(Result);
    // An empty cell gets a non-breaking space so that it keeps its row and borders.
    return Result.isEmpty() ? QStringLiteral("&nbsp;") : Result;
}

QString TfrxHTMLExport::TDocument::PictureContent(const TfrxIEMObject &AObj)
{
    // No picture files in this run, or nothing to draw: a blank cell.
    if (!FOwner.FPictures || AObj.Image.isNull())
        return QStringLiteral("&nbsp;");
    const QByteArray Png = frxEncodePicturePNG(AObj.Image);
    if (Png.isEmpty())
        return QStringLiteral("&nbsp;");
    // The folder lies beside the document: its directory plus "name.files". mkpath also makes
    // missing parent folders; if it fails, the runtime_error with the translated message leaves
    // Write.
    const QString Document = FFile.FileName();
    if (!FFolderMade) {
        const QFileInfo Info(Document);
        FPictureFolder = Info.path() + QLatin1Char('/') + PictureFolderName(Document);
        if (!QDir().mkpath(FPictureFolder))
            throw std::runtime_error(
                Translated(CCannotCreateFolder, QDir::toNativeSeparators(FPictureFolder)).toStdString());
        FFolderMade = true;
    }
    // Pictures are numbered per document in the order the cells are written: img0.png, img1.png,
    // and so on.
    const QString Name = QStringLiteral("img") + QString::number(FPicture++) + QStringLiteral(".png");
    const QString Path = FPictureFolder + QLatin1Char('/') + Name;
    // Each picture is a file of its own, opened, written and committed at once.
    TfrxExportFile Picture;
    Picture.Open(Path);
    Picture.Write(Png);
    Picture.Commit();
    // The picture's path is listed after the document's.
    FOwner.FFiles << Path;
    // Each part of the link is percent-encoded: "C# list.files" would otherwise end the link at "#".
    const QString Link = QString::fromLatin1(QUrl::toPercentEncoding(PictureFolderName(Document))) + QLatin1Char('/') +
                         QString::fromLatin1(QUrl::toPercentEncoding(Name));
    // The link is relative to the document, so document and folder can be moved together; width
    // and height are the picture's pixel size.
    return QStringLiteral("<img") + frxAttr("src", Link) + frxAttr("width", AObj.Image.width()) +
           frxAttr("height", AObj.Image.height()) + frxAttr("alt", QString()) + QLatin1Char('>');
}

// ---- the writer ----------------------------------------------------------------------------------------------

TfrxHTMLExport::TfrxHTMLExport() : TfrxGridExport(gsReport)
{
    // The default head lines open the document and declare UTF-8, the encoding Line writes in.
    // CreateHtmlExportFilter replaces the whole list with the lines it is given.
    HTMLDocumentBegin = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
        QStringLiteral("<html><head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("<meta name=Generator content=\"Quillon\">"),
    };
    HTMLDocumentEnd = {QStringLiteral("</body></html>")};
}

bool TfrxHTMLExport::Start()
{
    // Emptied first, so that a run that fails to start lists no files from an earlier run.
    FFiles.clear();
    if (!TfrxGridExport::Start())
        return false;
    // Pictures go to files only when they are wanted and the target is a file of the writer's own,
    // not a stream; the decision holds for the whole run.
    FPictures = ExportPictures && File().OwnsFile() && !File().IsStream();
    TfrxIEMatrix &Matrix = Grid();
    Matrix.ShowProgress = ShowProgress;
    // These settings replace most of the text writers' settings that the base Start chose.
    Matrix.Inaccuracy = 0.5;
    Matrix.RotatedAsImage = true;
    Matrix.FramesOptimization = true;
    Matrix.Background = Background;
    Matrix.BackgroundImage = false;
    Matrix.Printable = ExportNotPrintable;
    Matrix.RichText = true;
    Matrix.PlainRich = true;
    Matrix.EmptyLines = EmptyLines;
    // Lines stay as the views hold them and tags stay for TextContent to interpret; no white area
    // fill is placed under the grid.
    Matrix.WrapText = false;
    Matrix.DeleteHTMLTags = false;
    Matrix.Images = true;
    Matrix.AreaFill = false;
    return true;
}

// Only views are added; a non-printable one only with ExportNotPrintable.
void TfrxHTMLExport::ExportObject(TfrxComponent *AObj)
{
    auto *View = dynamic_cast<TfrxView *>(AObj);
    if (!View || !(View->Printable || ExportNotPrintable))
        return;
    // Without picture files only text and line views are added, since every other view would
    // become a picture that is not written.
    if (FPictures || dynamic_cast<TfrxMemoView *>(View) || dynamic_cast<TfrxLineView *>(View))
        TfrxGridExport::ExportObject(AObj);
}

void TfrxHTMLExport::WriteDocument()
{
    // A cancel in the progress window while the grid was laid out: no document.
    if (ShowProgress && Report && Report->Progress() && Report->Progress()->Terminated()) {
        DiscardFile();
        return;
    }
    // The document comes first in the list of files.
    FFiles << File().FileName();
    // A temporary TDocument writes and flushes the whole document.
    TDocument(*this).Write();
}

std::unique_ptr<TfrxCustomExportFilter> CreateHtmlExportFilter(bool ACentered, bool AExportStyles,
                                                               const QStringList &AHeadLines, bool AOpenAfterExport)
{
    auto Filter = std::make_unique<TfrxHTMLExport>();
    Filter->Centered = ACentered;
    Filter->ExportStyles = AExportStyles;
    Filter->OpenAfterExport = AOpenAfterExport;
    // Empty lines are always kept, and the given head lines replace the default ones.
    Filter->EmptyLines = true;
    Filter->HTMLDocumentBegin = AHeadLines;
    Filter->ShowDialog = false;
    return Filter;
}

void RegisterHTMLExportTexts()
{
    // Without a language manager there is nothing to register; Translated then uses the text as it
    // stands.
    if (LanguageManager)
        LanguageManager->Add(QString::fromUtf8(CCannotCreateFolder));
}
