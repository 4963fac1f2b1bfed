/*
 * Holds one page widget per export type in a stacked widget without tabs, and SetActivePage maps a
 * type to its page. The PDF page shows first. The form is registered and docked only after all
 * pages exist.
 */
#include "frmExport.h"

#include "QEM.RTL.Translation.h"
#include "uFormDocking.h"

#include <QStackedWidget>
#include <QVBoxLayout>

TFormExport *FormExport = nullptr;

TFormExport::TFormExport(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormExport"));
    pcExport = new QStackedWidget(this);
    pcExport->setObjectName(QStringLiteral("pcExport"));
    // Each page is created without a parent; addWidget hands it to the stack, which then owns it.
    auto AddPage = [this](const char *AName) {
        auto *Page = new QWidget;
        Page->setObjectName(QString::fromLatin1(AName));
        pcExport->addWidget(Page);
        return Page;
    };
    tbsCsv = AddPage("tbsCsv");
    tbsPdf = AddPage("tbsPdf");
    tbsXls = AddPage("tbsXls");
    tbsTxt = AddPage("tbsTxt");
    tbsHtml = AddPage("tbsHtml");
    tbsXml = AddPage("tbsXml");
    tbsRtf = AddPage("tbsRtf");
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(pcExport);
    // The PDF page shows until SetActivePage chooses another.
    pcExport->setCurrentWidget(tbsPdf);

    Register(FormExport);
    DockForm(this);
}

void TFormExport::SetActivePage(TExportType AExportType)
{
    QWidget *Page = nullptr;
    switch (AExportType) {
    case expCsv:
        Page = tbsCsv;
        break;
    case expPdf:
        Page = tbsPdf;
        break;
    case expXls:
        Page = tbsXls;
        break;
    case expTxt:
        Page = tbsTxt;
        break;
    case expHtml:
        Page = tbsHtml;
        break;
    case expXml:
        Page = tbsXml;
        break;
    case expNone:
        break;
    }
    // For expNone, Page stays null and the current page is kept.
    if (Page)
        pcExport->setCurrentWidget(Page);
}
