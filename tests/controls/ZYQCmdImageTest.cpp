/*
 * Checks the image tile, the image button, the check box styler and the image check box. Each test
 * paints with grab() and compares pixels against TColor values or icon colours. SquareIcon builds
 * 8 × 8 icons that, centred in a 32-pixel control, cover columns and rows 12 to 19, so one pixel
 * can tell which icon, if any, was drawn. The state tests share a fixture that shows an active
 * form, keeps focus on another widget and parks the pointer away from the tile, so each test
 * starts unfocused and not hovered. The check box tests cover both grouped (radio-like) and
 * ungrouped toggling, and the styler's colour sets.
 */
#include "ZYQCmdImage.h"

#include "ControlTestPrinters.h"

#include "ZYQ_ImageList.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns a TColor into the QRgb that grabbed pixels are compared with.
QRgb Rgb(TColor AColor) { return ColorToQColor(AColor).rgb(); }

// An 8 × 8 icon: a solid square, or (AColor invalid) transparent with only a 2 × 2 dot of ADot in its centre.
QIcon SquareIcon(const QColor &AColor, const QColor &ADot = QColor())
{
    QPixmap Pixmap(8, 8);
    // A null AColor fills with transparency. The dot is painted only when ADot is valid, so
    // SquareIcon(QColor(), Qt::blue) is blue only at columns and rows 3 and 4.
    Pixmap.fill(AColor.isValid() ? AColor : QColor(Qt::transparent));
    if (ADot.isValid()) {
        QPainter Painter(&Pixmap);
        Painter.fillRect(3, 3, 2, 2, ADot);
    }
    return QIcon(Pixmap);
}

// Index -1 means no image is chosen. All three gradients of the image button start out the same.
TEST(CmdImage, ConstructionDefaults)
{
    TZYQCmdImage Image;
    EXPECT_EQ(Image.size(), QSize(32, 32));
    EXPECT_EQ(Image.minimumWidth(), 0);
    EXPECT_EQ(Image.ImageIndex(), -1);
    EXPECT_EQ(Image.HotImageIndex(), -1);
    EXPECT_EQ(Image.DisabledImageIndex(), -1);
    EXPECT_EQ(Image.Symbols(), nullptr);

    TZYQImageButton Button;
    EXPECT_FALSE(Button.TabStop());
    EXPECT_EQ(Button.Border().Color(), 14471860);
    EXPECT_EQ(Button.Border().Width(), 2);
    EXPECT_TRUE(Button.Border().Rounded());
    // The loop goes through pointers because the accessors return references and a braced list
    // cannot hold references.
    for (TGradient *Gradient : {&Button.GradientActive(), &Button.GradientInactive(), &Button.GradientDown()}) {
        EXPECT_EQ(Gradient->StartColor(), 0xFFFFFF);
        EXPECT_EQ(Gradient->EndColor(), 16184818);
        EXPECT_EQ(Gradient->HeightPerc(), 33);
        EXPECT_TRUE(Gradient->Enabled());
    }
}

TEST(CmdImage, WithoutSymbolsOnlyBackgroundAndBorder)
{
    QWidget Form;
    auto *Image = new TZYQCmdImage(&Form);
    finishLoading(&Form);
    const QImage Painted = Image->grab().toImage();
    // Below the colour run (50 % of 32 rows) the tile is its end colour, border pixels aside.
    for (int Y = 17; Y < 30; ++Y)
        for (int X = 2; X < 30; ++X)
            ASSERT_EQ(Painted.pixel(X, Y), Rgb(16184818)) << X << "," << Y;
    // The top border pixel, in the unfocused and not-hovered colour.
    EXPECT_EQ(Painted.pixel(16, 0), Rgb(12168352));
}

// Destroying the image list clears Symbols() to nullptr. The grab that follows paints with no
// list.
TEST(CmdImage, DeletedSymbolsDropOut)
{
    TZYQCmdImage Image;
    auto List = std::make_unique<TCustomImageList>(8, 8);
    Image.SetSymbols(List.get());
    EXPECT_EQ(Image.Symbols(), List.get());
    List.reset();
    EXPECT_EQ(Image.Symbols(), nullptr);
    Image.grab();
}

