/*
 * Checks how TZyqHints maps a screen point to a control name. Inner parts of composite controls
 * and Qt helper widgets such as line edits, viewports and spin buttons report their owning
 * control. Hidden controls are skipped, and the walk stops at the window. The tests also cover the
 * hint signal raised by mouse moves once Run is called, and that only one instance may exist at a
 * time.
 */
#include "ZyqHints.h"

#include "ZYQPanel.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A shown form with an edit, a spin edit, an editable combo box, a list and a named control inside a
// hidden panel.
class HintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.setObjectName(QStringLiteral("frmHints"));
        Form.setGeometry(50, 50, 400, 300);
        Edit = new TZYQEdit(&Form);
        Edit->setObjectName(QStringLiteral("edtColumnCaption"));
        Edit->setGeometry(20, 20, 121, 24);
        Spin = new TZYQSpinEdit(&Form);
        Spin->setObjectName(QStringLiteral("spedtLevel"));
        Spin->setGeometry(20, 60, 60, 24);
        Combo = new QComboBox(&Form);
        Combo->setObjectName(QStringLiteral("cbFontNames"));
        Combo->setEditable(true);
        Combo->setGeometry(20, 100, 150, 26);
        List = new QListWidget(&Form);
        List->setObjectName(QStringLiteral("lstItems"));
        List->setGeometry(200, 20, 150, 100);
        Hidden = new TZYQPanel(&Form);
        Hidden->setObjectName(QStringLiteral("pnlHidden"));
        Hidden->setGeometry(20, 150, 200, 100);
        Inside = new QLineEdit(Hidden);
        Inside->setObjectName(QStringLiteral("edtInside"));
        Inside->setGeometry(10, 10, 100, 24);
        // The panel is hidden before the form is shown, so neither it nor its edit ever becomes
        // visible.
        Hidden->hide();
        Form.show();
        // Name lookups use global screen positions, so the form must be exposed before any test
        // maps points.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    static QString NameAt(QWidget *AWidget, const QPoint &APos)
    {
        // The sentinel shows whether ControlNameAt wrote to Name at all, because an empty result
        // is also a valid answer.
        QString Name = QStringLiteral("(nothing)");
        TZyqHints::ControlNameAt(AWidget->mapToGlobal(APos), Name);
        return Name;
    }

    static QString NameAtCentre(QWidget *AWidget) { return NameAt(AWidget, AWidget->rect().center()); }

    QWidget Form;
    TZYQEdit *Edit = nullptr;
    TZYQSpinEdit *Spin = nullptr;
    QComboBox *Combo = nullptr;
    QListWidget *List = nullptr;
    TZYQPanel *Hidden = nullptr;
    QLineEdit *Inside = nullptr;
};

TEST_F(HintsTest, InnerPartsAndHelperWidgetsReportTheirControl)
{
    EXPECT_EQ(NameAtCentre(Edit->Edit()), QStringLiteral("edtColumnCaption"));
    // (1, 12) lies on the edit's 2-pixel border, outside the inner edit, and still reports the
    // edit.
    EXPECT_EQ(NameAt(Edit, QPoint(1, 12)), QStringLiteral("edtColumnCaption"));
    EXPECT_EQ(NameAtCentre(Spin->Edit()), QStringLiteral("spedtLevel"));
    EXPECT_EQ(NameAtCentre(Spin->UpButton()), QStringLiteral("spedtLevel"));
    EXPECT_EQ(NameAtCentre(Spin->DownButton()), QStringLiteral("spedtLevel"));
    ASSERT_NE(Combo->lineEdit(), nullptr);
    // The line edit belongs to Qt's own combo box, not to any marked inner control, yet it reports
    // the combo's name.
    EXPECT_EQ(NameAtCentre(Combo->lineEdit()), QStringLiteral("cbFontNames"));
    EXPECT_EQ(NameAtCentre(List->viewport()), QStringLiteral("lstItems"));
    // (390, 290) is inside the 400 × 300 form but outside every child, so the form itself is
    // named.
    EXPECT_EQ(NameAt(&Form, QPoint(390, 290)), QStringLiteral("frmHints"));
}

TEST_F(HintsTest, AControlInAHiddenPanelIsNeverReported)
{
    // Where the hidden control would be, the form behind it is.
    EXPECT_EQ(NameAt(&Form, QPoint(40, 172)), QStringLiteral("frmHints"));
    // The walk stops at the window: an unnamed window reports "".
    Form.setObjectName(QString());
    EXPECT_EQ(NameAt(&Form, QPoint(40, 172)), QString());
    // ControlName works on the widget directly, so the hidden edit still gives its own name.
    EXPECT_EQ(TZyqHints::ControlName(Inside), QStringLiteral("edtInside"));
}

TEST_F(HintsTest, MouseMovesRaiseTheHint)
{
    TZyqHints Hints;
    QSignalSpy Spy(&Hints, &TZyqHints::hint);
    // Hint signals are only expected after Run has been called.
    Hints.Run();
    // Starting on an empty spot of the form makes the later move onto the edit a real change of
    // control.
    QTest::mouseMove(&Form, QPoint(390, 290));
    QTest::mouseMove(Edit->Edit(), Edit->Edit()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Spy.isEmpty() && Spy.constLast().at(0).toString() == QStringLiteral("edtColumnCaption"); },
        3000));
    // The up button belongs to the spin edit, so the hint names the spin edit.
    QTest::mouseMove(Spin->UpButton(), Spin->UpButton()->rect().center());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Spy.constLast().at(0).toString() == QStringLiteral("spedtLevel"); }, 3000));
}

TEST(Hints, OnlyOneInstancePerApplication)
{
    // Held in a unique_ptr so that reset can destroy the first instance while the test keeps
    // running.
    auto First = std::make_unique<TZyqHints>();
    try {
        // Constructing a second instance throws std::logic_error, which is caught below.
        TZyqHints Second;
        FAIL() << "a second instance was created";
    } catch (const std::logic_error &E) {
        EXPECT_STREQ(E.what(), "Diese Komponente darf nur einmal pro Anwendung existieren!");
    }
    // Once the first one is gone, a new one may be created.
    First.reset();
    // The temporary is built and destroyed at once, showing that the slot was freed by the reset.
    EXPECT_NO_THROW(TZyqHints());
}

} // namespace
