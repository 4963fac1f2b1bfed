/*
 * Runs a control's paint-time writes: the control forwards its own events, its change events and
 * its parent's filtered events here. Each followed event ends in Invalidate, which runs the writes
 * once the control is polished and then asks for a repaint.
 */
#include "ZYQ_PaintTime.h"

#include <algorithm>

namespace {

bool Follows(const std::vector<QEvent::Type> &AFollowed, const QEvent *AEvent)
{
    return std::find(AFollowed.begin(), AFollowed.end(), AEvent->type()) != AFollowed.end();
}

} // namespace

TPaintTimeWrites::TPaintTimeWrites(QWidget *AControl, std::function<void()> AWrites,
                                   std::initializer_list<QEvent::Type> AChanges,
                                   std::initializer_list<QEvent::Type> AParentEvents)
    : FControl(AControl), FWrites(std::move(AWrites)), FChanges(AChanges), FParentEvents(AParentEvents)
{
}

void TPaintTimeWrites::Run()
{
    // A write that invalidates the control reaches Run again; the flag makes that inner call
    // return at once instead of recursing.
    if (FRunning)
        return;
    FRunning = true;
    FWrites();
    FRunning = false;
}

void TPaintTimeWrites::Invalidate()
{
    // Until the Polish event the writes are left to that event, so changes made while the control
    // is built do not run them early.
    if (FControl->testAttribute(Qt::WA_WState_Polished))
        Run();
    FControl->update();
}

void TPaintTimeWrites::WatchParent()
{
    // FWatchedParent is a QPointer, so a parent already destroyed reads as null and is skipped.
    if (FWatchedParent)
        FWatchedParent->removeEventFilter(FControl);
    FWatchedParent = FControl->parentWidget();
    if (FWatchedParent)
        FWatchedParent->installEventFilter(FControl);
}

void TPaintTimeWrites::ControlEvent(const QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::Polish:
        Run();
        break;
    case QEvent::ParentChange:
        WatchParent();
        Invalidate();
        break;
    default:
        break;
    }
}

void TPaintTimeWrites::ChangeEvent(const QEvent *AEvent)
{
    if (Follows(FChanges, AEvent))
        Invalidate();
}

void TPaintTimeWrites::ParentEvent(const QObject *AWatched, const QEvent *AEvent)
{
    if (AWatched == FWatchedParent && Follows(FParentEvents, AEvent))
        Invalidate();
}
