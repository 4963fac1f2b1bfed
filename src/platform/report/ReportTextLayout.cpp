#include "ReportTextLayout.h"

#include "FontService.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace {

TFontInstancePtr InstanceOf(const TfrxFont &AFont)
{
    return TFontService::Instance().Font(AFont.Name, AFont.Size, AFont.Bold(), AFont.Italic());
}

// A little room for the rounding of sums, so a box made exactly as wide as a text keeps it on one line.
constexpr double FitTolerance = 1e-6;

} // namespace

namespace frxLayout {

double LineWidth(const TfrxFont &AFont, const QString &ALine, double ACharSpacing, bool ARightToLeft,
                 const TTextIsolates &AIsolates)
{
    if (ALine.isEmpty())
        return 0;
    return InstanceOf(AFont)->TextWidth(ALine, ARightToLeft, AIsolates) + ACharSpacing * double(ALine.size());
}

double FontHeight(const TfrxFont &AFont) { return InstanceOf(AFont)->LineHeight(); }

double FontAscent(const TfrxFont &AFont) { return InstanceOf(AFont)->Ascent(); }

double LineHeight(const TfrxFont &AFont, double ALineSpacing) { return FontHeight(AFont) + ALineSpacing; }

QStringList SplitLines(const QString &AText)
{
    // A break at the very end starts no further line. Lines are slices of the text, and a text without breaks
    // is kept as it is, shared rather than copied.
    QStringList Result;
    // Most texts are one line: they are found so with one quick search.
    const auto Break = std::find_if(AText.cbegin(), AText.cend(),
                                    [](QChar C) { return C == QLatin1Char('\r') || C == QLatin1Char('\n'); });
    if (Break == AText.cend()) {
        if (!AText.isEmpty())
            Result << AText;
        return Result;
    }
    qsizetype Start = 0;
    for (qsizetype i = Break - AText.cbegin(); i < AText.size(); ++i) {
        const QChar C = AText[i];
        if (C != QLatin1Char('\r') && C != QLatin1Char('\n'))
            continue;
        Result << AText.mid(Start, i - Start);
        if (C == QLatin1Char('\r') && i + 1 < AText.size() && AText[i + 1] == QLatin1Char('\n'))
            ++i;
        Start = i + 1;
    }
    if (Start == 0 && !AText.isEmpty())
        Result << AText;
    else if (Start < AText.size())
        Result << AText.mid(Start);
    return Result;
}

QStringList Wrap(const TfrxFont &AFont, const QStringList &AParagraphs, double AWidth, bool AWordWrap, bool AWordBreak,
                 double ACharSpacing, double AParagraphGap)
{
    if (!AWordWrap)
        return AParagraphs;
    QStringList Result;
    for (const QString &Paragraph : AParagraphs) {
        if (Paragraph.isEmpty()) {
            Result << QString();
            continue;
        }
        double Indent = AParagraphGap;
        auto Fits = [&](const QString &AText) {
            return LineWidth(AFont, AText, ACharSpacing) + Indent <= AWidth + FitTolerance;
        };
        auto Emit = [&](const QString &ALine) {
            Result << ALine;
            Indent = 0;
        };
        QString Line;
        bool Started = false;
        const QStringList Words = Paragraph.split(QLatin1Char(' '));
        for (const QString &Word : Words) {
            if (Started) {
                const QString Candidate = Line + QLatin1Char(' ') + Word;
                if (Fits(Candidate)) {
                    Line = Candidate;
                    continue;
                }
                Emit(Line);
                Line.clear();
                Started = false;
            }
            Started = true;
            if (Fits(Word) || !AWordBreak || Word.size() <= 1) {
                Line = Word;
                continue;
            }
            // The word alone is too wide: break it where it has to.
            QString Piece;
            for (qsizetype i = 0; i < Word.size(); ++i) {
                const QString Candidate = Piece + Word[i];
                if (!Piece.isEmpty() && !Fits(Candidate)) {
                    Emit(Piece);
                    Piece = Word[i];
                } else {
                    Piece = Candidate;
                }
            }
            Line = Piece;
        }
        Emit(Line);
    }
    return Result;
}

} // namespace frxLayout

// ---- the shared text-drawing object --------------------------------------------------------------------------

void TfrxDrawText::SetOptions(bool AWordWrap, bool AHTMLTags, int ARotation, bool ARTLReading, bool AWordBreak)
{
    FWordWrap = AWordWrap;
    FHTMLTags = AHTMLTags;
    FRotation = ARotation;
    FRTLReading = ARTLReading;
    FWordBreak = AWordBreak;
}

