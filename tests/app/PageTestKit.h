#pragma once

// The kit of the settings-page tests: the program's forms made by the real start-up routine, then a quiet
// starting point for each test: the scheduler stopped with every action stamp at zero, the profile back at
// its defaults, nothing recorded on the bus yet, and file dialogs answered by the test.
// Every form is on the bus here, so a message a page sends is answered as in the program; a test of one
// page's own sends in isolation docks that page into a stand-in host (PageHostKit.h).

#include "AppTestFixture.h"
#include "FileDialogService.h"
#include "uActionHandler.h"
#include "uProfile.h"
#include "uSources.h"

#include <QList>
#include <QStringList>

// Answers the file and folder dialogs in order with the prepared answers (an empty answer is a cancel)
// and records what was asked. A dialog without a prepared answer fails the test.
struct TFileDialogRecorder : IFileDialogService {
    QList<TFileDialogRequest> Asked;
    QList<QStringList> Answers;
    QStringList ShowFileDialog(const TFileDialogRequest &ARequest) override
    {
        Asked << ARequest;
        if (Answers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << ARequest.Caption.toStdString();
            return {};
        }
        return Answers.takeFirst();
    }
};

class PageTest : public AppTest {
protected:
    // Starts the program's forms, then puts the scheduler, the profile and the recorders to their
    // starting point.
    void StartPages(const QStringList &AArguments = {})
    {
        Start(AArguments);
        ActionHandler->StopTimer();
        ActionStates->SetActionToExecute(QString());
        ActionStates->ResetStamps();
        TProfile Defaults;
        Profile->Assign(Defaults);
        Bus.Messages.clear();
        Boxes.Asked.clear();
        SetFileDialogService(&Dialogs);
        BookedBefore = int(Planner->BookedList().size());
    }

    // What was booked for scanning since the last call (or the start).
    QStringList TakeBooking()
    {
        const QStringList All = Planner->BookedList();
        const QStringList Taken = All.mid(BookedBefore);
        BookedBefore = int(All.size());
        return Taken;
    }

    TFileDialogRecorder Dialogs;
    int BookedBefore = 0;
};
