/*
 * Checks the path helpers. The program and version data folders and the file paths from GetPathes
 * lie under XDG_CONFIG_HOME, GetSystemPaths gives the system folders, and the language folder
 * comes from the global Options or, before Options exist, from Options.xml in the program data
 * folder. TWithoutOptions clears the global Options pointer for one scope and puts it back when
 * destroyed, so later tests see the options again.
 */
#include "uPaths.h"

#include "uUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// std::getenv gives null for an unset variable, which becomes an empty QString; the test's first
// assertion turns that into a failure.
QString Env(const char *AName) { return QString::fromLocal8Bit(std::getenv(AName)); }

// Takes the global options away for one test, as before they are created at start-up.
struct TWithoutOptions {
    // Keeps the current pointer before clearing it, so the destructor can put it back even when a
    // test fails partway.
    TWithoutOptions() : Saved(Options) { Options = nullptr; }
    ~TWithoutOptions() { Options = Saved; }
    TOptions *Saved;
};

} // namespace

TEST(Paths, FoldersLieInTheConfigurationFolder)
{
    // The test runner points XDG_CONFIG_HOME at a fresh folder.
    const QString Config = Env("XDG_CONFIG_HOME");
    ASSERT_FALSE(Config.isEmpty());
    EXPECT_EQ(GetProgramDataFolder(), Config + "/Quillon/");
    // The version folder lies inside the program data folder.
    EXPECT_EQ(GetVersionDataFolder(), Config + "/Quillon/2.2.0/");
    EXPECT_EQ(GetExeFolder(), QCoreApplication::applicationDirPath() + "/");

    TPathes Pathes;
    GetPathes(Pathes);
    EXPECT_EQ(Pathes.OfFile.RecentlyUsedProfiles, Config + "/Quillon/2.2.0/RecentlyUsedProfiles.txt");
    EXPECT_EQ(Pathes.OfFile.RecentlyUsedFolders, Config + "/Quillon/2.2.0/RecentlyUsedFolders.txt");
    EXPECT_EQ(Pathes.OfFile.ExplorerFavorites, Config + "/Quillon/2.2.0/ExplorerFavorites.txt");
    // The default profile lies in the program data folder itself, not in the version folder.
    EXPECT_EQ(Pathes.OfFile.DefaultProfile, Config + "/Quillon/DefaultProfile.qnlp");
    // Nothing is created here.
    EXPECT_FALSE(QDir(GetVersionDataFolder()).exists());

    TSystemPaths System;
    GetSystemPaths(System);
    EXPECT_EQ(System.AppData, Config + "/");
    EXPECT_EQ(System.TempPath, QDir::tempPath() + "/");
    EXPECT_TRUE(QDir(System.Desktop).exists()) << System.Desktop.toStdString();
    // Every folder that is set ends in '/', so callers can append a file name directly.
    for (const QString &Folder : {System.Desktop, System.Personal, System.Fonts, System.Startup, System.TempPath})
        EXPECT_TRUE(Folder.isEmpty() || Folder.endsWith('/')) << Folder.toStdString();
    EXPECT_EQ(System.WindowsDirectory, "");
}

TEST(Paths, LanguageFolderFollowsTheOptions)
{
    ASSERT_NE(Options, nullptr);
    const TLanguageType Saved = Options->LanguageType();
    // The template folder follows the language at once; the saved language is set back at the end
    // so later tests are not affected.
    Options->SetLanguageType(lngEn);
    TPathes Pathes;
    GetPathes(Pathes);
    EXPECT_EQ(Pathes.OfFolder.Templates, GetExeFolder() + "Languages/lngEn/Templates/");
    Options->SetLanguageType(lngDe);
    EXPECT_EQ(GetLanguageFolder(), GetExeFolder() + "Languages/lngDe/");
    Options->SetLanguageType(Saved);
}

TEST(Paths, LanguageFolderBeforeTheOptionsExistReadsOptionsXml)
{
    const QString System = TLanguageManager::GetLanguageTypeName(TLanguageManager::GetSystemLanguageType());
    // Other is whichever of German and English the system does not use, so the test can tell which
    // of the two was read.
    const QString Other = System == "lngDe" ? "lngEn" : "lngDe";
    TWithoutOptions Scope;
    // Without Options, and before the file is written, the system language decides.
    EXPECT_EQ(GetLanguageFolder(), GetExeFolder() + "Languages/" + System + "/");

    const QString FileName = GetProgramDataFolder() + "Options.xml";
    // The folder is created here because the path helpers do not create it.
    QDir().mkpath(GetProgramDataFolder());
    for (const bool Chosen : {true, false}) {
        QFile File(FileName);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A minimal file that holds only the two values the language lookup reads.
        File.write(("<Options><General><LanguageType>" + Other + "</LanguageType><LanguageChosen>" +
                    (Chosen ? "True" : "False") + "</LanguageChosen></General></Options>")
                       .toUtf8());
        File.close();
        // A language the user never chose does not count: the system's holds.
        EXPECT_EQ(GetLanguageFolder(), GetExeFolder() + "Languages/" + (Chosen ? Other : System) + "/");
    }
    // Removed so that later reads fall back to the system language again.
    QFile::remove(FileName);
}
