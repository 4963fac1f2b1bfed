#pragma once

// The PDF writer: the prepared pages become a PDF 1.5 file written in one forward pass. Objects are appended as
// soon as they are complete and their byte offsets collected; fonts, the page tree, the document information,
// the catalog, the cross-reference table and the trailer come last. Text is written with the fonts the layout
// measured with, embedded as subsets that keep their glyph numbers, so the file shows the same glyphs on any
// machine and the text can be searched and copied.

#include "FontService.h"
#include "ReportExportFilter.h"
#include "ReportModel.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TfrxExportFile;
class TfrxMemoView;

// One line of text in the codes of a PDF font, in visual order. A code draws one glyph; a glyph stands where the
// advance of the one before it leaves the pen (its nominal advance, which the font's widths list) shifted by
// Shift font units; kerning and mark offsets make the shifts, which are all 0 for most text.
struct TfrxPDFRun {
    // A cluster whose glyphs outnumber its characters, so some of them stand for nothing: it is written as a
    // marked-content span whose /ActualText gives readers the cluster's text in place of its glyphs' own.
    struct TActualText {
        int First = 0; // the first glyph
        int Count = 0;
        QString Text;
    };

    QVector<uint16_t> Glyphs;   // the codes
    QVector<int> Shift;         // font units, per glyph
    QVector<int> Rise;          // font units above the base line, per glyph
    QVector<TActualText> Texts; // in the order of their glyphs
    bool Nominal() const;
};

class TfrxPDFFont;

// A stretch of a line in one PDF font.
struct TfrxPDFSpan {
    TfrxPDFFont *Font = nullptr;
    TfrxPDFRun Run;
};

// One font of the document: the face the layout uses for a view's font, or a face that stands in for characters
// that face lacks, and the glyphs the pages show of it.
class TfrxPDFFont final {
public:
    explicit TfrxPDFFont(const TfrxFont &AFont);
    // A fallback face of a view's font: named by the face's family, styled as the view's font.
    TfrxPDFFont(const TfrxFont &AFont, TFontInstancePtr AFace);

    const TfrxFont &Font() const { return FFont; }
    const TFontInstancePtr &Instance() const { return FInstance; }
    bool IsFallback() const { return FFallback; }

    // The resource name, "/F" and the font's place in the document's font list.
    QByteArray Name;
    // The number reserved for the font object (0: none yet).
    int ObjectNumber = 0;

    // The PDF font that takes the glyphs of a fallback face of this font.
    using TFallbackFonts = std::function<TfrxPDFFont *(const TFontInstancePtr &AFace)>;
    // Shapes one line as the layout does (ARightToLeft: the paragraph runs from the right; AIsolates: stretches
    // laid out as units of their own) and records the codes that are new, with their glyphs, widths and text, in
    // the font whose face they come from. The spans follow each other on the line.
    //
    // Each glyph is written with a code whose text map entry is exactly what that glyph contributes where it
    // stands, so a reader that takes the glyphs from the left copies the line as it was given: a cluster's
    // characters go to its glyphs in the order the glyphs stand (conjuncts, vowel signs drawn before or around
    // their consonant, stacked marks), a glyph for several characters has them all (ligatures), and in a
    // right-to-left run a cluster's characters are given as they stand, from the left, since readers turn the
    // run's characters round. A glyph's own number is its code where it has one text throughout; elsewhere it
    // gets one more code for each other text (see TCode). Glyph 0, which stands for a character no face has, is
    // never given a text.
    std::vector<TfrxPDFSpan> RemapString(const QString &AText, bool ARightToLeft, const TFallbackFonts &AFallback,
                                         const TTextIsolates &AIsolates = {});
    // The font's PDF name: the family of the face, with ",Bold", ",Italic" or ",BoldItalic" for a styled font,
    // and every character a PDF name cannot hold as "#" and two hexadecimal digits.
    QByteArray GetFontName() const;

    // The codes used, in order of first use: the code, the glyph it draws, the glyph's nominal advance in
    // 1/1000 em and the text it stands for.
    int CodeCount() const { return int(FCodes.size()); }
    uint16_t Code(int AIndex) const { return FCodes[size_t(AIndex)].Code; }
    uint16_t Glyph(int AIndex) const { return FCodes[size_t(AIndex)].Glyph; }
    int Width(int AIndex) const { return FCodes[size_t(AIndex)].Width; }
    QString Text(int AIndex) const { return FCodes[size_t(AIndex)].Text; }
    // The glyphs the codes draw, each once, in order of first use.
    QVector<uint16_t> Glyphs() const;
    // Some code is not the number of the glyph it draws: the font needs a map from codes to glyphs.
    bool HasMoreCodes() const { return FNextCode > FFirstMoreCode; }

