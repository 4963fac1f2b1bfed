// End-to-end benchmark of the main road: a generated tree of files (100 per folder) listed with name, path,
// size and modification date.
//
//   bench_e2e [--files N] [--one-folder] [--keep FOLDER]
//
// 1. The built program in command mode exports the tree to CSV; timed against `find` printing the same
//    fields and against `tree -a -s -D -f --noreport`, all three with the same TZ and taking turns, several
//    runs each; medians are printed with the machine's load average, and the program's peak memory (from
//    /usr/bin/time).
// 2. The fixed cost: the same command over a folder of two files, in the same turns.
// 3. In this process, with the program's own forms: the scan, the filter pass that follows it (no criteria
//    set), and the time from the scan's end to the finished preview, with the longest pause of the event
//    loop while the preview's report is built.
// Every figure is printed with its goal, met or not. --keep leaves the tree and the files in FOLDER;
// --one-folder puts every file into a single folder instead.

#include "QEM.RTL.AppState.h"
#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.System.h"
#include "ReportEngine.h"
#include "frmMain.h"
#include "frmPreviewFR.h"
#include "uActionHandler.h"
#include "uColumns.h"
#include "uGlobals.h"
#include "uModelRequests.h"
#include "uParamManager.h"
#include "uProfile.h"
#include "uQuillonMain.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uUser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int CFilesPerFolder = 100;

// Folders f00000 … spread over parents p0 … (100 folders each), so the walk goes two levels deep; with
// AFilesPerFolder at least AFiles, one folder holds them all.
bool MakeTree(const QString &ARoot, int AFiles, int AFilesPerFolder)
{
    const int Folders = (AFiles + AFilesPerFolder - 1) / AFilesPerFolder;
    int Made = 0;
    for (int Folder = 0; Folder < Folders; ++Folder) {
        const QString Path = ARoot + QStringLiteral("/p%1/f%2").arg(Folder / 100).arg(Folder, 5, 10, QLatin1Char('0'));
        if (!QDir().mkpath(Path))
            return false;
        const QByteArray Base = QFile::encodeName(Path) + "/file";
        for (int I = 0; I < AFilesPerFolder && Made < AFiles; ++I, ++Made) {
            const QByteArray Name = Base + QByteArray::number(I) + ".txt";
            const int Fd = ::open(Name.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (Fd < 0)
                return false;
            const QByteArray Data(I % 7, 'x');
            const bool Written = ::write(Fd, Data.constData(), size_t(Data.size())) == Data.size();
            ::close(Fd);
            if (!Written)
                return false;
        }
    }
    return true;
}

struct TTimed {
    qint64 Ms = -1;     // wall time; -1 on failure
    long MaxRssKiB = 0; // from /usr/bin/time
};

// Runs a program under /usr/bin/time, its output thrown away.
TTimed Timed(const QString &AProgram, const QStringList &AArguments, const QProcessEnvironment &AEnv)
{
    QProcess Process;
    Process.setProcessEnvironment(AEnv);
    Process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer Clock;
    Clock.start();
    Process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%M"), AProgram} + AArguments);
    TTimed Result;
    if (!Process.waitForFinished(-1) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qUtf8Printable(AProgram), Process.readAllStandardError().constData());
        return Result;
    }
    Result.Ms = Clock.elapsed();
    const QList<QByteArray> Lines = Process.readAllStandardError().trimmed().split('\n');
    Result.MaxRssKiB = Lines.isEmpty() ? 0 : Lines.last().trimmed().toLong();
    return Result;
}

