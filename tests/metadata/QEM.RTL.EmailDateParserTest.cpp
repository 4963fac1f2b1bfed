#include "QEM.RTL.EmailDateParser.h"

#include "QEM.RTL.Meta.Date.h"

#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString DateAndTime(TDateTime AValue) { return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), AValue); }

struct TDateCase {
    const char *Text;
    const char *Local; // in Europe/Berlin, empty when no date is found
};

// Local times are those of Europe/Berlin (the test environment's zone): CET is UTC+1, CEST UTC+2.
const TDateCase CDateCases[] = {
    {"Tue, 15 Nov 1994 08:12:31 GMT", "15.11.1994 09:12:31"},
    {"15 Nov 1994 08:12 -0500", "15.11.1994 14:12:00"},
    {"15 Nov 1994 08:12:31 EST", "15.11.1994 14:12:31"},
    {"Nov 15 1994 8:12:31 +0100", "15.11.1994 08:12:31"},
    // A half-hour zone counts its minutes.
    {"Mon, 1 Jan 2024 12:00:00 +0530", "01.01.2024 07:30:00"},
    {"Mon, 1 Jan 2024 12:00:00 -0330", "01.01.2024 16:30:00"},
    // Summer time of the date itself, not of today.
    {"Sat, 15 Jul 2023 10:00:00 +0000", "15.07.2023 12:00:00"},
    // Zone names keep their case: "gmt" is no zone, and without a zone the time is taken as UTC.
    {"Tue, 15 Nov 1994 08:12:31 gmt", "15.11.1994 09:12:31"},
    {"Tue, 15 Nov 1994 08:12:31 PDT", "15.11.1994 16:12:31"},
    // Military letters: A is one hour east, N one hour west, Z is UTC.
    {"15 Nov 1994 08:12:31 A", "15.11.1994 08:12:31"},
    {"15 Nov 1994 08:12:31 N", "15.11.1994 10:12:31"},
    {"15 Nov 1994 08:12:31 Z", "15.11.1994 09:12:31"},
    // Case of weekday and month names does not matter; tokens may follow line breaks.
    {"tUE,\r\n 15 NOV 1994\n08:12:31 GMT", "15.11.1994 09:12:31"},
    // A second zone is ignored; only the first seven tokens count.
    {"Tue, 15 Nov 1994 08:12:31 +0100 GMT", "15.11.1994 08:12:31"},
    {"Tue, x y z 15 Nov 1994 08:12:31", ""},
    {"Tue, x y 15 Nov 1994 08:12:31", "15.11.1994 09:12:31"},
    // A time with a bad piece is not a time, and a later one may still be taken.
    {"15 Nov 1994 08:60 08:12", "15.11.1994 09:12:00"},
    {"15 Nov 1994 8:1:00 GMT", ""},
    // Years from 1980 to 2080 only; two digits never.
    {"15 Nov 94 08:12:31 GMT", ""},
    {"15 Nov 1979 08:12:31 GMT", ""},
    {"15 Nov 2081 08:12:31 GMT", ""},
    {"1 Jan 1980 00:00:00 +0000", "01.01.1980 01:00:00"},
    {"31 Dec 2080 12:00:00 +0000", "31.12.2080 13:00:00"},
    // Fewer than five tokens.
    {"15 Nov 1994 08:12", ""},
    {"", ""},
    // An impossible day.
    {"Mon, 30 Feb 2004 08:12:31 GMT", ""},
    {"Mon, 32 Jan 2004 08:12:31 GMT", ""},
    // Out-of-range zone digits are no zone.
    {"1 Jan 2024 12:00:00 +99999999", "01.01.2024 13:00:00"},
};

TEST(EmailDateParserTest, ReadsMailDatesAsLocalTime)
{
    for (const TDateCase &Case : CDateCases) {
        TDateTime Value = 0;
        const bool Found = TEmailDateParser::TryParseDateTime(QString::fromUtf8(Case.Text), Value);
        EXPECT_EQ(Found, *Case.Local != 0) << Case.Text;
        if (*Case.Local)
            EXPECT_EQ(DateAndTime(Value), QString::fromUtf8(Case.Local)) << Case.Text;
        else
            EXPECT_TRUE(IsNoDateTime(Value)) << Case.Text;
    }
}

TEST(EmailDateParserTest, ParsesFromSeveralThreadsAtOnce)
{
    std::vector<QString> Results(4);
    std::vector<std::unique_ptr<QThread>> Threads;
    for (std::size_t I = 0; I < Results.size(); ++I)
        Threads.emplace_back(QThread::create([&Results, I] {
            for (int Round = 0; Round < 200; ++Round) {
                TDateTime Value = 0;
                TEmailDateParser::TryParseDateTime(QStringLiteral("Tue, 15 Nov 1994 08:12:31 GMT"), Value);
                Results[I] = DateAndTime(Value);
            }
        }));
    for (auto &Thread : Threads)
        Thread->start();
    for (auto &Thread : Threads)
        Thread->wait();
    for (const QString &Result : Results)
        EXPECT_EQ(Result, QStringLiteral("15.11.1994 09:12:31"));
}

} // namespace
