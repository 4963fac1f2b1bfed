#pragma once

// The base of the writers that lay the report onto the export grid (CSV, plain text, HTML, Excel XML, XLS). It
// opens the target and creates the grid at Start, adds the views of every page, and ends the file at Finish. A
// page-by-page writer (CSV, plain text) is handed the prepared grid of each page in WritePage; a whole-report
// writer (HTML, Excel XML, XLS) gets every page stacked on one grid, prepared once, in WriteDocument.

#include "ReportExportFilter.h"

#include <memory>

class TfrxExportFile;

// "#rrggbb" of a colour value (0x00BBGGRR), as HTML and Excel XML write colours.
QString WebColor(int32_t AColor);

class TfrxIEMatrix;

class TfrxGridExport : public TfrxCustomExportFilter {
public:
    ~TfrxGridExport() override;
    TfrxGridExport(const TfrxGridExport &) = delete;
    TfrxGridExport &operator=(const TfrxGridExport &) = delete;

    // After a successful run, the file the writer created (not a stream it was given) is opened with its
    // default program.
    bool OpenAfterExport = false;
    // A page-by-page writer whose output depends on nothing but the cells' texts and spans (not on row heights,
    // frames or fills) sets this: a long page is then written in slices of rows, each as soon as no later view
    // can reach into it, on a grid that has the whole page's columns. The grid never holds more than a slice,
    // and the rows come out as one grid of the whole page would give them.
    bool WriteInSlices = false;

    // False without file name and stream (nothing to export); throws when the target cannot take the export.
    // Creates the grid with the text writers' settings: texts only (no pictures, fills or backgrounds), HTML tags
    // removed, long texts wrapped, frames joined, coordinates closer than half a unit merged, no progress window,
    // non-printable views as the filter says. A writer that needs other settings calls this first and then
    // changes Grid().
    bool Start() override;
    // Page by page: empties the grid.
    void StartPage(TfrxReportPage *APage, int AIndex) override;
    // Adds every view to the grid. A writer that leaves views out tests them before calling this.
    void ExportObject(TfrxComponent *AObj) override;
    // Page by page: prepares the grid and calls WritePage. Whole report: adds the page's orientation, size
    // and margins to the grid, so that the next page's objects lie below this one's.
    void FinishPage(TfrxReportPage *APage, int AIndex) override;
    // Whole report: prepares the grid and calls WriteDocument. Then frees the grid and ends the file: commits it
    // after a run that went well, drops it after one that failed or was stopped (a writing error is passed on).
    void Finish() override;

protected:
    enum TGridScope {
        gsPage,  // the grid holds one page; it is written at the end of every page
        gsReport // the grid holds every page; it is written at Finish
    };
    explicit TfrxGridExport(TGridScope AScope);

    // Both exist from a successful Start until Finish.
    TfrxIEMatrix &Grid() const { return *FMatrix; }
    TfrxExportFile &File() const { return *FFile; }

    // gsPage: writes the prepared grid of one page (APage may be null). In slices (below): of the next slice of
    // the page's rows.
    virtual void WritePage(TfrxReportPage *APage);

    // gsReport: writes the prepared grid of all pages.
    virtual void WriteDocument();
    // The run ends without a file: what was written is dropped at Finish (the user cancelled the writing).
    void DiscardFile() { FDiscard = true; }

private:
    void StartSlices(int AIndex);
    void WriteSlice();

    TGridScope FScope;
    bool FSlicing = false;
    TfrxReportPage *FPage = nullptr;
    const TfrxBand *FLastBand = nullptr;
    double FLastBandTop = 0;
    bool FDiscard = false;
    std::unique_ptr<TfrxIEMatrix> FMatrix;
    std::unique_ptr<TfrxExportFile> FFile;
};
