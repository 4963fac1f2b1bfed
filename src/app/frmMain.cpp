#include "frmMain.h"

#include "CrashReporter.h"
#include "QEM.RTL.AppState.h"
#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ReportPreview.h"
#include "ZYQPanel.h"
#include "ZyqHints.h"
#include "frmPreviewFR.h"
#include "frxExportFile.h"
#include "modData.h"
#include "private/PageLooks.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uHints.h"
#include "uModelRequests.h"
#include "uPageServices.h"
#include "uParamManager.h"
#include "uProfileHistory.h"
#include "uQuillonMain.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uStartUpSteps.h"
#include "uStyler.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

TFormMain *FormMain = nullptr;

namespace {

using PageLooks::MakePanel;

const char *const CFilesRefused = "Dateien dürfen nicht als Startparameter übergeben werden.";
// What command mode prints on standard error.
const char *const CProfileNotLoaded = "Das Profil %s1 konnte nicht geladen werden.";
const char *const CNotExported = "Der Bericht konnte nicht nach %s1 exportiert werden.";
const char *const CScanCancelled = "Das Einlesen wurde abgebrochen; es wurde nichts exportiert.";
const char *const CExportIsProfile = "Die Exportdatei %s1 ist die Profildatei.";
const char *const CFolderSkipped = "Der Ordner %s1 existiert nicht und wird übersprungen.";
const char *const CScanFailed = "Das Einlesen ist fehlgeschlagen; die exportierte Liste ist unvollständig.";
const char *const CFolderUnreadable = "Der Ordner %s1 kann nicht gelesen werden: %s2";
const char *const CNoFolderRead = "Keiner der genannten Ordner konnte gelesen werden; es wurde nichts exportiert.";

// Designed sizes (DesignSize scales them to the screen).
constexpr int ClientWidth = 1132;
constexpr int ClientHeight = 746;
// The outer frame's minimum (1104 × 785) without the frame a desktop usually adds.
constexpr int MinClientWidth = 1088;
constexpr int MinClientHeight = 746;
// The heights of the bars and of the settings area under the preview.
constexpr int LineHeight = 1;
constexpr int HeaderHeight = 52;
constexpr int StatusBarHeight = 33;
constexpr int OutputSettingsHeight = 352;
constexpr int PreviewMinHeight = 120;
constexpr int OutputSettingsMinHeight = 150;
// Scheduler steps at most before a command-mode scan starts: every action that may be due before it, once.
constexpr int CStepsBeforeScan = 6;

// The colours of the frame around the pages: the tab background of the settings pager and its border (the
// colour styler sets them again on every language change), and the light page colour of the status bar.
constexpr TColor CFrameColor = CStyleTabBackground;
constexpr TColor CLineColor = CStyleBorderColor;
constexpr TColor CPageColor = 16513784;

void WaitUntilNoActionOffered()
{
    while (ActionStates && !ActionStates->ActionToExecute().isEmpty()) {
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
}

// Command mode has nothing to wait for between the scheduler's steps: the steps that are due (the filter
// run, the report action, the final clearing of the offered action) are taken one after the other instead
// of at the timer's pace. Only while the read-error dialog is open does the wait go on at the old pace.
void StepSchedulerUntilIdle()
{
    while ((ActionStates && !ActionStates->ActionToExecute().isEmpty()) || ReadErrorDialogOpen()) {
        if (ReadErrorDialogOpen()) {
            QThread::msleep(50);
        } else if (ActionHandler && !ActionHandler->InTick()) {
            if (!ActionHandler->Enabled())
                break;
            ActionHandler->TimerTick();
        }
        QCoreApplication::processEvents();
    }
}

void PrintError(const QString &AText)
{
    std::fprintf(stderr, "Quillon: %s\n", qUtf8Printable(AText));
    std::fflush(stderr);
}

QString Tr(const char *AText, const QString &AParam = QString(), const QString &AParam2 = QString())
{
    const QString Text = QString::fromUtf8(AText);
    if (AParam.isNull())
        return LanguageManager->Get(Text);
    return AParam2.isNull() ? LanguageManager->GetWithParam(Text, AParam)
                            : LanguageManager->GetWithParam(Text, AParam, AParam2);
}

// Why each of the folders cannot be listed; empty when at least one of them can.
QStringList NoFolderReadable(const QStringList &AFolders)
{
    QStringList Reasons;
    for (const QString &Folder : AFolders) {
        DIR *Listing = ::opendir(QFile::encodeName(Folder).constData());
        if (Listing) {
            ::closedir(Listing);
            return {};
        }
        const int Error = errno;
        Reasons << Tr(CFolderUnreadable, QDir::toNativeSeparators(Folder), qt_error_string(Error));
    }
    return Reasons;
}

// Whether APath names the file AFile (the same path however spelled, or another hard link of it). A link at
// APath is a file of its own: only the link would go to the trash.
bool IsSameFile(const QString &APath, const QString &AFile)
{
    struct stat Own, Other;
    return ::lstat(QFile::encodeName(APath).constData(), &Own) == 0 &&
           ::stat(QFile::encodeName(AFile).constData(), &Other) == 0 && Own.st_dev == Other.st_dev &&
           Own.st_ino == Other.st_ino;
}

// Why the export path cannot take the command's export, or an empty text.
QString CommandTargetProblem(const QString &AExportPath, const QString &AProfilePath)
{
    const QString Reason = TfrxExportFile::CheckTarget(AExportPath);
    if (!Reason.isEmpty())
        return Reason;
    if (IsSameFile(AExportPath, AProfilePath))
        return Tr(CExportIsProfile, QDir::toNativeSeparators(AExportPath));
    return QString();
}

} // namespace

TFormMain::TFormMain(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Quillon"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    AdvOfficePagerOfficeStyler1 = new TOfficePagerStyler(this);
    AdvOfficePagerOfficeStyler1->setObjectName(QStringLiteral("AdvOfficePagerOfficeStyler1"));

    new TVclAlignLayout(this);
    pnlLine1 = MakePanel(this, "pnlLine1", alTop, CFrameColor);
    pnlLine1->resize(width(), DesignValue(LineHeight));
    pnlHeader = MakePanel(this, "pnlHeader", alTop, CFrameColor);
    pnlHeader->resize(width(), DesignValue(HeaderHeight));
    pnlMain = MakePanel(this, "pnlMain", alClient, CFrameColor);
    pnlStatusBar = MakePanel(this, "pnlStatusBar", alBottom, CPageColor);
    pnlStatusBar->resize(width(), DesignValue(StatusBarHeight));

    splOutputSettings = new QSplitter(Qt::Vertical, pnlMain);
    splOutputSettings->setObjectName(QStringLiteral("splOutputSettings"));
    splOutputSettings->setChildrenCollapsible(false);
    splOutputSettings->setHandleWidth(DesignValue(5));
    SetAlign(splOutputSettings, alClient);
    pnlClient = MakePanel(splOutputSettings, "pnlClient", alNone, CFrameColor);
    pnlClient->setMinimumHeight(DesignValue(PreviewMinHeight));
    pnlTopLine = MakePanel(pnlClient, "pnlTopLine", alTop, CLineColor);
    pnlTopLine->resize(pnlClient->width(), DesignValue(LineHeight));
    pnlPreview = MakePanel(pnlClient, "pnlPreview", alClient, CFrameColor);
    pnlOutputSettings = MakePanel<TZYQSplitterPanel>(splOutputSettings, "pnlOutputSettings", alNone, CFrameColor);
    pnlOutputSettings->setMinimumHeight(DesignValue(OutputSettingsMinHeight));
    splOutputSettings->addWidget(pnlClient);
    splOutputSettings->addWidget(pnlOutputSettings);
    splOutputSettings->setStretchFactor(0, 1);
    splOutputSettings->setStretchFactor(1, 0);
    splOutputSettings->setSizes({DesignValue(ClientHeight - HeaderHeight - StatusBarHeight - OutputSettingsHeight),
                                 DesignValue(OutputSettingsHeight)});
    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(CFrameColor));
    setPalette(Palette);
    finishLoading(this);

