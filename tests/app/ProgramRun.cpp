/*
 * Helpers for tests that start the built program as a child process. ProgramEnvironment gives a
 * child its own home and XDG folders, with no display and a chosen language. RunProgram and
 * RunProgramsTogether start one or several children at once and collect the exit code and output
 * of each under one shared deadline. SaveFileListProfile writes a CSV profile from the global
 * profile and then puts the global profile back. ExpectEachOnce and
 * ExpectRunsAtOnceToKeepEveryExport find exports by their content, checking that each one lies
 * exactly once in the target folder or the trash. CsvCells splits exported CSV text into lines of
 * cells.
 */
#include "ProgramRun.h"

#include "uColumns.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uSerialization.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

QProcessEnvironment ProgramEnvironment(const QString &ABase, const QString &ALanguage)
{
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // Without the display variables the child cannot reach a screen. LC_ALL and LANGUAGE are
    // removed so that the LANG set below alone decides the locale, since LC_ALL would override it.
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
    // A single run takes the same path as several, so it gets the same deadline and failure
    // handling; one argument list always gives one result, so first() exists.
    return RunProgramsTogether({AArguments}, AEnvironment, AWorkingFolder).first();
}

QList<TProgramRun> RunProgramsTogether(const QList<QStringList> &AArguments, const QProcessEnvironment &AEnvironment,
                                       const QString &AWorkingFolder)
{
    // Every child is started before any is waited on, so the children run at the same time.
    std::vector<std::unique_ptr<QProcess>> Programs;
    for (const QStringList &Arguments : AArguments) {
        Programs.push_back(std::make_unique<QProcess>());
        Programs.back()->setProcessEnvironment(AEnvironment);
        if (!AWorkingFolder.isEmpty())
            Programs.back()->setWorkingDirectory(AWorkingFolder);
        Programs.back()->start(QStringLiteral(QUILLON_BINARY_DIR "/quillon"), Arguments);
    }
    // One 60 s deadline covers all the waits. If the first child takes 50 s, the second gets at
    // most the remaining 10 s. The wait is clamped to at least 1 ms, so a child checked after the
    // deadline still gets a brief wait.
    QDeadlineTimer Deadline(60000);
    QList<TProgramRun> Results;
    for (const std::unique_ptr<QProcess> &Program : Programs) {
        TProgramRun Result;
        if (!Program->waitForFinished(int(std::max<qint64>(1, Deadline.remainingTime())))) {
            // A child still running is killed and reaped. Its entry stays a default TProgramRun,
            // and the failure is recorded without stopping the waits for the other children.
            Program->kill();
            Program->waitForFinished();
            ADD_FAILURE() << "the program did not end by itself";
            Results.append(Result);
            continue;
        }
        // A crashed child is reported as -1, because its exit code means nothing.
        Result.ExitCode = Program->exitStatus() == QProcess::NormalExit ? Program->exitCode() : -1;
        Result.StdErr = Program->readAllStandardError();
        Result.StdOut = Program->readAllStandardOutput();
        Results.append(Result);
    }
    return Results;
}

void ExpectRunsAtOnceToKeepEveryExport(const QString &AFolders, const QString &AProfile, const QStringList &ATargets,
                                       const QByteArray &AOld, const QString &ATrash, int ARuns, int ARounds,
                                       const QProcessEnvironment &AEnvironment)
{
    // The marks start with the old export's content. Each run adds its tag's file name, which
    // appears in the file list of that run's export. Runs are spread over the targets by index:
    // with 3 runs and 2 targets, runs 0 and 2 write to the first target.
    QByteArrayList Marks{AOld};
    for (int Round = 0; Round < ARounds; ++Round) {
        QList<QStringList> Arguments;
        for (int I = 0; I < ARuns; ++I) {
            const QString Tag = QStringLiteral("run %1.%2").arg(Round).arg(I);
            const QDir Folder(AFolders + QLatin1Char('/') + Tag);
            QDir().mkpath(Folder.path());
            QFile Named(Folder.filePath(Tag + QStringLiteral(".txt")));
            EXPECT_TRUE(Named.open(QIODevice::WriteOnly));
            Arguments << QStringList{Folder.path(), QStringLiteral("/profilefilename"), AProfile,
                                     QStringLiteral("/exportfilename"), ATargets.at(I % ATargets.size())};
            Marks << (Tag + QStringLiteral(".txt")).toUtf8();
        }
        for (const TProgramRun &Run : RunProgramsTogether(Arguments, AEnvironment))
            EXPECT_EQ(Run.ExitCode, 0) << Round << Run.StdErr.constData();
    }
    // Only the first target's folder and the trash are searched.
    ExpectEachOnce({QFileInfo(ATargets.first()).path(), ATrash}, Marks);
}

