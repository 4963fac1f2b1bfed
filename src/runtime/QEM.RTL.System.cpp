/*
 * Desktop glue for the runtime: opening paths through a replaceable opener, scroll-bar and font
 * metrics from the Qt style and font database, and a precise clock. The clock's state is one
 * function-local static behind a mutex. GetPreciseNow and GetPreciseMSecs both run
 * PreciseNowLocked under that lock. SetPreciseClockSource resets the state so the next reading
 * re-bases on the wall clock.
 */
#include "QEM.RTL.System.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QStyle>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace {

class TDesktopOpener : public IShellOpener {
public:
    bool OpenUrl(const QUrl &AUrl) override { return QDesktopServices::openUrl(AUrl); }
};

// Atomic so a store in SetShellOpener and a load in ExecuteFile never see a torn pointer; the
// opener is not owned and must outlive its registration.
std::atomic<IShellOpener *> GShellOpener{nullptr};

// State of the precise clock; one lock guards it, the main and the scan thread both take stamps.
struct TPreciseClock {
    std::mutex Lock;
    bool HasBase = false;
    std::chrono::steady_clock::time_point BaseCounter;
    TDateTime Base = 0;
    TDateTime LastValue = 0;
    int64_t LastMSecs = 0;
    TPreciseClockSource Source;
};

TPreciseClock &PreciseClock()
{
    static TPreciseClock Clock;
    return Clock;
}

constexpr double MSecsPerDayF = double(MSecsPerDay);
// One tenth of a millisecond, the clock's finest step.
constexpr double TenthMSec = 0.1 / MSecsPerDayF;
// Between re-bases the counter alone advances the clock.
constexpr double RebaseAfterMSecs = 31;

TDateTime PreciseNowLocked(TPreciseClock &C)
{
    // An empty function in the source falls back to the system reading, so a test may replace just
    // one of the two.
    const auto Counter = C.Source.Counter ? C.Source.Counter() : std::chrono::steady_clock::now();
    const TDateTime System = C.Source.Now ? C.Source.Now() : NowDateTime();
    TDateTime Result;
    // The wall clock advances with real time, so this counter branch holds for roughly 31 ms after
    // each base. The result is the base plus the counter's elapsed time in whole tenths of a
    // millisecond: 2345 µs elapsed gives 23 tenths, that is base + 2.3 ms.
    if (C.HasBase && std::fabs(System - C.Base) * MSecsPerDayF < RebaseAfterMSecs) {
        const auto Tenths =
            std::chrono::duration_cast<std::chrono::microseconds>(Counter - C.BaseCounter).count() / 100;
        Result = C.Base + double(Tenths) * TenthMSec;
    } else {
        C.BaseCounter = Counter;
        C.Base = System;
        C.HasBase = true;
        Result = System;
        if (Result <= C.LastValue)
            C.HasBase = false; // the system clock went back: re-base again next time
    }
    // Never repeat and never go back, also when the wall clock is set back or the calls come closer
    // than the counter's step.
    if (Result <= C.LastValue)
        Result = C.LastValue + TenthMSec;
    C.LastValue = Result;
    return Result;
}

} // namespace

int GetVScrollBarWidth()
{
    const QStyle *Style = QApplication::style();
    // Without a style, 16 is assumed, giving 18.
    const int Extent = Style ? Style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    return Extent + 2;
}

QUrl ShellUrlForPath(const QString &APath)
{
    // Only these prefixes, compared case-insensitively, go through as URLs; anything else, a
    // relative path or a drive path alike, becomes a file URL.
    static const char *const Schemes[] = {"http://", "https://", "ftp://", "mailto:", "file://"};
    for (const char *Scheme : Schemes)
        if (APath.startsWith(QLatin1String(Scheme), Qt::CaseInsensitive))
            return QUrl(APath);
    return QUrl::fromLocalFile(APath);
}

void SetShellOpener(IShellOpener *AOpener) { GShellOpener.store(AOpener); }

bool ExecuteFile(const QString &APath)
{
    if (APath.isEmpty())
        return false;
    const QUrl Url = ShellUrlForPath(APath);
    if (IShellOpener *Opener = GShellOpener.load())
        return Opener->OpenUrl(Url);
    TDesktopOpener Desktop;
    return Desktop.OpenUrl(Url);
}

void AssignSystemFont(QFont &AFont)
{
    // AFont is left as it was, so AdjustFontToSystemFont then copies a default QFont's size and
    // families.
    if (RunsOutsideProgramModule())
        return;
    const QFont System = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // families() can be empty when the font carries a single family name; that name is used then.
    AFont.setFamilies(System.families().isEmpty() ? QStringList{System.family()} : System.families());
    AFont.setPointSize(9);
}

void AdjustFontToSystemFont(QFont &AFont, bool AAdjustSize, bool AAdjustName)
{
    QFont System;
    AssignSystemFont(System);
    if (AAdjustSize)
        AFont.setPointSize(System.pointSize());
    if (AAdjustName)
        AFont.setFamilies(System.families());
}

bool IsClearTypeEnabled()
{
    // Qt renders text anti-aliased unless a font asks otherwise.
    return !(QFont().styleStrategy() & QFont::NoAntialias);
}

TDateTime GetPreciseNow()
{
    TPreciseClock &C = PreciseClock();
    std::lock_guard Guard(C.Lock);
    return PreciseNowLocked(C);
}

int64_t GetPreciseMSecs()
{
    TPreciseClock &C = PreciseClock();
    std::lock_guard Guard(C.Lock);
    const TDateTime Now = PreciseNowLocked(C);
    int64_t Days = 0;
    int32_t MSecs = 0;
    DecodeDateTimeStamp(Now, Days, MSecs);
    // DecodeDateTimeStamp splits the value into whole days and milliseconds of the day; adding
    // DateDelta moves the day count onto the stamp's origin.
    int64_t Stamp = (Days + DateDelta) * MSecsPerDay + MSecs;
    // Readings step in tenths, so two calls within one millisecond would decode to the same stamp;
    // raising it to LastMSecs + 1 keeps stamps strictly increasing, e.g. 1000 then 1000 becomes
    // 1000 then 1001.
    Stamp = std::max(Stamp, C.LastMSecs + 1);
    C.LastMSecs = Stamp;
    return Stamp;
}

void SetPreciseClockSource(TPreciseClockSource ASource)
{
    TPreciseClock &C = PreciseClock();
    std::lock_guard Guard(C.Lock);
    C.Source = std::move(ASource);
    // Clearing HasBase forces a re-base on the new source. Zeroing LastValue and LastMSecs drops
    // the floor that kept results rising, so later values can be lower than earlier ones.
    C.HasBase = false;
    C.LastValue = 0;
    C.LastMSecs = 0;
}

QString GetSystemLanguageName()
{
    static const QString Name = QLocale::system().nativeLanguageName();
    return Name;
}

QString GetModulePath() { return QCoreApplication::applicationFilePath(); }

bool RunsOutsideProgramModule() { return false; }
