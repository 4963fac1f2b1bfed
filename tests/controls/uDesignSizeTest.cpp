/*
 * Checks that design values, laid out for 115 ppi, scale by the current pixels per inch over 115
 * and round to the nearest pixel, for single values as for sizes, rectangles and margins.
 */
#include "uDesignSize.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.App.Dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignSize, DesignValuesScaleByTheLogicalResolution)
{
    struct TCase {
        int Ppi;
        int Value;
        int Scaled;
    } Cases[] = {{96, 115, 96}, {96, 100, 83}, {96, 3, 3}, {96, 6, 5}, {144, 115, 144}, {144, 100, 125}, {115, 37, 37}};
    // At 96 ppi, 100 × 96 / 115 = 83.48 gives 83 and 3 × 96 / 115 = 2.504 rounds up to 3; at 115
    // ppi values stay as they are.
    for (const TCase &C : Cases) {
        SetPixelsPerInchOverride(C.Ppi);
        EXPECT_EQ(DesignValue(C.Value), C.Scaled) << C.Ppi << " ppi, " << C.Value;
    }
    SetPixelsPerInchOverride(96);
    // The main window: client 1132 × 746 and minimum 1104 × 785 as designed.
    EXPECT_EQ(DesignSize(1132, 746), QSize(945, 623));
    EXPECT_EQ(DesignSize(1104, 785), QSize(922, 655));
    EXPECT_EQ(DesignRect(12, 24, 100, 48), QRect(10, 20, 83, 40));
    EXPECT_EQ(DesignMargins(6, 0, 12, 115), QMargins(5, 0, 10, 96));
    SetPixelsPerInchOverride(0);
}

} // namespace
