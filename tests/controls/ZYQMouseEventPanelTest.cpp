/*
 * Tests a mouse panel control inside a real window that is shown and active. The fixture appends
 * each of the panel's signals by name to one list, in the order they arrive. Each test drives the
 * panel with simulated presses, releases, moves and keys, then compares that list. SetUp must
 * finish with the pointer resting over the panel and the list emptied, so a test sees only the
 * signals its own input causes. clicked is recorded only after RecordClicks, because whether
 * anything listens to clicked changes what Enter does. One test builds a bare panel, with no
 * window, to check its construction defaults.
 */
#include "ZYQMouseEventPanel.h"

#include "ControlTestPrinters.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A shown, active window with one mouse panel whose signals are written down by name.
class MouseEventPanelTest : public ::testing::Test {
protected:
    // Connects the recorders before the form is shown, then waits for activation. If the window
    // never becomes active, the ASSERT fails SetUp and the test body is skipped.
    void SetUp() override
    {
        Form.resize(300, 200);
        Panel = new TMouseEventPanel(&Form);
        Panel->setGeometry(20, 20, 100, 40);
        Record(&TMouseEventPanel::activate, "activate");
        Record(&TMouseEventPanel::deactivate, "deactivate");
        Record(&TMouseEventPanel::activated, "activated");
        Record(&TMouseEventPanel::leftMouseBtnDown, "leftMouseBtnDown");
        Record(&TMouseEventPanel::leftMouseBtnUp, "leftMouseBtnUp");
        Record(&TMouseEventPanel::rightClick, "rightClick");
        // keyUp carries the key, so its number is appended to the name. This lets the tests tell
        // Return, Enter and Space apart. The modifiers are ignored.
        QObject::connect(Panel, &TMouseEventPanel::keyUp, [this](int AKey, Qt::KeyboardModifiers) {
            Signals.push_back(QStringLiteral("keyUp %1").arg(AKey));
        });
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        // Start with the pointer resting over the panel, so no enter or leave mixes in. It comes from
        // elsewhere in the window: a pointer already standing there would not enter the new panel.
        QTest::mouseMove(&Form, QPoint(250, 150));
        QCoreApplication::processEvents();
        QTest::mouseMove(Panel, QPoint(10, 10));
        QCoreApplication::processEvents();
        // Drops whatever showing and moving emitted, so each expected list starts from the test's
        // own first input.
        Signals.clear();
    }

    // The lambda takes no parameters, so a signal with arguments is recorded by its name only.
    // AName must outlive the connection, which holds for the string literals passed in SetUp.
    template <typename S> void Record(S ASignal, const char *AName)
    {
        QObject::connect(Panel, ASignal, [this, AName] { Signals.push_back(QString::fromLatin1(AName)); });
    }

    // Not part of SetUp, because a listener on clicked changes how the panel answers Enter.
    void RecordClicks()
    {
        QObject::connect(Panel, &TGradientPanel::clicked, [this] { Signals.push_back(QStringLiteral("clicked")); });
    }

    QWidget Form;
    TMouseEventPanel *Panel = nullptr;
    std::vector<QString> Signals;
};

// Parentless and never shown, so only stored properties are checked.
TEST(MouseEventPanel, ConstructionDefaults)
{
    TMouseEventPanel Panel;
    EXPECT_EQ(Panel.size(), QSize(185, 87));
    EXPECT_EQ(Panel.minimumWidth(), 80);
    EXPECT_TRUE(Panel.TabStop());
    EXPECT_FALSE(Panel.UseParentColor());
    EXPECT_FALSE(Panel.Border().Enabled());
    EXPECT_FALSE(Panel.Gradient().Enabled());
    EXPECT_EQ(Panel.BgColor(), 0xFFFFFF);
    EXPECT_TRUE(Panel.CtrlState().Enabled);
    EXPECT_FALSE(Panel.CtrlState().Down);
    // The construction colour is no stored one: the first write keeps UseParentColor.
    Panel.SetUseParentColor(true);
    Panel.SetBgColor(5);
    EXPECT_TRUE(Panel.UseParentColor());
}

