#pragma once

// The folder favourites (file "ExplorerFavorites.txt" in the version data folder: one folder a line,
// kept sorted without duplicates) and the dialog that lists and deletes them. Nothing in the program
// adds a favourite or opens the dialog yet; the list is read at start-up and kept as it is.

#include "uRegisteredForm.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class TZYQPanel;
class TZYQSingleCmdButton;

class TExplorerFavorites {
public:
    // Reads the file when it exists.
    TExplorerFavorites();
    explicit TExplorerFavorites(const QString &AFileName);

    // Sorted, each folder once.
    const QStringList &List() const { return FList; }
    void Delete(int AIndex);
    // Writes the file (creating its folder); false when it could not be written.
    bool Save() const;

    QString FileName() const { return FFileName; }

private:
    QString FFileName;
    QStringList FList;
};

extern TExplorerFavorites *ExplorerFavorites;

void CreateExplorerFavorites();
void FreeExplorerFavorites();

class TFormExplorerFavorites : public TRegisteredForm<QDialog> {
    Q_OBJECT
public:
    explicit TFormExplorerFavorites(QWidget *AParent = nullptr);

    QListWidget *lvFavorites = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
    TZYQSingleCmdButton *btnDelete = nullptr;
    TZYQSingleCmdButton *btnOK = nullptr;

    // Deletes the selected entries from the favourites and saves them.
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void FillList();
};

extern TFormExplorerFavorites *FormExplorerFavorites;
