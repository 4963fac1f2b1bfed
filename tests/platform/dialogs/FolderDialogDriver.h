#pragma once

// Drives Qt's real folder dialog as a user does while the code that opened it waits: rows of its list are
// clicked, keys are typed into its name field, Enter or the open button confirms. It stands in as the file
// dialog service, so a form's own button opens the dialog; every dialog it drives is closed before it returns.

#include "FileDialogService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One way through the dialog. Folder names are relative to the shown folder; "{top}" is the topmost folder
// of the shown folder's path (one level below "/", as "/usr" is), "{home}" the home folder.
struct TFolderDialogCase {
    const char *Name;
    // Rows clicked in this order; a leading "+" holds Ctrl.
    QStringList Clicks;
    // Every selected row is clicked again with Ctrl held, then the name field is emptied.
    bool ClearAll = false;
    // Typed into the name field after selecting its text; Enter confirms. Without it the open button does.
    QString Typed;
    // The folders the dialog answers; none: it refuses the choice with a message and stays open.
    QStringList Chosen;
};

// The shown folder holds "last", "b" with "b/inner", "c" and the file "notes.txt"; "elsewhere" lies beside it.
inline std::vector<TFolderDialogCase> FolderDialogCases()
{
    const auto S = [](const char *AText) { return QString::fromUtf8(AText); };
    return {
        {"TypedAbsoluteFolderWinsOverTheSelectedRow", {S("last")}, false, S("{top}"), {S("{top}")}},
        {"TypedFolderBelowTheShownOne", {}, false, S("b/inner"), {S("b/inner")}},
        {"TypedFolderBesideTheShownOne", {S("last")}, false, S("../elsewhere"), {S("../elsewhere")}},
        {"TypedHomeFolder", {}, false, S("~"), {S("{home}")}},
        {"TwoQuotedNamesInTheirOrder", {S("last")}, false, S("\"c\" \"b\""), {S("c"), S("b")}},
        {"TwoSelectedRows", {S("b"), S("+c")}, false, {}, {S("b"), S("c")}},
        {"NothingTypedOrSelectedIsTheShownFolder", {}, true, {}, {S(".")}},
        {"TypedNameThatDoesNotExist", {}, false, S("nope"), {}},
        {"TypedNameOfAFile", {}, false, S("notes.txt"), {}},
        {"OneOfTwoQuotedNamesDoesNotExist", {}, false, S("\"b\" \"nope\""), {}},
    };
}

// Paths one per line, for comparing and printing.
inline std::string Lines(const QStringList &APaths) { return APaths.join(QLatin1Char('\n')).toStdString(); }

// The folders of the cases.
class TFolderDialogTree {
public:
    TFolderDialogTree()
    {
        for (const char *Folder : {"shown/last", "shown/b/inner", "shown/c", "elsewhere"})
            QDir().mkpath(FRoot.filePath(QString::fromUtf8(Folder)));
        QFile Notes(FRoot.filePath(QStringLiteral("shown/notes.txt")));
        EXPECT_TRUE(Notes.open(QIODevice::WriteOnly));
    }
    bool IsValid() const { return FRoot.isValid(); }
    QString Shown() const { return FRoot.filePath(QStringLiteral("shown")); }
    // A case's folder names as full paths.
    QStringList Paths(const QStringList &ANames) const
    {
        QStringList Paths;
        for (const QString &Name : ANames) {
            const QString Filled = Fill(Name);
            Paths << QDir::cleanPath(QDir::isAbsolutePath(Filled) ? Filled : Shown() + QLatin1Char('/') + Filled);
        }
        return Paths;
    }
    // A case's text with its placeholders filled in.
    QString Fill(QString AText) const
    {
        AText.replace(QStringLiteral("{top}"), QLatin1Char('/') + Shown().section(QLatin1Char('/'), 1, 1));
        AText.replace(QStringLiteral("{home}"), QDir::homePath());
        return AText;
    }

private:
    QTemporaryDir FRoot;
};

class TFolderDialogDriver final : public IFileDialogService {
public:
    explicit TFolderDialogDriver(const TFolderDialogTree &ATree) : FTree(ATree) {}

    // The case the next dialog follows.
    TFolderDialogCase Case;
    // Goes to the shown folder first, for a dialog that opens elsewhere.
    bool Navigate = false;
    // What the last dialog showed when it came up: its folder, its selected rows, its name field.
    QString OpenedIn;
    QStringList OpenedWithRows;
    QString OpenedWithText;
    // The last dialog refused with a message and stayed open (the driver cancelled it then).
    bool Refused = false;
    bool StayedOpen = false;
    // Dialogs driven so far.
    int Opened = 0;

    QStringList ShowFileDialog(const TFileDialogRequest &ARequest) override
    {
        ++Opened;
        Refused = StayedOpen = false;
        QTimer::singleShot(0, qApp, [this] { Drive(); });
        return ExecFileDialog(ARequest);
    }

private:
    template <typename T> static T *Part(const QFileDialog &ADialog, const char *AName)
    {
        for (T *Found : ADialog.findChildren<T *>())
            if (Found->objectName() == QLatin1String(AName))
                return Found;
        return nullptr;
    }
    static QStringList SelectedNames(const QAbstractItemView &AList)
    {
        QStringList Names;
        for (const QModelIndex &Row : AList.selectionModel()->selectedRows())
            if (Row.parent() == AList.rootIndex())
                Names << Row.data().toString();
        return Names;
    }
    // Keys go where a keyboard sends them: to the name completion's pop-up while it is open.
    static QWidget *KeyTarget(QWidget *AField)
    {
        QWidget *Popup = QApplication::activePopupWidget();
        return Popup ? Popup : AField;
    }

