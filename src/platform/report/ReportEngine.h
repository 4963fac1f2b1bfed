#pragma once

// The report: its pages and data sets, the prepare run that turns them into prepared pages, and the export run
// that hands the prepared pages to a writer.

#include "ReportDataSet.h"
#include "ReportExportFilter.h"
#include "ReportModel.h"
#include "ReportPrepared.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

enum TfrxDuplexMode { dmNone, dmSimplex, dmHorizontal, dmVertical };

struct TfrxPrintOptions {
    QString Printer;
    int Copies = 1;
    QString PageNumbers; // "", "n" or "n-m"
    bool Collate = true;
    TfrxDuplexMode Duplex = dmNone;
    bool ShowDialog = true;
};

struct TfrxReportVersion {
    QString Major, Minor, Release, Build;
};

// What the report says about itself; the writers put its name into a document's title.
struct TfrxReportOptions {
    QString Name; // the report's own name, not the component's Name
};

struct TfrxEngineOptions {
    bool SilentMode = true;          // errors are gathered in the report's error list, never shown
    int ProcessEventsInterval = 100; // ms between event processing during a long run (0: at every band)
};

// The engine's progress display for long writer steps. It counts and lets the application breathe; a window
// for it can be attached by the application (none in command mode).
class TfrxProgress {
public:
    virtual ~TfrxProgress() = default;

    // Starts a new step of AMaxValue ticks with a message.
    virtual void Execute(int AMaxValue, const QString &AMessage, bool ADialog, bool AForce);
    virtual void Tick();
    virtual void Hide();
    // Asks the work in progress to stop (the window's cancel button).
    void Cancel() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    int Position() const { return FPosition; }
    int MaxValue() const { return FMaxValue; }
    QString Message() const { return FMessage; }
    bool Visible() const { return FVisible; }

protected:
    bool FTerminated = false, FVisible = false;
    int FPosition = 0, FMaxValue = 0;
    QString FMessage;
};

// The engine's own texts, by identifier (an unknown identifier is its own text).
QString frxGet(const QString &AId);

class QPrinter;
class TfrxPreview;

class TfrxReport : public TfrxComponent {
public:
    TfrxReport();
    ~TfrxReport() override;
    QString ClassName() const override { return QStringLiteral("TfrxReport"); }
    TfrxComponent *Clone() const override { return nullptr; }
    bool SameAs(const TfrxComponent &AOther) const override { return &AOther == this; }

    QString Author;
    QString FileName;
    TfrxReportVersion Version;
    bool DotMatrix = false;
    QStringList Errors;
    TfrxReportOptions ReportOptions;
    TfrxEngineOptions EngineOptions;
    TfrxPrintOptions PrintOptions;

    // Called for every band and every view just before it is copied to a prepared page.
    std::function<void(TfrxComponent *ASender)> OnBeforePrint;
    std::function<void()> OnProgressStart;
    std::function<void(int AProgress)> OnProgress; // the number of the page just finished
    std::function<void()> OnProgressStop;

    // Data sets the report knows (not owned).
    void AddDataSet(TfrxDataSet *ADataSet);
    void RemoveDataSet(TfrxDataSet *ADataSet);
    const std::vector<TfrxDataSet *> &DataSets() const { return FDataSets; }

    // The report's pages (owned; create them with the report as parent).
    int PagesCount() const { return ObjectCount(); }
    TfrxPage *Pages(int AIndex) const;

    // Builds the prepared pages from the report pages. Answers false when refused (a run is going on) or stopped.
    bool PrepareReport(bool AClearLastReport = true);
    // Deletes every page and prepared page; keeps data sets and callbacks. Refused while a run goes on.
    bool Clear();
    bool IsRunning() const { return FRunning; }
    // Asks a running prepare or export to end at the next band; the pages made so far stay.
    void Stop() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    TfrxPreparedPages *PreviewPages() { return &FPreparedPages; }
    const TfrxPreparedPages *PreviewPages() const { return &FPreparedPages; }

    // Runs a writer over the prepared pages. Answers false when refused, when Start answered false, when a
    // writer error was gathered in Errors, or when the run was stopped.
    bool Export(TfrxCustomExportFilter *AFilter);

    // The preview the prepared pages are shown in (not owned; none: nothing is shown).
    TfrxPreview *Preview = nullptr;
    // Hands the prepared pages to the preview. Never opens a window of its own.
    bool ShowPreparedReport();

    // Prints the prepared pages with PrintOptions. APrinter is the printer a print dialog set up, and it is printed
    // on as the dialog left it (output file and format, colour, page order and the rest); without one, on a printer
    // made from the name in PrintOptions (empty: the default printer). Refused while a run goes on; answers false
    // when no page was printed.
    bool Print(QPrinter *APrinter = nullptr);
    // The same onto a printer set up by the caller; copies, collation, duplex and the page range are taken from
    // PrintOptions, the page order from the printer.
    bool PrintTo(QPrinter *APrinter);
    // Whether the last print failed because the printer could not begin (a file it cannot write, a printer that
    // is not there).
    bool PrinterNotStarted() const { return FPrinterNotStarted; }

    // The progress display the writers use.
    TfrxProgress *Progress() { return FProgress.get(); }
    void SetProgress(std::unique_ptr<TfrxProgress> AProgress);

    // The page (from 0) and top (report units from the paper's top) of a named anchor of the prepared pages;
    // the program's own reports set none.
    bool FindAnchor(const QString &AName, int &APageIndex, double &ATop) const;

private:
    struct TRun;
    friend struct TRun;
    void ProcessEventsIfDue();

    std::vector<TfrxDataSet *> FDataSets;
    std::unique_ptr<TfrxProgress> FProgress;
    TfrxPreparedPages FPreparedPages;
    bool FRunning = false;
    bool FTerminated = false;
    bool FPrinterNotStarted = false;
    qint64 FLastEvents = 0;
};
