#pragma once

// Runs the built program as a user would run it from a script (command mode), beside the test process.

#include "QEM.RTL.FileProperties.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The test process's environment without a display and with the user's folders under ABase: "home" as the
// home folder, "cfg" for the settings and "data" for the data (the trash among it); texts in ALanguage.
QProcessEnvironment ProgramEnvironment(const QString &ABase, const QString &ALanguage = QStringLiteral("de_DE.UTF-8"));

struct TProgramRun {
    int ExitCode = -1; // -1 when the program crashed or did not end
    QByteArray StdErr;
    QByteArray StdOut;
};

// Runs the program with AArguments in AEnvironment, in AWorkingFolder when one is given. A run that does not end
// within a minute is killed and fails the test.
TProgramRun RunProgram(const QStringList &AArguments, const QProcessEnvironment &AEnvironment,
                       const QString &AWorkingFolder = QString());
// Starts one run per argument list at once and waits for all of them, each as RunProgram does.
QList<TProgramRun> RunProgramsTogether(const QList<QStringList> &AArguments, const QProcessEnvironment &AEnvironment,
                                       const QString &AWorkingFolder = QString());

// Runs ARuns programs at once, ARounds times over, each exporting with the CSV profile AProfile a folder of its own
// that is made under AFolders and holds one file named for the run ("run R.I.txt"), and expects every run to end
// with 0. ATargets are spellings of one file that the file system takes for the same (in one folder, maybe spelled
// in several ways too); the runs take them in turn. Then expects every export and the file AOld stood at the target
// before (its content) to lie exactly once in the first target's folder or in ATrash, and nothing else there.
void ExpectRunsAtOnceToKeepEveryExport(const QString &AFolders, const QString &AProfile, const QStringList &ATargets,
                                       const QByteArray &AOld, const QString &ATrash, int ARuns, int ARounds,
                                       const QProcessEnvironment &AEnvironment);

// Expects each of AMarks in exactly one file of AFolders (the files whose content holds it), and no file there that
// holds none.
void ExpectEachOnce(const QStringList &AFolders, const QByteArrayList &AMarks);

// Saves a CSV profile into AFile with the program's own serializer: the columns AColumns, the column header and the
// file rows only (no title, folder rows, summaries, header, footer or numbering); AChange may change it further
// before it is saved. The profile in memory is left as it was. False when it could not be saved.
bool SaveFileListProfile(const QString &AFile, const std::vector<TFileProperty> &AColumns,
                         const std::function<void()> &AChange = {});

// The cells of each line of a CSV text the program wrote: lines end with CR LF, cells are split at ASeparator
// outside double quotes, and a doubled quote inside them is one quote.
QList<QStringList> CsvCells(const QString &AText, QChar ASeparator = u';');
