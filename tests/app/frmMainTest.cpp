#include "frmMain.h"

#include "AppTestFixture.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ReportPreview.h"
#include "ZYQButton.h"
#include "ZYQCmdButton.h"
#include "ZYQPanel.h"
#include "ZyqHints.h"
#include "controls/ControlTestPrinters.h"
#include "frmExportPdf.h"
#include "frmFolderSelection.h"
#include "frmHeader.h"
#include "frmOptions.h"
#include "frmOutput.h"
#include "frmPreviewFR.h"
#include "frmStatusBar.h"
#include "uColumns.h"
#include "uFolderHistory.h"
#include "uHintDisplay.h"
#include "uIOInfo.h"
#include "uPageServices.h"
#include "uPaths.h"
#include "uProfile.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uVclAlignLayout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <atomic>
#include <stdexcept>

namespace {

class MainWindowTest : public AppTest {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString MakeFolder(const QString &AName)
    {
        QDir().mkpath(Dir.filePath(AName));
        return Dir.filePath(AName);
    }
    QString MakeFile(const QString &AName, const QByteArray &AContent = "x")
    {
        QFile File(Dir.filePath(AName));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(AContent);
        return File.fileName();
    }
    // Runs the application's loop as the main block does, until the program ends it; its exit code. A run
    // that does not end within a minute fails the test.
    static int RunUntilTheProgramEnds()
    {
        QTimer Guard;
        Guard.setSingleShot(true);
        QObject::connect(&Guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end within a minute";
            QCoreApplication::exit(-1);
        });
        Guard.start(60000);
        return RunApplication();
    }
    static void SendWheel(QWidget *ATarget, int ADelta)
    {
        const QPointF Pos(5, 5);
        QWheelEvent Event(Pos, ATarget->mapToGlobal(Pos), QPoint(), QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As from the window system, so it travels up from the widget under the cursor (sendEvent would
        // make it a synthetic event, which stays with its receiver).
        QSpontaneKeyEvent::setSpontaneous(&Event);
        qApp->notify(ATarget, &Event);
    }
    QTemporaryDir Dir;
};

TEST_F(MainWindowTest, DroppedFoldersAreAddedAndFilesIgnored)
{
    Start();
    const QString A = MakeFolder(QStringLiteral("a")), B = MakeFolder(QStringLiteral("b b"));
    const QString File = MakeFile(QStringLiteral("c.txt"));
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(B), QUrl::fromLocalFile(File), QUrl::fromLocalFile(A),
                  QUrl(QStringLiteral("https://example.invalid/x"))});
    QDropEvent Drop(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FormMain, &Enter);
    ASSERT_TRUE(Enter.isAccepted());
    QApplication::sendEvent(FormMain, &Drop);
    EXPECT_TRUE(Drop.isAccepted());
    // They go through the folder selection's own way in: sorted, and remembered as recently used.
    EXPECT_EQ(SelectedFolders(), (QStringList{A, B}));
    EXPECT_EQ(FolderHistory->List(), (QStringList{A, B}));
}

TEST_F(MainWindowTest, WheelOverThePagesGivesThePreviewTheFocus)
{
    Start();
    FormMain->ShowMainWindow();
    auto *Other = new QLineEdit(FormMain->pnlHeader);
    SetAlign(Other, alClient);
    Other->show();
    Other->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Other->hasFocus());
    ASSERT_FALSE(IsPreviewFocused());

    TfrxPreview *Preview = FormPreviewFR->frxPreview1;
    Preview->widget()->resize(Preview->viewport()->width(), 20000);
    QScrollBar *Bar = Preview->verticalScrollBar();
    ASSERT_GT(Bar->maximum(), 0);

    // Over another control the wheel stays where it is.
    SendWheel(Other, -120);
    EXPECT_FALSE(IsPreviewFocused());

    SendWheel(Preview->widget(), -120);
    EXPECT_TRUE(IsPreviewFocused());
    EXPECT_GT(Bar->value(), 0);

    // Over the progress bar the pages scroll as well.
    FormPreviewFR->frxReport1ProgressStart();
    QApplication::processEvents();
    Preview->widget()->resize(Preview->viewport()->width(), 20000);
    const int Before = Bar->value();
    SendWheel(FormPreviewFR->pbReport, -120);
    EXPECT_GT(Bar->value(), Before);
}

