/*
 * Schedules a fixed set of actions with a single-shot timer. On each tick it asks a running action
 * to cancel when a newer request makes it stale, or else picks the next action in a fixed priority
 * order. It announces that pick to the receivers as ActionToExecute, and they read it in
 * OnStateChanged. Each TActionState keeps millisecond stamps for planned, started and executed.
 * The receivers are kept in a list under a mutex and notified from a snapshot. CreateActionStates
 * must run before CreateActionHandler, which dereferences ActionStates.
 */
#include "uActionHandler.h"

#include "QEM.RTL.AppState.h"
#include "QEM.RTL.System.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>

TActionStates *ActionStates = nullptr;
TActionHandler *ActionHandler = nullptr;

namespace {
// Timer intervals in milliseconds: the slower one while idle, the faster one while an action runs
// or has just been offered.
constexpr int IdleInterval = 50;
constexpr int BusyInterval = 30;
} // namespace

TActionState::TActionState(const QString &ADescription) : FDescription(ADescription) {}

void TActionState::MarkAsPlanned() { FPlanned.store(GetPreciseMSecs()); }

void TActionState::MarkAsStarted() { FStarted.store(GetPreciseMSecs()); }

void TActionState::MarkAsExecuted() { FExecuted.store(GetPreciseMSecs()); }

// Executed takes the start stamp, so a canceled run ends at the moment it started.
void TActionState::MarkAsCanceled() { FExecuted.store(FStarted.load()); }

// Both stamps take the same moment, marking the action as started and ended at once.
void TActionState::MarkAsAbandoned()
{
    const int64_t Now = GetPreciseMSecs();
    FStarted.store(Now);
    FExecuted.store(Now);
}

TActionStates::TActionStates() = default;

void TActionState::Reset()
{
    FPlanned.store(0);
    FStarted.store(0);
    FExecuted.store(0);
}

void TActionStates::ResetStamps()
{
    // Clears the planned, started and executed stamps of all six actions.
    for (TActionState *State :
         {&AddItems, &CancelAddItems, &GenerateReport, &ClearList, &UpdateFilter, &UpdateFileIcons})
        State->Reset();
}

TActionState *TActionStates::Find(const QString &ADescription)
{
    for (TActionState *State :
         {&AddItems, &CancelAddItems, &GenerateReport, &ClearList, &UpdateFilter, &UpdateFileIcons})
        if (State->Description() == ADescription)
            return State;
    return nullptr;
}

TActionHandler::TActionHandler(TActionStates &AStates, QObject *AParent) : QObject(AParent), FStates(AStates)
{
    // Single-shot and restarted only at the end of TimerTick, so one tick never overlaps the next.
    FTimer.setSingleShot(true);
    FTimer.setInterval(IdleInterval);
    connect(&FTimer, &QTimer::timeout, this, &TActionHandler::TimerTick);
}

TActionHandler::~TActionHandler() { FTimer.stop(); }

void TActionHandler::AddReceiver(IReadStateInfo *AReceiver)
{
    std::lock_guard Guard(FReceiversLock);
    FReceivers.push_back(AReceiver);
}

int TActionHandler::ReceiverCount() const
{
    std::lock_guard Guard(FReceiversLock);
    return int(FReceivers.size());
}

void TActionHandler::RemoveReceiver(IReadStateInfo *AReceiver)
{
    std::lock_guard Guard(FReceiversLock);
    const auto It = std::find(FReceivers.begin(), FReceivers.end(), AReceiver);
    if (It != FReceivers.end())
        FReceivers.erase(It);
}

void TActionHandler::StartTimer()
{
    FStarted = true;
    EnableTimer();
}

void TActionHandler::StopTimer()
{
    // Disabling first makes MustCancel answer true and GetNextAction offer nothing, so the next
    // tick ends the ticking.
    FEnabled.store(false);
    FStates.SetCancel(true);
    // The wait gives a running scan the time to notice; with none running there is nobody to wait for.
    if (FStopTimerWait.count() > 0 && FStates.AddItems.IsRunning())
        QThread::msleep(static_cast<unsigned long>(FStopTimerWait.count()));
}

TActionState *TActionHandler::GetRunningAction()
{
    TActionStates &S = FStates;
    // Only one running action is looked at per tick: the first in this order.
    for (TActionState *State :
         {&S.AddItems, &S.CancelAddItems, &S.ClearList, &S.UpdateFilter, &S.UpdateFileIcons, &S.GenerateReport})
        if (State->IsRunning())
            return State;
    return nullptr;
}

bool TActionHandler::MustCancel(const TActionState &AState) const
{
    const TActionStates &S = FStates;
    if (!Enabled())
        return true;
    // A scan is canceled when a new scan or a cancel is planned, icons when icons are planned
    // anew, and a report when any of its four inputs is. Other actions are never canceled here.
    if (&AState == &S.AddItems)
        return S.CancelAddItems.NeedsUpdate() || S.AddItems.NeedsUpdate();
    if (&AState == &S.UpdateFileIcons)
        return S.UpdateFileIcons.NeedsUpdate();
    if (&AState == &S.GenerateReport)
        return S.AddItems.NeedsUpdate() || S.CancelAddItems.NeedsUpdate() || S.UpdateFilter.NeedsUpdate() ||
               S.UpdateFileIcons.NeedsUpdate();
    return false;
}

