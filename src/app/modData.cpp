/*
 * Sets up the data module at start-up: it wires the crash reporter's texts, report file and
 * exception event, and makes the styler. It then loads settings and the default profile,
 * initialises the application and may start a delayed update check. The help file's path is set
 * again on each language change that reaches OnMessage. The destructor undoes the registrations in
 * the opposite direction and resets the dmData pointer only if it still points here.
 */
#include "modData.h"

#include "CrashReporter.h"
#include "QEM.RTL.App.Version.h"
#include "QEM.RTL.Client.Connections.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "uPaths.h"
#include "uStartUpSteps.h"
#include "uStyler.h"
#include "uUser.h"

#include <QDir>
#include <QFileInfo>

#include <new>

TdmData *dmData = nullptr;

const char *const COutOfMemoryText =
    "Der verfügbare bzw. maximal adressierbare Arbeitsspeicher ist nicht ausreichend für die Anzahl der "
    "auszugebenden Objekte. Versuchen Sie, die Anzahl auf unter 70.000 zu reduzieren.";

namespace {

const char *const CCrashMessage = "Im Programm ist ein Fehler aufgetreten. Bitte senden Sie uns den Fehlerbericht, "
                                  "damit wir den Fehler schnellstmöglich beheben können!";
const char *const CSend = "Fehlerbericht senden";
const char *const CShow = "Fehlerbericht zeigen";
const char *const CRestart = "Programm neustarten";
const char *const CContinue = "Anwendung fortsetzen";
const char *const CClose = "Programm beenden";
const char *const CReport = "Fehlerbericht";
const char *const CMailBody = "Anbei erhalten Sie den Fehlerbericht als Anhang.";
const char *const CHelpMissing = "Die Hilfedatei ist nicht installiert. Sie wird hier erwartet: %s1";

// Translates a German key through the language manager; the keys must be registered first, as
// RegisterCrashReportTexts does.
QString Tr(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

} // namespace

void TdmData::RegisterCrashReportTexts()
{
    for (const char *Text :
         {CCrashMessage, CSend, CShow, CRestart, CContinue, CClose, CReport, CMailBody, COutOfMemoryText})
        LanguageManager->Add(QString::fromUtf8(Text));
}

QString TdmData::CrashReportFileName()
{
    TSystemPaths Paths;
    GetSystemPaths(Paths);
    // Desktop is joined straight to the name, with no separator added here.
    return Paths.Desktop + QStringLiteral("Quillon ") + Tr(CReport) + QStringLiteral(".txt");
}

TdmData::TdmData(QObject *AParent) : QObject(AParent)
{
    setObjectName(QStringLiteral("dmData"));
    // dmData points at this module from the start of construction until the destructor resets it.
    dmData = this;
    TCrashReporter::SetExceptionEvent(
        [this](std::exception_ptr AError) { return MadExceptionHandler1Exception(AError); });

    RegisterCrashReportTexts();
    LanguageManager->Add(QString::fromUtf8(CHelpMissing));
    FStyler = std::make_unique<TStyler>();
    InitStyler();
    // Fixed now, before the language file is read, and never translated again.
    TCrashReporter::SetReportFileName(CrashReportFileName());
    TCrashReporter::SetDialogTexts({Tr(CCrashMessage), Tr(CSend), Tr(CShow), Tr(CContinue), Tr(CRestart), Tr(CClose)});
    TCrashReporter::SetMailTexts(Tr(CReport), Tr(CMailBody));
    // The module is added as a receiver before settings load and application start, so a
    // msgLanguageChanged sent during them already reaches OnMessage.
    Messenger->AddReceiver(this);
    LoadSettingsAndDefaultProfile();
    InitApplication();
    // Also in command mode: the check is silent unless a newer version is found.
    FHttpFile = new THttpFileDownloader(this);
    // The download waits UpdateCheckDelay, 2048 ms, and then calls UpdateCheckFinished with the
    // downloader.
    if (Options->CheckForUpdates())
        FHttpFile->DownloadFile(THttpFileDownloader::UpdateInfoUrl(), UpdateCheckDelay,
                                [this](THttpFileDownloader *ASender) { UpdateCheckFinished(ASender); });
}

TdmData::~TdmData()
{
    // A check still under way ends here, without reporting back.
    delete FHttpFile;
    FHttpFile = nullptr;
    if (Messenger)
        Messenger->RemoveReceiver(this);
    // After this the crash reporter no longer calls into the module.
    TCrashReporter::SetExceptionEvent(nullptr);
    if (dmData == this)
        dmData = nullptr;
}

void TdmData::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgLanguageChanged)
        InitializeHelp();
}

void TdmData::ShowHelp() const { OpenHelpFile(FHelpFile); }

void TdmData::OpenHelpFile(const QString &AFileName)
{
    // isFile is false both for a missing path and for a directory; either case shows the box, with
    // %s1 filled by the path in native separators.
    if (QFileInfo(AFileName).isFile())
        ExecuteFile(AFileName);
    else
        ShowMessageDlg(
            LanguageManager->GetWithParam(QString::fromUtf8(CHelpMissing), QDir::toNativeSeparators(AFileName)),
            mtInformation);
}

void TdmData::UpdateCheckFinished(THttpFileDownloader *ASender)
{
    try {
        if (IsNewerVersionOffered(ASender->Content()))
            Messenger->InformReceivers(msgUpdateAvailable);
    } catch (...) {
    }
}

void TdmData::InitializeHelp()
{
    // lngEn picks the English help; every other language falls back to the German file.
    FHelpFile = GetLanguageFolder() +
                (Options->LanguageType() == lngEn ? QStringLiteral("help-en.chm") : QStringLiteral("help-de.chm"));
}

bool TdmData::MadExceptionHandler1Exception(std::exception_ptr AError)
{
    try {
        // Rethrowing the stored exception is how its type is tested; only std::bad_alloc is
        // answered here.
        std::rethrow_exception(AError);
    } catch (const std::bad_alloc &) {
        ShowMessageDlg(Tr(COutOfMemoryText), mtError);
        return true;
    } catch (...) {
    }
    return false;
}
