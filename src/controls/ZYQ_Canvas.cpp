/*
 * Draws through a borrowed QPainter with pixel rules of its own. Lines are traced pixel by pixel,
 * or filled as one rectangle when solid and straight. The pen position and the dot phase persist
 * between calls, so joined lines continue one another. Rectangle and Polygon build their outlines
 * from LineTo, and fills use the brush colour.
 */
#include "ZYQ_Canvas.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>

TCanvas::TCanvas(QPainter &APainter) : FPainter(APainter) { FPainter.setRenderHint(QPainter::Antialiasing, false); }

const QFont &TCanvas::Font() const { return FPainter.font(); }

void TCanvas::SetFont(const QFont &AFont) { FPainter.setFont(AFont); }

void TCanvas::MoveTo(int AX, int AY) { FPenPos = QPoint(AX, AY); }

void TCanvas::Plot(int AX, int AY)
{
    // A dotted pen keeps its rhythm across joined lines, so corners do not double a dot.
    if (FPenStyle == psDot && (FDotPhase++ & 1))
        return;
    FPainter.fillRect(AX, AY, 1, 1, ColorToQColor(FPenColor));
}

void TCanvas::LineTo(int AX, int AY)
{
    int X = FPenPos.x();
    int Y = FPenPos.y();
    const int DX = std::abs(AX - X);
    const int DY = -std::abs(AY - Y);
    const int SX = X < AX ? 1 : -1;
    const int SY = Y < AY ? 1 : -1;
    // Example: from (5, 7) up to (5, 2) fills rows 3 … 7, and from (5, 2) down to (5, 7) fills
    // rows 2 … 6. A line to the current position draws nothing.
    if (FPenStyle == psSolid && (DX == 0 || DY == 0)) {
        // Straight lines in one rectangle; the end point stays out.
        if (DX == 0 && DY != 0)
            FPainter.fillRect(X, SY > 0 ? Y : AY + 1, 1, -DY, ColorToQColor(FPenColor));
        else if (DX != 0)
            FPainter.fillRect(SX > 0 ? X : AX + 1, Y, DX, 1, ColorToQColor(FPenColor));
        FPenPos = QPoint(AX, AY);
        return;
    }
    // Dotted lines and slanted lines take this error-driven trace. The loop ends on reaching the
    // end point, before plotting it.
    int Err = DX + DY;
    while (X != AX || Y != AY) {
        Plot(X, Y);
        const int E2 = 2 * Err;
        if (E2 >= DY) {
            Err += DY;
            X += SX;
        }
        if (E2 <= DX) {
            Err += DX;
            Y += SY;
        }
    }
    FPenPos = QPoint(AX, AY);
}

void TCanvas::FillRect(const TRect &ARect)
{
    if (ARect.Width() <= 0 || ARect.Height() <= 0)
        return;
    FPainter.fillRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), ColorToQColor(FBrushColor));
}

void TCanvas::Rectangle(const TRect &ARect)
{
    FillRect(ARect);
    MoveTo(ARect.Left, ARect.Top);
    // Each side stops short of its end corner, and the next side starts there, so every corner is
    // drawn once.
    LineTo(ARect.Right - 1, ARect.Top);
    LineTo(ARect.Right - 1, ARect.Bottom - 1);
    LineTo(ARect.Left, ARect.Bottom - 1);
    LineTo(ARect.Left, ARect.Top);
}

void TCanvas::Polygon(std::initializer_list<QPoint> APoints)
{
    if (APoints.size() == 0)
        return;
    const QPolygon Shape(QList<QPoint>(APoints.begin(), APoints.end()));
    // Saving and restoring keeps the painter's pen and brush as they were for the caller.
    FPainter.save();
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(ColorToQColor(FBrushColor));
    FPainter.drawPolygon(Shape, Qt::OddEvenFill);
    FPainter.restore();
    // The outline closes on the first corner; each line leaves out only the next line's start point.
    MoveTo(Shape.first().x(), Shape.first().y());
    for (qsizetype I = 1; I <= Shape.size(); ++I) {
        const QPoint &Next = Shape[I % Shape.size()];
        LineTo(Next.x(), Next.y());
    }
}

void TCanvas::GradientFillV(const TRect &ARect, TColor AStartColor, TColor AEndColor)
{
    if (ARect.Width() <= 0 || ARect.Height() <= 0)
        return;
    // Pixel centres: the first row gets exactly the start colour, as the system's gradient fill does.
    QLinearGradient Run(0, ARect.Top + 0.5, 0, ARect.Bottom + 0.5);
    Run.setColorAt(0, ColorToQColor(AStartColor));
    Run.setColorAt(1, ColorToQColor(AEndColor));
    FPainter.fillRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), Run);
}

int TCanvas::TextWidth(const QString &AText) { return FPainter.fontMetrics().horizontalAdvance(AText); }

int TCanvas::TextHeight(const QString &AText)
{
    Q_UNUSED(AText);
    // The text is ignored: every line has the font's height.
    return FPainter.fontMetrics().height();
}

void TCanvas::TextOut(int AX, int AY, const QString &AText)
{
    if (AText.isEmpty())
        return;
    FPainter.setPen(ColorToQColor(FFontColor));
    // Adding the ascent moves the top of the text cell down to the base line that drawText
    // expects. The pen set here stays on the painter.
    FPainter.drawText(AX, AY + FPainter.fontMetrics().ascent(), AText);
}
