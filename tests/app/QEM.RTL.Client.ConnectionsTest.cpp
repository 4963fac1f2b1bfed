/*
 * Exercises THttpFileDownloader against a TLoopbackHttpServer on the local machine. Each test
 * starts the server, maps paths to canned answers and calls DownloadFile with a delay in
 * milliseconds and a callback. It then pumps the event loop through ProcessEventsUntil until the
 * callback has run. Results are checked through the callback's Content(), the downloader's
 * PendingCount() and the server's Requests list, which records each request's method and time. The
 * last test destroys the downloader mid-flight and checks that no callback reaches it afterwards.
 */
#include "QEM.RTL.Client.Connections.h"

#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HttpFileDownloaderTest, TheUpdateAddressComesFromTheEnvironmentOverTheBuild)
{
    {
        TScopedEnv Env("QUILLON_UPDATE_URL", "http://127.0.0.1:8765/");
        // The fixed path downloads/updates.csv is appended to the address from the environment,
        // with no doubled slash after its trailing one.
        EXPECT_EQ(THttpFileDownloader::UpdateInfoUrl(), QStringLiteral("http://127.0.0.1:8765/downloads/updates.csv"));
    }
    {
        // Set but empty: no address, so no request.
        TScopedEnv Env("QUILLON_UPDATE_URL", "");
        EXPECT_EQ(THttpFileDownloader::UpdateInfoUrl(), QString());
    }
}

TEST(HttpFileDownloaderTest, GivesTheTextOfA2xxAnswerAndTheEmptyTextForEverythingElse)
{
    TLoopbackHttpServer Server;
    ASSERT_TRUE(Server.Listen());
    // The answer fields, as used here, are the status code, the body, the target of a redirect and
    // whether the server holds the answer back.
    Server.SetAnswer("/ok.csv", {200, "Quillon;2.2.1.0\r\n", {}, false});
    Server.SetAnswer("/moved.csv", {301, {}, "/ok.csv", false});
    Server.SetAnswer("/gone.csv", {404, "not here", {}, false});
    Server.SetAnswer("/broken.csv", {500, "oops", {}, false});
    Server.SetAnswer("/empty.csv", {204, {}, {}, false});
    struct TCase {
        QString Url;
        QString Content;
        int Requests;
    };
    const QString Base = Server.BaseUrl();
    // A 2xx answer with no body gives the same empty text as a failure. The Requests count shows
    // how many requests reached the server: 2 for the redirect, 0 when nothing may be fetched.
    const TCase Cases[] = {
        {Base + "/ok.csv", QStringLiteral("Quillon;2.2.1.0\r\n"), 1},
        {Base + "/moved.csv", QStringLiteral("Quillon;2.2.1.0\r\n"), 2}, // the redirect is followed
        {Base + "/gone.csv", QString(), 1},
        {Base + "/broken.csv", QString(), 1},
        {Base + "/empty.csv", QString(), 1},
        {QString(), QString(), 0},                              // no address: no request
        {QStringLiteral("file:///etc/hostname"), QString(), 0}, // only web addresses are fetched
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Url.toStdString());
        // The server is shared by all cases, so its log is cleared so that each case counts only
        // its own requests.
        Server.Requests.clear();
        THttpFileDownloader Downloader;
        int Events = 0;
        // A sentinel value, so an empty Received proves that the callback itself set it.
        QString Received = QStringLiteral("unset");
        Downloader.DownloadFile(Case.Url, 0, [&](THttpFileDownloader *ASender) {
            ++Events;
            Received = ASender->Content();
        });
        // Even a download that cannot be made counts as pending right after the call, so the
        // callback is never raised inside DownloadFile.
        EXPECT_EQ(Downloader.PendingCount(), 1);
        ASSERT_TRUE(ProcessEventsUntil([&] { return Events > 0; }));
        EXPECT_EQ(Events, 1);
        EXPECT_EQ(Received, Case.Content);
        EXPECT_EQ(Downloader.PendingCount(), 0);
        EXPECT_EQ(Server.Requests.size(), Case.Requests);
        for (const TLoopbackRequest &Request : std::as_const(Server.Requests))
            EXPECT_EQ(Request.Method, QByteArray("GET"));
    }
}

TEST(HttpFileDownloaderTest, AStoppedServerGivesTheEmptyText)
{
    TLoopbackHttpServer Server;
    ASSERT_TRUE(Server.Listen());
    // Listening first gives a real port. Closing then makes the address refuse connections.
    Server.Close();
    THttpFileDownloader Downloader;
    bool Finished = false;
    QString Received = QStringLiteral("unset");
    Downloader.DownloadFile(Server.BaseUrl() + QStringLiteral("/downloads/updates.csv"), 0,
                            [&](THttpFileDownloader *ASender) {
                                Finished = true;
                                Received = ASender->Content();
                            });
    ASSERT_TRUE(ProcessEventsUntil([&] { return Finished; }));
    EXPECT_EQ(Received, QString());
}

TEST(HttpFileDownloaderTest, TheRequestWaitsForTheDelay)
{
    TLoopbackHttpServer Server;
    ASSERT_TRUE(Server.Listen());
    Server.SetAnswer("/u.csv", {200, "x", {}, false});
    THttpFileDownloader Downloader;
    bool Finished = false;
    // The start time is taken from the server's own clock, so it is comparable with each request's
    // AtMs.
    const qint64 CalledAt = Server.ElapsedMs();
    Downloader.DownloadFile(Server.BaseUrl() + QStringLiteral("/u.csv"), 300,
                            [&](THttpFileDownloader *) { Finished = true; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return Finished; }));
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_GE(Server.Requests[0].AtMs - CalledAt, 300);
}

TEST(HttpFileDownloaderTest, DestroyingItWhileAnswersArePendingRaisesNoEvent)
{
    TLoopbackHttpServer Server;
    ASSERT_TRUE(Server.Listen());
    Server.SetAnswer("/slow.csv", {200, "Quillon;9.0.0.0", {}, true});
    int Events = 0;
    {
        auto Downloader = std::make_unique<THttpFileDownloader>();
        // One request on the wire and one still waiting for its delay.
        Downloader->DownloadFile(Server.BaseUrl() + QStringLiteral("/slow.csv"), 0,
                                 [&](THttpFileDownloader *) { ++Events; });
        // A delay of 100000 ms keeps the second request waiting for its delay throughout the test.
        Downloader->DownloadFile(Server.BaseUrl() + QStringLiteral("/slow.csv"), 100000,
                                 [&](THttpFileDownloader *) { ++Events; });
        // The server holds the first request unanswered, so both downloads are still pending when
        // the downloader is destroyed at the closing brace.
        ASSERT_TRUE(ProcessEventsUntil([&] { return Server.HeldCount() == 1; }));
        EXPECT_EQ(Downloader->PendingCount(), 2);
    }
    Server.ReleaseHeld();
    // The answer goes out to a closed connection; nothing may come back to the freed downloader.
    QCoreApplication::processEvents();
    // Objects scheduled with deleteLater are destroyed here, so any late delivery to them would
    // happen before the count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Events, 0);
    // Only the first request ever reached the server. The delayed one was dropped along with the
    // downloader.
    EXPECT_EQ(Server.Requests.size(), 1);
}
