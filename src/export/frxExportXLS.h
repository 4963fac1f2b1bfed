#pragma once

// The XLS writer: every page of the report on one export grid, poured into the first sheet of a spreadsheet
// workbook (row heights, column widths, one named style "S0", "S1", … per grid style, merged areas, frames,
// texts, the first page's margins and orientation) and saved as an Excel 97-2003 workbook. Pictures are not
// written: the program never puts any into an XLS export.

#include "ReportModel.h"
#include "frxExportGrid.h"

#include <QString>

#include <memory>
#include <optional>

class TXlApplication;
class TXlRange;
class TXlWorkbook;
class TXlWorksheet;

// The spreadsheet application as the writer drives it. Ranges, sizes and the page set-up ignore what the
// application refuses.
class TfrxExcel final {
public:
    TfrxExcel();
    ~TfrxExcel();
    TfrxExcel(const TfrxExcel &) = delete;
    TfrxExcel &operator=(const TfrxExcel &) = delete;

    // A new workbook with its first sheet named ASheetName; throws when that fails.
    void OpenExcel(const QString &ASheetName);
    // Effective only once opened.
    void SetVisible(bool AVisible);
    bool IsOpened() const { return FIsOpened; }
    bool IsVisible() const { return FIsVisible; }

    // The range of dx columns and dy rows from column x, row y (from 1). Column 255 is the last a range
    // reaches. A range that would be empty leaves no range chosen, so what follows changes no cell.
    void SetRange(int x, int y, int dx, int dy);
    // The range last chosen; none after an empty SetRange.
    TXlRange *Range() const { return FRange.get(); }
    void SetColSize(int x, double AWidth);  // characters
    void SetRowSize(int y, double AHeight); // points
    void MergeCells();
    // Continuous lines on the sides set in AFrameTyp (TfrxFrameType bits).
    void SetCellFrame(int AFrameTyp);
    // Margins in points.
    void SetPageMargin(double ALeft, double ARight, double ATop, double ABottom, TPrinterOrientation AOrientation);

    // "A1", "Z1", "AA1", "AZ1", "IU1": the name of the cell in column x, row y.
    static QString CellName(int x, int y);

    TXlApplication &Excel() const { return *FExcel; }
    TXlWorkbook *WorkBook() const { return FWorkBook; }
    TXlWorksheet *WorkSheet() const { return FWorkSheet; }

private:
    std::unique_ptr<TXlApplication> FExcel;
    TXlWorkbook *FWorkBook = nullptr;
    TXlWorksheet *FWorkSheet = nullptr;
    std::unique_ptr<TXlRange> FRange;
    bool FIsOpened = false;
    bool FIsVisible = false;
};

class TfrxXLSExport : public TfrxGridExport {
public:
    TfrxXLSExport();
    ~TfrxXLSExport() override;

    bool ExportStyles = true;
    bool ExportPictures = true;
    bool MergeCells = true;
    bool Wysiwyg = true;
    bool AsText = false;
    bool Background = true;
    bool FastExport = true;
    bool PageBreaks = true;
    bool EmptyLines = true;
    bool ExportEMF = true;
    bool TruncateLongTexts = true;
    bool GridLines = true;
    // OpenAfterExport (the base's) leaves the saved workbook to the user: it opens with its default program.

    QString GetDescription() override;
    bool Start() override;
    void StartPage(TfrxReportPage *APage, int AIndex) override;
    void ExportObject(TfrxComponent *AObj) override;

protected:
    // Fills the sheet and saves the workbook into the target. A sheet of more rows than an .xls file holds is
    // refused with an error, and so is a workbook that cannot be built.
    void WriteDocument() override;

private:
    void FillSheet(TfrxExcel &AExcel);

    bool FFirstPage = true;
    double FPageLeft = 0, FPageTop = 0, FPageRight = 0, FPageBottom = 0; // mm
    TPrinterOrientation FPageOrientation = poPortrait;
};

// The writer the export driver uses for XLS profiles: styles as the settings say, the other options as the
// program uses them, the progress only when the main window is shown, the dialog off.
std::unique_ptr<TfrxCustomExportFilter> CreateXlsExportFilter(bool AExportStyles, bool AOpenAfterExport,
                                                              bool AShowProgress);

void RegisterXlsExportTexts();
