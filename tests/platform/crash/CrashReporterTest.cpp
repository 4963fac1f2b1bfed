/*
 * Tests TCrashReporter, whose settings are static, so the fixture sets every one of them before
 * each test. The report goes to a file in a fresh temporary directory, and the dialog goes to
 * TRecordingDialog, which replays queued answers and records what it was asked to open. Exceptions
 * are fed to HandleException directly or thrown out of a posted Qt event. Fatal signals and
 * std::terminate run in a forked child through RunInChild, and the parent checks the child's wait
 * status and the report it left.
 */
#include "CrashReporter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// ShowCrashDialog returns queued answers in order and ccContinue once they run out, so a reporter
// that keeps reopening the dialog still gets an ending choice.
struct TRecordingDialog : ICrashDialogService {
    QList<TCrashChoice> Answers;
    int Shown = 0;
    TCrashDialogTexts Texts;
    QStringList Opened;
    bool Restarted = false, Closed = false;

    TCrashChoice ShowCrashDialog(const TCrashDialogTexts &ATexts) override
    {
        ++Shown;
        Texts = ATexts;
        return Answers.isEmpty() ? ccContinue : Answers.takeFirst();
    }
    void SendReport(const QString &AFileName, const QString &ASubject, const QString &) override
    {
        Opened << QStringLiteral("send:") + ASubject + QLatin1Char(':') + AFileName;
    }
    void ShowReport(const QString &AFileName) override { Opened << QStringLiteral("show:") + AFileName; }
    void Restart() override { Restarted = true; }
    void Close() override { Closed = true; }
};

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dir must exist before any path in it is handed to the reporter.
        ASSERT_TRUE(Dir.isValid());
        // A fresh directory per test means the report file does not exist until a test writes it.
        FileName = Dir.filePath(QStringLiteral("Quillon Fehlerbericht.txt"));
        TCrashReporter::SetReportFileName(FileName);
        TCrashReporter::SetDialogTexts({"Nachricht", "Senden", "Zeigen", "Fortsetzen", "Neustart", "Beenden"});
        TCrashReporter::SetMailTexts(QStringLiteral("Fehlerbericht"), QStringLiteral("Anbei"));
        // Cleared so a handler left by another test cannot mark exceptions as handled.
        TCrashReporter::SetExceptionEvent(nullptr);
        TCrashReporter::SetInteractive(true);
        TCrashReporter::SetDialogService(&Dialog);
    }
    void TearDown() override
    {
        // Dialog is a fixture member destroyed after the test, so the static pointer to it is
        // dropped first.
        TCrashReporter::SetDialogService(nullptr);
        TCrashReporter::SetReportFileName(QString());
    }
    QString Report() const
    {
        // Returns an empty string when no report has been written.
        QFile File(FileName);
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }

    QTemporaryDir Dir;
    QString FileName;
    TRecordingDialog Dialog;
};

class TThrowingObject : public QObject {
protected:
    // The exception leaves customEvent while Qt delivers the event.
    void customEvent(QEvent *) override { throw std::runtime_error("posted failure"); }
};