    void Drive()
    {
        QFileDialog *Dialog = nullptr;
        const bool Up = QTest::qWaitFor(
            [&Dialog] {
                Dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                return Dialog && Dialog->isVisible();
            },
            10000);
        if (!Up) {
            ADD_FAILURE() << "the folder dialog did not come up";
            for (QWidget *Window : QApplication::topLevelWidgets())
                if (auto *Stray = qobject_cast<QFileDialog *>(Window))
                    Stray->reject();
            return;
        }
        Act(*Dialog);
        // A refused choice, or a step that failed: the user cancels.
        StayedOpen = Dialog->isVisible();
        if (StayedOpen)
            Dialog->reject();
    }

    // The folders of the shown folder, the rows its list is to show.
    QStringList Folders() const { return QDir(FTree.Shown()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // The rows named ANames are listed, sorted and laid out in the shown folder: Qt reads a folder in a thread of
    // its own and sorts and places the rows later, so the rows are looked up anew each time. False (and a
    // failure) when they are not in time.
    bool WaitPlaced(const QAbstractItemView &AList, const QFileSystemModel &AModel, const QStringList &ANames) const
    {
        const qsizetype Listed = Folders().size();
        const auto Placed = [&] {
            if (AModel.rowCount(AList.rootIndex()) != Listed)
                return false;
            for (const QString &Name : ANames) {
                const QModelIndex Row = AModel.index(FTree.Shown() + QLatin1Char('/') + Name);
                if (!Row.isValid() || AList.indexAt(AList.visualRect(Row).center()) != Row)
                    return false;
            }
            return true;
        };
        if (QTest::qWaitFor(Placed, 10000))
            return true;
        ADD_FAILURE() << Lines(ANames) << " not listed: " << AModel.rowCount(AList.rootIndex()) << " of " << Listed
                      << " rows in " << AList.rootIndex().data(QFileSystemModel::FilePathRole).toString().toStdString();
        return false;
    }

    // Clicks the row of the shown folder named AName; false (and a failure) when it is not listed.
    bool ClickRow(QAbstractItemView &AList, QFileSystemModel &AModel, const QString &AName, bool ACtrl)
    {
        if (!WaitPlaced(AList, AModel, {AName}))
            return false;
        QTest::mouseClick(AList.viewport(), Qt::LeftButton, ACtrl ? Qt::ControlModifier : Qt::NoModifier,
                          AList.visualRect(AModel.index(FTree.Shown() + QLatin1Char('/') + AName)).center());
        return true;
    }

    void Act(QFileDialog &ADialog)
    {
        // The rows as the user sees them: the detail view or the list view, whichever is shown.
        auto *List = Part<QAbstractItemView>(ADialog, "treeView");
        if (List && !List->isVisible())
            List = Part<QAbstractItemView>(ADialog, "listView");
        auto *Field = Part<QLineEdit>(ADialog, "fileNameEdit");
        auto *Buttons = Part<QDialogButtonBox>(ADialog, "buttonBox");
        ASSERT_TRUE(List && Field && Buttons);
        auto *Model = qobject_cast<QFileSystemModel *>(List->model());
        ASSERT_NE(Model, nullptr);
        // On a desktop the new dialog is the active window and its name field has the keyboard.
        ADialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog, 10000));
        OpenedIn = ADialog.directory().absolutePath();
        OpenedWithRows = SelectedNames(*List);
        OpenedWithText = Field->text();
        if (Navigate)
            ADialog.setDirectory(FTree.Shown());
        ASSERT_EQ(ADialog.directory().absolutePath().toStdString(), FTree.Shown().toStdString());
        // Every step acts on the shown folder as the user sees it: all of its rows in place, not a list still
        // filling (a row that comes in later moves the others, and the names typed are looked up in the list).
        if (!WaitPlaced(*List, *Model, Folders()))
            return;

        for (QString Name : Case.Clicks) {
            const bool Ctrl = Name.startsWith(QLatin1Char('+'));
            if (!ClickRow(*List, *Model, Ctrl ? Name.mid(1) : Name, Ctrl))
                return;
        }
        if (Case.ClearAll) {
            for (const QString &Name : SelectedNames(*List))
                if (!ClickRow(*List, *Model, Name, true))
                    return;
            ASSERT_TRUE(SelectedNames(*List).isEmpty());
            Field->setFocus();
            QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Field, Qt::Key_Backspace);
            ASSERT_TRUE(Field->text().isEmpty());
        }
        if (!Case.Typed.isEmpty()) {
            Field->setFocus();
            QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
            for (const QChar Key : FTree.Fill(Case.Typed))
                QTest::keyClicks(KeyTarget(Field), QString(Key));
        }

        // The refusal is a message box inside the dialog: read and closed as a user does.
        QTimer Reader;
        QObject::connect(&Reader, &QTimer::timeout, [this, &ADialog] {
            for (QMessageBox *Box : ADialog.findChildren<QMessageBox *>())
                if (Box->isVisible()) {
                    Refused = true;
                    Box->accept();
                }
        });
        Reader.start(5);
        if (!Case.Typed.isEmpty()) {
            // Enter confirms what the field shows: exactly what was typed, or the case is not what it says.
            EXPECT_EQ(Field->text().toStdString(), FTree.Fill(Case.Typed).toStdString())
                << "in the name field at Enter";
            QTest::keyClick(KeyTarget(Field), Qt::Key_Return);
        } else {
            QTest::mouseClick(Buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        }
        Reader.stop();
    }

    const TFolderDialogTree &FTree;
};
