/*
 * Checks the drop-down button and the pieces it builds on. TPmItemDataList is a tree of menu items
 * with IDs, whose texts and copies are checked first. TCaptionSettings holds the fixed caption and
 * icon and raises OnChange. The fixture pins pixels per inch at 96, so autosize widths are exact,
 * and gives the button the sample items from FillItems. The menu tests click through the window
 * handle as the platform would, so an open popup menu sees presses first. They then check which
 * presses open, close or reopen the menu, how beforePopup and itemClicked are emitted, and where
 * the menu is placed on screen. The link label reuses the same item list.
 */
#include "ZYQDropDownButton.h"

#include "ControlTestPrinters.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQ_ImageList.h"
#include "uVclAlignLayout.h"

#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns a TColor into the QRgb that grabbed pixels are compared with.
QRgb Rgb(TColor AColor) { return ColorToQColor(AColor).rgb(); }

// A, a header with the sub-item C, a separator, D.
void FillItems(TPmItemDataList &AItems)
{
    AItems.Add(1, QStringLiteral("A"));
    // Add returns a reference to the new item, so the header's sub-list can be filled right away.
    // The separator becomes top-level index 2.
    TPmItemData &Header = AItems.Add(-1, QStringLiteral("B"));
    Header.List.Add(2, QStringLiteral("C"), QStringLiteral("B - C"));
    AItems.AddDelimiter();
    AItems.Add(5, QStringLiteral("D"));
}

// Checks which IDs GetItemDataById finds and where GetText takes its text from.
TEST(PmItemDataList, OnlyLeavesAreFoundAndTheirTextFallsBackToTheCaption)
{
    TPmItemDataList Items;
    FillItems(Items);
    // A second header, 7, with the leaf 8, so a header that has its own ID is tested as well.
    Items.Add(7, QStringLiteral("Kopf")).List.Add(8, QStringLiteral("Blatt"));

    ASSERT_NE(Items.GetItemDataById(2), nullptr);
    EXPECT_EQ(Items.GetItemDataById(2)->Caption, QStringLiteral("C"));
    EXPECT_EQ(Items.GetItemDataById(-1), nullptr); // header and separator carry -1
    EXPECT_EQ(Items.GetItemDataById(7), nullptr);  // an item with sub-items is never found
    EXPECT_EQ(Items.GetItemDataById(99), nullptr);
    // GetText returns the CbText given to Add when there is one, as for 2, and the caption
    // otherwise, as for 1 and 8. An unknown ID gives an empty string.
    EXPECT_EQ(Items.GetText(2), QStringLiteral("B - C"));
    EXPECT_EQ(Items.GetText(1), QStringLiteral("A"));
    EXPECT_EQ(Items.GetText(8), QStringLiteral("Blatt"));
    EXPECT_EQ(Items.GetText(99), QString());
    EXPECT_EQ(Items.Items(2).Caption, QStringLiteral("-"));
}

// Checks that Assign replaces the target's items and copies every field deeply.
TEST(PmItemDataList, AssignCopiesDeeply)
{
    TPmItemDataList Source;
    FillItems(Source);
    Source.Items(0).Kind = itkRadio;
    Source.Items(0).Checked = true;
    Source.Items(0).ImageIndex = 3;
    Source.Items(0).Enabled = false;

    TPmItemDataList Copy;
    Copy.Add(42, QStringLiteral("alt"));
    Copy.Assign(Source);
    // Four top-level items: A, B, the separator and D. The 42 added to Copy beforehand is gone.
    ASSERT_EQ(Copy.Count(), 4);
    EXPECT_EQ(Copy.GetItemDataById(42), nullptr);
    EXPECT_EQ(Copy.Items(0).Kind, itkRadio);
    EXPECT_TRUE(Copy.Items(0).Checked);
    EXPECT_EQ(Copy.Items(0).ImageIndex, 3);
    EXPECT_FALSE(Copy.Items(0).Enabled);

    // Edits made to Copy, both to a nested leaf and to a sub-list, leave Source unchanged.
    Copy.GetItemDataById(2)->CbText = QStringLiteral("geändert");
    Copy.Items(1).List.Add(9, QStringLiteral("neu"));
    EXPECT_EQ(Source.GetText(2), QStringLiteral("B - C"));
    EXPECT_EQ(Source.Items(1).List.Count(), 1);
}

