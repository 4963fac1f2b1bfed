/*
 * Tests for the action scheduler. TActionStates keeps start, plan and execute stamps for each
 * named action. On each TimerTick, TActionHandler publishes one action as ActionToExecute and
 * notifies its receivers in the order they were added. The Scheduler fixture adds a TServer, which
 * runs the callback stored for the offered name, and then a TRecorder, which logs every offered
 * name, so tests call ticks by hand and compare the logged order. EndScan does what the scan
 * thread does when it ends, and the remaining tests drive MustCancel, Cancel, StopTimer, exception
 * hooks and the application-wide handler's own timer.
 */
#include "uActionHandler.h"
#include "QEM.RTL.AppState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

namespace {

using TLog = std::vector<QString>;

// Logs ActionToExecute at every notification, like the status bar does.
class TRecorder : public IReadStateInfo {
public:
    // Holds the states by reference, so it must not outlive the TActionStates it reads.
    explicit TRecorder(TActionStates &AStates) : States(AStates) {}
    // A notification with nothing on offer logs an empty string; Offered() drops those so tests
    // can compare only named actions.
    void OnStateChanged() override { Log.push_back(States.ActionToExecute()); }
    TActionStates &States;
    TLog Log;
};

// Serves actions by name, following the receiver contract; the work of each action is a callback.
class TServer : public IReadStateInfo {
public:
    explicit TServer(TActionStates &AStates) : States(AStates) {}
    void OnStateChanged() override
    {
        // An empty or unknown name finds no callback and the server returns without touching any
        // state, which leaves that action on offer; UnservedReportIsOfferedAgain depends on this.
        const auto It = Work.find(States.ActionToExecute());
        if (It == Work.end())
            return;
        // Counted before the callback runs, so a callback that throws still counts as a run.
        ++Runs[It->first];
        // Dereferences Find without a check, so every key in Work must be one of the names that
        // StampsAndStates shows Find resolves.
        It->second(*States.Find(It->first));
    }
    TActionStates &States;
    std::map<QString, std::function<void(TActionState &)>> Work;
    std::map<QString, int> Runs;
};

class Scheduler : public testing::Test {
protected:
    void SetUp() override
    {
        // A zero wait keeps StopTimer from blocking tests that stop the handler while a scan is
        // still marked running.
        Handler.SetStopTimerWait(std::chrono::milliseconds(0));
        // Server is added before Recorder, so the work for an offered action is done before the
        // recorder logs the same notification.
        Handler.AddReceiver(&Server);
        Handler.AddReceiver(&Recorder);
        // The filter: runs, marks itself executed and plans the report.
        Serve(QStringLiteral("UpdateFilter"), [this](TActionState &A) {
            A.MarkAsStarted();
            A.MarkAsExecuted();
            // Planning the report from inside the filter is what makes GenerateReport follow
            // UpdateFilter in the expected logs.
            States.GenerateReport.MarkAsPlanned();
        });
        Serve(QStringLiteral("GenerateReport"), [](TActionState &A) {
            A.MarkAsStarted();
            A.MarkAsExecuted();
        });
        // The planner's quick actions.
        Serve(QStringLiteral("CancelAddItems"), [this](TActionState &A) {
            A.MarkAsStarted();
            // Plans ClearList before UpdateFilter, but the handler's priority, not this order,
            // decides that ClearList is offered first.
            States.ClearList.MarkAsPlanned();
            States.UpdateFilter.MarkAsPlanned();
            A.MarkAsExecuted();
        });
        Serve(QStringLiteral("ClearList"), [this](TActionState &A) {
            A.MarkAsStarted();
            States.UpdateFilter.MarkAsPlanned();
            A.MarkAsExecuted();
        });
        // The scan only starts here; the test ends it with EndScan (or a thread does).
        Serve(QStringLiteral("AddItems"), [](TActionState &A) { A.MarkAsStarted(); });
    }

    void TearDown() override { Handler.RemoveReceiver(&Server); }

