// Scan benchmark: 100,000 files in 1,000 folders under a temporary folder, scanned and filtered in
// process with file-system values only, against `find DIR -printf '%p %s %T@\n'` on the same tree.
// Prints the scan time, the ratio to find and the peak memory per entry.

#include "uActionHandler.h"
#include "uGlobals.h"
#include "uProfile.h"
#include "uSources.h"
#include "uUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The 1,000 folders with 100 files each give the 100,000 entries; MakeTree puts 100 folders under
// each of ten parents (Folder / 100).
constexpr int CFolders = 1000;
constexpr int CFilesPerFolder = 100;

// A /proc/self/status value in KiB.
long StatusKiB(const char *AKey)
{
    QFile File(QStringLiteral("/proc/self/status"));
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    // Looks for the line that starts with the key, removes the key and takes the first word, which
    // is the number before "kB": "VmRSS:   12345 kB" gives 12345. A file that cannot be opened, or
    // a key that is not found, gives 0.
    for (const QByteArray &Line : File.readAll().split('\n'))
        if (Line.startsWith(AKey))
            return Line.mid(qsizetype(strlen(AKey))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Folders f000 ... f999 spread over ten parents, so the walk goes two levels deep.
bool MakeTree(const QString &ARoot)
{
    for (int Folder = 0; Folder < CFolders; ++Folder) {
        const QString Path =
            ARoot + QStringLiteral("/p%1/f%2").arg(Folder / 100).arg(Folder, 3, 10, QLatin1Char('0'));
        if (!QDir().mkpath(Path))
            return false;
        const QByteArray Base = QFile::encodeName(Path) + "/file";
        for (int I = 0; I < CFilesPerFolder; ++I) {
            const QByteArray Name = Base + QByteArray::number(I) + ".txt";
            const int Fd = ::open(Name.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (Fd < 0)
                return false;
            // Sizes cycle from 0 to 6 bytes: file12 gets 5 bytes. A size of 0 writes nothing, and
            // 0 == 0 still passes the check.
            const QByteArray Data(I % 7, 'x');
            if (::write(Fd, Data.constData(), size_t(Data.size())) != Data.size()) {
                ::close(Fd);
                return false;
            }
            ::close(Fd);
        }
    }
    return true;
}

double TimeFind(const QString &ARoot)
{
    QProcess Find;
    // Discarding find's output means the time covers find's walk and printing, not reading the
    // output in this process.
    Find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer Timer;
    Timer.start();
    Find.start(QStringLiteral("find"), {ARoot, QStringLiteral("-printf"), QStringLiteral("%p %s %T@\\n")});
    // Passing -1 waits with no timeout.
    Find.waitForFinished(-1);
    return double(Timer.nsecsElapsed()) / 1e9;
}

bool Idle()
{
    // The scheduler counts as idle only when no action is due, none is running and none is queued
    // next.
    return ActionStates->ActionToExecute().isEmpty() && !ActionHandler->GetRunningAction() &&
           !ActionHandler->GetNextAction();
}

} // namespace

int main(int argc, char **argv)
{
    // The last argument 0 keeps any platform the caller already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    if (!Dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString Root = Dir.path() + QStringLiteral("/tree");
    std::printf("Generating %d files in %d folders under %s ...\n", CFolders * CFilesPerFolder, CFolders,
                qPrintable(Root));
    std::fflush(stdout);
    if (!MakeTree(Root)) {
        std::fprintf(stderr, "could not create the tree\n");
        return 1;
    }

    // The global instances must exist before the options, receivers and ticks below use them.
    // FreeGlobalInstances releases them at the end.
    CreateGlobalInstances();
    Options->SetReadMetadata(false);
    // Nobody builds a report here: serve that action so the scheduler can become idle.
    struct TReport final : IReadStateInfo {
        void OnStateChanged() override
        {
            if (ActionStates->ActionToExecute() == ActionStates->GenerateReport.Description()) {
                ActionStates->GenerateReport.MarkAsStarted();
                ActionStates->GenerateReport.MarkAsExecuted();
            }
        }
    } Report;
    ActionHandler->AddReceiver(&Report);
    // Ticking until idle lets the scan timing start from a quiet scheduler.
    while (!Idle())
        ActionHandler->TimerTick();

    TimeFind(Root); // warm the caches for both
    const double FindSeconds = TimeFind(Root);

    const long RssBefore = StatusKiB("VmRSS:");
    QElapsedTimer Timer;
    Timer.start();
    Planner->BookAddItems({Root});
    // Ticks until the booked add needs an update or the scan has begun. One more tick follows
    // before the wait.
    while (!ActionStates->AddItems.NeedsUpdate() && !Planner->IsScanning())
        ActionHandler->TimerTick();
    ActionHandler->TimerTick();
    // ULONG_MAX waits without a limit, so ScanSeconds also covers the ticks above.
    Planner->WaitForScan(ULONG_MAX);
    const double ScanSeconds = double(Timer.nsecsElapsed()) / 1e9;
    Timer.restart();
    // The ticks that remain until idle, including filtering, are timed separately as
    // FilterSeconds.
    while (!Idle())
        ActionHandler->TimerTick();
    const double FilterSeconds = double(Timer.nsecsElapsed()) / 1e9;
    const long PeakAfter = StatusKiB("VmHWM:");

    const long Entries = SourceInfoRoot->ContentInfo().Count();
    const size_t Listed = Profile->Filter().FilterInfo().ValidItems().size();
    const double Ratio = FindSeconds > 0 ? ScanSeconds / FindSeconds : 0;
    // The rise from the resident size to the peak, spread over the entries. For example, a rise
    // from 100,000 KiB to 200,000 KiB over 100,000 entries gives 1024 bytes. Zero entries give 0
    // instead of a division.
    const double BytesPerEntry = Entries > 0 ? double(PeakAfter - RssBefore) * 1024.0 / double(Entries) : 0;

    std::printf("entries scanned:      %ld (%zu folders listed after filtering)\n", Entries, Listed);
    std::printf("find:                 %.3f s\n", FindSeconds);
    std::printf("scan:                 %.3f s\n", ScanSeconds);
    std::printf("filter:               %.3f s\n", FilterSeconds);
    std::printf("scan / find:          %.2f (goal <= 2)\n", Ratio);
    std::printf("peak memory / entry:  %.0f bytes (goal <= 1024; peak %ld KiB, before scan %ld KiB)\n",
                BytesPerEntry, PeakAfter, RssBefore);

    // The receiver is removed before the globals it was added to are freed.
    ActionHandler->RemoveReceiver(&Report);
    FreeGlobalInstances();
    return 0;
}
