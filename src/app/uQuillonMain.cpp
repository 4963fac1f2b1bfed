#include "uQuillonMain.h"

#include "QEM.RTL.AppState.h"
#include "uGlobals.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace {

// Text from the file system and the terminal is UTF-8; keep the C library in step with Qt.
void EnsureUtf8CType()
{
    std::setlocale(LC_ALL, "");
    const char *Codeset = nl_langinfo(CODESET);
    if (!Codeset || std::strcmp(Codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Without a display the program still runs (command mode): Qt's offscreen platform stands in.
void ChooseOffscreenWithoutDisplay()
{
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    const char *X = std::getenv("DISPLAY");
    const char *W = std::getenv("WAYLAND_DISPLAY");
    if ((!X || !*X) && (!W || !*W))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace

int QuillonMain(int argc, char *argv[])
{
    EnsureUtf8CType();
    ChooseOffscreenWithoutDisplay();

    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));

    CreateGlobalInstances();

    // Until the main window exists the program starts its units, runs the event loop briefly and ends.
    QTimer::singleShot(0, &App, &QCoreApplication::quit);
    const int ExitCode = QApplication::exec();

    SetApplicationDestroying(true);
    FreeGlobalInstances();
    return ExitCode;
}
