#include "QEM.RTL.Meta.AudioBase.h"

namespace {

// Whether the text holds nothing but blanks and control characters.
bool IsBlank(const QString &AText)
{
    for (QChar C : AText)
        if (C.unicode() > u' ')
            return false;
    return true;
}

// Whether a number text says there is none: blank, or a whole number of 0.
bool IsZeroOrBlank(const QString &AText)
{
    const QString Text = AText.trimmed();
    if (Text.isEmpty())
        return true;
    for (QChar C : Text)
        if (C != u'0')
            return false;
    return true;
}

} // namespace

QString TAudioBaseInfo::Track() const
{
    const QString &Stored = Value(aipTrack);
    return Stored.size() == 1 ? QLatin1String("0") + Stored : Stored;
}

void TAudioBaseInfo::CopyValuesTo(TAudioBaseInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.Value(aipTrack) = Track();
}

void TAudioBaseInfo::CopyMissingValuesTo(TAudioBaseInfo &AInfo) const
{
    for (int Part = aipNone + 1; Part < CPartCount; ++Part) {
        const auto P = static_cast<TAudioInfoPart>(Part);
        if (P != aipBitrate && IsBlank(AInfo.Value(P)))
            AInfo.Value(P) = GetValue(P);
    }
    // The library's bit rate wins, but its 0 (or nothing) means it does not know one: that never
    // replaces a bit rate the tag reader found.
    const QString &Bitrate = Value(aipBitrate);
    if (!Bitrate.isEmpty() && Bitrate != AInfo.Value(aipBitrate) &&
        (!IsZeroOrBlank(Bitrate) || IsZeroOrBlank(AInfo.Value(aipBitrate))))
        AInfo.Value(aipBitrate) = Bitrate;
    AInfo.FHasTagInfo = AInfo.FHasTagInfo || FHasTagInfo;
}

void TAudioBaseInfo::CopyUnknownBitrateAndDurationTo(TAudioBaseInfo &AInfo) const
{
    for (TAudioInfoPart Part : {aipBitrate, aipDuration})
        if (IsZeroOrBlank(AInfo.Value(Part)) && !Value(Part).isEmpty())
            AInfo.Value(Part) = Value(Part);
}

QString TAudioBaseInfo::GetValue(TAudioInfoPart APart) const
{
    return APart == aipTrack ? Track() : TMetaReader::GetValue(APart);
}
