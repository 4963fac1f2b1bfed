/*
 * Builds the Excel XML settings page with one styles check box bound to the export settings' XML
 * values. ReadValues sets the box with FLoading raised, so the toggle it causes is not taken for a
 * user's change. A user's toggle writes the value and requests a report update. The value is read
 * again on each show.
 */
#include "frmExportXml.h"

#include "QEM.RTL.FastReport.Export.h"
#include "private/ExportPageKit.h"
#include "uDesignSize.h"
#include "uFormDocking.h"
#include "uModelRequests.h"
#include "uUser.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace ExportPageKit;

TFormExportXml *FormExportXml = nullptr;

TFormExportXml::TFormExportXml(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormExportXml"));
    chkExportStyles = NewCheckBox(this, "chkExportStyles", "Stil exportieren");
    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(DesignMargins(0, 10, 10, 10));
    Column->addWidget(chkExportStyles);
    Column->addStretch(1);
    connect(chkExportStyles, &QCheckBox::toggled, this, [this] { ValuesChanged(); });

    Register(FormExportXml);
    DockForm(this);
    FLoading = false;
    ReadValues();
}

void TFormExportXml::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    ReadValues();
}

void TFormExportXml::ReadValues()
{
    if (!Settings)
        return;
    FLoading = true;
    chkExportStyles->setChecked(Settings->FrExport().XMLInfo().ExportStyles);
    FLoading = false;
}

void TFormExportXml::WriteValues()
{
    // Without settings nothing is written, and the box keeps its state until the next read.
    if (Settings)
        Settings->FrExport().XMLInfo().ExportStyles = chkExportStyles->isChecked();
}

void TFormExportXml::ValuesChanged()
{
    if (FLoading)
        return;
    WriteValues();
    RequestReportUpdate();
}
