/*
 * Tests the spin edit control: a rounded panel holding an inner line edit and up and down arrow
 * buttons, with a value that may exceed 32 bits and is kept between MinValue and MaxValue. The
 * fixture shows the spin next to a plain QLineEdit so tests can move the focus away, since leaving
 * the edit is when its text is read into the value. Other tests check the arrow layout at two
 * sizes, clamping and the changed signal, the repeat timing of a held arrow, and typing in the
 * edit.
 */
#include "ZYQSpinEdit.h"

#include "ControlTestPrinters.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown, active window with a spin edit and a plain edit to take the focus away.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.resize(300, 150);
        Spin = new TZYQSpinEdit(&Form);
        Spin->move(20, 20);
        // With a tab stop the inner edit gets strong focus, which FocusSpin needs.
        Spin->SetTabStop(true);
        Other = new QLineEdit(&Form);
        Other->move(20, 80);
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        // The focus starts in the other edit, so FocusSpin causes a real focus change.
        Other->setFocus();
    }

    void FocusSpin()
    {
        // The focus goes to the inner edit: the spin itself has NoFocus and forwards to the edit
        // as its focus proxy.
        Spin->Edit()->setFocus();
        ASSERT_TRUE(Spin->Edit()->hasFocus());
    }

    QWidget Form;
    TZYQSpinEdit *Spin = nullptr;
    QLineEdit *Other = nullptr;
};

TEST(SpinEdit, ConstructionAndParts)
{
    QWidget Form;
    auto *Spin = new TZYQSpinEdit(&Form);
    EXPECT_EQ(Spin->size(), QSize(60, 24));
    EXPECT_EQ(Spin->Value(), 0);
    EXPECT_EQ(Spin->MinValue(), 0);
    EXPECT_EQ(Spin->MaxValue(), 0);
    EXPECT_EQ(Spin->Increment(), 1);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("0"));
    EXPECT_EQ(Spin->Border().Color(), 0xC0C0C0);
    EXPECT_TRUE(Spin->Border().Rounded());
    EXPECT_EQ(Spin->BgColor(), 0xFFFFFF);
    EXPECT_EQ(Spin->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Spin->focusProxy(), Spin->Edit());
    EXPECT_EQ(Spin->UpButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(dynamic_cast<IInnerControl *>(static_cast<QWidget *>(Spin->UpButton())), nullptr);
    EXPECT_EQ(Spin->RepeatInterval(), 400);
    Spin->SetTabStop(true);
    EXPECT_EQ(Spin->Edit()->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(Spin->focusPolicy(), Qt::NoFocus);

    // Arrows at the right edge, each half the height less two; the edit up to them.
    Form.show();
    QCoreApplication::processEvents();
    // At 60 by 24 the arrows are 16 wide at x 60-16-2 = 42, and each is 24/2-2 = 10 high at y 2
    // and 12. The edit runs from x 3 up to the arrows, 39 wide and 24-2 high. At 92 by 30 the same
    // rules give x 74, a height of 13 and an edit 71 by 28.
    EXPECT_EQ(Spin->UpButton()->geometry(), QRect(42, 2, 16, 10));
    EXPECT_EQ(Spin->DownButton()->geometry(), QRect(42, 12, 16, 10));
    EXPECT_EQ(Spin->PaneledEdit()->geometry(), QRect(3, 1, 39, 22));
    Spin->resize(92, 30);
    EXPECT_EQ(Spin->UpButton()->geometry(), QRect(74, 2, 16, 13));
    EXPECT_EQ(Spin->DownButton()->geometry(), QRect(74, 15, 16, 13));
    EXPECT_EQ(Spin->PaneledEdit()->geometry(), QRect(3, 1, 71, 28));
}

TEST(SpinEdit, ValueWritesClampAndReportEveryChange)
{
    TZYQSpinEdit Spin;
    QSignalSpy Changed(&Spin, &TCustomSpinEdit::changed);
    // Equal limits are no limits.
    Spin.SetValue(-123456);
    EXPECT_EQ(Spin.Value(), -123456);
    EXPECT_EQ(Spin.Edit()->text(), QStringLiteral("-123456"));
    EXPECT_EQ(Changed.count(), 1);
    Spin.SetValue(-123456);
    EXPECT_EQ(Changed.count(), 1);

    // Beyond 32 bits (file sizes in the filter rows).
    Spin.SetValue(5000000000);
    EXPECT_EQ(Spin.Value(), 5000000000);
    EXPECT_EQ(Spin.Edit()->text(), QStringLiteral("5000000000"));

    // The maximum pulls 5000000000 down to 50, and the new minimum of 1 keeps it there.
    Spin.SetMaxValue(50);
    Spin.SetMinValue(1);
    EXPECT_EQ(Spin.Value(), 50);
    Changed.clear();
    // Clamped back to the old value: still a change.
    Spin.SetValue(51);
    EXPECT_EQ(Spin.Value(), 50);
    EXPECT_EQ(Changed.count(), 1);
    // A value below the minimum is raised to 1.
    Spin.SetValue(-7);
    EXPECT_EQ(Spin.Value(), 1);

    // Without the focus, the edit shows the prefix and the suffix around the number.
    Spin.SetSuffix(QStringLiteral(" mm"));
    Spin.SetPrefix(QStringLiteral("ca. "));
    EXPECT_EQ(Spin.Edit()->text(), QStringLiteral("ca. 1 mm"));
    Spin.SetValue(25);
    Changed.clear();
    // Reset returns the value to 1, the minimum here, and emits no changed signal.
    Spin.Reset();
    EXPECT_EQ(Spin.Value(), 1);
    EXPECT_EQ(Spin.Edit()->text(), QStringLiteral("ca. 1 mm"));
    EXPECT_EQ(Changed.count(), 0);
}

TEST(SpinEdit, RepeatIntervalsShortenToAHundredMilliseconds)
{
    int Interval = 400;
    QList<int> Sequence;
    for (int I = 0; I < 6; ++I) {
        // Each step takes 0.7 of the interval and drops the fraction, with 100 as the floor: 400,
        // 280, 196, 137 (from 137.2), then 100 because 95.9 would be below the floor. Passing
        // false returns 400.
        Interval = TCustomSpinEdit::NextRepeatInterval(Interval, true);
        Sequence.append(Interval);
    }
    EXPECT_EQ(Sequence, (QList<int>{280, 196, 137, 100, 100, 100}));
    EXPECT_EQ(TCustomSpinEdit::NextRepeatInterval(100, false), 400);
}

TEST_F(SpinEditTest, ArrowClickStopsAtTheLimitAndStillReportsIt)
{
    Spin->SetMaxValue(50);
    Spin->SetMinValue(1);
    Spin->SetValue(50);
    QSignalSpy Changed(Spin, &TCustomSpinEdit::changed);
    // At the maximum an up click leaves the value at 50, yet still emits changed once.
    QTest::mouseClick(Spin->UpButton(), Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(Spin->Value(), 50);
    EXPECT_EQ(Changed.count(), 1);
    QTest::mouseClick(Spin->DownButton(), Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(Spin->Value(), 49);
    // The click leaves the focus in the edit.
    EXPECT_TRUE(Spin->Edit()->hasFocus());
    EXPECT_EQ(Spin->RepeatInterval(), 400);
}

TEST_F(SpinEditTest, HeldArrowRepeatsFasterAndItsReleaseAddsOneMore)
{
    QTest::mousePress(Spin->UpButton(), Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(Spin->Value(), 0);
    // Two repeats: after 400 ms, then after 280 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spin->Value() >= 2; }, 5000));
    EXPECT_EQ(Spin->Value(), 2);
    EXPECT_EQ(Spin->RepeatInterval(), 196);
    QTest::mouseRelease(Spin->UpButton(), Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(Spin->Value(), 3);
    EXPECT_EQ(Spin->RepeatInterval(), 400);
}

TEST_F(SpinEditTest, FocusShowsTheBareNumberAndLeavingTakesTheText)
{
    Spin->SetSuffix(QStringLiteral(" mm"));
    Spin->SetValue(25);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("25 mm"));
    FocusSpin();
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("25"));

    // Unparsable text becomes 0 when the focus leaves; a number beyond 32 bits is taken whole.
    // Both are shown with the suffix again.
    Spin->Edit()->setText(QStringLiteral("abc"));
    Other->setFocus();
    EXPECT_EQ(Spin->Value(), 0);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("0 mm"));

    FocusSpin();
    Spin->Edit()->setText(QStringLiteral("5000000000"));
    Other->setFocus();
    EXPECT_EQ(Spin->Value(), 5000000000);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("5000000000 mm"));
}

TEST_F(SpinEditTest, MinusAtTheStartNegatesAndIsNotTyped)
{
    Spin->SetValue(25);
    FocusSpin();
    Spin->Edit()->setCursorPosition(0);
    // With the caret at 0, minus flips the sign instead of being typed, and the caret ends up just
    // after the sign.
    QTest::keyClick(Spin->Edit(), '-');
    EXPECT_EQ(Spin->Value(), -25);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("-25"));
    EXPECT_EQ(Spin->Edit()->cursorPosition(), 1);
    // Back to positive: the caret before the first digit.
    Spin->Edit()->setCursorPosition(0);
    QTest::keyClick(Spin->Edit(), '-');
    EXPECT_EQ(Spin->Value(), 25);
    EXPECT_EQ(Spin->Edit()->cursorPosition(), 0);

    QSignalSpy Changed(Spin, &TCustomSpinEdit::changed);
    Spin->Edit()->setCursorPosition(1);
    // Anywhere else minus is dropped: the text and the value stay as they were, and changed is not
    // emitted.
    QTest::keyClick(Spin->Edit(), '-');
    EXPECT_EQ(Spin->Value(), 25);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("25"));
    EXPECT_EQ(Changed.count(), 0);
}

