#pragma once

// The picture header values of an image file: pixel size, resolution, bit depth and image count.

#include "QEM.RTL.Meta.Base.h"

#include <mutex>

enum TImagePart { ipNone, ipWidth, ipHeight, ipDpiX, ipDpiY, ipBitDepth, ipNumberOfImages };

class TImageInfo : public TMetaBase {
public:
    TImageInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void CopyValuesTo(TImageInfo &AInfo) const;

    static QString GetEnumName(TImagePart APart);
    static TImagePart GetEnumValue(const QString &AName, TImagePart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the template value without clean-up).
    QString GetValue(TImagePart APart) const;

    // The aggregate may replace a size of "0" by the EXIF size.
    const QString &Width() const { return FWidth; }
    void SetWidth(const QString &AValue) { FWidth = AValue; }
    const QString &Height() const { return FHeight; }
    void SetHeight(const QString &AValue) { FHeight = AValue; }
    const QString &DpiX() const { return FDpiX; }
    const QString &DpiY() const { return FDpiY; }
    const QString &BitDepth() const { return FBitDepth; }
    const QString &NumberOfImages() const { return FNumberOfImages; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FWidth;
    QString FHeight;
    QString FDpiX;
    QString FDpiY;
    QString FBitDepth;
    QString FNumberOfImages;
};

// Serialises the reads of image headers across threads.
std::mutex &ImageInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateImageInfoUnit();
void FreeImageInfoUnit();
