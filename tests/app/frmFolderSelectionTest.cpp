/*
 * Tests the folder selection page. The areas covered are: adding folders to its sorted list,
 * booking the list as the scan input, the recent-folders history kept in a file, loading and
 * saving folder list files, the list, subfolder and file-kind menus, and column and panel widths
 * kept through the settings. FolderSelectionTest gives each test a temporary directory for real
 * folders, plus helpers that read the page's rows and the history file from disk. File and message
 * dialogs are answered by the fixture's Dialogs and Boxes, whose recorded requests are checked.
 * The tests rely on TakeBooking returning what was booked since its last call.
 */
#include "frmFolderSelection.h"

#include "PageTestKit.h"
#include "QEM.RTL.TextEncoding.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "frmMain.h"
#include "frmOutput.h"
#include "platform/dialogs/FolderDialogDriver.h"
#include "uFilter.h"
#include "uFolderHistory.h"
#include "uPageServices.h"
#include "uPaths.h"
#include "uSerialization.h"
#include "uStartUpSteps.h"
#include "uUser.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture owning a temporary directory for the test's folders. QTemporaryDir removes it with the
// fixture, so folders made here do not outlive the test.
class FolderSelectionTest : public PageTest {
protected:
    // SetUp does not start the pages; each test calls StartPages itself.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Creates the folder and any missing parents under the temporary directory and returns its
    // path with forward slashes. Whether mkpath succeeded is not checked.
    QString MakeFolder(const QString &AName)
    {
        const QString Path = Dir.path() + QLatin1Char('/') + AName;
        QDir().mkpath(Path);
        return Path;
    }
    // Returns each top-level row as "column 0|column 1", in tree order. For /t/a the row reads
    // "a|/t/".
    static QStringList Rows()
    {
        QStringList Result;
        for (int I = 0; I < FormFolderSelection->lvSelection->topLevelItemCount(); ++I) {
            const QTreeWidgetItem *Item = FormFolderSelection->lvSelection->topLevelItem(I);
            Result << Item->text(0) + QLatin1Char('|') + Item->text(1);
        }
        return Result;
    }
    // Reads the recently-used-folders file straight from disk, so the tests see what was saved
    // rather than the in-memory history.
    static QStringList HistoryFileLines()
    {
        TPathes Pathes;
        GetPathes(Pathes);
        QStringList Lines;
        ReadTextLines(Pathes.OfFile.RecentlyUsedFolders, Lines);
        return Lines;
    }

    QTemporaryDir Dir;
};

TEST_F(FolderSelectionTest, RowsAreSortedIgnoringCaseButFoldersDifferingInCaseStayApart)
{
    StartPages();
    // A single folder books just itself.
    FormFolderSelection->AddFoldersToLv({QStringLiteral("/t/b")});
    EXPECT_EQ(TakeBooking(), QStringList{QStringLiteral("/t/b")});
    // The trailing slash is dropped: the row shows name a under /t/, and the booking lists /t/a.
    FormFolderSelection->AddFoldersToLv({QStringLiteral("/t/a/")});
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("a|/t/"), QStringLiteral("b|/t/")}));
    // Every change books the whole list.
    EXPECT_EQ(TakeBooking(), (QStringList{QStringLiteral("/t/a"), QStringLiteral("/t/b")}));
    // Adding also plans an AddItems action.
    EXPECT_GT(ActionStates->AddItems.Planned(), 0);

    // /t/A and /t/a stay two rows although the order ignores case, and /t/b given again does not
    // make a second row.
    FormFolderSelection->AddFoldersToLv({QStringLiteral("/t/A"), QStringLiteral("/t/b")});
    EXPECT_EQ(FormFolderSelection->Folders(),
              (QStringList{QStringLiteral("/t/A"), QStringLiteral("/t/a"), QStringLiteral("/t/b")}));
    // A folder at the root keeps its "/".
    FormFolderSelection->AddFoldersToLv({QStringLiteral("/quillon-nowhere")});
    // Sorting goes by the full path, so /quillon-nowhere lands before the /t folders and /t/b
    // stays last.
    EXPECT_EQ(FormFolderSelection->Folders().last(), QStringLiteral("/t/b"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("quillon-nowhere|/")));
    // Folders that do not exist are not remembered.
    EXPECT_TRUE(FolderHistory->List().isEmpty());
}

