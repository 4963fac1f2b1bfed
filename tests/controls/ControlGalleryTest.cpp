/*
 * Tests the control gallery form from CreateControlGallery at a fixed 96 pixels per inch, shown
 * and active, and separately the filter gallery. The fixture owns the form, while Gallery keeps
 * pointers to controls inside it, so those pointers are valid only between SetUp and TearDown. One
 * test checks the layout: every caption fits, no sibling widgets overlap and a hover link
 * underlines. Others open every enabled drop-down button by mouse and by keyboard, and a choice
 * link, and read the chosen ID back from the ChoiceStatus label. The filter test checks the
 * criteria each list shows and which one scrolls.
 */
#include "gallery/ControlGallery.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.h"
#include "ZYQButton.h"
#include "ZYQCmdButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQFilter.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "uVclAlignLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The gallery at 96 pixels per inch, shown and active.
class ControlGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixels per inch are fixed before the gallery is built, so the sizes checked below do
        // not depend on the screen.
        SetPixelsPerInchOverride(96);
        Gallery = CreateControlGallery();
        // The unique_ptr takes ownership of the form, and TearDown deletes it.
        Form.reset(Gallery.Form);
        Form->show();
        Form->activateWindow();
        // The window must be active for the hover and keyboard steps of the tests to reach the
        // controls.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    void TearDown() override
    {
        Form.reset();
        SetPixelsPerInchOverride(0);
    }

    QString Status() const { return Gallery.ChoiceStatus->Caption(); }

    // The first item of the open menu that can be chosen, looking into sub-menus.
    static QAction *FirstChoice(QMenu *AMenu)
    {
        // Searches depth first, so an item inside a sub-menu comes before later items of the outer
        // menu. It returns null when nothing qualifies.
        for (QAction *Action : AMenu->actions()) {
            if (Action->menu()) {
                if (QAction *Inner = FirstChoice(Action->menu()))
                    return Inner;
            } else if (Action->isEnabled() && !Action->isSeparator() && Action->data().isValid()) {
                return Action;
            }
        }
        return nullptr;
    }

    TControlGallery Gallery;
    std::unique_ptr<QWidget> Form;
};

// The gallery is what a user sees of the controls: nothing clipped, nothing overlapping.
TEST_F(ControlGalleryTest, EveryCaptionFitsAndNothingOverlaps)
{
    // Every label must be at least one text line high. Apart from the trimmed and the word-wrapped
    // ones, each must fit its caption plus padding on both sides and have no tooltip.
    for (TCustomZYQLabel *Label : Form->findChildren<TCustomZYQLabel *>()) {
        const QFontMetrics Metrics(Label->font());
        EXPECT_GE(Label->height(), Metrics.height()) << Label->Caption().toStdString();
        if (Label == Gallery.TrimmedLabel || Label->WordWrap())
            continue;
        EXPECT_LE(Metrics.horizontalAdvance(Label->Caption()) + 2 * Label->HorzTextPadding(), Label->width())
            << Label->Caption().toStdString();
        EXPECT_TRUE(Label->toolTip().isEmpty()) << Label->Caption().toStdString();
    }
    // The trimmed label is the one whose tooltip shows its full caption.
    EXPECT_EQ(Gallery.TrimmedLabel->toolTip(), Gallery.TrimmedLabel->Caption());

    for (TStandardButton *Button : Form->findChildren<TStandardButton *>()) {
        // An icon counts as the image width plus 5 pixels. With 16-pixel images and a 60-pixel
        // caption, the button must be at least 60 + 21 + 14 = 95 wide.
        const int Icon = Button->ImgInfo().Images() ? Button->ImgInfo().Images()->Width() + 5 : 0;
        EXPECT_LE(QFontMetrics(Button->font()).horizontalAdvance(Button->Caption()) + Icon + 14, Button->width())
            << Button->Caption().toStdString();
    }
    for (TBasicButton *Button : Form->findChildren<TBasicButton *>()) {
        QFont Font = Button->font();
        AdjustFontToSystemFont(Font, true, true);
        // When the caption settings allow a change, the shown text is Text() rather than
        // Caption(), and that is what must fit.
        const QString Shown = Button->CaptionSettings().AllowChange() ? Button->Text() : Button->Caption();
        int Icon = 0;
        // The caption settings' images take precedence over the button's own images.
        if (TCustomImageList *Images =
                Button->CaptionSettings().Images() ? Button->CaptionSettings().Images() : Button->Images())
            Icon = Images->Width() + ScaleValue(4);
        EXPECT_LE(ScaleValue(8) + Icon + QFontMetrics(Font).horizontalAdvance(Shown) + ScaleValue(20), Button->width())
            << Button->objectName().toStdString();
        EXPECT_GE(Button->height(), QFontMetrics(Font).height() + 4) << Button->objectName().toStdString();
    }
    for (TCmdButton *Tile : Form->findChildren<TCmdButton *>()) {
        // grab() makes the tile paint before FullyDisplayed is read.
        Tile->grab();
        EXPECT_TRUE(Tile->FullyDisplayed()) << Tile->objectName().toStdString();
    }

    // For each widget's direct children: each must lie inside its parent's rectangle, and visible
    // siblings must not intersect. Top-level windows such as open menus are skipped. Each pair is
    // checked in both orders.
    for (QWidget *Parent : Form->findChildren<QWidget *>()) {
        const QList<QWidget *> Children = Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *A : Children) {
            if (A->isWindow())
                continue;
            EXPECT_TRUE(Parent->rect().contains(A->geometry())) << A->objectName().toStdString();
            for (QWidget *B : Children)
                if (A != B && A->isVisible() && B->isVisible() && !B->isWindow()) {
                    EXPECT_FALSE(A->geometry().intersects(B->geometry()))
                        << A->objectName().toStdString() << " / " << B->objectName().toStdString();
                }
        }
    }

    QTest::mouseMove(Gallery.HoverLink, Gallery.HoverLink->rect().center());
    // The underline appears on hover, which may take a few event cycles, so the test waits up to
    // two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gallery.HoverLink->font().underline(); }, 2000));
}

