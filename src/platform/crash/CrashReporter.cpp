/*
 * Reports crashes in two ways. Fatal signals reach FatalSignalHandler, which runs on its own stack
 * and touches only fixed buffers that PrepareSignalBuffers filled beforehand; it writes with open,
 * write and close, then raises the signal again with its default action. An exception passed to
 * HandleException goes first to an optional event. If the event does not take it, it becomes a
 * text report appended to the report file, followed, on the main thread in interactive mode, by a
 * dialog loop through the replaceable ICrashDialogService. std::terminate goes to
 * TerminateHandler, which writes a report and aborts. GLock guards the settings that other threads
 * share.
 */
#include "CrashReporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

// What the fatal handlers need is kept in fixed buffers, prepared outside the handlers, so the handlers
// themselves only open, write and close.
char GSignalFileName[4096] = {0};
// Program name, version and command line, written at the top of each signal report; the handler
// only copies it out.
char GSignalHeader[8192] = {0};
// A separate stack lets the handler run even when the fault has used up the thread's own stack.
alignas(16) char GAltStack[64 * 1024];
const int GFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Guards the strings and the event below; the signal handler never takes it.
QMutex GLock;
QString GFileName;
TCrashDialogTexts GTexts;
QString GMailSubject;
QString GMailBody;
TCrashReporter::TExceptionEvent GEvent;
// When false, HandleException writes the report to stderr and exits instead of showing a dialog.
std::atomic<bool> GInteractive{true};
// Set while a dialog loop runs, so a nested HandleException does not open a second one.
std::atomic<bool> GInHandler{false};

class TDefaultCrashDialogService : public ICrashDialogService {
public:
    TCrashChoice ShowCrashDialog(const TCrashDialogTexts &ATexts) override
    {
        QMessageBox Box;
        Box.setIcon(QMessageBox::Critical);
        Box.setWindowTitle(QCoreApplication::applicationName());
        Box.setText(ATexts.Message);
        QPushButton *Send = Box.addButton(ATexts.SendButton, QMessageBox::ActionRole);
        QPushButton *Show = Box.addButton(ATexts.ShowButton, QMessageBox::ActionRole);
        QPushButton *Continue = Box.addButton(ATexts.ContinueButton, QMessageBox::AcceptRole);
        QPushButton *Restart = Box.addButton(ATexts.RestartButton, QMessageBox::ActionRole);
        QPushButton *Close = Box.addButton(ATexts.CloseButton, QMessageBox::RejectRole);
        // Continue is both default and escape, so Enter, Escape and closing the box all continue;
        // an unknown click also falls through to ccContinue.
        Box.setDefaultButton(Continue);
        Box.setEscapeButton(Continue);
        Box.exec();
        QAbstractButton *Clicked = Box.clickedButton();
        if (Clicked == Send)
            return ccSend;
        if (Clicked == Show)
            return ccShow;
        if (Clicked == Restart)
            return ccRestart;
        if (Clicked == Close)
            return ccClose;
        return ccContinue;
    }

    // Opens a mailto URL whose query holds the subject, the body and an attach item naming the
    // report file.
    void SendReport(const QString &AFileName, const QString &ASubject, const QString &ABody) override
    {
        QUrl Mail(QStringLiteral("mailto:"));
        QUrlQuery Query;
        Query.addQueryItem(QStringLiteral("subject"), ASubject);
        Query.addQueryItem(QStringLiteral("body"), ABody);
        Query.addQueryItem(QStringLiteral("attach"), AFileName);
        Mail.setQuery(Query);
        QDesktopServices::openUrl(Mail);
    }

    void ShowReport(const QString &AFileName) override { QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName)); }

    void Restart() override
    {
        // The arguments are passed on without the program name. _exit skips destructors and atexit
        // handlers, so the C streams are flushed by hand first.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        std::fflush(nullptr);
        _exit(1);
    }

    void Close() override
    {
        std::fflush(nullptr);
        _exit(1);
    }
};

TDefaultCrashDialogService GDefaultService;
ICrashDialogService *GService = &GDefaultService;

