/*
 * Tests how TMessenger delivers messages. Sometimes it calls receivers directly, in the order they
 * registered. At other times it posts events that wait until the main thread dispatches them.
 * TRecorder writes each delivery into a shared log as (id, message) and can run a hook from inside
 * the delivery. Through that hook, tests broadcast again or change the receiver list while a walk
 * is still going. TPostTarget records posted messages and the thread each one arrived on.
 */
#include "QEM.RTL.AppState.h"
#include "uMessages.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct TRecorder : IReceiveMessages {
    // Holds a reference to the caller's log, so the log must outlive the recorder.
    TRecorder(std::vector<std::pair<int, int32_t>> &ALog, int AId) : Log(ALog), Id(AId) {}
    void OnMessage(const TMsgInfo &AMsg) override
    {
        Log.push_back({Id, AMsg.Msg});
        if (OnCall)
            OnCall(AMsg);
    }
    std::vector<std::pair<int, int32_t>> &Log;
    int Id;
    // Runs after the entry is logged, if set; tests use it to act from inside a delivery.
    std::function<void(const TMsgInfo &)> OnCall;
};

class TPostTarget : public QObject {
public:
    std::vector<int32_t> Received;
    Qt::HANDLE Thread = nullptr;

protected:
    // Ignores every event type except the posted message. It stores the thread id so the test can
    // check where delivery happened.
    void customEvent(QEvent *AEvent) override
    {
        if (AEvent->type() == TPostedMessageEvent::EventType()) {
            Received.push_back(static_cast<TPostedMessageEvent *>(AEvent)->Msg);
            Thread = QThread::currentThreadId();
        }
    }
};

} // namespace

TEST(Messenger, BroadcastsInRegistrationOrderWithDuplicates)
{
    TMessenger Bus;
    std::vector<std::pair<int, int32_t>> Log;
    TRecorder A(Log, 1), B(Log, 2);
    Bus.AddReceiver(&A);
    Bus.AddReceiver(&B);
    // A is registered twice, so it gets two entries, and a broadcast calls it once for each entry.
    Bus.AddReceiver(&A);
    Bus.InformReceivers(msgProfileLoaded);
    EXPECT_EQ(Log, (std::vector<std::pair<int, int32_t>>{{1, 2027}, {2, 2027}, {1, 2027}}));

    // Only the first entry of a receiver goes.
    Log.clear();
    // Only A's earlier entry, the one before B, is removed. That leaves B followed by A, which is
    // why the log holds {2, …} and then {1, …}.
    Bus.RemoveReceiver(&A);
    Bus.InformReceivers(msgFilterApplied);
    EXPECT_EQ(Log, (std::vector<std::pair<int, int32_t>>{{2, 2032}, {1, 2032}}));

    // Removing an unknown receiver does nothing.
    TRecorder C(Log, 3);
    Bus.RemoveReceiver(&C);
    // Two entries remain: B and A's second entry.
    EXPECT_EQ(Bus.ReceiverCount(), 2);
}

TEST(Messenger, CarriesParamAsCopy)
{
    TMessenger Bus;
    std::vector<std::pair<int, int32_t>> Log;
    TRecorder A(Log, 1);
    QVariant Seen;
    A.OnCall = [&](const TMsgInfo &M) { Seen = M.Param; };
    Bus.AddReceiver(&A);
    Bus.InformReceivers(msgColumnsTooWide, QVariant::fromValue<qint64>(17));
    EXPECT_EQ(Seen.toLongLong(), 17);
    // With no parameter given, the receiver sees an invalid QVariant, so the 17 from the earlier
    // call is not kept.
    Bus.InformReceivers(msgColumnsFit);
    EXPECT_FALSE(Seen.isValid());
}

TEST(Messenger, NestedBroadcastRunsToItsEndFirst)
{
    TMessenger Bus;
    std::vector<std::pair<int, int32_t>> Log;
    TRecorder A(Log, 1), B(Log, 2), C(Log, 3);
    // The hook checks the message, so the nested broadcast does not start yet another one when it
    // reaches B.
    B.OnCall = [&](const TMsgInfo &M) {
        if (M.Msg == msgCalcColumnWidths)
            Bus.InformReceivers(msgColumnWidthsCalculated);
    };
    Bus.AddReceiver(&A);
    Bus.AddReceiver(&B);
    Bus.AddReceiver(&C);
    Bus.InformReceivers(msgCalcColumnWidths);
    EXPECT_EQ(Log, (std::vector<std::pair<int, int32_t>>{
                       {1, 2030}, {2, 2030}, {1, 2031}, {2, 2031}, {3, 2031}, {3, 2030}}));
}

TEST(Messenger, ReceiversAddedOrRemovedDuringBroadcastAreSafe)
{
    TMessenger Bus;
    std::vector<std::pair<int, int32_t>> Log;
    TRecorder A(Log, 1), B(Log, 2), C(Log, 3), D(Log, 4);
    // A removes itself and B, then adds D; the walk goes on with C and reaches D.
    A.OnCall = [&](const TMsgInfo &) {
        Bus.RemoveReceiver(&A);
        Bus.RemoveReceiver(&B);
        Bus.AddReceiver(&D);
    };
    Bus.AddReceiver(&A);
    Bus.AddReceiver(&B);
    Bus.AddReceiver(&C);
    Bus.InformReceivers(msgOptionsChanged);
    // B is removed before the walk reaches it, so it is skipped. D, added at the end during the
    // walk, is still called.
    EXPECT_EQ(Log, (std::vector<std::pair<int, int32_t>>{{1, 2028}, {3, 2028}, {4, 2028}}));
}

TEST(Messenger, SkipsReceiversWhileApplicationIsDestroyed)
{
    TMessenger Bus;
    std::vector<std::pair<int, int32_t>> Log;
    TRecorder A(Log, 1);
    Bus.AddReceiver(&A);
    // The flag is process-wide, so it is cleared straight after the broadcast to keep later tests
    // unaffected.
    SetApplicationDestroying(true);
    Bus.InformReceivers(msgLanguageChanged);
    SetApplicationDestroying(false);
    EXPECT_TRUE(Log.empty());
}

TEST(Messenger, PostedMessageArrivesOnMainThreadFromAnyThread)
{
    TMessenger Bus;
    TPostTarget First, Second;
    // Gone is registered between two live targets and deleted before anything is posted. The
    // posting therefore has to cope with a destroyed target in the middle of the list.
    auto *Gone = new TPostTarget;
    Bus.AddReceiverForPostedMsg(&First, msgAddingFinished);
    Bus.AddReceiverForPostedMsg(Gone, msgAddingFinished);
    Bus.AddReceiverForPostedMsg(&Second, msgAddingFinished);
    delete Gone;

    QThread *Worker = QThread::create([&] {
        Bus.InformReceiversUsingPost(msgAddingFinished);
        Bus.InformReceiversUsingPost(msgFilterApplied); // nobody registered: nothing happens
    });
    Worker->start();
    // Waiting for the worker makes sure both posts have finished before the checks.
    Worker->wait();
    delete Worker;
    EXPECT_TRUE(First.Received.empty()); // queued, not delivered inside the other thread

    // The events are queued on Bus itself; dispatching them here passes each one on to the targets
    // registered for that message.
    QCoreApplication::sendPostedEvents(&Bus);
    EXPECT_EQ(First.Received, std::vector<int32_t>{msgAddingFinished});
    EXPECT_EQ(Second.Received, std::vector<int32_t>{msgAddingFinished});
    // Delivery happens on the thread that dispatched the events, not on the worker.
    EXPECT_EQ(First.Thread, QThread::currentThreadId());
}
