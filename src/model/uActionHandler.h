#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// One named piece of work and its three stamps (milliseconds of the precise clock). A part
// requests work only by marking it planned; the scheduler offers it when it is due.
class TActionState {
public:
    explicit TActionState(const QString &ADescription);
    TActionState(const TActionState &) = delete;
    TActionState &operator=(const TActionState &) = delete;

    const QString &Description() const { return FDescription; }
    int64_t Planned() const { return FPlanned.load(); }
    int64_t Started() const { return FStarted.load(); }
    int64_t Executed() const { return FExecuted.load(); }

    // Planned after the last start: a request no run has served yet.
    bool NeedsUpdate() const { return Planned() > Started(); }
    // Started after the last end.
    bool IsRunning() const { return Started() > Executed(); }

    void MarkAsPlanned();
    void MarkAsStarted();
    void MarkAsExecuted();
    // Ends the run without a new stamp.
    void MarkAsCanceled();
    // Ends the run and serves every request made up to now, so a run that failed is not offered
    // again until somebody plans it anew.
    void MarkAsAbandoned();
    // Back to "never planned, never run" (tests start from there).
    void Reset();

private:
    const QString FDescription;
    // Written by the scan thread and the main thread.
    std::atomic<int64_t> FPlanned{0};
    std::atomic<int64_t> FStarted{0};
    std::atomic<int64_t> FExecuted{0};
};

// The six actions, the one now offered, and the flag that tells a running action to stop.
class TActionStates {
public:
    TActionStates();
    TActionStates(const TActionStates &) = delete;
    TActionStates &operator=(const TActionStates &) = delete;

    TActionState AddItems{QStringLiteral("AddItems")};
    TActionState CancelAddItems{QStringLiteral("CancelAddItems")};
    TActionState GenerateReport{QStringLiteral("GenerateReport")};
    TActionState ClearList{QStringLiteral("ClearList")};
    TActionState UpdateFilter{QStringLiteral("UpdateFilter")};
    TActionState UpdateFileIcons{QStringLiteral("UpdateFileIcons")};

    // The Description of the action now offered; empty when none. Main thread only.
    const QString &ActionToExecute() const { return FActionToExecute; }
    void SetActionToExecute(const QString &AValue) { FActionToExecute = AValue; }

    // Polled by the running scan between items.
    bool Cancel() const { return FCancel.load(); }
    void SetCancel(bool AValue) { FCancel.store(AValue); }

    // The state named by a Description, nullptr for any other text.
    TActionState *Find(const QString &ADescription);
    // Resets the six actions' stamps (nothing may run).
    void ResetStamps();

private:
    QString FActionToExecute;
    std::atomic<bool> FCancel{false};
};

// A party that serves an action (or shows progress). Called on the main thread at every change of
// ActionToExecute; it acts only when ActionToExecute names its own action.
class IReadStateInfo {
public:
    virtual void OnStateChanged() = 0;

protected:
    ~IReadStateInfo() = default;
};

// The scheduler: a main-thread timer that looks at the stamps, decides which action runs next and
// offers it to the receivers by name.
class TActionHandler : public QObject {
    Q_OBJECT
public:
    using TExceptionHook = std::function<void(std::exception_ptr)>;

    explicit TActionHandler(TActionStates &AStates, QObject *AParent = nullptr);
    ~TActionHandler() override;

    // Receivers are called in registration order; the list does not own them. Safe from any thread.
    void AddReceiver(IReadStateInfo *AReceiver);
    void RemoveReceiver(IReadStateInfo *AReceiver);
    // How many receivers are registered now.
    int ReceiverCount() const;

    // Lets the timer run; until then nothing planned is taken.
    void StartTimer();
    // Whether StartTimer has been called: the application's initialisation is complete.
    bool Started() const { return FStarted; }
    // No new action is taken from now on and a running one is told to cancel; while a scan runs, then waits a
    // moment (100 ms) on the calling thread so the scan can notice. The timer keeps its course.
    void StopTimer();
    bool Enabled() const { return FEnabled.load(); }

    // One scheduler step (the timer's event). Public so tests can drive the scheduler directly.
    void TimerTick();

    TActionState *GetRunningAction();
    bool MustCancel(const TActionState &AState) const;
    TActionState *GetNextAction();
    void NotifyReceivers();

    // Where an exception that escaped a receiver goes (the application's exception handling).
    // The scheduler itself goes on either way.
    void SetExceptionHook(TExceptionHook AHook);
    // How long StopTimer waits; tests shorten it.
    void SetStopTimerWait(std::chrono::milliseconds AWait) { FStopTimerWait = AWait; }

    // True while a tick is on the stack (receivers are being notified). A window close arriving
    // now must not wait inside the tick for ActionToExecute to empty.
    bool InTick() const { return FTickDepth > 0; }
    bool TimerActive() const { return FTimer.isActive(); }
    int Interval() const { return FInterval; }

    TActionStates &States() { return FStates; }

private:
    void EnableTimer();
    void HandleReceiverException(std::exception_ptr AError);

    TActionStates &FStates;
    QTimer FTimer;
    bool FStarted = false;
    int FInterval = 50;
    std::atomic<bool> FEnabled{true};
    std::chrono::milliseconds FStopTimerWait{100};
    int FTickDepth = 0;

    mutable std::mutex FReceiversLock;
    std::vector<IReadStateInfo *> FReceivers;

    std::mutex FHookLock;
    TExceptionHook FExceptionHook;
};

extern TActionStates *ActionStates;
extern TActionHandler *ActionHandler;

void CreateActionStates();
void FreeActionStates();
void CreateActionHandler();
void FreeActionHandler();
