#pragma once

// The paint-time bookkeeping the owner-drawn panel and label share. A control's paint-time writes run one at
// a time: before its first paint (when it is polished), with every repaint it asks for afterwards, when it gets
// a new parent, after those changes of its own and those events of its parent that the control follows. The
// control stays the event filter of its parent and hands the filtered events on here.

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class TPaintTimeWrites {
public:
    // AWrites are the control's paint-time writes; AChanges the changes of the control (EnabledChange,
    // FontChange, …) and AParentEvents the events of its parent after which they run.
    TPaintTimeWrites(QWidget *AControl, std::function<void()> AWrites, std::initializer_list<QEvent::Type> AChanges,
                     std::initializer_list<QEvent::Type> AParentEvents);
    TPaintTimeWrites(const TPaintTimeWrites &) = delete;
    TPaintTimeWrites &operator=(const TPaintTimeWrites &) = delete;

    // Runs the writes unless they are already running.
    void Run();
    // Asks for a repaint; once the control has been polished the writes run first.
    void Invalidate();
    // Makes the control the event filter of its current parent (and no longer of the one before).
    void WatchParent();
    // From the control's event(): Polish runs the writes; a new parent is watched and the control repainted.
    void ControlEvent(const QEvent *AEvent);
    // From the control's changeEvent(), after its own handling: a followed change repaints the control.
    void ChangeEvent(const QEvent *AEvent);
    // From the control's eventFilter(): a followed event of the watched parent repaints the control.
    void ParentEvent(const QObject *AWatched, const QEvent *AEvent);

private:
    QWidget *FControl;
    std::function<void()> FWrites;
    std::vector<QEvent::Type> FChanges;
    std::vector<QEvent::Type> FParentEvents;
    QPointer<QWidget> FWatchedParent;
    bool FRunning = false;
};