TEST_F(MainWindowTest, ProgressBarFollowsTheReportRun)
{
    Start();
    FormMain->ShowMainWindow();
    QProgressBar *Bar = FormPreviewFR->pbReport;
    EXPECT_FALSE(Bar->isVisible());
    FormPreviewFR->frxReport1ProgressStart();
    EXPECT_TRUE(Bar->isVisible());
    EXPECT_EQ(Bar->value(), 0);
    for (const auto &[Progress, Expected] : {std::pair{40, 40}, {150, 40}, {-1, 40}, {100, 100}}) {
        FormPreviewFR->frxReport1Progress(Progress);
        EXPECT_EQ(Bar->value(), Expected) << Progress;
    }
    FormPreviewFR->frxReport1ProgressStop();
    EXPECT_FALSE(Bar->isVisible());
    EXPECT_GE(Bar->height(), 10);
}

TEST_F(MainWindowTest, AFileOnTheCommandLineIsRefusedWithABox)
{
    Start({MakeFile(QStringLiteral("list.txt"))});
    ASSERT_EQ(ParamManager->ParamType(), ptFileList);
    FormMain->ShowMainWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Boxes.Asked.isEmpty(); }, 10000));
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.first().Text, QStringLiteral("Dateien dürfen nicht als Startparameter übergeben werden."));
    EXPECT_EQ(Boxes.Asked.first().DlgType, mtInformation);
    EXPECT_TRUE(FormMain->isVisible());
}

TEST_F(MainWindowTest, ClosingStopsTheSchedulerAndSavesTheOptions)
{
    Start();
    FormMain->ShowMainWindow();
    QFile::remove(TOptions::FileName());
    EXPECT_TRUE(FormMain->close());
    EXPECT_FALSE(ActionHandler->Enabled());
    EXPECT_TRUE(ActionStates->ActionToExecute().isEmpty());
    EXPECT_TRUE(QFile::exists(TOptions::FileName()));
}

TEST_F(MainWindowTest, DesignedSizesAreScaledToTheScreen)
{
    // Designed 1132 × 746 (client) and 1088 × 746 (the minimum without the frame) at 96 pixels per inch.
    Start();
    EXPECT_EQ(FormMain->size(), QSize(945, 623));
    EXPECT_EQ(FormMain->minimumSize(), QSize(908, 623));
}

TEST_F(MainWindowTest, PlacementComesFromTheSettingsAndGoesBackOnClose)
{
    Start();
    Settings->MainWindow.Left = 40;
    Settings->MainWindow.Top = 30;
    Settings->MainWindow.Width = 1300;
    Settings->MainWindow.Height = 900;
    FormMain->ShowMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(FormMain->frameGeometry(), QRect(40, 30, 1300, 900));
    FormMain->move(60, 50);
    ASSERT_TRUE(FormMain->close());
    EXPECT_EQ(Settings->MainWindow.Left, 60);
    EXPECT_EQ(Settings->MainWindow.Top, 50);
    EXPECT_EQ(Settings->MainWindow.WindowState, wsNormal);
    QFile File(TSettings::FileName());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Xml = File.readAll();
    EXPECT_TRUE(Xml.contains("MainWindow")) << Xml.constData();
}

// Stored where no screen shows its title bar, the window could never be dragged back; closing would store it there
// again.
TEST_F(MainWindowTest, WindowStoredOffEveryScreenOpensInTheWorkingAreasCorner)
{
    const QRect Work = QGuiApplication::primaryScreen()->availableGeometry();
    QDir().mkpath(GetProgramDataFolder());
    QFile File(TSettings::FileName());
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("<Settings><PositionsAndDimensions><MainWindow><Left>" + QByteArray::number(Work.right() + 2000) +
               "</Left><Top>" + QByteArray::number(Work.bottom() + 1500) +
               "</Top><Width>700</Width><Height>500</Height></MainWindow></PositionsAndDimensions></Settings>");
    File.close();
    Start();
    FormMain->ShowMainWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(FormMain->frameGeometry().topLeft(), Work.topLeft());
    ASSERT_TRUE(FormMain->close());
    EXPECT_EQ(Settings->MainWindow.Left, Work.left());
    EXPECT_EQ(Settings->MainWindow.Top, Work.top());
}

