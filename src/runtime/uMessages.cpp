/*
 * Runs the message bus. Broadcasts call each IReceiveMessages receiver in registration order, and
 * receivers may add or remove themselves while the walk runs. Posted messages queue one custom
 * event on the messenger; when it arrives, a TPostedMessageEvent is sent to each registered
 * QObject that still exists. FWalks holds one cursor per nested broadcast so that RemoveReceiver
 * can shift them.
 */
#include "uMessages.h"

#include "QEM.RTL.AppState.h"

#include <QCoreApplication>

TMessenger *Messenger = nullptr;

namespace {
class TQueuedBusEvent : public QEvent {
public:
    static QEvent::Type EventType()
    {
        static const auto Type = QEvent::Type(QEvent::registerEventType());
        return Type;
    }
    explicit TQueuedBusEvent(int32_t AMsg) : QEvent(EventType()), Msg(AMsg) {}
    const int32_t Msg;
};
} // namespace

QEvent::Type TPostedMessageEvent::EventType()
{
    static const auto Type = QEvent::Type(QEvent::registerEventType());
    return Type;
}

TMessenger::TMessenger() = default;

TMessenger::~TMessenger() = default;

void TMessenger::AddReceiver(IReceiveMessages *AReceiver) { FReceivers.push_back(AReceiver); }

void TMessenger::RemoveReceiver(IReceiveMessages *AReceiver)
{
    for (size_t I = 0; I < FReceivers.size(); ++I) {
        if (FReceivers[I] != AReceiver)
            continue;
        // For example, removing index 1 while a walk's cursor stands at 3 moves the cursor to 2,
        // which is the receiver that was at 3.
        FReceivers.erase(FReceivers.begin() + std::ptrdiff_t(I));
        // A walk that has already passed the removed entry would otherwise skip its next receiver.
        for (size_t &Pos : FWalks)
            if (Pos > I)
                --Pos;
        // Only the first match is removed; a receiver added twice stays registered once.
        return;
    }
}

void TMessenger::InformReceivers(const TMsgInfo &AMsg) { Broadcast(AMsg); }

void TMessenger::InformReceivers(int32_t AMsg, const QVariant &AValue) { Broadcast(TMsgInfo{AMsg, AValue}); }

void TMessenger::InformReceivers(int32_t AMsg) { Broadcast(TMsgInfo{AMsg, QVariant()}); }

void TMessenger::Broadcast(const TMsgInfo &AMsg)
{
    // Copied so that a receiver which changes the caller's message cannot change what later
    // receivers get.
    const TMsgInfo Copy = AMsg;
    FWalks.push_back(0);
    const size_t Walk = FWalks.size() - 1;
    // Pops this walk's cursor on every exit, including an exception thrown by a receiver.
    struct TPop {
        std::vector<size_t> &Walks;
        ~TPop() { Walks.pop_back(); }
    } Pop{FWalks};

    // FWalks[Walk] is the index of the next receiver; RemoveReceiver keeps it in step.
    while (FWalks[Walk] < FReceivers.size()) {
        // The size is read again on each pass, so receivers added during the broadcast are reached
        // too.
        IReceiveMessages *Receiver = FReceivers[FWalks[Walk]];
        ++FWalks[Walk];
        // While the application is being destroyed, the walk still runs to the end but calls no
        // one.
        if (ApplicationIsDestroying())
            continue;
        Receiver->OnMessage(Copy);
    }
}

void TMessenger::AddReceiverForPostedMsg(QObject *AReceiver, int32_t AMsg)
{
    FPostReceivers[AMsg].append(QPointer<QObject>(AReceiver));
}

QList<QObject *> TMessenger::PostReceivers(int32_t AMsg) const
{
    QList<QObject *> Objects;
    for (const QPointer<QObject> &Receiver : FPostReceivers.value(AMsg))
        if (Receiver)
            Objects << Receiver.data();
    return Objects;
}

void TMessenger::InformReceiversUsingPost(int32_t AMsg)
{
    QCoreApplication::postEvent(this, new TQueuedBusEvent(AMsg));
}

void TMessenger::customEvent(QEvent *AEvent)
{
    if (AEvent->type() != TQueuedBusEvent::EventType()) {
        QObject::customEvent(AEvent);
        return;
    }
    const int32_t Msg = static_cast<TQueuedBusEvent *>(AEvent)->Msg;
    const auto It = FPostReceivers.constFind(Msg);
    if (It == FPostReceivers.constEnd())
        return;
    // Copied before sending, so that registrations a target makes during delivery do not disturb
    // this loop.
    const QList<QPointer<QObject>> Targets = It.value();
    for (const QPointer<QObject> &Target : Targets) {
        if (!Target)
            continue;
        TPostedMessageEvent Event(Msg);
        QCoreApplication::sendEvent(Target.data(), &Event);
    }
}

void CreateMessenger()
{
    if (!Messenger)
        Messenger = new TMessenger();
}

void FreeMessenger()
{
    delete Messenger;
    Messenger = nullptr;
}