    void Serve(const QString &AName, std::function<void(TActionState &)> AWork) { Server.Work[AName] = AWork; }

    // What the scan thread does when it ends.
    void EndScan()
    {
        // A cancelled scan is marked canceled and plans ClearList, which plans UpdateFilter in
        // turn; that gives the ClearList, UpdateFilter sequence seen after a cancel.
        if (States.Cancel()) {
            States.AddItems.MarkAsCanceled();
            States.ClearList.MarkAsPlanned();
            return;
        }
        States.AddItems.MarkAsExecuted();
        States.UpdateFilter.MarkAsPlanned();
        // A scan that was booked again while running still needs an update, so only a scan with no
        // pending request counts as finished.
        if (!States.AddItems.NeedsUpdate())
            ++AddingFinished;
    }

    // Calls TimerTick directly, so the scheduling runs without a Qt event loop.
    void Ticks(int ACount)
    {
        for (int I = 0; I < ACount; ++I)
            Handler.TimerTick();
    }

    // The notifications that named an action, in order.
    TLog Offered() const
    {
        // Keeps the order of the log, so duplicates such as two GenerateReport offers stay
        // visible.
        TLog Result;
        for (const QString &Entry : Recorder.Log)
            if (!Entry.isEmpty())
                Result.push_back(Entry);
        return Result;
    }

    // States is declared first because Handler, Server and Recorder hold references to it; members
    // are built in this order and destroyed in reverse.
    TActionStates States;
    TActionHandler Handler{States};
    TServer Server{States};
    TRecorder Recorder{States};
    // Incremented only by EndScan on a finished, unbooked scan.
    int AddingFinished = 0;
};

// Converts Latin-1 literals; an empty literal gives an empty QString that matches a notification
// with nothing on offer.
TLog L(std::initializer_list<const char *> ANames)
{
    TLog Result;
    for (const char *Name : ANames)
        Result.push_back(QString::fromLatin1(Name));
    return Result;
}

} // namespace

TEST(ActionStates, StampsAndStates)
{
    TActionStates States;
    const char *Names[] = {"AddItems",  "CancelAddItems", "GenerateReport",
                           "ClearList", "UpdateFilter",   "UpdateFileIcons"};
    for (const char *Name : Names)
        ASSERT_NE(States.Find(QString::fromLatin1(Name)), nullptr) << Name;
    // A null name finds no action.
    EXPECT_EQ(States.Find(QString()), nullptr);
    EXPECT_TRUE(States.ActionToExecute().isEmpty());
    EXPECT_FALSE(States.Cancel());

    TActionState &A = States.UpdateFilter;
    EXPECT_EQ(A.Description(), QStringLiteral("UpdateFilter"));
    EXPECT_FALSE(A.NeedsUpdate());
    EXPECT_FALSE(A.IsRunning());
    // Planning after the last execute makes NeedsUpdate true; starting then clears it and
    // IsRunning turns true.
    A.MarkAsPlanned();
    EXPECT_TRUE(A.NeedsUpdate());
    A.MarkAsStarted();
    EXPECT_FALSE(A.NeedsUpdate());
    EXPECT_TRUE(A.IsRunning());
    A.MarkAsCanceled();
    EXPECT_FALSE(A.IsRunning());
    // The test expects cancelling to set the execute stamp equal to the start stamp, which also
    // ends IsRunning.
    EXPECT_EQ(A.Executed(), A.Started());
}

// A request made in the very millisecond its action started is still a new request.
TEST(ActionStates, PlanRightAfterStartAlwaysNeedsAnUpdate)
{
    TActionStates States;
    // Two thousand rounds make many start and plan pairs fall in the same millisecond, which is
    // the case that must still count as a new request.
    for (int I = 0; I < 2000; ++I) {
        States.AddItems.MarkAsStarted();
        States.AddItems.MarkAsPlanned();
        ASSERT_TRUE(States.AddItems.NeedsUpdate()) << I;
        States.AddItems.MarkAsExecuted();
        ASSERT_FALSE(States.AddItems.IsRunning()) << I;
    }
}