// The stored bounds are the outer frame's. A window manager's frame (a title bar, borders) is known only after the
// first show: the size set before it must not make the window grow by the frame at every start.
TEST(MainWindowFrameTest, StoredOuterBoundsComeBackUnchangedThroughRestartsUnderAFrame)
{
    const QMargins Frame(1, 24, 1, 1);
    const QSize Minimum(908, 623);
    QSize Stored(945 + 2, 623 + 25);
    for (int Start = 0; Start < 3; ++Start) {
        const QSize Client = TFormMain::ClientSizeForFrame(Stored, Frame, Minimum);
        EXPECT_EQ(Client, QSize(945, 623));
        // What closing stores: the client with the frame around it.
        Stored = Client.grownBy(Frame);
    }
    EXPECT_EQ(Stored, QSize(947, 648));
    // Stored bounds below the smallest size give the smallest size.
    EXPECT_EQ(TFormMain::ClientSizeForFrame(QSize(500, 400), Frame, Minimum), Minimum);
}

// The hints table serves the window's pages: the options dialog's "Übernehmen" shares its name with the
// header's export button but gets no hint from it.
TEST_F(MainWindowTest, HintsOfTheTableShowForTheWindowsPagesOnly)
{
    Start();
    FormMain->ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMain));
    THintDisplay *Display = FormStatusBar->HintDisplay();
    ASSERT_NE(Display, nullptr);
    const auto Hover = [](QWidget *AControl) {
        QTest::mouseMove(AControl, AControl->rect().center());
        QCoreApplication::processEvents();
    };
    Hover(FormHeader->btnSave);
    ASSERT_NE(FormMain->ZyqHints1->HintControl(), nullptr);
    EXPECT_TRUE(Display->HintActive());

    Display->SetNewHint(QString());
    FormOptions->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormOptions));
    ASSERT_EQ(FormOptions->btnSave->objectName(), FormHeader->btnSave->objectName());
    Hover(FormOptions->btnSave);
    ASSERT_NE(FormMain->ZyqHints1->HintControl(), nullptr);
    EXPECT_EQ(FormMain->ZyqHints1->HintControl()->window(), FormOptions);
    EXPECT_FALSE(Display->HintActive());
    FormOptions->hide();
}

// Calls close from inside the scheduler's tick, as a close arriving while a report is prepared would.
struct TClosingReceiver : IReadStateInfo {
    bool Closed = false;
    bool VisibleAfterClose = false;
    void OnStateChanged() override
    {
        if (Closed || ActionStates->ActionToExecute() != ActionStates->UpdateFilter.Description())
            return;
        ActionStates->UpdateFilter.MarkAsStarted();
        Closed = true;
        FormMain->close();
        VisibleAfterClose = FormMain->isVisible();
        ActionStates->UpdateFilter.MarkAsExecuted();
    }
};

