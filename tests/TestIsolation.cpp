#include "TestIsolation.h"

#include "CrashReporter.h"
#include "FileDialogService.h"
#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.AppState.h"
#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "uGlobals.h"
#include "uQuillonMain.h"
#include "uSources.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

QString GRoot;

QString HomeFolder() { return GRoot + QStringLiteral("/home"); }

// The home tree the program finds at start: empty configuration and data folders.
void MakeHomeFolders()
{
    for (const char *Sub : {"/.config", "/.local/share"})
        QDir().mkpath(HomeFolder() + QLatin1String(Sub));
}

// Liberation (the metric twins of Arial, Times New Roman and Courier New) and the DejaVu fonts of
// fonts-dejavu-core, and for characters those lack Droid Sans Fallback (CJK), NanumGothic (Hangul) and the Noto
// faces of the South and Southeast Asian scripts and of Ethiopic and Tibetan, nothing else: the widths the tests
// expect come from these files, and a machine with more fonts (fonts-dejavu-extra, a user's own) must not change
// which face a family resolves to. The aliases are the ones the desktop's configuration makes.
QByteArray FontConfiguration(const QString &ACacheFolder)
{
    QByteArray Xml = "<?xml version=\"1.0\"?>\n"
                     "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                     "<fontconfig>\n"
                     "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
                     "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                     "  <dir>/usr/share/fonts/truetype/droid</dir>\n"
                     "  <dir>/usr/share/fonts/truetype/noto</dir>\n"
                     "  <dir>/usr/share/fonts/truetype/nanum</dir>\n"
                     "  <selectfont>\n"
                     "    <rejectfont><glob>/usr/share/fonts/truetype/dejavu/*</glob></rejectfont>\n"
                     "    <rejectfont><glob>/usr/share/fonts/truetype/noto/*</glob></rejectfont>\n"
                     "    <rejectfont><glob>/usr/share/fonts/truetype/nanum/*</glob></rejectfont>\n"
                     "    <acceptfont>\n";
    for (const char *Face :
         {"dejavu/DejaVuSans", "dejavu/DejaVuSans-Bold", "dejavu/DejaVuSansMono", "dejavu/DejaVuSansMono-Bold",
          "dejavu/DejaVuSerif", "dejavu/DejaVuSerif-Bold", "noto/NotoSansDevanagari-Regular",
          "noto/NotoSansDevanagari-Bold", "noto/NotoSansThai-Regular", "noto/NotoSansThai-Bold", "nanum/NanumGothic",
          "nanum/NanumGothicBold"})
        Xml += QByteArray("      <glob>/usr/share/fonts/truetype/") + Face + ".ttf</glob>\n";
    for (const char *Script : {"Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu", "Kannada", "Malayalam",
                               "Sinhala", "Lao", "Khmer", "Myanmar", "Ethiopic"})
        Xml += QByteArray("      <glob>/usr/share/fonts/truetype/noto/NotoSans") + Script + "-Regular.ttf</glob>\n";
    Xml += "      <glob>/usr/share/fonts/truetype/noto/NotoSerifTibetan-Regular.ttf</glob>\n";
    Xml += "    </acceptfont>\n"
           "  </selectfont>\n";
    // Our own cache first (written when the system's is missing or stale), then the system's (read only).
    Xml += "  <cachedir>" + ACacheFolder.toUtf8() +
           "</cachedir>\n"
           "  <cachedir>/var/cache/fontconfig</cachedir>\n";
    const struct {
        const char *Family, *Twin;
    } Twins[] = {
        {"Arial", "Liberation Sans"},  {"Helvetica", "Liberation Sans"},   {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"}, {"Courier New", "Liberation Mono"}, {"Courier", "Liberation Mono"}};
    for (const auto &T : Twins)
        Xml += QByteArray("  <alias binding=\"same\"><family>") + T.Family + "</family><accept><family>" + T.Twin +
               "</family></accept></alias>\n";
    const struct {
        const char *Generic, *Family;
    } Generics[] = {{"sans-serif", "DejaVu Sans"}, {"serif", "DejaVu Serif"}, {"monospace", "DejaVu Sans Mono"}};
    for (const auto &G : Generics)
        Xml += QByteArray("  <alias><family>") + G.Generic + "</family><prefer><family>" + G.Family +
               "</family></prefer></alias>\n";
    // A family nobody has falls back to the sans-serif face.
    Xml += "  <match target=\"pattern\">\n"
           "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>sans-serif</string></test>\n"
           "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>serif</string></test>\n"
           "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>monospace</string></test>\n"
           "    <edit name=\"family\" mode=\"append_last\"><string>sans-serif</string></edit>\n"
           "  </match>\n"
           "</fontconfig>\n";
    return Xml;
}

void PinFonts()
{
    const QString Folder = GRoot + QStringLiteral("/fontconfig");
    QDir().mkpath(Folder + QStringLiteral("/cache"));
    const QString FileName = Folder + QStringLiteral("/fonts.conf");
    QFile File(FileName);
    if (File.open(QIODevice::WriteOnly))
        File.write(FontConfiguration(Folder + QStringLiteral("/cache")));
    setenv("FONTCONFIG_FILE", QFile::encodeName(FileName).constData(), 1);
    unsetenv("FONTCONFIG_PATH");
    unsetenv("FONTCONFIG_SYSROOT");
}

// Every LC_* variable goes, so LANG alone decides every category.
void PinLocale()
{
    std::vector<std::string> Names;
    for (char **Entry = environ; *Entry; ++Entry)
        if (std::strncmp(*Entry, "LC_", 3) == 0)
            Names.emplace_back(*Entry, std::strcspn(*Entry, "="));
    for (const std::string &Name : Names)
        unsetenv(Name.c_str());
    unsetenv("LANGUAGE");
    setenv("LANG", "de_DE.UTF-8", 1);
}

void PinScreen()
{
    const char *ChildScreens = std::getenv(ChildScreensVariable);
    const std::string Platform =
        ChildScreens && *ChildScreens ? std::string("offscreen:configfile=") + ChildScreens : std::string("offscreen");
    setenv("QT_QPA_PLATFORM", Platform.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_FONT_DPI", "96", 1);
    const char *ChildScale = std::getenv(ChildScaleFactorVariable);
    setenv("QT_SCALE_FACTOR", ChildScale && *ChildScale ? ChildScale : "1", 1);
    for (const char *Name :
         {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_FONT_DPI_OVERRIDE"})
        unsetenv(Name);
}

// HOME and the XDG folders point into the run's folder, so tests never touch the user's files and the
// trash lives on the same file system as the test files.
void PinHomeFolders()
{
    MakeHomeFolders();
    QDir().mkpath(GRoot + QStringLiteral("/runtime"));
    setenv("HOME", QFile::encodeName(HomeFolder()).constData(), 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(HomeFolder() + QStringLiteral("/.config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(HomeFolder() + QStringLiteral("/.local/share")).constData(), 1);
    setenv("XDG_CACHE_HOME", QFile::encodeName(HomeFolder() + QStringLiteral("/.cache")).constData(), 1);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(GRoot + QStringLiteral("/runtime")).constData(), 1);
    QFile::setPermissions(GRoot + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A box or crash dialog that no test answers would wait forever offscreen: it fails the test that opened
// it and takes its default answer. Tests that mean to answer one put their own service in place.
struct TUnexpectedBoxes final : IMessageBoxService {
    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        ADD_FAILURE() << "unexpected message box: " << ARequest.Caption.toStdString() << ": "
                      << ARequest.Text.toStdString();
        return ARequest.DefaultButton ? ARequest.DefaultButton : idOk;
    }
};

struct TUnexpectedCrashDialogs final : ICrashDialogService {
    TCrashChoice ShowCrashDialog(const TCrashDialogTexts &ATexts) override
    {
        ADD_FAILURE() << "unexpected crash dialog: " << ATexts.Message.toStdString();
        return ccContinue;
    }
    void SendReport(const QString &, const QString &, const QString &) override {}
    void ShowReport(const QString &) override {}
    void Restart() override { ADD_FAILURE() << "the crash dialog restarted the program"; }
    void Close() override { ADD_FAILURE() << "the crash dialog closed the program"; }
};

struct TUnexpectedFileDialogs final : IFileDialogService {
    QStringList ShowFileDialog(const TFileDialogRequest &ARequest) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << ARequest.Caption.toStdString();
        return {};
    }
};

TUnexpectedBoxes GUnexpectedBoxes;
TUnexpectedFileDialogs GUnexpectedFileDialogs;
TUnexpectedCrashDialogs GUnexpectedCrashDialogs;

// The crash reporter's settings as the test main left them.
QString GCrashReportFileName;
TCrashDialogTexts GCrashDialogTexts;

QStringList BuildFolderEntries()
{
    return QDir(QStringLiteral(QUILLON_BINARY_DIR)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// QCoreApplication::exit called while no QCoreApplication::exec runs leaves its request behind: every
// later dialog or event loop would return at once. True when such a request was pending; it is gone then.
bool TakePendingQuit()
{
    QEventLoop Probe;
    QTimer::singleShot(0, &Probe, [&Probe] { Probe.exit(0); });
    if (Probe.exec() != -1)
        return false;
    // Only the application's own loop clears the request, on its way in and out.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return true;
}

class TIsolationListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        FBuildFolder = BuildFolderEntries();
        ResetProgramState();
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // The test's objects are gone; their deferred deletions must not run inside the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (QWidget *Modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog is still open: " << Modal->metaObject()->className() << " \""
                          << Modal->windowTitle().toStdString() << "\"";
            Modal->close();
            Modal->hide();
        }
        if (TakePendingQuit())
            ADD_FAILURE() << "QCoreApplication::exit was called while no QCoreApplication::exec ran: run the "
                             "code that ends the program inside the application's loop";
        const QStringList Now = BuildFolderEntries();
        for (const QString &Entry : Now)
            if (!FBuildFolder.contains(Entry))
                ADD_FAILURE() << "the test wrote into the build folder: " << Entry.toStdString();
    }

private:
    QStringList FBuildFolder;
};

} // namespace

void PinTestEnvironment()
{
    std::string Template = QDir::tempPath().toStdString() + "/quillon-test-XXXXXX";
    if (char *Root = mkdtemp(Template.data()))
        GRoot = QFile::decodeName(Root);
    else
        GRoot = QDir::tempPath();
    // Temporary files of the tests go into the run's folder too, so a run that is killed leaves one folder.
    QDir().mkpath(GRoot + QStringLiteral("/tmp"));
    setenv("TMPDIR", QFile::encodeName(GRoot + QStringLiteral("/tmp")).constData(), 1);
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    PinLocale();
    PinScreen();
    PinFonts();
    PinHomeFolders();
}

QString TestRoot() { return GRoot; }

void RemoveTestRoot()
{
    if (!GRoot.isEmpty() && GRoot != QDir::tempPath())
        QDir(GRoot).removeRecursively();
}

void ResetProgramState()
{
    SetApplicationDestroying(true);
    FreeApplicationForms();
    SetApplicationDestroying(false);
    FreeGlobalInstances();

    // Options, settings, profile history and trash live in the home folder.
    QDir(HomeFolder()).removeRecursively();
    MakeHomeFolders();

    SetMessageBoxService(&GUnexpectedBoxes);
    SetFileDialogService(&GUnexpectedFileDialogs);
    SetNoDisplayMode(false);
    TCrashReporter::SetDialogService(&GUnexpectedCrashDialogs);
    TCrashReporter::SetInteractive(true);
    TCrashReporter::SetReportFileName(GCrashReportFileName);
    TCrashReporter::SetDialogTexts(GCrashDialogTexts);
    TCrashReporter::SetMailTexts(QString(), QString());
    TCrashReporter::SetExceptionEvent(nullptr);
    SetShellOpener(nullptr);
    SetPixelsPerInchOverride(0);
    SetPreciseClockSource({});
    SetScanSeam({});
    SetBookingSeam({});
    InitFormatSettings(QLocale::system());

    CreateGlobalInstances();
}

void InstallTestIsolation()
{
    GCrashReportFileName = TCrashReporter::ReportFileName();
    GCrashDialogTexts = TCrashReporter::DialogTexts();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TIsolationListener);
}
