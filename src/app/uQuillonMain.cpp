/*
 * Runs the program from start to exit. It picks the offscreen platform when no display is set,
 * builds the application object, creates the global instances and then the forms in table order,
 * runs the given routine, and tears everything down in reverse. Without a display only command
 * mode proceeds; any other call prints its problems and the usage and exits before any form is
 * made. Forms are kept as guarded pointers, so one already destroyed with its parent is skipped
 * when freeing. The run routine is a parameter, so callers can replace the event loop with their
 * own.
 */
#include "uQuillonMain.h"

#include "CrashReporter.h"
#include "GuardedApplication.h"
#include "MediaInfoLibrary.h"
#include "QEM.RTL.AppState.h"
#include "QEM.RTL.Translation.h"
#include "frmAbout.h"
#include "frmAvailableColumns.h"
#include "frmBatchScriptGenerator.h"
#include "frmDesign.h"
#include "frmExceptionInfo.h"
#include "frmExplorerFavorites.h"
#include "frmExport.h"
#include "frmExportCsv.h"
#include "frmExportHtml.h"
#include "frmExportPdf.h"
#include "frmExportXls.h"
#include "frmExportXml.h"
#include "frmFileFilter.h"
#include "frmFolderFilter.h"
#include "frmFolderSelection.h"
#include "frmFormat.h"
#include "frmHeader.h"
#include "frmLayoutColumns.h"
#include "frmLayoutPageElements.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmOutput.h"
#include "frmOutputType.h"
#include "frmPreviewFR.h"
#include "frmSortSettings.h"
#include "frmStatusBar.h"
#include "modData.h"
#include "uActionHandler.h"
#include "uGlobals.h"
#include "uParamManager.h"
#include "uPaths.h"
#include "uUser.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Without a display the program still runs (command mode): Qt's offscreen platform stands in.
void ChooseOffscreenWithoutDisplay()
{
    // A platform chosen in the environment always wins.
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    const char *X = std::getenv("DISPLAY");
    const char *W = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as no display: DISPLAY set to "" with no Wayland display still
    // selects offscreen.
    if ((!X || !*X) && (!W || !*W))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

struct TFormSlot {
    const char *Name;
    QObject *(*Create)();
};

// The forms in creation order; a host is always made before its guests.
const TFormSlot GFormSlots[] = {
    {"FormMain", [] { return static_cast<QObject *>(new TFormMain()); }},
    {"FormPreviewFR", [] { return static_cast<QObject *>(new TFormPreviewFR()); }},
    {"FormHeader", [] { return static_cast<QObject *>(new TFormHeader()); }},
    {"FormStatusBar", [] { return static_cast<QObject *>(new TFormStatusBar()); }},
    {"FormOutput", [] { return static_cast<QObject *>(new TFormOutput()); }},
    {"FormOptions", [] { return static_cast<QObject *>(new TFormOptions()); }},
    {"FormFolderSelection", [] { return static_cast<QObject *>(new TFormFolderSelection()); }},
    {"FormFolderFilter", [] { return static_cast<QObject *>(new TFormFolderFilter()); }},
    {"FormLayoutColumns", [] { return static_cast<QObject *>(new TFormLayoutColumns()); }},
    {"FormFormat", [] { return static_cast<QObject *>(new TFormFormat()); }},
    {"FormLayoutPageElements", [] { return static_cast<QObject *>(new TFormLayoutPageElements()); }},
    {"FormOutputType", [] { return static_cast<QObject *>(new TFormOutputType()); }},
    {"FormExport", [] { return static_cast<QObject *>(new TFormExport()); }},
    {"FormSortSettings", [] { return static_cast<QObject *>(new TFormSortSettings()); }},
    {"FormExportCsv", [] { return static_cast<QObject *>(new TFormExportCsv()); }},
    {"FormExportPdf", [] { return static_cast<QObject *>(new TFormExportPdf()); }},
    {"FormExportXls", [] { return static_cast<QObject *>(new TFormExportXls()); }},
    {"FormExportHtml", [] { return static_cast<QObject *>(new TFormExportHtml()); }},
    {"FormExportXml", [] { return static_cast<QObject *>(new TFormExportXml()); }},
    {"FormAvailableColumns", [] { return static_cast<QObject *>(new TFormAvailableColumns()); }},
    {"FormDesign", [] { return static_cast<QObject *>(new TFormDesign()); }},
    {"FormExceptionInfo", [] { return static_cast<QObject *>(new TFormExceptionInfo()); }},
    {"FormAbout", [] { return static_cast<QObject *>(new TFormAbout()); }},
    {"FormExplorerFavorites", [] { return static_cast<QObject *>(new TFormExplorerFavorites()); }},
    {"FormFileFilter", [] { return static_cast<QObject *>(new TFormFileFilter()); }},
    {"FormBatchScriptGenerator", [] { return static_cast<QObject *>(new TFormBatchScriptGenerator()); }},
};

// Guarded pointers become null when a form is deleted elsewhere, for example by its host; delete
// on null then does nothing.
std::vector<QPointer<QObject>> GCreated;

} // namespace