    resize(DesignSize(ClientWidth, ClientHeight));
    setMinimumSize(DesignSize(MinClientWidth, MinClientHeight));
    // The settings are read after the forms are made: they judge stored bounds against this frame.
    if (Settings)
        Settings->MainWindow.DefaultFrame = frameGeometry();
    // The command line is acted on from the event loop, once the page forms and the data module exist.
    tmrParams.setSingleShot(true);
    tmrParams.setInterval(0);
    connect(&tmrParams, &QTimer::timeout, this, &TFormMain::tmrParamsTimer);
    FScanWatch.setInterval(100);
    connect(&FScanWatch, &QTimer::timeout, this, &TFormMain::CheckScanCancelled);
    ZyqHints1 = new TZyqHints(this);
    ZyqHints1->setObjectName(QStringLiteral("ZyqHints1"));
    connect(ZyqHints1, &TZyqHints::hint, this, &TFormMain::ZyqHints1Hint);
    // F1 anywhere in the window opens the help (the window's help context).
    auto *Help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    Help->setObjectName(QStringLiteral("scHelp"));
    connect(Help, &QShortcut::activated, this, [] {
        if (dmData)
            dmData->ShowHelp();
    });
    Register(FormMain);

    // 1. the window's texts
    for (const char *Text : {CFilesRefused, CProfileNotLoaded, CNotExported, CScanCancelled, CExportIsProfile,
                             CFolderSkipped, CScanFailed, CFolderUnreadable, CNoFolderRead})
        LanguageManager->Add(QString::fromUtf8(Text));
    // 2. the bus, and the posted scan-finished message
    JoinBus(this);
    JoinPostedMessage(msgAddingFinished);
    // 3. dropped folders
    setAcceptDrops(true);
    // The wheel rule looks at every wheel event of the application.
    qApp->installEventFilter(this);
    // 4. the system font
    QFont Font = font();
    AssignSystemFont(Font);
    setFont(Font);

