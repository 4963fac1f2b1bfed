// Driving the running program from a program of its own (the page screenshots, the window run): the event loop
// until a condition holds, and whether the scheduler has work.
#pragma once

#include "uActionHandler.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <functional>

// Runs the event loop until ADone answers true or AMilliseconds have passed; ADone's last answer.
inline bool Settle(const std::function<bool()> &ADone, int AMilliseconds)
{
    QDeadlineTimer Deadline(AMilliseconds);
    while (!ADone() && !Deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    return ADone();
}

// Nothing planned, nothing running, nothing offered: the scan, the filter and the preview are done.
inline bool SchedulerQuiet()
{
    if (!ActionHandler || !ActionHandler->Started() || !ActionStates->ActionToExecute().isEmpty())
        return false;
    for (const TActionState *State : {&ActionStates->AddItems, &ActionStates->GenerateReport, &ActionStates->ClearList,
                                      &ActionStates->UpdateFilter, &ActionStates->UpdateFileIcons})
        if (State->NeedsUpdate() || State->IsRunning())
            return false;
    return true;
}
