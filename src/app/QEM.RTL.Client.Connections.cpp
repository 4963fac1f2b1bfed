/*
 * Fetches a text by HTTP after a delay and reports it through a callback. DownloadFile counts the
 * download as pending and arms a single-shot timer. The timer calls StartRequest, which checks the
 * address and issues a GET on a network manager created on first use. An early rejection or the
 * reply's end leads to Finish, which lowers the count, stores the text and calls the event. The
 * update address comes from an environment variable or a build-time value.
 */
#include "QEM.RTL.Client.Connections.h"

#include "QEM.RTL.Translation.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

QString WithoutTrailingSlashes(QString AText)
{
    while (AText.endsWith(QLatin1Char('/')))
        AText.chop(1);
    return AText;
}

} // namespace

void RegisterClientConnectionsTexts() { LanguageManager->Add(QString::fromUtf8(CServerNotReachableText)); }

THttpFileDownloader::THttpFileDownloader(QObject *AParent) : QObject(AParent) {}

THttpFileDownloader::~THttpFileDownloader()
{
    // The replies and delay timers are children of this object or of the manager: take them down without
    // letting any of them report back.
    const QList<QNetworkReply *> Replies =
        FManager ? FManager->findChildren<QNetworkReply *>() : QList<QNetworkReply *>();
    // Disconnecting comes first because abort emits finished at once, which would otherwise run
    // Finish on an object being destroyed.
    for (QNetworkReply *Reply : Replies) {
        Reply->disconnect(this);
        Reply->abort();
    }
    // Timers still waiting would start requests later; cutting their connection stops that.
    for (QTimer *Timer : findChildren<QTimer *>())
        Timer->disconnect(this);
}

QString THttpFileDownloader::UpdateBaseUrl()
{
    // A variable that is set but empty gives an empty base, which turns the update address off
    // instead of falling back to the build-time one.
    if (qEnvironmentVariableIsSet("QUILLON_UPDATE_URL"))
        return WithoutTrailingSlashes(qEnvironmentVariable("QUILLON_UPDATE_URL").trimmed());
    return WithoutTrailingSlashes(QString::fromUtf8(QUILLON_UPDATE_URL).trimmed());
}

QString THttpFileDownloader::UpdateInfoUrl()
{
    const QString Base = UpdateBaseUrl();
    return Base.isEmpty() ? QString() : Base + QStringLiteral("/downloads/updates.csv");
}

void THttpFileDownloader::DownloadFile(const QString &AUrl, int ADelay, TFinishedEvent AFinishedEvent)
{
    // The download is counted at once rather than when the request starts, so PendingCount
    // includes downloads still waiting for their delay.
    ++FPending;
    auto *Timer = new QTimer(this);
    Timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the request must not go out before its delay.
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, [this, Timer, AUrl, AFinishedEvent] {
        Timer->deleteLater();
        StartRequest(AUrl, AFinishedEvent);
    });
    // A negative delay becomes 0, which still fires from the event loop, never inside this call.
    Timer->start(std::max(ADelay, 0));
}

void THttpFileDownloader::StartRequest(const QString &AUrl, const TFinishedEvent &AFinishedEvent)
{
    const QUrl Url(AUrl, QUrl::StrictMode);
    const QString Scheme = Url.scheme().toLower();
    if (AUrl.isEmpty() || !Url.isValid() || (Scheme != QLatin1String("http") && Scheme != QLatin1String("https"))) {
        Finish(QString(), AFinishedEvent);
        return;
    }
    QNetworkRequest Request(Url);
    // Redirects are followed, except from https to http.
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    Request.setTransferTimeout(TransferTimeout);
    // The network stack is set up with the first request: most runs never make one.
    if (!FManager)
        FManager = new QNetworkAccessManager(this);
    QNetworkReply *Reply = FManager->get(Request);
    connect(Reply, &QNetworkReply::finished, this, [this, Reply, AFinishedEvent] {
        Reply->deleteLater();
        // A missing status, as after a connection error, reads as 0 and fails the 2xx check.
        const int Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString Content;
        if (Reply->error() == QNetworkReply::NoError && Status >= 200 && Status < 300)
            Content = QString::fromUtf8(Reply->readAll());
        Finish(Content, AFinishedEvent);
    });
}

void THttpFileDownloader::Finish(const QString &AContent, const TFinishedEvent &AFinishedEvent)
{
    --FPending;
    // Without an event the text is not stored, so Content() keeps the previous download's text.
    if (!AFinishedEvent)
        return;
    FContent = AContent;
    // Catching here keeps an exception from passing through Qt's signal dispatch.
    try {
        AFinishedEvent(this);
    } catch (...) {
    }
}