    // Bold and italic are drawn by the writer for fonts that have no faces of their own for them.
    bool SimulatesBold() const;
    bool SimulatesItalic() const;

private:
    // A code of the font: the glyph it draws, its width and the text it stands for. A glyph's own number is
    // the code of the first text it is used with at its nominal width (what shows nothing never takes it: the
    // blank a mark of direction is drawn with must go on reading as a blank); every other text or width it is
    // used with somewhere gets a code of its own, numbered on from the face's last glyph.
    struct TCode {
        uint16_t Code = 0;
        uint16_t Glyph = 0;
        int Width = 0; // 1/1000 em
        QString Text;
    };
    struct TCodeKey {
        uint16_t Glyph = 0;
        int Width = 0;
        QString Text;
        bool operator==(const TCodeKey &) const = default;
        friend size_t qHash(const TCodeKey &AKey, size_t ASeed = 0)
        {
            return qHashMulti(ASeed, AKey.Glyph, AKey.Width, AKey.Text);
        }
    };
    // The glyph's own number is its code for exactly this text.
    bool ReadsAs(uint16_t AGlyph, QStringView AText) const;
    // The code for a glyph standing for AText (AVisible: the text shows something), at its nominal width or at
    // AWidthUnits font units.
    uint16_t CodeFor(uint16_t AGlyph, const QString &AText, bool AVisible, int AWidthUnits = -1);
    void AddCode(uint16_t ACode, uint16_t AGlyph, const QString &AText, int AWidth);

    TfrxFont FFont;
    TFontInstancePtr FInstance;
    bool FFallback = false;
    std::vector<TCode> FCodes;
    QHash<uint16_t, int> FGlyphCodes;      // a glyph's number as its code: the entry
    QHash<TCodeKey, int> FMoreCodes;       // a glyph's codes for other texts and widths: the entries
    int FFirstMoreCode = 0, FNextCode = 0; // the first code above the glyph numbers, the next one free
};

class TfrxPDFExport : public TfrxCustomExportFilter {
public:
    TfrxPDFExport();
    ~TfrxPDFExport() override;

    bool Compressed = true;    // content streams, text maps and font programs deflated
    bool EmbeddedFonts = true; // font programs embedded as subsets (a face that forbids it stays out)
    bool OpenAfterExport = false;
    bool PrintOptimized = false; // pictures at three times the resolution
    bool Background = false;     // the page background view drawn as a picture
    bool HTMLTags = true;        // a text view with HTML tags in its text is drawn as a picture
    int Quality = 95;
    QString Title;
    QString Author = QStringLiteral("FastReport");
    QString Subject = QStringLiteral("FastReport PDF export");
    QString Keywords;
    QString Creator;
    QString Producer;
    bool HideToolbar = false, HideMenubar = false, HideWindowUI = false, FitWindow = false, CenterWindow = false;
    bool PrintScaling = false;

    bool Start() override;
    void StartPage(TfrxReportPage *APage, int AIndex) override;
    void ExportObject(TfrxComponent *AObj) override;
    void FinishPage(TfrxReportPage *APage, int AIndex) override;
    void Finish() override;

    // The document's file identifier of the last run (32 lower-case hexadecimal digits).
    QByteArray FileID() const { return FFileID; }

private:
    // How a view is drawn; each view takes exactly one branch.
    enum TBranch { brNone, brText, brLine, brShape, brCheckBox, brPicture };
    // A view's edges in points, as every branch needs them.
    struct TBox {
        double L, T, W, H;     // report units, absolute
        double xl, yt, xr, yb; // points
        double w, h;           // points
    };

    // A link of a view: a place in the document ("#" and an anchor name, "@" and a page number) or a URI.
    struct TAnnotation {
        int Object = 0;
        QByteArray Rect; // left, bottom, right and top in points
        QString URI;
        int TargetPage = -1; // page links: the page (from 0) and the top there (report units)
        double TargetTop = 0;
    };
    // The geometry of a written page that link targets need.
    struct TPageFrame {
        double Height = 0;    // points
        double MarginTop = 0; // points
    };

