#include "uParamManager.h"

#include "QEM.RTL.IO.Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

TParamManager *ParamManager = nullptr;

namespace {

const QString CProfileSwitch = QStringLiteral("profilefilename");
const QString CExportSwitch = QStringLiteral("exportfilename");
const QString COptionSwitch = QStringLiteral("exportfileexistsoption");

// The switch name of an argument that is exactly "/name" or "-name", else an empty text.
QString SwitchName(const QString &AArg)
{
    if (AArg.size() < 2 || (AArg[0] != QLatin1Char('/') && AArg[0] != QLatin1Char('-')))
        return QString();
    const QString Name = AArg.mid(1);
    if (Name == CProfileSwitch || Name == CExportSwitch || Name == COptionSwitch || Name == QLatin1String("help") ||
        Name == QLatin1String("?"))
        return Name;
    return QString();
}

bool IsValueSwitch(const QString &AName)
{
    return AName == CProfileSwitch || AName == CExportSwitch || AName == COptionSwitch;
}

bool HasSwitchArgument(const QStringList &AArgs, const QString &AName)
{
    return AArgs.contains(QLatin1Char('/') + AName) || AArgs.contains(QLatin1Char('-') + AName);
}

bool IsExistingFile(const QString &APath)
{
    const QFileInfo Info(APath);
    return !APath.isEmpty() && Info.exists() && !Info.isDir();
}

bool IsExistingFolder(const QString &APath) { return !APath.isEmpty() && QFileInfo(APath).isDir(); }

} // namespace

TParamManager::TParamManager() = default;

QStringList TParamManager::Arguments() const
{
    if (FArgumentsSet)
        return FArguments;
    return QCoreApplication::arguments().mid(1);
}

void TParamManager::SetArguments(const QStringList &AArguments)
{
    FArguments = AArguments;
    FArgumentsSet = true;
}

void TParamManager::Reset()
{
    FFolders.clear();
    FProfilePath.clear();
    FExportPath.clear();
    FExportFileExistsOption = feOverwrite;
    FErrorCode = ecOk;
}

TParamType TParamManager::CheckParams()
{
    const QStringList Args = Arguments();
    Reset();
    TParamType Result = ptNone;
    if (HasSwitchArgument(Args, CProfileSwitch)) {
        Result = ParseSwitches(Args) ? ptCmdMode : ptNone;
    } else if (Args.size() == 1 && Args[0].endsWith(QLatin1String(".qnlp"), Qt::CaseInsensitive)) {
        Result = ptProfile;
    } else if (std::any_of(Args.begin(), Args.end(), IsExistingFile)) {
        Result = ptFileList;
    } else {
        QStringList NonEmpty;
        bool AllFolders = true;
        for (const QString &Arg : Args) {
            if (Arg.isEmpty())
                continue;
            if (!IsExistingFolder(Arg)) {
                AllFolders = false;
                break;
            }
            NonEmpty.append(Arg);
        }
        if (AllFolders) {
            FFolders = NonEmpty;
            if (!FFolders.isEmpty())
                Result = ptFolderList;
        }
    }
    if (Result == ptCmdMode && FExportFileExistsOption == feAddNumbering)
        FExportPath = GetNumberedExportPath(FExportPath);
    FParamType = Result;
    return Result;
}

bool TParamManager::ParseSwitches(const QStringList &AArgs)
{
    FErrorCode = ecInvalidParams;
    int SwitchCount = 0;
    for (int I = 0; I < AArgs.size(); ++I) {
        const QString &Arg = AArgs[I];
        const QString Name = SwitchName(Arg);
        if (Name.isEmpty()) {
            if (Arg.contains(QLatin1Char('/')) || Arg.contains(QLatin1Char('\\'))) {
                for (const QString &Part : Arg.split(QLatin1Char('|'))) {
                    const QString Folder = QDir::cleanPath(Part);
                    if (IsExistingFolder(Folder))
                        FFolders.append(Folder);
                }
                FErrorCode = ecOk;
            } else {
                FErrorCode = ecInvalidParams;
            }
        } else if (!IsValueSwitch(Name)) {
            ++SwitchCount;
            FErrorCode = ecHelp;
        } else {
            ++SwitchCount;
            if (I + 1 >= AArgs.size()) {
                // A value switch without its value would run command mode on an empty path.
                FErrorCode = ecInvalidParams;
                break;
            }
            const QString Value = AArgs[++I];
            if (Name == CProfileSwitch) {
                if (IsExistingFile(Value)) {
                    FProfilePath = Value;
                    FErrorCode = ecOk;
                } else {
                    FErrorCode = ecInvalidParams;
                }
            } else if (Name == CExportSwitch) {
                FExportPath = Value;
                FErrorCode = ecOk;
            } else {
                FExportFileExistsOption =
                    Value.endsWith(QLatin1String("AddNumbering"), Qt::CaseInsensitive) ? feAddNumbering : feOverwrite;
                FErrorCode = ecOk;
            }
        }
        if (FErrorCode == ecInvalidParams)
            break;
    }
    return SwitchCount > 0 && HasSwitchArgument(AArgs, CProfileSwitch) && HasSwitchArgument(AArgs, CExportSwitch) &&
           !FFolders.isEmpty() && FErrorCode == ecOk;
}

QString TParamManager::GetProfileFileName() const
{
    const QStringList Args = Arguments();
    return Args.isEmpty() ? QString() : Args.first();
}

QString TParamManager::GetNumberedExportPath(const QString &AExportPath)
{
    const int Slash = AExportPath.lastIndexOf(QLatin1Char('/'));
    const QString Folder = AExportPath.left(Slash + 1);
    const QString FileName = AExportPath.mid(Slash + 1);
    const int Dot = FileName.lastIndexOf(QLatin1Char('.'));
    const QString Base = Dot < 0 ? FileName : FileName.left(Dot);
    const QString Ext = Dot < 0 ? QString() : FileName.mid(Dot);
    for (qint64 N = 1;; ++N) {
        const QString Candidate = Folder + Base + QLatin1Char('(') + QString::number(N) + QLatin1Char(')') + Ext;
        if (!FileOrFolderExists(Candidate))
            return Candidate;
    }
}

void CreateParamManager() { ParamManager = new TParamManager(); }

void FreeParamManager()
{
    delete ParamManager;
    ParamManager = nullptr;
}
