#include "uParamManager.h"

#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.Translation.h"
#include "frxExportFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

TParamManager *ParamManager = nullptr;

namespace {

const char *const CNoArguments = "Es wurden keine Parameter angegeben.";
const char *const CProfileMissing = "Die Profildatei %s1 existiert nicht.";
const char *const CProfileIsFolder = "Die Profildatei %s1 ist ein Ordner.";
const char *const CValueMissing = "Dem Schalter %s1 fehlt sein Wert.";
const char *const CSwitchMissing = "Der Schalter %s1 fehlt.";
const char *const CNoFolder = "Es wurde kein Ordner angegeben.";
const char *const CFolderNotFound = "Der Ordner %s1 existiert nicht.";
const char *const CNotAFolder = "%s1 ist kein Ordner und wird übersprungen.";
const char *const CUnknownArgument = "Unbekannter Parameter: %s1";
const char *const CUsage = "Aufruf: quillon <Ordner>[|<Ordner>...] /profilefilename <Profildatei> /exportfilename "
                           "<Exportdatei> [/exportfileexistsoption feOverwrite|feAddNumbering]";
const char *const CUsageWindow =
    "Ohne /profilefilename öffnet Quillon sein Fenster: quillon [<Ordner> ...] oder quillon <Profildatei.qnlp>";

const char *const CCommandModeOnly = "Ohne Bildschirm kann Quillon nur im Befehlsmodus laufen.";

QString Translated(const char *AText, const QString &AParam = QString())
{
    const QString Text = QString::fromUtf8(AText);
    if (!LanguageManager)
        return QString(Text).replace(QLatin1String("%s1"), AParam);
    return AParam.isNull() ? LanguageManager->Get(Text) : LanguageManager->GetWithParam(Text, AParam);
}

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
    FChecked = false;
}

void TParamManager::Reset()
{
    FFolders.clear();
    FProfilePath.clear();
    FExportPath.clear();
    FExportName.clear();
    FExportFileExistsOption = feOverwrite;
    FErrorCode = ecOk;
    FMissingFolders.clear();
    FNotFolders.clear();
    FProblems.clear();
    FHelpRequested = false;
}

void TParamManager::AddProblem(const char *AText, const QString &AParam) { FProblems.append({AText, AParam}); }

bool TParamManager::HelpRequested() const { return FHelpRequested; }

QStringList TParamManager::GetProblems() const
{
    QStringList Result;
    for (const TProblem &Problem : FProblems)
        Result.append(Translated(Problem.Text, Problem.Param));
    return Result;
}

QStringList TParamManager::GetUsage() { return {Translated(CUsage), Translated(CUsageWindow)}; }

QString TParamManager::GetCommandModeOnlyText() { return Translated(CCommandModeOnly); }

QString TParamManager::GetNotAFolderText(const QString &APath) { return Translated(CNotAFolder, APath); }

void TParamManager::CheckPlainProblems(const QStringList &AArgs)
{
    if (AArgs.isEmpty()) {
        AddProblem(CNoArguments);
        return;
    }
    for (const QString &Arg : AArgs) {
        const QString Name = SwitchName(Arg);
        if (Name == QLatin1String("help") || Name == QLatin1String("?")) {
            FHelpRequested = true;
            return;
        }
    }
    for (const QString &Arg : AArgs) {
        if (!SwitchName(Arg).isEmpty()) {
            AddProblem(CSwitchMissing, QStringLiteral("/") + CProfileSwitch);
            return;
        }
    }
    for (const QString &Arg : AArgs)
        if (!Arg.isEmpty() && !QFileInfo::exists(Arg))
            AddProblem(CFolderNotFound, Arg);
}

