#pragma once

// The picture header values of an image file: pixel size, resolution, bit depth and image count.
// Common formats are read by the header probe; camera raw and HEIF files, and any content the probe
// does not know, by the metadata library (its pixel size, the EXIF resolution, depth 24, one image).

#include "QEM.RTL.Meta.Base.h"

#include <mutex>

class TPictureSource;

enum TImagePart { ipNone, ipWidth, ipHeight, ipDpiX, ipDpiY, ipBitDepth, ipNumberOfImages };
inline constexpr const char *CImagePartNames[] = {"ipNone", "ipWidth",    "ipHeight",        "ipDpiX",
                                                  "ipDpiY", "ipBitDepth", "ipNumberOfImages"};
static_assert(std::size(CImagePartNames) == ipNumberOfImages + 1);

class TImageInfo : public TMetaReader<TImagePart, CImagePartNames> {
public:
    void LoadFromFile(const QString &AFileName);
    // The same for a picture that other readers may read too (one parse by the metadata library).
    void LoadFromSource(TPictureSource &ASource);

    // The aggregate may replace a size of "0" by the EXIF size.
    const QString &Width() const { return Value(ipWidth); }
    void SetWidth(const QString &AValue) { Value(ipWidth) = AValue; }
    const QString &Height() const { return Value(ipHeight); }
    void SetHeight(const QString &AValue) { Value(ipHeight) = AValue; }
    const QString &DpiX() const { return Value(ipDpiX); }
    const QString &DpiY() const { return Value(ipDpiY); }
    const QString &BitDepth() const { return Value(ipBitDepth); }
    const QString &NumberOfImages() const { return Value(ipNumberOfImages); }
};

// Serialises the reads of image headers across threads.
std::mutex &ImageInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateImageInfoUnit();
void FreeImageInfoUnit();
