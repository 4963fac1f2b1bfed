/*
 * Reads, builds and compares program versions. TVersionInfoRec turns three numbers into one
 * comparable integer and into text and back. TUpdateInfo picks this product's line out of the
 * downloaded update list. IsNewerVersionOffered combines the two: the running version comes from
 * GetProgramVersion, the offered one from LoadFromCSVString, and both meet in Number().
 */
#include "QEM.RTL.App.Version.h"

#include "QEM.RTL.System.Version.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A whole 32-bit integer: an optional sign and decimal digits, nothing else.
bool ReadInt32(const QString &AText, int32_t &AValue)
{
    // The pattern lets through only a sign and digits. Empty text, spaces or any other character
    // fail before conversion, and toInt then fails on values beyond 32 bits, such as "3000000000".
    static const QRegularExpression Integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!Integer.match(AText).hasMatch())
        return false;
    bool Ok = false;
    const int Value = AText.toInt(&Ok);
    // On failure AValue is left untouched, so the caller decides the fallback.
    if (Ok)
        AValue = Value;
    return Ok;
}

} // namespace

int64_t TVersionInfoRec::Number() const
{
    // For example, 2.5.13 gives 2 × 1000000 + 5 × 1000 + 13 = 2005013. A larger major outweighs
    // any minor and release as long as both stay below 1000.
    return int64_t(MajorVersion) * 1000000 + int64_t(MinorVersion) * 1000 + int64_t(ReleaseVersion);
}

QString TVersionInfoRec::ToText() const
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(ReleaseVersion);
}

TVersionInfoRec TVersionInfoRec::FromText(const QString &AText)
{
    TVersionInfoRec Result;
    const QStringList Parts = AText.split(QLatin1Char('.'));
    if (Parts.size() != 3)
        return Result;
    // Once the shape fits, the record counts as valid even if every part fails, so "x.y.z" reads
    // as a valid 1.0.0.
    Result.Valid = true;
    if (!ReadInt32(Parts[0], Result.MajorVersion))
        Result.MajorVersion = 1;
    if (!ReadInt32(Parts[1], Result.MinorVersion))
        Result.MinorVersion = 0;
    if (!ReadInt32(Parts[2], Result.ReleaseVersion))
        Result.ReleaseVersion = 0;
    return Result;
}

TVersionInfoRec RunningVersion()
{
    const TProgramVersion Version = GetProgramVersion();
    TVersionInfoRec Result;
    Result.Valid = true;
    Result.MajorVersion = Version.Major;
    Result.MinorVersion = Version.Minor;
    Result.ReleaseVersion = Version.Release;
    return Result;
}

void TUpdateInfo::LoadFromCSVString(const QString &AContent, const QString &AApplicationName)
{
    // All three line-break styles split, so a file with CR LF endings leaves no CR on the last
    // version part, which would fail the integer check.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList Lines;
    for (const QString &Line : AContent.split(LineBreak))
        if (Line.startsWith(AApplicationName, Qt::CaseInsensitive))
            Lines << Line;
    if (Lines.size() != 1)
        return;
    const QStringList Fields = Lines.first().split(QLatin1Char(';'));
    if (Fields.size() != 2)
        return;
    const QStringList Parts = Fields[1].split(QLatin1Char('.'));
    if (Parts.size() != 4)
        return;
    int32_t Numbers[4] = {};
    for (int I = 0; I < 4; ++I)
        if (!ReadInt32(Parts[I], Numbers[I]))
            return;
    // Nothing is written until every check has passed, so a failed load leaves FVersionInfo as it
    // was.
    FVersionInfo.Valid = true;
    FVersionInfo.MajorVersion = Numbers[0];
    FVersionInfo.MinorVersion = Numbers[1];
    FVersionInfo.ReleaseVersion = Numbers[2];
}

TUpdateState TUpdateInfo::UpdateState(const TVersionInfoRec &ARunning) const
{
    // Only a strictly higher number counts, so equal versions give updNotAvailable. Valid is not
    // consulted.
    return ARunning.Number() < FVersionInfo.Number() ? updAvailable : updNotAvailable;
}

bool IsNewerVersionOffered(const QString &AContent, const TVersionInfoRec &ARunning)
{
    if (AContent.isEmpty())
        return false;
    TUpdateInfo Info;
    Info.LoadFromCSVString(AContent, QString::fromLatin1(CUpdateProductName));
    // For ordinary numbers, the round trip through text keeps the three values and sets Valid.
    const TVersionInfoRec Running = TVersionInfoRec::FromText(ARunning.ToText());
    return Info.UpdateState(Running) == updAvailable && Running.Number() < Info.VersionInfo().Number();
}
