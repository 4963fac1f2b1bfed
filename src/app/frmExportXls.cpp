/*
 * Builds the XLS settings page with three check boxes, of which only the styles box stays visible,
 * and keeps them in step with the export settings' XLS values. ReadValues fills the boxes from the
 * settings with FLoading raised, so the toggles it causes are ignored. A user's toggle goes
 * through ValuesChanged, which writes all three values back and asks for a report update. The
 * values are read again on every show, so changes made elsewhere appear.
 */
#include "frmExportXls.h"

#include "QEM.RTL.FastReport.Export.h"
#include "private/ExportPageKit.h"
#include "uDesignSize.h"
#include "uFormDocking.h"
#include "uModelRequests.h"
#include "uUser.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace ExportPageKit;

TFormExportXls *FormExportXls = nullptr;

TFormExportXls::TFormExportXls(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormExportXls"));
    chkExportStyles = NewCheckBox(this, "chkExportStyles", "Stil exportieren");
    chkGridLines = NewCheckBox(this, "chkGridLines", "Rahmen");
    chkPageBreaks = NewCheckBox(this, "chkPageBreaks", "Seitenumbrüche exportieren");
    // Grid lines and page breaks are hidden but still read and written, so their stored values
    // pass through unchanged.
    chkGridLines->hide();
    chkPageBreaks->hide();
    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(DesignMargins(0, 10, 10, 10));
    Column->setSpacing(DesignValue(5));
    Column->addWidget(chkExportStyles);
    Column->addWidget(chkGridLines);
    Column->addWidget(chkPageBreaks);
    Column->addStretch(1);
    for (QCheckBox *Box : {chkExportStyles, chkGridLines, chkPageBreaks})
        connect(Box, &QCheckBox::toggled, this, [this] { ValuesChanged(); });

    Register(FormExportXls);
    DockForm(this);
    // ReadValues raises and lowers FLoading itself; this only makes sure the flag is down before
    // the first read.
    FLoading = false;
    ReadValues();
}

void TFormExportXls::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    ReadValues();
}

void TFormExportXls::ReadValues()
{
    if (!Settings)
        return;
    FLoading = true;
    const TXLSInfo &Info = Settings->FrExport().XLSInfo();
    chkExportStyles->setChecked(Info.ExportStyles);
    chkGridLines->setChecked(Info.GridLines);
    chkPageBreaks->setChecked(Info.PageBreaks);
    FLoading = false;
}

void TFormExportXls::WriteValues()
{
    if (!Settings)
        return;
    TXLSInfo &Info = Settings->FrExport().XLSInfo();
    Info.ExportStyles = chkExportStyles->isChecked();
    Info.GridLines = chkGridLines->isChecked();
    Info.PageBreaks = chkPageBreaks->isChecked();
}

void TFormExportXls::ValuesChanged()
{
    if (FLoading)
        return;
    WriteValues();
    RequestReportUpdate();
}
