#pragma once

// The data module: completes start-up (crash-report texts, settings, default profile, options, language,
// media library, first messages, scheduler start), answers the out-of-memory case of the exception
// handling, and keeps the help file in step with the language.

#include "uMessages.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>

class TStyler;

class THttpFileDownloader;

class TdmData : public QObject, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TdmData(QObject *AParent = nullptr);
    ~TdmData() override;

    void OnMessage(const TMsgInfo &AMsg) override;
    void InitializeHelp();
    // The exception event of the crash reporter: answers the out-of-memory case with its box and marks
    // it handled; every other exception is left to the crash reporter.
    bool MadExceptionHandler1Exception(std::exception_ptr AError);

    static void RegisterCrashReportTexts();
    // Desktop + "Quillon Fehlerbericht.txt" (the word translated now, i.e. German at start-up).
    static QString CrashReportFileName();

    // The application's help file (language folder + "help-de.chm" or "help-en.chm").
    QString HelpFile() const { return FHelpFile; }
    // Opens the help file (OpenHelpFile).
    void ShowHelp() const;
    // Opens AFileName with the desktop's viewer; when there is no such file, a box says that the help file is
    // not installed and where it is expected.
    static void OpenHelpFile(const QString &AFileName);

    // The start-up update check's delay after start, in milliseconds.
    static constexpr int UpdateCheckDelay = 2048;
    // The finished event of the start-up update check: announces msgUpdateAvailable when the server offers a
    // newer version; says nothing otherwise, and swallows every exception.
    void UpdateCheckFinished(THttpFileDownloader *ASender);
    // The downloader of the start-up update check.
    THttpFileDownloader *UpdateDownloader() const { return FHttpFile; }
    // The colour styler, made with the data module.
    TStyler *Styler() const { return FStyler.get(); }

private:
    QString FHelpFile;
    THttpFileDownloader *FHttpFile = nullptr;
    std::unique_ptr<TStyler> FStyler;
};

extern TdmData *dmData;

// The out-of-memory text of the exception handling.
extern const char *const COutOfMemoryText;
