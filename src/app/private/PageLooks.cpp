/*
 * Builds the shared look of the page buttons. MakeGradient turns two colours and a height share
 * into an enabled TGradient. NewChoiceButton gives a new drop-down button the fixed border colour
 * and three such gradients.
 */
#include "PageLooks.h"

#include "ZYQDropDownButton.h"

namespace PageLooks {

namespace {

constexpr TColor CChoiceButtonBorder = 12497833;

} // namespace

TGradient MakeGradient(TColor AStart, TColor AEnd, int AHeightPerc)
{
    TGradient Gradient;
    Gradient.SetRun(AStart, AEnd, AHeightPerc);
    Gradient.SetEnabled(true);
    return Gradient;
}

TZYQDropDownButton *NewChoiceButton(QWidget *AParent, const QString &AName)
{
    auto *Button = new TZYQDropDownButton(AParent);
    Button->setObjectName(AName);
    Button->Border().SetColor(CChoiceButtonBorder);
    // Each of the three gradients uses the default AHeightPerc of 90; the order is pointer over,
    // rest, then pressed.
    Button->SetGradientActive(MakeGradient(16577771, 16575965));
    Button->SetGradientInactive(MakeGradient(16250098, 15657446));
    Button->SetGradientDown(MakeGradient(16575450, 16572612));
    return Button;
}

} // namespace PageLooks
