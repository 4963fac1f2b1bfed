#pragma once

// The column layout page: the report's columns in order, with their width, automatic width, alignment and
// caption. Row i of the list always stands for column i of the current profile. The page edits the
// profile's columns directly and tells the other parts over the bus; the available columns page lives in
// its panel pnlAvailable.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QTreeWidget;
class TZYQDropDownButton;
class TZYQEdit;
class TZYQImageButton;
class TZYQImageList;
class TZYQSpinEdit;

class TFormLayoutColumns : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormLayoutColumns(QWidget *AParent = nullptr);

    void OnMessage(const TMsgInfo &AMsg) override;

    QWidget *pnlHeader = nullptr;
    TZYQImageButton *btnMoveUp = nullptr;
    TZYQImageButton *btnMoveDown = nullptr;
    TZYQImageButton *btnRemoveColumn = nullptr;
    TZYQImageButton *btnClearColumnList = nullptr;
    QTreeWidget *lvDisplayed = nullptr;
    QWidget *pnlFooter = nullptr;
    QWidget *pnlWidth = nullptr;
    TZYQSpinEdit *spedtColumnWidth = nullptr;
    QCheckBox *chkColumnAutoWidth = nullptr;
    QWidget *pnlHAlign = nullptr;
    TZYQDropDownButton *dbtnColumnHAlign = nullptr;
    QWidget *pnlCaption = nullptr;
    TZYQEdit *edtColumnCaption = nullptr;
    QWidget *pnlAvailable = nullptr;
    QAction *acMoveUp = nullptr;
    QAction *acMoveDown = nullptr;
    QAction *acDelete = nullptr;
    QAction *acClear = nullptr;

    // Rebuilds the rows from the profile's columns, selecting the rows in FSelArray.
    void Refill();
    // The enabled states of the actions and the footer, after every change of the list.
    void UpdateActions();

    void MoveUp();
    void MoveDown();
    void DeleteSelected();
    void ClearColumns();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    QList<int> SelectedRows() const;
    void ShowSelection();
    void BuildAlignMenu();
    void UpdateWidthSuffix();
    void UpdateWidthCells();
    void UpdateExportTypePanels();
    void ResizeListColumns();
    // Deleting or clearing columns can make files empty in every remaining column.
    void PlanFilterForEmptyRows();

    void WidthChanged();
    void AutoWidthClicked();
    void AlignmentClicked(int AID);
    void CaptionChanged();

    bool FLoading = false;
    bool FDeleting = false;
    QList<int> FSelArray;
    TZYQImageList *FSymbols = nullptr;
};

extern TFormLayoutColumns *FormLayoutColumns;
