#pragma once

// The drawing routines of the owner-drawn controls: border lines, the gradient fill and the text
// routines (plain, fitted with "...", shortened, wrapped at blanks).

#include "ZYQ_Canvas.h"
#include "ZYQ_GraphicTypes.h"

#include <QString>

// Square borders follow the rectangle's edges; rounded ones cut one pixel off each corner, and below
// 100 % each enabled side becomes a centred segment of that share, without corners. Nothing when the
// border is not enabled.
void DrawBorder(TCanvas &ACanvas, const TRect &ARect, const TBorder &ABorder);
// Fills ARect with the end colour; an enabled gradient then runs from its start colour at the top down
// to row round(ARect.Bottom × HeightPerc / 100) (measured from the rectangle's bottom coordinate, so a
// rectangle that does not start at 0 gets a longer run).
void FillGradient(TCanvas &ACanvas, const TRect &ARect, const TGradient &AGradient);

// The text at the rectangle's top-left corner.
void DrawTextPlain(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText);
// The text whole when it is narrower than the rectangle (true); otherwise shortened with "..." (false);
// nothing at all (false) when the rectangle is narrower than both the text and 10 pixels.
bool DrawTextFitted(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText);
// The text with as many trailing characters dropped as needed to fit followed by "...".
void DrawTextEllipsis(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText);
// The text broken at blanks into lines of the rectangle's width; a word wider than a line is shortened
// and the rest of it dropped; the last line that fits ends with "..." when text remains. True when the
// whole text was shown. Nothing happens (false) on a rectangle 9 pixels wide or less.
bool DrawTextWrapped(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText);
// The number of lines DrawTextWrapped uses for the text, counted on the rectangle moved to top 0. A
// text that ends exactly at a line break counts one more (empty) line.
int CountWrappedLines(ITextCanvas &ACanvas, const TRect &ARect, const QString &AText);
