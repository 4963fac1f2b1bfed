#pragma once

// Fetches a text by HTTP GET (redirects followed) and hands it over on the main thread. Used for the update
// information on the maker's server, whose address is fixed at build time and can be replaced at run time.

#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;

class THttpFileDownloader final : public QObject {
    Q_OBJECT
public:
    // Called once per download on the main thread; the text is the sender's Content().
    using TFinishedEvent = std::function<void(THttpFileDownloader *ASender)>;

    // A transfer that stalls this long counts as failed.
    static constexpr int TransferTimeout = 15000;

    explicit THttpFileDownloader(QObject *AParent = nullptr);
    // Pending downloads are aborted: no event follows.
    ~THttpFileDownloader() override;
    THttpFileDownloader(const THttpFileDownloader &) = delete;
    THttpFileDownloader &operator=(const THttpFileDownloader &) = delete;

    // Waits ADelay milliseconds, then fetches AUrl and calls AFinishedEvent with the received text in Content().
    // Any error, a status outside 2xx or an empty address gives the empty text (an empty address makes no
    // request). An exception from the event is swallowed.
    void DownloadFile(const QString &AUrl, int ADelay, TFinishedEvent AFinishedEvent);

    // The text of the download that finished last.
    QString Content() const { return FContent; }
    // Downloads that have not finished yet (waiting for their delay or for the server).
    int PendingCount() const { return FPending; }

    // The base address of the update information: the environment variable QUILLON_UPDATE_URL when it is set,
    // else the address fixed at build time, without a trailing "/". Empty when there is none.
    static QString UpdateBaseUrl();
    // The update information's address: the base followed by "/downloads/updates.csv"; empty without a base.
    static QString UpdateInfoUrl();

private:
    void StartRequest(const QString &AUrl, const TFinishedEvent &AFinishedEvent);
    void Finish(const QString &AContent, const TFinishedEvent &AFinishedEvent);

    QNetworkAccessManager *FManager = nullptr;
    QString FContent;
    int FPending = 0;
};

// The answer of a manual check that got no text.
inline constexpr const char *CServerNotReachableText = "Der Server ist im Moment nicht zu erreichen. Bitte versuchen "
                                                       "Sie es zu einem späteren Zeitpunkt noch einmal.";

// Registers the unit's German texts (start-up table).
void RegisterClientConnectionsTexts();
