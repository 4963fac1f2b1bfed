#pragma once

#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <cstdint>
#include <vector>

// Bus message identifiers. 2025, 2026 and 2045 are never sent.
enum : int32_t {
    msgColumnsAdded = 2024,
    msgProfileLoaded = 2027,
    msgOptionsChanged = 2028,
    msgTypeUnitChanged = 2029,
    msgCalcColumnWidths = 2030,
    msgColumnWidthsCalculated = 2031,
    msgFilterApplied = 2032,
    msgExportTypeChanged = 2033,
    msgColumnsTooWide = 2034,
    msgColumnsFit = 2035,
    msgColumnWidthChanged = 2036,
    msgPrintReport = 2037,
    msgSettingsLoaded = 2038,
    msgAdjustLayout = 2039,
    msgLanguageChanged = 2040,
    msgDisplayChanged = 2041,
    msgAbortReport = 2042,
    msgAddingFinished = 2043,
    msgColumnsRemoved = 2044,
    msgFilterStateChanged = 2046,
    msgUpdateAvailable = 2047,
    // Posted when a filter run added entries to the read-error list.
    msgReadErrorsAdded = 2048,
};

struct TMsgInfo {
    int32_t Msg = 0;
    QVariant Param; // empty unless the sender sets it (msgColumnsTooWide: excess in mm as qint64)
};

class IReceiveMessages {
public:
    virtual void OnMessage(const TMsgInfo &AMsg) = 0;

protected:
    ~IReceiveMessages() = default;
};

// The event a posted bus message arrives as at a registered QObject (in place of a window message).
class TPostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit TPostedMessageEvent(int32_t AMsg) : QEvent(EventType()), Msg(AMsg) {}
    const int32_t Msg;
};

class TMessenger : public QObject {
    Q_OBJECT
public:
    TMessenger();
    ~TMessenger() override;

    void AddReceiver(IReceiveMessages *AReceiver);
    void RemoveReceiver(IReceiveMessages *AReceiver);

    void InformReceivers(const TMsgInfo &AMsg);
    void InformReceivers(int32_t AMsg, const QVariant &AValue);
    void InformReceivers(int32_t AMsg);

    // Posted channel: safe to call from any thread. The message travels as one queued event to the
    // messenger (which lives on the main thread); there it is handed to every object registered for
    // it, in registration order, as a TPostedMessageEvent. Objects that died meanwhile are skipped.
    void AddReceiverForPostedMsg(QObject *AReceiver, int32_t AMsg);
    void InformReceiversUsingPost(int32_t AMsg);

    int ReceiverCount() const { return int(FReceivers.size()); }
    // The receivers in the order a broadcast reaches them.
    const std::vector<IReceiveMessages *> &Receivers() const { return FReceivers; }
    // The objects registered for a posted message that still exist, in the order they hear it.
    QList<QObject *> PostReceivers(int32_t AMsg) const;

protected:
    void customEvent(QEvent *AEvent) override;

private:
    void Broadcast(const TMsgInfo &AMsg);

    std::vector<IReceiveMessages *> FReceivers;
    // Positions of the broadcasts now walking FReceivers (innermost last), kept right when a
    // receiver removes itself or another during a broadcast.
    std::vector<size_t> FWalks;
    QHash<int32_t, QList<QPointer<QObject>>> FPostReceivers;
};

extern TMessenger *Messenger;

void CreateMessenger();
void FreeMessenger();
