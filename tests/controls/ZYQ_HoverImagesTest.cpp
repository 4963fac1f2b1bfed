/*
 * Checks that THoverImages picks the icon by its owner widget's state, from indices into an image
 * list. Swatch icons of one colour let a single sampled pixel tell which image was drawn. Changes
 * are reported through OnChange only when a value really changes. The object forgets a list once
 * that list is deleted.
 */
#include "ZYQ_HoverImages.h"

#include "ControlTestPrinters.h"

#include "ZYQ_ImageList.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A filled 8 × 8 pixmap, so any pixel names the swatch.
QIcon Swatch(Qt::GlobalColor AColor)
{
    QPixmap Pixmap(8, 8);
    Pixmap.fill(AColor);
    return QIcon(Pixmap);
}

// (4, 4) lies inside the 8 × 8 swatch.
QColor ColorOf(const QPixmap &APixmap) { return APixmap.toImage().pixelColor(4, 4); }

TEST(ZYQHoverImages, TheOwnersStatePicksTheImage)
{
    QWidget Owner;
    // The list has no parent and is deleted by hand at the end, to test that the hover images drop
    // it.
    auto *Images = new TCustomImageList(8, 8);
    Images->Add(Swatch(Qt::red));
    Images->Add(Swatch(Qt::green));
    Images->Add(Swatch(Qt::blue));
    THoverImages Hover(&Owner);
    int Changes = 0;
    Hover.OnChange = [&] { ++Changes; };
    QPixmap Icon;
    Hover.UpdateIcon(Icon); // no list: left alone
    EXPECT_TRUE(Icon.isNull());
    EXPECT_FALSE(Hover.IsValidImageIndex());

    Hover.SetImages(Images);
    Hover.SetInactiveIndex(0);
    Hover.SetDisabledIndex(2);
    Hover.SetDisabledIndex(2);
    // SetImages, SetInactiveIndex and the first SetDisabledIndex notify; repeating index 2 does
    // not.
    EXPECT_EQ(Changes, 3);
    Hover.UpdateIcon(Icon);
    EXPECT_EQ(ColorOf(Icon), QColor(Qt::red));
    Owner.setEnabled(false);
    Hover.UpdateIcon(Icon);
    // A disabled owner selects the disabled index 2, the blue swatch.
    EXPECT_EQ(ColorOf(Icon), QColor(Qt::blue));
    // A state without an index of its own shows the inactive image.
    Hover.SetDisabledIndex(-1);
    Hover.UpdateIcon(Icon);
    EXPECT_EQ(ColorOf(Icon), QColor(Qt::red));
    EXPECT_TRUE(Hover.IsValidImageIndex());

    // A deleted list drops out.
    delete Images;
    // Deleting the list clears the pointer held by Hover rather than leaving it dangling.
    EXPECT_EQ(Hover.Images(), nullptr);
}

} // namespace
