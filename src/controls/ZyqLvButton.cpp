/*
 * Draws a small image button whose symbol, an up or down triangle or a plus or minus built from
 * rectangles, is painted in one fixed colour over the inherited button face. The button keeps its
 * own per-state gradient set and mirrors it into the image button's inactive, active and down
 * gradients. The constructor copies the set once and then hooks the set's change callback;
 * SetGradients copies and repaints directly. The destructor clears the callback because it
 * captures this.
 */
#include "ZyqLvButton.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.Translation.h"
#include "uControlTexts.h"

namespace {

const TColor CSymbolColor = 8216394;

} // namespace

TLvButton::TLvButton(TLvButtonKind AKind, QWidget *AParent) : TZYQImageButton(AParent), FKind(AKind)
{
    Border().SetColor(14603725);
    SetBorderWidth(0);
    Border().SetWidth(1);
    FGradients.Inactive().SetRun(16381426, 16183533, 90);
    FGradients.Active().SetRun(12314877, 9361917, 90);
    // Down is Active with its two colours swapped, so a pressed button shows the active run
    // reversed.
    FGradients.Down().SetRun(9361917, 12314877, 90);
    // Needed here because OnChange is hooked only on the next line, so the three SetRun calls
    // above reach the image button only through this copy.
    CopyGradients();
    FGradients.OnChange = [this] {
        CopyGradients();
        Invalidate();
    };
}

TLvButton::~TLvButton() { FGradients.OnChange = nullptr; }

void TLvButton::CopyGradients()
{
    GradientInactive().Assign(FGradients.Inactive());
    GradientActive().Assign(FGradients.Active());
    GradientDown().Assign(FGradients.Down());
}

void TLvButton::SetGradients(const TGradients &AValue)
{
    FGradients.Assign(AValue);
    CopyGradients();
    Invalidate();
}

void TLvButton::Paint(TCanvas &ACanvas)
{
    TZYQImageButton::Paint(ACanvas);
    ACanvas.SetPenColor(CSymbolColor);
    ACanvas.SetPenStyle(TCanvas::psSolid);
    ACanvas.SetBrushColor(CSymbolColor);
    const int W = width();
    const int H = height();
    switch (FKind) {
    case lbkUp:
    case lbkDown: {
        // The arrow of the spin edits: an even half-width, so both slopes match.
        int A = ScaleValue(5);
        // Example: if ScaleValue(5) gives 5 it becomes 6, C is 3, and each side runs 6 across and
        // 6 down; with 5 the height would be 4 against a half-width of 5.
        if (A % 2 != 0)
            ++A;
        const int C = A / 2;
        const int CX = W / 2;
        const int CY = H / 2;
        if (FKind == lbkUp)
            ACanvas.Polygon({{CX, CY - C}, {CX - A, CY + C}, {CX + A, CY + C}});
        else
            ACanvas.Polygon({{CX, CY + C}, {CX - A, CY - C}, {CX + A, CY - C}});
        break;
    }
    case lbkPlus:
    case lbkMinus: {
        const int Half = ScaleValue(2) / 2;
        const int Length = ScaleValue(8);
        const int D = Half + Length / 2;
        // Example: if ScaleValue gives 2 and 8, then Half is 1, Length 8 and D 5; with W 20 that
        // gives X0 11. The bar runs from X0 - Half - D to X0 + Half + D, a 2-wide centre square
        // with a 5-long arm on each side.
        const int X0 = (W - Length) / 2 + D;
        const int Y0 = (H - Length) / 2 + Length / 2;
        ACanvas.Rectangle({X0 - Half, Y0 - Half, X0 + Half, Y0 + Half});
        ACanvas.Rectangle({X0 - Half - D, Y0 - Half, X0 - Half, Y0 + Half});
        ACanvas.Rectangle({X0 + Half, Y0 - Half, X0 + Half + D, Y0 + Half});
        if (FKind == lbkPlus) {
            ACanvas.Rectangle({X0 - Half, Y0 - Half - D, X0 + Half, Y0 - Half});
            ACanvas.Rectangle({X0 - Half, Y0 + Half, X0 + Half, Y0 + Half + D});
        }
        break;
    }
    }
}

void RegisterLvButtonTexts()
{
    static const char *const Texts[] = {"bzw. Präfix"};
    RegisterTexts(Texts);
}