    // 5. the command line
    if (ParamManager->CheckParams() != ptCmdMode)
        return;
    // 6. command mode: never shown; nothing may wait for an answer when nobody can give one.
    FCommandMode = true;
    if (!DisplayAvailable()) {
        SetNoDisplayMode(true);
        TCrashReporter::SetInteractive(false);
    }
    // An old file at the export path stays until the new one is complete: the export moves it to the trash
    // just before the new file takes its name, so a run that fails keeps it.
    // 7.
    tmrParams.start();
}

TFormMain::~TFormMain() { qApp->removeEventFilter(this); }

void TFormMain::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgLanguageChanged)
        UpdateColors();
}

QSize TFormMain::ClientSizeForFrame(const QSize &AOuter, const QMargins &AFrame, const QSize &AMinimum)
{
    return QSize(std::max(AMinimum.width(), AOuter.width() - AFrame.left() - AFrame.right()),
                 std::max(AMinimum.height(), AOuter.height() - AFrame.top() - AFrame.bottom()));
}

void TFormMain::ApplyStoredFrame()
{
    const QMargins Frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    move(FStoredFrame.topLeft());
    resize(ClientSizeForFrame(FStoredFrame.size(), Frame, minimumSize()));
}

void TFormMain::ShowMainWindow()
{
    const TMainWindowValues Values = Settings ? Settings->MainWindow : TMainWindowValues();
    if (Values.HasBounds()) {
        // The stored bounds are the outer frame's. Before the first show the frame is not known yet (it adds
        // nothing): the size is set again once the window manager has framed the window.
        const QRect Frame = frameGeometry();
        FStoredFrame = QRect(Values.Left.value_or(Frame.x()), Values.Top.value_or(Frame.y()),
                             Values.Width.value_or(Frame.width()), Values.Height.value_or(Frame.height()));
        ApplyStoredFrame();
        FFramePending = true;
    } else if (Values.Position == wpScreenCenter) {
        if (const QScreen *Screen = QGuiApplication::primaryScreen()) {
            QRect Frame = frameGeometry();
            Frame.moveCenter(Screen->availableGeometry().center());
            move(Frame.topLeft());
        }
    }
    if (Values.WindowState == wsMaximized)
        showMaximized();
    else
        show();
}