void ExpectEachOnce(const QStringList &AFolders, const QByteArrayList &AMarks)
{
    // Where each lies: nothing is lost, nothing is there twice, and nothing else is beside them.
    QMap<QByteArray, QStringList> Found;
    for (const QString &Folder : AFolders) {
        const QDir Dir(Folder);
        // Hidden and system files count too. Each file is filed under the first mark its content
        // holds, and a file holding no mark is filed under the empty key.
        for (const QString &Name : Dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            QFile File(Dir.filePath(Name));
            const QByteArray Content = File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
            const auto Mark = std::find_if(AMarks.cbegin(), AMarks.cend(),
                                           [&Content](const QByteArray &AMark) { return Content.contains(AMark); });
            Found[Mark != AMarks.cend() ? *Mark : QByteArray()] << Dir.filePath(Name);
        }
    }
    // Zero finds of a mark mean an export was lost, and two mean it is there twice.
    for (const QByteArray &Mark : AMarks)
        EXPECT_EQ(Found.value(Mark).size(), 1)
            << Mark.constData() << ": " << Found.value(Mark).join(u' ').toStdString();
    EXPECT_FALSE(Found.contains(QByteArray())) << Found.value(QByteArray()).join(u' ').toStdString();
}

bool SaveFileListProfile(const QString &AFile, const std::vector<TFileProperty> &AColumns,
                         const std::function<void()> &AChange)
{
    // The global profile is copied aside and restored after saving, so the caller's profile is
    // unchanged whatever Save answers.
    TProfile Saved;
    Saved.Assign(*Profile);
    Profile->SetExportType(expCsv);
    Profile->Columns().Clear();
    for (TFileProperty Column : AColumns)
        Profile->Columns().Add(Column);
    TPeInfoDict &Elements = Profile->PeInfoDict();
    // Every element except the column header and the file rows is switched off, so the export
    // holds a header line and one line per file. AChange runs after this, so it can override any
    // of it.
    for (TPageElement Element : {peTitle, peFolderSummary, peFolderInfo, peHeader, peFooter, peNumbering})
        Elements.Items(Element)->SetChecked(false);
    Elements.Items(peColumnHeader)->SetChecked(true);
    Elements.Items(peFileInfo)->SetChecked(true);
    if (AChange)
        AChange();
    const bool Ok = Serializer->Save(AFile);
    Profile->Assign(Saved);
    return Ok;
}

QList<QStringList> CsvCells(const QString &AText, QChar ASeparator)
{
    // Quoted cells may hold the separator and CR LF, and a doubled quote stands for one quote. A
    // line ends only at CR LF, so text after the last CR LF is not answered, and empty text gives
    // no lines. For example, a;"b""c" followed by CR LF, with ';' as separator, gives one line
    // with the cells a and b"c.
    QList<QStringList> Lines;
    QStringList Cells;
    QString Cell;
    bool Quoted = false;
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const QChar C = AText.at(I);
        if (Quoted) {
            if (C == u'"' && I + 1 < AText.size() && AText.at(I + 1) == u'"')
                Cell += AText.at(++I);
            else if (C == u'"')
                Quoted = false;
            else
                Cell += C;
        } else if (C == u'"') {
            Quoted = true;
        } else if (C == ASeparator) {
            Cells << std::exchange(Cell, QString());
        } else if (C == u'\r' && I + 1 < AText.size() && AText.at(I + 1) == u'\n') {
            Cells << std::exchange(Cell, QString());
            Lines << std::exchange(Cells, QStringList());
            ++I;
        } else {
            Cell += C;
        }
    }
    return Lines;
}
