/*
 * Checks the border and gradient value types. It covers their stored defaults and when their
 * writers fire OnChange. Border Assign goes through the writers, while gradient Assign copies
 * without notifying. TGradients and TBorders pass their members' changes up to the set, and copies
 * are detached. The tests also cover the client rectangle inside a border and the conversion
 * between stored colours and QColor.
 */
#include "ZYQ_GraphicTypes.h"

#include "ControlTestPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ZYQGraphicTypes, DefaultsAreTheStoredFormDefaults)
{
    const TBorder Border;
    // Colours are compared as the stored integers, not as QColor values.
    EXPECT_EQ(Border.Color(), 14474460);
    EXPECT_TRUE(Border.Rounded());
    EXPECT_TRUE(Border.Enabled());
    EXPECT_EQ(Border.Width(), 1);
    EXPECT_EQ(Border.LengthInPercent(), 100);
    EXPECT_EQ(Border.EnabledLines(),
              TBorder::TEnabledLines({TBorder::elLeft, TBorder::elTop, TBorder::elRight, TBorder::elBottom}));
    EXPECT_EQ(Border.LineStyle(), TBorder::lsSolid);
    EXPECT_FALSE(Border.HoverEffect().Enabled());
    EXPECT_EQ(Border.HoverEffect().Color(), 11632444);

    const TGradient Gradient;
    EXPECT_EQ(Gradient.StartColor(), 0xFFFFFF);
    EXPECT_EQ(Gradient.EndColor(), 15780518);
    EXPECT_EQ(Gradient.HeightPerc(), 25);
    EXPECT_FALSE(Gradient.Enabled());
    EXPECT_EQ(Gradient.BorderWidth(), 0);

    // The members of a gradient set start enabled, those of a border set as plain borders.
    const TGradients Gradients;
    EXPECT_TRUE(Gradients.Active().Enabled() && Gradients.Inactive().Enabled() && Gradients.Down().Enabled());
    EXPECT_EQ(Gradients.Down().HeightPerc(), 25);
    const TBorders Borders;
    EXPECT_EQ(Borders.Down().Color(), 14474460);
}

TEST(ZYQGraphicTypes, BorderWritersNotifyOnlyRealChanges)
{
    TBorder Border;
    int Changes = 0;
    Border.OnChange = [&] { ++Changes; };
    // Each value written here equals the default, so the writers compare first and none of them
    // notifies.
    Border.SetColor(14474460);
    Border.SetRounded(true);
    Border.SetWidth(1);
    Border.SetEnabledLines({TBorder::elLeft, TBorder::elTop, TBorder::elRight, TBorder::elBottom});
    EXPECT_EQ(Changes, 0);
    Border.SetColor(1);
    EXPECT_EQ(Changes, 1);
    // Going from four enabled lines to one is a real change to the set, so it counts.
    Border.SetEnabledLines({TBorder::elTop});
    EXPECT_EQ(Changes, 2);
    // The hover effect's writer always notifies.
    Border.SetHoverEffect(Border.HoverEffect());
    EXPECT_EQ(Changes, 3);
}

TEST(ZYQGraphicTypes, BorderAssignGoesThroughTheWritersGradientAssignIsSilent)
{
    TBorder Source;
    Source.SetColor(12497833);
    Source.SetWidth(2);
    Source.SetRounded(false);
    THoverEffect Hover;
    Hover.SetEnabled(true);
    Source.SetHoverEffect(Hover);
    TBorder Border;
    int BorderChanges = 0;
    Border.OnChange = [&] { ++BorderChanges; };
    Border.Assign(Source);
    // The three writers fire because their values differ from Border's defaults.
    EXPECT_EQ(BorderChanges, 3); // colour, width, rounded; the hover effect is copied as it stands
    EXPECT_EQ(Border.Color(), 12497833);
    EXPECT_FALSE(Border.Rounded());
    EXPECT_TRUE(Border.HoverEffect().Enabled());

    TGradient From;
    From.SetStartColor(16577771);
    From.SetEndColor(16575965);
    From.SetHeightPerc(90);
    From.SetEnabled(true);
    TGradient Gradient;
    int GradientChanges = 0;
    Gradient.OnChange = [&] { ++GradientChanges; };
    Gradient.Assign(From);
    // Gradient Assign copies the fields without calling any writer, so nothing is reported even
    // though every value changes.
    EXPECT_EQ(GradientChanges, 0);
    EXPECT_EQ(Gradient.StartColor(), 16577771);
    EXPECT_EQ(Gradient.HeightPerc(), 90);
    EXPECT_TRUE(Gradient.Enabled());
}

TEST(ZYQGraphicTypes, SetsNotifyForMemberChangesAndWrites)
{
    TGradients Gradients;
    int Changes = 0;
    Gradients.OnChange = [&] { ++Changes; };
    Gradients.Inactive().SetStartColor(16250098);
    EXPECT_EQ(Changes, 1);
    TGradient Down;
    Down.SetEndColor(16572612);
    Gradients.SetDown(Down); // copies into the member, which keeps reporting to the set
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Gradients.Down().EndColor(), 16572612);
    // The copied TGradient was default-constructed and so disabled, which overwrites the set
    // member's enabled default.
    EXPECT_FALSE(Gradients.Down().Enabled());
    Gradients.Down().SetHeightPerc(90);
    EXPECT_EQ(Changes, 3);

    // A copy is a detached value: changing it reaches nobody.
    TGradients Copy(Gradients);
    // Copy's members report to no set, so Changes stays at 3 and the original keeps its colour.
    Copy.Inactive().SetStartColor(1);
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(Gradients.Inactive().StartColor(), 16250098);

    TBorders Borders;
    int BorderChanges = 0;
    Borders.OnChange = [&] { ++BorderChanges; };
    Borders.Active().SetColor(14799010);
    // TBorders reports its members' changes to the set, the same way TGradients does.
    EXPECT_EQ(BorderChanges, 1);
}

TEST(ZYQGraphicTypes, ClientRectInsideTheEnabledLines)
{
    TBorder Border;
    Border.SetWidth(2);
    const TRect R{5, 5, 40, 30};
    // Taken from the origin, as for a client rectangle.
    EXPECT_EQ(Border.GetClientRect(R), (TRect{2, 2, 38, 28}));
    Border.SetEnabledLines({TBorder::elBottom});
    // With only the bottom line enabled, just the fourth value loses 2, from 30 to 28.
    EXPECT_EQ(Border.GetClientRect(R), (TRect{0, 0, 40, 28}));
    Border.SetEnabled(false);
    // A disabled border has no inset, and R comes back unchanged with its 5,5 offset.
    EXPECT_EQ(Border.GetClientRect(R), R);
}

TEST(ZYQGraphicTypes, ColoursAreStoredBlueGreenRed)
{
    // 8216394 is 0x7D5F4A. Its low byte 0x4A (74) becomes red and its high byte 0x7D (125) becomes
    // blue.
    EXPECT_EQ(ColorToQColor(8216394), QColor(74, 95, 125));
    EXPECT_EQ(QColorToColor(QColor(74, 95, 125)), 8216394);
}

} // namespace
