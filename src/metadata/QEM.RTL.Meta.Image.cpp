/*
 * Reads an image's pixel size, resolution, bit depth and image count into the reader's values.
 * LoadFromSource tries the header probe first, except for camera raw and .heic names, and
 * otherwise uses the metadata library's pixel size and EXIF resolution. One lock, held by GUnit,
 * serialises these reads across threads; the unit functions create and free it.
 */
#include "QEM.RTL.Meta.Image.h"

#include "QEM.RTL.Meta.FileKinds.h"
#include "private/PictureSource.h"

#include <cmath>

namespace {

TMetaReaderUnit GUnit;

// "96" stands for a resolution the file does not state.
QString DpiText(uint32_t ADpi) { return ADpi ? QString::number(ADpi) : QStringLiteral("96"); }

// The EXIF resolution in dots per inch (unit 2 inch, 3 centimetre); 0 when there is none.
uint32_t ExifDpi(double AResolution, int64_t AUnit)
{
    // Example: resolution 118.11 with unit 3 gives 118.11 * 2.54 = 300.0 dpi; any unit other than
    // 2 or 3 gives 0.
    const double Dpi = AUnit == 2 ? AResolution : AUnit == 3 ? AResolution * 2.54 : 0;
    // A value that is not positive, or reaches 1e9, gives 0, which keeps the cast in range;
    // DpiText then shows "96".
    return Dpi > 0 && Dpi < 1e9 ? static_cast<uint32_t>(std::lround(Dpi)) : 0;
}

bool IsReadByMetadataLibrary(const QString &AFileName)
{
    return IsCameraRawFile(AFileName) || AFileName.endsWith(QLatin1String(".heic"), Qt::CaseInsensitive);
}

} // namespace

void TImageInfo::LoadFromFile(const QString &AFileName)
{
    TPictureSource Source(AFileName);
    LoadFromSource(Source);
}

void TImageInfo::LoadFromSource(TPictureSource &ASource)
{
    // Reset first, so a missing or unreadable file keeps nothing from an earlier read.
    Reset();
    if (!ASource.Exists())
        return;
    std::lock_guard Lock(ImageInfoLock());
    try {
        if (!IsImageFile(ASource.FileName()))
            return;
        TImageHeader Header;
        // A name the probe is tried for but cannot read falls through to the metadata library as
        // well.
        if (!IsReadByMetadataLibrary(ASource.FileName()) && ASource.ProbeHeader(Header)) {
            Value(ipWidth) = QString::number(Header.Width);
            Value(ipHeight) = QString::number(Header.Height);
            Value(ipDpiX) = DpiText(Header.DpiX);
            Value(ipDpiY) = DpiText(Header.DpiY);
            Value(ipBitDepth) = QString::number(Header.BitDepth());
            Value(ipNumberOfImages) = QString::number(Header.ImageCount);
        } else if (const TPictureMetadata *Metadata = ASource.Metadata()) {
            Value(ipWidth) = QString::number(Metadata->PixelWidth);
            Value(ipHeight) = QString::number(Metadata->PixelHeight);
            Value(ipDpiX) = DpiText(ExifDpi(Metadata->Exif.XResolution, Metadata->Exif.ResolutionUnit));
            Value(ipDpiY) = DpiText(ExifDpi(Metadata->Exif.YResolution, Metadata->Exif.ResolutionUnit));
            Value(ipBitDepth) = QStringLiteral("24");
            Value(ipNumberOfImages) = QStringLiteral("1");
        } else {
            return; // nothing can read it
        }
        // Only reached when one of the branches above has filled all six values.
        FHasTagInfo = true;
    } catch (...) {
        // Values read so far stay; HasTagInfo tells that the read did not complete.
    }
}

std::mutex &ImageInfoLock() { return GUnit.Lock(); }

void CreateImageInfoUnit() { GUnit.Create(); }

void FreeImageInfoUnit() { GUnit.Free(); }