QString Demangle(const char *AName)
{
    int Status = 0;
    char *Plain = abi::__cxa_demangle(AName, nullptr, nullptr, &Status);
    // A name that does not demangle is returned as it stands; the buffer is freed only when one
    // was given.
    if (Status != 0 || !Plain)
        return QString::fromUtf8(AName);
    QString Result = QString::fromUtf8(Plain);
    std::free(Plain);
    return Result;
}

// "binary(_ZN3Foo3barEv+0x12) [0x...]" with the symbol made readable.
QString DemangleFrame(const char *AFrame)
{
    QString Frame = QString::fromUtf8(AFrame);
    // In "app(_ZN3Foo3barEv+0x12) [0x400]" the text between "(" and "+" is demangled; "app(+0x12)"
    // has Plus equal to Open+1 and stays unchanged.
    const qsizetype Open = Frame.indexOf(QLatin1Char('('));
    const qsizetype Plus = Frame.indexOf(QLatin1Char('+'), Open + 1);
    if (Open < 0 || Plus <= Open + 1)
        return Frame;
    const QByteArray Mangled = Frame.mid(Open + 1, Plus - Open - 1).toUtf8();
    return Frame.left(Open + 1) + Demangle(Mangled.constData()) + Frame.mid(Plus);
}

QString CurrentStack()
{
    void *Frames[64];
    const int Count = backtrace(Frames, 64);
    // If backtrace_symbols fails, each frame is printed as a bare hex address.
    char **Symbols = backtrace_symbols(Frames, Count);
    QString Result;
    for (int I = 0; I < Count; ++I)
        Result += QStringLiteral("  ") +
                  (Symbols ? DemangleFrame(Symbols[I]) : QString::number(quintptr(Frames[I]), 16)) + QLatin1Char('\n');
    std::free(Symbols);
    return Result;
}

QString CommandLine()
{
    // The argument list needs an application object; without one the command line is empty.
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::arguments().join(QLatin1Char(' '));
}

void CopyToBuffer(char *ABuffer, size_t ASize, const QByteArray &AText)
{
    // ASize - 1 keeps room for the terminating zero; a 5000-byte path in the 4096-byte buffer
    // keeps 4095 bytes. ASize must not be 0.
    const size_t Length = std::min(ASize - 1, size_t(AText.size()));
    std::memcpy(ABuffer, AText.constData(), Length);
    ABuffer[Length] = 0;
}

void PrepareSignalBuffers()
{
    QString Header =
        QStringLiteral("\n========================================\n%1 %2\ncommand line: %3\n")
            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(), CommandLine());
    CopyToBuffer(GSignalHeader, sizeof(GSignalHeader), Header.toUtf8());
    // encodeName gives the 8-bit form of the name that open() expects.
    CopyToBuffer(GSignalFileName, sizeof(GSignalFileName), QFile::encodeName(GFileName));
}

// --- async-signal-safe helpers ---

void SafeWrite(int AFd, const char *AText)
{
    // write may write fewer bytes than asked, hence the loop; an error or a zero write ends it
    // silently.
    size_t Left = std::strlen(AText);
    while (Left > 0) {
        const ssize_t Written = write(AFd, AText, Left);
        if (Written <= 0)
            return;
        AText += Written;
        Left -= size_t(Written);
    }
}

void SafeWriteNumber(int AFd, long long AValue)
{
    char Digits[24];
    int Pos = sizeof(Digits) - 1;
    Digits[Pos] = 0;
    const bool Negative = AValue < 0;
    // The negation is done in unsigned arithmetic, so the most negative value still works:
    // LLONG_MIN gives 9223372036854775808.
    unsigned long long Rest = Negative ? 0ull - static_cast<unsigned long long>(AValue) : AValue;
    do {
        Digits[--Pos] = char('0' + Rest % 10);
        Rest /= 10;
    } while (Rest > 0 && Pos > 1);
    if (Negative)
        Digits[--Pos] = '-';
    SafeWrite(AFd, Digits + Pos);
}

const char *SignalName(int ASignal)
{
    switch (ASignal) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "signal";
    }
}

