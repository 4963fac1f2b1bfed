// Runs the program's window as a user would, for the sanitized build (scripts/sanitize.sh runs it under a virtual
// display): starts the program with the given folders on its command line, shows the window, waits until the
// folders are scanned and the preview is built, exports the list with the header's export button into the given
// file (the save dialog answered with that name), and closes the window, so start-up, the scan, the preview, the
// export and shut-down all run in window mode.
// Usage: quillon_window_run <export file> <folder> [folder ...]
// Exit code 0 when the export file was written and the program ended by itself.

#include "../shots/ProgramDriving.h"
#include "FileDialogService.h"
#include "ZYQButton.h"
#include "frmHeader.h"
#include "frmMain.h"
#include "uActionHandler.h"
#include "uQuillonMain.h"
#include "uSources.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

int GResult = 1;

// The save dialog, answered with the export file.
class TSaveAnswer final : public IFileDialogService {
public:
    explicit TSaveAnswer(QString AFile) : FFile(std::move(AFile)) {}
    QStringList ShowFileDialog(const TFileDialogRequest &) override { return {FFile}; }

private:
    QString FFile;
};

void Fail(const char *AWhat)
{
    std::fprintf(stderr, "quillon_window_run: %s\n", AWhat);
    // A box that waits for an answer would hold the window open.
    while (QWidget *Modal = QApplication::activeModalWidget())
        Modal->close();
    GResult = 1;
    FormMain->close();
}

void Drive(const QString &AExportFile)
{
    if (!Settle([] { return FormMain->windowHandle() && FormMain->windowHandle()->isExposed(); }, 30000))
        return Fail("the window is not shown (no display?)");
    if (!Settle([] { return SchedulerQuiet() && SourceInfoRoot->Count() > 0 && !Planner->IsScanning(); }, 120000))
        return Fail("the folders were not scanned");
    TSaveAnswer Answer(AExportFile);
    IFileDialogService *Previous = SetFileDialogService(&Answer);
    QTest::mouseClick(FormHeader->btnSave, Qt::LeftButton, {}, FormHeader->btnSave->rect().center());
    const bool Exported =
        Settle([&AExportFile] { return QFileInfo(AExportFile).size() > 0 && SchedulerQuiet(); }, 120000);
    SetFileDialogService(Previous);
    if (!Exported)
        return Fail("the list was not exported");
    GResult = 0;
    FormMain->close();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "Usage: quillon_window_run <export file> <folder> [folder ...]\n");
        return 2;
    }
    const QString ExportFile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    std::vector<char *> ProgramArgs{argv[0]};
    for (int I = 2; I < argc; ++I)
        ProgramArgs.push_back(argv[I]);
    ProgramArgs.push_back(nullptr);
    int ProgramArgc = int(ProgramArgs.size()) - 1;
    return QuillonMain(ProgramArgc, ProgramArgs.data(), [ExportFile] {
        if (!FormMain || FormMain->CommandMode())
            return 2;
        FormMain->ShowMainWindow();
        QTimer::singleShot(0, FormMain, [ExportFile] { Drive(ExportFile); });
        const int LoopCode = QApplication::exec();
        return LoopCode ? LoopCode : GResult;
    });
}
