#pragma once

// Text layout in report units. The memo views, the preview, printing and the export writers all lay text out
// through these functions, so a line measures the same wherever it is drawn. Lines break only at line breaks
// unless word wrap is on; then greedily at blanks, and inside a word only with word break.

#include "FontService.h"
#include "ReportModel.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QVector>

#include <mutex>

class QPainter;

namespace frxLayout {

// Width of one line: the shaped advances plus the character spacing after every character. ARightToLeft sets
// the paragraph direction the line is shaped in, AIsolates the stretches laid out as units of their own.
double LineWidth(const TfrxFont &AFont, const QString &ALine, double ACharSpacing = 0, bool ARightToLeft = false,
                 const TTextIsolates &AIsolates = {});
// Height of the font's cell (ascent + descent) at 96 dpi.
double FontHeight(const TfrxFont &AFont);
// The distance from one line's top to the next.
double LineHeight(const TfrxFont &AFont, double ALineSpacing);
// Ascent of the font's cell at 96 dpi.
double FontAscent(const TfrxFont &AFont);
// The lines of a text laid out in a box of the given width. The first line of every paragraph is indented by
// AParagraphGap.
QStringList Wrap(const TfrxFont &AFont, const QStringList &AParagraphs, double AWidth, bool AWordWrap, bool AWordBreak,
                 double ACharSpacing = 0, double AParagraphGap = 0);
// Splits a text into lines at CR LF, CR or LF.
QStringList SplitLines(const QString &AText);

} // namespace frxLayout

// The text-drawing object the writers and the preview share: set it up for one view, read the laid-out lines
// and widths. It is lockable because the preview and a writer may use it in turns.
class TfrxDrawText {
public:
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }

    void SetFont(const TfrxFont &AFont) { FFont = AFont; }
    void SetOptions(bool AWordWrap, bool AHTMLTags, int ARotation, bool ARTLReading, bool AWordBreak = true);
    void SetGaps(double AParagraphGap, double ACharSpacing, double ALineSpacing);
    // The box the text is laid out in (the view's bounds less frame and gaps).
    void SetDimensions(const QRectF &ATextRect) { FTextRect = ATextRect; }
    void SetText(const QStringList &ALines) { FText = ALines; }
    // Sets everything from a memo view whose text box is its bounds less half the frame width on each framed
    // side and the gaps.
    void SetMemo(const TfrxMemoView &AMemo);

    QStringList WrappedText() const;
    double LineHeight() const;
    double FontHeight() const;
    double TextWidth(const QString &ALine) const;
    QRectF TextRect() const { return FTextRect; }
    const TfrxFont &Font() const { return FFont; }

private:
    std::recursive_mutex FLock;
    TfrxFont FFont;
    bool FWordWrap = false, FWordBreak = true, FHTMLTags = false, FRTLReading = false;
    int FRotation = 0;
    double FParagraphGap = 0, FCharSpacing = 0, FLineSpacing = 2;
    QRectF FTextRect;
    QStringList FText;
};

// The process-wide text-drawing object.
TfrxDrawText &frxDrawText();

// One line of a memo view where the preview paints it, in absolute report units.
struct TfrxTextLine {
    QString Text;
    TTextIsolates Isolates; // the view's units as far as they lie on this line
    double Left = 0;        // where the line starts
    double Baseline = 0;    // the base line
    double Width = 0;       // measured, character spacing included
};

// The lines of a memo view laid out in a text box (normally frxMemoTextRect(AMemo, true)) with the view's font
// (its highlight's when that is active), wrapping, alignment, spacing and units. Every writer that places text
// itself takes its lines from here, so text stands where the preview shows it.
QVector<TfrxTextLine> frxMemoLines(const TfrxMemoView &AMemo, const QRectF &ABox);

// A rotated memo's text (rotation not a multiple of 360°): its lines are laid out in ABox, which is centred on the
// origin and lies in the text's own direction, and turned counter-clockwise by the rotation about ACentre
// (absolute report units). AWidth × AHeight is the part of the view the text uses. The turned box's bounding
// rectangle has its top-left corner at the view's; at 90°, 180° and 270° the box's centre is the view's.
// Answers false for a memo that is not rotated.
bool frxMemoRotation(const TfrxMemoView &AMemo, double AWidth, double AHeight, QPointF &ACentre, QRectF &ABox);
// The rotation in whole degrees from 0 to 359.
int frxNormalRotation(int ARotation);

// The heights (absolute report units) of the ruled lines of a memo with Underlines: one below every whole
// line of the view's font that fits into its height.
QVector<double> frxMemoRules(const TfrxMemoView &AMemo);

// Paints a memo view's text (not its fill and frame) with the glyphs and positions the measuring uses.
void frxDrawMemoText(QPainter *ACanvas, const TfrxMemoView &AMemo, double AScaleX, double AScaleY, double AOffsetX,
                     double AOffsetY);

// The box a memo view lays its text out in (absolute when AAbsolute, else from the view's own top-left).
QRectF frxMemoTextRect(const TfrxMemoView &AMemo, bool AAbsolute);
