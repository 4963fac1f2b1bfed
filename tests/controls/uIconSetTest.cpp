/*
 * Tests the named icon set and the image list built on it. Every listed name must give an icon
 * that draws a visible 16 × 16 pixmap and a true 32 × 32 one at twice the density, and unknown or
 * empty names give null icons. The image list keeps an index for each added name, even an unknown
 * one, and can add a greyed form.
 */
#include "uIconSet.h"

#include "ZYQ_ImageList.h"

#include <QImage>
#include <QPixmap>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Whether the image has at least one pixel that is not fully transparent.
bool HasInk(const QImage &AImage)
{
    // Stops at the first pixel with any alpha; an image with no rows or columns gives false.
    for (int Y = 0; Y < AImage.height(); ++Y)
        for (int X = 0; X < AImage.width(); ++X)
            if (qAlpha(AImage.pixel(X, Y)) > 0)
                return true;
    return false;
}

TEST(IconSet, EveryIconDrawsAtOneAndTwoTimesItsSize)
{
    const QStringList Names = IconSetNames();
    ASSERT_FALSE(Names.isEmpty());
    for (const QString &Name : Names) {
        const QIcon Icon = GetIconSetIcon(Name);
        ASSERT_FALSE(Icon.isNull()) << Name.toStdString();
        const QPixmap Normal = Icon.pixmap(QSize(16, 16), 1.0);
        const QPixmap Double = Icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(Normal.size(), QSize(16, 16)) << Name.toStdString();
        // Drawn anew for the denser screen, not scaled up.
        EXPECT_EQ(Double.size(), QSize(32, 32)) << Name.toStdString();
        EXPECT_TRUE(HasInk(Normal.toImage())) << Name.toStdString();
    }
    // Unknown and empty names give null icons rather than a placeholder.
    EXPECT_TRUE(GetIconSetIcon(QStringLiteral("no-such-icon")).isNull());
    EXPECT_TRUE(GetIconSetIcon(QString()).isNull());
}

TEST(ZYQImageList, IconsByNameKeepTheirIndexes)
{
    TZYQImageList List(16, 16);
    EXPECT_EQ(List.AddIcon(QStringLiteral("add")), 0);
    // A name with no icon still takes an index, so the indexes after it do not shift.
    EXPECT_EQ(List.AddIcon(QStringLiteral("no-such-icon")), 1);
    List.AddIcons({QStringLiteral("add")});
    ASSERT_EQ(List.Count(), 3);
    EXPECT_FALSE(List.GetIcon(0).isNull());
    EXPECT_TRUE(List.GetIcon(1).isNull());
    // Icon gives the QIcon at an index and GetIcon a single image of it; indexes past the end or
    // below zero give null.
    EXPECT_FALSE(List.Icon(2).isNull());
    EXPECT_TRUE(List.Icon(3).isNull());
    EXPECT_TRUE(List.Icon(-1).isNull());

    // The greyed form keeps both densities and has no colour left.
    const int Grey = List.AddIcon(QStringLiteral("add"), QIcon::Disabled);
    EXPECT_EQ(List.Icon(Grey).pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
    const QImage Image = List.GetIcon(Grey).toImage();
    const QRgb Centre = Image.pixel(8, 3); // green in the coloured icon
    EXPECT_GT(qAlpha(Centre), 0);
    // Grey here means the sampled pixel's red, green and blue lie within 12 of each other, while
    // its alpha shows it is still drawn.
    EXPECT_LE(std::abs(qRed(Centre) - qGreen(Centre)), 12);
    EXPECT_LE(std::abs(qGreen(Centre) - qBlue(Centre)), 12);
}

} // namespace