TActionState *TActionHandler::GetNextAction()
{
    if (!Enabled())
        return nullptr;
    TActionStates &S = FStates;
    // Priority order: a planned cancel of the scan comes before everything else, and the report
    // comes last.
    for (TActionState *State :
         {&S.CancelAddItems, &S.ClearList, &S.UpdateFilter, &S.AddItems, &S.UpdateFileIcons, &S.GenerateReport})
        if (State->NeedsUpdate())
            return State;
    // The report follows every filter run that no report has followed yet (and the start).
    if (S.GenerateReport.Executed() <= S.UpdateFilter.Executed())
        return &S.GenerateReport;
    return nullptr;
}

void TActionHandler::TimerTick()
{
    // Stopped first and restarted at the end, so the interval chosen during this tick applies to
    // the next one.
    FTimer.stop();
    ++FTickDepth;
    bool Restart = true;
    if (TActionState *Running = GetRunningAction()) {
        if (MustCancel(*Running))
            FStates.SetCancel(true);
        FInterval = BusyInterval;
    } else if (TActionState *Next = GetNextAction()) {
        // Receivers are notified twice: first with no action offered, then with Next's description
        // and the cancel flag cleared.
        FStates.SetActionToExecute(QString());
        NotifyReceivers();
        FStates.SetActionToExecute(Next->Description());
        FStates.SetCancel(false);
        NotifyReceivers();
        FInterval = BusyInterval;
    } else if (!FStates.ActionToExecute().isEmpty()) {
        FStates.SetActionToExecute(QString());
        if (Enabled()) {
            NotifyReceivers();
            FInterval = IdleInterval;
        } else {
            Restart = false;
        }
    }
    --FTickDepth;
    if (Restart)
        EnableTimer();
}

void TActionHandler::NotifyReceivers()
{
    if (ApplicationIsDestroying())
        return;
    // The copy is taken under the lock and the lock is released before any callback, so a receiver
    // can add or remove itself without blocking on the mutex.
    std::vector<IReadStateInfo *> Snapshot;
    {
        std::lock_guard Guard(FReceiversLock);
        Snapshot = FReceivers;
    }
    for (IReadStateInfo *Receiver : Snapshot) {
        {
            // A receiver that left during this notification (its form was closed) is not called.
            std::lock_guard Guard(FReceiversLock);
            if (std::find(FReceivers.begin(), FReceivers.end(), Receiver) == FReceivers.end())
                continue;
        }
        // Looked up again for each receiver, with its start stamp saved, to tell afterwards
        // whether this receiver started the action.
        TActionState *Offered = FStates.Find(FStates.ActionToExecute());
        const int64_t StartedBefore = Offered ? Offered->Started() : 0;
        try {
            Receiver->OnStateChanged();
        } catch (...) {
            // The receiver that raised served the offered action when it started it, or when the
            // action is still unserved. Then that action counts as ended, so neither the next tick
            // nor shut-down waits for it, and it is not offered again until it is planned anew. A
            // bystander (a progress display) leaves a running scan alone.
            if (Offered && (Offered->Started() != StartedBefore || Offered->NeedsUpdate()))
                Offered->MarkAsAbandoned();
            HandleReceiverException(std::current_exception());
        }
        // Stops at once when shut-down began during a callback.
        if (ApplicationIsDestroying())
            return;
    }
}

void TActionHandler::SetExceptionHook(TExceptionHook AHook)
{
    std::lock_guard Guard(FHookLock);
    FExceptionHook = std::move(AHook);
}

void TActionHandler::EnableTimer() { FTimer.start(FInterval); }

void TActionHandler::HandleReceiverException(std::exception_ptr AError)
{
    // The hook is copied under its lock and called outside it, so the hook may replace itself
    // through SetExceptionHook.
    TExceptionHook Hook;
    {
        std::lock_guard Guard(FHookLock);
        Hook = FExceptionHook;
    }
    if (!Hook) {
        qWarning("An action receiver raised an exception and no handler is attached");
        return;
    }
    try {
        Hook(AError);
    } catch (...) {
        // The handler of last resort failed; the scheduler still has to go on.
    }
}

void CreateActionStates() { ActionStates = new TActionStates(); }

void FreeActionStates()
{
    delete ActionStates;
    ActionStates = nullptr;
}

// Dereferences ActionStates, so CreateActionStates must have run first.
void CreateActionHandler() { ActionHandler = new TActionHandler(*ActionStates); }

void FreeActionHandler()
{
    delete ActionHandler;
    ActionHandler = nullptr;
}
