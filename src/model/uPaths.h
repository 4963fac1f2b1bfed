#pragma once

// Where things lie: the desktop and other user folders, the program folder, the language folder
// with the help files and template profiles, the program data folder (Options.xml, Settings.xml,
// the default profile, "Folder selection" and "Profiles") and the version data folder below it
// (the recent lists and the folder favourites). Every folder ends with "/"; nothing is created here.

#include <QStandardPaths>
#include <QString>

// The user's special folders; empty where the desktop has no such folder.
struct TSystemPaths {
    QString Desktop;
    QString StartMenu;
    QString Programs;
    QString Startup;
    QString Personal;
    QString AppData;
    QString Fonts;
    QString SendTo;
    QString Recent;
    QString Favorites;
    QString Cookies;
    QString History;
    QString NetHood;
    QString PrintHood;
    QString Templates;
    QString LocalAppData;
    QString WindowsDirectory;
    QString SystemDirectory;
    QString TempPath;
};

struct TPathes {
    struct TFiles {
        QString RecentlyUsedProfiles;
        QString RecentlyUsedFolders;
        QString DefaultProfile;
        QString ExplorerFavorites;
    };
    struct TFolders {
        QString Templates;
    };
    TFiles OfFile;
    TFolders OfFolder;
};

inline constexpr const char *SettingsVersion = "2.2.0";

// The current path of a standard folder with "/" at the end; empty when the desktop does not know it.
QString GetShellFolderPath(QStandardPaths::StandardLocation AFolder);
void GetSystemPaths(TSystemPaths &APaths);
QString GetExeFolder();
// Program folder + "Languages/" + "lngDe" or "lngEn" + "/", for the language of the options (or,
// before they exist, of Options.xml when the user chose one there, else of the system).
QString GetLanguageFolder();
QString GetProgramDataFolder();
QString GetVersionDataFolder();
void GetPathes(TPathes &APathes);
