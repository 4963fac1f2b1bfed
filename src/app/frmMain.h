#pragma once

// The main window: the hosts of the header, preview, output and status bar pages; the command line at
// start; dropped folders; the mouse wheel over the preview; closing. In command mode it stays hidden,
// exports the report when the scan has finished and closes itself.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

class QSplitter;
class TZYQPanel;
class TZyqHints;
class TZYQSplitterPanel;
class TOfficePagerStyler;

class TFormMain : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *AParent = nullptr);
    ~TFormMain() override;

    void OnMessage(const TMsgInfo &AMsg) override;

    // True when the command line asked for command mode at creation.
    bool CommandMode() const { return FCommandMode; }
    // The program's exit code as it stands.
    int ExitCode() const { return FExitCode; }
    // True once command mode has ended the run (the window has closed).
    bool CommandModeEnded() const { return FEnded; }

    // Places the window as the settings hold it (or centred) and shows it; the event loop's first step
    // in an interactive run.
    void ShowMainWindow();
    // The client size that gives a window with the frame margins AFrame the outer size AOuter, never below
    // AMinimum.
    static QSize ClientSizeForFrame(const QSize &AOuter, const QMargins &AFrame, const QSize &AMinimum);

    // The look of the settings pager's tabs; the window takes its tab background (UpdateColors). The
    // colour styler colours it at start-up.
    TOfficePagerStyler *AdvOfficePagerOfficeStyler1 = nullptr;
    // The window's panels; the header, preview, output and status bar pages dock into theirs by name.
    TZYQPanel *pnlLine1 = nullptr;
    TZYQPanel *pnlHeader = nullptr;
    TZYQPanel *pnlMain = nullptr;
    TZYQPanel *pnlClient = nullptr;
    TZYQPanel *pnlTopLine = nullptr;
    TZYQPanel *pnlPreview = nullptr;
    // Below the preview; the splitter between them lets the user share the height.
    TZYQSplitterPanel *pnlOutputSettings = nullptr;
    TZYQPanel *pnlStatusBar = nullptr;
    QSplitter *splOutputSettings = nullptr;
    QTimer tmrParams;
    // Names the control under the mouse; its hint goes to the status bar. Watches from the first show on.
    TZyqHints *ZyqHints1 = nullptr;

protected:
    bool event(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    // msgAddingFinished: the scan has ended.
    void OnPostedMessage(int32_t AMsg) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void tmrParamsTimer();
    void ZyqHints1Hint(const QString &AControlName);
    void OnAddingFinishedMessage();
    void ExportAfterScan();
    void ActOnCommandLine();
    void CheckScanCancelled();
    // Names the folders of the command line that the scan did not list and the read-error list does not name;
    // false when it listed none of them.
    bool SayWhatTheScanMissed();
    void UpdateColors();
    void StoreWindowPlacement();
    // Places the outer frame at the stored bounds with the frame margins known now.
    void ApplyStoredFrame();
    void EndCommandMode(int AExitCode);

    bool FCommandMode = false;
    bool FShownOnce = false;
    bool FExportStarted = false;
    bool FClosing = false;
    bool FEnded = false;
    int FExitCode = 0;
    // The stored outer bounds of the window, and whether they wait for the window manager's frame, which is
    // known only once the window has been shown.
    QRect FStoredFrame;
    bool FFramePending = false;
    QTimer FScanWatch;
};

extern TFormMain *FormMain;

// Wheel turns over the preview's page area while another control has the focus go to the preview.
// Answers true when the event was over the page area (the preview has the focus then).
bool ForwardWheelToPreview(QObject *AReceiver);