bool TFormMain::event(QEvent *AEvent)
{
    const bool Result = QWidget::event(AEvent);
    switch (AEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // A window started maximized gets its stored size when it is first restored.
        if (FFramePending && isVisible() && windowState() == Qt::WindowNoState && windowHandle() &&
            !windowHandle()->frameMargins().isNull()) {
            FFramePending = false;
            ApplyStoredFrame();
        }
        break;
    default:
        break;
    }
    return Result;
}

void TFormMain::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (FShownOnce || FCommandMode)
        return;
    FShownOnce = true;
    UpdateColors();
    ZyqHints1->Run();
    // The command line is acted on once the window is up, so a box it may show has its owner.
    QTimer::singleShot(0, this, &TFormMain::ActOnCommandLine);
}

void TFormMain::ActOnCommandLine()
{
    switch (ParamManager->ParamType()) {
    case ptFolderList:
        LoadFoldersFromParams(ParamManager->Folders());
        break;
    case ptFileList:
        ShowMessageDlg(LanguageManager->Get(QString::fromUtf8(CFilesRefused)), mtInformation);
        break;
    case ptProfile: {
        const QString Path = ParamManager->GetProfileFileName();
        ProfileHistory->SetLastProfileName(Path);
        LoadProfileFile(Path);
        ProfileHistory->Add(Path);
        break;
    }
    case ptNone:
    case ptCmdMode:
        break;
    }
}

void TFormMain::tmrParamsTimer()
{
    tmrParams.stop();
    // Events processed while the forms are still being made (a report build lets them through) must not
    // act on the command line before the data module has loaded the settings and started the scheduler.
    if (!ActionHandler || !ActionHandler->Started()) {
        tmrParams.start();
        return;
    }
    SetRealtimePreview(false);
    for (const QString &Folder : ParamManager->MissingFolders())
        PrintError(Tr(CFolderSkipped, QDir::toNativeSeparators(Folder)));
    for (const QString &File : ParamManager->NotFolders())
        PrintError(TParamManager::GetNotAFolderText(QDir::toNativeSeparators(File)));
    const QString Path = ParamManager->ProfilePath();
    // A folder or the profile itself at the export path: nothing is scanned, nothing is moved.
    if (const QString Problem = CommandTargetProblem(ParamManager->ExportPath(), Path); !Problem.isEmpty()) {
        PrintError(Problem);
        EndCommandMode(1);
        return;
    }
    // A run that can read none of its folders would export an empty list as if it were the list of them.
    if (const QStringList Reasons = NoFolderReadable(ParamManager->Folders()); !Reasons.isEmpty()) {
        for (const QString &Reason : Reasons)
            PrintError(Reason);
        PrintError(Tr(CNoFolderRead));
        EndCommandMode(1);
        return;
    }
    ProfileHistory->SetLastProfileName(Path);
    // Exporting the previous profile's layout under the named file would report a failure as success.
    if (!LoadProfileFile(Path)) {
        PrintError(Tr(CProfileNotLoaded, QDir::toNativeSeparators(Path)));
        if (Serializer && !Serializer->LoadError().isEmpty())
            PrintError(Serializer->LoadError());
        EndCommandMode(1);
        return;
    }
    ProfileHistory->Add(Path);
    LoadFoldersFromParams(ParamManager->Folders());
    // The scan starts now rather than at the scheduler's next tick; the steps due before it (clearing the
    // old list) run on this thread, so they are taken one after the other instead of a tick apart.
    for (int Step = 0; Step < CStepsBeforeScan && ActionHandler && !ActionHandler->InTick() &&
                       ActionHandler->Enabled() && ActionStates->AddItems.NeedsUpdate();
         ++Step)
        ActionHandler->TimerTick();
    FScanWatch.start();
}