    TBranch BranchOf(const TfrxView &AView) const;
    TBox BoxOf(const TfrxView &AView) const;
    void DrawView(TfrxView &AView);
    void DrawLink(const TfrxView &AView, const TBox &ABox);
    void DrawText(TfrxMemoView &AMemo, TBox ABox);
    void DrawFrame(const TfrxFrame &AFrame, const TBox &ABox);
    void DrawLine(const TfrxLineView &ALine, const TBox &ABox);
    void DrawShape(const TfrxShapeView &AShape, const TBox &ABox);
    void DrawCheckBox(const TfrxCheckBoxView &ACheckBox, const TBox &ABox);
    void DrawPicture(TfrxView &AView, const TBox &ABox);
    // The stroke of lines, shapes and check marks: the line style's dash pattern, the colour and the width.
    void StrokeStyle(TfrxFrameStyle AStyle, double AWidth, int32_t AColor);
    // The picture index of a JPEG file: the one already written on this page with the same bytes, or a new
    // image object written now.
    int PictureIndex(const QByteArray &AJpeg, int AWidth, int AHeight);
    void WriteAnnotation(const TAnnotation &AAnnotation);
    void DrawGlyphs(const TfrxPDFFont &AFont, double ASize, const TfrxPDFRun &ARun);
    void WritePageBackground(const TfrxReportPage &APage);

    // The two transforms of report units to points from the page's left and bottom edges.
    double X(double AValue) const { return AValue * 0.75 + FMarginLeft; }
    double Y(double AValue) const { return FPageHeight - FMarginTop - AValue * 0.75; }
    // The colour as PDF operands (black "0 0 0", white "1 1 1", else three values with two decimals).
    QByteArray ColorText(int32_t AColor);
    // The document font for a view's font, entered in the page's font list.
    TfrxPDFFont *PageFont(const TfrxFont &AFont);
    // The same for a fallback face of a view's font.
    TfrxPDFFont *PageFallbackFont(const TfrxFont &AFont, const TFontInstancePtr &AFace);
    // The page's font that ASame accepts: one the page names already, else the document's, else one AMake makes
    // and the document names next; entered in the page's font list.
    TfrxPDFFont *EnterPageFont(const std::function<bool(const TfrxPDFFont *)> &ASame,
                               const std::function<std::unique_ptr<TfrxPDFFont>()> &AMake);

    // Output: everything goes through Emit, which counts the bytes it hands on.
    void OpenTarget();
    void Emit(const QByteArray &ABytes);
    void EmitLine(const QByteArray &ALine);
    void CloseTarget(bool AComplete);
    int ReserveObject();
    void StartObject(int ANumber); // sets the object's offset and writes its first line
    void EmitStream(const QByteArray &ADictionaryStart, const QByteArray &AData, bool ADeflate, bool ALength1);

    void WriteFont(TfrxPDFFont &AFont);
    void WriteInfo(int ANumber);

    std::unique_ptr<TfrxExportFile> FFile;
    QByteArray FPending;  // bytes not yet handed to the target
    uint64_t FOffset = 0; // bytes emitted so far
    qsizetype FErrorsAtStart = 0;
    std::vector<uint64_t> FXRef; // per object its offset
    std::vector<int> FPageObjects;
    std::vector<TPageFrame> FPageFrames;
    std::vector<std::unique_ptr<TfrxPDFFont>> FFonts; // the document's fonts
    std::vector<TfrxPDFFont *> FPageFonts;            // fonts named in the pages' resources; never emptied
    QByteArray FContent;                              // the current page's content stream
    double FPageWidth = 0, FPageHeight = 0, FMarginLeft = 0, FMarginTop = 0;
    int32_t FLastColor = -1;
    QByteArray FLastColorText;
    QByteArray FFileID;
    bool FNeedsVersion16 = false; // an embedded font has CFF outlines
    // Pictures: the object of every picture written, by its index (the "/Im" number); the pictures of the
    // current page by the MD5 of their JPEG bytes, so a page shares its pictures and the next page writes its own;
    // the indexes the current page draws, each named once in its resources.
    std::vector<int> FPictureObjects;
    QHash<QByteArray, int> FPagePictures;
    std::vector<int> FPageImages;
    // Links: all of the document, and the objects of the current page's.
    std::vector<TAnnotation> FAnnotations;
    std::vector<int> FPageAnnotations;
};

// The writer the export driver uses for PDF profiles: the document texts, viewer switches, compression and the
// open-after-export switch set, the dialog off.
struct TfrxPDFSettings {
    QString Title, Author, Subject, Keywords;
    bool HideToolbar = false, HideMenubar = false, HideWindowUI = false, FitWindow = false, CenterWindow = false;
    bool Compressed = true;
    bool OpenAfterExport = false;
};
std::unique_ptr<TfrxCustomExportFilter> CreatePdfExportFilter(const TfrxPDFSettings &ASettings);