TEST_F(MainWindowTest, ACloseDuringASchedulerTickIsDeferredNotWaitedFor)
{
    Start();
    FormMain->ShowMainWindow();
    TClosingReceiver Receiver;
    ActionHandler->AddReceiver(&Receiver);
    ActionStates->UpdateFilter.MarkAsPlanned();
    QElapsedTimer Clock;
    Clock.start();
    while ((!Receiver.Closed || FormMain->isVisible()) && Clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ActionHandler->RemoveReceiver(&Receiver);
    EXPECT_TRUE(Receiver.Closed);
    EXPECT_TRUE(Receiver.VisibleAfterClose);
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_FALSE(ActionHandler->Enabled());
}

TEST_F(MainWindowTest, CommandModeHidesTheWindowAndADamagedProfileEndsWithoutExport)
{
    const QString Folder = MakeFolder(QStringLiteral("in"));
    const QString Profile = MakeFile(QStringLiteral("p.qnlp"), "no profile");
    const QString Export = Dir.filePath(QStringLiteral("out.csv"));
    Start({Folder, QStringLiteral("/profilefilename"), Profile, QStringLiteral("/exportfilename"), Export});
    ASSERT_TRUE(FormMain->CommandMode());
    EXPECT_TRUE(NoDisplayMode());
    EXPECT_FALSE(TCrashReporter::Interactive());
    QFile::remove(TOptions::FileName());
    EXPECT_EQ(RunUntilTheProgramEnds(), 1);
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_EQ(FormMain->ExitCode(), 1);
    EXPECT_FALSE(QFile::exists(Export));
    EXPECT_FALSE(QFile::exists(TOptions::FileName()));
}

TEST_F(MainWindowTest, CommandModeKeepsTheOldExportFileWhenTheRunFails)
{
    const QString Folder = MakeFolder(QStringLiteral("in"));
    const QString Profile = MakeFile(QStringLiteral("p.qnlp"), "no profile");
    const QString Export = MakeFile(QStringLiteral("old.csv"), "OLD");
    Start({Folder, QStringLiteral("/profilefilename"), Profile, QStringLiteral("/exportfilename"), Export});
    ASSERT_TRUE(FormMain->CommandMode());
    // Nothing is moved before the new file is complete, and a damaged profile never gets that far.
    QFile Old(Export);
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), QByteArray("OLD"));
    Old.close();
    EXPECT_EQ(RunUntilTheProgramEnds(), 1);
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), QByteArray("OLD"));
    EXPECT_FALSE(QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/Trash/files/old.csv")));
}

// A command-mode line on a folder with the files a.txt and sub/b.txt, exporting a CSV list of names.
class CommandModeTest : public MainWindowTest {
protected:
    QStringList CommandLine()
    {
        MakeFolder(QStringLiteral("in/sub"));
        MakeFile(QStringLiteral("in/a.txt"));
        MakeFile(QStringLiteral("in/sub/b.txt"));
        TProfile Saved;
        Saved.Assign(*Profile);
        Profile->SetExportType(expCsv);
        Profile->Columns().Clear();
        Profile->Columns().Add(sokName);
        EXPECT_TRUE(Serializer->Save(Dir.filePath(QStringLiteral("p.qnlp"))));
        Profile->Assign(Saved);
        return {Dir.filePath(QStringLiteral("in")), QStringLiteral("/profilefilename"), Dir.filePath("p.qnlp"),
                QStringLiteral("/exportfilename"), Export()};
    }
    QString Export() const { return Dir.filePath(QStringLiteral("out.csv")); }
};

TEST_F(CommandModeTest, AScanThatEndsCancelledExportsNothingAndEndsWithOne)
{
    Start(CommandLine());
    ASSERT_TRUE(FormMain->CommandMode());
    // The scan waits inside its listing until it is told to stop.
    Planner->SetFolderLister([](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        QElapsedTimer Clock;
        Clock.start();
        while (!ActionStates->Cancel() && Clock.elapsed() < 20000)
            QThread::msleep(1);
        return ListFolderEntries(AFolder, AEntries, AError);
    });
    // Once the scan runs, the status bar's Cancel button is pressed.
    bool Cancelled = false;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (Planner->IsScanning()) {
            Poll.stop();
            Cancelled = true;
            ActionStates->CancelAddItems.MarkAsPlanned();
        }
    });
    Poll.start(5);
    EXPECT_EQ(RunUntilTheProgramEnds(), 1);
    EXPECT_TRUE(Cancelled);
    EXPECT_FALSE(QFile::exists(Export()));
}

TEST_F(CommandModeTest, TheScanStartsWithTheCommandLineNotAtALaterTick)
{
    Start(CommandLine());
    ASSERT_TRUE(FormMain->CommandMode());
    // Connected after the window's own handler, so this runs once that handler has returned: the steps
    // due before the scan (clearing the old list) are taken and the scan has been started by then.
    bool Checked = false;
    QObject::connect(&FormMain->tmrParams, &QTimer::timeout, [&] {
        if (Checked || ActionStates->AddItems.Planned() == 0)
            return;
        Checked = true;
        EXPECT_GT(ActionStates->AddItems.Started(), 0);
        EXPECT_FALSE(ActionStates->AddItems.NeedsUpdate());
    });
    EXPECT_EQ(RunUntilTheProgramEnds(), 0);
    EXPECT_TRUE(Checked);
    QFile Written(Export());
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Written.readAll().contains("b.txt"));
}