void TfrxDrawText::SetGaps(double AParagraphGap, double ACharSpacing, double ALineSpacing)
{
    FParagraphGap = AParagraphGap;
    FCharSpacing = ACharSpacing;
    FLineSpacing = ALineSpacing;
}

void TfrxDrawText::SetMemo(const TfrxMemoView &AMemo)
{
    SetFont(AMemo.Highlight->Active ? AMemo.Highlight->Font : *AMemo.Font);
    SetOptions(AMemo.WordWrap, AMemo.AllowHTMLTags, AMemo.Rotation, AMemo.RTLReading, AMemo.WordBreak);
    SetGaps(AMemo.ParagraphGap, AMemo.CharSpacing, AMemo.LineSpacing);
    SetDimensions(frxMemoTextRect(AMemo, true));
    SetText(AMemo.Memo);
}

QStringList TfrxDrawText::WrappedText() const
{
    return frxLayout::Wrap(FFont, FText, FTextRect.width(), FWordWrap, FWordBreak, FCharSpacing, FParagraphGap);
}

double TfrxDrawText::LineHeight() const { return frxLayout::LineHeight(FFont, FLineSpacing); }

double TfrxDrawText::FontHeight() const { return frxLayout::FontHeight(FFont); }

double TfrxDrawText::TextWidth(const QString &ALine) const { return frxLayout::LineWidth(FFont, ALine, FCharSpacing); }

TfrxDrawText &frxDrawText()
{
    static TfrxDrawText DrawText;
    return DrawText;
}

// ---- painting ------------------------------------------------------------------------------------------------

namespace {

// The face as Qt's font database knows it, when that is the very file given: a font loaded from data has no file
// name, and PDF printing draws the text of such a font as outlines instead of embedding it.
QRawFont NamedRawFont(const TFontFace &AFace, const QRawFont &AFromFile, double APixelSize)
{
    QFont Font(AFace.Family);
    Font.setWeight(AFace.Bold ? QFont::Bold : QFont::Normal);
    Font.setItalic(AFace.Italic);
    Font.setPixelSize(std::max(1, int(APixelSize + 0.5)));
    Font.setHintingPreference(QFont::PreferNoHinting);
    Font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont Raw = QRawFont::fromFont(Font);
    // The header table holds the file's checksum and dates; another file of the same name does not pass.
    if (!Raw.isValid() || Raw.fontTable("head").isEmpty() || Raw.fontTable("head") != AFromFile.fontTable("head"))
        return QRawFont();
    Raw.setPixelSize(APixelSize);
    return Raw;
}

QRawFont RawFontOf(const TFontInstance &AFont, const TfrxFont &AFrxFont, double APixelSize)
{
    // Painting happens on the main thread; the cache keeps font files from being read for every view.
    static QHash<QString, QRawFont> Cache;
    const QString Key = AFont.Face().File + QLatin1Char('#') + QString::number(AFont.Face().Index) + QLatin1Char('@') +
                        QString::number(APixelSize, 'g', 10);
    auto It = Cache.find(Key);
    if (It != Cache.end())
        return *It;
    QRawFont Raw;
    if (AFont.Face().Index == 0) {
        Raw = QRawFont(AFont.Face().File, APixelSize, QFont::PreferNoHinting);
        if (Raw.isValid()) {
            const QRawFont Named = NamedRawFont(AFont.Face(), Raw, APixelSize);
            if (Named.isValid())
                Raw = Named;
        }
    }
    if (!Raw.isValid()) {
        // A face inside a collection: Qt loads only first faces from files, so take Qt's own match.
        QFont Font = AFrxFont.ToQFont();
        Font.setPixelSize(std::max(1, int(APixelSize + 0.5)));
        Raw = QRawFont::fromFont(Font);
        Raw.setPixelSize(APixelSize);
    }
    if (Cache.size() > 256)
        Cache.clear();
    Cache.insert(Key, Raw);
    return Raw;
}

} // namespace