TEST_F(Scheduler, WorkedOrderOfAScan)
{
    States.AddItems.MarkAsPlanned();
    Ticks(1);
    // The first tick gives two notifications: an empty one, then AddItems.
    EXPECT_EQ(Recorder.Log, L({"", "AddItems"}));
    // While a scan runs the handler ticks every 30 ms; after the scan it goes back to 50 ms.
    EXPECT_EQ(Handler.Interval(), 30);
    Ticks(3); // the scan runs: no notification
    EXPECT_EQ(Recorder.Log.size(), 2u);
    EXPECT_EQ(Handler.Interval(), 30);
    EXPECT_FALSE(States.Cancel());

    EndScan();
    Ticks(4);
    // After EndScan the scan's UpdateFilter is offered, then the report it plans, each followed by
    // an empty notification.
    EXPECT_EQ(Recorder.Log, L({"", "AddItems", "", "UpdateFilter", "", "GenerateReport", ""}));
    EXPECT_EQ(Handler.Interval(), 50);
    EXPECT_TRUE(Handler.TimerActive());
    Ticks(3);
    EXPECT_EQ(Recorder.Log.size(), 7u);
    // One finished scan, since AddItems was not planned again while it ran.
    EXPECT_EQ(AddingFinished, 1);
}

TEST_F(Scheduler, RequestsBeforeATickAreServedByOneRun)
{
    // Three plans before any tick leave a single pending request, so the filter runs once.
    for (int I = 0; I < 3; ++I)
        States.UpdateFilter.MarkAsPlanned();
    Ticks(5);
    EXPECT_EQ(Offered(), L({"UpdateFilter", "GenerateReport"}));
    EXPECT_EQ(Server.Runs[QStringLiteral("UpdateFilter")], 1);
    EXPECT_EQ(Server.Runs[QStringLiteral("GenerateReport")], 1);
}

TEST_F(Scheduler, ReportIsBuiltOnceAtTheFirstTick)
{
    Ticks(5);
    // With nothing planned, the first tick offers the report; the later ticks stay silent after
    // the trailing empty notification.
    EXPECT_EQ(Recorder.Log, L({"", "GenerateReport", ""}));
    EXPECT_EQ(Server.Runs[QStringLiteral("GenerateReport")], 1);
}

// Nothing serves the report until its generator exists: it is then offered at every tick.
TEST_F(Scheduler, UnservedReportIsOfferedAgain)
{
    // Without a callback the report is never started, so it stays planned.
    Server.Work.erase(QStringLiteral("GenerateReport"));
    Ticks(3);
    EXPECT_EQ(Offered(), L({"GenerateReport", "GenerateReport", "GenerateReport"}));
}

TEST_F(Scheduler, PriorityOrderWhenEverythingIsPlanned)
{
    Serve(QStringLiteral("AddItems"), [](TActionState &A) {
        A.MarkAsStarted();
        A.MarkAsExecuted();
    });
    Serve(QStringLiteral("UpdateFileIcons"), [](TActionState &A) {
        A.MarkAsStarted();
        A.MarkAsExecuted();
    });
    // Planned in an order unlike the expected one, so the offered order shows the handler's
    // priority rather than the planning order.
    for (TActionState *A : {&States.GenerateReport, &States.UpdateFileIcons, &States.AddItems, &States.UpdateFilter,
                            &States.ClearList, &States.CancelAddItems})
        A->MarkAsPlanned();
    // Eight ticks are enough for the six actions, because each served action ends within its own
    // tick.
    Ticks(8);
    EXPECT_EQ(Offered(),
              L({"CancelAddItems", "ClearList", "UpdateFilter", "AddItems", "UpdateFileIcons", "GenerateReport"}));
}