TEST_F(CommandModeTest, TheHiddenWindowsPagersTakeTheirLookOnlyWhenShown)
{
    Start(CommandLine());
    ASSERT_TRUE(FormMain->CommandMode());
    QTabWidget *const Pagers[] = {FormOutput->pcSettings, FormFolderSelection->pcMain, FormExportPdf->pcPdf};
    for (QTabWidget *Pager : Pagers)
        EXPECT_TRUE(Pager->styleSheet().isEmpty()) << Pager->objectName().toStdString();

    // Should the window show after all, every pager is styled as it comes into view.
    FormMain->show();
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsOutPut);
    QCoreApplication::processEvents();
    for (QTabWidget *Pager : Pagers)
        EXPECT_TRUE(Pager->styleSheet().contains(QLatin1String("QTabBar::tab"))) << Pager->objectName().toStdString();
    FormMain->hide();
}

TEST_F(CommandModeTest, AScanThatFailsExportsWhatItFoundAndEndsWithOne)
{
    Start(CommandLine());
    ASSERT_TRUE(FormMain->CommandMode());
    const QString Broken = Dir.filePath(QStringLiteral("in/sub/"));
    Planner->SetFolderLister([Broken](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (AFolder == Broken)
            throw std::runtime_error("Lesefehler im Dateisystem");
        return ListFolderEntries(AFolder, AEntries, AError);
    });
    testing::internal::CaptureStderr();
    const int Code = RunUntilTheProgramEnds();
    const QString Printed = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(Code, 1);
    QFile Written(Export());
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Written.readAll().contains("in"));
    EXPECT_TRUE(Printed.contains(Broken + QStringLiteral(": Lesefehler im Dateisystem"))) << Printed.toStdString();
    EXPECT_TRUE(Printed.contains(QStringLiteral("Das Einlesen ist fehlgeschlagen"))) << Printed.toStdString();
}

// What the scan loses between listing and adding is said on standard error with its reason, the export lists the
// rest, and the run succeeds: the named folder could be read. Folders listed ahead on workers and by the walk alike.
struct TLostEntryCase {
    const char *Name;
    const char *Seen; // below the command line's folder, as the scan passes it
    bool ReplaceByFile;
    bool Ahead;
};

void PrintTo(const TLostEntryCase &ACase, std::ostream *AOut) { *AOut << ACase.Name; }

class CommandModeLossTest : public CommandModeTest, public ::testing::WithParamInterface<TLostEntryCase> {};

TEST_P(CommandModeLossTest, WhatTheScanLosesIsSaidAndTheRestExported)
{
    const TLostEntryCase &Case = GetParam();
    Start(CommandLine());
    ASSERT_TRUE(FormMain->CommandMode());
    MakeFile(QStringLiteral("in/sub/c.txt"));
    if (Case.Ahead)
        Planner->SetFolderLister(nullptr);
    else
        Planner->SetFolderLister(ListFolderEntries, false);
    const QString Seen = Dir.filePath(QStringLiteral("in/")) + QLatin1String(Case.Seen);
    const bool Folder = Seen.endsWith(u'/');
    const QString OnDisk = Folder ? Seen.chopped(1) : Seen;
    std::atomic<int> Changed{0};
    SetScanSeam([&](const QString &APath) {
        if (APath != Seen || Changed++ > 0)
            return;
        if (Folder) {
            EXPECT_TRUE(QDir().rename(OnDisk, Dir.filePath(QStringLiteral("away"))));
        } else {
            EXPECT_TRUE(QFile::remove(OnDisk));
        }
        if (Case.ReplaceByFile) {
            EXPECT_TRUE(QFile(OnDisk).open(QIODevice::WriteOnly));
        }
    });
    testing::internal::CaptureStderr();
    const int Code = RunUntilTheProgramEnds();
    const QString Printed = QString::fromStdString(testing::internal::GetCapturedStderr());
    SetScanSeam({});

    EXPECT_EQ(Changed.load(), 1);
    EXPECT_EQ(Code, 0) << Printed.toStdString();
    const QString Reason = TIOReader::ReasonText(Folder ? ioePathNotFound : ioeFileNotFound);
    EXPECT_EQ(Printed.count(Seen + QStringLiteral(": ") + Reason + QLatin1Char('\n')), 1) << Printed.toStdString();
    EXPECT_EQ(Printed.count(Dir.filePath(QStringLiteral("in/"))), 1) << Printed.toStdString();
    QFile Written(Export());
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    const QByteArray Listed = Written.readAll();
    EXPECT_TRUE(Listed.contains("a.txt")) << Listed.constData();
    EXPECT_FALSE(Listed.contains("b.txt")) << Listed.constData();
    EXPECT_EQ(Listed.contains("c.txt"), !Folder) << Listed.constData();
}