// Checks that a disabled image button draws the disabled icon on the inactive gradient.
TEST(ImageButton, DisabledShowsTheDisabledIconOnTheInactiveGradient)
{
    TCustomImageList Icons(8, 8);
    Icons.Add(SquareIcon(Qt::red));
    Icons.Add(SquareIcon(Qt::blue));
    TZYQImageButton Button;
    Button.resize(32, 32);
    Button.SetSymbols(&Icons);
    Button.SetImageIndex(0);
    Button.SetDisabledImageIndex(1);
    Button.GradientInactive().SetStartColor(0x00C000);
    Button.GradientInactive().SetEndColor(0x00C000);
    // The active gradient gets a different end colour so a bottom pixel can show which gradient
    // was painted. The icon offset is (32 - 8) / 2 = 12.
    Button.GradientActive().SetEndColor(0xC00000);
    Button.setEnabled(false);
    const QImage Painted = Button.grab().toImage();
    EXPECT_EQ(Painted.pixel(16, 16), QColor(Qt::blue).rgb()); // the icon spans 12 … 19
    EXPECT_EQ(Painted.pixel(12, 12), QColor(Qt::blue).rgb());
    EXPECT_EQ(Painted.pixel(16, 26), Rgb(0x00C000));
    EXPECT_EQ(Painted.pixel(5, 5), Rgb(0x00C000));

    Button.setEnabled(true);
    // Enabling again switches the icon back to ImageIndex, the red one.
    EXPECT_EQ(Button.grab().toImage().pixel(16, 16), QColor(Qt::red).rgb());
}

// A shown, active window; the pointer rests in its corner, away from the control.
class CmdImageStateTest : public ::testing::Test {
protected:
    // Other takes focus so the tile starts unfocused. The pointer at (190, 90) lies outside the
    // tile, which spans 20 to 52. A failing ASSERT here ends SetUp, and googletest then skips the
    // test body.
    void SetUp() override
    {
        Form.resize(200, 100);
        Image = new TZYQCmdImage(&Form);
        Image->move(20, 20);
        Other = new QWidget(&Form);
        Other->setFocusPolicy(Qt::StrongFocus);
        Other->setGeometry(100, 20, 40, 40);
        finishLoading(&Form);
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        QTest::mouseMove(&Form, QPoint(190, 90));
        QCoreApplication::processEvents();
        Other->setFocus();
    }

    // The tile's top row at its middle column.
    QRgb TopBorder() { return Image->grab().toImage().pixel(16, 0); }

    // Form owns Image and Other as children, so the raw pointers stay valid for the whole test and
    // are freed with Form.
    QWidget Form;
    TZYQCmdImage *Image = nullptr;
    QWidget *Other = nullptr;
};

// Pressing brings back the unfocused colour until the release. The hot colour shows only after
// focus has moved back to Other.
TEST_F(CmdImageStateTest, BorderColourFollowsTheState)
{
    EXPECT_EQ(TopBorder(), Rgb(12168352));
    Image->setFocus();
    EXPECT_EQ(TopBorder(), Rgb(13811365));
    QTest::mousePress(Image, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(TopBorder(), Rgb(12168352));
    QTest::mouseRelease(Image, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(TopBorder(), Rgb(13811365));
    Other->setFocus();
    QTest::mouseMove(Image, QPoint(16, 16));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Image->CtrlState().Active; }, 2000));
    EXPECT_EQ(TopBorder(), Rgb(10852492));
    QTest::mouseMove(&Form, QPoint(190, 90));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Image->CtrlState().Active; }, 2000));
    EXPECT_EQ(TopBorder(), Rgb(12168352));
}

// The hot index replaces ImageIndex only while CtrlState().Active is set by the hovering pointer.
TEST_F(CmdImageStateTest, HotIconWithThePointerOver)
{
    TCustomImageList Icons(8, 8);
    Icons.Add(SquareIcon(Qt::red));
    Icons.Add(SquareIcon(Qt::blue));
    Image->SetSymbols(&Icons);
    Image->SetImageIndex(0);
    Image->SetHotImageIndex(1);
    EXPECT_EQ(Image->grab().toImage().pixel(16, 16), QColor(Qt::red).rgb());
    QTest::mouseMove(Image, QPoint(16, 16));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Image->CtrlState().Active; }, 2000));
    EXPECT_EQ(Image->grab().toImage().pixel(16, 16), QColor(Qt::blue).rgb());
}

// The styler keeps a gradient and a border for each of inactive, active and down, once for
// unchecked and once for checked.
TEST(CheckBoxStyler, Defaults)
{
    TZYQCheckBoxStyler Styler;
    // Each row binds references to the styler's live objects, next to the colours expected for
    // them.
    const struct {
        TGradient &Gradient;
        TBorder &Border;
        TColor Start, End, BorderColor;
    } Cases[] = {
        {Styler.UncheckedGradients().Inactive(), Styler.UncheckedBorders().Inactive(), 0xFFFFFF, 16579320, 14998739},
        {Styler.UncheckedGradients().Active(), Styler.UncheckedBorders().Active(), 16051933, 16052973, 14799010},
        {Styler.UncheckedGradients().Down(), Styler.UncheckedBorders().Down(), 16050896, 16052712, 15060365},
        {Styler.CheckedGradients().Inactive(), Styler.CheckedBorders().Inactive(), 16050116, 16052195, 14998739},
        {Styler.CheckedGradients().Active(), Styler.CheckedBorders().Active(), 15983805, 15920350, 14799010},
        {Styler.CheckedGradients().Down(), Styler.CheckedBorders().Down(), 15917752, 15723227, 15060365},
    };
    for (const auto &Case : Cases) {
        EXPECT_EQ(Case.Gradient.StartColor(), Case.Start);
        EXPECT_EQ(Case.Gradient.EndColor(), Case.End);
        EXPECT_EQ(Case.Gradient.HeightPerc(), 90);
        EXPECT_TRUE(Case.Gradient.Enabled());
        EXPECT_EQ(Case.Border.Color(), Case.BorderColor);
        EXPECT_TRUE(Case.Border.Rounded());
    }
    // Changing a nested border's colour emits the styler's changed signal once.
    QSignalSpy Changed(&Styler, &TZYQCheckBoxStyler::changed);
    Styler.CheckedBorders().Active().SetColor(1);
    EXPECT_EQ(Changed.count(), 1);
}

