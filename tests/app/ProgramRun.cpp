#include "ProgramRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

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

TProgramRun RunProgram(const QStringList &AArguments, const QProcessEnvironment &AEnvironment)
{
    return RunProgramsTogether({AArguments}, AEnvironment).first();
}

QList<TProgramRun> RunProgramsTogether(const QList<QStringList> &AArguments, const QProcessEnvironment &AEnvironment)
{
    std::vector<std::unique_ptr<QProcess>> Programs;
    for (const QStringList &Arguments : AArguments) {
        Programs.push_back(std::make_unique<QProcess>());
        Programs.back()->setProcessEnvironment(AEnvironment);
        Programs.back()->start(QStringLiteral(QUILLON_BINARY_DIR "/quillon"), Arguments);
    }
    QDeadlineTimer Deadline(60000);
    QList<TProgramRun> Results;
    for (const std::unique_ptr<QProcess> &Program : Programs) {
        TProgramRun Result;
        if (!Program->waitForFinished(int(std::max<qint64>(1, Deadline.remainingTime())))) {
            Program->kill();
            Program->waitForFinished();
            ADD_FAILURE() << "the program did not end by itself";
            Results.append(Result);
            continue;
        }
        Result.ExitCode = Program->exitStatus() == QProcess::NormalExit ? Program->exitCode() : -1;
        Result.StdErr = Program->readAllStandardError();
        Result.StdOut = Program->readAllStandardOutput();
        Results.append(Result);
    }
    return Results;
}
