/*
 * Checks TLvButton's defaults and the pixels of the symbols it draws for each kind. Each symbol is
 * rendered on a 20 × 20 button at a fixed 96 pixels per inch. The tests then compare exact pixels
 * with the symbol colour, so the shape is tested down to the pixel. The button's gradient set
 * writes through to its image-button gradients.
 */
#include "ZyqLvButton.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.Translation.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QRgb CSymbol = ColorToQColor(8216394).rgb();

// The symbol pixels of a 20 × 20 button: every pixel of the symbol colour.
QImage Symbol(TLvButtonKind AKind)
{
    // A fixed 96 pixels per inch makes the symbol sizes exact pixel counts. The override is
    // written back to 0 after the grab.
    SetPixelsPerInchOverride(96);
    TLvButton Button(AKind);
    Button.resize(20, 20);
    const QImage Image = Button.grab().toImage();
    SetPixelsPerInchOverride(0);
    return Image;
}

// The match is exact, so anti-aliased edge pixels do not count as symbol.
bool IsSymbol(const QImage &AImage, int AX, int AY) { return AImage.pixel(AX, AY) == CSymbol; }

TEST(LvButton, ConstructionDefaults)
{
    TLvButton Button(lbkPlus);
    EXPECT_EQ(Button.Kind(), lbkPlus);
    EXPECT_EQ(Button.Border().Color(), 14603725);
    EXPECT_EQ(Button.Border().Width(), 1);
    // The border object's width of 1 and the button's own BorderWidth of 0 are separate values.
    EXPECT_EQ(Button.BorderWidth(), 0);
    EXPECT_EQ(Button.GradientInactive().StartColor(), 16381426);
    EXPECT_EQ(Button.GradientInactive().EndColor(), 16183533);
    EXPECT_EQ(Button.GradientActive().StartColor(), 12314877);
    EXPECT_EQ(Button.GradientDown().StartColor(), 9361917);
    EXPECT_EQ(Button.GradientDown().HeightPerc(), 90);
    // Writing a member of the set reaches the image button's gradients.
    Button.Gradients().Active().SetEndColor(1);
    EXPECT_EQ(Button.GradientActive().EndColor(), 1);
}

TEST(LvButton, MinusIsAHorizontalBar)
{
    const QImage Image = Symbol(lbkMinus);
    // The bar covers x 5..14 and y 8..9, which is 10 × 2 pixels centred on the 20-pixel button.
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 20; ++X)
            EXPECT_EQ(IsSymbol(Image, X, Y), X >= 5 && X <= 14 && Y >= 8 && Y <= 9) << X << "," << Y;
}

TEST(LvButton, PlusAddsTheUprightBar)
{
    const QImage Image = Symbol(lbkPlus);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 20; ++X) {
            const bool Bar = X >= 5 && X <= 14 && Y >= 8 && Y <= 9;
            // The upright covers x 9..10 and y 4..13 in total. Rows 8..9 are left out here only
            // because the bar already covers them.
            const bool Upright = X >= 9 && X <= 10 && ((Y >= 4 && Y <= 7) || (Y >= 10 && Y <= 13));
            EXPECT_EQ(IsSymbol(Image, X, Y), Bar || Upright) << X << "," << Y;
        }
}

TEST(LvButton, ArrowsPointUpAndDown)
{
    // Centre (10, 10), half-width 4, half-height 2 at 96 pixels per inch.
    const QImage Up = Symbol(lbkUp);
    // The apex sits at y 8 (centre 10 minus half-height 2). The base corners sit at x 6 and 14 (10
    // ± 4) on y 12.
    EXPECT_TRUE(IsSymbol(Up, 10, 8));
    EXPECT_TRUE(IsSymbol(Up, 6, 12));
    EXPECT_TRUE(IsSymbol(Up, 14, 12));
    // (10, 13) is one row below the base, and (6, 9) lies outside the sloping edge.
    EXPECT_FALSE(IsSymbol(Up, 10, 13));
    EXPECT_FALSE(IsSymbol(Up, 6, 9));
    const QImage Down = Symbol(lbkDown);
    // The down arrow mirrors the up arrow, with its apex at y 12 and its base on y 8.
    EXPECT_TRUE(IsSymbol(Down, 10, 12));
    EXPECT_TRUE(IsSymbol(Down, 6, 8));
    EXPECT_TRUE(IsSymbol(Down, 14, 8));
    EXPECT_FALSE(IsSymbol(Down, 10, 7));
    EXPECT_FALSE(IsSymbol(Down, 6, 11));
}

// The text is expected in the language manager's table without any button being constructed here.
TEST(LvButton, RegistersItsText) { EXPECT_TRUE(LanguageManager->Texts().contains(QStringLiteral("bzw. Präfix"))); }

} // namespace
