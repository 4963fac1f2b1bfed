/*
 * Checks how TFontOptions adjusts a widget's font to the system font. Each of the two switches,
 * name and size, decides which part AdjustFontsToSystemFont copies. Switching an option off leaves
 * the font as it is. Switching one on applies it at once. Italic and any part that is switched off
 * keep the widget's own values.
 */
#include "ZYQ_FontOptions.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.System.h"

#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ZYQFontOptions, TakesTheSystemFontsFamilyAndSizeAsSwitched)
{
    QFont System;
    // System is the reference font, so the expectations hold whatever the platform's default font
    // is.
    AssignSystemFont(System);
    QWidget Control;
    QFont Designed(QStringLiteral("Liberation Serif"));
    Designed.setPixelSize(20);
    Designed.setItalic(true);
    Control.setFont(Designed);

    TFontOptions Options(&Control);
    // Switching off adjusts nothing; adjusting takes only what is switched on.
    Options.SetUseSystemFontName(false);
    EXPECT_EQ(Control.font(), Designed);
    // With the name switched off and the size still on, only the system point size is taken; the
    // family and italic of Designed stay.
    Options.AdjustFontsToSystemFont();
    EXPECT_EQ(Control.font().pointSize(), System.pointSize());
    EXPECT_EQ(Control.font().family(), Designed.family());
    EXPECT_TRUE(Control.font().italic());

    Control.setFont(Designed);
    Options.SetUseSystemFontSize(false);
    Options.AdjustFontsToSystemFont();
    // With both switches off, adjusting leaves the font exactly as it was set.
    EXPECT_EQ(Control.font(), Designed);
    // Switching on adjusts at once.
    Options.SetUseSystemFontName(true);
    EXPECT_EQ(Control.font().family(), System.family());
    // The size switch is still off, so the pixel size of 20 stays while the family changes.
    EXPECT_EQ(Control.font().pixelSize(), 20);
}

} // namespace
