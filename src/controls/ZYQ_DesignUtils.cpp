/*
 * Draws borders, gradient fills and text for the owner-drawn controls. DrawBorder sets the pen
 * colour and style from the TBorder, then draws either the square or the rounded outline.
 * FillGradient paints the end colour before the colour run. The text routines build on each other:
 * DrawTextFitted falls back to DrawTextEllipsis, and the shared WrapText walk calls both while
 * breaking lines, either drawing them (DrawTextWrapped) or only counting them (CountWrappedLines).
 * Every routine places output at the rectangle's top-left and treats Right and Bottom as lying
 * just outside it.
 */
#include "ZYQ_DesignUtils.h"

#include "QEM.RTL.Rounding.h"

namespace {

const QString CEllipsis = QStringLiteral("...");

// Each enabled side is drawn on its own. Right and bottom lines use Right - 1 and Bottom - 1
// because those coordinates lie outside the rectangle.
void SquareBorder(TCanvas &C, const TRect &R, const TBorder::TEnabledLines &Lines)
{
    if (Lines.Contains(TBorder::elTop)) {
        C.MoveTo(R.Left, R.Top);
        C.LineTo(R.Right, R.Top);
    }
    if (Lines.Contains(TBorder::elRight)) {
        C.MoveTo(R.Right - 1, R.Top);
        C.LineTo(R.Right - 1, R.Bottom);
    }
    if (Lines.Contains(TBorder::elBottom)) {
        C.MoveTo(R.Right, R.Bottom - 1);
        C.LineTo(R.Left - 1, R.Bottom - 1);
    }
    if (Lines.Contains(TBorder::elLeft)) {
        C.MoveTo(R.Left, R.Bottom);
        C.LineTo(R.Left, R.Top - 1);
    }
}

// Walks clockwise from the top side. Each side is drawn or only moved along, so the pen position
// stays right for the next side. Cut shortens both ends equally: a width of 100 at 50 % gives (100
// - 50) / 2 = 25, so the top runs from Left + 27 to Right - 28.
void RoundedBorder(TCanvas &C, const TRect &R, const TBorder &B)
{
    const TBorder::TEnabledLines Lines = B.EnabledLines();
    const bool Left = Lines.Contains(TBorder::elLeft);
    const bool Top = Lines.Contains(TBorder::elTop);
    const bool Right = Lines.Contains(TBorder::elRight);
    const bool Bottom = Lines.Contains(TBorder::elBottom);
    const int Percent = B.LengthInPercent();
    const auto Cut = [Percent](int ALength) {
        return Percent >= 100 ? 0 : (ALength - int(Round(double(ALength) * Percent / 100.0))) / 2;
    };
    const int CutW = Cut(R.Width());
    const int CutH = Cut(R.Height());
    const int X1 = R.Left + 2 + CutW;
    const int X2 = R.Right - 3 - CutW;
    const int Y1 = R.Top + 2 + CutH;
    const int Y2 = R.Bottom - 3 - CutH;
    // Corners are only joined at exactly 100 %, and only between two enabled sides. Otherwise the
    // pen jumps to the start of the next side.
    const bool Corners = Percent == 100;
    // Draws to the point when the line is on, otherwise only moves there.
    const auto Go = [&C](bool AOn, int AX, int AY) { AOn ? C.LineTo(AX, AY) : C.MoveTo(AX, AY); };

    C.MoveTo(X1, R.Top);
    Go(Top, X2, R.Top);
    // Two diagonal one-pixel steps replace the corner pixel; this is the rounding.
    if (Corners && Top && Right) {
        C.LineTo(R.Right - 2, R.Top + 1);
        C.LineTo(R.Right - 1, R.Top + 2);
    } else {
        C.MoveTo(R.Right - 1, Y1);
    }
    Go(Right, R.Right - 1, Y2);
    if (Corners && Right && Bottom) {
        C.LineTo(R.Right - 2, R.Bottom - 2);
        C.LineTo(R.Right - 3, R.Bottom - 1);
    } else {
        C.MoveTo(X2, R.Bottom - 1);
    }
    Go(Bottom, X1, R.Bottom - 1);
    if (Corners && Bottom && Left) {
        C.LineTo(R.Left + 1, R.Bottom - 2);
        C.LineTo(R.Left, R.Bottom - 3);
    } else {
        C.MoveTo(R.Left, Y2);
    }
    Go(Left, R.Left, Y1);
    if (Corners && Left && Top) {
        C.LineTo(R.Left + 1, R.Top + 1);
        C.LineTo(R.Left + 2, R.Top);
    }
}

// The wrapping walk shared by DrawTextWrapped (ADraw) and CountWrappedLines (counts only).
bool WrapText(ITextCanvas &C, const TRect &ARect, const QString &AText, bool ADraw, int &ALines)
{
    // ALines is reset first, so a width of 9 or less reports 0 lines and false.
    ALines = 0;
    const int W = ARect.Width();
    if (W <= 9)
        return false;
    bool Result = true;
    int Top = ARect.Top;
    QString Rest = AText;
    QString Line;
    QString Break;
    const int LineHeight = C.TextHeight(QStringLiteral("0"));
    for (int I = 1; I <= Rest.size(); ++I) {
        const QChar Ch = Rest.at(I - 1);
        Line += Ch;
        // Break keeps the text before the latest blank, so a line breaks at the last blank that
        // still fits.
        if (Ch == QLatin1Char(' '))
            Break = Rest.left(I - 1);
        if (C.TextWidth(Line) >= W) {
            ++ALines;
            const TRect LineRect{ARect.Left, Top, ARect.Right, ARect.Bottom};
            // Before a line is committed, the check is whether a further line still fits. For
            // example, with Top 14, a line height of 14 and Bottom 30, 14 + 28 >= 30, so this
            // becomes the last line and it ends with "...".
            if (Top + 2 * LineHeight >= ARect.Bottom) {
                // No room for another line.
                if (ADraw && !Rest.isEmpty())
                    DrawTextEllipsis(C, LineRect, Line);
                return false;
            }
            if (!Break.isEmpty()) {
                if (ADraw)
                    C.TextOut(ARect.Left, Top, Break);
                // Removes the shown words and the blank after them.
                Rest.remove(0, Break.size() + 1);
            } else {
                // A word wider than the line: shown shortened, the rest of it dropped.
                if (ADraw)
                    DrawTextFitted(C, LineRect, Line);
                // Drops the overlong word's shown part, then everything up to and including the
                // next blank (or all the rest). This makes Result false.
                Rest.remove(0, Line.size());
                const qsizetype Blank = Rest.indexOf(QLatin1Char(' '));
                Rest.remove(0, Blank < 0 ? Rest.size() : Blank + 1);
                Result = false;
            }
            Line.clear();
            Break.clear();
            Top += C.TextHeight(Rest);
            I = 0;
        }
        // This is checked after every character, so as soon as the remainder fits it becomes the
        // final line and the walk ends. An empty text never enters the loop: it gives true with 0
        // lines.
        if (C.TextWidth(Rest) < W) {
            ++ALines;
            if (ADraw)
                C.TextOut(ARect.Left, Top, Rest);
            return Result;
        }
    }
    return Result;
}

} // namespace