TEST_F(Scheduler, CancelWhileAScanThreadRuns)
{
    std::thread Scan;
    std::atomic<bool> ScanEnded{false};
    // The callback starts a thread that captures locals by reference; Scan is joined below before
    // those locals go out of scope.
    Serve(QStringLiteral("AddItems"), [&](TActionState &A) {
        A.MarkAsStarted();
        Scan = std::thread([&] {
            // Polls Cancel once a millisecond and ends the scan only when asked to.
            while (!States.Cancel())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EndScan();
            ScanEnded = true;
        });
    });
    States.AddItems.MarkAsPlanned();
    // The first tick offers AddItems and starts the thread; the second sees it running and
    // notifies nothing.
    Ticks(2);
    ASSERT_TRUE(Scan.joinable());
    EXPECT_FALSE(States.Cancel());

    States.CancelAddItems.MarkAsPlanned();
    // With AddItems running and CancelAddItems planned, MustCancel is true (the first row of the
    // MustCancel table), so the tick raises Cancel.
    Ticks(1);
    EXPECT_TRUE(States.Cancel());
    Scan.join();
    ASSERT_TRUE(ScanEnded);

    Ticks(6);
    // CancelAddItems plans ClearList and UpdateFilter, EndScan plans ClearList again, and the
    // report follows the filter.
    EXPECT_EQ(Offered(), L({"AddItems", "CancelAddItems", "ClearList", "UpdateFilter", "GenerateReport"}));
    EXPECT_EQ(Recorder.Log.back(), QString());
    // Cancel is down again once the cancelled scan is no longer running.
    EXPECT_FALSE(States.Cancel());
    EXPECT_EQ(AddingFinished, 0);
}

TEST_F(Scheduler, BookingAgainCancelsTheRunningScanAndScansAfresh)
{
    States.AddItems.MarkAsPlanned();
    Ticks(1);
    // Booked again in the millisecond the scan started.
    States.AddItems.MarkAsPlanned();
    Ticks(1);
    EXPECT_TRUE(States.Cancel());
    EndScan();
    Ticks(3);
    // The cancelled scan is cleared and filtered, then AddItems is offered again because its newer
    // request is still pending.
    EXPECT_EQ(Offered(), L({"AddItems", "ClearList", "UpdateFilter", "AddItems"}));
    EXPECT_FALSE(States.Cancel());
    Ticks(2); // the second scan runs undisturbed
    EXPECT_FALSE(States.Cancel());
    EndScan();
    Ticks(4);
    EXPECT_EQ(Offered(), L({"AddItems", "ClearList", "UpdateFilter", "AddItems", "UpdateFilter", "GenerateReport"}));
    // Only the second scan counts; the first ended through the cancel branch.
    EXPECT_EQ(AddingFinished, 1);
}

TEST_F(Scheduler, MustCancelRules)
{
    struct TCase {
        TActionState *Running;
        TActionState *Planned; // nullptr: nothing planned
        bool Expected;
    };
    TActionStates &S = States;
    // Each row gives a running action, an optional planned one, and whether MustCancel should
    // return true.
    const TCase Cases[] = {
        {&S.AddItems, &S.CancelAddItems, true},
        {&S.AddItems, &S.AddItems, true},
        {&S.AddItems, &S.UpdateFilter, false},
        {&S.AddItems, &S.ClearList, false},
        {&S.AddItems, nullptr, false},
        {&S.UpdateFileIcons, &S.UpdateFileIcons, true},
        {&S.UpdateFileIcons, &S.UpdateFilter, false},
        {&S.GenerateReport, &S.AddItems, true},
        {&S.GenerateReport, &S.CancelAddItems, true},
        {&S.GenerateReport, &S.UpdateFilter, true},
        {&S.GenerateReport, &S.UpdateFileIcons, true},
        {&S.GenerateReport, &S.ClearList, false},
        {&S.GenerateReport, &S.GenerateReport, false},
        {&S.GenerateReport, nullptr, false},
        {&S.CancelAddItems, &S.CancelAddItems, false},
        {&S.ClearList, &S.AddItems, false},
        {&S.UpdateFilter, &S.UpdateFilter, false},
    };
    for (const TCase &C : Cases) {
        // A fresh state set and handler per row keep stamps from one case out of the next.
        TActionStates Fresh;
        TActionHandler H(Fresh);
        // Cases point into the fixture's States, so the action is looked up by name in the fresh
        // set.
        TActionState &Running = *Fresh.Find(C.Running->Description());
        Running.MarkAsStarted();
        if (C.Planned)
            Fresh.Find(C.Planned->Description())->MarkAsPlanned();
        SCOPED_TRACE(Running.Description().toStdString() + " running, planned " +
                     (C.Planned ? C.Planned->Description().toStdString() : std::string("nothing")));
        EXPECT_EQ(H.MustCancel(Running), C.Expected);
        // After StopTimer, MustCancel is expected to return true for any running action.
        H.SetStopTimerWait(std::chrono::milliseconds(0));
        H.StopTimer();
        EXPECT_TRUE(H.MustCancel(Running));
    }
}