const TLostEntryCase CLostEntryCases[] = {
    {"FolderDeletedWalk", "sub/", false, false},    {"FolderDeletedAhead", "sub/", false, true},
    {"FolderBecameAFileWalk", "sub/", true, false}, {"FolderBecameAFileAhead", "sub/", true, true},
    {"FileDeletedWalk", "sub/b.txt", false, false}, {"FileDeletedAhead", "sub/b.txt", false, true},
};

INSTANTIATE_TEST_SUITE_P(Losses, CommandModeLossTest, ::testing::ValuesIn(CLostEntryCases),
                         [](const ::testing::TestParamInfo<TLostEntryCase> &AInfo) { return AInfo.param.Name; });

// A named folder that goes away once the command line has been read: right after the start (before the run looks
// at it), when the scan takes its bookings, or once the scan has listed it. A run that lists none of its folders
// exports nothing and ends with 1, saying why; one that lists the other folder exports that and ends with 0, naming
// the lost one. Either way the run stays in command mode: no viewer opens for the export, and Options.xml and
// Settings.xml stay as they were.
enum TVanishMoment { vmAfterStart, vmWhenBooked, vmWhenListed };

struct TVanishCase {
    const char *Name;
    TVanishMoment Moment;
    bool WithOther;
    int Code;
};

void PrintTo(const TVanishCase &ACase, std::ostream *AOut) { *AOut << ACase.Name; }

struct TUrlRecorder : IShellOpener {
    QList<QUrl> Opened;
    bool OpenUrl(const QUrl &AUrl) override
    {
        Opened << AUrl;
        return true;
    }
};