TEST_F(FolderSelectionTest, TheFirstFolderOfADialogEndsAtTheTopOfTheHistory)
{
    StartPages();
    // Real folders are made, because only existing ones enter the history.
    const QString A = MakeFolder(QStringLiteral("a")), B = MakeFolder(QStringLiteral("b")),
                  C = MakeFolder(QStringLiteral("c"));
    // The dialog answers with B, C, A in that order.
    Dialogs.Answers << QStringList{B, C, A};
    FormFolderSelection->btnAddFoldersClick();
    ASSERT_EQ(Dialogs.Asked.size(), 1);
    EXPECT_EQ(Dialogs.Asked[0].Kind, fdkFolders);
    EXPECT_EQ(Dialogs.Asked[0].Caption, QStringLiteral("Auszugebenden Ordner wählen"));
    // The history file lists them in the order chosen, B first, while the page's rows are sorted
    // A, B, C.
    EXPECT_EQ(HistoryFileLines(), (QStringList{B, C, A}));
    EXPECT_EQ(FormFolderSelection->Folders(), (QStringList{A, B, C}));

    // The next dialog opens in the parent of the last used folder with that folder chosen.
    Dialogs.Answers << QStringList{};
    FormFolderSelection->btnAddFoldersClick();
    // B was used last: the dialog starts in its parent, the temporary directory with a trailing
    // slash, and preselects b.
    EXPECT_EQ(Dialogs.Asked[1].Directory, Dir.path() + QLatin1Char('/'));
    EXPECT_EQ(Dialogs.Asked[1].FileName, QStringLiteral("b"));
    EXPECT_EQ(FormFolderSelection->Folders().size(), 3);
}

// "Ordner hinzufügen..." with Qt's own dialog, used by keyboard and mouse after a folder was added and removed:
// the dialog opens beside that folder with it preselected, and the page adds and books exactly the folders
// chosen; a refused name adds nothing.
TEST_F(FolderSelectionTest, TheAddButtonAddsExactlyTheFoldersChosenInTheDialog)
{
    StartPages();
    TFolderDialogTree Tree;
    ASSERT_TRUE(Tree.IsValid());
    const QString Last = Tree.Shown() + QStringLiteral("/last");
    TFolderDialogDriver Driver(Tree);
    // The driver replaces the fixture's Dialogs as the file dialog service for the loop. Dialogs
    // is put back at the end, before the local driver goes away.
    SetFileDialogService(&Driver);
    for (const TFolderDialogCase &Case : FolderDialogCases()) {
        SCOPED_TRACE(Case.Name);
        // Each case starts with "last" as the newest history entry and an empty list, with earlier
        // bookings discarded.
        FolderHistory->Add(Last);
        FormFolderSelection->dbtnFolderListMenuClick(TFormFolderSelection::flmClear);
        TakeBooking();
        Driver.Case = Case;
        const int Opened = Driver.Opened;
        FormFolderSelection->btnAddFoldersClick();
        // Exactly one dialog opens per click.
        ASSERT_EQ(Driver.Opened, Opened + 1);
        // Converted to std::string so that a failure prints readable paths.
        EXPECT_EQ(Driver.OpenedIn.toStdString(), Tree.Shown().toStdString());
        EXPECT_EQ(Lines(Driver.OpenedWithRows), "last");
        // The expected rows are the chosen paths, sorted without regard to case as the page sorts
        // them.
        QStringList Rows = Tree.Paths(Case.Chosen);
        Rows.sort(Qt::CaseInsensitive);
        EXPECT_EQ(Lines(FormFolderSelection->Folders()), Lines(Rows));
        EXPECT_EQ(Lines(TakeBooking()), Lines(Rows));
        // The driver reports a refusal exactly for the cases that choose nothing.
        EXPECT_EQ(Driver.Refused, Case.Chosen.isEmpty());
        const QStringList Chosen = Tree.Paths(Case.Chosen);
        // With nothing chosen the history still starts with "last"; otherwise the first chosen
        // path is on top.
        EXPECT_EQ(FolderHistory->GetLastUsedPath().toStdString(),
                  (Chosen.isEmpty() ? Last : Chosen.first()).toStdString());
    }
    SetFileDialogService(&Dialogs);
}