TEST_F(ControlGalleryTest, EveryChoiceButtonReportsItsChoiceByMouseAndByKeyboard)
{
    for (TZYQDropDownButton *Button : Form->findChildren<TZYQDropDownButton *>()) {
        // A disabled button cannot open its menu, so it is left out.
        if (!Button->isEnabled())
            continue;
        const std::string Name = Button->objectName().toStdString();
        QTest::mouseMove(Button, Button->rect().center());
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
        QMenu *Menu = Button->menu();
        ASSERT_TRUE(Menu && Menu->isVisible()) << Name;
        QAction *Choice = FirstChoice(Menu);
        ASSERT_NE(Choice, nullptr) << Name;
        // The choice may sit in a sub-menu. What matters is that it belongs to a QMenu at all.
        QMenu *Owner = qobject_cast<QMenu *>(Choice->parent());
        ASSERT_NE(Owner, nullptr) << Name;
        Choice->trigger();
        // The status line must end with "(Kennung N)", where N is the ID stored in the chosen
        // item's data.
        const int ID = Choice->data().toInt();
        EXPECT_TRUE(Status().endsWith(QStringLiteral("(Kennung %1)").arg(ID)))
            << Name << ": " << Status().toStdString();
        // The menu is closed and the events processed so the keyboard pass starts from a closed
        // menu.
        Menu->hide();
        QCoreApplication::processEvents();

        // Keyboard: focus, Enter opens the menu, the first item with Down and Enter.
        Gallery.ChoiceStatus->SetCaption(QStringLiteral("Bereit"));
        // A closed menu hands the activation back to the form on a desktop; the offscreen screen needs
        // asking.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Form.get(); }, 2000));
        Button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Button->hasFocus()) << Name;
        QTest::keyClick(Button, Qt::Key_Return);
        Menu = Button->menu();
        ASSERT_TRUE(Menu && Menu->isVisible()) << Name;
        // Down activates the first item. If that item opens a sub-menu, Right opens it and its
        // active item is the one chosen.
        QTest::keyClick(Menu, Qt::Key_Down);
        QAction *Active = Menu->activeAction();
        ASSERT_NE(Active, nullptr) << Name;
        if (Active->menu()) {
            QTest::keyClick(Menu, Qt::Key_Right);
            Menu = Active->menu();
            ASSERT_TRUE(Menu->isVisible()) << Name;
            Active = Menu->activeAction();
            ASSERT_NE(Active, nullptr) << Name;
        }
        QTest::keyClick(Menu, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Status().endsWith(QStringLiteral("(Kennung %1)").arg(Active->data().toInt())))
            << Name << ": " << Status().toStdString();
    }
}

