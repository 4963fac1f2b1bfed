#pragma once

// The read-error dialog: after a scan that recorded unreadable paths it lists them with their reasons,
// and after a filter run whose regular expressions gave up on entries, those criteria.
// Only "Schließen" empties the list; the close box keeps it for the next time.

#include "uRegisteredForm.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class TZYQLabel;
class TZYQPanel;
class TZYQSingleCmdButton;

class TFormExceptionInfo : public TRegisteredForm<QDialog> {
    Q_OBJECT
public:
    explicit TFormExceptionInfo(QWidget *AParent = nullptr);

    TZYQPanel *pnlDialogTop = nullptr;
    QLabel *imgDialog = nullptr;
    TZYQLabel *lblDialogStatus = nullptr;
    TZYQPanel *pnlDialogCenter = nullptr;
    TZYQLabel *ZYQLabel1 = nullptr;
    QTreeWidget *lvInfo = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
    TZYQSingleCmdButton *btnOK = nullptr;

    // msgAddingFinished and msgReadErrorsAdded: shows the list (in no-display mode prints it), or fills in
    // the new entries while it shows.
    void OnAddingFinishedMessage();
    void btnOKClick();

    static void RegisterTexts();

protected:
    // msgAddingFinished: the scan has ended.
    void OnPostedMessage(int32_t AMsg) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void FillRows();
};

extern TFormExceptionInfo *FormExceptionInfo;
