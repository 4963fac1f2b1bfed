// Writes the template profiles into a languages folder (resources/Languages of the source tree, or the
// folder given), one set per language, and ends.
// Usage: quillon_make_templates [languages-folder]

#include "TemplateProfiles.h"
#include "uGlobals.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // The user's own options and settings must not reach the files: the run gets empty folders of its own.
    QTemporaryDir Home;
    for (const char *Name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(Name, Home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    CreateGlobalInstances();
    const QString Folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUILLON_SOURCE_DIR "/resources/Languages");
    QString Error;
    const bool Written = WriteTemplateProfiles(Folder, &Error);
    FreeGlobalInstances();
    if (!Written) {
        std::fprintf(stderr, "%s\n", qPrintable(Error));
        return 1;
    }
    std::printf("Templates written into %s\n", qPrintable(Folder));
    return 0;
}