// OnChange counts: 0 after two setters that write the values already held, 1 after
// SetImages(nullptr), 2 after the new caption, 3 after AllowChange goes from true to false.
TEST(CaptionSettings, WritersRaiseOnChangeOnlyOnChangeExceptImages)
{
    TCaptionSettings Settings;
    int Changes = 0;
    Settings.OnChange = [&] { ++Changes; };
    Settings.SetAllowChange(true);
    Settings.SetCaption(QString());
    Settings.SetImageIndex(-1);
    EXPECT_EQ(Changes, 0);
    Settings.SetImages(nullptr);
    EXPECT_EQ(Changes, 1);
    Settings.SetCaption(QStringLiteral("Profil"));
    Settings.SetAllowChange(false);
    EXPECT_EQ(Changes, 3);
    // The copy takes the values but not the OnChange callback.
    TCaptionSettings Copy(Settings);
    EXPECT_EQ(Copy.Caption(), QStringLiteral("Profil"));
    EXPECT_FALSE(Copy.AllowChange());
    EXPECT_FALSE(Copy.OnChange);
}

// Buttons at 96 pixels per inch on a shown window; the pointer starts away from them.
class DropDownTest : public ::testing::Test {
protected:
    // The override fixes pixel sizes, so widths such as caption + 29 do not depend on the screen.
    // Button is a child of Form and dies with it.
    void SetUp() override
    {
        SetPixelsPerInchOverride(96);
        Form = std::make_unique<QWidget>();
        Form->setObjectName(QStringLiteral("frmDropDownTest"));
        Form->resize(300, 200);
        Button = new TZYQDropDownButton(Form.get());
        Button->setObjectName(QStringLiteral("dbtnTest"));
        Button->move(20, 20);
        FillItems(Button->Items());
    }

    // The form and its buttons are destroyed before the override goes back to 0.
    void TearDown() override
    {
        Form.reset();
        SetPixelsPerInchOverride(0);
    }

    // A failing ASSERT here returns only from Show. The calling test carries on, but the failure
    // is recorded.
    void Show()
    {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    // The pointer over the button, come from elsewhere in the window.
    void PointAtButton()
    {
        // The pointer first goes to the form's far corner, so the move onto the button is a fresh
        // enter.
        QTest::mouseMove(Form.get(), QPoint(290, 190));
        QCoreApplication::processEvents();
        QTest::mouseMove(Button, Button->rect().center());
        QCoreApplication::processEvents();
    }

    // A click as the window system delivers it: an open menu sees the press first, and the press that
    // closes it comes again to the widget under the pointer before the release.
    void SystemClick()
    {
        // The events go to the window handle in form coordinates, so Qt routes them as real input:
        // to an open popup menu before the button.
        const QPoint At = Button->mapTo(Form.get(), Button->rect().center());
        QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, At);
        QCoreApplication::processEvents();
        QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {}, At);
        QCoreApplication::processEvents();
    }

    // menu() stays null until the first popup, hence the check before isVisible.
    bool MenuShown() const { return Button->menu() && Button->menu()->isVisible(); }

    // Searches depth first, looking inside a sub-menu before checking the action itself.
    // Separators and actions without data are skipped, so with FillItems an ID of 2 is found in
    // B's sub-menu.
    QAction *ActionWithId(QMenu *AMenu, int AID)
    {
        for (QAction *Action : AMenu->actions()) {
            if (Action->menu())
                if (QAction *Found = ActionWithId(Action->menu(), AID))
                    return Found;
            if (!Action->isSeparator() && Action->data().isValid() && Action->data().toInt() == AID)
                return Action;
        }
        return nullptr;
    }

    std::unique_ptr<QWidget> Form;
    TZYQDropDownButton *Button = nullptr;
};

