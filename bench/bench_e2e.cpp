// End-to-end benchmark: the built program in command mode over 100,000 files in 1,000 folders, exported
// to CSV with name, path, size and modification date columns, against `find` printing the same fields.
// Prints both times, the ratio and the program's peak memory per listed file.

#include "QEM.RTL.FileProperties.h"
#include "uColumns.h"
#include "uGlobals.h"
#include "uProfile.h"
#include "uSerialization.h"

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

constexpr int CFolders = 1000;
constexpr int CFilesPerFolder = 100;

bool MakeTree(const QString &ARoot)
{
    for (int Folder = 0; Folder < CFolders; ++Folder) {
        const QString Path = ARoot + QStringLiteral("/p%1/f%2").arg(Folder / 100).arg(Folder, 3, 10, QLatin1Char('0'));
        if (!QDir().mkpath(Path))
            return false;
        const QByteArray Base = QFile::encodeName(Path) + "/file";
        for (int I = 0; I < CFilesPerFolder; ++I) {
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

// Runs a program and answers its wall time in ms (-1 on failure); AMaxRssKiB from /usr/bin/time.
qint64 Timed(const QString &AProgram, const QStringList &AArguments, const QProcessEnvironment &AEnv,
             long *AMaxRssKiB = nullptr)
{
    QProcess Process;
    Process.setProcessEnvironment(AEnv);
    Process.setStandardOutputFile(QProcess::nullDevice());
    QStringList Arguments = AArguments;
    QString Program = AProgram;
    if (AMaxRssKiB) {
        Arguments.prepend(AProgram);
        Arguments.prepend(QStringLiteral("%M"));
        Arguments.prepend(QStringLiteral("-f"));
        Program = QStringLiteral("/usr/bin/time");
    }
    QElapsedTimer Clock;
    Clock.start();
    Process.start(Program, Arguments);
    if (!Process.waitForFinished(600000) || Process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qUtf8Printable(AProgram), Process.readAllStandardError().constData());
        return -1;
    }
    const qint64 Elapsed = Clock.elapsed();
    if (AMaxRssKiB) {
        const QList<QByteArray> Lines = Process.readAllStandardError().trimmed().split('\n');
        *AMaxRssKiB = Lines.isEmpty() ? 0 : Lines.last().trimmed().toLong();
    }
    return Elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication App(argc, argv);
    QTemporaryDir Dir;
    if (!Dir.isValid())
        return 1;
    const QString Root = Dir.filePath(QStringLiteral("tree"));
    for (const char *Sub : {"home", "cfg", "data"})
        QDir().mkpath(Dir.filePath(QString::fromLatin1(Sub)));
    qputenv("HOME", QFile::encodeName(Dir.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("cfg"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("data"))));
    if (!MakeTree(Root))
        return 1;

    CreateGlobalInstances();
    Profile->SetExportType(expCsv);
    Profile->Columns().Clear();
    for (TFileProperty Kind : {sokName, sokPath, sokSize, sokModificationDate})
        Profile->Columns().Add(Kind);
    const QString ProfileFile = Dir.filePath(QStringLiteral("list.qnlp"));
    if (!Serializer->Save(ProfileFile))
        return 1;
    FreeGlobalInstances();

    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.remove(QStringLiteral("DISPLAY"));
    Env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QStringList FindArguments = {Root, QStringLiteral("-printf"), QStringLiteral("%f;%h;%s;%TY-%Tm-%Td\\n")};
    Timed(QStringLiteral("find"), FindArguments, Env); // warm the caches
    const qint64 Find = Timed(QStringLiteral("find"), FindArguments, Env);
    long MaxRss = 0;
    const qint64 Program = Timed(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon"),
                                 {Root, QStringLiteral("/profilefilename"), ProfileFile,
                                  QStringLiteral("/exportfilename"), Dir.filePath(QStringLiteral("list.csv"))},
                                 Env, &MaxRss);
    if (Find < 0 || Program < 0)
        return 1;
    const int Files = CFolders * CFilesPerFolder;
    std::printf("files: %d\nfind: %lld ms\nquillon: %lld ms\nratio: %.1f (goal: at most 10)\n", Files,
                static_cast<long long>(Find), static_cast<long long>(Program),
                double(Program) / double(std::max<qint64>(Find, 1)));
    std::printf("peak memory: %ld KiB, %.2f KiB per file (goal: at most 2 KiB)\n", MaxRss, double(MaxRss) / Files);
    return 0;
}