TEST_F(ControlGalleryTest, ChoiceLinkReportsItsChoice)
{
    auto *Link = Form->findChild<TBasicLabel *>(QStringLiteral("lblCompare"));
    ASSERT_NE(Link, nullptr);
    // The click lands 3 pixels from the left edge, on the caption, which opens the link's menu.
    QTest::mouseClick(Link, Qt::LeftButton, {}, QPoint(3, Link->height() / 2));
    ASSERT_TRUE(Link->menu() && Link->menu()->isVisible());
    Link->menu()->actions().at(0)->trigger();
    // The first item has ID 1, and its text also becomes the link's caption.
    EXPECT_EQ(Status(), QStringLiteral("Gewählt: Beginnt mit (Kennung 1)"));
    EXPECT_EQ(Link->Caption(), QStringLiteral("Beginnt mit"));
    Link->menu()->hide();
}

// The input fields show what the screenshot shows, and the status line names the control under the pointer.
TEST_F(ControlGalleryTest, InputFieldsAndThePointerStatus)
{
    EXPECT_EQ(Gallery.SpinEdit->Edit()->text(), QStringLiteral("25 mm"));
    EXPECT_TRUE(Gallery.PlaceholderEdit->Text().isEmpty());
    EXPECT_FALSE(Gallery.PlaceholderEdit->TextHint().isEmpty());
    // Each bordered edit's inner field must be one text line high and wide enough for its text
    // plus 4 pixels.
    for (TBorderedEdit *Edit : Form->findChildren<TBorderedEdit *>()) {
        // The whole text line fits into the field.
        const QFontMetrics Metrics(Edit->Edit()->font());
        EXPECT_GE(Edit->Edit()->height(), Metrics.height()) << Edit->objectName().toStdString();
        EXPECT_GE(Edit->Edit()->width(), Metrics.horizontalAdvance(Edit->Text()) + 4)
            << Edit->objectName().toStdString();
    }

    const auto PointTo = [&](QWidget *AWidget, const QString &AName) {
        // Moving to the form's corner first ensures the pointer enters the target even if it was
        // already there.
        QTest::mouseMove(Form.get(), QPoint(1, 1));
        QTest::mouseMove(AWidget, AWidget->rect().center());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Gallery.PointerStatus->Caption() == QStringLiteral("Unter dem Zeiger: ") + AName; }, 2000))
            << Gallery.PointerStatus->Caption().toStdString();
    };
    // The spin edit's up button reports the spin edit's own name, spedtMargin, so a control's
    // inner parts report the control they belong to.
    PointTo(Gallery.SpinEdit->UpButton(), QStringLiteral("spedtMargin"));
    PointTo(Gallery.FocusedEdit->Edit(), QStringLiteral("edtTitle"));
    PointTo(Gallery.HoverLink, Gallery.HoverLink->objectName());
}

TEST(FilterGallery, BothListsShowTheThreeCriteriaAndOnlyTheShortOneScrolls)
{
    TFilterGallery Gallery = CreateFilterGallery();
    std::unique_ptr<QWidget> Form(Gallery.Form);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // Both lists read back the same three criteria: the text foo, a size in megabytes and a
    // timestamp text.
    for (TZYQFilter *List : {Gallery.List, Gallery.ShortList}) {
        ASSERT_EQ(List->Count(), 3);
        const TFilterItemList &Read = List->FilterItemList();
        EXPECT_EQ(Read.Items(0)->Text(), QStringLiteral("foo"));
        EXPECT_EQ(Read.Items(1)->SizeUnit(), suMegaByte);
        EXPECT_EQ(Read.Items(2)->Text(), QStringLiteral("20240301T083000"));
        // Every row lies inside the list's width.
        EXPECT_LE(List->Last()->geometry().right(), List->viewport()->width()) << List->objectName().toStdString();
    }
    // Of the two lists, only the short one shows its vertical scroll bar.
    EXPECT_FALSE(Gallery.List->verticalScrollBar()->isVisible());
    EXPECT_TRUE(Gallery.ShortList->verticalScrollBar()->isVisible());
}

} // namespace
