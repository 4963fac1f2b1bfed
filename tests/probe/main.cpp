// Exports given bytes to a file the way every writer does, for tests that must stop or starve a real process:
//   quillon_commit_probe TARGET replace|trash|numbered BYTES [STEP]
// writes BYTES bytes ("x" repeated) and commits them. With STEP (create, sync, trashinfo, trashold, linknew,
// replace) the process kills itself with SIGKILL just before that step. Prints the name the file took on standard
// output; on failure the error on standard error, then on a line of its own the reason the process gives for a
// full disk (so a test can look for it whatever the language), and exits 1.

#include "frxExportFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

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
    const QStringList Steps = {QStringLiteral("create"),   QStringLiteral("sync"),    QStringLiteral("trashinfo"),
                               QStringLiteral("trashold"), QStringLiteral("linknew"), QStringLiteral("replace")};
    const int KillBefore = Args.size() > 4 ? int(Steps.indexOf(Args[4])) : -1;
    TfrxExportFile File;
    File.SetStepHook([KillBefore](TfrxExportFile::TStep AStep) {
        if (int(AStep) == KillBefore)
            std::raise(SIGKILL);
        return 0;
    });
    try {
        File.Open(Args[1], QString(), nullptr, ReplaceMode);
        File.Write(QByteArray(Args[3].toLongLong(), 'x'));
        File.Commit();
    } catch (const std::exception &E) {
        std::fprintf(stderr, "%s\n%s\n", E.what(), qPrintable(qt_error_string(ENOSPC)));
        return 1;
    }
    std::printf("%s\n", qPrintable(File.FileName()));
    return 0;
}
