#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

// The regional settings every formatted and re-parsed value uses. The patterns are in the
// program's date notation (d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, AMPM,
// "/" for the date separator and ":" for the time separator), as stored in profiles.
struct TFormatSettings {
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QChar DateSeparator;
    QChar TimeSeparator;
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar ListSeparator; // ";" when the decimal separator is ",", else ","
    QString TimeAMString;
    QString TimePMString;
    QStringList LongMonthNames;  // January first, 12 names
    QStringList ShortMonthNames; // January first, 12 names
    QStringList LongDayNames;    // Sunday first, 7 names
    QStringList ShortDayNames;   // Sunday first, 7 names
};

// The process-wide settings, made from QLocale::system() on first use.
const TFormatSettings &FormatSettings();

// Rebuilds the process-wide settings for a locale: at start-up, and in tests that need another
// locale. German locales use the German table (dd.mm.yyyy, hh:nn:ss, "," and "."), American English
// and the C locale the English one (m/d/yyyy, h:nn:ss AMPM, "." and ","); any other locale is
// converted from Qt's patterns with a four-digit year, seconds and no time zone.
void InitFormatSettings(const QLocale &ALocale);

// The settings InitFormatSettings would make for a locale, without touching the process-wide ones.
TFormatSettings MakeFormatSettings(const QLocale &ALocale);

// Converts a Qt date or time pattern into the program's date notation ("yy" becomes "yyyy",
// "MM" "mm", "mm" "nn", "AP" "AMPM"; time zones are dropped, and seconds added when missing
// unless AEnsureSeconds is false).
QString QtDatePatternToNotation(const QString &APattern);
QString QtTimePatternToNotation(const QString &APattern, bool AEnsureSeconds = true);
