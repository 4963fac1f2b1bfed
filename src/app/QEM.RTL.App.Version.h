#pragma once

// The running program's version and the update information the maker's server offers: one line per
// product, "<name>;<major>.<minor>.<release>.<build>". Versions compare by their number, major × 1000000
// + minor × 1000 + release (the build part is read but not used).

#include <QString>

#include <cstdint>

struct TVersionInfoRec {
    bool Valid = false;
    int32_t MajorVersion = 1;
    int32_t MinorVersion = 0;
    int32_t ReleaseVersion = 0;

    // Major × 1000000 + minor × 1000 + release, in 64 bits: a major above 2147 (from a malformed server line)
    // still compares as the larger version.
    int64_t Number() const;
    // The three numbers in decimal joined by ".", major first.
    QString ToText() const;
    // Reads a text of exactly three "."-separated parts (else the empty record: not valid, 1.0.0); a part that
    // is no number takes its default (1, 0, 0).
    static TVersionInfoRec FromText(const QString &AText);
};

enum TUpdateState { updNoInfo, updAvailable, updNotAvailable };

// The version this program was built as (always valid).
TVersionInfoRec RunningVersion();

class TUpdateInfo final {
public:
    TUpdateInfo() = default;

    // Takes the version of the one line that begins with AApplicationName (letter case ignored): the line must
    // read the name, ";" and four integers joined by ".". Anything else (no line, two lines, other parts) leaves
    // the version empty.
    void LoadFromCSVString(const QString &AContent, const QString &AApplicationName);

    const TVersionInfoRec &VersionInfo() const { return FVersionInfo; }
    // updAvailable when ARunning's number is below the offered one, else updNotAvailable (also when nothing
    // was read: the empty version is 1.0.0).
    TUpdateState UpdateState(const TVersionInfoRec &ARunning = RunningVersion()) const;

private:
    TVersionInfoRec FVersionInfo;
};

// The product name of the update information's line.
inline constexpr const char *CUpdateProductName = "Quillon";

// Whether the downloaded update information AContent offers a newer version of this product than ARunning
// (its text form read back, as the running version is compared everywhere). False for an empty text.
bool IsNewerVersionOffered(const QString &AContent, const TVersionInfoRec &ARunning = RunningVersion());
