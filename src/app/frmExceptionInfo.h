#pragma once

// The read-error dialog: after a scan that recorded unreadable paths it lists them with their reasons.
// Only "Schließen" empties the list; the close box keeps it for the next time.

#include <QDialog>

class QLabel;
class QTreeWidget;
class TZYQLabel;
class TZYQPanel;
class TZYQSingleCmdButton;

class TFormExceptionInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormExceptionInfo(QWidget *AParent = nullptr);
    ~TFormExceptionInfo() override;

    TZYQPanel *pnlDialogTop = nullptr;
    QLabel *imgDialog = nullptr;
    TZYQLabel *lblDialogStatus = nullptr;
    TZYQPanel *pnlDialogCenter = nullptr;
    TZYQLabel *ZYQLabel1 = nullptr;
    QTreeWidget *lvInfo = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
    TZYQSingleCmdButton *btnOK = nullptr;

    void OnAddingFinishedMessage();
    void btnOKClick();

    static void RegisterTexts();

protected:
    void customEvent(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void FillRows();
};

extern TFormExceptionInfo *FormExceptionInfo;
