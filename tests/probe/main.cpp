// Exports given bytes to a file the way every writer does, for tests that must stop, starve or race a real process:
//   quillon_commit_probe TARGET replace|trash|numbered BYTES [--kill STEP] [--hold STEP] [--kind N] [--tag TEXT]
//                        [--locks FOLDER]...
// writes BYTES bytes ("x" repeated), then TEXT, and commits them. With --kill STEP (create, sync, trashinfo, trashold,
// trashcopy, linknew, replace) the process kills itself with SIGKILL just before that step. With --hold STEP it prints
// "held" on standard output just before that step and goes on once its standard input has ended, so a test can keep it
// at that step (from trashinfo on it holds the turn at the target's folder). With --kind N the calls that name files
// answer as the file system FileSystemKinds()[N] does. With --locks FOLDER, given once or more, the turns' locks lie in
// these folders, taken in that order, apart from those of every other process. Prints the name the file took on
// standard output; on failure the error on standard error, then on a line of its own the reason the process gives for a
// full disk (so a test can look for it whatever the language), and exits 1.

#include "FileSystemKinds.h"
#include "QEM.RTL.IO.NameLock.h"
#include "frxExportFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() < 4)
        return 2;
    const QString Mode = Args[2];
    const TfrxExportFile::TReplaceMode ReplaceMode = Mode == QLatin1String("trash")      ? TfrxExportFile::rmTrashOld
                                                     : Mode == QLatin1String("numbered") ? TfrxExportFile::rmNumbered
                                                                                         : TfrxExportFile::rmReplace;
    const QStringList Steps = {QStringLiteral("create"),   QStringLiteral("sync"),      QStringLiteral("trashinfo"),
                               QStringLiteral("trashold"), QStringLiteral("trashcopy"), QStringLiteral("linknew"),
                               QStringLiteral("replace")};
    int KillBefore = -1;
    int HoldBefore = -1;
    TNameLockSettings LockSettings;
    std::unique_ptr<TFileSystemKindCalls> Kind;
    QByteArray Tag;
    for (qsizetype I = 4; I + 1 < Args.size(); I += 2) {
        if (Args[I] == QLatin1String("--kill"))
            KillBefore = int(Steps.indexOf(Args[I + 1]));
        else if (Args[I] == QLatin1String("--hold"))
            HoldBefore = int(Steps.indexOf(Args[I + 1]));
        else if (Args[I] == QLatin1String("--locks"))
            LockSettings.Places << QFile::encodeName(Args[I + 1]);
        else if (Args[I] == QLatin1String("--kind"))
            Kind = std::make_unique<TFileSystemKindCalls>(FileSystemKinds().at(size_t(Args[I + 1].toInt())));
        else if (Args[I] == QLatin1String("--tag"))
            Tag = Args[I + 1].toUtf8();
        else
            return 2;
    }
    std::optional<TNameLockSettingsOverride> Locks;
    if (!LockSettings.Places.isEmpty())
        Locks.emplace(LockSettings);
    TfrxExportFile File;
    File.SetStepHook([KillBefore, HoldBefore](TfrxExportFile::TStep AStep) {
        if (int(AStep) == KillBefore)
            std::raise(SIGKILL);
        if (int(AStep) == HoldBefore) {
            std::printf("held\n");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
        }
        return 0;
    });
    try {
        File.Open(Args[1], QString(), nullptr, ReplaceMode);
        File.Write(QByteArray(Args[3].toLongLong(), 'x') + Tag);
        File.Commit();
    } catch (const std::exception &E) {
        std::fprintf(stderr, "%s\n%s\n", E.what(), qPrintable(qt_error_string(ENOSPC)));
        return 1;
    }
    std::printf("%s\n", qPrintable(File.FileName()));
    return 0;
}