TEST_F(FolderSelectionTest, TheHistoryKeepsFifteenExistingFolders)
{
    StartPages();
    QStringList Folders;
    // Makes sixteen folders, f01 to f16, one more than the history keeps; arg pads each number to
    // two digits with zeros.
    for (int I = 1; I <= 16; ++I)
        Folders << MakeFolder(QStringLiteral("f%1").arg(I, 2, 10, QLatin1Char('0')));
    // Added one at a time, so each in turn becomes the newest history entry.
    for (const QString &Folder : Folders)
        FormFolderSelection->AddFoldersToLv({Folder});
    QStringList Lines = HistoryFileLines();
    // Sixteen adds leave fifteen lines, with f16 first and f01 dropped.
    ASSERT_EQ(Lines.size(), 15);
    EXPECT_EQ(Lines.first(), Folders.last());
    EXPECT_FALSE(Lines.contains(Folders.first()));

    // A folder chosen again moves to the top; one that was deleted disappears at the next save.
    QDir(Folders[5]).removeRecursively();
    FormFolderSelection->AddFoldersToLv({Folders[10]});
    Lines = HistoryFileLines();
    // Fifteen lines minus the deleted folder leaves fourteen, with f11 moved to the top.
    EXPECT_EQ(Lines.size(), 14);
    EXPECT_EQ(Lines.first(), Folders[10]);
    EXPECT_FALSE(Lines.contains(Folders[5]));

    // A new start reads the file back.
    TFolderHistory Again;
    EXPECT_EQ(Again.List(), Lines);
}

TEST_F(FolderSelectionTest, TheRecentFoldersMenuOffersTheHistory)
{
    StartPages();
    // With an empty history the menu has one disabled placeholder, and choosing ID -1 books
    // nothing.
    FormFolderSelection->BuildRecentlyUsedFoldersMenu();
    const TPmItemDataList &Items = FormFolderSelection->dbtnRecentlyUsedFolders->Items();
    ASSERT_EQ(Items.Count(), 1);
    EXPECT_EQ(Items.Items(0).Caption, QStringLiteral("Noch keine kürzlich verwendeten Ordner verfügbar"));
    EXPECT_FALSE(Items.Items(0).Enabled);
    FormFolderSelection->dbtnRecentlyUsedFoldersClick(-1);
    EXPECT_TRUE(TakeBooking().isEmpty());

    const QString A = MakeFolder(QStringLiteral("a")), B = MakeFolder(QStringLiteral("b"));
    // Add puts the newest entry on top, so B comes first and A gets ID 1.
    FolderHistory->Add(A);
    FolderHistory->Add(B);
    FormFolderSelection->BuildRecentlyUsedFoldersMenu();
    ASSERT_EQ(Items.Count(), 2);
    EXPECT_EQ(Items.Items(0).Caption, B);
    EXPECT_EQ(Items.Items(1).ID, 1);
    // Choosing ID 1 adds A and makes it the last used path again.
    FormFolderSelection->dbtnRecentlyUsedFolders->chooseItem(1);
    EXPECT_EQ(FormFolderSelection->Folders(), QStringList{A});
    EXPECT_EQ(FolderHistory->GetLastUsedPath(), A);
}

