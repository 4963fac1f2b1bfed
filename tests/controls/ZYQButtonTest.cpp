/*
 * Checks the standard button with googletest by painting it with grab() and reading single pixels
 * of the result. Rgb turns the TColor values the control works with into QRgb, so they can be
 * compared with those pixels. ColumnsOf finds how far drawn glyphs or an icon reach across a band
 * of rows, so caption placement is checked against QFontMetrics widths rather than fixed columns.
 * Tests that need hover or focus show a form, wait until it is active and move the pointer away
 * before they start.
 */
#include "ZYQButton.h"

#include "ControlTestPrinters.h"

#include "ZYQ_ImageList.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Grabbed pixels are QRgb, so every expected TColor goes through ColorToQColor before it is
// compared.
QRgb Rgb(TColor AColor) { return ColorToQColor(AColor).rgb(); }

// A 16 × 16 icon filled solid red. Any red pixel in a grab therefore belongs to the icon.
QIcon RedIcon()
{
    QPixmap Pixmap(16, 16);
    Pixmap.fill(Qt::red);
    return QIcon(Pixmap);
}

// The leftmost and rightmost columns holding a pixel of AColor (or, for red, any clearly red pixel: smoothed
// glyph edges) in row band ATop … ABottom; {-1, -1} without one.
std::pair<int, int> ColumnsOf(const QImage &AImage, QRgb AColor, int ATop, int ABottom)
{
    // Smoothed glyph edges blend red into the background, so red is matched by thresholds on the
    // channels. Every other colour must match exactly.
    const auto Matches = [AColor](QRgb APixel) {
        if (AColor == qRgb(255, 0, 0))
            return qRed(APixel) > 160 && qGreen(APixel) < 140 && qBlue(APixel) < 140;
        return APixel == AColor;
    };
    int Left = -1;
    int Right = -1;
    // Columns are scanned from left to right, so the first hit fixes Left and each later hit moves
    // Right. Hits in columns 5, 6 and 9 give {5, 9}.
    for (int X = 0; X < AImage.width(); ++X)
        for (int Y = ATop; Y <= ABottom; ++Y)
            if (Matches(AImage.pixel(X, Y))) {
                if (Left < 0)
                    Left = X;
                Right = X;
            }
    return {Left, Right};
}

// The numbers are the button's default colours as plain TColor integers. Border().Color() starts
// equal to the inactive border colour.
TEST(StandardButton, ConstructionDefaults)
{
    TZYQButton Button;
    EXPECT_EQ(Button.height(), 28);
    EXPECT_EQ(Button.minimumWidth(), 16);
    EXPECT_FALSE(Button.Autosize());
    EXPECT_EQ(Button.DisabledFontColor(), 7500402);
    EXPECT_EQ(Button.DisabledBgColor(), 15789804);
    EXPECT_EQ(Button.BorderColors().Active(), 15381630);
    EXPECT_EQ(Button.BorderColors().Focused(), 15048022);
    EXPECT_EQ(Button.BorderColors().Disabled(), 13158600);
    EXPECT_EQ(Button.BorderColors().Inactive(), 12102304);
    EXPECT_EQ(Button.Border().Color(), 12102304);
    EXPECT_TRUE(Button.Border().Rounded());
    EXPECT_EQ(Button.Gradients().Inactive().StartColor(), 15987441);
    EXPECT_EQ(Button.Gradients().Inactive().EndColor(), 15526632);
    EXPECT_EQ(Button.Gradients().Active().StartColor(), 16577771);
    EXPECT_EQ(Button.Gradients().Down().EndColor(), 16572612);
    EXPECT_EQ(Button.Gradients().Down().HeightPerc(), 90);
}

// The equal pixels near the top (row 3) and near the bottom (row 25) show that no gradient is
// drawn. Row 0 is the border, in the disabled border colour.
TEST(StandardButton, DisabledLookIsFlat)
{
    TZYQButton Button;
    Button.resize(120, 28);
    Button.SetCaption(QStringLiteral("Übernehmen"));
    Button.setEnabled(false);
    const QImage Painted = Button.grab().toImage();
    EXPECT_EQ(Painted.pixel(4, 3), Rgb(15789804));
    EXPECT_EQ(Painted.pixel(4, 25), Rgb(15789804));
    EXPECT_EQ(Painted.pixel(60, 0), Rgb(13158600));
    EXPECT_EQ(Button.BgColor(), 15789804);
    // Text is drawn smoothed; its core pixels carry the colour itself.
    EXPECT_NE(ColumnsOf(Painted, Rgb(7500402), 2, 25).first, -1);
}

// Checks that the caption is centred without an icon and moves right once an icon slot is set.
TEST(StandardButton, CaptionCentredWithoutIconAndAfterTheIconWithOne)
{
    TZYQButton Button;
    Button.resize(200, 28);
    Button.SetFontColor(0x0000FF); // red, so the glyphs can be found
    Button.SetCaption(QStringLiteral("MMMM"));
    auto [Left, Right] = ColumnsOf(Button.grab().toImage(), qRgb(255, 0, 0), 3, 24);
    // The expected start is measured with the button's own font, so the check does not depend on
    // the system font.
    const int Width = QFontMetrics(Button.font()).horizontalAdvance(QStringLiteral("MMMM"));
    ASSERT_NE(Left, -1);
    // For a caption 61 pixels wide: (200 - 61 - 1) / 2 = 69. Left may lie anywhere from 69 to 72,
    // which leaves room for the glyph's side bearing.
    const int Start = (200 - Width - 1) / 2;
    EXPECT_GE(Left, Start);
    EXPECT_LE(Left, Start + 3);

    // The icon is fully transparent, so the only red pixels found are still the caption's. The
    // caption must then start at least at the 16-pixel icon width plus 12.
    QPixmap Clear(16, 16);
    Clear.fill(Qt::transparent);
    TCustomImageList Icons(16, 16);
    Icons.Add(QIcon(Clear));
    Button.ImgInfo().SetImages(&Icons);
    Button.ImgInfo().SetInactiveIndex(0);
    std::tie(Left, Right) = ColumnsOf(Button.grab().toImage(), qRgb(255, 0, 0), 3, 24);
    EXPECT_GE(Left, 16 + 12);
    EXPECT_LE(Left, 16 + 12 + 3);
}

