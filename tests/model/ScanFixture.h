#pragma once

// Shared by the tests that scan folders: drives the real scheduler and scan thread.

#include "uActionHandler.h"
#include "uIOInfo.h"
#include "uMessages.h"
#include "uProfile.h"
#include "uSourceInfo.h"
#include "uSources.h"
#include "uUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Counts the posted scan-finished messages.
class TFinishedCounter : public QObject {
public:
    int Count = 0;

protected:
    void customEvent(QEvent *AEvent) override
    {
        if (AEvent->type() == TPostedMessageEvent::EventType() &&
            static_cast<TPostedMessageEvent *>(AEvent)->Msg == msgAddingFinished)
            ++Count;
    }
};

// Logs every action offered and serves the report, which no unit in this test builds.
class TActionLog final : public IReadStateInfo {
public:
    QStringList Log;

    void OnStateChanged() override
    {
        const QString Action = ActionStates->ActionToExecute();
        if (!Action.isEmpty())
            Log.append(Action);
        if (Action == ActionStates->GenerateReport.Description()) {
            ActionStates->GenerateReport.MarkAsStarted();
            ActionStates->GenerateReport.MarkAsExecuted();
        }
    }
};

// Lets a test hold the scan inside its listing until the test has acted.
class TGate {
public:
    void Arrive()
    {
        std::unique_lock Guard(FLock);
        FArrived = true;
        FChanged.notify_all();
        FChanged.wait_for(Guard, std::chrono::seconds(10), [this] { return FOpen; });
    }
    bool WaitArrived()
    {
        std::unique_lock Guard(FLock);
        return FChanged.wait_for(Guard, std::chrono::seconds(10), [this] { return FArrived; });
    }
    void Open()
    {
        std::lock_guard Guard(FLock);
        FOpen = true;
        FChanged.notify_all();
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FArrived = false;
    bool FOpen = false;
};

// Real scheduler, planner and scan thread on a temporary folder the test fills.
class TScanFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FRoot = FDir.path() + QLatin1Char('/');
        ActionHandler->AddReceiver(&FLog);
        Messenger->AddReceiverForPostedMsg(&FFinished, msgAddingFinished);
        IOReader->Clear();
        // Start from a scheduler with nothing to do.
        RunUntilIdle();
        FLog.Log.clear();
        FFinished.Count = 0;
    }
    void TearDown() override
    {
        ActionHandler->RemoveReceiver(&FLog);
        Planner->SetFolderLister(nullptr);
        Profile->SetFileKind(flkAllFiles);
        Options->SetReadOwnerFiles(false);
        IOReader->Clear();
        SourceInfoRoot->Clear();
    }

    // Drives the real scheduler until it is idle: nothing offered, running or due.
    bool RunUntilIdle()
    {
        for (int I = 0; I < 2000; ++I) {
            ActionHandler->TimerTick();
            QCoreApplication::processEvents();
            if (Planner->IsScanning())
                Planner->WaitForScan(20);
            if (ActionStates->ActionToExecute().isEmpty() && !ActionHandler->GetRunningAction() &&
                !ActionHandler->GetNextAction()) {
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    // Ticks until the scan thread has been started.
    bool RunUntilScanning()
    {
        for (int I = 0; I < 100; ++I) {
            ActionHandler->TimerTick();
            if (Planner->IsScanning())
                return true;
        }
        return false;
    }

    void Scan(const QStringList &ANames)
    {
        Planner->BookAddItems(ANames);
        ASSERT_TRUE(RunUntilIdle());
    }

    QString MakeFolder(const QString &ARelative)
    {
        EXPECT_TRUE(QDir().mkpath(FRoot + ARelative));
        return FRoot + ARelative + QLatin1Char('/');
    }
    void MakeFile(const QString &ARelative, int ASize = 1)
    {
        QFile File(FRoot + ARelative);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(ASize, 'x'));
    }

    // The folder entries' paths relative to the root.
    QStringList Folders() const
    {
        QStringList Result;
        for (int I = 0; I < SourceInfoRoot->Count(); ++I)
            Result.append(SourceInfoRoot->Items(I)->FifoInfo().FullPath().mid(FRoot.size()));
        return Result;
    }
    // The names of a folder entry's files, in the order they were added.
    QStringList Files(const QString &ARelativeFolder) const
    {
        QStringList Result;
        const TFMInfo *Folder = SourceInfoRoot->FindFolder(FRoot + ARelativeFolder);
        if (!Folder)
            return {QStringLiteral("<no folder>")};
        for (int I = 0; I < Folder->ChildDict().Count(); ++I)
            Result.append(Folder->ChildDict().At(I)->FifoInfo().Name());
        return Result;
    }

    QTemporaryDir FDir;
    QString FRoot;
    TActionLog FLog;
    TFinishedCounter FFinished;
};

} // namespace
