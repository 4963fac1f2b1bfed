#pragma once

// Date helpers shared by the filter criteria, the metadata readers and the value formats: UTC to
// local time, fixed-pattern date texts, the compact stamp "yyyymmddThhnnss", the date parts that
// user date formats are built from, and the formatter and parser of the program's date notation
// ("dd.mm.yyyy hh:nn:ss", "ddddd tt", "AMPM", ...) that every formatted and re-parsed value shares.

#include "QEM.RTL.DateTime.h"
#include "QEM.RTL.FormatSettings.h"

#include <QString>
#include <QStringList>

enum TDateTimePartLong {
    dplNameOfMonth,
    dplNameOfDay,
    dplYear,
    dplMonth,
    dplDay,
    dplHour,
    dplMinute,
    dplSecond,
    dplMilliSecond,
};

enum TDateTimePartShort {
    dpsNameOfMonth,
    dpsNameOfDay,
    dpsYear,
    dpsMonth,
    dpsDay,
    dpsHour,
    dpsMinute,
    dpsSecond,
    dpsMilliSecond,
};

// Converts a UTC date-time to local time with the zone rules in force on that date; the no-date
// value stays the no-date value.
TDateTime UtcToLocalDateTime(TDateTime AUtc);

class TDateTimeInfo {
public:
    struct TStringInfo {
        QString LongFormat;
        QString ShortFormat;
    };

    explicit TDateTimeInfo(TDateTime ADateTime);
    static TDateTimeInfo Create(TDateTime ADateTime) { return TDateTimeInfo(ADateTime); }

    TDateTime Value() const { return FDateTime; }

    TStringInfo MonthName() const;
    TStringInfo DayName() const;
    TStringInfo Year() const;
    TStringInfo Month() const;
    TStringInfo Day() const;
    TStringInfo Hour() const;
    TStringInfo Minute() const;
    TStringInfo Second() const;
    TStringInfo MilliSecond() const;

private:
    TDateTime FDateTime;
};

QString GetDatePartLong(TDateTime ADateTime, TDateTimePartLong APart);
QString GetDatePartShort(TDateTime ADateTime, TDateTimePartShort APart);

// Value names as they stand in stored user date patterns ("dplDay", "dpsMonth", ...).
QString GetDateTimePartLongName(TDateTimePartLong APart);
QString GetDateTimePartShortName(TDateTimePartShort APart);

// Pieces of APattern separated by ":" that name a date part are replaced by that part of
// ADateTime; "dplsUnknown" pieces are dropped; other pieces are literal text.
QString FormatDateParts(TDateTime ADateTime, const QString &APattern);

// Fixed-pattern parsers: the letters y, m, d, h, n, s of the pattern mark digit positions; every
// other pattern character skips one character of the text. The result carries 500 ms; the no-date
// value stands for a length mismatch or an impossible date or time.
TDateTime StrToDateTimeByPattern(const QString &AText, const QString &APattern);
TDateTime StrToDateTimeByPatternStart(const QString &AText, const QString &APattern);
TDateTime StrToDateTimeIso(const QString &AText);
QString DateTimeToStrIso(TDateTime ADateTime);

// Registers the month, weekday and unit words that date displays translate.
void RegisterDateTexts();

// ---------------------------------------------------------------------------------------------
// The program's date notation (held in profiles as CustomFormat and in the format settings): d dd ddd dddd ddddd
// dddddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh n nn s ss z zzz, t tt, c, am/pm a/p ampm, "/" and
// ":" as the date and time separators, and text in single or double quotes.

QString FormatDateTime(const QString &AFormat, TDateTime ADateTime);
QString FormatDateTime(const QString &AFormat, TDateTime ADateTime, const TFormatSettings &ASettings);

// Reads a date, a time, or a date followed by a time in the order of the short date format, with
// the date and time separators and an optional AM/PM marker; the time may leave out the seconds.
// A text that does not read so is read along the cell form the settings write ("ddddd tt", "ddddd"
// or "tt"), so whatever the settings' patterns hold, a cell text reads back.
bool TryStrToDateTime(const QString &AText, TDateTime &AValue);
bool TryStrToDateTime(const QString &AText, TDateTime &AValue, const TFormatSettings &ASettings);
TDateTime StrToDateTimeDef(const QString &AText, TDateTime ADefault);

// The value a date-time has after it was written as a cell text ("ddddd tt") and read back with
// TryStrToDateTime, both with the given settings; false where that text would not read back (the no-date
// value, whose text is empty, among them). For settings whose short date and long time are numeric with a
// four-digit year and seconds (as the program's own are) the result is the value without its milliseconds,
// found without making the text.
bool DateTimeThroughCellText(TDateTime AValue, TDateTime &AResult);
bool DateTimeThroughCellText(TDateTime AValue, TDateTime &AResult, const TFormatSettings &ASettings);
