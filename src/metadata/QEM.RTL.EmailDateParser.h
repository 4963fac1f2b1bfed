#pragma once

// Dates of Internet mail headers ("Tue, 15 Nov 1994 08:12:31 GMT"): the day, month, year, time and
// zone are picked from the first tokens in any order, and the moment becomes local time.

#include "QEM.RTL.DateTime.h"

#include <QString>

class TEmailDateParser final {
public:
    // True when the text held a date: ADateTime is then its local date-time, otherwise the no-date
    // value. Safe to call from any thread; every call works on its own parser.
    static bool TryParseDateTime(const QString &AText, TDateTime &ADateTime);

private:
    static constexpr int CNotSet = -9999;

    TEmailDateParser() = default;
    bool Parse(const QString &AText, TDateTime &ADateTime);
    void TakeToken(const QString &AToken);
    bool TryTakeTime(const QString &AToken);
    bool TryTakeZone(const QString &AToken);

    QString FWeekDay;
    int FDay = CNotSet;
    int FMonth = CNotSet;
    int FYear = CNotSet;
    int FHour = CNotSet;
    int FMinute = CNotSet;
    int FSecond = CNotSet;
    // The zone's offset from UTC in minutes.
    int FTimeZoneOffset = CNotSet;
    QString FTime;
};