void CreateApplicationForms()
{
    // The hook is in place before any form exists and is removed only after the last one is gone.
    if (ActionHandler)
        ActionHandler->SetExceptionHook([](std::exception_ptr AError) { TCrashReporter::HandleException(AError); });
    for (const TFormSlot &Slot : GFormSlots)
        GCreated.emplace_back(Slot.Create());
    // The data module is created after every form and so is freed first.
    GCreated.emplace_back(new TdmData());
}

void FreeApplicationForms()
{
    // Freed in reverse creation order, so guests go before the hosts that were made ahead of them.
    while (!GCreated.empty()) {
        QPointer<QObject> Last = GCreated.back();
        GCreated.pop_back();
        delete Last.data();
    }
    if (ActionHandler)
        ActionHandler->SetExceptionHook(nullptr);
}

QStringList CreatedFormNames()
{
    QStringList Names;
    // Destroyed forms are skipped, so the list shows only forms that still exist.
    for (const QPointer<QObject> &Form : GCreated)
        if (Form)
            Names << Form->objectName();
    return Names;
}

bool DisplayAvailable()
{
    const QString Platform = QGuiApplication::platformName();
    // Qt's offscreen and minimal platforms have no screen; any other platform counts as a display.
    return Platform != QLatin1String("offscreen") && Platform != QLatin1String("minimal");
}

bool RefuseCommandLineWithoutDisplay(int &AExitCode)
{
    // Command mode runs without a display, so it is not refused.
    if (ParamManager->CheckParams() == ptCmdMode)
        return false;
    // The texts follow the language the user chose, as the window would.
    Options->Load();
    LanguageManager->Load(GetExeFolder() + QStringLiteral("languages.xml"));
    LanguageManager->SetLanguage(Options->LanguageType());
    const bool Help = ParamManager->HelpRequested();
    QStringList Problems = ParamManager->GetProblems();
    // With neither help requested nor a problem found, the message says the command line is for
    // command mode only.
    if (!Help && Problems.isEmpty())
        Problems << TParamManager::GetCommandModeOnlyText();
    for (const QString &Problem : std::as_const(Problems))
        std::fprintf(stderr, "Quillon: %s\n", qUtf8Printable(Problem));
    for (const QString &Line : TParamManager::GetUsage())
        std::fprintf(stderr, "%s\n", qUtf8Printable(Line));
    std::fflush(stderr);
    // Help exits with 0, any refusal with 1.
    AExitCode = Help ? 0 : 1;
    return true;
}

int RunApplication()
{
    if (!FormMain)
        return 1;
    if (!FormMain->CommandMode())
        FormMain->ShowMainWindow();
    // A run that ended while start-up let events through asked the loop to stop before it ran.
    if (FormMain->CommandModeEnded())
        return FormMain->ExitCode();
    const int LoopCode = QApplication::exec();
    // The larger code wins: a loop that ends with 0 after the main form set 2 returns 2. FormMain
    // may be gone by then, hence the check.
    return FormMain ? std::max(LoopCode, FormMain->ExitCode()) : LoopCode;
}

int QuillonMain(int argc, char *argv[]) { return QuillonMain(argc, argv, RunApplication); }

int QuillonMain(int argc, char *argv[], const std::function<int()> &ARun)
{
    // Must come before the application object, since Qt reads the platform when that object is
    // constructed.
    ChooseOffscreenWithoutDisplay();

    TGuardedApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    TCrashReporter::InstallFatalHandlers();

    CreateGlobalInstances();
    // The media-information library takes long to load; the data module binds it once start-up has got
    // that far, and finds it loaded by then. Command mode binds it only for a media file (if at all).
    if (ParamManager->CheckParams() != ptCmdMode)
        MediaInfoDll::Prefetch(
            {GetExeFolder() + QLatin1String(MediaInfoDll::CLibraryName), QLatin1String(MediaInfoDll::CLibraryName)});
    int ExitCode = 0;
    // A window nobody can see would wait for ever: without a display only command mode runs.
    if (!DisplayAvailable() && RefuseCommandLineWithoutDisplay(ExitCode)) {
        // This teardown path sets the destroying state before freeing the globals, as the normal
        // path below does.
        SetApplicationDestroying(true);
        FreeGlobalInstances();
        return ExitCode;
    }
    CreateApplicationForms();
    // For the program ARun is RunApplication; its result becomes the process's exit code.
    ExitCode = ARun();

    SetApplicationDestroying(true);
    FreeApplicationForms();
    FreeGlobalInstances();
    // Returning from here is the explicit exit, also when the loop never ran.
    return ExitCode;
}
