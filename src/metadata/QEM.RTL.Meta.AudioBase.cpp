#include "QEM.RTL.Meta.AudioBase.h"

#include <iterator>

namespace {

constexpr const char *CPartNames[] = {"aipNone",        "aipArtist",   "aipAlbum",      "aipTitle",   "aipYear",
                                      "aipComment",     "aipTrack",    "aipGenre",      "aipBitrate", "aipDuration",
                                      "aipAlbumArtist", "aipComposer", "aipDiscNumber", "aipBPM"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
static_assert(CPartCount == aipBPM + 1);

// Whether the text holds nothing but blanks and control characters.
bool IsBlank(const QString &AText)
{
    for (QChar C : AText)
        if (C.unicode() > u' ')
            return false;
    return true;
}

void FillIfBlank(QString &ATarget, const QString &AValue)
{
    if (IsBlank(ATarget))
        ATarget = AValue;
}

} // namespace

TAudioBaseInfo::TAudioBaseInfo() { TAudioBaseInfo::Reset(); }

void TAudioBaseInfo::Reset()
{
    TMetaBase::Reset();
    for (QString *Field : {&FYear, &FGenre, &FTrack, &FComment, &FTitle, &FArtist, &FAlbum, &FBitrate, &FDuration,
                           &FAlbumArtist, &FComposer, &FDiscNumber, &FBPM})
        Field->clear();
}

QString TAudioBaseInfo::Track() const { return FTrack.size() == 1 ? QLatin1String("0") + FTrack : FTrack; }

void TAudioBaseInfo::CopyValuesTo(TAudioBaseInfo &AInfo) const
{
    AInfo.FYear = FYear;
    AInfo.FGenre = FGenre;
    AInfo.FTrack = Track();
    AInfo.FComment = FComment;
    AInfo.FTitle = FTitle;
    AInfo.FArtist = FArtist;
    AInfo.FAlbum = FAlbum;
    AInfo.FBitrate = FBitrate;
    AInfo.FDuration = FDuration;
    AInfo.FAlbumArtist = FAlbumArtist;
    AInfo.FComposer = FComposer;
    AInfo.FDiscNumber = FDiscNumber;
    AInfo.FBPM = FBPM;
    AInfo.FHasTagInfo = FHasTagInfo;
}

void TAudioBaseInfo::CopyMissingValuesTo(TAudioBaseInfo &AInfo) const
{
    FillIfBlank(AInfo.FArtist, FArtist);
    FillIfBlank(AInfo.FAlbum, FAlbum);
    FillIfBlank(AInfo.FTitle, FTitle);
    FillIfBlank(AInfo.FYear, FYear);
    FillIfBlank(AInfo.FComment, FComment);
    FillIfBlank(AInfo.FTrack, Track());
    FillIfBlank(AInfo.FGenre, FGenre);
    FillIfBlank(AInfo.FDuration, FDuration);
    FillIfBlank(AInfo.FAlbumArtist, FAlbumArtist);
    FillIfBlank(AInfo.FComposer, FComposer);
    FillIfBlank(AInfo.FDiscNumber, FDiscNumber);
    FillIfBlank(AInfo.FBPM, FBPM);
    if (!FBitrate.isEmpty() && FBitrate != AInfo.FBitrate)
        AInfo.FBitrate = FBitrate;
    AInfo.FHasTagInfo = AInfo.FHasTagInfo || FHasTagInfo;
}

QString TAudioBaseInfo::GetEnumName(TAudioInfoPart APart) { return PartName(APart, CPartNames, CPartCount); }

TAudioInfoPart TAudioBaseInfo::GetEnumValue(const QString &AName, TAudioInfoPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TAudioBaseInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TAudioBaseInfo::GetValue(TAudioInfoPart APart) const
{
    switch (APart) {
    case aipArtist:
        return FArtist;
    case aipAlbum:
        return FAlbum;
    case aipTitle:
        return FTitle;
    case aipYear:
        return FYear;
    case aipComment:
        return FComment;
    case aipTrack:
        return Track();
    case aipGenre:
        return FGenre;
    case aipBitrate:
        return FBitrate;
    case aipDuration:
        return FDuration;
    case aipAlbumArtist:
        return FAlbumArtist;
    case aipComposer:
        return FComposer;
    case aipDiscNumber:
        return FDiscNumber;
    case aipBPM:
        return FBPM;
    case aipNone:
        break;
    }
    return QString();
}

const char *const *TAudioBaseInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TAudioBaseInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    Q_UNUSED(AEnsureValidChars);
    return GetValue(static_cast<TAudioInfoPart>(APart));
}
