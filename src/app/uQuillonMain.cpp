#include "uQuillonMain.h"

#include "CrashReporter.h"
#include "GuardedApplication.h"
#include "MediaInfoLibrary.h"
#include "QEM.RTL.AppState.h"
#include "frmExceptionInfo.h"
#include "frmMain.h"
#include "frmPreviewFR.h"
#include "modData.h"
#include "uActionHandler.h"
#include "uFormAccess.h"
#include "uGlobals.h"
#include "uPaths.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <vector>

namespace {

// Text from the file system and the terminal is UTF-8; keep the C library in step with Qt.
void EnsureUtf8CType()
{
    std::setlocale(LC_ALL, "");
    const char *Codeset = nl_langinfo(CODESET);
    if (!Codeset || std::strcmp(Codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Without a display the program still runs (command mode): Qt's offscreen platform stands in.
void ChooseOffscreenWithoutDisplay()
{
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    const char *X = std::getenv("DISPLAY");
    const char *W = std::getenv("WAYLAND_DISPLAY");
    if ((!X || !*X) && (!W || !*W))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

struct TFormSlot {
    const char *Name;
    QObject *(*Create)();
};

// The forms in creation order; a host is always made before its guests. Rows without a maker are
// forms whose page does not exist yet: their hosts stay empty.
const TFormSlot GFormSlots[] = {
    {"FormMain", [] { return static_cast<QObject *>(new TFormMain()); }},
    {"FormPreviewFR", [] { return static_cast<QObject *>(new TFormPreviewFR()); }},
    {"FormHeader", nullptr},
    {"FormStatusBar", nullptr},
    {"FormOutput", nullptr},
    {"FormOptions", nullptr},
    {"FormFolderSelection", nullptr},
    {"FormFolderFilter", nullptr},
    {"FormLayoutColumns", nullptr},
    {"FormFormat", nullptr},
    {"FormLayoutPageElements", nullptr},
    {"FormOutputType", nullptr},
    {"FormExport", nullptr},
    {"FormSortSettings", nullptr},
    {"FormExportCsv", nullptr},
    {"FormExportPdf", nullptr},
    {"FormExportXls", nullptr},
    {"FormExportHtml", nullptr},
    {"FormExportXml", nullptr},
    {"FormAvailableColumns", nullptr},
    {"FormDesign", nullptr},
    {"FormExceptionInfo", [] { return static_cast<QObject *>(new TFormExceptionInfo()); }},
    {"FormAbout", nullptr},
    {"FormExplorerFavorites", nullptr},
    {"FormFileFilter", nullptr},
    {"FormBatchScriptGenerator", nullptr},
};

std::vector<QPointer<QObject>> GCreated;

} // namespace

void CreateApplicationForms()
{
    if (ActionHandler)
        ActionHandler->SetExceptionHook([](std::exception_ptr AError) { TCrashReporter::HandleException(AError); });
    for (const TFormSlot &Slot : GFormSlots) {
        if (!Slot.Create)
            continue;
        GCreated.emplace_back(Slot.Create());
    }
    GCreated.emplace_back(new TdmData());
}

void FreeApplicationForms()
{
    while (!GCreated.empty()) {
        QPointer<QObject> Last = GCreated.back();
        GCreated.pop_back();
        delete Last.data();
    }
    ClearFolderSelection();
    if (ActionHandler)
        ActionHandler->SetExceptionHook(nullptr);
}

QStringList CreatedFormNames()
{
    QStringList Names;
    for (const QPointer<QObject> &Form : GCreated)
        if (Form)
            Names << Form->objectName();
    return Names;
}

int RunApplication()
{
    if (!FormMain)
        return 1;
    if (!FormMain->CommandMode())
        FormMain->ShowMainWindow();
    const int LoopCode = QApplication::exec();
    return FormMain ? std::max(LoopCode, FormMain->ExitCode()) : LoopCode;
}

int QuillonMain(int argc, char *argv[])
{
    EnsureUtf8CType();
    ChooseOffscreenWithoutDisplay();

    TGuardedApplication App(argc, argv);
    // The media-information library takes long to load; the data module binds it once start-up has got
    // that far, and finds it loaded by then.
    MediaInfoDll::Prefetch(
        {GetExeFolder() + QLatin1String(MediaInfoDll::CLibraryName), QLatin1String(MediaInfoDll::CLibraryName)});
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    TCrashReporter::InstallFatalHandlers();

    CreateGlobalInstances();
    CreateApplicationForms();
    const int ExitCode = RunApplication();

    SetApplicationDestroying(true);
    FreeApplicationForms();
    FreeGlobalInstances();
    // Returning from here is the explicit exit, also when the loop never ran.
    return ExitCode;
}