TParamType TParamManager::CheckParams()
{
    if (FChecked)
        return FParamType;
    FChecked = true;
    const QStringList Args = Arguments();
    Reset();
    TParamType Result = ptNone;
    if (HasSwitchArgument(Args, CProfileSwitch)) {
        Result = ParseSwitches(Args) ? ptCmdMode : ptNone;
        if (Result == ptCmdMode)
            FProblems.clear();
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
    if (!HasSwitchArgument(Args, CProfileSwitch) && Result == ptNone)
        CheckPlainProblems(Args);
    if (Result == ptCmdMode && FExportFileExistsOption == feAddNumbering)
        FExportPath = GetNumberedExportPath(FExportPath);
    FParamType = Result;
    return Result;
}

bool TParamManager::ParseSwitches(const QStringList &AArgs)
{
    FErrorCode = ecInvalidParams;
    int SwitchCount = 0;
    bool HadFolderList = false;
    for (int I = 0; I < AArgs.size(); ++I) {
        const QString &Arg = AArgs[I];
        const QString Name = SwitchName(Arg);
        if (Name.isEmpty()) {
            const QStringList Parts = Arg.split(QLatin1Char('|'));
            // A list holds a path delimiter, or names a folder relative to the working folder ("in").
            if (Arg.contains(QLatin1Char('/')) || Arg.contains(QLatin1Char('\\')) ||
                std::any_of(Parts.begin(), Parts.end(), IsExistingFolder)) {
                HadFolderList = true;
                for (const QString &Part : Parts) {
                    const QString Folder = QDir::cleanPath(Part);
                    if (IsExistingFolder(Folder))
                        FFolders.append(Folder);
                    else if (IsExistingFile(Folder))
                        FNotFolders.append(Folder);
                    else if (!Folder.isEmpty())
                        FMissingFolders.append(Folder);
                }
                FErrorCode = ecOk;
            } else {
                FErrorCode = ecInvalidParams;
                AddProblem(CUnknownArgument, Arg);
            }
        } else if (!IsValueSwitch(Name)) {
            ++SwitchCount;
            FErrorCode = ecHelp;
        } else {
            ++SwitchCount;
            // A path switch without its value (or with an empty one) would run command mode on an empty path.
            if (I + 1 >= AArgs.size() || (AArgs[I + 1].isEmpty() && Name != COptionSwitch)) {
                FErrorCode = ecInvalidParams;
                AddProblem(CValueMissing, Arg);
                break;
            }
            const QString Value = AArgs[++I];
            if (Name == CProfileSwitch) {
                if (IsExistingFile(Value)) {
                    FProfilePath = Value;
                    FErrorCode = ecOk;
                } else {
                    FErrorCode = ecInvalidParams;
                    AddProblem(IsExistingFolder(Value) ? CProfileIsFolder : CProfileMissing, Value);
                }
            } else if (Name == CExportSwitch) {
                FExportPath = Value;
                FExportName = Value;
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
    FHelpRequested = FErrorCode == ecHelp;
    if (FErrorCode == ecOk) {
        if (!HasSwitchArgument(AArgs, CExportSwitch))
            AddProblem(CSwitchMissing, QStringLiteral("/") + CExportSwitch);
        if (FFolders.isEmpty() && !HadFolderList)
            AddProblem(CNoFolder);
        else if (FFolders.isEmpty()) {
            for (const QString &Folder : std::as_const(FMissingFolders))
                AddProblem(CFolderNotFound, Folder);
            for (const QString &File : std::as_const(FNotFolders))
                AddProblem(CNotAFolder, File);
        }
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
    for (qint64 N = 1;; ++N) {
        const QString Candidate = TfrxExportFile::NumberedName(AExportPath, N);
        if (!FileOrFolderExists(Candidate))
            return Candidate;
    }
}

void CreateParamManager()
{
    if (LanguageManager)
        for (const char *Text :
             {CNoArguments, CProfileMissing, CProfileIsFolder, CValueMissing, CSwitchMissing, CNoFolder,
              CFolderNotFound, CNotAFolder, CUnknownArgument, CUsage, CUsageWindow, CCommandModeOnly})
            LanguageManager->Add(QString::fromUtf8(Text));
    ParamManager = new TParamManager();
}

void FreeParamManager()
{
    delete ParamManager;
    ParamManager = nullptr;
}
