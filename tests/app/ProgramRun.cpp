#include "ProgramRun.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

QProcessEnvironment ProgramEnvironment(const QString &ABase, const QString &ALanguage)
{
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LANGUAGE"})
        Env.remove(QString::fromLatin1(Name));
    const QDir Base(ABase);
    Env.insert(QStringLiteral("HOME"), Base.filePath(QStringLiteral("home")));
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Base.filePath(QStringLiteral("cfg")));
    Env.insert(QStringLiteral("XDG_DATA_HOME"), Base.filePath(QStringLiteral("data")));
    Env.insert(QStringLiteral("LANG"), ALanguage);
    return Env;
}

TProgramRun RunProgram(const QStringList &AArguments, const QProcessEnvironment &AEnvironment,
                       const QString &AWorkingFolder)
{
    QProcess Program;
    Program.setProcessEnvironment(AEnvironment);
    if (!AWorkingFolder.isEmpty())
        Program.setWorkingDirectory(AWorkingFolder);
    Program.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon"), AArguments);
    TProgramRun Result;
    if (!Program.waitForFinished(60000)) {
        Program.kill();
        Program.waitForFinished();
        ADD_FAILURE() << "the program did not end by itself";
        return Result;
    }
    Result.ExitCode = Program.exitStatus() == QProcess::NormalExit ? Program.exitCode() : -1;
    Result.StdErr = Program.readAllStandardError();
    Result.StdOut = Program.readAllStandardOutput();
    return Result;
}
