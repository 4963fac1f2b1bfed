#pragma once

// Turns the current profile and the filtered folder list into a report: one data page, one report page and
// up to seven bands with their text and picture objects, prepared by the engine and shown in the preview.
// Also exports and prints the report, and colours, indents and decorates the rows while the engine prints
// them. Serves the action GenerateReport; on the bus it prints (msgPrintReport) and stops a running build
// (msgAbortReport).

#include "ReportExportFilter.h"
#include "uActionHandler.h"
#include "uMessages.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class IPrintDialog;
class TDetailsNavigator;
class TMasterNavigator;
class TfrxBand;
class TfrxComponent;
class TfrxDataPage;
class TfrxPictureView;
class TfrxReport;
class TfrxReportPage;
class TfrxUserDataSet;

// Why the current profile's page cannot hold one line of the report, in the language now chosen, naming the
// paper and the margins in the options' length unit; empty when it can, and for outputs without page settings.
// A page is refused when the room between its margins is narrower, or (with pages of a fixed height) lower,
// than one line of the file rows. Export and print refuse such a page with this text.
QString PageWithoutRoomText();

class TReportGenerator final : public IReceiveMessages, public IReadStateInfo {
public:
    enum TOutputTarget { otgFile, otgClipboard };

    // AReport and APrintDialog are not owned. Joins the scheduler and the bus, hooks the report's
    // before-print event and prepares the empty report once.
    TReportGenerator(TfrxReport *AReport, IPrintDialog *APrintDialog);
    ~TReportGenerator();
    TReportGenerator(const TReportGenerator &) = delete;
    TReportGenerator &operator=(const TReportGenerator &) = delete;

    void OnStateChanged() override;
    void OnMessage(const TMsgInfo &AMsg) override;

    // Clears the report (pages and objects) and forgets the objects of the last build.
    void Clear();
    // Builds, prepares and shows the report. Refused (and marked aborted) while a build runs. The column
    // widths computed first and the preparation both let the window's events in; msgAbortReport stops either.
    void GenerateReport();
    // What became of an export: whether the file was written, and else why not (in the language now chosen).
    using TExportDone = std::function<void(bool AExported, const QStringList &AErrors)>;
    // Exports the report into AFileName as the profile's export type. The export always runs on a report
    // prepared to its end: a stale, stopped or half-built report is built first. Called while a build runs,
    // the build is stopped and the export runs once it has unwound; called while another export runs, it
    // runs after that one, which goes on undisturbed. False when nothing was written (the reason is in
    // ExportErrors) or the export had to wait. ADone hears the outcome once the export has ended, at once
    // or after the wait. AExisting says what becomes of a file already at AFileName (command mode trashes it
    // or takes a numbered name; otherwise the new file replaces it).
    bool ExportReport(const QString &AFileName, TOutputTarget AOutputTarget, TExistingExportFile AExisting = eefReplace,
                      const TExportDone &ADone = {});
    // Why the last export that ran failed, in the language now chosen; empty after one that went well.
    const QStringList &ExportErrors() const { return FExportErrors; }

    bool Aborted() const { return FAborted; }
    // Whether the report holds a build prepared to its end.
    bool Complete() const { return FComplete; }

private:
    void Print();
    // Whether a build is under way: its column widths are computed or the engine prepares it.
    bool Building() const;
    // Stops the build under way; the scheduler builds again.
    void StopBuild();
    // The automatic column widths for a build, handling events meanwhile; false when it was stopped.
    bool CalculateColumnWidths();
    void BeforePrint(TfrxComponent *ASender);
    void CreateReportPage();
    void CreateReportTitle();
    void CreateColumnHeader();
    void CreateMasterData();
    void CreateFolderSummary();
    void CreateDetailData();
    void CreatePageHeader();
    void CreatePageFooter();
    void DecoratePicture(TfrxPictureView &APicture);
    void IndentBand(TfrxBand &ABand, bool AIsFolderBand);

    TfrxReport *FReport = nullptr;
    IPrintDialog *FPrintDialog = nullptr;
    std::unique_ptr<TfrxUserDataSet> FMasterDs;
    std::unique_ptr<TfrxUserDataSet> FDetailDs;
    TfrxDataPage *FDataPage = nullptr;
    TfrxReportPage *FReportPage = nullptr;
    TfrxBand *FReportTitle = nullptr;
    TfrxBand *FColumnHeader = nullptr;
    TfrxBand *FMasterData = nullptr;
    TfrxBand *FDetailsData = nullptr;
    TfrxBand *FPageHeader = nullptr;
    TfrxBand *FPageFooter = nullptr;
    std::unique_ptr<TMasterNavigator> FMasterNavigator;
    std::unique_ptr<TDetailsNavigator> FDetailsNavigator;
    bool FAborted = false;
    bool FComplete = false;
    bool FCalculatingWidths = false;
    bool FStopWidths = false;
    // An export is writing the prepared report: builds and stops wait until it has ended.
    bool FExporting = false;
    QStringList FExportErrors;
    int32_t FFileRowIndex = 1;
    int32_t FFolderRowIndex = 1;
    // Calls deferred until a running build has unwound go through this object, so they die with the
    // generator.
    std::unique_ptr<QObject> FDeferred;
};
