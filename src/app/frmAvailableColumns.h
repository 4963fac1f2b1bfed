#pragma once

// The available columns page: the columns of the catalogue that the current profile does not show yet,
// grouped as in the catalogue, with a group filter. The chosen rows are appended to the profile's
// columns in list order; the white-space column can be added any number of times. The page lives in
// the column layout page, between its list and the right edge.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QTreeWidget;
class TZYQDropDownButton;
class TZYQImageButton;
class TZYQImageList;

class TFormAvailableColumns : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    // The identifier of "Alle anzeigen" in the group menu.
    static constexpr int AllGroups = 1000;

    explicit TFormAvailableColumns(QWidget *AParent = nullptr);

    // msgProfileLoaded and msgColumnsRemoved: refresh; msgAdjustLayout: centre the add button.
    void OnMessage(const TMsgInfo &AMsg) override;

    QWidget *pnlCtrls = nullptr;
    TZYQImageButton *btnAddToDisp = nullptr;
    QLabel *lblAvailable = nullptr;
    TZYQDropDownButton *dbtnGroups = nullptr;
    QTreeWidget *lvAvailable = nullptr;
    QAction *acAdd = nullptr;

    // Fills the list with every group (AllGroups) or only the group AGroup.
    void FillList(int AGroup);
    void Refresh() { FillList(AllGroups); }
    // Appends a column per selected row, in list order.
    void AddSelected();
    // acAdd follows the selection; the add button's look follows acAdd.
    void UpdateActions();

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void CentreAddButton();

    TZYQImageList *FSymbols = nullptr;
};

extern TFormAvailableColumns *FormAvailableColumns;

// Registers the page's German texts.
void RegisterAvailableColumnsTexts();
