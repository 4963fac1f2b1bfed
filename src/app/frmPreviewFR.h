#pragma once

// The preview page: the report engine's report and preview control, the progress bar of a report run,
// and the report generator made on them. Docked into the main window's preview area.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

#include <memory>

class QProgressBar;
class TReportGenerator;
class TZYQPrintDialog;
class TfrxPreview;
class TfrxReport;

class TFormPreviewFR : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormPreviewFR(QWidget *AParent = nullptr);
    ~TFormPreviewFR() override;

    void OnMessage(const TMsgInfo &AMsg) override;

    TfrxReport *frxReport1() const { return FReport.get(); }
    TReportGenerator *ReportGenerator() const { return FReportGenerator.get(); }
    TfrxPreview *frxPreview1 = nullptr;
    TZYQPrintDialog *dlgPrint = nullptr;
    QProgressBar *pbReport = nullptr;

    void frxPreview1Click();
    void frxReport1ProgressStart();
    void frxReport1Progress(int AProgress);
    void frxReport1ProgressStop();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    std::unique_ptr<TfrxReport> FReport;
    // Made on the report and the print dialog; goes before them.
    std::unique_ptr<TReportGenerator> FReportGenerator;
};

extern TFormPreviewFR *FormPreviewFR;
