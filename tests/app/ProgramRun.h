#pragma once

// Runs the built program as a user would run it from a script (command mode), beside the test process.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The test process's environment without a display and with the user's folders under ABase: "home" as the
// home folder, "cfg" for the settings and "data" for the data (the trash among it); texts in ALanguage.
QProcessEnvironment ProgramEnvironment(const QString &ABase, const QString &ALanguage = QStringLiteral("de_DE.UTF-8"));

struct TProgramRun {
    int ExitCode = -1; // -1 when the program crashed or did not end
    QByteArray StdErr;
    QByteArray StdOut;
};

// Runs the program with AArguments in AEnvironment. A run that does not end within a minute is killed and
// fails the test.
TProgramRun RunProgram(const QStringList &AArguments, const QProcessEnvironment &AEnvironment);
// Starts one run per argument list at once and waits for all of them, each as RunProgram does.
QList<TProgramRun> RunProgramsTogether(const QList<QStringList> &AArguments, const QProcessEnvironment &AEnvironment);
