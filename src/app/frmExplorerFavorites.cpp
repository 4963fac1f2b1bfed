/*
 * Keeps the folder favourites as a sorted, duplicate-free list loaded from one text file, and
 * provides a dialog to remove entries. TExplorerFavorites reads the file in its constructor,
 * deletes by index and rewrites the whole file on Save. CreateExplorerFavorites and
 * FreeExplorerFavorites manage the one global instance. The dialog lists ExplorerFavorites->List()
 * in order each time it is shown, so its row numbers equal list indices.
 */
#include "frmExplorerFavorites.h"

#include "QEM.RTL.System.h"
#include "QEM.RTL.TextEncoding.h"
#include "ZYQCmdButton.h"
#include "ZYQPanel.h"
#include "frmMain.h"
#include "uDesignSize.h"
#include "uFolderHistory.h"
#include "uPaths.h"
#include "uVclAlignLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>

TExplorerFavorites *ExplorerFavorites = nullptr;
TFormExplorerFavorites *FormExplorerFavorites = nullptr;

namespace {

// The file name comes from the path table that GetPathes fills.
QString DefaultFileName()
{
    TPathes Pathes;
    GetPathes(Pathes);
    return Pathes.OfFile.ExplorerFavorites;
}

} // namespace

TExplorerFavorites::TExplorerFavorites() : TExplorerFavorites(DefaultFileName()) {}

TExplorerFavorites::TExplorerFavorites(const QString &AFileName) : FFileName(AFileName)
{
    // std::unique drops only neighbouring duplicates, so sorting comes first: lines "b", "a", "b"
    // become "a", "b".
    ReadTextLines(FFileName, FList);
    std::sort(FList.begin(), FList.end());
    FList.erase(std::unique(FList.begin(), FList.end()), FList.end());
}

void TExplorerFavorites::Delete(int AIndex)
{
    // An index outside 0..size-1 is ignored.
    if (AIndex >= 0 && AIndex < FList.size())
        FList.removeAt(AIndex);
}

bool TExplorerFavorites::Save() const
{
    QString Text;
    for (const QString &Path : FList)
        Text += Path + QLatin1String("\r\n");
    // The folder is made first; if mkpath fails, && skips the write and false is returned.
    return QDir().mkpath(QFileInfo(FFileName).absolutePath()) && WriteTextFile(FFileName, Text);
}

void CreateExplorerFavorites() { ExplorerFavorites = new TExplorerFavorites(); }

void FreeExplorerFavorites()
{
    delete ExplorerFavorites;
    ExplorerFavorites = nullptr;
}

TFormExplorerFavorites::TFormExplorerFavorites(QWidget *AParent) : TRegisteredForm(AParent ? AParent : FormMain)
{
    setObjectName(QStringLiteral("FormExplorerFavorites"));
    setWindowTitle(QStringLiteral("Ordner-Favoriten verwalten"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont Font = font();
    AssignSystemFont(Font);
    setFont(Font);
    new TVclAlignLayout(this);
    resize(DesignSize(520, 360));

    pnlDialogBottom = new TZYQPanel(this);
    pnlDialogBottom->setObjectName(QStringLiteral("pnlDialogBottom"));
    pnlDialogBottom->SetBgColor(15986407);
    pnlDialogBottom->SetUseParentColor(false);
    pnlDialogBottom->Border().SetColor(10456443);
    pnlDialogBottom->Border().SetEnabledLines({TBorder::elTop});
    pnlDialogBottom->SetPadding(DesignMargins(10, 9, 10, 9));
    pnlDialogBottom->resize(width(), DesignValue(52));
    SetAlign(pnlDialogBottom, alBottom);
    btnOK = new TZYQSingleCmdButton(pnlDialogBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->SetCaption(QStringLiteral("Schließen"));
    btnOK->SetDescription(QString());
    btnOK->resize(DesignValue(120), DesignValue(33));
    SetAlign(btnOK, alRight);
    btnDelete = new TZYQSingleCmdButton(pnlDialogBottom);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->SetCaption(QStringLiteral("Ausgewählte Einträge entfernen"));
    btnDelete->SetDescription(QString());
    btnDelete->resize(DesignValue(240), DesignValue(33));
    SetAlign(btnDelete, alLeft);

    lvFavorites = new QListWidget(this);
    lvFavorites->setObjectName(QStringLiteral("lvFavorites"));
    lvFavorites->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFavorites->setFrameShape(QFrame::NoFrame);
    SetAlign(lvFavorites, alClient);
    finishLoading(this);

    // Closing only accepts, because btnDeleteClick has already saved each deletion.
    connect(btnOK, &TZYQSingleCmdButton::clicked, this, &QDialog::accept);
    connect(btnDelete, &TZYQSingleCmdButton::clicked, this, &TFormExplorerFavorites::btnDeleteClick);
    Register(FormExplorerFavorites);
}

void TFormExplorerFavorites::showEvent(QShowEvent *AEvent)
{
    FillList();
    QDialog::showEvent(AEvent);
}

void TFormExplorerFavorites::FillList()
{
    lvFavorites->clear();
    // Without the global instance, the list stays empty.
    if (ExplorerFavorites)
        lvFavorites->addItems(ExplorerFavorites->List());
}

void TFormExplorerFavorites::btnDeleteClick()
{
    if (!ExplorerFavorites)
        return;
    QList<int> Rows;
    for (const QListWidgetItem *Item : lvFavorites->selectedItems())
        Rows << lvFavorites->row(Item);
    // Deleting from the highest row down keeps lower indices valid. For rows 1 and 3, row 3 goes
    // first, then row 1; in ascending order, removing 1 would move the old row 3 to index 2.
    std::sort(Rows.begin(), Rows.end(), std::greater<int>());
    for (int Row : std::as_const(Rows))
        ExplorerFavorites->Delete(Row);
    ExplorerFavorites->Save();
    // Lists again so the rows match the shortened list.
    FillList();
}
