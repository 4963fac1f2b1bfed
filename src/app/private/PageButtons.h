#pragma once

// The looks the pages' owner-drawn buttons share: their gradients and the choice button every page bar has.

#include "ZYQ_GraphicTypes.h"

#include <QString>

class QWidget;
class TZYQDropDownButton;

namespace PageButtons {

// An enabled gradient from AStart to AEnd over the top AHeightPerc percent of the button (the rest in AEnd).
TGradient MakeGradient(TColor AStart, TColor AEnd, int AHeightPerc = 90);
// A drop-down button named AName with the look of the pages' choice buttons: their border colour and the light
// blue gradients for pointer over, rest and pressed. Its size, place and caption are the page's.
TZYQDropDownButton *NewChoiceButton(QWidget *AParent, const QString &AName);

} // namespace PageButtons
