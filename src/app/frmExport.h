#pragma once

// The export settings: a pager without visible tabs whose pages hold the settings page of each output
// type (plain text has none). Docked below the output type on the "Ausgabe" page.

#include "QEM.RTL.FastReport.Types.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QStackedWidget;

class TFormExport : public TRegisteredForm<QWidget> {
    Q_OBJECT
public:
    explicit TFormExport(QWidget *AParent = nullptr);

    // Shows the page of AExportType; expNone (or a type without a page) changes nothing.
    void SetActivePage(TExportType AExportType);

    QStackedWidget *pcExport = nullptr;
    QWidget *tbsCsv = nullptr;
    QWidget *tbsPdf = nullptr;
    QWidget *tbsXls = nullptr;
    QWidget *tbsTxt = nullptr;
    QWidget *tbsHtml = nullptr;
    QWidget *tbsXml = nullptr;
    QWidget *tbsRtf = nullptr;
};

extern TFormExport *FormExport;