// Of several grouped boxes, the first one starts checked.
TEST(ImgCheckBox, GroupedBoxesBehaveLikeRadioButtons)
{
    QWidget Form;
    auto *First = new TZYQImgCheckBox(&Form);
    First->SetGrouped(true);
    auto *Second = new TZYQImgCheckBox(&Form);
    Second->move(40, 0);
    Second->SetGrouped(true);
    EXPECT_FALSE(First->TabStop());
    EXPECT_TRUE(First->Checked());
    EXPECT_FALSE(Second->Checked());

    bool CheckedInSlot = false;
    int Clicks = 0;
    // The slot reads Checked() to prove the state changes before clicked is emitted.
    QObject::connect(Second, &TGradientPanel::clicked, [&] {
        ++Clicks;
        CheckedInSlot = Second->Checked();
    });
    QTest::mouseClick(Second, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(CheckedInSlot);
    EXPECT_TRUE(Second->Checked());
    EXPECT_FALSE(First->Checked());

    // Clicking a grouped box that is already checked still emits clicked but leaves it checked.
    QTest::mouseClick(Second, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Clicks, 2);
    EXPECT_TRUE(Second->Checked());
    EXPECT_FALSE(First->Checked());

    // Checking one grouped box unchecks the others. Unchecking it from code leaves no box checked.
    First->SetChecked(true);
    EXPECT_TRUE(First->Checked());
    EXPECT_FALSE(Second->Checked());
    First->SetChecked(false);
    EXPECT_FALSE(First->Checked());
    EXPECT_FALSE(Second->Checked());
}

// Without a group each click flips Checked.
TEST(ImgCheckBox, UngroupedBoxToggles)
{
    QWidget Form;
    auto *Box = new TZYQImgCheckBox(&Form);
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Box->Checked());
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Box->Checked());
}

// The blue dot lies at 12 + 3 to 12 + 4, so (16, 16) shows the unchecked icon. The corner (12, 12)
// is transparent there and would be red if the checked icon were drawn underneath.
TEST(ImgCheckBox, UncheckedBoxDrawsOnlyItsOwnIcon)
{
    TCustomImageList Checked(8, 8);
    Checked.Add(SquareIcon(Qt::red));
    TCustomImageList Unchecked(8, 8);
    Unchecked.Add(SquareIcon(QColor(), Qt::blue));
    TZYQImgCheckBox Box;
    Box.SetSymbols(&Checked);
    Box.SetSymbolsUnchecked(&Unchecked);
    Box.SetImageIndex(0);
    QImage Painted = Box.grab().toImage();
    EXPECT_EQ(Painted.pixel(16, 16), QColor(Qt::blue).rgb());
    EXPECT_NE(Painted.pixel(12, 12), QColor(Qt::red).rgb()); // the checked icon does not show through
    Box.SetChecked(true);
    Painted = Box.grab().toImage();
    EXPECT_EQ(Painted.pixel(12, 12), QColor(Qt::red).rgb());
}

// The tile's colours come from the styler's set for the current checked state: unchecked inactive
// first, then checked inactive with its border.
TEST(ImgCheckBox, LookComesFromTheStylerByCheckedState)
{
    TZYQCheckBoxStyler Styler;
    Styler.UncheckedGradients().Inactive().SetStartColor(0x0000C0);
    Styler.UncheckedGradients().Inactive().SetEndColor(0x0000C0);
    Styler.CheckedGradients().Inactive().SetStartColor(0x00C000);
    Styler.CheckedGradients().Inactive().SetEndColor(0x00C000);
    Styler.CheckedBorders().Inactive().SetColor(0xC00000);
    TZYQImgCheckBox Box;
    Box.SetStyler(&Styler);
    EXPECT_EQ(Box.grab().toImage().pixel(16, 16), Rgb(0x0000C0));
    Box.SetChecked(true);
    const QImage Painted = Box.grab().toImage();
    EXPECT_EQ(Painted.pixel(16, 16), Rgb(0x00C000));
    EXPECT_EQ(Painted.pixel(16, 0), Rgb(0xC00000));
}

} // namespace