TEST_F(FolderSelectionTest, FolderListsLoadInFileOrderAndSaveFullPaths)
{
    StartPages();
    const QString ListFile = Dir.filePath(QStringLiteral("Liste.fsl"));
    // Written with CR LF line ends, with one asterisk at the start of a line and another inside a
    // line.
    ASSERT_TRUE(WriteTextFile(ListFile, QStringLiteral("*/t/b\r\n/t/a\r\n/t/c*x\r\n")));
    Dialogs.Answers << QStringList{ListFile};
    FormFolderSelection->dbtnFolderListMenu->chooseItem(TFormFolderSelection::flmLoad);
    ASSERT_EQ(Dialogs.Asked.size(), 1);
    EXPECT_EQ(Dialogs.Asked[0].Kind, fdkOpenFile);
    EXPECT_EQ(Dialogs.Asked[0].Filter, QStringLiteral("Folder Selection List (*.fsl)"));
    EXPECT_EQ(Dialogs.Asked[0].DefaultSuffix, QStringLiteral("fsl"));
    // Only the first "*" goes; the rows stay in file order and nothing enters the history.
    const QStringList Loaded{QStringLiteral("/t/b"), QStringLiteral("/t/a"), QStringLiteral("/t/cx")};
    EXPECT_EQ(FormFolderSelection->Folders(), Loaded);
    EXPECT_EQ(TakeBooking(), Loaded);
    EXPECT_TRUE(HistoryFileLines().isEmpty());
    // Loading remembers the list file's directory, with a trailing slash.
    EXPECT_EQ(Settings->LastFolderSelPath(), Dir.path() + QLatin1Char('/'));

    QDir().mkpath(Dir.filePath(QStringLiteral("out")));
    const QString Saved = Dir.filePath(QStringLiteral("out/Neu.fsl"));
    Dialogs.Answers << QStringList{Saved};
    FormFolderSelection->dbtnFolderListMenu->chooseItem(TFormFolderSelection::flmSave);
    EXPECT_EQ(Dialogs.Asked[1].Kind, fdkSaveFile);
    // The save dialog opens in that remembered directory.
    EXPECT_EQ(Dialogs.Asked[1].Directory, Dir.path() + QLatin1Char('/'));
    QString Text;
    ASSERT_TRUE(ReadTextFile(Saved, Text));
    // Saved as full paths in row order with CR LF after each line; the removed asterisks stay
    // gone.
    EXPECT_EQ(Text, QStringLiteral("/t/b\r\n/t/a\r\n/t/cx\r\n"));
    // The remembered directory moves to the saved file's folder.
    EXPECT_EQ(Settings->LastFolderSelPath(), Dir.filePath(QStringLiteral("out/")));
    // Saving books nothing.
    EXPECT_TRUE(TakeBooking().isEmpty());

    // A file that cannot be written: the error box, and the rows stay.
    Dialogs.Answers << QStringList{Dir.filePath(QStringLiteral("missing/folder/x.fsl"))};
    FormFolderSelection->dbtnFolderListMenu->chooseItem(TFormFolderSelection::flmSave);
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked[0].Text, QStringLiteral("Fehler beim Speichern"));
    // A file that cannot be read: the error box with OK and Cancel, and the rows stay.
    Dialogs.Answers << QStringList{Dir.filePath(QStringLiteral("nichts.fsl"))};
    FormFolderSelection->dbtnFolderListMenu->chooseItem(TFormFolderSelection::flmLoad);
    ASSERT_EQ(Boxes.Asked.size(), 2);
    EXPECT_EQ(Boxes.Asked[1].Buttons, (QList<int>{idOk, idCancel}));
    // Neither failure changed the rows loaded from the first file.
    EXPECT_EQ(FormFolderSelection->Folders(), Loaded);
}

TEST_F(FolderSelectionTest, TheFolderListMenuClearsAndRemovesRows)
{
    StartPages();
    // Built on an empty list, the menu has five entries with a separator in the middle.
    FormFolderSelection->BuildFolderListMenu();
    const TPmItemDataList &Items = FormFolderSelection->dbtnFolderListMenu->Items();
    // Empty list: only "Laden..." is enabled.
    ASSERT_EQ(Items.Count(), 5);
    EXPECT_EQ(Items.Items(0).Caption, QStringLiteral("Leeren..."));
    EXPECT_FALSE(Items.Items(0).Enabled);
    EXPECT_EQ(Items.Items(1).Caption, QStringLiteral("Ausgewählte Einträge entfernen..."));
    EXPECT_FALSE(Items.Items(1).Enabled);
    EXPECT_EQ(Items.Items(2).Caption, QStringLiteral("-"));
    EXPECT_EQ(Items.Items(3).ID, int(TFormFolderSelection::flmLoad));
    EXPECT_TRUE(Items.Items(3).Enabled);
    EXPECT_EQ(Items.Items(4).Caption, QStringLiteral("Speichern..."));
    EXPECT_FALSE(Items.Items(4).Enabled);
    EXPECT_EQ(FormFolderSelection->dbtnFolderListMenu->CaptionSettings().Caption(), QStringLiteral("Liste"));

    // The booking made by this load is discarded, so only the Delete key's booking is checked
    // below.
    FormFolderSelection->LoadFromParams({QStringLiteral("/t/a"), QStringLiteral("/t/b"), QStringLiteral("/t/c")});
    TakeBooking();
    QTreeWidget *List = FormFolderSelection->lvSelection;
    // Rows 0 and 2 are selected, so /t/b is the only one left.
    List->topLevelItem(0)->setSelected(true);
    List->topLevelItem(2)->setSelected(true);
    // Rebuilt after selecting, so the enabled states reflect a list that has rows and a selection.
    FormFolderSelection->BuildFolderListMenu();
    EXPECT_TRUE(Items.Items(0).Enabled);
    EXPECT_TRUE(Items.Items(1).Enabled);
    // The Delete key removes the selected rows and books the rest.
    QTest::keyClick(List, Qt::Key_Delete);
    EXPECT_EQ(FormFolderSelection->Folders(), QStringList{QStringLiteral("/t/b")});
    EXPECT_EQ(TakeBooking(), QStringList{QStringLiteral("/t/b")});
    // "Leeren" books the empty list, which empties the tree.
    FormFolderSelection->dbtnFolderListMenu->chooseItem(TFormFolderSelection::flmClear);
    EXPECT_TRUE(FormFolderSelection->Folders().isEmpty());
    EXPECT_GT(ActionStates->AddItems.Planned(), 0);
}