TEST_F(SpinEditTest, TypingTakesDigitsOnlyAndTheArrowKeysStep)
{
    Spin->SetMaxValue(1000);
    Spin->SetMinValue(1);
    FocusSpin();
    Spin->Edit()->selectAll();
    // Only digits survive, so "1x2 a" leaves 12.
    QTest::keyClicks(Spin->Edit(), QStringLiteral("1x2 a"));
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("12"));
    EXPECT_EQ(Spin->Value(), 12);
    QTest::keyClick(Spin->Edit(), Qt::Key_Up);
    EXPECT_EQ(Spin->Value(), 13);
    QTest::keyClick(Spin->Edit(), Qt::Key_Down);
    QTest::keyClick(Spin->Edit(), Qt::Key_Down);
    EXPECT_EQ(Spin->Value(), 11);
    // Backspace works; a released key takes the text, clamped to the limits.
    QTest::keyClick(Spin->Edit(), Qt::Key_End);
    QTest::keyClick(Spin->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Spin->Value(), 1);
    // The text grows to 10000, which is clamped to 1000 in both the value and the text.
    QTest::keyClicks(Spin->Edit(), QStringLiteral("0000"));
    EXPECT_EQ(Spin->Value(), 1000);
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("1000"));

    // Without the editor nothing can be typed.
    Spin->SetEditorEnabled(false);
    EXPECT_TRUE(Spin->Edit()->isReadOnly());
    QTest::keyClicks(Spin->Edit(), QStringLiteral("5"));
    EXPECT_EQ(Spin->Edit()->text(), QStringLiteral("1000"));
}

} // namespace