// The median of a series of timed runs (wall time and peak memory taken from the same run).
TTimed Median(std::vector<TTimed> ARuns)
{
    if (ARuns.empty())
        return {};
    std::sort(ARuns.begin(), ARuns.end(), [](const TTimed &A, const TTimed &B) { return A.Ms < B.Ms; });
    return ARuns[ARuns.size() / 2];
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
QString LoadAverage()
{
    QFile File(QStringLiteral("/proc/loadavg"));
    if (!File.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> Fields = File.readLine().split(' ');
    return Fields.size() >= 3 ? QString::fromLatin1(Fields[0] + ' ' + Fields[1] + ' ' + Fields[2])
                              : QStringLiteral("unknown");
}

// The zone the program and its anchors run in: the caller's TZ, else the system's zone by name, so that
// find and tree do not look up /etc/localtime again for every date they print (as a user's shell with TZ
// set, or the program itself, does not).
QByteArray ZoneForRuns()
{
    const QByteArray Own = qgetenv("TZ");
    if (!Own.isEmpty())
        return Own;
    const QByteArray System = QTimeZone::systemTimeZoneId();
    return System.isEmpty() ? QByteArrayLiteral("UTC") : System;
}

const char *Verdict(bool AMet) { return AMet ? "met" : "NOT MET"; }

// What the program's own forms do with the tree: scan, filter and preview, timed from the action stamps.
struct TWindowFigures {
    qint64 ScanMs = 0, FilterMs = 0, BuildMs = 0, PreviewMs = 0, LongestPauseMs = 0;
    int Pages = 0;
    bool Ok = false;
};

TWindowFigures RunWindow(const QString &ARoot, const QString &AProfile)
{
    TWindowFigures Figures;
    CreateGlobalInstances();
    ParamManager->SetArguments({});
    CreateApplicationForms();
    if (!FormMain || !FormPreviewFR)
        return Figures;
    LoadProfileFile(AProfile);
    SetRealtimePreview(true);
    FormMain->ShowMainWindow();
    // Let start-up settle (the first, empty report) before the scan is booked.
    QElapsedTimer Settle;
    Settle.start();
    while (Settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    TActionStates &States = *ActionStates;
    const int64_t ReportBefore = States.GenerateReport.Executed();
    Planner->BookAddItems({ARoot});

    // The longest time the event loop did not come round while the report was built.
    QElapsedTimer Beat;
    Beat.start();
    qint64 LastBeat = 0;
    bool Watching = false;
    QTimer Pulse;
    Pulse.setInterval(5);
    QObject::connect(&Pulse, &QTimer::timeout, [&] {
        const qint64 Now = Beat.elapsed();
        if (Watching)
            Figures.LongestPauseMs = std::max(Figures.LongestPauseMs, Now - LastBeat);
        LastBeat = Now;
    });
    Pulse.start();

    QElapsedTimer Limit;
    Limit.start();
    auto Done = [&] {
        return States.AddItems.Executed() > 0 && States.AddItems.Executed() >= States.AddItems.Started() &&
               States.UpdateFilter.Executed() >= States.AddItems.Executed() &&
               States.GenerateReport.Executed() > ReportBefore &&
               States.GenerateReport.Started() >= States.UpdateFilter.Executed() &&
               !States.GenerateReport.IsRunning() && States.ActionToExecute().isEmpty();
    };
    while (!Done() && Limit.elapsed() < 3600 * 1000) {
        Watching = States.AddItems.Executed() >= States.AddItems.Started() && States.AddItems.Executed() > 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    // The preview paints its first screen.
    QCoreApplication::processEvents();
    const qint64 PaintedAt = GetPreciseMSecs();
    Pulse.stop();

    Figures.Ok = Done();
    Figures.ScanMs = States.AddItems.Executed() - States.AddItems.Started();
    Figures.FilterMs = States.UpdateFilter.Executed() - States.UpdateFilter.Started();
    Figures.BuildMs = States.GenerateReport.Executed() - States.GenerateReport.Started();
    Figures.PreviewMs = PaintedAt - States.AddItems.Executed();
    Figures.Pages = FormPreviewFR->frxReport1()->PreviewPages()->Count();

    SetApplicationDestroying(true);
    FreeApplicationForms();
    FreeGlobalInstances();
    SetApplicationDestroying(false);
    return Figures;
}

} // namespace

int main(int argc, char *argv[])
{
    int Files = 100000;
    bool OneFolder = false;
    QString Keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            Files = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--one-folder") == 0)
            OneFolder = true;
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            Keep = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_e2e [--files N] [--one-folder] [--keep FOLDER]\n");
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The program's forms must not read this benchmark's arguments.
    int AppArgc = 1;
    QApplication App(AppArgc, argv);

    QTemporaryDir Temporary;
    if (!Temporary.isValid())
        return 1;
    const QString Work = Keep.isEmpty() ? Temporary.path() : QDir(Keep).absolutePath();
    auto In = [&Work](const char *ARelative) { return Work + QLatin1Char('/') + QLatin1String(ARelative); };
    const QString Root = In("tree"), Two = In("two");
    for (const char *Sub : {"home", "cfg", "data", "two"})
        QDir().mkpath(In(Sub));
    qputenv("HOME", QFile::encodeName(In("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(In("cfg")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(In("data")));
    for (const char *Name : {"two/a.txt", "two/b.txt"}) {
        QFile File(In(Name));
        if (!File.open(QIODevice::WriteOnly) || File.write("ab") != 2)
            return 1;
    }
    std::printf("generating %d files under %s ...\n", Files, qUtf8Printable(Root));
    std::fflush(stdout);
    if (QDir(Root).exists())
        QDir(Root).removeRecursively();
    const int FilesPerFolder = OneFolder ? Files : CFilesPerFolder;
    if (!MakeTree(Root, Files, FilesPerFolder))
        return 1;

    CreateGlobalInstances();
    Profile->SetExportType(expCsv);
    Profile->Columns().Clear();
    for (TFileProperty Kind : {sokName, sokPath, sokSize, sokModificationDate})
        Profile->Columns().Add(Kind);
    const QString ProfileFile = In("list.qnlp");
    if (!Serializer->Save(ProfileFile))
        return 1;
    FreeGlobalInstances();

    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Env.remove(QString::fromLatin1(Name));
    const QByteArray Zone = ZoneForRuns();
    Env.insert(QStringLiteral("TZ"), QString::fromUtf8(Zone));
    const int Runs = Files <= 200000 ? 5 : 3;
    const QStringList FindArguments = {Root, QStringLiteral("-printf"), QStringLiteral("%f;%h;%s;%TY-%Tm-%Td %TT\\n")};
    const QStringList TreeArguments = {QStringLiteral("-a"), QStringLiteral("-s"),         QStringLiteral("-D"),
                                       QStringLiteral("-f"), QStringLiteral("--noreport"), Root};
    const QString Program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillon");
    auto Command = [&](const QString &AFolder, const QString &AExport) {
        return QStringList{AFolder, QStringLiteral("/profilefilename"), ProfileFile, QStringLiteral("/exportfilename"),
                           AExport};
    };
    std::printf("zone for all runs: TZ=%s; load average before: %s\n", Zone.constData(), qUtf8Printable(LoadAverage()));
    std::fflush(stdout);
    Timed(QStringLiteral("find"), FindArguments, Env); // warms the caches
    // The program and its anchors take turns, so a change of the machine's load meets all three alike.
    std::vector<TTimed> FindRuns, TreeRuns, ListingRuns, FixedRuns;
    for (int i = 0; i < Runs; ++i) {
        FindRuns.push_back(Timed(QStringLiteral("find"), FindArguments, Env));
        TreeRuns.push_back(Timed(QStringLiteral("tree"), TreeArguments, Env));
        QFile::remove(In("list.csv"));
        ListingRuns.push_back(Timed(Program, Command(Root, In("list.csv")), Env));
        QFile::remove(In("two.csv"));
        FixedRuns.push_back(Timed(Program, Command(Two, In("two.csv")), Env));
        for (const std::vector<TTimed> *Series : {&FindRuns, &TreeRuns, &ListingRuns, &FixedRuns})
            if (Series->back().Ms < 0)
                return 1;
    }
    const TTimed Find = Median(FindRuns), Tree = Median(TreeRuns), Listing = Median(ListingRuns),
                 Fixed = Median(FixedRuns);
    const QString LoadAfter = LoadAverage();

    const TWindowFigures Window = RunWindow(Root, ProfileFile);

    const double Ratio = double(Listing.Ms) / double(std::max<qint64>(Find.Ms, 1));
    const double TreeRatio = double(Listing.Ms) / double(std::max<qint64>(Tree.Ms, 1));
    const double KiBPerFile = double(Listing.MaxRssKiB) / Files;
    const double FilterShare = double(Window.FilterMs) / double(std::max<qint64>(Window.ScanMs, 1));
    std::printf("\nfiles listed:            %d in %d folders\n", Files, (Files + FilesPerFolder - 1) / FilesPerFolder);
    std::printf("medians of %d runs taken in turn, TZ=%s; load average after the runs: %s\n", Runs, Zone.constData(),
                qUtf8Printable(LoadAfter));
    std::printf("find -printf:            %lld ms\n", static_cast<long long>(Find.Ms));
    std::printf("tree -a -s -D -f:        %lld ms (%.2f x find)\n", static_cast<long long>(Tree.Ms),
                double(Tree.Ms) / double(std::max<qint64>(Find.Ms, 1)));
    std::printf("command mode, CSV:       %lld ms, %.2f x find (goal: at most 2): %s; %.2f x tree (goal: at most 2): "
                "%s\n",
                static_cast<long long>(Listing.Ms), Ratio, Verdict(Ratio <= 2), TreeRatio, Verdict(TreeRatio <= 2));
    std::printf("peak memory:             %ld KiB, %.3f KiB per file (goal: at most 1): %s\n", Listing.MaxRssKiB,
                KiBPerFile, Verdict(KiBPerFile <= 1));
    std::printf("fixed cost (two files):  %lld ms (goal: under 150): %s; %ld KiB (goal: under 40960): %s\n",
                static_cast<long long>(Fixed.Ms), Verdict(Fixed.Ms < 150), Fixed.MaxRssKiB,
                Verdict(Fixed.MaxRssKiB < 40960));
    if (!Window.Ok) {
        std::printf("window:                  the preview did not finish\n");
        return 1;
    }
    std::printf("scan (window):           %lld ms\n", static_cast<long long>(Window.ScanMs));
    std::printf("filter pass:             %lld ms, %.3f of the scan (goal: at most 0.1): %s\n",
                static_cast<long long>(Window.FilterMs), FilterShare, Verdict(FilterShare <= 0.1));
    std::printf("preview report build:    %lld ms (command mode in all: %lld ms)\n",
                static_cast<long long>(Window.BuildMs), static_cast<long long>(Listing.Ms));
    std::printf("scan end to preview:     %lld ms, %d page(s)\n", static_cast<long long>(Window.PreviewMs),
                Window.Pages);
    std::printf("longest event-loop pause while building: %lld ms\n", static_cast<long long>(Window.LongestPauseMs));
    return 0;
}
