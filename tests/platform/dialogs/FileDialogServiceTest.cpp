#include "FileDialogService.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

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
    QFileDialog Dialog;
    PrepareFileDialog(Dialog, Request);
    EXPECT_TRUE(Dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(Dialog.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(Dialog.windowTitle(), Request.Caption);
    EXPECT_EQ(QDir(Dialog.directory()).canonicalPath(), QDir(Dir.path()).canonicalPath());
    for (const char *Name : {"listView", "treeView"}) {
        QAbstractItemView *Found = View(Dialog, Name);
        ASSERT_NE(Found, nullptr) << Name;
        EXPECT_EQ(Found->selectionMode(), QAbstractItemView::ExtendedSelection) << Name;
    }
}

TEST(FileDialogService, FileDialogsChooseOneFileWithTheirFilterAndSuffix)
{
    TFileDialogRequest Request;
    Request.Kind = fdkSaveFile;
    Request.Filter = QStringLiteral("Folder Selection List (*.fsl)");
    Request.DefaultSuffix = QStringLiteral("fsl");
    QFileDialog Dialog;
    PrepareFileDialog(Dialog, Request);
    EXPECT_EQ(Dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(Dialog.nameFilters(), QStringList{Request.Filter});
    EXPECT_EQ(Dialog.defaultSuffix(), QStringLiteral("fsl"));
    EXPECT_NE(View(Dialog, "listView")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

} // namespace
