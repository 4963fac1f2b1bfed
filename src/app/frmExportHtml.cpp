/*
 * Binds the HTML export settings to check boxes and number fields. Centring and styles go straight
 * into HTMLInfo. The icon, indentation and folder-spacing controls go through FLayout, which reads
 * and writes them as a group. After each written change, FOldIconSizes.LayoutChanged runs. Values
 * are reloaded on construction, on every show and on every export type change.
 */
#include "frmExportHtml.h"

#include "QEM.RTL.FastReport.Export.h"
#include "ZYQSpinEdit.h"
#include "uDesignSize.h"
#include "uFormDocking.h"
#include "uProfile.h"
#include "uUser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>

using namespace ExportPageKit;

TFormExportHtml *FormExportHtml = nullptr;

TFormExportHtml::TFormExportHtml(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormExportHtml"));
    chkCentered = NewCheckBox(this, "chkCentered", "Zentriert");
    chkExportStyles = NewCheckBox(this, "chkExportStyles", "Stil exportieren");
    chkShowIcon = NewCheckBox(this, "chkShowIcon", "Symbole ausgeben");
    chkIndentFolderContent = NewCheckBox(this, "chkIndentFolderContent", "Ebenen einrücken");
    spedtIndent = NewSpinEdit(this, "spedtIndent", 1, 999);
    chkVSpaceBetweenFolders = NewCheckBox(this, "chkVSpaceBetweenFolders", "Vertikaler Abstand zwischen Ordnern");
    spedtVSpaceBetweenFolders = NewSpinEdit(this, "spedtVSpaceBetweenFolders", 1, 999);
    // The same five controls, in the same order, as FLayout on the PDF page.
    FLayout = {chkShowIcon, chkIndentFolderContent, spedtIndent, chkVSpaceBetweenFolders, spedtVSpaceBetweenFolders};

    auto *Grid = new QGridLayout(this);
    Grid->setContentsMargins(DesignMargins(0, 10, 10, 10));
    Grid->setHorizontalSpacing(DesignValue(6));
    Grid->setVerticalSpacing(DesignValue(5));
    Grid->addWidget(chkCentered, 0, 0);
    Grid->addWidget(chkExportStyles, 1, 0);
    Grid->setColumnMinimumWidth(1, DesignValue(24));
    Grid->addWidget(chkShowIcon, 0, 2);
    Grid->addWidget(chkIndentFolderContent, 1, 2);
    Grid->addWidget(spedtIndent, 1, 3);
    Grid->addWidget(chkVSpaceBetweenFolders, 2, 2);
    Grid->addWidget(spedtVSpaceBetweenFolders, 2, 3);
    Grid->setColumnStretch(4, 1);
    Grid->setRowStretch(3, 1);

    // Every control, switch or number, goes through ValuesChanged.
    for (QCheckBox *Box : {chkCentered, chkExportStyles, chkShowIcon, chkIndentFolderContent, chkVSpaceBetweenFolders})
        connect(Box, &QCheckBox::toggled, this, [this] { ValuesChanged(); });
    for (TZYQSpinEdit *Edit : {spedtIndent, spedtVSpaceBetweenFolders})
        connect(Edit, &TZYQSpinEdit::changed, this, [this] { ValuesChanged(); });

    Register(FormExportHtml);
    DockForm(this);
    FLoading = false;
    ReadValues();
    // Joining the bus lets OnMessage receive msgExportTypeChanged.
    JoinBus(this);
}

void TFormExportHtml::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgExportTypeChanged)
        ReadValues();
}

void TFormExportHtml::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    ReadValues();
}

void TFormExportHtml::ReadValues()
{
    // Both globals are needed; without either, the controls keep their current values.
    if (!Settings || !Profile)
        return;
    FLoading = true;
    const THTMLInfo &Info = Settings->FrExport().HTMLInfo();
    chkCentered->setChecked(Info.Centered);
    chkExportStyles->setChecked(Info.ExportStyles);
    FLayout.Read();
    // Remember runs once per load, after FLayout.Read.
    FOldIconSizes.Remember();
    FLoading = false;
}

void TFormExportHtml::WriteValues()
{
    if (!Settings || !Profile)
        return;
    THTMLInfo &Info = Settings->FrExport().HTMLInfo();
    Info.Centered = chkCentered->isChecked();
    Info.ExportStyles = chkExportStyles->isChecked();
    FLayout.Write();
}

void TFormExportHtml::ValuesChanged()
{
    // UpdateEnabled runs before the FLoading check, so it also follows the values that ReadValues
    // sets.
    FLayout.UpdateEnabled();
    if (FLoading)
        return;
    WriteValues();
    // Runs only after the values have been written.
    FOldIconSizes.LayoutChanged();
}