void WriteSignalReport(int AFd, int ASignal)
{
    SafeWrite(AFd, GSignalHeader);
    SafeWrite(AFd, "time (Unix seconds): ");
    // The time is a plain count of seconds, since no date formatting is done inside the handler.
    SafeWriteNumber(AFd, static_cast<long long>(time(nullptr)));
    SafeWrite(AFd, "\nfatal signal: ");
    SafeWrite(AFd, SignalName(ASignal));
    SafeWrite(AFd, "\ncall stack:\n");
    void *Frames[64];
    const int Count = backtrace(Frames, 64);
    // backtrace_symbols_fd writes the frames straight to the descriptor without allocating, unlike
    // backtrace_symbols.
    backtrace_symbols_fd(Frames, Count, AFd);
}

void FatalSignalHandler(int ASignal)
{
    // With no report file set, the file is skipped; stderr still gets one line.
    if (GSignalFileName[0]) {
        // O_APPEND lets several reports gather in one file after one another.
        const int Fd = open(GSignalFileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (Fd >= 0) {
            WriteSignalReport(Fd, ASignal);
            close(Fd);
        }
    }
    SafeWrite(STDERR_FILENO, "Quillon: fatal signal ");
    SafeWrite(STDERR_FILENO, SignalName(ASignal));
    if (GSignalFileName[0]) {
        SafeWrite(STDERR_FILENO, ", report written to ");
        SafeWrite(STDERR_FILENO, GSignalFileName);
    }
    SafeWrite(STDERR_FILENO, "\n");
    // End as the signal would: the default action, raised again on return.
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    sigaction(ASignal, &Default, nullptr);
    raise(ASignal);
}

void TerminateHandler()
{
    // A terminate caused by an uncaught exception carries it here; with none, the " with ..." part
    // of the report is left out.
    std::exception_ptr Error = std::current_exception();
    QString Report;
    {
        Report = QStringLiteral("\n========================================\n%1 %2\ntime: %3\ncommand line: %4\n"
                                "std::terminate called%5\ncall stack:\n%6")
                     .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                          QDateTime::currentDateTime().toString(Qt::ISODate), CommandLine(),
                          Error ? QStringLiteral(" with ") + TCrashReporter::DescribeException(Error) : QString(),
                          CurrentStack());
    }
    // With no file name set this writes nothing, but the report still reaches stderr below.
    TCrashReporter::WriteReport(Report);
    std::fprintf(stderr, "Quillon: %s\n", qUtf8Printable(Report));
    std::fflush(stderr);
    // The report is written; the abort below must not write a second one.
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    sigaction(SIGABRT, &Default, nullptr);
    std::abort();
}

} // namespace

void TCrashReporter::InstallFatalHandlers()
{
    // backtrace loads its unwinder on first use, which a signal handler must not do.
    void *Warm[2];
    backtrace(Warm, 2);
    // Filled before the handlers are installed, so an early crash finds a ready header; the file
    // name stays empty until SetReportFileName.
    PrepareSignalBuffers();

    stack_t Stack{};
    Stack.ss_sp = GAltStack;
    Stack.ss_size = sizeof(GAltStack);
    // sigaltstack applies only to the calling thread; faults on other threads run on their own
    // stacks.
    sigaltstack(&Stack, nullptr);

    struct sigaction Action {};
    Action.sa_handler = FatalSignalHandler;
    sigemptyset(&Action.sa_mask);
    // SA_RESETHAND restores the default action on entry, so a fault inside the handler ends the
    // process rather than re-entering it.
    Action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int Signal : GFatalSignals)
        sigaction(Signal, &Action, nullptr);

    std::set_terminate(TerminateHandler);
}

void TCrashReporter::SetReportFileName(const QString &AFileName)
{
    QMutexLocker Guard(&GLock);
    GFileName = AFileName;
    // Rebuilt under the lock, so the next signal report goes to the new file.
    PrepareSignalBuffers();
}

QString TCrashReporter::ReportFileName()
{
    QMutexLocker Guard(&GLock);
    return GFileName;
}

void TCrashReporter::SetDialogTexts(const TCrashDialogTexts &ATexts)
{
    QMutexLocker Guard(&GLock);
    GTexts = ATexts;
}

TCrashDialogTexts TCrashReporter::DialogTexts()
{
    QMutexLocker Guard(&GLock);
    return GTexts;
}

void TCrashReporter::SetMailTexts(const QString &ASubject, const QString &ABody)
{
    QMutexLocker Guard(&GLock);
    GMailSubject = ASubject;
    GMailBody = ABody;
}