TEST_F(FolderSelectionTest, LevelAndFileKindGoIntoTheProfile)
{
    StartPages();
    // The level and the subfolder choice are stored in the profile's file filter.
    TDisplayFilter &Filter = Profile->Filter().FileFilter();
    TZYQSpinEdit *Level = FormFolderSelection->spedtLevel;
    EXPECT_TRUE(Level->isHidden());
    EXPECT_EQ(Level->MinValue(), 1);
    EXPECT_EQ(Level->MaxValue(), 255);
    // The level is set while the edit is hidden, and the stamps are reset afterwards, so the
    // planned runs counted below come only from the menu choice.
    Level->SetValue(2);
    ActionStates->ResetStamps();

    // Up to level: the spin edit shows, and the profile turns the limit on at level 2.
    FormFolderSelection->dbtnSubFolders->chooseItem(TFormFolderSelection::sfmUpToLevel);
    EXPECT_FALSE(Level->isHidden());
    EXPECT_TRUE(Filter.LimitLevel());
    EXPECT_EQ(Filter.Level(), 2);
    // Changing the depth plans a filter update but no new adding of items.
    EXPECT_GT(ActionStates->UpdateFilter.Planned(), 0);
    EXPECT_EQ(ActionStates->AddItems.Planned(), 0);
    EXPECT_EQ(FormFolderSelection->dbtnSubFolders->Text(), QStringLiteral(" Unterordner einlesen (bis Ebene)"));

    // No subfolders is stored as a limited walk at level 0.
    FormFolderSelection->dbtnSubFolders->chooseItem(TFormFolderSelection::sfmNoSubFolders);
    EXPECT_TRUE(Level->isHidden());
    EXPECT_TRUE(Filter.LimitLevel());
    EXPECT_EQ(Filter.Level(), 0);
    FormFolderSelection->dbtnSubFolders->chooseItem(TFormFolderSelection::sfmAllLevels);
    EXPECT_FALSE(Filter.LimitLevel());

    // A loaded profile shows its choices without writing them back.
    const QString ProfileFile = Dir.filePath(QStringLiteral("p.qnlp"));
    // The choices are saved to a real profile file, the profile is reset to defaults, and the file
    // is loaded back.
    Filter.SetLimitLevel(true);
    Filter.SetLevel(3);
    Profile->SetFileKind(flkLast10);
    ASSERT_TRUE(Serializer->Save(ProfileFile));
    Profile->Assign(TProfile());
    ActionStates->ResetStamps();
    ASSERT_TRUE(Serializer->Load(ProfileFile));
    // After the load the page shows level 3, up-to-level and last ten. The profile still holds
    // level 3, so showing the values did not overwrite them.
    EXPECT_FALSE(Level->isHidden());
    EXPECT_EQ(Level->Value(), 3);
    EXPECT_EQ(FormFolderSelection->dbtnSubFolders->TextId(), int(TFormFolderSelection::sfmUpToLevel));
    EXPECT_EQ(FormFolderSelection->dbtnFiles->TextId(), int(flkLast10));
    EXPECT_EQ(Profile->Filter().FileFilter().Level(), 3);

    // The file kind already set books nothing; another one books the list again.
    FormFolderSelection->LoadFromParams({QStringLiteral("/t/a")});
    TakeBooking();
    // Choosing the kind that is already set books nothing.
    FormFolderSelection->dbtnFiles->chooseItem(flkLast10);
    EXPECT_TRUE(TakeBooking().isEmpty());
    // Another kind is stored in the profile and books the current rows again.
    FormFolderSelection->dbtnFiles->chooseItem(flkNoFiles);
    EXPECT_EQ(Profile->FileKind(), flkNoFiles);
    EXPECT_EQ(TakeBooking(), QStringList{QStringLiteral("/t/a")});
    EXPECT_EQ(FormFolderSelection->dbtnFiles->Text(), QStringLiteral(" Keine Dateien einlesen"));
}