// A left press makes the panel down, focused and active. It emits deactivate and activated before
// leftMouseBtnDown.
TEST_F(MouseEventPanelTest, LeftClickRaisesTheButtonSequence)
{
    RecordClicks();
    // (10, 10) is inside the 100 by 40 panel, and it is where SetUp left the pointer.
    QTest::mousePress(Panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Panel->LeftMouseDown());
    EXPECT_TRUE(Panel->CtrlState().Down);
    EXPECT_TRUE(Panel->CtrlState().Focused);
    EXPECT_TRUE(Panel->CtrlState().Active);
    QTest::mouseRelease(Panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(Panel->CtrlState().Down);
    // The click comes on release, before the release sequence.
    EXPECT_EQ(Signals, (std::vector<QString>{"deactivate", "activated", "leftMouseBtnDown", "clicked", "activate",
                                             "leftMouseBtnUp"}));
}

// A right release 5 pixels past the right edge still ends the press with activate, but gives no
// rightClick. The same press released inside adds rightClick after activate.
TEST_F(MouseEventPanelTest, RightReleaseOutsideIsNoRightClick)
{
    QTest::mousePress(Panel, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(Panel, Qt::RightButton, {}, QPoint(Panel->width() + 5, 10));
    EXPECT_EQ(Signals, (std::vector<QString>{"deactivate", "activated", "activate"}));
    Signals.clear();
    QTest::mousePress(Panel, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(Panel, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(Signals, (std::vector<QString>{"deactivate", "activated", "activate", "rightClick"}));
}

// The left counterpart: released 5 pixels below the panel, leftMouseBtnUp still comes but clicked
// does not.
TEST_F(MouseEventPanelTest, LeftReleaseOutsideIsNoClick)
{
    RecordClicks();
    QTest::mousePress(Panel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(Panel, Qt::LeftButton, {}, QPoint(10, Panel->height() + 5));
    EXPECT_EQ(Signals,
              (std::vector<QString>{"deactivate", "activated", "leftMouseBtnDown", "activate", "leftMouseBtnUp"}));
}

// With no clicked listener, Return gives leftMouseBtnUp and Space gives only keyUp. Each key's
// keyUp comes after whatever that key did.
TEST_F(MouseEventPanelTest, EnterOnTheFocusedPanelClicksOrReleases)
{
    Panel->setFocus();
    ASSERT_TRUE(Panel->hasFocus());
    Signals.clear();
    QTest::keyClick(Panel, Qt::Key_Return);
    QTest::keyClick(Panel, Qt::Key_Space);
    EXPECT_EQ(Signals, (std::vector<QString>{"leftMouseBtnUp", QStringLiteral("keyUp %1").arg(int(Qt::Key_Return)),
                                             QStringLiteral("keyUp %1").arg(int(Qt::Key_Space))}));
    // Once something listens to clicked, Enter clicks instead (the keypad's Enter too).
    RecordClicks();
    Signals.clear();
    QTest::keyClick(Panel, Qt::Key_Enter);
    EXPECT_EQ(Signals, (std::vector<QString>{"clicked", QStringLiteral("keyUp %1").arg(int(Qt::Key_Enter))}));
}

// Return clicks on release only when its press reached the panel while the panel held the focus,
// with no focus change in between.
TEST_F(MouseEventPanelTest, OnlyAnEnterPressedOnThePanelClicksWhenItComesUp)
{
    RecordClicks();
    const QString ReturnUp = QStringLiteral("keyUp %1").arg(int(Qt::Key_Return));
    // Each case: what happens before the Return key comes up on the focused panel.
    struct TCase {
        const char *Name;
        std::function<void()> Before;
        std::vector<QString> Expected;
    };
    const TCase Cases[] = {
        {"pressed here", [this] { QTest::keyPress(Panel, Qt::Key_Return); }, {"clicked", ReturnUp}},
        // The press closed a dialog elsewhere; the panel only gets the focus back for the release.
        {"not pressed here", [] {}, {ReturnUp}},
        {"the keypad's Enter pressed", [this] { QTest::keyPress(Panel, Qt::Key_Enter); }, {ReturnUp}},
        {"pressed, then the focus went away and came back",
         [this] {
             QTest::keyPress(Panel, Qt::Key_Return);
             Panel->clearFocus();
             Panel->setFocus();
         },
         {ReturnUp}},
        {"pressed while another control had the focus",
         [this] {
             Panel->clearFocus();
             // sendEvent delivers the press straight to the panel while the panel lacks the focus.
             QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             QCoreApplication::sendEvent(Panel, &Press);
             Panel->setFocus();
         },
         {ReturnUp}},
    };
    // All cases share one panel, so the loop sets the focus first and checks it again after
    // Before. That leaves the history of the press as the only difference between cases.
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Panel->setFocus();
        ASSERT_TRUE(Panel->hasFocus());
        Case.Before();
        ASSERT_TRUE(Panel->hasFocus());
        Signals.clear();
        QTest::keyRelease(Panel, Qt::Key_Return);
        EXPECT_EQ(Signals, Case.Expected);
        // One press gives one click: a second release alone does nothing.
        Signals.clear();
        QTest::keyRelease(Panel, Qt::Key_Return);
        EXPECT_EQ(Signals, std::vector<QString>{ReturnUp});
    }
}

// (250, 150) lies outside the panel, which covers x 20..119 and y 20..59. Moving there clears
// Active and emits only deactivate.
TEST_F(MouseEventPanelTest, StateFollowsPointerFocusAndEnabled)
{
    EXPECT_TRUE(Panel->CtrlState().Active);
    QTest::mouseMove(&Form, QPoint(250, 150));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Panel->CtrlState().Active);
    EXPECT_EQ(Signals, (std::vector<QString>{"deactivate"}));
    Panel->setEnabled(false);
    EXPECT_FALSE(Panel->CtrlState().Enabled);
}

TEST_F(MouseEventPanelTest, PopupMenuOpensAfterTheRightClick)
{
    QMenu Menu;
    Menu.addAction(QStringLiteral("Eintrag"));
    Panel->SetPopupMenu(&Menu);
    // Runs while rightClick is emitted and expects the menu still hidden, so the menu opens only
    // after the signal.
    QObject::connect(Panel, &TMouseEventPanel::rightClick, [&] { EXPECT_FALSE(Menu.isVisible()); });
    QTest::mousePress(Panel, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(Menu.isVisible());
    QTest::mouseRelease(Panel, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Menu.isVisible());
    // The menu opens with its top left at the release point, mapped to global coordinates.
    EXPECT_EQ(Menu.geometry().topLeft(), Panel->mapToGlobal(QPoint(10, 10)));
    Menu.hide();
    EXPECT_FALSE(Panel->CtrlState().Down);
}

// With an action set, Return triggers it without any clicked listener and gives no leftMouseBtnUp.
// On a mouse click the action runs right after clicked, before activate and leftMouseBtnUp.
TEST_F(MouseEventPanelTest, ActionMakesEnterAClickAndRunsAfterClicked)
{
    QAction Action;
    Panel->setAction(&Action);
    QObject::connect(&Action, &QAction::triggered, [this] { Signals.push_back(QStringLiteral("triggered")); });
    Panel->setFocus();
    Signals.clear();
    QTest::keyClick(Panel, Qt::Key_Return);
    EXPECT_EQ(Signals, (std::vector<QString>{"triggered", QStringLiteral("keyUp %1").arg(int(Qt::Key_Return))}));
    RecordClicks();
    Signals.clear();
    QTest::mouseClick(Panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Signals, (std::vector<QString>{"deactivate", "activated", "leftMouseBtnDown", "clicked", "triggered",
                                             "activate", "leftMouseBtnUp"}));
}

} // namespace
