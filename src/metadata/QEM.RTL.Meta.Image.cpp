#include "QEM.RTL.Meta.Image.h"

#include <iterator>
#include <memory>

namespace {

constexpr const char *CPartNames[] = {"ipNone", "ipWidth",    "ipHeight",        "ipDpiX",
                                      "ipDpiY", "ipBitDepth", "ipNumberOfImages"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
std::unique_ptr<std::mutex> GLock;

} // namespace

TImageInfo::TImageInfo() { TImageInfo::Reset(); }

void TImageInfo::Reset()
{
    TMetaBase::Reset();
    FWidth.clear();
    FHeight.clear();
    FDpiX.clear();
    FDpiY.clear();
    FBitDepth.clear();
    FNumberOfImages.clear();
}

void TImageInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TImageInfo::CopyValuesTo(TImageInfo &AInfo) const
{
    AInfo.FWidth = FWidth;
    AInfo.FHeight = FHeight;
    AInfo.FDpiX = FDpiX;
    AInfo.FDpiY = FDpiY;
    AInfo.FBitDepth = FBitDepth;
    AInfo.FNumberOfImages = FNumberOfImages;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TImageInfo::GetEnumName(TImagePart APart) { return PartName(APart, CPartNames, CPartCount); }

TImagePart TImageInfo::GetEnumValue(const QString &AName, TImagePart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TImageInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TImageInfo::GetValue(TImagePart APart) const
{
    switch (APart) {
    case ipWidth:
        return FWidth;
    case ipHeight:
        return FHeight;
    case ipDpiX:
        return FDpiX;
    case ipDpiY:
        return FDpiY;
    case ipBitDepth:
        return FBitDepth;
    case ipNumberOfImages:
        return FNumberOfImages;
    case ipNone:
        break;
    }
    return QString();
}

const char *const *TImageInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TImageInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    Q_UNUSED(AEnsureValidChars);
    return GetValue(static_cast<TImagePart>(APart));
}

std::mutex &ImageInfoLock() { return *GLock; }

void CreateImageInfoUnit() { GLock = std::make_unique<std::mutex>(); }

void FreeImageInfoUnit() { GLock.reset(); }