void DrawBorder(TCanvas &ACanvas, const TRect &ARect, const TBorder &ABorder)
{
    if (!ABorder.Enabled())
        return;
    ACanvas.SetPenColor(ABorder.Color());
    // Only lsDotted gives a dotted pen; every other style is solid.
    ACanvas.SetPenStyle(ABorder.LineStyle() == TBorder::lsDotted ? TCanvas::psDot : TCanvas::psSolid);
    if (ABorder.Rounded())
        RoundedBorder(ACanvas, ARect, ABorder);
    else
        SquareBorder(ACanvas, ARect, ABorder.EnabledLines());
}

void FillGradient(TCanvas &ACanvas, const TRect &ARect, const TGradient &AGradient)
{
    // The whole rectangle gets the end colour first, so the part below the run shows it. For
    // example, Bottom 40 at 25 % gives a run ending at row 10.
    ACanvas.SetBrushColor(AGradient.EndColor());
    ACanvas.FillRect(ARect);
    if (!AGradient.Enabled())
        return;
    TRect Run = ARect;
    Run.Bottom = int(Round(double(ARect.Bottom) * AGradient.HeightPerc() / 100.0));
    ACanvas.GradientFillV(Run, AGradient.StartColor(), AGradient.EndColor());
}

void DrawTextPlain(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText)
{
    ACanvas.TextOut(ARect.Left, ARect.Top, AText);
}

bool DrawTextFitted(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText)
{
    const int W = ARect.Width();
    const int T = ACanvas.TextWidth(AText);
    // For example, a width of 8 and a text width of 20 give false with nothing drawn.
    if (W < T && W < 10)
        return false;
    // A text exactly as wide as the rectangle is not counted as fitting and gets the ellipsis.
    if (T < W) {
        ACanvas.TextOut(ARect.Left, ARect.Top, AText);
        return true;
    }
    DrawTextEllipsis(ACanvas, ARect, AText);
    return false;
}

void DrawTextEllipsis(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText)
{
    const int W = ARect.Width();
    // If even "..." does not fit, it is drawn alone and may overflow the rectangle.
    if (W < ACanvas.TextWidth(CEllipsis)) {
        ACanvas.TextOut(ARect.Left, ARect.Top, CEllipsis);
        return;
    }
    QString Text = AText;
    // Drops one trailing character at a time; an empty text ends as "..." alone.
    while (!Text.isEmpty() && ACanvas.TextWidth(Text + CEllipsis) > W)
        Text.chop(1);
    ACanvas.TextOut(ARect.Left, ARect.Top, Text + CEllipsis);
}

bool DrawTextWrapped(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText)
{
    int Lines = 0;
    return WrapText(ACanvas, ARect, AText, true, Lines);
}

int CountWrappedLines(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText)
{
    // Only Top moves to 0 and Bottom stays, so lines are counted against the height from 0 to
    // Bottom.
    TRect Moved = ARect;
    Moved.Top = 0;
    int Lines = 0;
    WrapText(ACanvas, Moved, AText, false, Lines);
    return Lines;
}
