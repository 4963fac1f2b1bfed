/*
 * Builds the regional settings and keeps one process-wide copy of them. MakeFormatSettings picks a
 * fixed German or English table, or converts a QLocale's date and time patterns into the program's
 * notation through QtDatePatternToNotation and QtTimePatternToNotation, which share the quoting
 * and run-length helpers. FormatSettings creates the shared copy from the system locale on first
 * call, and InitFormatSettings replaces its contents. Both take GSettingsLock, so either may be
 * called first.
 */
#include "QEM.RTL.FormatSettings.h"

#include <QLocale>

#include <memory>
#include <mutex>

namespace {

bool IsAsciiLetter(QChar AChar)
{
    const char16_t C = AChar.unicode();
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
}

// Copies a quoted literal ('...', where '' stands for one quote) starting at AIndex into AOut and
// returns the index after it.
qsizetype CopyQuoted(const QString &APattern, qsizetype AIndex, QString &AOut)
{
    // Two quotes in a row outside a literal stand for one quote, which is written as a single
    // quote inside double quotes.
    if (AIndex + 1 < APattern.size() && APattern[AIndex + 1] == QLatin1Char('\'')) {
        AOut += QStringLiteral("\"'\"");
        return AIndex + 2;
    }
    qsizetype End = AIndex + 1;
    while (End < APattern.size() && APattern[End] != QLatin1Char('\''))
        ++End;
    // The opening quote is copied with the text and the closing one is appended. This happens even
    // when the pattern ends unclosed; the returned index then lies past the end, which ends the
    // callers' loops.
    AOut += APattern.mid(AIndex, End - AIndex);
    AOut += QLatin1Char('\'');
    return End + 1;
}

void ChopBlanks(QString &AText)
{
    while (!AText.isEmpty() && AText.back().isSpace())
        AText.chop(1);
}

qsizetype RunLength(const QString &APattern, qsizetype AIndex)
{
    // The run includes the character at AIndex itself, so it is at least 1.
    qsizetype End = AIndex;
    while (End < APattern.size() && APattern[End] == APattern[AIndex])
        ++End;
    return End - AIndex;
}

// The first separator character outside letters, digits, blanks and quotes; ADefault when none.
QChar FindSeparator(const QString &APattern, QChar ADefault)
{
    bool InQuote = false;
    for (const QChar C : APattern) {
        if (C == QLatin1Char('\'')) {
            InQuote = !InQuote;
            continue;
        }
        // Format characters such as direction marks are skipped as well, so "dd.MM.yy" gives '.'
        // and "yyyy-MM-dd" gives '-'.
        if (InQuote || C.isLetterOrNumber() || C.isMark() || C.isSpace() || C.category() == QChar::Other_Format)
            continue;
        return C;
    }
    return ADefault;
}

QStringList MakeList(std::initializer_list<const char *> ANames)
{
    QStringList Result;
    // fromUtf8 keeps non-ASCII names such as "März" intact.
    for (const char *Name : ANames)
        Result.append(QString::fromUtf8(Name));
    return Result;
}

void SetListSeparator(TFormatSettings &ASettings)
{
    ASettings.ListSeparator = ASettings.DecimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

TFormatSettings GermanSettings()
{
    TFormatSettings S;
    S.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    S.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    S.ShortTimeFormat = QStringLiteral("hh:nn");
    S.LongTimeFormat = QStringLiteral("hh:nn:ss");
    S.DateSeparator = QLatin1Char('.');
    S.TimeSeparator = QLatin1Char(':');
    S.DecimalSeparator = QLatin1Char(',');
    S.ThousandSeparator = QLatin1Char('.');
    S.TimeAMString = QStringLiteral("AM");
    S.TimePMString = QStringLiteral("PM");
    S.LongMonthNames = MakeList({"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                                 "Oktober", "November", "Dezember"});
    S.ShortMonthNames = MakeList({"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"});
    S.LongDayNames = MakeList({"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"});
    S.ShortDayNames = MakeList({"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"});
    SetListSeparator(S);
    return S;
}

TFormatSettings EnglishSettings()
{
    TFormatSettings S;
    S.ShortDateFormat = QStringLiteral("m/d/yyyy");
    S.LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    S.ShortTimeFormat = QStringLiteral("h:nn AMPM");
    S.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    S.DateSeparator = QLatin1Char('/');
    S.TimeSeparator = QLatin1Char(':');
    S.DecimalSeparator = QLatin1Char('.');
    S.ThousandSeparator = QLatin1Char(',');
    S.TimeAMString = QStringLiteral("AM");
    S.TimePMString = QStringLiteral("PM");
    S.LongMonthNames = MakeList({"January", "February", "March", "April", "May", "June", "July", "August", "September",
                                 "October", "November", "December"});
    S.ShortMonthNames = MakeList({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
    S.LongDayNames = MakeList({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
    S.ShortDayNames = MakeList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    SetListSeparator(S);
    return S;
}

TFormatSettings ConvertedSettings(const QLocale &ALocale)
{
    TFormatSettings S;
    // The short date pattern also yields the date separator, and the long time pattern the time
    // separator, so both are kept in variables.
    const QString QtDate = ALocale.dateFormat(QLocale::ShortFormat);
    const QString QtTime = ALocale.timeFormat(QLocale::LongFormat);
    S.ShortDateFormat = QtDatePatternToNotation(QtDate);
    S.LongDateFormat = QtDatePatternToNotation(ALocale.dateFormat(QLocale::LongFormat));
    // Short times stay without seconds; only the long form gets them added.
    S.ShortTimeFormat = QtTimePatternToNotation(ALocale.timeFormat(QLocale::ShortFormat), false);
    S.LongTimeFormat = QtTimePatternToNotation(QtTime);
    S.DateSeparator = FindSeparator(QtDate, QLatin1Char('/'));
    S.TimeSeparator = FindSeparator(QtTime, QLatin1Char(':'));
    const QString Decimal = ALocale.decimalPoint();
    const QString Group = ALocale.groupSeparator();
    // decimalPoint and groupSeparator return strings; only their first character is used, with '.'
    // and ',' when they are empty.
    S.DecimalSeparator = Decimal.isEmpty() ? QLatin1Char('.') : Decimal.front();
    S.ThousandSeparator = Group.isEmpty() ? QLatin1Char(',') : Group.front();
    S.TimeAMString = ALocale.amText();
    S.TimePMString = ALocale.pmText();
    for (int Month = 1; Month <= 12; ++Month) {
        S.LongMonthNames.append(ALocale.standaloneMonthName(Month, QLocale::LongFormat));
        S.ShortMonthNames.append(ALocale.standaloneMonthName(Month, QLocale::ShortFormat));
    }
    // Qt counts Monday as 1 and Sunday as 7; our lists begin with Sunday.
    for (int Day : {7, 1, 2, 3, 4, 5, 6}) {
        S.LongDayNames.append(ALocale.standaloneDayName(Day, QLocale::LongFormat));
        S.ShortDayNames.append(ALocale.standaloneDayName(Day, QLocale::ShortFormat));
    }
    SetListSeparator(S);
    return S;
}

// The shared settings, made on first use; GSettingsLock guards both their creation and their
// replacement.
std::mutex GSettingsLock;
std::unique_ptr<TFormatSettings> GSettings;

} // namespace

QString QtDatePatternToNotation(const QString &APattern)
{
    QString Result;
    qsizetype I = 0;
    while (I < APattern.size()) {
        const QChar C = APattern[I];
        if (C == QLatin1Char('\'')) {
            I = CopyQuoted(APattern, I, Result);
            continue;
        }
        if (!IsAsciiLetter(C)) {
            Result += C;
            ++I;
            continue;
        }
        // Each letter run is handled whole: d and M keep up to four letters (M is lowered to m),
        // any y run becomes yyyy, and other letters are kept inside double quotes, so "d/M/yy"
        // gives "d/m/yyyy".
        const qsizetype Count = RunLength(APattern, I);
        if (C == QLatin1Char('d'))
            Result += QString(qMin<qsizetype>(Count, 4), QLatin1Char('d'));
        else if (C == QLatin1Char('M'))
            Result += QString(qMin<qsizetype>(Count, 4), QLatin1Char('m'));
        else if (C == QLatin1Char('y'))
            Result += QStringLiteral("yyyy");
        else
            Result += QLatin1Char('"') + APattern.mid(I, Count) + QLatin1Char('"');
        I += Count;
    }
    return Result.trimmed();
}

QString QtTimePatternToNotation(const QString &APattern, bool AEnsureSeconds)
{
    QString Result;
    bool HasSeconds = false;
    qsizetype MinutesEnd = -1;
    qsizetype I = 0;
    while (I < APattern.size()) {
        const QChar C = APattern[I];
        if (C == QLatin1Char('\'')) {
            I = CopyQuoted(APattern, I, Result);
            continue;
        }
        if (!IsAsciiLetter(C)) {
            Result += C;
            ++I;
            continue;
        }
        const qsizetype Count = RunLength(APattern, I);
        const QChar Next = I + 1 < APattern.size() ? APattern[I + 1] : QChar();
        if (C == QLatin1Char('h') || C == QLatin1Char('H')) {
            Result += Count >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
        } else if (C == QLatin1Char('m')) {
            Result += Count >= 2 ? QStringLiteral("nn") : QStringLiteral("n");
            // MinutesEnd marks where ":ss" is inserted if the pattern turns out to have no
            // seconds.
            MinutesEnd = Result.size();
        } else if (C == QLatin1Char('s')) {
            Result += Count >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
            HasSeconds = true;
        } else if (C == QLatin1Char('z')) {
            Result += Count >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        } else if (C == QLatin1Char('A') || C == QLatin1Char('a')) {
            Result += C == QLatin1Char('A') ? QStringLiteral("AMPM") : QStringLiteral("am/pm");
            // "AP" or "ap" counts as one marker and both letters are skipped; a lone A or a also
            // becomes the marker and moves on by its own run.
            if (Next == QLatin1Char('P') || Next == QLatin1Char('p')) {
                I += 2;
                continue;
            }
        } else if (C == QLatin1Char('t')) {
            // The time zone is left out, and with it the blanks, the comma or the brackets that set it apart
            // ("h:mm:ss AP, t", "H:mm:ss (t)").
            I += Count;
            ChopBlanks(Result);
            if (!Result.isEmpty() && I < APattern.size()) {
                // Brackets around the zone are dropped as a pair only when the closing one follows
                // right after it: "H:mm:ss (t)" leaves "h:nn:ss (" here, then both brackets go,
                // giving "h:nn:ss".
                const qsizetype Open = QStringLiteral("([").indexOf(Result.back());
                if (Open >= 0 && APattern[I] == QStringLiteral(")]")[Open]) {
                    Result.chop(1);
                    ++I;
                }
            }
            ChopBlanks(Result);
            // With "h:mm:ss AP, t" the result here is "h:nn:ss AMPM," once the blanks are gone,
            // and the comma is dropped.
            if (Result.endsWith(QLatin1Char(',')))
                Result.chop(1);
            ChopBlanks(Result);
            while (I < APattern.size() && APattern[I].isSpace())
                ++I;
            // One blank joins what follows when the zone stood between other parts; a zone at the
            // start leaves nothing in front.
            if (!Result.isEmpty() && I < APattern.size())
                Result += QLatin1Char(' ');
            continue;
        } else {
            Result += QLatin1Char('"') + APattern.mid(I, Count) + QLatin1Char('"');
        }
        I += Count;
    }
    // "h:mm AP" becomes "h:nn AMPM" with MinutesEnd 4, so the insert gives "h:nn:ss AMPM"; the
    // inserted separator is always ':'.
    if (AEnsureSeconds && !HasSeconds && MinutesEnd >= 0)
        Result.insert(MinutesEnd, QStringLiteral(":ss"));
    return Result.trimmed();
}

TFormatSettings MakeFormatSettings(const QLocale &ALocale)
{
    // Any German locale, whatever its territory, gets the fixed German table; English outside the
    // United States, such as British English, is converted instead.
    if (ALocale.language() == QLocale::German)
        return GermanSettings();
    if (ALocale.language() == QLocale::C ||
        (ALocale.language() == QLocale::English &&
         (ALocale.territory() == QLocale::UnitedStates || ALocale.territory() == QLocale::AnyTerritory)))
        return EnglishSettings();
    return ConvertedSettings(ALocale);
}

void InitFormatSettings(const QLocale &ALocale)
{
    // The settings are built before the lock is taken, so the lock is held only for the
    // assignment.
    TFormatSettings Settings = MakeFormatSettings(ALocale);
    const std::lock_guard<std::mutex> Lock(GSettingsLock);
    // An existing object is overwritten in place rather than replaced, so references that
    // FormatSettings has already returned keep pointing at the current settings.
    if (GSettings)
        *GSettings = std::move(Settings);
    else
        GSettings = std::make_unique<TFormatSettings>(std::move(Settings));
}

const TFormatSettings &FormatSettings()
{
    const std::lock_guard<std::mutex> Lock(GSettingsLock);
    // The reference returned stays usable after the lock is released, because later
    // InitFormatSettings calls assign into this same object.
    if (!GSettings)
        GSettings = std::make_unique<TFormatSettings>(MakeFormatSettings(QLocale::system()));
    return *GSettings;
}
