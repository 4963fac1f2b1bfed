#pragma once

class QWidget;

// Design-time pixel values count as given for 115 pixels per inch; ScaleValue maps them onto the
// screen's logical pixels per inch, rounding halves to the even neighbour.
int ScaleValue(int AValue);
int ScaleValue(int AValue, int APixelsPerInch);

// The logical pixels per inch ScaleValue uses: the primary screen's, unless overridden.
int PixelsPerInch();
// Puts a fixed resolution in place of the screen's (0 goes back to the screen's). For tests and for
// measuring that must not depend on the screen.
void SetPixelsPerInchOverride(int APixelsPerInch);

// Scales a widget laid out at design-time pixels, and its children: position and size (within its
// size constraints) unless a layout manages its geometry, its contents margins, and for windows and
// panels their size constraints. Forms whose sizes were scaled when they were built must not pass
// through here again.
void ScaleControl(QWidget *AControl);
// ScaleControl for every top-level window of the application.
void ScaleApplicationForms();