// A report still marked running when the icons are planned is told to stop; alone it is not.
TEST_F(Scheduler, RunningReportYieldsOnlyToTheRightActions)
{
    // The report only starts here, so it remains running across ticks.
    Serve(QStringLiteral("GenerateReport"), [](TActionState &A) { A.MarkAsStarted(); });
    Ticks(1);
    ASSERT_TRUE(States.GenerateReport.IsRunning());
    Ticks(2);
    // Running alone, the report is not asked to stop.
    EXPECT_FALSE(States.Cancel());
    States.UpdateFileIcons.MarkAsPlanned();
    Ticks(1);
    // UpdateFileIcons planned makes MustCancel true for the running report.
    EXPECT_TRUE(States.Cancel());
    // The icons are not offered while the report is still marked running.
    EXPECT_EQ(Offered(), L({"GenerateReport"}));
}

TEST_F(Scheduler, StopTimerWhileIdleTakesNothingAgain)
{
    Ticks(3); // start-up report, then idle
    ASSERT_TRUE(States.ActionToExecute().isEmpty());
    const size_t Before = Recorder.Log.size();
    // StopTimer disables the handler and raises Cancel even with nothing running.
    Handler.StopTimer();
    EXPECT_FALSE(Handler.Enabled());
    EXPECT_TRUE(States.Cancel());
    States.UpdateFilter.MarkAsPlanned();
    States.AddItems.MarkAsPlanned();
    // Planned actions are ignored after StopTimer: no notification and nothing on offer.
    Ticks(5);
    EXPECT_EQ(Recorder.Log.size(), Before);
    EXPECT_TRUE(States.ActionToExecute().isEmpty());
    // The timer keeps ticking here, while in the next test it stops.
    EXPECT_TRUE(Handler.TimerActive()); // it keeps ticking, without effect
}

TEST_F(Scheduler, StopTimerClearsTheOfferedActionSilentlyAndStopsTicking)
{
    Ticks(1);
    ASSERT_EQ(States.ActionToExecute(), QStringLiteral("GenerateReport"));
    const size_t Before = Recorder.Log.size();
    // Stopping while an action is on offer clears it on the next tick without a notification, and
    // the timer stops.
    Handler.StopTimer();
    Ticks(1);
    EXPECT_TRUE(States.ActionToExecute().isEmpty());
    EXPECT_EQ(Recorder.Log.size(), Before);
    EXPECT_FALSE(Handler.TimerActive());
}

TEST_F(Scheduler, StopTimerWaitsOnlyForARunningScan)
{
    // A wait this long would end the test run by its time limit.
    Handler.SetStopTimerWait(std::chrono::hours(1));
    // The filter starts and finishes within the tick, so nothing is running and StopTimer returns
    // at once despite the one-hour wait.
    States.UpdateFilter.MarkAsPlanned();
    Ticks(1);
    Handler.StopTimer();
    EXPECT_TRUE(States.Cancel());
    EXPECT_FALSE(Handler.Enabled());
}