// A separate button without items, so the fixture's button does not influence the defaults.
TEST_F(DropDownTest, ConstructionDefaults)
{
    TZYQDropDownButton Fresh;
    EXPECT_EQ(Fresh.size(), QSize(100, 25));
    EXPECT_EQ(Fresh.minimumWidth(), 20);
    EXPECT_FALSE(Fresh.TabStop());
    EXPECT_EQ(Fresh.TextId(), -1);
    EXPECT_EQ(Fresh.Text(), QString());
    EXPECT_EQ(Fresh.ArrowColor(), 6316128);
    EXPECT_EQ(Fresh.Border().Color(), 15394523);
    EXPECT_TRUE(Fresh.Border().Rounded());
    EXPECT_EQ(Fresh.GradientInactive().StartColor(), 16315889);
    EXPECT_EQ(Fresh.GradientInactive().EndColor(), 16118251);
    EXPECT_EQ(Fresh.GradientActive().StartColor(), 16314857);
    EXPECT_EQ(Fresh.GradientActive().EndColor(), 15919065);
    EXPECT_EQ(Fresh.GradientDown().StartColor(), 16512496);
    EXPECT_EQ(Fresh.GradientDown().EndColor(), 16249064);
    EXPECT_EQ(Fresh.GradientDown().HeightPerc(), 90);
    EXPECT_TRUE(Fresh.CaptionSettings().AllowChange());
}

// At 100 × 25 the chevron's tip is rows 14 and 15 at column 88, and its arms reach (84, 10) and
// (92, 10). The diagonal neighbours (83, 9) and (93, 9) and the pixel below the tip stay
// unpainted.
TEST_F(DropDownTest, ArrowIsAChevronWithoutItsEndPoints)
{
    Button->resize(100, 25);
    const QImage Image = Button->grab().toImage();
    EXPECT_EQ(Image.pixel(88, 14), Rgb(6316128));
    EXPECT_EQ(Image.pixel(88, 15), Rgb(6316128));
    EXPECT_EQ(Image.pixel(84, 10), Rgb(6316128));
    EXPECT_EQ(Image.pixel(92, 10), Rgb(6316128));
    EXPECT_NE(Image.pixel(83, 9), Rgb(6316128));
    EXPECT_NE(Image.pixel(93, 9), Rgb(6316128));
    EXPECT_NE(Image.pixel(88, 16), Rgb(6316128));
}

TEST_F(DropDownTest, DisabledArrowIsGrey)
{
    Button->setEnabled(false);
    const QImage Image = Button->grab().toImage();
    EXPECT_EQ(Image.pixel(88, 14), Rgb(8421504));
}

// Empty is the look with no text. A matching ID changes the painted image, and an ID that matches
// no leaf gives the same image as Empty again.
TEST_F(DropDownTest, UnmatchedTextIdPaintsNoText)
{
    const QImage Empty = Button->grab().toImage();
    Button->SetTextId(1);
    EXPECT_EQ(Button->Text(), QStringLiteral("A"));
    EXPECT_NE(Button->grab().toImage(), Empty);
    Button->SetTextId(99);
    EXPECT_EQ(Button->Text(), QString());
    EXPECT_EQ(Button->grab().toImage(), Empty);
    Button->SetTextId(-1); // a header's identifier shows nothing either
    EXPECT_EQ(Button->grab().toImage(), Empty);
}

