#include "FileDialogService.h"

#include "platform/dialogs/FolderDialogDriver.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

QAbstractItemView *View(QFileDialog &ADialog, const char *AName)
{
    for (auto *Candidate : ADialog.findChildren<QAbstractItemView *>())
        if (Candidate->objectName() == QLatin1String(AName))
            return Candidate;
    return nullptr;
}

TEST(FileDialogService, TheFolderDialogTakesSeveralFoldersAndOpensBesideTheLastOne)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QDir(Dir.path()).mkdir(QStringLiteral("last"));
    TFileDialogRequest Request;
    Request.Kind = fdkFolders;
    Request.Caption = QStringLiteral("Auszugebenden Ordner wählen");
    Request.Directory = Dir.path();
    Request.FileName = QStringLiteral("last");
    const std::unique_ptr<QFileDialog> Dialog = CreateFileDialog(Request);
    EXPECT_TRUE(Dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(Dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(Dialog->windowTitle(), Request.Caption);
    EXPECT_EQ(QDir(Dialog->directory()).canonicalPath(), QDir(Dir.path()).canonicalPath());
    for (const char *Name : {"listView", "treeView"}) {
        QAbstractItemView *Found = View(*Dialog, Name);
        ASSERT_NE(Found, nullptr) << Name;
        EXPECT_EQ(Found->selectionMode(), QAbstractItemView::ExtendedSelection) << Name;
    }
    // Accepted as it opened: the preselected folder.
    EXPECT_EQ(Lines(FileDialogResult(*Dialog)), Dir.filePath(QStringLiteral("last")).toStdString());
}

// The detail view shows a folder's type and date whole (Qt's own widths cut "Verzeichnis" and English dates).
TEST(FileDialogService, TheFolderDialogShowsTypesAndDatesWhole)
{
    TFolderDialogTree Tree;
    ASSERT_TRUE(Tree.IsValid());
    TFileDialogRequest Request;
    Request.Kind = fdkFolders;
    Request.Directory = Tree.Shown();
    const std::unique_ptr<QFileDialog> Dialog = CreateFileDialog(Request);
    Dialog->show();
    auto *Details = Dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(Details, nullptr);
    auto *Model = qobject_cast<QFileSystemModel *>(Details->model());
    ASSERT_NE(Model, nullptr);
    const QString Last = Tree.Shown() + QStringLiteral("/last");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !Model->index(Last, 2).data().toString().isEmpty() &&
                   !Model->index(Last, 3).data().toString().isEmpty();
        },
        10000));
    for (const int Column : {2, 3}) {
        const QString Text = Model->index(Last, Column).data().toString();
        EXPECT_LT(Details->fontMetrics().horizontalAdvance(Text), Details->header()->sectionSize(Column))
            << Text.toStdString();
    }
}

// The answer is what the dialog showed when the user confirmed it: Qt keeps changing its list after the dialog
// has closed (its model re-sorts once the listing in its own thread catches up, and rebuilds the selected rows).
TEST(FileDialogService, AnAcceptedFolderDialogAnswersWhatItShowedWhenConfirmed)
{
    TFolderDialogTree Tree;
    ASSERT_TRUE(Tree.IsValid());
    TFileDialogRequest Request;
    Request.Kind = fdkFolders;
    Request.Directory = Tree.Shown();
    Request.FileName = QStringLiteral("last");
    const std::unique_ptr<QFileDialog> Dialog = CreateFileDialog(Request);
    static_cast<QDialog &>(*Dialog).accept();
    ASSERT_EQ(Dialog->result(), QDialog::Accepted);
    Dialog->selectFile(QStringLiteral("c"));
    EXPECT_EQ(Lines(FileDialogResult(*Dialog)), Lines(Tree.Paths({QStringLiteral("last")})));
}

TEST(FileDialogService, FileDialogsChooseOneFileWithTheirFilterAndSuffix)
{
    TFileDialogRequest Request;
    Request.Kind = fdkSaveFile;
    Request.Filter = QStringLiteral("Folder Selection List (*.fsl)");
    Request.DefaultSuffix = QStringLiteral("fsl");
    const std::unique_ptr<QFileDialog> Dialog = CreateFileDialog(Request);
    EXPECT_EQ(Dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(Dialog->nameFilters(), QStringList{Request.Filter});
    EXPECT_EQ(Dialog->defaultSuffix(), QStringLiteral("fsl"));
    EXPECT_NE(View(*Dialog, "listView")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// The folder dialog as the folder selection page opens it (in the parent of the last used folder, that folder
// preselected), used by keyboard and mouse: typed names win over selected rows, the rows count when nothing
// is typed, the shown folder when nothing is typed or selected; a name that is no folder is refused.
TEST(FileDialogService, TheFolderDialogAnswersWhatTheUserChose)
{
    TFolderDialogTree Tree;
    ASSERT_TRUE(Tree.IsValid());
    TFolderDialogDriver Driver(Tree);
    for (const TFolderDialogCase &Case : FolderDialogCases()) {
        SCOPED_TRACE(Case.Name);
        Driver.Case = Case;
        TFileDialogRequest Request;
        Request.Kind = fdkFolders;
        Request.Directory = Tree.Shown() + QLatin1Char('/');
        Request.FileName = QStringLiteral("last");
        const QStringList Chosen = Driver.ShowFileDialog(Request);
        EXPECT_EQ(Lines(Driver.OpenedWithRows), "last");
        EXPECT_EQ(Driver.OpenedWithText.toStdString(), "last");
        EXPECT_EQ(Lines(Chosen), Lines(Tree.Paths(Case.Chosen)));
        EXPECT_EQ(Driver.Refused, Case.Chosen.isEmpty());
        EXPECT_EQ(Driver.StayedOpen, Case.Chosen.isEmpty());
    }
}

} // namespace
