#pragma once

// The base of every export writer. The report's export run calls, in this order: Start (false stops the run);
// for each prepared page StartPage, ExportObject with the page background view "_pagebackground", ExportObject
// with every view of the page's bands, FinishPage (also after an error on the page); and Finish (also after an
// error). An exception thrown by a writer ends up in the report's error list.

#include <QString>

class QIODevice;
class TfrxComponent;
class TfrxReport;
class TfrxReportPage;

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
    bool CurPageIsFirst() const { return FCurrentPage == 0; }
    int CurrentPage() const { return FCurrentPage; }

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

private:
    friend class TfrxReport;
    int FCurrentPage = -1;
};