// With a fixed caption, chooseItem still updates TextId, Text and itemClicked, but the painted
// image keeps the fixed caption.
TEST_F(DropDownTest, FixedCaptionStaysWhileTextIdFollowsTheChoice)
{
    Button->CaptionSettings().SetAllowChange(false);
    Button->CaptionSettings().SetCaption(QStringLiteral("Profil"));
    const QImage Before = Button->grab().toImage();
    QSignalSpy Clicks(Button, &TBasicButton::itemClicked);
    Button->chooseItem(2);
    EXPECT_EQ(Button->TextId(), 2);
    EXPECT_EQ(Button->Text(), QStringLiteral("B - C"));
    EXPECT_EQ(Button->grab().toImage(), Before);
    ASSERT_EQ(Clicks.count(), 1);
    EXPECT_EQ(Clicks.at(0).at(0).toInt(), 2);
}

// Only choosing an item emits itemClicked. Setting TextId from code does not.
TEST_F(DropDownTest, WritingTextIdRaisesNothing)
{
    QSignalSpy Clicks(Button, &TBasicButton::itemClicked);
    Button->SetTextId(5);
    Button->grab();
    EXPECT_EQ(Clicks.count(), 0);
}

// The second grab, with nothing changed, must not resize the button again.
TEST_F(DropDownTest, AutosizeWithNothingToShowIs27Wide)
{
    QSignalSpy Sizes(Button, &TBasicButton::sizeChanged);
    Button->SetAutosize(true);
    Button->grab();
    EXPECT_EQ(Button->width(), 27);
    EXPECT_EQ(Sizes.count(), 1);
    Button->grab();
    EXPECT_EQ(Sizes.count(), 1);
}

// Checks the autosize width with the shown text, a fixed icon, an item's icon and both-side
// anchors.
TEST_F(DropDownTest, AutosizeFollowsTheShownText)
{
    Button->SetAutosize(true);
    Button->SetTextId(2);
    QSignalSpy Sizes(Button, &TBasicButton::sizeChanged);
    Button->grab();
    QFont Font = Button->font();
    // The button's font is adjusted to the system font, so the expected width is measured with the
    // same font the button paints with.
    AdjustFontToSystemFont(Font, true, true);
    // 6 + 6 + 17 around the text at 96 pixels per inch.
    EXPECT_EQ(Button->width(), QFontMetrics(Font).horizontalAdvance(QStringLiteral("B - C")) + 29);
    EXPECT_EQ(Sizes.count(), 1);

    // A fixed icon adds its width and a gap of 5.
    TCustomImageList Icons(16, 16);
    // The list is still empty here, yet index 0 already adds 16 + 5, so the room follows from the
    // list and the index, not from a drawn image.
    Button->CaptionSettings().SetImages(&Icons);
    Button->CaptionSettings().SetImageIndex(0);
    Button->grab();
    EXPECT_EQ(Button->width(), QFontMetrics(Font).horizontalAdvance(QStringLiteral("B - C")) + 29 + 16 + 5);

    // Without a fixed icon the chosen item's icon takes the same room, so the text never runs under the arrow.
    Icons.Add(QIcon());
    Button->Items().GetItemDataById(2)->ImageIndex = 0;
    Button->CaptionSettings().SetImages(nullptr);
    Button->SetImages(&Icons);
    Button->grab();
    EXPECT_EQ(Button->width(), QFontMetrics(Font).horizontalAdvance(QStringLiteral("B - C")) + 29 + 16 + 5);
    // Once the chosen item has no icon, the width drops back to text + 29.
    Button->Items().GetItemDataById(2)->ImageIndex = -1;
    Button->SetImages(&Icons);
    Button->grab();
    EXPECT_EQ(Button->width(), QFontMetrics(Font).horizontalAdvance(QStringLiteral("B - C")) + 29);

    // Anchored on both sides the width is the layout's.
    Button->SetTextId(1);
    // With left and right anchors, a grab no longer changes the width.
    SetAnchors(Button, {akLeft, akTop, akRight});
    const int Before = Button->width();
    Button->grab();
    EXPECT_EQ(Button->width(), Before);
}

