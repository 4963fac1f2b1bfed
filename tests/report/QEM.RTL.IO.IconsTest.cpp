/*
 * Tests ResampleBitmap, DrawIconOnColor and the shell icon getters. It checks the requested sizes,
 * that a plain colour survives resampling, and that sizes of zero or too large to allocate give
 * null images.
 */
#include "QEM.RTL.IO.Icons.h"

#include <QColor>

#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(IOIcons, ResampleGivesTheAskedSizeAndKeepsAPlainColour)
{
    QImage Source(48, 48, QImage::Format_ARGB32);
    Source.fill(QColor(10, 200, 30));
    const QImage Out = ResampleBitmap(Source, 13, 13);
    ASSERT_EQ(Out.size(), QSize(13, 13));
    // Alpha is masked off; the centre pixel of a one-colour 48 px source keeps its RGB after
    // scaling down to 13 px.
    EXPECT_EQ(Out.pixel(6, 6) & 0xFFFFFF, QColor(10, 200, 30).rgb() & 0xFFFFFF);
    EXPECT_TRUE(ResampleBitmap(Source, 0, 5).isNull());
    for (TShellIconSize Code : {sisSmall, sisLarge, sisExtraLarge}) {
        EXPECT_EQ(GetFileIcon(QStringLiteral("x.unknownext"), Code).width(), ShellIconPixels(Code));
        EXPECT_EQ(GetFolderIcon(Code).width(), ShellIconPixels(Code));
    }
}

// A picture too large for any memory is no picture: the caller leaves the cell without one.
TEST(IOIcons, PicturesTooLargeToMakeComeBackEmpty)
{
    QImage Source(48, 48, QImage::Format_ARGB32);
    Source.fill(QColor(10, 200, 30));
    constexpr int Huge = std::numeric_limits<int>::max();
    EXPECT_TRUE(ResampleBitmap(Source, Huge, Huge).isNull());
    EXPECT_TRUE(DrawIconOnColor(Source, 0xFFFFFF, Huge).isNull());
    // A normal size still draws, so the null result above comes from the size alone.
    EXPECT_FALSE(DrawIconOnColor(Source, 0xFFFFFF, 20).isNull());
}

} // namespace
