#pragma once

// A small HTTP server on 127.0.0.1 for the update-check tests: it answers each path with a prepared status,
// body and redirect target, records every request with the time it arrived, and can hold a request unanswered
// until the test releases it.

#include "ScopedEnv.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

struct TLoopbackAnswer {
    int Status = 200;
    QByteArray Body;
    // Sent as "Location" (a redirect).
    QByteArray Location;
    // Keep the request waiting until ReleaseHeld().
    bool Hold = false;
};

struct TLoopbackRequest {
    QByteArray Method;
    QByteArray Path;
    // Milliseconds since Listen().
    qint64 AtMs = 0;
};

class TLoopbackHttpServer : public QObject {
public:
    TLoopbackHttpServer()
    {
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *Socket = FServer.nextPendingConnection()) {
                Socket->setParent(this);
                QObject::connect(Socket, &QTcpSocket::readyRead, this, [this, Socket] { Read(Socket); });
                QObject::connect(Socket, &QTcpSocket::disconnected, Socket, &QObject::deleteLater);
            }
        });
    }

    bool Listen()
    {
        FClock.start();
        return FServer.listen(QHostAddress::LocalHost, FPort);
    }
    // Stops taking connections; the port stays reserved for a later Listen() (a stopped server).
    void Close()
    {
        FPort = FServer.serverPort();
        FServer.close();
    }
    QString BaseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(FServer.isListening() ? FServer.serverPort() : FPort);
    }

    qint64 ElapsedMs() const { return FClock.elapsed(); }

    void SetAnswer(const QByteArray &APath, const TLoopbackAnswer &AAnswer) { FAnswers.insert(APath, AAnswer); }

    // Answers the held requests as their paths say, without holding them again.
    void ReleaseHeld()
    {
        const QList<QPair<QPointer<QTcpSocket>, QByteArray>> Held = FHeld;
        FHeld.clear();
        for (const auto &[Socket, Path] : Held)
            if (Socket)
                Answer(Socket, FAnswers.value(Path, TLoopbackAnswer{404, {}, {}, false}));
    }

    int HeldCount() const { return int(FHeld.size()); }

    QList<TLoopbackRequest> Requests;

private:
    void Read(QTcpSocket *ASocket)
    {
        QByteArray &Buffer = FBuffers[ASocket];
        Buffer += ASocket->readAll();
        if (!Buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> Words = Buffer.left(Buffer.indexOf("\r\n")).split(' ');
        FBuffers.remove(ASocket);
        TLoopbackRequest Request;
        Request.Method = Words.value(0);
        Request.Path = Words.value(1);
        Request.AtMs = FClock.elapsed();
        Requests << Request;
        const TLoopbackAnswer Found = FAnswers.value(Request.Path, TLoopbackAnswer{404, {}, {}, false});
        if (Found.Hold) {
            FHeld << qMakePair(QPointer<QTcpSocket>(ASocket), Request.Path);
            return;
        }
        Answer(ASocket, Found);
    }

    static void Answer(QTcpSocket *ASocket, const TLoopbackAnswer &AAnswer)
    {
        QByteArray Head = "HTTP/1.1 " + QByteArray::number(AAnswer.Status) + " X\r\n";
        if (!AAnswer.Location.isEmpty())
            Head += "Location: " + AAnswer.Location + "\r\n";
        Head += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(AAnswer.Body.size()) +
                "\r\nConnection: close\r\n\r\n";
        ASocket->write(Head + AAnswer.Body);
        ASocket->disconnectFromHost();
    }

    QTcpServer FServer;
    quint16 FPort = 0;
    QElapsedTimer FClock;
    QHash<QByteArray, TLoopbackAnswer> FAnswers;
    QHash<QTcpSocket *, QByteArray> FBuffers;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> FHeld;
};

// Processes events until ADone answers true or ATimeoutMs have passed (a ceiling for a hung run, not a
// wait for work); answers ADone's last answer.
inline bool ProcessEventsUntil(const std::function<bool()> &ADone, int ATimeoutMs = 20000)
{
    if (ADone())
        return true;
    QDeadlineTimer Deadline(ATimeoutMs);
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (ADone() || Deadline.hasExpired())
            Loop.quit();
    });
    Poll.start(5);
    Loop.exec();
    return ADone();
}