// Checks the built menu: title, items, sub-menu, separator, check box, disabled item and radio
// group, each with its ID.
TEST_F(DropDownTest, MenuHasTitleItemsSeparatorSubMenuAndIds)
{
    Button->SetTitle(QStringLiteral("Auswahl"));
    TPmItemData &Check = Button->Items().Add(10, QStringLiteral("Prüfen"));
    Check.Kind = itkCheckbox;
    Check.Checked = true;
    TPmItemData &Off = Button->Items().Add(11, QStringLiteral("Aus"));
    Off.Enabled = false;
    TPmItemData &RadioA = Button->Items().Add(12, QStringLiteral("Eins"));
    RadioA.Kind = itkRadio;
    TPmItemData &RadioB = Button->Items().Add(13, QStringLiteral("Zwei"));
    RadioB.Kind = itkRadio;
    RadioB.Checked = true;
    QSignalSpy Before(Button, &TBasicButton::beforePopup);
    Show();
    PointAtButton();
    QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(Before.count(), 1);

    const QList<QAction *> Actions = Button->menu()->actions();
    // The title plus A, B, the separator, D and the four items added here make 9 actions.
    ASSERT_EQ(Actions.size(), 9);
    EXPECT_EQ(Actions[0]->text(), QStringLiteral("Auswahl"));
    EXPECT_FALSE(Actions[0]->isEnabled());
    EXPECT_TRUE(Actions[0]->font().bold());
    // Each leaf's ID travels in its action's data(), which is what ActionWithId reads.
    EXPECT_EQ(Actions[1]->data().toInt(), 1);
    ASSERT_NE(Actions[2]->menu(), nullptr);
    EXPECT_EQ(Actions[2]->text(), QStringLiteral("B"));
    EXPECT_EQ(Actions[2]->menu()->actions().at(0)->data().toInt(), 2);
    EXPECT_TRUE(Actions[3]->isSeparator());
    EXPECT_EQ(Actions[4]->data().toInt(), 5);
    EXPECT_TRUE(Actions[5]->isCheckable());
    EXPECT_TRUE(Actions[5]->isChecked());
    EXPECT_FALSE(Actions[6]->isEnabled());
    EXPECT_FALSE(Actions[6]->isCheckable());
    // Consecutive radio items share one exclusive QActionGroup.
    ASSERT_NE(Actions[7]->actionGroup(), nullptr);
    EXPECT_EQ(Actions[7]->actionGroup(), Actions[8]->actionGroup());
    EXPECT_TRUE(Actions[7]->actionGroup()->isExclusive());
    EXPECT_TRUE(Actions[8]->isChecked());

    // The button leaves its items alone: a radio choice does not change Checked.
    Actions[7]->trigger();
    EXPECT_TRUE(RadioB.Checked);
    EXPECT_FALSE(RadioA.Checked);
}

// Choosing the same item twice emits itemClicked twice, even though TextId is already 5 the second
// time.
TEST_F(DropDownTest, ChoosingTheSameItemTwiceReportsItTwice)
{
    QSignalSpy Clicks(Button, &TBasicButton::itemClicked);
    Show();
    PointAtButton();
    for (int Round = 0; Round < 2; ++Round) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
        ASSERT_TRUE(MenuShown()) << Round;
        QAction *Five = ActionWithId(Button->menu(), 5);
        ASSERT_NE(Five, nullptr);
        // The click is aimed at the action's rectangle inside the menu, so it goes through the
        // menu's own mouse handling.
        QTest::mouseClick(Button->menu(), Qt::LeftButton, {}, Button->menu()->actionGeometry(Five).center());
        QCoreApplication::processEvents();
        EXPECT_FALSE(MenuShown());
        EXPECT_FALSE(Button->MenuOpen());
    }
    ASSERT_EQ(Clicks.count(), 2);
    EXPECT_EQ(Clicks.at(0).at(0).toInt(), 5);
    EXPECT_EQ(Clicks.at(1).at(0).toInt(), 5);
    EXPECT_EQ(Button->TextId(), 5);
}

