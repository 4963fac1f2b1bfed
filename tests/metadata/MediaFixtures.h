#pragma once

// Fixtures of the stream reader tests: an answerer of the media-information questions from a table,
// files the tests write (a WAV and a small MP4), the committed media files, and the system's library.

#include "MediaInfoQuery.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

class QTemporaryDir;

// Answers from a table of (stream kind, parameter) pairs; everything else is empty. Records the
// questions in the order they were put.
class TFakeMediaInfo final : public MediaInfoDll::IMediaInfoQuery {
public:
    TFakeMediaInfo &Set(MediaInfoDll::TStreamKind AKind, const char *AParameter, const QString &AValue);

    bool Open(const QString &AFileName) override;
    QString Get(MediaInfoDll::TStreamKind AStreamKind, const QString &AParameter) override;
    void Close() override;

    bool Opens = true;       // what Open answers
    QString Throws;          // a parameter whose question raises
    bool OpenThrows = false; // Open raises
    QStringList Asked;       // "kind:parameter" per question
    QString OpenedName;      // the name Open was given
    int OpenCount = 0;
    int CloseCount = 0;
    bool AskedWhileClosed = false;

private:
    std::map<std::pair<int, QString>, QString> FValues;
    bool FIsOpen = false;
};

// A mono 16-bit PCM WAV file of 8000 samples a second, lasting AMSecs milliseconds.
QByteArray MakeWav(int AMSecs);

// An MP4 file that holds nothing but its movie header (creation time AUnixTime, taken as UTC) and
// one track of ADurationMSecs; without the track the library reports no duration.
QByteArray MakeMp4(qint64 AUnixTime, quint32 ADurationMSecs, bool AWithTrack = true);

QString WriteMediaFile(const QTemporaryDir &ADir, const QString &AName, const QByteArray &ABytes);

// A committed file of tests/data/metadata, such as "video/pal-16x9.mp4".
QString MediaFixture(const char *AName);

// The system's media-information library bound once for the test run, and one handle of it; null
// when the library is not there.
void *SystemMediaInfoHandle();
