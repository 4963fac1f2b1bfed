// The test runner's main: a pinned, headless environment and one QApplication before any test.

#include "GuardedApplication.h"
#include "QEM.RTL.AppState.h"
#include "uGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace {

void SetDefault(const char *AName, const char *AValue)
{
    if (!std::getenv(AName))
        setenv(AName, AValue, 1);
}

// HOME and the XDG folders point into one fresh folder under the temporary folder, so tests never
// touch the user's files and the trash lives on the same file system as the test files.
std::string GTestRoot;

void PinHomeFolders()
{
    std::string Template = QDir::tempPath().toStdString() + "/quillon-test-XXXXXX";
    char *Root = mkdtemp(Template.data());
    if (!Root)
        return;
    const std::string Base = Root;
    GTestRoot = Base;
    for (const char *Sub : {"/home", "/home/.config", "/home/.local", "/home/.local/share", "/runtime"})
        QDir().mkpath(QString::fromStdString(Base + Sub));
    setenv("HOME", (Base + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Base + "/home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (Base + "/home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Base + "/runtime").c_str(), 1);
    QFile::setPermissions(QString::fromStdString(Base + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "Europe/Berlin", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LANGUAGE");
    SetDefault("QT_FONT_DPI", "96");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    tzset();
    std::setlocale(LC_ALL, "");
    const char *Codeset = nl_langinfo(CODESET);
    if (!Codeset || std::strcmp(Codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    PinHomeFolders();

    ::testing::InitGoogleTest(&argc, argv);
    // The program's own application object, so exceptions leaving an event reach the crash reporter here too.
    TGuardedApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    CreateGlobalInstances();
    const int Result = RUN_ALL_TESTS();
    SetApplicationDestroying(true);
    FreeGlobalInstances();
    if (!GTestRoot.empty())
        QDir(QString::fromStdString(GTestRoot)).removeRecursively();
    return Result;
}