void TCrashReporter::SetExceptionEvent(TExceptionEvent AEvent)
{
    QMutexLocker Guard(&GLock);
    GEvent = std::move(AEvent);
}

void TCrashReporter::SetInteractive(bool AValue) { GInteractive = AValue; }

bool TCrashReporter::Interactive() { return GInteractive; }

ICrashDialogService *TCrashReporter::SetDialogService(ICrashDialogService *AService)
{
    // The built-in service comes back as null, so passing back the returned value restores the
    // previous state; a null AService restores the built-in one.
    ICrashDialogService *Previous = GService == &GDefaultService ? nullptr : GService;
    GService = AService ? AService : &GDefaultService;
    return Previous;
}

QString TCrashReporter::DescribeException(std::exception_ptr AError)
{
    if (!AError)
        return QStringLiteral("(no exception)");
    try {
        // Rethrowing reaches the object's type: std::exception types give their dynamic type name
        // and what(), other types only the type name from the ABI.
        std::rethrow_exception(AError);
    } catch (const std::exception &E) {
        return Demangle(typeid(E).name()) + QStringLiteral(": ") + QString::fromUtf8(E.what());
    } catch (...) {
        const std::type_info *Type = abi::__cxa_current_exception_type();
        return Type ? Demangle(Type->name()) : QStringLiteral("unknown exception");
    }
}

QString TCrashReporter::BuildReport(std::exception_ptr AError)
{
    // "main" on the application's thread; on any other thread, or with no application object, the
    // thread id in hex.
    QString Thread =
        QThread::currentThread() == (QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr)
            ? QStringLiteral("main")
            : QStringLiteral("0x") + QString::number(quintptr(QThread::currentThreadId()), 16);
    return QStringLiteral("\n========================================\n%1 %2\ntime: %3\ncommand line: %4\nthread: %5\n"
                          "exception: %6\ncall stack (where it was caught):\n%7")
        .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
             QDateTime::currentDateTime().toString(Qt::ISODate), CommandLine(), Thread, DescribeException(AError),
             CurrentStack());
}

bool TCrashReporter::WriteReport(const QString &AReport)
{
    const QString FileName = ReportFileName();
    // With no report file set nothing is written and the result is false.
    if (FileName.isEmpty())
        return false;
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray Bytes = AReport.toUtf8();
    // True only when every byte was written and the flush succeeded.
    return File.write(Bytes) == Bytes.size() && File.flush();
}

void TCrashReporter::HandleException(std::exception_ptr AError)
{
    TExceptionEvent Event;
    {
        QMutexLocker Guard(&GLock);
        // The event is copied under the lock and called without it, so the event may itself call
        // the locking setters without blocking on GLock.
        Event = GEvent;
    }
    if (Event) {
        try {
            // An event that returns true takes the exception over entirely: no report, no dialog.
            if (Event(AError))
                return;
        } catch (...) {
            // An event that fails itself leaves the exception to the report.
        }
    }

    const QString Report = BuildReport(AError);
    WriteReport(Report);

    const bool MainThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    // Without a user, the report goes to stderr and the process ends at once with status 1.
    if (!GInteractive) {
        std::fprintf(stderr, "Quillon: %s\n", qUtf8Printable(Report));
        std::fflush(nullptr);
        _exit(1);
    }
    // Dialogs only on the main thread, and one at a time: a second failure while the dialog is open is
    // reported to the file only.
    if (!MainThread || GInHandler.exchange(true))
        return;
    const TCrashDialogTexts Texts = DialogTexts();
    QString Subject, Body;
    {
        QMutexLocker Guard(&GLock);
        Subject = GMailSubject;
        Body = GMailBody;
    }
    // Send and Show return to the dialog, so both can be used; Continue leaves the loop, while
    // Restart and Close end the process through the built-in service.
    for (;;) {
        const TCrashChoice Choice = GService->ShowCrashDialog(Texts);
        if (Choice == ccSend) {
            GService->SendReport(ReportFileName(), Subject, Body);
            continue;
        }
        if (Choice == ccShow) {
            GService->ShowReport(ReportFileName());
            continue;
        }
        if (Choice == ccRestart)
            GService->Restart();
        else if (Choice == ccClose)
            GService->Close();
        break;
    }
    // Cleared so a later exception can open the dialog again.
    GInHandler = false;
}
