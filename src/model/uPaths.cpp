/*
 * Builds the folder and file paths the program uses from Qt's standard locations, ending every
 * non-empty folder with "/". GetSystemPaths fills the special folders and falls back to the home
 * folder for the desktop and for app data. GetProgramDataFolder, GetVersionDataFolder and
 * GetPathes derive the program's own locations from AppData. GetLanguageFolder picks a language
 * subfolder below the executable's folder. Each call recomputes from the current environment and
 * creates nothing on disk.
 */
#include "uPaths.h"

#include "QEM.RTL.Translation.h"
#include "uUser.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Appends "/" unless the path is empty or already ends with one, so "/home/u" becomes "/home/u/"
// while "" stays "", and callers can still test emptiness to mean unknown.
QString WithDelimiter(const QString &AFolder)
{
    if (AFolder.isEmpty() || AFolder.endsWith(QLatin1Char('/')))
        return AFolder;
    return AFolder + QLatin1Char('/');
}

} // namespace

QString GetShellFolderPath(QStandardPaths::StandardLocation AFolder)
{
    return WithDelimiter(QStandardPaths::writableLocation(AFolder));
}

void GetSystemPaths(TSystemPaths &APaths)
{
    // Resets every field first, so the fields not set below (SendTo, Recent, History and the rest)
    // are empty rather than left over from an earlier call.
    APaths = TSystemPaths();
    APaths.Desktop = GetShellFolderPath(QStandardPaths::DesktopLocation);
    // A desktop that Qt cannot name, or whose folder does not exist, falls back to the home
    // folder.
    if (APaths.Desktop.isEmpty() || !QDir(APaths.Desktop).exists())
        APaths.Desktop = WithDelimiter(QDir::homePath());
    APaths.StartMenu = GetShellFolderPath(QStandardPaths::ApplicationsLocation);
    APaths.Programs = APaths.StartMenu;
    const QString Config = GetShellFolderPath(QStandardPaths::GenericConfigLocation);
    // The autostart folder lies below the generic config folder, e.g. "/home/u/.config/" gives
    // "/home/u/.config/autostart/"; without a config folder Startup stays empty.
    APaths.Startup = Config.isEmpty() ? QString() : Config + QStringLiteral("autostart/");
    APaths.Personal = GetShellFolderPath(QStandardPaths::DocumentsLocation);
    // Without a configuration folder the program data would land in the working folder.
    APaths.AppData = Config.isEmpty() ? WithDelimiter(QDir::homePath()) + QStringLiteral(".config/") : Config;
    APaths.Fonts = GetShellFolderPath(QStandardPaths::FontsLocation);
    APaths.LocalAppData = GetShellFolderPath(QStandardPaths::GenericDataLocation);
    APaths.TempPath = WithDelimiter(QDir::tempPath());
}

QString GetExeFolder() { return WithDelimiter(QCoreApplication::applicationDirPath()); }

QString GetLanguageFolder()
{
    TLanguageType Language = TLanguageManager::GetSystemLanguageType();
    // A loaded Options object decides. Before it exists, a temporary TOptions is read only to see
    // whether the user chose a language; otherwise the system language stays.
    if (Options) {
        Language = Options->LanguageType();
    } else {
        TOptions Temporary;
        Temporary.Load();
        if (Temporary.LanguageChosen())
            Language = Temporary.LanguageType();
    }
    return GetExeFolder() + QStringLiteral("Languages/") + TLanguageManager::GetLanguageTypeName(Language) +
           QLatin1Char('/');
}

QString GetProgramDataFolder()
{
    TSystemPaths Paths;
    GetSystemPaths(Paths);
    // Recomputes all system paths on each call, e.g. AppData "/home/u/.config/" yields
    // "/home/u/.config/Quillon/".
    return Paths.AppData + QStringLiteral("Quillon/");
}

QString GetVersionDataFolder() { return GetProgramDataFolder() + QLatin1String(SettingsVersion) + QLatin1Char('/'); }

// Only the default profile lies directly in the program data folder. The recent lists and
// favourites lie one level deeper, and the templates follow the language folder, so this may read
// the options file when no options are loaded.
void GetPathes(TPathes &APathes)
{
    const QString ProgramData = GetProgramDataFolder();
    const QString VersionData = GetVersionDataFolder();
    APathes.OfFile.RecentlyUsedProfiles = VersionData + QStringLiteral("RecentlyUsedProfiles.txt");
    APathes.OfFile.RecentlyUsedFolders = VersionData + QStringLiteral("RecentlyUsedFolders.txt");
    APathes.OfFile.DefaultProfile = ProgramData + QStringLiteral("DefaultProfile.qnlp");
    APathes.OfFile.ExplorerFavorites = VersionData + QStringLiteral("ExplorerFavorites.txt");
    APathes.OfFolder.Templates = GetLanguageFolder() + QStringLiteral("Templates/");
}
