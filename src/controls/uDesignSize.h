#pragma once

// Design sizes: every pixel length of a form (positions, sizes, margins, paddings, constraints, fixed
// widths) is written as designed for 115 pixels per inch and passed through these helpers when the
// form builder sets it. They scale by the screen's logical pixels per inch (ScaleValue: round half to
// even), so at an ordinary 96 the main window's designed client size 1132 × 746 becomes 945 × 623 and
// a designed 100 becomes 83. Forms are never scaled again afterwards (ScaleControl and
// ScaleApplicationForms stay unused for them). Lengths a control computes itself stay in plain pixels
// unless its own code scales them.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

int DesignValue(int AValue);
QSize DesignSize(int AWidth, int AHeight);
QPoint DesignPoint(int AX, int AY);
// Each of the four values scaled on its own, as the form stores them.
QRect DesignRect(int ALeft, int ATop, int AWidth, int AHeight);
QMargins DesignMargins(int ALeft, int ATop, int ARight, int ABottom);