TEST_F(CrashReporterTest, ReportsTheExceptionAndOffersTheDialog)
{
    TCrashReporter::HandleException(std::make_exception_ptr(std::logic_error("broken invariant")));
    const QString Text = Report();
    // The report names the exception's type and message and includes a call stack section; the
    // dialog receives the texts set in SetUp.
    EXPECT_TRUE(Text.contains(QStringLiteral("std::logic_error: broken invariant"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("call stack")));
    EXPECT_EQ(Dialog.Shown, 1);
    EXPECT_EQ(Dialog.Texts.Message, QStringLiteral("Nachricht"));
    EXPECT_EQ(Dialog.Texts.CloseButton, QStringLiteral("Beenden"));

    // A second failure adds a report; the first stays.
    TCrashReporter::HandleException(std::make_exception_ptr(42));
    // Both reports are in the one file, and the second describes a non-standard exception by its
    // type as "exception: int".
    EXPECT_TRUE(Report().contains(QStringLiteral("broken invariant")));
    EXPECT_TRUE(Report().contains(QStringLiteral("exception: int")));
}

TEST_F(CrashReporterTest, SendAndShowKeepTheDialogOpenUntilAnEndingChoice)
{
    // Show and Send reopen the dialog, while Continue, Restart and Close end it. E.g. Show, Send,
    // Continue shows it three times and opens the report twice.
    const struct {
        QList<TCrashChoice> Answers;
        int Shown;
        int Opened;
        bool Restarted, Closed;
    } Cases[] = {
        {{ccContinue}, 1, 0, false, false},
        {{ccShow, ccSend, ccContinue}, 3, 2, false, false},
        {{ccShow, ccRestart}, 2, 1, true, false},
        {{ccClose}, 1, 0, false, true},
    };
    for (const auto &Case : Cases) {
        // A fresh double per case, so counts do not add up across cases.
        TRecordingDialog Local;
        Local.Answers = Case.Answers;
        TCrashReporter::SetDialogService(&Local);
        TCrashReporter::HandleException(std::make_exception_ptr(std::runtime_error("x")));
        EXPECT_EQ(Local.Shown, Case.Shown);
        EXPECT_EQ(Local.Opened.size(), Case.Opened);
        EXPECT_EQ(Local.Restarted, Case.Restarted);
        EXPECT_EQ(Local.Closed, Case.Closed);
        // Show and Send both work on the report file set in SetUp.
        for (const QString &Opened : Local.Opened)
            EXPECT_TRUE(Opened.endsWith(FileName)) << Opened.toStdString();
    }
    // The last Local was destroyed with its iteration, so the fixture's double is put back.
    TCrashReporter::SetDialogService(&Dialog);
}

TEST_F(CrashReporterTest, AHandledExceptionWritesNoReport)
{
    int Asked = 0;
    // Returning true tells the reporter the exception is handled.
    TCrashReporter::SetExceptionEvent([&](std::exception_ptr) {
        ++Asked;
        return true;
    });
    TCrashReporter::HandleException(std::make_exception_ptr(std::bad_alloc()));
    // Reset at once, because the lambda refers to Asked, a local of this test.
    TCrashReporter::SetExceptionEvent(nullptr);
    EXPECT_EQ(Asked, 1);
    // No file and no dialog: a handled exception ends reporting before anything is written.
    EXPECT_FALSE(QFile::exists(FileName));
    EXPECT_EQ(Dialog.Shown, 0);
}

TEST_F(CrashReporterTest, AnExceptionLeavingAPostedEventReachesTheReporter)
{
    TThrowingObject Target;
    QCoreApplication::postEvent(&Target, new QEvent(QEvent::User));
    // Delivered synchronously here, so the dialog count can be checked right after.
    QCoreApplication::sendPostedEvents(&Target);
    EXPECT_EQ(Dialog.Shown, 1);
    EXPECT_TRUE(Report().contains(QStringLiteral("posted failure")));
}

// The fatal paths end the process; they run in a child. Its wait status, or nothing when it did not end within
// 30 seconds (a handler that hangs instead of ending the process); then it is killed.
std::optional<int> RunInChild(const std::function<void()> &ABody)
{
    const pid_t Child = fork();
    // In the child, a body that returns ends with _exit(0), so the child never goes back into the
    // test runner or runs exit handlers.
    if (Child == 0) {
        ABody();
        _exit(0);
    }
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int Status = 0;
    // Polled every 5 ms without blocking so the deadline can be checked between polls.
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The raw wait status, to be read with WIFSIGNALED and WTERMSIG.
    return Status;
}

TEST_F(CrashReporterTest, FatalSignalsAndTerminateWriteTheReportAndEndAsTheSignalWould)
{
    // terminate is expected to end the child with SIGABRT. When an exception is being handled at
    // that point, the report names that exception.
    const struct {
        const char *Name;
        std::function<void()> Body;
        int Signal;
        const char *Expected;
    } Cases[] = {
        {"segv", [] { raise(SIGSEGV); }, SIGSEGV, "fatal signal: SIGSEGV"},
        {"fpe", [] { raise(SIGFPE); }, SIGFPE, "fatal signal: SIGFPE"},
        {"terminate", [] { std::terminate(); }, SIGABRT, "std::terminate called"},
        {"terminate with exception",
         [] {
             try {
                 throw std::runtime_error("unhandled");
             } catch (...) {
                 std::terminate();
             }
         },
         SIGABRT, "std::runtime_error: unhandled"},
    };
    for (const auto &Case : Cases) {
        // Removed first, so the text read afterwards can only come from this child.
        QFile::remove(FileName);
        const std::optional<int> Ended = RunInChild([&] {
            // Handlers are installed only in the child, leaving the parent's signal handling
            // untouched.
            TCrashReporter::InstallFatalHandlers();
            Case.Body();
        });
        ASSERT_TRUE(Ended) << Case.Name << ": the child did not end";
        const int Status = *Ended;
        // The child must die by the signal itself, not exit normally after writing the report.
        ASSERT_TRUE(WIFSIGNALED(Status)) << Case.Name;
        EXPECT_EQ(WTERMSIG(Status), Case.Signal) << Case.Name;
        const QString Text = Report();
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Case.Expected))) << Case.Name << "\n" << Text.toStdString();
        // The report is written once, not again by the abort that follows terminate.
        EXPECT_EQ(Text.count(QStringLiteral("command line:")), 1) << Case.Name;
    }
}

} // namespace
