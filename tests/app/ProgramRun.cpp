#include "ProgramRun.h"

#include "uColumns.h"
#include "uPeInfoDict.h"
#include "uProfile.h"
#include "uSerialization.h"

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

TProgramRun RunProgram(const QStringList &AArguments, const QProcessEnvironment &AEnvironment)
{
    QProcess Program;
    Program.setProcessEnvironment(AEnvironment);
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

bool SaveFileListProfile(const QString &AFile, const std::vector<TFileProperty> &AColumns,
                         const std::function<void()> &AChange)
{
    TProfile Saved;
    Saved.Assign(*Profile);
    Profile->SetExportType(expCsv);
    Profile->Columns().Clear();
    for (TFileProperty Column : AColumns)
        Profile->Columns().Add(Column);
    TPeInfoDict &Elements = Profile->PeInfoDict();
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