QByteArray FileBytes(const QString &APath)
{
    QFile File(APath);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

class CommandModeVanishTest : public CommandModeTest, public ::testing::WithParamInterface<TVanishCase> {};

TEST_P(CommandModeVanishTest, ALostFolderIsNamedAndARunThatReadNoneFailsAsCommandMode)
{
    const TVanishCase &Case = GetParam();
    // Settings as a window session leaves them, with the export to be opened after it is written.
    Options->SetOpenAfterExport(true);
    ASSERT_TRUE(Options->Save());
    ASSERT_TRUE(Settings->Save());
    const QByteArray OptionsBefore = FileBytes(TOptions::FileName());
    const QByteArray SettingsBefore = FileBytes(TSettings::FileName());
    QStringList Line = CommandLine();
    MakeFolder(QStringLiteral("other"));
    MakeFile(QStringLiteral("other/o.txt"));
    if (Case.WithOther)
        Line[0] += QLatin1Char('|') + Dir.filePath(QStringLiteral("other"));
    MakeFile(QStringLiteral("out.csv"), "OLD");
    Start(Line);
    ASSERT_TRUE(FormMain->CommandMode());

    const QString Lost = Dir.filePath(QStringLiteral("in"));
    std::atomic<int> Changed{0};
    const auto Lose = [&] {
        ++Changed;
        EXPECT_TRUE(QDir().rename(Lost, Dir.filePath(QStringLiteral("away"))));
    };
    if (Case.Moment == vmAfterStart) {
        Lose();
    } else if (Case.Moment == vmWhenBooked) {
        SetBookingSeam([&](const QString &APath) {
            if (APath == Lost && Changed.load() == 0)
                Lose();
        });
    } else {
        SetScanSeam([&](const QString &APath) {
            if (APath == Lost + QLatin1Char('/') && Changed.load() == 0)
                Lose();
        });
    }
    TUrlRecorder Viewer;
    SetShellOpener(&Viewer);
    testing::internal::CaptureStderr();
    const int Code = RunUntilTheProgramEnds();
    const QString Printed = QString::fromStdString(testing::internal::GetCapturedStderr());
    SetScanSeam({});
    SetBookingSeam({});

    EXPECT_EQ(Changed.load(), 1);
    EXPECT_EQ(Code, Case.Code) << Printed.toStdString();
    EXPECT_EQ(ParamManager->ParamType(), ptCmdMode);
    // Why the folder is missing: the read before the scan names it with the system's reason, the scan's read-error
    // list with its own, and a folder gone when the scan started is said to be skipped.
    const QString Said =
        Case.Moment == vmWhenListed
            ? Lost + QStringLiteral("/: ") + TIOReader::ReasonText(ioePathNotFound) + QLatin1Char('\n')
        : Case.Moment == vmAfterStart && !Case.WithOther
            ? QStringLiteral("Quillon: Der Ordner ") + Lost + QStringLiteral(" kann nicht gelesen werden: ")
            : QStringLiteral("Quillon: Der Ordner ") + Lost +
                  QStringLiteral(" existiert nicht und wird übersprungen.\n");
    EXPECT_EQ(Printed.count(Said), 1) << Printed.toStdString();
    EXPECT_EQ(Printed.count(QStringLiteral("Keiner der genannten Ordner konnte gelesen werden; es wurde nichts "
                                           "exportiert.\n")),
              Case.Code == 1 ? 1 : 0)
        << Printed.toStdString();
    const QByteArray Exported = FileBytes(Export());
    if (Case.Code == 1) {
        EXPECT_EQ(Exported, QByteArray("OLD"));
    } else {
        EXPECT_TRUE(Exported.contains("o.txt")) << Exported.constData();
        EXPECT_FALSE(Exported.contains("a.txt")) << Exported.constData();
    }
    EXPECT_TRUE(Viewer.Opened.isEmpty());
    EXPECT_EQ(FileBytes(TOptions::FileName()), OptionsBefore);
    EXPECT_EQ(FileBytes(TSettings::FileName()), SettingsBefore);
}

const TVanishCase CVanishCases[] = {
    {"OnlyFolderAfterStart", vmAfterStart, false, 1}, {"OnlyFolderWhenBooked", vmWhenBooked, false, 1},
    {"OnlyFolderWhenListed", vmWhenListed, false, 1}, {"OneOfTwoAfterStart", vmAfterStart, true, 0},
    {"OneOfTwoWhenBooked", vmWhenBooked, true, 0},    {"OneOfTwoWhenListed", vmWhenListed, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Moments, CommandModeVanishTest, ::testing::ValuesIn(CVanishCases),
                         [](const ::testing::TestParamInfo<TVanishCase> &AInfo) { return AInfo.param.Name; });

// A run that ends while start-up still lets events through (before the event loop runs) is not left waiting in a
// loop nobody ends.
TEST_F(CommandModeTest, ARunThatEndsBeforeTheLoopRunsDoesNotStartIt)
{
    QStringList Line = CommandLine();
    Line[0] = MakeFolder(QStringLiteral("x"));
    Start(Line);
    ASSERT_TRUE(FormMain->CommandMode());
    // The run fails at once: its only folder cannot be read.
    ASSERT_TRUE(QDir().rmdir(Dir.filePath(QStringLiteral("x"))));
    testing::internal::CaptureStderr();
    QElapsedTimer Clock;
    Clock.start();
    while (!FormMain->CommandModeEnded() && Clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(FormMain->CommandModeEnded());
    EXPECT_EQ(RunUntilTheProgramEnds(), 1);
}

} // namespace
