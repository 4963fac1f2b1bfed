#pragma once

// The base of every export writer. The report's export run calls, in this order: Start (false stops the run);
// for each prepared page StartPage, ExportObject with the page background view "_pagebackground", ExportObject
// with every view of the page's bands, FinishPage (also after an error on the page); and Finish (also after an
// error). An exception thrown by a writer ends up in the report's error list; a run that failed or was stopped
// tells its writer so through RunFailed before Finish, so the writer drops its file instead of completing it.

#include <QString>

class QIODevice;
class TfrxBand;
class TfrxComponent;
class TfrxReport;
class TfrxReportPage;

// What becomes of a file that already stands at an export's name.
enum TExistingExportFile {
    eefReplace, // the new file replaces it
    // It (or a symbolic link to one: the link, never its target) goes to the trash only once the new file is
    // complete, just before the new file takes its name.
    eefTrash,
    // The new file takes the first name "name(n).ext" (n = 1, 2, ...) that is free once it is complete; the name
    // itself is never used, and a numbered name that another run takes meanwhile is left to that run.
    eefNumber,
};

class TfrxCustomExportFilter {
public:
    virtual ~TfrxCustomExportFilter() = default;

    TfrxReport *Report = nullptr; // set by the export run
    QString FileName;
    QIODevice *Stream = nullptr; // an optional target instead of the file (not owned)
    QString DefaultPath;
    bool ShowDialog = true;
    bool ShowProgress = true;
    bool ExportNotPrintable = false;
    bool SuppressPageHeadersFooters = false;
    TExistingExportFile ExistingFile = eefReplace;
    bool CurPageIsFirst() const { return FCurrentPage == 0; }
    int CurrentPage() const { return FCurrentPage; }
    // Set by the export run when one of its steps failed or the run was stopped.
    bool RunFailed() const { return FRunFailed; }

    virtual QString GetDescription() { return {}; }
    // The writer's settings dialog; answers whether the export should go on.
    virtual bool ShowModal() { return true; }
    virtual bool Start() { return true; }
    virtual void ExportObject(TfrxComponent *AObj) = 0;
    virtual void Finish() {}
    virtual void FinishPage(TfrxReportPage *APage, int AIndex)
    {
        (void)APage;
        (void)AIndex;
    }
    virtual void StartPage(TfrxReportPage *APage, int AIndex)
    {
        (void)APage;
        (void)AIndex;
    }
    // Whether the export run hands this writer the views of a band of the given kind on page APage of
    // APageCount (SuppressPageHeadersFooters leaves page headers and footers out).
    bool ExportsBand(const TfrxBand &ABand, int APage, int APageCount) const;

private:
    friend class TfrxReport;
    int FCurrentPage = -1;
    bool FRunFailed = false;
};