// The second click only closes the menu. No beforePopup follows, so the count stays at 1.
TEST_F(DropDownTest, SecondClickOnlyClosesTheMenu)
{
    QSignalSpy Before(Button, &TBasicButton::beforePopup);
    Show();
    PointAtButton();
    SystemClick();
    ASSERT_TRUE(MenuShown());
    SystemClick();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Before.count(), 1);
    // And the next one opens it again.
    SystemClick();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Before.count(), 2);
}

// The X11 platform hands the press that closed a menu once more to the widget under the pointer (the
// offscreen one does not): the button sees a whole click, which must not open the menu again.
TEST_F(DropDownTest, ClosingPressHandedOnToTheButtonDoesNotReopenTheMenu)
{
    QSignalSpy Before(Button, &TBasicButton::beforePopup);
    Show();
    PointAtButton();
    SystemClick();
    ASSERT_TRUE(MenuShown());

    // Records the timestamp of the press the menu receives, which is the press that closes it.
    struct TPressStamp : QObject {
        quint64 Stamp = 0;
        bool eventFilter(QObject *, QEvent *AEvent) override
        {
            if (AEvent->type() == QEvent::MouseButtonPress)
                Stamp = static_cast<QMouseEvent *>(AEvent)->timestamp();
            return false;
        }
    } Press;
    Button->menu()->installEventFilter(&Press);
    const QPoint At = Button->mapTo(Form.get(), Button->rect().center());
    QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, At);
    ASSERT_FALSE(MenuShown());
    ASSERT_NE(Press.Stamp, 0u);
    // The replayed press carries the closing press's timestamp, as one handed on by the platform
    // would. Together with the release it forms a whole click on the button.
    QMouseEvent Replay(QEvent::MouseButtonPress, At, At, Form->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    Replay.setTimestamp(Press.Stamp);
    QCoreApplication::sendEvent(Form->windowHandle(), &Replay);
    QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {}, At);
    QCoreApplication::processEvents();
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(Button->MenuOpen());
    EXPECT_EQ(Before.count(), 1);

    SystemClick();
    EXPECT_TRUE(MenuShown());
}

