#pragma once

// Starts the program's forms in-process as the main block does, with answering services in place of
// boxes and the crash dialog, and tears them down again after each test.

#include "CrashReporter.h"
#include "QEM.RTL.AppState.h"
#include "QEM.RTL.MessageDialog.h"
#include "TestIsolation.h"
#include "uActionHandler.h"
#include "uGlobals.h"
#include "uMessages.h"
#include "uParamManager.h"
#include "uQuillonMain.h"
#include "uUser.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

struct TBusRecorder : IReceiveMessages {
    QList<int32_t> Messages;
    void OnMessage(const TMsgInfo &AMsg) override { Messages << AMsg.Msg; }
};

struct TBoxRecorder : IMessageBoxService {
    QList<TMessageBoxRequest> Asked;
    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        Asked << ARequest;
        return ARequest.DefaultButton ? ARequest.DefaultButton : idOk;
    }
};

struct TCrashDialogRecorder : ICrashDialogService {
    int Shown = 0;
    TCrashDialogTexts Texts;
    TCrashChoice ShowCrashDialog(const TCrashDialogTexts &ATexts) override
    {
        ++Shown;
        Texts = ATexts;
        return ccContinue;
    }
    void SendReport(const QString &, const QString &, const QString &) override {}
    void ShowReport(const QString &) override {}
    void Restart() override {}
    void Close() override {}
};

class AppTest : public ::testing::Test {
protected:
    // Fresh global instances, the given command line, then the forms and the data module.
    void Start(const QStringList &AArguments = {})
    {
        FreeGlobalInstances();
        CreateGlobalInstances();
        ParamManager->SetArguments(AArguments);
        ActionHandler->SetStopTimerWait(std::chrono::milliseconds(0));
        Messenger->AddReceiver(&Bus);
        SetMessageBoxService(&Boxes);
        TCrashReporter::SetDialogService(&CrashDialog);
        ReceiversBeforeForms = Messenger->ReceiverCount();
        CreateApplicationForms();
    }

    // Frees the forms (their receivers leave the bus and the scheduler) and puts everything else back, before
    // the recorders go.
    void TearDown() override { ResetProgramState(); }

    TBusRecorder Bus;
    TBoxRecorder Boxes;
    TCrashDialogRecorder CrashDialog;
    int ReceiversBeforeForms = 0;
};
