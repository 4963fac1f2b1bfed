#pragma once

// The Excel 2003 XML writer: every page of the report is stacked on one export grid, and at the end the grid is
// written as one SpreadsheetML worksheet in UTF-8 with CR LF line ends, through a 4096-byte write buffer: the
// grid's columns and rows with their sizes, a cell style per grid style, merged cells for spanned objects, text
// and number cells, and the first page's margins and orientation.

#include "ReportModel.h"
#include "frxExportGrid.h"

#include <QString>

#include <memory>

class TfrxExportFile;

class TfrxXMLExport : public TfrxGridExport {
public:
    TfrxXMLExport() : TfrxGridExport(gsReport) {}

    bool ExportStyles = true;     // the style table and a style per cell
    bool ExportPageBreaks = true; // page starts as row breaks (only with EmptyLines)
    bool Wysiwyg = true;          // coordinates closer than half a unit merge; off: closer than 10 units
    bool Background = true;       // the grid keeps the page background view (only with EmptyLines)
    bool EmptyLines = true;       // empty rows are kept
    QString Creator = QStringLiteral("Quillon");

    // Also creates the grid with this writer's settings: rows at most 562.784 units high, texts without tags,
    // the report's dot-matrix switch.
    bool Start() override;
    // The first page gives the worksheet its margins and orientation.
    void StartPage(TfrxReportPage *APage, int AIndex) override;
    // Every view but the page background.
    void ExportObject(TfrxComponent *AObj) override;
    void FinishPage(TfrxReportPage *APage, int AIndex) override;

protected:
    void WriteDocument() override;

private:
    class TWorkbook;
    bool FPageBreaks = false;
    TPrinterOrientation FOrientation = poPortrait;
    double FLeftMargin = 0, FTopMargin = 0, FRightMargin = 0, FBottomMargin = 0; // millimetres
};

// The writer the export driver uses for Excel XML profiles: styles from the settings, empty lines, page breaks
// and WYSIWYG off, the open-after-export switch set, the dialog off.
std::unique_ptr<TfrxCustomExportFilter> CreateXmlExportFilter(bool AExportStyles, bool AOpenAfterExport);

// The spreadsheet number format of a display format's text ("%2.2f" gives "0.00").
QString frxXmlNumberFormat(const QString &AFormatStr);