QVector<TfrxTextLine> frxMemoLines(const TfrxMemoView &AMemo, const QRectF &ABox)
{
    QVector<TfrxTextLine> Result;
    const TfrxFont &Font = AMemo.Highlight->Active ? AMemo.Highlight->Font : *AMemo.Font;
    // Paragraph by paragraph, so each first line gets the paragraph's indent as the layout gives it.
    QStringList Lines;
    QVector<double> Indents;
    QVector<TTextIsolates> Isolates;
    for (qsizetype p = 0; p < AMemo.Memo.size(); ++p) {
        const QString &Paragraph = AMemo.Memo[p];
        const QStringList Wrapped = frxLayout::Wrap(Font, {Paragraph}, ABox.width(), AMemo.WordWrap, AMemo.WordBreak,
                                                    AMemo.CharSpacing, AMemo.ParagraphGap);
        // Wrapped lines are pieces of their paragraph in order, each after the blank it broke at.
        qsizetype Offset = 0;
        for (qsizetype i = 0; i < Wrapped.size(); ++i) {
            const qsizetype At = std::max<qsizetype>(Paragraph.indexOf(Wrapped[i], Offset), Offset);
            Offset = At + Wrapped[i].size();
            TTextIsolates OnLine;
            for (const TfrxTextUnit &Unit : AMemo.Units) {
                if (Unit.Line >= 0 && Unit.Line != p)
                    continue;
                const qsizetype End = Unit.Length < 0 ? Paragraph.size() : qsizetype(Unit.Start) + Unit.Length;
                const qsizetype Start = std::max<qsizetype>(Unit.Start, At), Stop = std::min(End, Offset);
                if (Start < Stop)
                    OnLine.push_back({int(Start - At), int(Stop - Start)});
            }
            Lines << Wrapped[i];
            Indents << (i == 0 ? AMemo.ParagraphGap : 0.0);
            Isolates << OnLine;
        }
    }
    if (Lines.isEmpty())
        return Result;
    const TFontInstancePtr Instance = InstanceOf(Font);
    const double LineStep = frxLayout::LineHeight(Font, AMemo.LineSpacing);
    // The spacing separates lines; the block has none after its last line.
    const double BlockHeight = Lines.size() * LineStep - AMemo.LineSpacing;
    double Y0 = ABox.top();
    if (AMemo.VAlign == vaBottom)
        Y0 = ABox.bottom() - BlockHeight;
    else if (AMemo.VAlign == vaCenter)
        Y0 = ABox.top() + (ABox.height() - BlockHeight) / 2;
    Result.reserve(Lines.size());
    for (int i = 0; i < Lines.size(); ++i) {
        TfrxTextLine Line;
        Line.Text = Lines[i];
        Line.Isolates = Isolates[i];
        Line.Width = frxLayout::LineWidth(Font, Line.Text, AMemo.CharSpacing, AMemo.RTLReading, Line.Isolates);
        const double Indent = Indents[i];
        Line.Left = ABox.left() + Indent;
        // A line wider than its box keeps its start and is cut at its end, whatever its alignment: a date
        // that lost its first digit would read as another date.
        const bool Fits = Line.Width <= ABox.width() - Indent;
        if (Fits && AMemo.HAlign == haRight)
            Line.Left = ABox.right() - Line.Width;
        else if (Fits && AMemo.HAlign == haCenter)
            Line.Left = ABox.left() + Indent + (ABox.width() - Indent - Line.Width) / 2;
        Line.Baseline = Y0 + i * LineStep + Instance->Ascent();
        Result << Line;
    }
    return Result;
}

int frxNormalRotation(int ARotation) { return ((ARotation % 360) + 360) % 360; }

bool frxMemoRotation(const TfrxMemoView &AMemo, double AWidth, double AHeight, QPointF &ACentre, QRectF &ABox)
{
    const int R = frxNormalRotation(AMemo.Rotation);
    if (R == 0)
        return false;
    // Turned by nearly a right angle, the text runs along the view's height.
    const bool Across = (R > 45 && R < 136) || (R > 224 && R <= 315);
    const double U = Across ? AHeight : AWidth, V = Across ? AWidth : AHeight;
    const double Radians = R * M_PI / 180;
    const double C = std::fabs(std::cos(Radians)), S = std::fabs(std::sin(Radians));
    if (R == 90 || R == 180 || R == 270)
        ACentre = QPointF(AMemo.AbsLeft() + AWidth / 2, AMemo.AbsTop() + AHeight / 2);
    else
        ACentre = QPointF(AMemo.AbsLeft() + (U * C + V * S) / 2, AMemo.AbsTop() + (U * S + V * C) / 2);
    ABox = QRectF(-U / 2 + AMemo.GapX, -V / 2 + AMemo.GapY, U - 2 * AMemo.GapX, V - 2 * AMemo.GapY);
    return true;
}

QVector<double> frxMemoRules(const TfrxMemoView &AMemo)
{
    QVector<double> Result;
    if (!AMemo.Underlines)
        return Result;
    const TfrxFont &Font = AMemo.Highlight->Active ? AMemo.Highlight->Font : *AMemo.Font;
    const double Step = frxLayout::LineHeight(Font, AMemo.LineSpacing);
    if (!(Step > 0) || !std::isfinite(AMemo.Height))
        return Result;
    // A view far taller than any page would otherwise ask for endless rules.
    const int Count = int(std::min(AMemo.Height / Step, 100000.0));
    for (int k = 1; k <= Count; ++k)
        Result << AMemo.AbsTop() + AMemo.GapY + 1 + k * Step;
    return Result;
}

