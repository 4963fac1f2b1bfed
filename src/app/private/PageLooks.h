#pragma once

// The looks the pages' owner-drawn controls share: button gradients, the choice button every page bar has and
// the plain panels the pages and windows are built of.

#include "ZYQPanel.h"
#include "ZYQ_GraphicTypes.h"
#include "uVclAlignLayout.h"

#include <QString>

class QWidget;
class TZYQDropDownButton;

namespace PageLooks {

// An enabled gradient from AStart to AEnd over the top AHeightPerc percent of the button (the rest in AEnd).
TGradient MakeGradient(TColor AStart, TColor AEnd, int AHeightPerc = 90);
// A drop-down button named AName with the look of the pages' choice buttons: their border colour and the light
// blue gradients for pointer over, rest and pressed. Its size, place and caption are the page's.
TZYQDropDownButton *NewChoiceButton(QWidget *AParent, const QString &AName);

// A panel named AName without a border, in its own colour AColor rather than its parent's, aligned in its parent
// by AAlign. TPanel is the panel class (a panel or one of its kin).
template <class TPanel = TZYQPanel> TPanel *MakePanel(QWidget *AParent, const char *AName, TAlign AAlign, TColor AColor)
{
    auto *Panel = new TPanel(AParent);
    Panel->setObjectName(QString::fromLatin1(AName));
    Panel->Border().SetEnabled(false);
    Panel->SetBgColor(AColor);
    Panel->SetUseParentColor(false);
    SetAlign(Panel, AAlign);
    return Panel;
}

} // namespace PageLooks
