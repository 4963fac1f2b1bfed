// Mail header benchmark: an Internet mail file whose subject is a mebibyte of encoded words (UTF-8,
// Base64 and quoted-printable by turns, with blanks between them, folded over many lines) is read five
// times and the fastest run counts; likewise a subject of words that decode into further encoded words
// and one long run of "=?" without a word's end. Prints each time; every one should stay well under a
// second.

#include "smmsg.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int CRuns = 5;
constexpr qsizetype CSize = 1024 * 1024;

double BestMSecs(const QByteArray &AFile, qsizetype &ASubjectLength)
{
    double Best = 1e30;
    for (int Run = 0; Run < CRuns; ++Run) {
        QElapsedTimer Timer;
        Timer.start();
        TSMEMLFile Message;
        Message.LoadFromStream(AFile);
        ASubjectLength = Message.GetSubject().size();
        Best = std::min(Best, Timer.nsecsElapsed() / 1e6);
    }
    return Best;
}

void Report(const char *AName, const QByteArray &AFile)
{
    qsizetype Length = 0;
    const double MSecs = BestMSecs(AFile, Length);
    std::printf("%-40s %8.1f ms  (file %lld bytes, subject %lld characters)\n", AName, MSecs,
                static_cast<long long>(AFile.size()), static_cast<long long>(Length));
}

} // namespace

int main()
{
    QByteArray Words = "Subject: ";
    for (int I = 0; Words.size() < CSize; ++I) {
        Words += I % 2 ? "=?utf-8?Q?Gr=C3=B6=C3=9Fe?=" : "=?UTF-8?B?w5xiZXI=?=";
        Words += I % 50 == 49 ? "\r\n " : " ";
    }
    Report("1 MiB of encoded words", Words + "\r\n\r\nbody\r\n");

    // Each word decodes into the next one's text: "=?UTF-8?Q?=3D=3F...?=" gives "=?UTF-8?Q?...?=".
    QByteArray Nested = "Subject: ";
    while (Nested.size() < CSize)
        Nested += "=?UTF-8?Q?=3D=3FUTF-8=3FQ=3F=3D41=3F=3D?= ";
    Report("1 MiB of words decoding into words", Nested + "\r\n\r\n");

    QByteArray Open = "Subject: =?UTF-8?Q?";
    while (Open.size() < CSize)
        Open += "=?";
    Report("1 MiB of word starts without end", Open + "\r\n\r\n");
    return 0;
}