void TFormMain::OnPostedMessage(int32_t AMsg)
{
    if (AMsg == msgAddingFinished)
        OnAddingFinishedMessage();
}

void TFormMain::OnAddingFinishedMessage()
{
    if (!FCommandMode || FExportStarted || FClosing)
        return;
    FExportStarted = true;
    FScanWatch.stop();
    // The other receivers of this message (the read-error dialog) get it after this handler returns, so
    // the wait runs from the event loop, where that dialog can open first.
    QTimer::singleShot(0, this, &TFormMain::ExportAfterScan);
}

void TFormMain::ExportAfterScan()
{
    // Waiting inside a scheduler tick would never end: come back once the tick is over.
    if (ActionHandler && ActionHandler->InTick()) {
        QTimer::singleShot(50, this, &TFormMain::ExportAfterScan);
        return;
    }
    StepSchedulerUntilIdle();
    if (!SayWhatTheScanMissed()) {
        PrintError(Tr(CNoFolderRead));
        EndCommandMode(1);
        return;
    }
    const QString ExportPath = ParamManager->ExportPath();
    // Another run may take the first free numbered name meanwhile: the name is claimed when the file is complete.
    const bool Numbered = ParamManager->ExportFileExistsOption() == feAddNumbering;
    ExportCurrentReport(Numbered ? ParamManager->ExportName() : ExportPath, TReportGenerator::otgFile,
                        Numbered ? eefNumber : eefTrash,
                        [this, ExportPath](bool AExported, const QStringList &AErrors) {
                            if (!AExported) {
                                PrintError(Tr(CNotExported, QDir::toNativeSeparators(ExportPath)));
                                for (const QString &Error : AErrors)
                                    PrintError(Error);
                            }
                            // What was found is exported all the same; the read-error list has said where and
                            // why the scan failed.
                            const bool ScanFailed = Planner && Planner->ScanFailed();
                            if (ScanFailed)
                                PrintError(Tr(CScanFailed));
                            EndCommandMode(AExported && !ScanFailed ? 0 : 1);
                        });
}

bool TFormMain::SayWhatTheScanMissed()
{
    if (!Planner)
        return false;
    // A folder the scan found gone or could not read has been named with the read-error list; one that was gone
    // when the scan started (it may go any time after the command line was read) is named here.
    for (const TBookedResult &Folder : Planner->BookedResults()) {
        if (Folder.Listed || Folder.InReadErrors)
            continue;
        const QString Path = QDir::toNativeSeparators(Folder.Path);
        PrintError(Folder.Error == ENOENT ? Tr(CFolderSkipped, Path)
                                          : Tr(CFolderUnreadable, Path, qt_error_string(Folder.Error)));
    }
    // An empty list, or the header of one, would pass for the list of the folders named.
    return Planner->ListedBookedFolders() > 0;
}

void TFormMain::CheckScanCancelled()
{
    if (FExportStarted || !ActionStates) {
        FScanWatch.stop();
        return;
    }
    const TActionState &Add = ActionStates->AddItems;
    // A scan that ended cancelled leaves its Executed stamp at its Started stamp and posts nothing.
    if (Add.Started() > 0 && !Add.IsRunning() && !Add.NeedsUpdate() && Add.Executed() == Add.Started() &&
        ActionStates->ActionToExecute().isEmpty()) {
        FScanWatch.stop();
        PrintError(Tr(CScanCancelled));
        EndCommandMode(1);
    }
}

