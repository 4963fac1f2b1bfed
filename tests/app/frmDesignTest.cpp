/*
 * Tests the design page, where the user selects page elements (rows of a list in CRows order) and
 * edits the font, frame and colours of their display settings. The fixture shows the main window
 * on the design tab and replaces the colour picker with a lambda that records the colour it is
 * offered and returns Answer. Quiet drops the messages and planned steps recorded so far. Select
 * replaces the selection in one step. The tests cover captions and the info overlay, how the
 * controls show shared values, fonts the system lacks, typing sizes, framing the table rows, the
 * alternate background, the follow-up steps each change plans, visibility per export type, and a
 * language switch.
 */
#include "frmDesign.h"

#include "PageTestKit.h"
#include "QEM.RTL.Translation.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "frmMain.h"
#include "frmOutput.h"
#include "uPeInfo.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// The rows of the list, top to bottom.
const TPageElement CRows[] = {peHeader, peTitle, peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo, peFooter};

class DesignPageTest : public PageTest {
protected:
    void SetUp() override
    {
        StartPages();
        ASSERT_NE(FormDesign, nullptr);
        Page = FormDesign;
        // The picker records the initial colour it is offered and returns Answer. An empty
        // optional acts as a cancelled picker.
        Page->SetColorPicker([this](TColor AInitial) -> std::optional<TColor> {
            Offered << AInitial;
            return Answer;
        });
        // The main window is shown and the design tab made current, then events are processed so
        // the page is actually visible.
        FormMain->ShowMainWindow();
        FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsDesign);
        QCoreApplication::processEvents();
        ASSERT_TRUE(Page->isVisible());
        // Messages and plans from start-up are dropped so tests see only their own.
        Quiet();
    }

    // Selects exactly the rows of AElements in one step.
    void Select(std::initializer_list<TPageElement> AElements)
    {
        QItemSelection Selection;
        for (TPageElement Element : AElements) {
            // The row index is the element's position in CRows; this relies on the list rows
            // matching CRows, which the first test checks.
            const int Row = int(std::find(std::begin(CRows), std::end(CRows), Element) - std::begin(CRows));
            const QModelIndex Index = Page->lvPageElements->model()->index(Row, 0);
            Selection.select(Index, Index);
        }
        // ClearAndSelect replaces the whole selection in one change, so an empty list clears it.
        Page->lvPageElements->selectionModel()->select(Selection,
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Forgets what was sent and planned so far.
    void Quiet()
    {
        Bus.Messages.clear();
        // After the reset, ReportPlanned and FileIconsPlanned reflect only requests made after
        // this call.
        ActionStates->ResetStamps();
    }

    // Returns a reference into the profile, so changes made through it go straight to the profile.
    static TDisplay &Display(TPageElement AElement) { return Profile->GetPeInfo(AElement)->Display(); }
    static bool FileIconsPlanned() { return ActionStates->UpdateFileIcons.NeedsUpdate(); }
    static bool ReportPlanned() { return ActionStates->GenerateReport.NeedsUpdate(); }

    TFormDesign *Page = nullptr;
    QList<TColor> Offered;
    std::optional<TColor> Answer;
};

TEST_F(DesignPageTest, RowsInOrderAndTheInfoCoversOnlyTheSettingsWhileNothingIsSelected)
{
    const QStringList Captions{"Kopfzeile",       "Titel",       "Spaltenkopf", "Ordnerzeilen",
                               "Zusammenfassung", "Dateizeilen", "Fußzeile"};
    ASSERT_EQ(Page->lvPageElements->topLevelItemCount(), Captions.size());
    for (int Row = 0; Row < Captions.size(); ++Row) {
        // The list items are taken as TPEListItem to read which element each row stands for.
        auto *Item = static_cast<TPEListItem *>(Page->lvPageElements->topLevelItem(Row));
        EXPECT_EQ(Item->text(0), Captions[Row]);
        EXPECT_EQ(Item->PageElement(), CRows[Row]);
    }
    EXPECT_EQ(Page->lvPageElements->headerItem()->text(0), QStringLiteral("Seitenelemente"));
    EXPECT_EQ(Page->lblFontColor->Caption(), QStringLiteral("Farbe wählen..."));
    EXPECT_EQ(Page->lblAlternateBgColor->Caption(), QStringLiteral("2. Farbe wählen..."));

    // Nothing selected: the info text lies over the whole settings area, beside the list.
    EXPECT_TRUE(Page->PageElements().IsEmpty());
    ASSERT_TRUE(Page->lblInfo->isVisible());
    // With nothing selected, the info label covers exactly the settings panel, including the font
    // panel, but not the list. Clicks on the list therefore still reach it.
    EXPECT_EQ(Page->lblInfo->geometry(), Page->pnlSettings->rect());
    const QRect Info(Page->lblInfo->mapTo(Page, QPoint(0, 0)), Page->lblInfo->size());
    EXPECT_TRUE(Info.contains(QRect(Page->pnlFont->mapTo(Page, QPoint(0, 0)), Page->pnlFont->size())));
    EXPECT_FALSE(Info.intersects(Page->lvPageElements->geometry()));
    EXPECT_FALSE(Page->pnlFont->isEnabled());

    // A click on a row is not blocked.
    const QRect TitleRow = Page->lvPageElements->visualItemRect(Page->lvPageElements->topLevelItem(1));
    QTest::mouseClick(Page->lvPageElements->viewport(), Qt::LeftButton, {}, TitleRow.center());
    EXPECT_EQ(Page->PageElements(), (TPageElements{peTitle}));
    EXPECT_FALSE(Page->lblInfo->isVisible());
    EXPECT_TRUE(Page->pnlFont->isEnabled());

    // A loaded profile leaves nothing selected.
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_TRUE(Page->lvPageElements->selectedItems().isEmpty());
    EXPECT_TRUE(Page->PageElements().IsEmpty());
    EXPECT_TRUE(Page->lblInfo->isVisible());
}

TEST_F(DesignPageTest, TheControlsShowWhatTheSelectionHasInCommon)
{
    // Each case holds the selection, an optional change to the defaults and the expected control
    // state. An empty Size means the sizes differ or the size is not in the list.
    struct TCase {
        const char *Name;
        std::initializer_list<TPageElement> Selection;
        std::function<void()> Prepare;
        QString Size;
        bool Bold, Italic, Frame;
        TColor FontColor, FrameColor, Bg, AlternateBg;
        bool Alternate;
    };
    // In these expectations, font and frame colours that differ across the selection are shown as
    // clBlack. clNone values show as clBlack, clGray and clWhite.
    const TCase Cases[] = {
        {"title alone", {peTitle}, {}, "10", false, true, false, 8155237, 13948116, clWhite, clWhite, false},
        {"sizes 12 and 10 differ",
         {peTitle, peFolderInfo},
         [] { Display(peTitle).Font().SetSize(12); },
         "",
         false,
         false,
         false,
         clBlack,
         13948116,
         clWhite,
         clWhite,
         false},
        {"a size the list does not offer",
         {peTitle},
         [] { Display(peTitle).Font().SetSize(13); },
         "",
         false,
         true,
         false,
         8155237,
         13948116,
         clWhite,
         clWhite,
         false},
        {"italic in both",
         {peTitle, peFolderSummary},
         {},
         "10",
         false,
         true,
         false,
         clBlack,
         13948116,
         clWhite,
         clWhite,
         false},
        {"header and footer share their grey font",
         {peHeader, peFooter},
         {},
         "10",
         false,
         false,
         false,
         9671571,
         13948116,
         clWhite,
         clWhite,
         false},
        {"folder rows: own background, alternate swatch",
         {peFolderInfo},
         {},
         "10",
         false,
         false,
         false,
         clBlack,
         13948116,
         14807284,
         clWhite,
         true},
        {"folder and file rows: backgrounds differ",
         {peFolderInfo, peFileInfo},
         [] { Display(peFileInfo).SetAlternateBgColor(255); },
         "10",
         false,
         false,
         false,
         clBlack,
         13948116,
         clWhite,
         clWhite,
         true},
        {"same frame with lines",
         {peFolderInfo, peFileInfo},
         [] {
             Display(peFolderInfo).SetFrame(TFrame::All());
             Display(peFileInfo).SetFrame(TFrame::All());
         },
         "10",
         false,
         false,
         true,
         clBlack,
         13948116,
         clWhite,
         clWhite,
         true},
        {"frames differ",
         {peFolderInfo, peFileInfo},
         [] {
             Display(peFolderInfo).SetFrame({linLeft});
             Display(peFileInfo).SetFrame(TFrame::All());
         },
         "10",
         false,
         false,
         false,
         clBlack,
         13948116,
         clWhite,
         clWhite,
         true},
        {"transparent colours",
         {peFileInfo},
         [] {
             TDisplay &D = Display(peFileInfo);
             D.Font().SetColor(clNone);
             D.SetFrameColor(clNone);
             D.SetBgColor(clNone);
             D.SetAlternateBgColor(clNone);
             D.Font().SetStyle({TFont::fsBold});
         },
         "10",
         true,
         false,
         false,
         clBlack,
         clGray,
         clWhite,
         clWhite,
         true},
        {"frame colours differ",
         {peTitle, peFileInfo},
         [] { Display(peFileInfo).SetFrameColor(255); },
         "10",
         false,
         false,
         false,
         clBlack,
         clBlack,
         clWhite,
         clWhite,
         false},
        {"row and title",
         {peFileInfo, peTitle},
         {},
         "10",
         false,
         false,
         false,
         clBlack,
         13948116,
         clWhite,
         clWhite,
         false},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        // The profile is reset to defaults for each case, so one case's Prepare does not carry
        // over to the next.
        TProfile Defaults;
        Profile->Assign(Defaults);
        if (C.Prepare)
            C.Prepare();
        // Clearing first guarantees a selection change, so the controls are reloaded even when a
        // case selects the same rows as the one before.
        Select({});
        Select(C.Selection);
        EXPECT_EQ(Page->cbFontSizes->currentText(), C.Size);
        EXPECT_EQ(Page->chkBold->isChecked(), C.Bold);
        EXPECT_EQ(Page->chkItalic->isChecked(), C.Italic);
        EXPECT_EQ(Page->chkFrame->isChecked(), C.Frame);
        EXPECT_EQ(Page->pnlFontColor->BgColor(), C.FontColor);
        EXPECT_EQ(Page->pnlFrameColor->BgColor(), C.FrameColor);
        EXPECT_EQ(Page->pnlBgColor->BgColor(), C.Bg);
        EXPECT_EQ(Page->pnlAlternateBgColor->BgColor(), C.AlternateBg);
        EXPECT_EQ(Page->pnlAlternateBgColor->isVisible(), C.Alternate);
        EXPECT_EQ(Page->lblAlternateBgColor->isVisible(), C.Alternate);
        EXPECT_FALSE(Page->lblInfo->isVisible());
    }
    // Showing a selection changes nothing and asks for nothing.
    EXPECT_TRUE(Bus.Messages.isEmpty());
    EXPECT_FALSE(ReportPlanned());
    EXPECT_FALSE(FileIconsPlanned());
    EXPECT_TRUE(Display(peFileInfo).Frame().IsEmpty());
    EXPECT_EQ(Display(peTitle).Font().Style(), TFont::TFontStyles{TFont::fsItalic});
    EXPECT_EQ(Display(peTitle).Font().Size(), 10);
}

TEST_F(DesignPageTest, AFontTheSystemLacksShowsNoSelectionAndIsKept)
{
    // At least two fonts are needed; item 1 stands for a font the system has.
    ASSERT_GT(Page->cbFontNames->count(), 1);
    const QString Installed = Page->cbFontNames->itemText(1);
    Display(peTitle).Font().SetName(QStringLiteral("No Such Font 7"));
    Display(peFooter).Font().SetName(Installed);
    Select({peFooter});
    EXPECT_EQ(Page->cbFontNames->currentText(), Installed);
    Select({peTitle});
    // A font the system lacks leaves the combo with no current item (-1). Clicking Bold then keeps
    // the stored name and only adds the style.
    EXPECT_EQ(Page->cbFontNames->currentIndex(), -1);
    Page->chkBold->click();
    EXPECT_EQ(Display(peTitle).Font().Name(), QStringLiteral("No Such Font 7"));
    EXPECT_TRUE(Display(peTitle).Font().Style().Contains(TFont::fsBold));
    // Title and footer differ: no selection either.
    Select({peTitle, peFooter});
    EXPECT_EQ(Page->cbFontNames->currentIndex(), -1);

    // Choosing a font sets it on both.
    Page->cbFontNames->setCurrentIndex(0);
    Page->cbFontNames->activated(0);
    EXPECT_EQ(Display(peTitle).Font().Name(), Page->cbFontNames->itemText(0));
    EXPECT_EQ(Display(peFooter).Font().Name(), Page->cbFontNames->itemText(0));
}

TEST_F(DesignPageTest, SizesAreTypedOrChosenAndClampedWhenTheFieldIsLeft)
{
    // The window must be active for focus to move, which the leave-the-field cases depend on.
    FormMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    Display(peTitle).Font().SetSize(12);
    Select({peTitle, peFolderInfo});
    ASSERT_EQ(Page->cbFontSizes->currentText(), QString());
    // A size chosen from the list is applied at once to both selected elements, although their
    // sizes differed.
    Page->cbFontSizes->setCurrentIndex(Page->cbFontSizes->findText(QStringLiteral("14")));
    EXPECT_EQ(Display(peTitle).Font().Size(), 14);
    EXPECT_EQ(Display(peFolderInfo).Font().Size(), 14);

    QComboBox *Sizes = Page->cbFontSizes;
    QLineEdit *Edit = Sizes->lineEdit();
    // Builds a step that types the given keys into the combo's line edit.
    const auto Type = [Edit](const char *AKeys) { return [Edit, AKeys] { QTest::keyClicks(Edit, AKeys); }; };
    // How the user leaves the field after typing.
    enum TFinish { fnNone, fnEnter, fnFocusLeaves, fnListChoice };
    const struct {
        const char *Name;
        QString Start;
        std::function<void()> Keys;
        QString Typed; // shown and stored as typed
        // The size stored right after typing, before the field is left. Cases run in sequence, so
        // a value can come from the previous case.
        int TypedStored;
        TFinish Finish;
        QString Shown; // after leaving
        int Stored;
    } Cases[] = {
        // Every size from 10 to 59 begins with a digit below 6: it waits for the second digit.
        {"typing 10", "", Type("10"), "10", 10, fnNone, "10", 10},
        {"typing 59", "", Type("59"), "59", 59, fnEnter, "59", 59},
        {"typing 1 and Enter", "", Type("1"), "1", 59, fnEnter, "6", 6},
        {"typing 200 and leaving", "", Type("200"), "200", 20, fnFocusLeaves, "120", 120},
        {"typing 0 and leaving", "", Type("0"), "0", 120, fnFocusLeaves, "6", 6},
        {"typing 300, then a size from the list", "", Type("300"), "300", 30, fnListChoice, "14", 14},
        {"letters and signs are discarded", "8", Type("x-."), "8", 8, fnEnter, "8", 8},
        {"Backspace corrects a size", "72", [Edit] { QTest::keyClick(Edit, Qt::Key_Backspace); }, "7", 7, fnEnter, "7",
         7},
        {"Home and Delete edit the text", "120",
         [Edit] {
             QTest::keyClick(Edit, Qt::Key_Home);
             QTest::keyClick(Edit, Qt::Key_Delete);
         },
         "20", 20, fnFocusLeaves, "20", 20},
        {"an empty text changes nothing", "9", [Edit] { QTest::keyClick(Edit, Qt::Key_Backspace); }, "", 9, fnEnter, "",
         9},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        Sizes->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([Sizes] { return Sizes->hasFocus(); }));
        // The cursor is put at the end so the typed keys append to the start text; the Home case
        // moves it first.
        Edit->setText(C.Start);
        Edit->end(false);
        C.Keys();
        EXPECT_EQ(Sizes->currentText(), C.Typed);
        EXPECT_EQ(Display(peTitle).Font().Size(), C.TypedStored);
        switch (C.Finish) {
        case fnNone:
            break;
        case fnEnter:
            QTest::keyClick(Edit, Qt::Key_Return);
            break;
        case fnFocusLeaves:
            // Giving focus to the font names combo makes the size field lose focus, which triggers
            // the clamp.
            Page->cbFontNames->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([Sizes] { return !Sizes->hasFocus(); }));
            break;
        case fnListChoice: {
            // The popup is opened and waited for, "14" is clicked in its view, and the test waits
            // until the list is hidden.
            Sizes->showPopup();
            QAbstractItemView *List = Sizes->view();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(List->window()));
            const QModelIndex Item = List->model()->index(Sizes->findText(QStringLiteral("14")), 0);
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualRect(Item).center());
            ASSERT_TRUE(QTest::qWaitFor([List] { return !List->isVisible(); }));
            break;
        }
        }
        EXPECT_EQ(Sizes->currentText(), C.Shown);
        EXPECT_EQ(Display(peTitle).Font().Size(), C.Stored);
        EXPECT_EQ(Display(peFolderInfo).Font().Size(), C.Stored);
    }
}