TEST_F(FolderSelectionTest, OnlyTheFirstShowEmptiesTheList)
{
    StartPages();
    // Rows are put in before the window first shows.
    FormFolderSelection->LoadFromParams({QStringLiteral("/t/a")});
    FormMain->ShowMainWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(FormFolderSelection->isVisible());
    // The first show clears them, so rows added before it do not carry over into the visible page.
    EXPECT_TRUE(FormFolderSelection->Folders().isEmpty());
    EXPECT_EQ(FormFolderSelection->lvSelection->headerItem()->text(1), QStringLiteral("Pfad"));

    FormFolderSelection->AddFoldersToLv({QStringLiteral("/t/a")});
    // Another tab and back: the rows stay with their booking.
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsOutPut);
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsFolders);
    ASSERT_TRUE(FormFolderSelection->isVisible());
    EXPECT_EQ(FormFolderSelection->Folders(), QStringList{QStringLiteral("/t/a")});
    // Each row carries an icon.
    EXPECT_FALSE(FormFolderSelection->lvSelection->topLevelItem(0)->icon(0).isNull());
}

TEST_F(FolderSelectionTest, CommandLineFoldersAreBookedAsGivenWithoutHistory)
{
    StartPages();
    // Created in the order z, a, so that a sorted list would differ from the given order.
    const QString A = MakeFolder(QStringLiteral("z")), B = MakeFolder(QStringLiteral("a"));
    // Command-line folders keep their given order, are booked as they are, and do not enter the
    // history.
    LoadFoldersFromParams({A, B});
    EXPECT_EQ(FormFolderSelection->Folders(), (QStringList{A, B}));
    EXPECT_EQ(TakeBooking(), (QStringList{A, B}));
    EXPECT_TRUE(FolderHistory->List().isEmpty());
    // Dropped folders take the page's own way: sorted and remembered.
    AddFoldersToSelection({A});
    // Adding A again by the drop path sorts the rows to a, z, records A in the history, and adds
    // no second row.
    EXPECT_EQ(FormFolderSelection->Folders(), (QStringList{B, A}));
    EXPECT_EQ(FolderHistory->List(), QStringList{A});
}

TEST_F(FolderSelectionTest, FilterWidthAndColumnWidthsSurviveTheSettingsFile)
{
    StartPages();
    // msgSettingsLoaded applies these values to the page.
    Settings->FolderSelection.FilterWidth = 290;
    Settings->FolderSelection.ColumnWidths = {{0, 150}, {1, 420}};
    Messenger->InformReceivers(msgSettingsLoaded);
    EXPECT_EQ(FormFolderSelection->lvSelection->columnWidth(0), 150);
    // Column 0 is changed to 170 after the load, as a user would.
    FormFolderSelection->lvSelection->setColumnWidth(0, 170);
    // Beyond its limits the filter panel keeps the nearest width it allows (380 designed at 96 dpi: 317).
    Settings->FolderSelection.FilterWidth = 1000;
    // The empty widths of this second load leave the page's current columns in place, so the save
    // writes 170 and 420.
    Settings->FolderSelection.ColumnWidths.clear();
    Messenger->InformReceivers(msgSettingsLoaded);
    // The save takes its values from the page. They are then wiped in memory and read back from
    // the file.
    SaveSettingsAndOptions();
    Settings->FolderSelection = TFolderSelectionValues();
    ASSERT_TRUE(Settings->Load());
    // The filter width comes back as 317, not the 1000 asked for.
    EXPECT_EQ(Settings->FolderSelection.FilterWidth, 317);
    EXPECT_EQ(Settings->FolderSelection.ColumnWidths.value(0), 170);
    EXPECT_EQ(Settings->FolderSelection.ColumnWidths.value(1), 420);
}

TEST_F(FolderSelectionTest, FilterTabsShowWhetherTheirFilterIsOn)
{
    StartPages();
    QTabWidget *Tabs = FormFolderSelection->pcMain;
    // Tab 0 holds the file filter and tab 1 the folder filter; both start with the same icon.
    const QImage Off = Tabs->tabIcon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(Tabs->tabIcon(1).pixmap(16, 16).toImage(), Off);
    // Only the folder filter is switched on and announced, so only tab 1's icon changes.
    Profile->Filter().FolderFilter().SetFilterListEnabled(true);
    Messenger->InformReceivers(msgFilterStateChanged);
    EXPECT_EQ(Tabs->tabIcon(0).pixmap(16, 16).toImage(), Off);
    EXPECT_NE(Tabs->tabIcon(1).pixmap(16, 16).toImage(), Off);
    EXPECT_EQ(Tabs->tabText(0), QStringLiteral("Dateien"));
    EXPECT_EQ(Tabs->tabText(1), QStringLiteral("Ordner"));
}

} // namespace