void TFormMain::EndCommandMode(int AExitCode)
{
    FExitCode = std::max(FExitCode, AExitCode);
    close();
}

void TFormMain::closeEvent(QCloseEvent *AEvent)
{
    if (FClosing) {
        AEvent->ignore();
        return;
    }
    // A close inside a scheduler tick (the report engine lets events through while it prepares) must not
    // wait there for the tick to end: stop the report and come back.
    if (ActionHandler && ActionHandler->InTick()) {
        AEvent->ignore();
        Messenger->InformReceivers(msgAbortReport);
        QTimer::singleShot(20, this, &QWidget::close);
        return;
    }
    FClosing = true;
    FScanWatch.stop();
    if (ActionHandler)
        ActionHandler->StopTimer();
    QCoreApplication::processEvents();
    WaitUntilNoActionOffered();
    // Command mode leaves the window's settings as they are, whatever became of its folders meanwhile.
    if (!FCommandMode) {
        StoreWindowPlacement();
        SaveSettingsAndOptions();
    }
    AEvent->accept();
    FClosing = false;
    // A window that was never shown does not end the event loop when it closes. Before the loop runs (start-up
    // lets events through) there is none to end, and an exit asked for then would be forgotten when it starts:
    // the loop is not started then.
    if (FCommandMode) {
        FEnded = true;
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(FExitCode);
    }
}

void TFormMain::dragEnterEvent(QDragEnterEvent *AEvent)
{
    if (AEvent->mimeData()->hasUrls())
        AEvent->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *AEvent)
{
    QStringList Folders;
    const QList<QUrl> Urls = AEvent->mimeData()->urls();
    for (const QUrl &Url : Urls) {
        if (!Url.isLocalFile())
            continue;
        const QString Path = Url.toLocalFile();
        if (QFileInfo(Path).isDir())
            Folders << Path;
    }
    AEvent->acceptProposedAction();
    if (!Folders.isEmpty())
        AddFoldersToSelection(Folders);
}

bool TFormMain::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Wheel && !IsPreviewFocused())
        ForwardWheelToPreview(AWatched);
    return QWidget::eventFilter(AWatched, AEvent);
}

void TFormMain::ZyqHints1Hint(const QString &AControlName)
{
    // The hints table names the controls of this window's pages; a dialog's controls get no hint from it, also
    // where a name is the same (the options dialog's "Übernehmen" and the header's export button).
    const QWidget *Control = ZyqHints1->HintControl();
    ShowStatusHint(Control && Control->window() == this ? GetControlHint(AControlName) : QString());
}

void TFormMain::UpdateColors()
{
    if (!AdvOfficePagerOfficeStyler1->Styled())
        return;
    // The window, and the frame panels that show it around the pages, take the tabs' background.
    const TColor Color = AdvOfficePagerOfficeStyler1->TabBackgroundColor();
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(Color));
    setPalette(Palette);
    for (TZYQPanel *Panel : {pnlHeader, pnlMain, pnlClient, pnlPreview})
        Panel->SetBgColor(Color);
    pnlOutputSettings->SetBgColor(Color);
    pnlLine1->SetBgColor(MainPagerTabBackground());
    pnlLine1->update();
}

void TFormMain::StoreWindowPlacement() { StoreMainWindowPlacement(this); }

bool ForwardWheelToPreview(QObject *AReceiver)
{
    auto *Widget = qobject_cast<QWidget *>(AReceiver);
    if (!Widget || !FormPreviewFR || !FormPreviewFR->frxPreview1)
        return false;
    QWidget *PageArea = FormPreviewFR->frxPreview1->viewport();
    if (Widget != PageArea && !PageArea->isAncestorOf(Widget))
        return false;
    // Qt already delivers the wheel to the widget under the cursor; the focus makes the preview take it.
    FormPreviewFR->frxPreview1->setFocus(Qt::MouseFocusReason);
    return true;
}