TEST_F(DesignPageTest, TheTableRowsAreFramedTogether)
{
    // These four elements form the table and are framed together.
    const TPageElement Table[] = {peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo};
    const struct {
        const char *Name;
        std::initializer_list<TPageElement> Selection;
        TPageElements Framed;
    } Cases[] = {
        {"file rows", {peFileInfo}, {peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo}},
        {"title", {peTitle}, {peTitle}},
        {"header and summary",
         {peHeader, peFolderSummary},
         {peHeader, peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        TProfile Defaults;
        Profile->Assign(Defaults);
        Select(C.Selection);
        Quiet();
        Page->chkFrame->click();
        // Each element must have either every line or no frame. A title alone frames only itself,
        // and a header selected with a table row frames the header plus the whole table.
        for (TPageElement Element : CRows)
            EXPECT_EQ(Display(Element).Frame(), C.Framed.Contains(Element) ? TFrame::All() : TFrame()) << Element;
        // A frame change sends one msgAbortReport, no msgDisplayChanged, and plans a report.
        EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
        EXPECT_EQ(Bus.Messages.count(msgDisplayChanged), 0);
        EXPECT_TRUE(ReportPlanned());
        // Off again for all of them.
        Page->chkFrame->click();
        for (TPageElement Element : Table)
            EXPECT_TRUE(Display(Element).Frame().IsEmpty()) << Element;
        EXPECT_TRUE(Display(peTitle).Frame().IsEmpty());
    }
}

TEST_F(DesignPageTest, TheAlternateBackgroundIsOnlyForRowsAndChangesOnlyItself)
{
    const struct {
        std::initializer_list<TPageElement> Selection;
        bool Offered;
    } Visibility[] = {{{peFolderInfo}, true},
                      {{peFileInfo}, true},
                      {{peFolderInfo, peFileInfo}, true},
                      {{peTitle}, false},
                      {{peFolderInfo, peTitle}, false},
                      {{peFileInfo, peFolderSummary}, false},
                      {{}, false}};
    // The alternate colour is offered only when the selection is non-empty and holds nothing but
    // folder or file rows.
    for (const auto &V : Visibility) {
        Select(V.Selection);
        EXPECT_EQ(Page->pnlAlternateBgColor->isVisible(), V.Offered) << Page->PageElements().Bits();
        EXPECT_EQ(Page->lblAlternateBgColor->isVisible(), V.Offered) << Page->PageElements().Bits();
    }

    // The link and the swatch both open the picker with the shown colour.
    Select({peFolderInfo, peFileInfo});
    for (QWidget *Clicked :
         {static_cast<QWidget *>(Page->lblAlternateBgColor), static_cast<QWidget *>(Page->pnlAlternateBgColor)}) {
        SCOPED_TRACE(Clicked->objectName().toStdString());
        Offered.clear();
        // The picker returns 255 and must be offered the shown clWhite. Only the alternate colour
        // of both rows changes, while their own backgrounds keep their values.
        Answer = 255;
        QTest::mouseClick(Clicked, Qt::LeftButton);
        EXPECT_EQ(Offered, QList<TColor>{clWhite});
        EXPECT_EQ(Display(peFolderInfo).AlternateBgColor(), 255);
        EXPECT_EQ(Display(peFileInfo).AlternateBgColor(), 255);
        EXPECT_EQ(Display(peFolderInfo).BgColor(), 14807284);
        EXPECT_EQ(Display(peFileInfo).BgColor(), clWhite);
        EXPECT_EQ(Page->pnlAlternateBgColor->BgColor(), 255);
        // The colours are set back so the next clicked widget is offered clWhite again.
        Display(peFolderInfo).SetAlternateBgColor(clWhite);
        Display(peFileInfo).SetAlternateBgColor(clWhite);
        Page->pnlAlternateBgColor->SetBgColor(clWhite);
    }

    // Cancelling the picker changes nothing.
    Quiet();
    // An empty answer cancels the picker, so nothing changes, nothing is sent and no report is
    // planned.
    Answer.reset();
    QTest::mouseClick(Page->lblAlternateBgColor, Qt::LeftButton);
    EXPECT_EQ(Display(peFileInfo).AlternateBgColor(), clWhite);
    EXPECT_TRUE(Bus.Messages.isEmpty());
    EXPECT_FALSE(ReportPlanned());
}

TEST_F(DesignPageTest, DisplayChangesRedrawTheFolderPictureAndFileIconsForTheirRows)
{
    const struct {
        const char *Name;
        std::function<void()> Change;
        // Font name, size, bold, italic and background take the display step; font colour, frame
        // colour and frame do not.
        bool DisplayStep;
    } Changes[] = {
        {"font name",
         [this] {
             // Picks an index other than the current one, so each pass is a real change.
             const int Index = Page->cbFontNames->currentIndex() == 0 ? 1 : 0;
             Page->cbFontNames->setCurrentIndex(Index);
             Page->cbFontNames->activated(Index);
         },
         true},
        {"size",
         [this] {
             const bool Was14 = Page->cbFontSizes->currentText() == QStringLiteral("14");
             // Alternates between 14 and 16, so each pass changes the size.
             Page->cbFontSizes->setEditText(Was14 ? QStringLiteral("16") : QStringLiteral("14"));
         },
         true},
        {"bold", [this] { Page->chkBold->click(); }, true},
        {"italic", [this] { Page->chkItalic->click(); }, true},
        {"background", [this] { QTest::mouseClick(Page->lblBgColor, Qt::LeftButton); }, true},
        {"font colour", [this] { QTest::mouseClick(Page->pnlFontColor, Qt::LeftButton); }, false},
        {"frame colour", [this] { QTest::mouseClick(Page->lblFrameColor, Qt::LeftButton); }, false},
        {"frame", [this] { Page->chkFrame->click(); }, false},
    };
    const struct {
        const char *Name;
        std::initializer_list<TPageElement> Selection;
    } Selections[] = {{"folder rows", {peFolderInfo}},
                      {"file rows", {peFileInfo}},
                      {"both rows", {peFolderInfo, peFileInfo}},
                      {"title", {peTitle}}};
    // Every picker opened during the loop returns 65280, which the checks after the loop rely on.
    Answer = 65280;
    for (const auto &S : Selections) {
        for (const auto &C : Changes) {
            SCOPED_TRACE(std::string(S.Name) + ", " + C.Name);
            Select(S.Selection);
            Quiet();
            C.Change();
            const bool Folders = Page->PageElements().Contains(peFolderInfo);
            const bool Files = Page->PageElements().Contains(peFileInfo);
            // The display message is sent only when folder rows are selected, and file icons are
            // planned only when file rows are; every change aborts and plans a report.
            EXPECT_EQ(Bus.Messages.count(msgDisplayChanged), C.DisplayStep && Folders ? 1 : 0);
            EXPECT_EQ(FileIconsPlanned(), C.DisplayStep && Files);
            EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
            EXPECT_TRUE(ReportPlanned());
            if (C.DisplayStep && Folders) {
                // The display message must come before the abort.
                EXPECT_LT(Bus.Messages.indexOf(msgDisplayChanged), Bus.Messages.indexOf(msgAbortReport));
            }
        }
    }
    // The alternate background takes the display step too.
    Select({peFileInfo});
    Quiet();
    // Only file rows are selected, so the alternate colour plans file icons and sends no display
    // message.
    QTest::mouseClick(Page->pnlAlternateBgColor, Qt::LeftButton);
    EXPECT_TRUE(FileIconsPlanned());
    EXPECT_EQ(Bus.Messages.count(msgDisplayChanged), 0);
    EXPECT_EQ(Display(peFileInfo).AlternateBgColor(), 65280);
    EXPECT_EQ(Display(peFileInfo).Font().Color(), 65280);
    EXPECT_EQ(Display(peFileInfo).FrameColor(), 65280);
    EXPECT_EQ(Display(peFileInfo).BgColor(), 65280);
    EXPECT_EQ(Display(peTitle).BgColor(), 65280);
    // Folder summary was never selected, so it keeps its own background.
    EXPECT_EQ(Display(peFolderSummary).BgColor(), 16250871);
}

TEST_F(DesignPageTest, ThePageIsThereOnlyForExportTypesWithADesign)
{
    Select({peTitle});
    // CSV and TXT hide the page; the other export types show it.
    for (const auto &[Type, Shown] :
         {std::pair{expCsv, false}, {expPdf, true}, {expTxt, false}, {expHtml, true}, {expXls, true}, {expXml, true}}) {
        Profile->SetExportType(Type);
        Messenger->InformReceivers(msgExportTypeChanged);
        QCoreApplication::processEvents();
        EXPECT_EQ(Page->isHidden(), !Shown) << Type;
    }
    // Back from CSV it comes with nothing selected (the tab went away with the page).
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsDesign);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Page->isVisible());
    EXPECT_TRUE(Page->PageElements().IsEmpty());
    EXPECT_TRUE(Page->lblInfo->isVisible());
}

TEST_F(DesignPageTest, AfterALanguageSwitchRowsAndLinksAreEnglish)
{
    // The language file from the build folder must be loaded before English captions exist. German
    // is restored at the end with its message, for the tests that expect German.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(Page->lvPageElements->topLevelItem(1)->text(0), QStringLiteral("Title"));
    EXPECT_EQ(Page->lblFontColor->Caption(), QStringLiteral("Choose color..."));
    EXPECT_EQ(Page->lblAlternateBgColor->Caption(), QStringLiteral("Choose 2nd color..."));
    LanguageManager->SetLanguage(lngDe);
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(Page->lvPageElements->topLevelItem(1)->text(0), QStringLiteral("Titel"));
}

} // namespace
