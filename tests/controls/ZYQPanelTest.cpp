/*
 * Tests the panel control's colour rules, border and padding margins, rounded corners and click
 * detection. Most tests build a TPanelForm, whose top panel has its own colour and does not follow
 * the plain form, and put child panels in it. grab() forces painting without showing the form, and
 * that first paint is when a child settles its colour. A child whose colour was written once takes
 * the parent's colour at first paint and keeps it from then on. A child that was never written
 * keeps following after that paint, takes the parent's next change, and then keeps it.
 */
#include "ZYQPanel.h"

#include "ControlTestPrinters.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The top panel's colour, which children are expected to copy, both in BgColor and in painted
// pixels.
const TColor CParentColor = 16250098;

// A form with a panel that does not follow its own parent, as most panels on the forms.
struct TPanelForm {
    QWidget Form;
    TZYQPanel *Parent;
    TPanelForm()
    {
        Form.resize(200, 100);
        Parent = new TZYQPanel(&Form);
        Parent->setGeometry(0, 0, 200, 100);
        Parent->SetBgColor(CParentColor);
        // Written after SetBgColor, so this panel keeps its own colour instead of following the
        // form widget.
        Parent->SetUseParentColor(false);
    }
};

TEST(ZYQPanel, ConstructionDefaults)
{
    TZYQPanel Panel;
    EXPECT_EQ(Panel.Border().Color(), 15385770);
    EXPECT_FALSE(Panel.Border().Rounded());
    EXPECT_TRUE(Panel.Border().Enabled());
    EXPECT_EQ(Panel.Border().Width(), 1);
    EXPECT_FALSE(Panel.Gradient().Enabled());
    EXPECT_EQ(Panel.Gradient().HeightPerc(), 25);
    EXPECT_TRUE(Panel.UseParentColor());
    EXPECT_FALSE(Panel.UseDefaultColor());
    EXPECT_FALSE(Panel.TabStop());
    EXPECT_EQ(Panel.focusPolicy(), Qt::NoFocus);
}

TEST(ZYQPanel, StoredBgColorGivesWayToTheParentOnceAtFirstPaint)
{
    TPanelForm F;
    auto *Child = new TZYQPanel(F.Parent);
    Child->setGeometry(20, 20, 50, 30);
    Child->SetBgColor(0x00FF00); // the stored colour: UseParentColor stays as it is
    EXPECT_TRUE(Child->UseParentColor());
    EXPECT_EQ(Child->BgColor(), 0x00FF00);

    // This first paint makes the child copy the parent's colour, turn UseParentColor off and take
    // the same colour as its gradient's end colour.
    const QImage Image = F.Form.grab().toImage();
    EXPECT_EQ(Child->BgColor(), CParentColor);
    EXPECT_FALSE(Child->UseParentColor());
    EXPECT_EQ(Child->Gradient().EndColor(), CParentColor);
    // (45, 35) lies inside the child, which covers x 20..69 and y 20..49.
    EXPECT_EQ(Image.pixelColor(45, 35), ColorToQColor(CParentColor));

    // From now on it keeps that colour.
    F.Parent->SetBgColor(0x0000FF);
    F.Form.grab();
    EXPECT_EQ(Child->BgColor(), CParentColor);
}

TEST(ZYQPanel, PanelWithoutStoredColourFollowsItsParentOnceMore)
{
    TPanelForm F;
    auto *Child = new TZYQPanel(F.Parent);
    F.Form.grab();
    EXPECT_EQ(Child->BgColor(), CParentColor);
    EXPECT_TRUE(Child->UseParentColor());
    // The parent's first change after the paint reaches the child at once and turns following off,
    // so the change after it is ignored.
    F.Parent->SetBgColor(0x0000FF);
    EXPECT_EQ(Child->BgColor(), 0x0000FF);
    EXPECT_FALSE(Child->UseParentColor());
    F.Parent->SetBgColor(0x00FFFF);
    EXPECT_EQ(Child->BgColor(), 0x0000FF);
}

TEST(ZYQPanel, LaterBgColorWritesSwitchParentColourOff)
{
    TZYQPanel Panel;
    // The first write counts as the stored colour and leaves following on; only the second write
    // turns it off.
    Panel.SetBgColor(1);
    EXPECT_TRUE(Panel.UseParentColor());
    Panel.SetBgColor(2);
    EXPECT_FALSE(Panel.UseParentColor());
    EXPECT_EQ(Panel.Color(), 2);
    // Writing UseDefaultColor, either way, sets the default colour.
    Panel.SetUseDefaultColor(false);
    EXPECT_EQ(Panel.BgColor(), 16445931);
    EXPECT_FALSE(Panel.UseDefaultColor());
}

TEST(ZYQPanel, RoundedPanelShowsItsParentsPaintingInTheCorners)
{
    TPanelForm F;
    F.Parent->Border().SetEnabled(false);
    F.Parent->Gradient().SetEnabled(true);
    F.Parent->Gradient().SetStartColor(0x00FFFF);
    // A gradient over the full height gives the parent a different colour on each row, so a corner
    // only matches Under if the parent's painting shows through.
    F.Parent->Gradient().SetHeightPerc(100);
    auto *Child = new TZYQPanel(F.Parent);
    Child->setGeometry(10, 5, 60, 20);
    Child->SetBgColor(0xFFFFFF);
    Child->SetUseParentColor(false);
    Child->Border().SetRounded(true);
    Child->Border().SetColor(0x808080);

    Child->hide();
    const QImage Under = F.Form.grab().toImage();
    Child->show();
    // Painting once with the child hidden and once shown isolates the child's own pixels. The
    // child covers x 10..69 and y 5..24.
    const QImage Over = F.Form.grab().toImage();
    // The parent's gradient runs through the child's position.
    ASSERT_NE(Under.pixelColor(10, 5), Under.pixelColor(10, 60));
    for (QPoint Corner : {QPoint(10, 5), QPoint(11, 5), QPoint(10, 6), QPoint(69, 5), QPoint(69, 24), QPoint(10, 24)})
        EXPECT_EQ(Over.pixelColor(Corner), Under.pixelColor(Corner)) << Corner.x() << "," << Corner.y();
    EXPECT_EQ(Over.pixelColor(12, 5), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(Over.pixelColor(11, 6), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(Over.pixelColor(40, 15), QColor(Qt::white));
}

TEST(ZYQPanel, BorderWidthAndPaddingKeepChildrenInside)
{
    TZYQPanel Panel;
    Panel.SetBorderWidth(2);
    Panel.SetPadding(QMargins(1, 3, 5, 7));
    // Each margin is the border width plus that side's padding: 2+1, 2+3, 2+5, 2+7.
    EXPECT_EQ(Panel.contentsMargins(), QMargins(3, 5, 7, 9));
}

TEST(ZYQPanel, ClickOnReleaseInside)
{
    TPanelForm F;
    F.Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&F.Form));
    QSignalSpy Clicks(F.Parent, &TGradientPanel::clicked);
    QTest::mouseClick(F.Parent, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Clicks.count(), 1);
    QTest::mousePress(F.Parent, Qt::LeftButton, {}, QPoint(10, 10));
    // x 250 is outside the 200-pixel-wide panel. Neither this release nor the right click adds a
    // click.
    QTest::mouseRelease(F.Parent, Qt::LeftButton, {}, QPoint(250, 10));
    QTest::mouseClick(F.Parent, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(Clicks.count(), 1);
}

} // namespace
