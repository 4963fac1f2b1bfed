#pragma once

// The canvas the owner-drawn controls paint on: a thin layer over QPainter with the pixel rules the
// drawing routines are written for.
// - LineTo draws from the current position up to, but not including, the end point.
// - FillRect and Rectangle cover Left … Right − 1 and Top … Bottom − 1.
// - TextOut places the top of the text cell at Y (not the base line).
// - Shapes are drawn without anti-aliasing; text keeps the font's own smoothing.
// The text routines only need ITextCanvas, so they can be run against a fixed-width stand-in.

#include "ZYQ_GraphicTypes.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <initializer_list>

class QPainter;

class ITextCanvas {
public:
    virtual ~ITextCanvas() = default;
    virtual int TextWidth(const QString &AText) = 0;
    // The height of a text line in the current font (the same for every text).
    virtual int TextHeight(const QString &AText) = 0;
    virtual void TextOut(int AX, int AY, const QString &AText) = 0;
};

class TCanvas final : public ITextCanvas {
public:
    enum TPenStyle { psSolid, psDot };

    // Paints through APainter, which stays the caller's; anti-aliasing of shapes is switched off.
    explicit TCanvas(QPainter &APainter);
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    QPainter &Painter() { return FPainter; }

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor AValue) { FPenColor = AValue; }
    TPenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TPenStyle AValue) { FPenStyle = AValue; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor AValue) { FBrushColor = AValue; }
    const QFont &Font() const;
    void SetFont(const QFont &AFont);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AValue) { FFontColor = AValue; }

    QPoint PenPos() const { return FPenPos; }
    void MoveTo(int AX, int AY);
    // A one-pixel line in the pen colour; a dotted pen sets every other pixel.
    void LineTo(int AX, int AY);
    void FillRect(const TRect &ARect);
    // Fills ARect with the brush and outlines it with the pen.
    void Rectangle(const TRect &ARect);
    // Fills the polygon with the brush and outlines it with the pen (every corner included).
    void Polygon(std::initializer_list<QPoint> APoints);
    // A vertical colour run from AStartColor at the top to AEndColor at the bottom.
    void GradientFillV(const TRect &ARect, TColor AStartColor, TColor AEndColor);

    int TextWidth(const QString &AText) override;
    int TextHeight(const QString &AText) override;
    // Draws in the font colour on a transparent background.
    void TextOut(int AX, int AY, const QString &AText) override;

private:
    void Plot(int AX, int AY);

    QPainter &FPainter;
    TColor FPenColor = 0;
    TPenStyle FPenStyle = psSolid;
    TColor FBrushColor = 0xFFFFFF;
    TColor FFontColor = 0;
    QPoint FPenPos;
    int FDotPhase = 0;
};
