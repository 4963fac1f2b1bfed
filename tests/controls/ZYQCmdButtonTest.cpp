/*
 * Checks the command button and its single-line variant: default captions, sizes and style
 * colours, whether caption and description fit, and the border and gradient for each state. Fit
 * and look are both read after a grab(), because that paint is what sets FullyDisplayed and
 * renders the pixels.
 */
#include "ZYQCmdButton.h"

#include "ControlTestPrinters.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Turns a TColor into the QRgb that grabbed pixels are compared with.
QRgb Rgb(TColor AColor) { return ColorToQColor(AColor).rgb(); }

// The numbers are TColor integers as the control stores them.
TEST(CmdButton, ConstructionDefaults)
{
    TCmdButton Button;
    EXPECT_EQ(Button.Caption(), QStringLiteral("Button1"));
    EXPECT_EQ(Button.Description(), QStringLiteral("Beschreibungstext mit zwei Zeilen"));
    EXPECT_EQ(Button.size(), QSize(185, 87));
    const TStyleColors Colors = Button.GetStyleColors();
    EXPECT_EQ(Colors.Active, 15026695);
    EXPECT_EQ(Colors.Inactive, 5577749);
    EXPECT_EQ(Colors.Disabled, 8421504);

    TZYQSingleCmdButton Single;
    EXPECT_EQ(Single.height(), 29);
    EXPECT_EQ(Single.minimumWidth(), 10);
    const TStyleColors SingleColors = Single.GetStyleColors();
    EXPECT_EQ(SingleColors.Active, 3941140);
    EXPECT_EQ(SingleColors.Inactive, 3284497);
}

TEST(CmdButton, ReportsWhetherCaptionAndDescriptionWereShownWhole)
{
    QWidget Form;
    auto *Button = new TCmdButton(&Form);
    Button->resize(300, 60);
    Button->SetCaption(QStringLiteral("Ordner hinzufügen"));
    Button->SetDescription(QStringLiteral("Wählt einen Ordner aus"));
    // Each FullyDisplayed check follows a grab(), so it reflects the text set just before.
    finishLoading(&Form);
    Button->grab();
    EXPECT_TRUE(Button->FullyDisplayed());

    // Within the 300 × 60 button, this description needs more than two lines.
    Button->SetDescription(QStringLiteral("Eine lange Beschreibung, die auf keine zwei Zeilen passt, weil sie von "
                                          "Ordnern, Dateien, Filtern und vielen weiteren Dingen erzählt"));
    Button->grab();
    EXPECT_FALSE(Button->FullyDisplayed());

    // A caption that is cut short counts as well, even when the description fits.
    Button->SetDescription(QStringLiteral("Kurz"));
    Button->SetCaption(QStringLiteral("Eine Überschrift, die viel zu lang für diese schmale Schaltfläche ist"));
    Button->grab();
    EXPECT_FALSE(Button->FullyDisplayed());
}

// Checks the border and gradient of both command buttons as pointer, focus, press and enabled
// state change.
TEST(CmdButton, LooksPerState)
{
    QWidget Form;
    Form.resize(400, 200);
    auto *Button = new TCmdButton(&Form);
    Button->move(10, 10);
    auto *Single = new TZYQSingleCmdButton(&Form);
    Single->setGeometry(10, 120, 150, 29);
    finishLoading(&Form);
    // Pointer elsewhere, not focused: no border, no gradient.
    EXPECT_FALSE(Button->Border().Enabled());
    EXPECT_FALSE(Button->Gradient().Enabled());
    EXPECT_EQ(Button->Gradient().HeightPerc(), 33);
    // Row 0 of the single button is its border, here in the unfocused colour.
    EXPECT_EQ(Single->grab().toImage().pixel(75, 0), Rgb(14008494));
    EXPECT_EQ(Single->Gradient().EndColor(), 16117991);

    // Focus and press need a shown, active window. The pointer is parked in the form's corner so
    // the button is not hovered.
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    QTest::mouseMove(&Form, QPoint(390, 190));
    QCoreApplication::processEvents();
    Button->setFocus();
    EXPECT_TRUE(Button->Border().Enabled());
    EXPECT_EQ(Button->grab().toImage().pixel(90, 0), Rgb(16774604));
    // While pressed, the border takes a different colour and the gradient is switched on.
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Button->Border().Color(), 13158600);
    EXPECT_EQ(Button->Gradient().StartColor(), 15724524);
    EXPECT_TRUE(Button->Gradient().Enabled());
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(20, 20));

    Single->setFocus();
    EXPECT_EQ(Single->grab().toImage().pixel(75, 0), Rgb(13347213));
    // Disabling brings back the unfocused border colour and switches the gradient end colour.
    Single->setEnabled(false);
    EXPECT_EQ(Single->grab().toImage().pixel(75, 0), Rgb(14008494));
    EXPECT_EQ(Single->Gradient().EndColor(), 16184818);
}

} // namespace