void frxDrawMemoText(QPainter *ACanvas, const TfrxMemoView &AMemo, double AScaleX, double AScaleY, double AOffsetX,
                     double AOffsetY)
{
    QPointF Centre;
    QRectF RotatedBox;
    const bool Rotated = frxMemoRotation(AMemo, AMemo.Width, AMemo.Height, Centre, RotatedBox);
    const QVector<TfrxTextLine> Lines = frxMemoLines(AMemo, Rotated ? RotatedBox : frxMemoTextRect(AMemo, true));
    if (Lines.isEmpty())
        return;
    const TfrxFont &Font = AMemo.Highlight->Active ? AMemo.Highlight->Font : *AMemo.Font;
    const TFontInstancePtr Instance = InstanceOf(Font);
    // The raw fonts of the font's own face and of the fallback faces its lines need, by face number.
    QHash<int, QRawFont> Raws;
    auto RawOf = [&](int AFace) {
        auto It = Raws.find(AFace);
        if (It != Raws.end())
            return *It;
        const TFontInstancePtr Face = Instance->Fallback(AFace);
        TfrxFont FaceFont = Font;
        if (AFace > 0)
            FaceFont.Name = Face->Face().Family;
        return *Raws.insert(AFace, RawFontOf(*Face, FaceFont, Face->PixelSize() * AScaleY));
    };
    const QColor Colour = frxToQColor(Font.Color == frxClNone ? frxClBlack : Font.Color);
    ACanvas->save();
    ACanvas->setClipRect(QRectF(AMemo.AbsLeft() * AScaleX + AOffsetX, AMemo.AbsTop() * AScaleY + AOffsetY,
                                AMemo.Width * AScaleX, AMemo.Height * AScaleY),
                         Qt::IntersectClip);
    if (Rotated) {
        // The lines are placed from the centre in the text's own direction, and the canvas turned under them.
        ACanvas->translate(Centre.x() * AScaleX + AOffsetX, Centre.y() * AScaleY + AOffsetY);
        ACanvas->rotate(-frxNormalRotation(AMemo.Rotation));
        AOffsetX = 0;
        AOffsetY = 0;
    }
    ACanvas->setPen(Colour);
    for (const TfrxTextLine &Line : Lines) {
        if (Line.Text.isEmpty())
            continue;
        const TShapedText Shaped = Instance->Shape(Line.Text, AMemo.RTLReading, Line.Isolates);
        const double X = Line.Left;
        const double Width = Line.Width;
        const double Baseline = Line.Baseline;

        // One glyph run for each stretch of glyphs of one face.
        QVector<quint32> Glyphs;
        QVector<QPointF> Positions;
        double Pen = 0;
        for (qsizetype i = 0; i < Shaped.Glyphs.size();) {
            const int Face = Shaped.Glyphs[i].Face;
            Glyphs.clear();
            Positions.clear();
            for (; i < Shaped.Glyphs.size() && Shaped.Glyphs[i].Face == Face; ++i) {
                const TShapedGlyph &G = Shaped.Glyphs[i];
                Glyphs << G.Glyph;
                Positions << QPointF((X + Pen + G.XOffset) * AScaleX + AOffsetX,
                                     (Baseline - G.YOffset) * AScaleY + AOffsetY);
                Pen += G.XAdvance + AMemo.CharSpacing;
            }
            QGlyphRun Run;
            Run.setRawFont(RawOf(Face));
            Run.setGlyphIndexes(Glyphs);
            Run.setPositions(Positions);
            ACanvas->drawGlyphRun(QPointF(0, 0), Run);
        }
        const double Size = Font.Size;
        auto Rule = [&](double AY) {
            QPen RulePen(Colour);
            RulePen.setWidthF(std::max(0.08 * Size * 96 / 72 * AScaleY, 0.5));
            ACanvas->setPen(RulePen);
            ACanvas->drawLine(QPointF(X * AScaleX + AOffsetX, AY * AScaleY + AOffsetY),
                              QPointF((X + Width) * AScaleX + AOffsetX, AY * AScaleY + AOffsetY));
            ACanvas->setPen(Colour);
        };
        if (Font.Style & fsUnderline)
            Rule(Baseline + 0.12 * Size * 96 / 72);
        if (Font.Style & fsStrikeOut)
            Rule(Baseline - 0.28 * Size * 96 / 72);
    }
    ACanvas->restore();
}
