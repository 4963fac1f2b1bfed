#pragma once

// The folder selection page: the list of root folders to be listed, how deep sub-folders are listed and
// which files of each folder are read. Every change of the list books the whole list again for a scan;
// a change of the level plans a filter run. Its right-hand pager hosts the file and folder filter pages.
// Folders can be added by dialog, from the recently used folders, by dropping them on the main window
// and from a saved folder list ("*.fsl").

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QStringList>
#include <QWidget>

class QSplitter;
class QTabWidget;
class QTreeWidget;
class TZYQButton;
class TZYQDropDownButton;
class TZYQImageList;
class TZYQPanel;
class TZYQSpinEdit;

class TFormFolderSelection : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    // The sub-folder modes (items of dbtnSubFolders).
    enum : int { sfmAllLevels = 0, sfmUpToLevel = 1, sfmNoSubFolders = 2 };
    // The folder-list menu (items of dbtnFolderListMenu).
    enum : int { flmLoad = 0, flmSave = 1, flmClear = 2, flmRemoveSelected = 3 };

    explicit TFormFolderSelection(QWidget *AParent = nullptr);

    // msgProfileLoaded: the profile's scan choices; msgFilterStateChanged: the filter tabs' icons;
    // msgSettingsLoaded: the filter panel's width and the list's column widths.
    void OnMessage(const TMsgInfo &AMsg) override;

    // Appends a row per folder and records each in the folder history, then sorts the rows (duplicates
    // drop out) and books the whole list.
    void AddFoldersToLv(const QStringList &AFolders);
    // Replaces the rows with the folders in the given order, without sorting or history, and books them.
    void LoadFromParams(const QStringList &AFolders);
    // The full paths of the rows, in row order.
    QStringList Folders() const;
    // Hands the filter panel's width and the list's column widths to the settings.
    void StoreLayout() const;

    // The top bar and its choices.
    TZYQPanel *pnlSettings1 = nullptr;
    TZYQDropDownButton *dbtnFolderListMenu = nullptr;
    TZYQButton *btnAddFolders = nullptr;
    TZYQDropDownButton *dbtnSubFolders = nullptr;
    TZYQSpinEdit *spedtLevel = nullptr;
    TZYQDropDownButton *dbtnRecentlyUsedFolders = nullptr;
    TZYQDropDownButton *dbtnFiles = nullptr;
    // The folders: "Name" and "Pfad" (the parent with its trailing "/").
    QTreeWidget *lvSelection = nullptr;
    // Between the list and the filter panel.
    QSplitter *Splitter2 = nullptr;
    TZYQPanel *pnlFilter = nullptr;
    QTabWidget *pcMain = nullptr;
    QWidget *tbsFiles = nullptr;
    QWidget *tbsFolders = nullptr;

    // The handlers, as the controls call them.
    void btnAddFoldersClick();
    void dbtnFolderListMenuClick(int AID);
    void dbtnSubFoldersClick(int AID);
    void spedtLevelChange();
    void dbtnFilesClick(int AID);
    void dbtnRecentlyUsedFoldersClick(int AID);
    void RemoveSelectedRows();

    // The menus as they are built before a popup.
    void BuildFolderListMenu();
    void BuildSubFoldersMenu();
    void BuildFilesMenu();
    void BuildRecentlyUsedFoldersMenu();

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void AppendRow(const QString &APath);
    void SortRows();
    void BookList();
    void LoadFolderList();
    void SaveFolderList();
    void ShowScanChoices();
    void ShowFilterStates();
    void ApplyLayoutSettings();
    void UpdateHeader();

    bool FLoading = false;
    bool FShownOnce = false;
    // The filter panel's width as the user left it.
    int FFilterWidth = 0;
    TZYQImageList *FToolImages = nullptr;
    TZYQImageList *FTabImages = nullptr;
};

extern TFormFolderSelection *FormFolderSelection;

// Registers the page's German texts (start-up table).
void RegisterFolderSelectionTexts();
