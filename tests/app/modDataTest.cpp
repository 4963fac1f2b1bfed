/*
 * Checks the update check that runs at program start against a local loopback HTTP server, whose
 * base URL reaches the program through the QUILLON_UPDATE_URL environment variable. Each test sets
 * the server's answers, calls Start(), and then pumps events until the expected effect appears.
 * The tests check that the first request waits at least TdmData::UpdateCheckDelay and follows a
 * redirect. They check that a newer version is announced on the bus and by the header's update
 * button, with no message box, and that the check runs only when the stored option is set. They
 * also check that closing while the reply is held back announces nothing.
 */
#include "modData.h"

#include "AppTestFixture.h"
#include "LoopbackHttpServer.h"
#include "QEM.RTL.AppState.h"
#include "QEM.RTL.Client.Connections.h"
#include "ZYQButton.h"
#include "frmHeader.h"
#include "uUser.h"

namespace {

class UpdateCheckAtStartTest : public AppTest {
protected:
    // Every test needs a listening server before BaseUrl() is put into the environment.
    void SetUp() override { ASSERT_TRUE(Server.Listen()); }

    void WriteCheckOption(bool AValue)
    {
        TOptions Stored;
        Stored.SetCheckForUpdates(AValue);
        ASSERT_TRUE(Stored.Save());
    }

    bool UpdateAnnounced() const { return Bus.Messages.contains(msgUpdateAvailable); }

    TLoopbackHttpServer Server;
};

TEST_F(UpdateCheckAtStartTest, AsksTheServerAfterTheDelayFollowsARedirectAndAnnouncesANewerVersion)
{
    // The answer fields, as these tests use them, are the status, the body, the redirect target,
    // and whether the server holds the reply back.
    Server.SetAnswer("/downloads/updates.csv", {301, {}, "/moved/updates.csv", false});
    Server.SetAnswer("/moved/updates.csv", {200, "Other;9.9.9.9\r\nQuillon;9.0.0.0\r\n", {}, false});
    TScopedEnv Env("QUILLON_UPDATE_URL", Server.BaseUrl().toUtf8());
    const qint64 StartedAt = Server.ElapsedMs();
    Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return UpdateAnnounced(); }));
    ASSERT_EQ(Server.Requests.size(), 2);
    EXPECT_EQ(Server.Requests[0].Path, QByteArray("/downloads/updates.csv"));
    EXPECT_EQ(Server.Requests[1].Path, QByteArray("/moved/updates.csv"));
    // StartedAt is taken before Start(), so the gap to the first request's timestamp must cover
    // the whole delay.
    EXPECT_GE(Server.Requests[0].AtMs - StartedAt, TdmData::UpdateCheckDelay);
    EXPECT_EQ(Bus.Messages.count(msgUpdateAvailable), 1);
    EXPECT_TRUE(Boxes.Asked.isEmpty());
    ASSERT_NE(FormHeader, nullptr);
    EXPECT_TRUE(FormHeader->btnUpdate->isVisibleTo(FormHeader));
}

TEST_F(UpdateCheckAtStartTest, RunsOnlyWhenTheOptionIsSet)
{
    TScopedEnv Env("QUILLON_UPDATE_URL", Server.BaseUrl().toUtf8());
    struct TCase {
        bool Option;
        int Pending;
    };
    // With the option set, one download is expected to be pending; without it, none.
    for (const TCase Case : {TCase{true, 1}, TCase{false, 0}}) {
        SCOPED_TRACE(Case.Option);
        WriteCheckOption(Case.Option);
        // Start-up reads the options before the check starts.
        Start();
        ASSERT_NE(dmData, nullptr);
        EXPECT_EQ(dmData->UpdateDownloader()->PendingCount(), Case.Pending);
        // The program state is reset so that the next case starts again from stored options.
        ResetProgramState();
    }
}

TEST_F(UpdateCheckAtStartTest, ClosingWhileTheServerHasNotAnsweredEndsCleanly)
{
    Server.SetAnswer("/downloads/updates.csv", {200, "Quillon;9.0.0.0", {}, true});
    TScopedEnv Env("QUILLON_UPDATE_URL", Server.BaseUrl().toUtf8());
    Start();
    // Waits until the request is held, so shut-down happens while the reply is still outstanding.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Server.HeldCount() == 1; }));
    SetApplicationDestroying(true);
    FreeApplicationForms();
    SetApplicationDestroying(false);
    // The reply is released only after the forms are gone; the processing and the deferred
    // deletions after it let any late handler run before the check.
    Server.ReleaseHeld();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(UpdateAnnounced());
}

} // namespace
