#pragma once

// The crash reporter: every exception that nobody else handled ends here. It first asks the
// application's exception event (which may answer it, e.g. the out-of-memory box), then appends a
// report to the report file and offers the crash dialog. Fatal signals and std::terminate write a
// short report with async-signal-safe calls only and end the process as the signal would.

#include <QString>

#include <exception>
#include <functional>

struct TCrashDialogTexts {
    QString Message;
    QString SendButton;
    QString ShowButton;
    QString ContinueButton;
    QString RestartButton;
    QString CloseButton;
};

enum TCrashChoice { ccSend, ccShow, ccContinue, ccRestart, ccClose };

// Shows the crash dialog and performs what it offers; replaceable so tests can answer it.
class ICrashDialogService {
public:
    virtual ~ICrashDialogService() = default;
    virtual TCrashChoice ShowCrashDialog(const TCrashDialogTexts &ATexts) = 0;
    // Opens the report file (send: in a mail, show: with its default program).
    virtual void SendReport(const QString &AFileName, const QString &ASubject, const QString &ABody) = 0;
    virtual void ShowReport(const QString &AFileName) = 0;
    // Restart and close end the process; tests replace them.
    virtual void Restart() = 0;
    virtual void Close() = 0;
};

class TCrashReporter {
public:
    // Answers true when it handled the exception: no report, no dialog.
    using TExceptionEvent = std::function<bool(std::exception_ptr)>;

    // Installs the std::terminate handler and the handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and
    // SIGABRT (on an alternate stack). Call once, on the main thread, early at start-up.
    static void InstallFatalHandlers();

    static void SetReportFileName(const QString &AFileName);
    static QString ReportFileName();
    static void SetDialogTexts(const TCrashDialogTexts &ATexts);
    static TCrashDialogTexts DialogTexts();
    static void SetMailTexts(const QString &ASubject, const QString &ABody);
    static void SetExceptionEvent(TExceptionEvent AEvent);

    // Without a display nobody can answer the dialog: the report goes to standard error as well and the
    // program ends with exit code 1.
    static void SetInteractive(bool AValue);
    static bool Interactive();

    // The entry for every caught exception that escaped its handler (event dispatch, scheduler).
    static void HandleException(std::exception_ptr AError);

    // The text appended to the report file for this exception.
    static QString BuildReport(std::exception_ptr AError);
    // Appends the report to the report file; false when it could not be written.
    static bool WriteReport(const QString &AReport);

    // Replaces the dialog service (not owned) and returns the previous one; null restores the default.
    static ICrashDialogService *SetDialogService(ICrashDialogService *AService);

    // Text of the exception's class and message, e.g. "std::runtime_error: disk full".
    static QString DescribeException(std::exception_ptr AError);
};