TEST_F(Scheduler, StopTimerCancelsARunningScanAndWaits)
{
    // AddItems stays running until EndScan, so StopTimer raises Cancel and waits the full 20 ms.
    Handler.SetStopTimerWait(std::chrono::milliseconds(20));
    States.AddItems.MarkAsPlanned();
    Ticks(1);
    QElapsedTimer Clock;
    Clock.start();
    Handler.StopTimer();
    EXPECT_GE(Clock.elapsed(), 19);
    EXPECT_TRUE(States.Cancel());
    // Ending the scan after StopTimer takes the cancel branch; its planned ClearList is never
    // offered.
    EndScan();
    Ticks(1);
    EXPECT_TRUE(States.ActionToExecute().isEmpty());
    EXPECT_FALSE(Handler.TimerActive());
    EXPECT_EQ(Offered(), L({"AddItems"}));
}

TEST_F(Scheduler, ExceptionInAReceiverEndsItsActionAndTicksGoOn)
{
    std::vector<std::string> Caught;
    // Rethrows the stored exception only to read its message.
    Handler.SetExceptionHook([&](std::exception_ptr E) {
        try {
            std::rethrow_exception(E);
        } catch (const std::exception &Error) {
            Caught.push_back(Error.what());
        }
    });
    bool Throw = true;
    // The first run throws after the action has started, before it is executed.
    Serve(QStringLiteral("UpdateFilter"), [&](TActionState &A) {
        A.MarkAsStarted();
        if (Throw)
            throw std::runtime_error("filter failed");
        A.MarkAsExecuted();
        States.GenerateReport.MarkAsPlanned();
    });
    States.UpdateFilter.MarkAsPlanned();
    Ticks(1);
    EXPECT_EQ(Caught, std::vector<std::string>{"filter failed"});
    // The handler ends the thrown action: not running, and not needing an update, so it is not
    // offered again.
    EXPECT_FALSE(States.UpdateFilter.IsRunning());
    EXPECT_FALSE(States.UpdateFilter.NeedsUpdate());
    EXPECT_TRUE(Handler.TimerActive());
    // Later receivers still heard of it.
    EXPECT_EQ(Recorder.Log, L({"", "UpdateFilter"}));

    Ticks(3);
    // This report is the start-up one, since the throwing filter never planned it.
    EXPECT_EQ(Offered(), L({"UpdateFilter", "GenerateReport"}));
    EXPECT_EQ(Recorder.Log.back(), QString());

    // Planned anew it is offered again.
    Throw = false;
    // A new plan after the failure makes the filter eligible again.
    States.UpdateFilter.MarkAsPlanned();
    Ticks(3);
    EXPECT_EQ(Offered(), L({"UpdateFilter", "GenerateReport", "UpdateFilter", "GenerateReport"}));
    EXPECT_EQ(Caught.size(), 1u);
}

TEST_F(Scheduler, ExceptionWithoutHookOrFromTheHookIsContained)
{
    Serve(QStringLiteral("GenerateReport"), [](TActionState &A) {
        A.MarkAsStarted();
        // Throws a value that is not a std::exception, with no hook set yet.
        throw 42;
    });
    Ticks(1);
    // The hook itself throws; the handler is expected to contain that too.
    Handler.SetExceptionHook([](std::exception_ptr) { throw std::logic_error("handler broke"); });
    States.UpdateFilter.MarkAsPlanned();
    Ticks(2);
    // The second filter run plans the report again; ticking continues throughout.
    EXPECT_EQ(Offered(), L({"GenerateReport", "UpdateFilter", "GenerateReport"}));
    EXPECT_TRUE(Handler.TimerActive());
    EXPECT_FALSE(States.GenerateReport.IsRunning());
}

