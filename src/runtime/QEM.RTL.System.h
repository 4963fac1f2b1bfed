#pragma once

#include "QEM.RTL.DateTime.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>

class QFont;

// Width of a vertical scroll bar plus the two window borders, in device-independent pixels.
int GetVScrollBarWidth();

// Opens a file, folder or web address with the desktop's default handler. Returns whether the
// desktop accepted it. The path travels as one URL, never through a shell command line.
bool ExecuteFile(const QString &APath);

// The desktop service behind ExecuteFile; tests put a recording one in its place.
class IShellOpener {
public:
    virtual ~IShellOpener() = default;
    virtual bool OpenUrl(const QUrl &AUrl) = 0;
};
// Replaces the opener (nullptr restores the desktop's). Not owned.
void SetShellOpener(IShellOpener *AOpener);
// The URL ExecuteFile hands on: web and mail addresses as they stand, everything else as a local file.
QUrl ShellUrlForPath(const QString &APath);

// The system font: the desktop's general font family at 9 points.
void AssignSystemFont(QFont &AFont);
// Takes the size and/or the family of the system font into AFont.
void AdjustFontToSystemFont(QFont &AFont, bool AAdjustSize, bool AAdjustName);
bool IsClearTypeEnabled();

// A precise local date-time: the system clock refined by the monotonic counter. Every call answers
// a value later than the one before, from any thread.
TDateTime GetPreciseNow();
// GetPreciseNow as milliseconds (days counted from 1 January of the year 1, that day being day 1).
// Strictly increasing: two calls never answer the same stamp, so a request stamped in the
// millisecond an action started still counts as later.
int64_t GetPreciseMSecs();

// The two readings the precise clock is made of: the wall clock and the monotonic counter. Tests put a
// clock they step themselves in place of the system's.
struct TPreciseClockSource {
    std::function<TDateTime()> Now;
    std::function<std::chrono::steady_clock::time_point()> Counter;
};
// Replaces the readings (an empty member takes the system's) and forgets every value answered so far, so
// stamps taken before and after the change must not be compared.
void SetPreciseClockSource(TPreciseClockSource ASource);

// The display name of the system language recorded at the first call (e.g. "Deutsch").
QString GetSystemLanguageName();
// The full file name of the running program.
QString GetModulePath();
// Whether this code runs from a module other than the program itself; never in this program.
bool RunsOutsideProgramModule();
