#pragma once

// The program's command line. Either a plain list (folders to scan, files, one profile to open) or the
// switch form of command mode, which applies a profile to folders and exports the report without a
// window:  <folder list> /profilefilename <profile> /exportfilename <file> [/exportfileexistsoption <opt>]
//
// A switch is an argument that is exactly "/" or "-" followed by one of the switch names (letter case
// counts). The argument after a value switch is its value, as it stands, so absolute paths keep their
// leading "/". Any other argument of the switch form that holds a path delimiter, or names an existing folder
// relative to the working folder, is a folder list, split at "|"; each folder path is cleaned, which lets the
// batch script put a "/" before the quoted list ("//a|/b" names /a and /b).

#include <QList>
#include <QString>
#include <QStringList>

enum TExportFileExistsOption { feNone, feOverwrite, feAddNumbering };
enum TErrorCode { ecOk, ecInvalidParams, ecFolderListEmpty, ecHelp };
enum TParamType { ptNone, ptFolderList, ptFileList, ptProfile, ptCmdMode };

class TParamManager {
public:
    TParamManager();

    // Classifies the command line, fills the fields below and keeps the result in ParamType. The line is
    // read once: later calls answer that result, so a run keeps the mode it started in when a folder it
    // names goes away while it runs. SetArguments makes the next call read the new line.
    TParamType CheckParams();
    // The first command-line argument, unchanged.
    QString GetProfileFileName() const;

    const QStringList &Folders() const { return FFolders; }
    QString ProfilePath() const { return FProfilePath; }
    // The export switch's value, or in feAddNumbering mode its first free numbered form.
    QString ExportPath() const { return FExportPath; }
    // The export switch's value as it stands; in feAddNumbering mode the export claims the first numbered
    // form of it that is free when the file is complete.
    QString ExportName() const { return FExportName; }
    TExportFileExistsOption ExportFileExistsOption() const { return FExportFileExistsOption; }
    TErrorCode ErrorCode() const { return FErrorCode; }
    TParamType ParamType() const { return FParamType; }
    // The folders of the folder lists that do not exist; command mode goes on without them.
    const QStringList &MissingFolders() const { return FMissingFolders; }
    // The paths of the folder lists that name something other than a folder (a file); skipped as well.
    const QStringList &NotFolders() const { return FNotFolders; }

    // Whether the line asks for help ("/help" or "/?"): as the switch form's last switch, or anywhere in a
    // line without the profile switch.
    bool HelpRequested() const;
    // Why the line is not command mode, one translated text per problem; empty in command mode, for a help
    // request, and for a plain line that names only existing folders, files or one profile.
    QStringList GetProblems() const;
    // How the program is called, translated, one text per line.
    static QStringList GetUsage();
    // That a line which is not command mode cannot run without a display, translated.
    static QString GetCommandModeOnlyText();
    // That APath is no folder and is skipped, translated.
    static QString GetNotAFolderText(const QString &APath);

    // The arguments without the program itself; by default those of the running application.
    QStringList Arguments() const;
    void SetArguments(const QStringList &AArguments);

    // "dir/name(n).ext" for n = 1, 2, ...: the first such path that does not exist.
    static QString GetNumberedExportPath(const QString &AExportPath);

private:
    struct TProblem {
        const char *Text;
        QString Param;
    };

    bool ParseSwitches(const QStringList &AArgs);
    void CheckPlainProblems(const QStringList &AArgs);
    void AddProblem(const char *AText, const QString &AParam = QString());
    void Reset();

    QStringList FFolders;
    QString FProfilePath;
    QString FExportPath;
    QString FExportName;
    TExportFileExistsOption FExportFileExistsOption = feOverwrite;
    TErrorCode FErrorCode = ecOk;
    TParamType FParamType = ptNone;
    QStringList FMissingFolders;
    QStringList FNotFolders;
    QList<TProblem> FProblems;
    bool FHelpRequested = false;
    QStringList FArguments;
    bool FArgumentsSet = false;
    bool FChecked = false;
};

extern TParamManager *ParamManager;

// Registers the texts of the command line, then creates ParamManager.
void CreateParamManager();
void FreeParamManager();
