#pragma once

// The "Layout" page: switches the report's page elements on and off and edits their texts and options,
// with the two path options of the value formats. Every change is written into the profile at once; the
// filter is then planned and a new preview requested. Docked into the output page's tab.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class TZYQEdit;

class TFormLayoutPageElements : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormLayoutPageElements(QWidget *AParent = nullptr);

    void OnMessage(const TMsgInfo &AMsg) override;

    QLabel *lblOutput = nullptr;
    QCheckBox *chkOutputTitle = nullptr;
    QCheckBox *chkOutputHeader = nullptr;
    QCheckBox *chkOutputFooter = nullptr;
    QCheckBox *chkOutputColumnHead = nullptr;
    QCheckBox *chkOutputSummary = nullptr;
    QCheckBox *chkOutputFileInfo = nullptr;
    QCheckBox *chkOutputFolderInfo = nullptr;

    QLabel *lblHeadLine = nullptr;
    TZYQEdit *edtHeadLine = nullptr;
    TZYQEdit *edtTitlePrefix = nullptr;
    QCheckBox *chkShowDate = nullptr;
    QCheckBox *chkShowTitleSummary = nullptr;
    QLabel *lblHeader = nullptr;
    TZYQEdit *edtHeader = nullptr;
    QCheckBox *chkPrintOnFirstPage = nullptr;
    QLabel *lblFooter = nullptr;
    TZYQEdit *edtFooter = nullptr;
    QCheckBox *chkShowPageCount = nullptr;

    QLabel *lblFolderInfo = nullptr;
    QCheckBox *chkShowFileCount = nullptr;
    QCheckBox *chkShowEmptyFolderLines = nullptr;
    QCheckBox *chkShowTrailingPathDelim = nullptr;
    QCheckBox *chkShowPathInclComputername = nullptr;
    QCheckBox *chkTotalSizeIncludesSubFolders = nullptr;
    QLabel *lblFileInfo = nullptr;
    QCheckBox *chkShowEmptyFileLines = nullptr;
    QCheckBox *chkRemoveDuplicates = nullptr;
    QLabel *lblNumbering = nullptr;
    QCheckBox *chkSeparatNumbering = nullptr;

    // True while the page fills its controls from the profile.
    bool Loading() const { return FLoading; }

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void ShowProfile();
    void UpdateHeaderFooterAvailability();
    void ControlChanged();

    bool FLoading = false;
};

extern TFormLayoutPageElements *FormLayoutPageElements;