// The 16-pixel icon in a 28-pixel-high button starts at (28 - 16) / 2 = 6 and ends at 21.
// Horizontally it runs from column 7 to column 22. The pixels just outside, (6, 6) and (23, 21),
// prove the edges.
TEST(StandardButton, IconSitsSevenPixelsInAndVerticallyCentred)
{
    TCustomImageList Icons(16, 16);
    Icons.Add(RedIcon());
    TZYQButton Button;
    Button.resize(120, 28);
    Button.SetCaption(QString());
    Button.ImgInfo().SetImages(&Icons);
    Button.ImgInfo().SetInactiveIndex(0);
    const QImage Painted = Button.grab().toImage();
    EXPECT_EQ(Painted.pixel(7, 6), QColor(Qt::red).rgb());
    EXPECT_EQ(Painted.pixel(22, 21), QColor(Qt::red).rgb());
    EXPECT_NE(Painted.pixel(6, 6), QColor(Qt::red).rgb());
    EXPECT_NE(Painted.pixel(23, 21), QColor(Qt::red).rgb());
}

// With a caption 90 pixels wide the button becomes 104. After the icon is added it becomes 90 + 5
// + 16 + 14 = 125.
TEST(StandardButton, AutoWidthIsCaptionPlus14AndReportedOnce)
{
    TZYQButton Button;
    Button.SetAutosize(true);
    Button.SetCaption(QStringLiteral("Exportieren..."));
    QSignalSpy Sizes(&Button, &TStandardButton::sizeChanged);
    Button.grab(); // takes the system font, then the width
    const int Caption = QFontMetrics(Button.font()).horizontalAdvance(QStringLiteral("Exportieren..."));
    EXPECT_EQ(Button.width(), Caption + 14);
    // A second grab with nothing changed must not emit sizeChanged again. The count stays at 1
    // until the icon changes the width.
    EXPECT_EQ(Sizes.count(), 1);
    Button.grab();
    EXPECT_EQ(Sizes.count(), 1);

    TCustomImageList Icons(16, 16);
    Icons.Add(RedIcon());
    Button.ImgInfo().SetImages(&Icons);
    Button.ImgInfo().SetInactiveIndex(0);
    Button.grab();
    EXPECT_EQ(Button.width(), Caption + 5 + 16 + 14);
    EXPECT_EQ(Sizes.count(), 2);
}

// Checks which border colour wins for each pointer and focus state.
TEST(StandardButton, BorderColourPerState)
{
    QWidget Form;
    Form.resize(300, 100);
    auto *Button = new TZYQButton(&Form);
    Button->setGeometry(20, 20, 120, 28);
    auto *Other = new QWidget(&Form);
    Other->setFocusPolicy(Qt::StrongFocus);
    Other->setGeometry(200, 20, 40, 40);
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    // The pointer is parked in the form's corner and focus is given to Other, so the button starts
    // neither hovered nor focused.
    QTest::mouseMove(&Form, QPoint(290, 90));
    QCoreApplication::processEvents();
    Other->setFocus();
    const auto Top = [&] { return Button->grab().toImage().pixel(60, 0); };
    EXPECT_EQ(Top(), Rgb(12102304));
    QTest::mouseMove(Button, QPoint(60, 14));
    // Hover arrives through events, so the test waits for CtrlState().Active before it reads the
    // border.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button->CtrlState().Active; }, 2000));
    EXPECT_EQ(Top(), Rgb(15381630));
    Button->setFocus();
    // Focus outranks hover: the focused colour replaces the active one while the pointer is still
    // over the button.
    EXPECT_EQ(Top(), Rgb(15048022));
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(60, 14));
    EXPECT_EQ(Top(), Rgb(15048022));
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(60, 14));
    QTest::mouseMove(&Form, QPoint(290, 90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Button->CtrlState().Active; }, 2000));
    // Once the pointer has left, the border keeps the focused colour because the button still has
    // focus.
    EXPECT_EQ(Top(), Rgb(15048022));
}

// An attached QAction decides whether the button is enabled and shown, and a click or Return
// triggers it.
TEST(StandardButton, ActionDecidesEnabledAndVisibleAndRunsOnClick)
{
    QWidget Form;
    auto *Button = new TZYQButton(&Form);
    QAction Action;
    Action.setEnabled(false);
    Button->setAction(&Action);
    EXPECT_FALSE(Button->isEnabled());
    Action.setEnabled(true);
    EXPECT_TRUE(Button->isEnabled());
    Action.setVisible(false);
    EXPECT_TRUE(Button->isHidden());
    Action.setVisible(true);
    EXPECT_FALSE(Button->isHidden());

    QSignalSpy Triggered(&Action, &QAction::triggered);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Triggered.count(), 1);
    // Return only reaches the button once it has keyboard focus, which needs a shown, active
    // window.
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Button->setFocus();
    QTest::keyClick(Button, Qt::Key_Return);
    EXPECT_EQ(Triggered.count(), 2);

    // A deleted action leaves the button as it is.
    auto *Gone = new QAction;
    Button->setAction(Gone);
    delete Gone;
    // action() goes back to nullptr after the QAction is destroyed. The click that follows runs
    // with no action attached.
    EXPECT_EQ(Button->action(), nullptr);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace
