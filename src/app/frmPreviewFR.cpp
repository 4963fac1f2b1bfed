/*
 * Builds the preview page: a preview control over a report the form owns, with a thin progress bar
 * below it that the report's progress callbacks show, fill and hide. The report generator is made
 * last, on the report and the print dialog, after the form is registered and docked. The
 * destructor leaves the bus, drops the generator and then takes the report off the preview. A
 * mouse press on the preview's viewport, or a wheel turn anywhere on the page, gives the preview
 * focus or scrolls its pages.
 */
#include "frmPreviewFR.h"

#include "QEM.RTL.System.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ZYQPrintDialog.h"
#include "uReportGenerator.h"

#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWheelEvent>

TFormPreviewFR *FormPreviewFR = nullptr;

TFormPreviewFR::TFormPreviewFR(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormPreviewFR"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    frxPreview1 = new TfrxPreview(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    frxPreview1->setFocusPolicy(Qt::StrongFocus);
    frxPreview1->OutlineVisible = false;
    frxPreview1->ThumbnailVisible = false;
    // The filter sees presses on the pages so that they can give the preview focus (see
    // eventFilter).
    frxPreview1->viewport()->installEventFilter(this);
    pbReport = new QProgressBar(this);
    pbReport->setObjectName(QStringLiteral("pbReport"));
    pbReport->setTextVisible(false);
    pbReport->setRange(0, 100);
    pbReport->setFixedHeight(12);
    // Hidden until the report starts a run.
    pbReport->hide();
    Layout->addWidget(frxPreview1, 1);
    Layout->addWidget(pbReport);

    FReport = std::make_unique<TfrxReport>();
    FReport->Name = QStringLiteral("frxReport1");
    FReport->Author = QStringLiteral("Quillon");
    FReport->OnProgressStart = [this] { frxReport1ProgressStart(); };
    FReport->OnProgress = [this](int AProgress) { frxReport1Progress(AProgress); };
    FReport->OnProgressStop = [this] { frxReport1ProgressStop(); };
    frxPreview1->SetReport(FReport.get());

    Register(FormPreviewFR);
    DockAndJoinBus(this);
    dlgPrint = new TZYQPrintDialog(this);
    dlgPrint->setObjectName(QStringLiteral("dlgPrint"));
    // Made on the raw report and dialog pointers; the destructor resets it first.
    FReportGenerator = std::make_unique<TReportGenerator>(FReport.get(), dlgPrint);
}

TFormPreviewFR::~TFormPreviewFR()
{
    LeaveBus();
    FReportGenerator.reset();
    // The preview no longer points at the report, which is freed with its member after this body.
    frxPreview1->SetReport(nullptr);
}

void TFormPreviewFR::OnMessage(const TMsgInfo &) {}

void TFormPreviewFR::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (frxPreview1->isVisible() && frxPreview1->isEnabled())
        frxPreview1->setFocus(Qt::OtherFocusReason);
    // A bar squeezed below 10 pixels is fixed at 10 again.
    if (pbReport->height() < 10)
        pbReport->setFixedHeight(10);
}

void TFormPreviewFR::wheelEvent(QWheelEvent *AEvent)
{
    // A wheel turn anywhere on the page (the progress bar too) scrolls the pages.
    frxPreview1->MouseWheelScroll(AEvent->angleDelta().y());
    // Accepted, so the turn goes no further up.
    AEvent->accept();
}

bool TFormPreviewFR::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == frxPreview1->viewport() && AEvent->type() == QEvent::MouseButtonPress)
        frxPreview1Click();
    // The press is passed on, so the preview still handles it itself.
    return QWidget::eventFilter(AWatched, AEvent);
}

void TFormPreviewFR::frxPreview1Click()
{
    if (frxPreview1->isVisible() && frxPreview1->isEnabled())
        frxPreview1->setFocus(Qt::MouseFocusReason);
}

void TFormPreviewFR::frxReport1ProgressStart()
{
    pbReport->setValue(0);
    pbReport->show();
}

void TFormPreviewFR::frxReport1Progress(int AProgress)
{
    // Values outside 0..100 are dropped and the bar keeps its last value.
    if (AProgress >= 0 && AProgress <= 100)
        pbReport->setValue(AProgress);
}

void TFormPreviewFR::frxReport1ProgressStop() { pbReport->hide(); }