// A progress display that raises while the scan runs in its thread does not end the scan; a server
// that raises before it even started its action does not get it offered again and again.
TEST_F(Scheduler, ExceptionEndsOnlyTheActionOfTheReceiverThatServedIt)
{
    struct TFailingDisplay : IReadStateInfo {
        // Throws on every notification it receives.
        void OnStateChanged() override { throw std::runtime_error("display failed"); }
    } Display;
    int Caught = 0;
    Handler.SetExceptionHook([&](std::exception_ptr) { ++Caught; });
    Handler.AddReceiver(&Display);
    States.AddItems.MarkAsPlanned();
    // Both notifications of the first tick reach the display and throw, but AddItems was started
    // by the server and stays running.
    Ticks(2);
    EXPECT_TRUE(States.AddItems.IsRunning());
    EXPECT_FALSE(States.Cancel());
    Handler.RemoveReceiver(&Display);

    EndScan();
    // Throws before MarkAsStarted, so the action never starts.
    Serve(QStringLiteral("UpdateFilter"), [](TActionState &) { throw std::runtime_error("before start"); });
    Ticks(4);
    EXPECT_EQ(Offered(), L({"AddItems", "UpdateFilter", "GenerateReport"}));
    // The handler still ends the filter, so it is offered once and not again.
    EXPECT_FALSE(States.UpdateFilter.NeedsUpdate());
    // Two failures come from the display during the first tick and one from the filter.
    EXPECT_EQ(Caught, 3);
}

TEST_F(Scheduler, ReceiversInOrderAndNotWhileTheApplicationIsDestroyed)
{
    TLog Order;
    struct TNamed : IReadStateInfo {
        TNamed(TLog &ALog, QString AName) : Log(ALog), Name(std::move(AName)) {}
        void OnStateChanged() override
        {
            Log.push_back(Name);
            if (OnCall)
                OnCall();
        }
        TLog &Log;
        QString Name;
        std::function<void()> OnCall;
    };
    TActionStates S;
    TActionHandler H(S);
    TNamed A(Order, QStringLiteral("A")), B(Order, QStringLiteral("B")), C(Order, QStringLiteral("C"));
    H.AddReceiver(&A);
    H.AddReceiver(&B);
    H.AddReceiver(&C);
    // Removing a null receiver is expected to change nothing.
    H.RemoveReceiver(nullptr);
    H.NotifyReceivers();
    EXPECT_EQ(Order, L({"A", "B", "C"}));

    // A receiver that leaves during a notification is not called any more.
    Order.clear();
    // B is removed while A is being notified, so the same pass skips B.
    A.OnCall = [&] { H.RemoveReceiver(&B); };
    H.NotifyReceivers();
    EXPECT_EQ(Order, L({"A", "C"}));

    Order.clear();
    // While the application is marked as being destroyed, no receiver is called; the flag is reset
    // so later tests notify again.
    SetApplicationDestroying(true);
    H.NotifyReceivers();
    SetApplicationDestroying(false);
    EXPECT_TRUE(Order.empty());
}

TEST(ActionHandlerTimer, RunsOnlyAfterStartTimerAndRestartsItself)
{
    // Uses the application-wide ActionStates and ActionHandler rather than local ones.
    ASSERT_NE(ActionStates, nullptr);
    ASSERT_NE(ActionHandler, nullptr);
    EXPECT_FALSE(ActionHandler->TimerActive());
    EXPECT_EQ(ActionHandler->Interval(), 50);
    EXPECT_TRUE(ActionHandler->Enabled());

    TRecorder Recorder(*ActionStates);
    ActionHandler->AddReceiver(&Recorder);
    // Before StartTimer, pending events deliver no notification.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Recorder.Log.empty());

    ActionHandler->StartTimer();
    QElapsedTimer Clock;
    Clock.start();
    // Waits up to three seconds of real time for three notifications.
    while (Recorder.Log.size() < 3 && Clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Removed before the assertions so a failing ASSERT cannot leave a pointer to this stack
    // object registered.
    ActionHandler->RemoveReceiver(&Recorder);
    // Nothing serves the report here, so it stays on offer; the timer kept restarting itself.
    ASSERT_GE(Recorder.Log.size(), 3u);
    EXPECT_EQ(Recorder.Log[0], QString());
    EXPECT_EQ(Recorder.Log[1], QStringLiteral("GenerateReport"));
    EXPECT_TRUE(ActionHandler->TimerActive());
}
