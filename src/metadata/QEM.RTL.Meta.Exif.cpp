#include "QEM.RTL.Meta.Exif.h"

#include "QEM.RTL.Translation.h"

#include <iterator>
#include <memory>

namespace {

constexpr const char *CPartNames[] = {"epNone",
                                      "epCameraMake",
                                      "epCameraModel",
                                      "epExifImageWidth",
                                      "epExifImageHeight",
                                      "epXResolution",
                                      "epYResolution",
                                      "epFlashFired",
                                      "epArtist",
                                      "epImageDescription",
                                      "epUserComment",
                                      "epApertureValue",
                                      "epExposureTime",
                                      "epISOSpeedRating",
                                      "epFocalLength",
                                      "epFocalLength35mm",
                                      "epMaxApertureValue",
                                      "epMeteringMode",
                                      "epSubjectDistance",
                                      "epFlashMode",
                                      "epXPAuthor",
                                      "epXPComment",
                                      "epXPKeywords",
                                      "epXPRating",
                                      "epXPSubject",
                                      "epXPTitle",
                                      "epCopyright"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
std::unique_ptr<std::mutex> GLock;

struct TCodeText {
    int Code;
    const char *Text;
};

constexpr TCodeText CFlashModes[] = {
    {0, "Ohne Blitzlicht"},
    {1, "Blitzlicht"},
    {5, "Blitz, ohne Stroboskop"},
    {7, "Blitz, mit Stroboskop"},
    {9, "Blitz, obligatorisch"},
    {13, "Blitz, obligatorisch, kein Stroboskop"},
    {15, "Blitz, obligatorisch, Stroboskop"},
    {16, "Kein Blitz, obligatorisch"},
    {24, "Kein Blitz, automatisch"},
    {25, "Blitz, automatisch"},
    {29, "Blitz, automatisch, kein Stroboskop"},
    {31, "Blitz, automatisch, Stroboskop"},
    {32, "Keine Blitzfunktion"},
    {65, "Blitz, Rote-Augen-Reduzierung"},
    {69, "Blitz, Rote-Augen-Reduzierung, kein Stroboskop"},
    {71, "Blitz, Rote-Augen-Reduzierung, Stroboskop"},
    {73, "Blitz, obligatorisch, Rote-Augen-Reduzierung"},
    {77, "Blitz, obligatorisch, Rote-Augen-Reduzierung, kein Stroboskop"},
    {79, "Blitz, obligatorisch, Rote-Augen-Reduzierung, Stroboskop"},
    {89, "Blitz, automatisch, Rote-Augen-Reduzierung"},
    {93, "Blitz, automatisch, kein Stroboskop, Rote-Augen-Reduzierung"},
    {95, "Blitz, automatisch, Stroboskop, Rote-Augen-Reduzierung"},
};

constexpr TCodeText CMeteringModes[] = {
    {0, "Unbekannt"}, {1, "Integral"}, {2, "Mittenbetont"}, {3, "Einpunkt"},
    {4, "Mehrpunkt"}, {5, "Mehrfeld"}, {6, "Teilbereich"},  {255, "Sonstig"},
};

constexpr const char *COtherTexts[] = {"Blitz verwendet", "Blitz nicht verwendet", "Urheberrecht"};

template <std::size_t N> const char *FindCode(const TCodeText (&ATable)[N], int ACode)
{
    for (const TCodeText &Entry : ATable)
        if (Entry.Code == ACode)
            return Entry.Text;
    return nullptr;
}

} // namespace

TExifInfo::TExifInfo() { TExifInfo::Reset(); }

void TExifInfo::Reset()
{
    TMetaBase::Reset();
    FCameraMake.clear();
    FCameraModel.clear();
    FExifImageWidth.clear();
    FExifImageHeight.clear();
    FXResolution.clear();
    FYResolution.clear();
    FUserComment.clear();
    FArtist.clear();
    FImageDescription.clear();
    FCopyright.clear();
    FApertureValue.clear();
    FExposureTime.clear();
    FISOSpeedRating.clear();
    FFocalLength.clear();
    FFocalLength35mm.clear();
    FMaxApertureValue.clear();
    FMeteringMode.clear();
    FSubjectDistance.clear();
    FFlashMode.clear();
    FXPAuthor.clear();
    FXPComment.clear();
    FXPKeywords.clear();
    FXPRating.clear();
    FXPSubject.clear();
    FXPTitle.clear();
    FMeteringMode = MetaText("Unbekannt");
    FXPRating = QStringLiteral("0");
    FFlashFired = false;
    FWidth = 0;
    FHeight = 0;
    FDateInfo = NoDateTime;
    FHasDateInfo = false;
}

void TExifInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

QString TExifInfo::FlashFiredAsString() const
{
    return MetaText(FFlashFired ? "Blitz verwendet" : "Blitz nicht verwendet");
}

void TExifInfo::CopyValuesTo(TExifInfo &AInfo) const
{
    AInfo.FCameraMake = FCameraMake;
    AInfo.FCameraModel = FCameraModel;
    AInfo.FExifImageWidth = FExifImageWidth;
    AInfo.FExifImageHeight = FExifImageHeight;
    AInfo.FXResolution = FXResolution;
    AInfo.FYResolution = FYResolution;
    AInfo.FUserComment = FUserComment;
    AInfo.FArtist = FArtist;
    AInfo.FImageDescription = FImageDescription;
    AInfo.FCopyright = FCopyright;
    AInfo.FApertureValue = FApertureValue;
    AInfo.FExposureTime = FExposureTime;
    AInfo.FISOSpeedRating = FISOSpeedRating;
    AInfo.FFocalLength = FFocalLength;
    AInfo.FFocalLength35mm = FFocalLength35mm;
    AInfo.FMaxApertureValue = FMaxApertureValue;
    AInfo.FMeteringMode = FMeteringMode;
    AInfo.FSubjectDistance = FSubjectDistance;
    AInfo.FFlashMode = FFlashMode;
    AInfo.FXPAuthor = FXPAuthor;
    AInfo.FXPComment = FXPComment;
    AInfo.FXPKeywords = FXPKeywords;
    AInfo.FXPRating = FXPRating;
    AInfo.FXPSubject = FXPSubject;
    AInfo.FXPTitle = FXPTitle;
    AInfo.FFlashFired = FFlashFired;
    AInfo.FWidth = FWidth;
    AInfo.FHeight = FHeight;
    AInfo.FDateInfo = FDateInfo;
    AInfo.FHasDateInfo = FHasDateInfo;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TExifInfo::GetEnumName(TExifPart APart) { return PartName(APart, CPartNames, CPartCount); }

TExifPart TExifInfo::GetEnumValue(const QString &AName, TExifPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TExifInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TExifInfo::GetValue(TExifPart APart) const
{
    switch (APart) {
    case epCameraMake:
        return FCameraMake;
    case epCameraModel:
        return FCameraModel;
    case epExifImageWidth:
        return FExifImageWidth;
    case epExifImageHeight:
        return FExifImageHeight;
    case epXResolution:
        return FXResolution;
    case epYResolution:
        return FYResolution;
    case epFlashFired:
        return FlashFiredAsString();
    case epArtist:
        return FArtist;
    case epImageDescription:
        return FImageDescription;
    case epUserComment:
        return FUserComment;
    case epApertureValue:
        return FApertureValue;
    case epExposureTime:
        return FExposureTime;
    case epISOSpeedRating:
        return FISOSpeedRating;
    case epFocalLength:
        return FFocalLength;
    case epFocalLength35mm:
        return FFocalLength35mm;
    case epMaxApertureValue:
        return FMaxApertureValue;
    case epMeteringMode:
        return FMeteringMode;
    case epSubjectDistance:
        return FSubjectDistance;
    case epFlashMode:
        return FFlashMode;
    case epXPAuthor:
        return FXPAuthor;
    case epXPComment:
        return FXPComment;
    case epXPKeywords:
        return FXPKeywords;
    case epXPRating:
        return FXPRating;
    case epXPSubject:
        return FXPSubject;
    case epXPTitle:
        return FXPTitle;
    case epCopyright:
        return FCopyright;
    case epNone:
        break;
    }
    return QString();
}

const char *const *TExifInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TExifInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    if (!AEnsureValidChars)
        return GetValue(static_cast<TExifPart>(APart));
    QString Value = GetValue(static_cast<TExifPart>(APart));
    if (APart == epApertureValue)
        Value.remove(u'/');
    return EnsureValidChars(Value);
}

std::mutex &ExifInfoLock() { return *GLock; }

void CreateExifInfoUnit()
{
    GLock = std::make_unique<std::mutex>();
    for (const TCodeText &Entry : CMeteringModes)
        LanguageManager->Add(QString::fromUtf8(Entry.Text));
    for (const char *Text : COtherTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
    for (const TCodeText &Entry : CFlashModes)
        LanguageManager->Add(QString::fromUtf8(Entry.Text));
}

void FreeExifInfoUnit() { GLock.reset(); }

QString ExifFlashModeText(int ACode)
{
    const char *Text = FindCode(CFlashModes, ACode);
    return Text ? MetaText(Text) : QString();
}

bool ExifFlashFired(int ACode) { return ACode != 0 && ACode != 16 && ACode != 24 && ACode != 32; }

QString ExifMeteringModeText(int ACode)
{
    const char *Text = FindCode(CMeteringModes, ACode);
    return MetaText(Text ? Text : "Unbekannt");
}