// Checks that after Esc the next click opens the menu again.
TEST_F(DropDownTest, AfterEscTheNextClickOpensTheMenu)
{
    Show();
    PointAtButton();
    SystemClick();
    ASSERT_TRUE(MenuShown());
    QTest::keyClick(Button->menu(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(MenuShown());
    // MenuOpen() must also be cleared when the menu is closed by the keyboard, or the next click
    // would only close it.
    EXPECT_FALSE(Button->MenuOpen());
    SystemClick();
    EXPECT_TRUE(MenuShown());
}

// With no title in this menu, Down lands on A, so Return chooses ID 1.
TEST_F(DropDownTest, EnterOpensTheMenuAndTheKeysChooseAnItem)
{
    QSignalSpy Clicks(Button, &TBasicButton::itemClicked);
    Button->SetTabStop(true);
    Show();
    Button->setFocus();
    ASSERT_TRUE(Button->hasFocus());
    QTest::keyClick(Button, Qt::Key_Return);
    ASSERT_TRUE(MenuShown());
    QTest::keyClick(Button->menu(), Qt::Key_Down);
    QTest::keyClick(Button->menu(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(MenuShown());
    ASSERT_EQ(Clicks.count(), 1);
    EXPECT_EQ(Clicks.at(0).at(0).toInt(), 1);
}

// The form's bottom edge sits on the available area's bottom, so the button's lower edge at y 25
// is 20 pixels above it. The menu is taller than 20 pixels and cannot open below. It opens above
// the anchor at half height, y 12, with its left edge on the button's.
TEST_F(DropDownTest, MenuNearTheScreenBottomOpensAboveTheHalfHeightAnchor)
{
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    Form->setWindowFlags(Qt::FramelessWindowHint);
    Form->resize(200, 45);
    Button->move(0, 0);
    Form->move(Area.x() + 50, Area.y() + Area.height() - 45);
    Show();
    ASSERT_EQ(Button->mapToGlobal(QPoint(0, 25)).y(), Area.y() + Area.height() - 20);
    PointAtButton();
    SystemClick();
    ASSERT_TRUE(MenuShown());
    QMenu *Menu = Button->menu();
    ASSERT_GT(Menu->height(), 20);
    const QPoint Anchor = Button->mapToGlobal(QPoint(0, 12));
    EXPECT_EQ(Button->lastPopupAnchor(), Anchor);
    EXPECT_TRUE(Area.contains(Menu->geometry())) << Menu->geometry().y() << " " << Menu->height();
    EXPECT_LE(Menu->geometry().bottom(), Anchor.y());
    EXPECT_EQ(Menu->geometry().left(), Anchor.x());
}

// Near the top-left of the screen there is room below, so the anchor is the button's bottom-left
// corner (0, 25) and the menu's top-left sits on it.
TEST_F(DropDownTest, MenuOpensAtTheBottomLeftCornerWhereItFits)
{
    Form->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(40, 40));
    Show();
    PointAtButton();
    SystemClick();
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(Button->lastPopupAnchor(), Button->mapToGlobal(QPoint(0, 25)));
    EXPECT_EQ(Button->menu()->geometry().topLeft(), Button->mapToGlobal(QPoint(0, 25)));
}

TEST_F(DropDownTest, TranslationWalkKeysTheFixedCaptionByName)
{
    // A one-entry translation file, with German and English text, written to a temporary
    // directory.
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("languages.xml")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("<Translation><Item lngDe=\"Profil\" lngEn=\"Profile\"/></Translation>");
    File.close();
    Button->CaptionSettings().SetAllowChange(false);
    Button->CaptionSettings().SetCaption(QStringLiteral("Profil"));
    {
        TLanguageManager Manager;
        Manager.Load(File.fileName());
        Manager.SetLanguage(lngEn);
        EXPECT_EQ(Button->CaptionSettings().Caption(), QStringLiteral("Profile"));
        Manager.SetLanguage(lngDe);
        EXPECT_EQ(Button->CaptionSettings().Caption(), QStringLiteral("Profil"));
    }
}

// The label shows the chosen item's text, which is written into Caption during painting. Its menu
// opens at the clicked point, not at a corner of the label.
TEST(BasicLabel, ShowsTheChosenItemAndOpensItsMenuAtThePointer)
{
    QWidget Form;
    Form.resize(300, 100);
    auto *Label = new TBasicLabel(&Form);
    Label->move(10, 10);
    FillItems(Label->Items());
    EXPECT_EQ(Label->Kind(), TCustomZYQLabel::lkLink);
    EXPECT_EQ(Label->height(), 25);
    Label->SetTextId(2);
    Label->grab();
    EXPECT_EQ(Label->Caption(), QStringLiteral("B - C"));

    QSignalSpy Before(Label, &TBasicLabel::beforePopup);
    QSignalSpy Clicks(Label, &TBasicLabel::itemClicked);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTest::mouseClick(Label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(Label->menu(), nullptr);
    EXPECT_TRUE(Label->menu()->isVisible());
    EXPECT_EQ(Before.count(), 1);
    EXPECT_EQ(Label->menu()->geometry().topLeft(), Label->mapToGlobal(QPoint(5, 5)));
    // There is no title, so the first action is A and its trigger reports 1. The next grab shows A
    // as the caption.
    Label->menu()->actions().at(0)->trigger();
    ASSERT_EQ(Clicks.count(), 1);
    EXPECT_EQ(Clicks.at(0).at(0).toInt(), 1);
    Label->grab();
    EXPECT_EQ(Label->Caption(), QStringLiteral("A"));
    Label->menu()->hide();

    // A fixed caption replaces the chosen item's text.
    Label->CaptionSettings().SetAllowChange(false);
    Label->CaptionSettings().SetCaption(QStringLiteral("<Text>"));
    Label->grab();
    EXPECT_EQ(Label->Caption(), QStringLiteral("<Text>"));
}

} // namespace
