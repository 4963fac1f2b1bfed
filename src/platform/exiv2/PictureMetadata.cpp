// The one translation unit that includes exiv2: its 0.27 interface hands out std::auto_ptr, so this
// file alone is compiled without deprecation warnings.

#include "PictureMetadata.h"

#include <QBuffer>
#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <exception>
#include <functional>
#include <mutex>

namespace {

// The first number of a value, exactly for rationals (float would turn 28/10 into 2.7999999).
bool FirstNumber(const Exiv2::Value &AValue, double &ANumber)
{
    if (AValue.count() < 1)
        return false;
    if (const auto *Unsigned = dynamic_cast<const Exiv2::URationalValue *>(&AValue)) {
        const Exiv2::URational &R = Unsigned->value_.front();
        if (R.second == 0)
            return false;
        ANumber = double(R.first) / double(R.second);
        return true;
    }
    if (const auto *Signed = dynamic_cast<const Exiv2::RationalValue *>(&AValue)) {
        const Exiv2::Rational &R = Signed->value_.front();
        if (R.second == 0)
            return false;
        ANumber = double(R.first) / double(R.second);
        return true;
    }
    switch (AValue.typeId()) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
        ANumber = double(AValue.toLong(0));
        return AValue.ok();
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble:
        ANumber = AValue.toFloat(0);
        return AValue.ok() && std::isfinite(ANumber);
    default:
        return false;
    }
}

const Exiv2::Exifdatum *FindExif(const Exiv2::ExifData &AData, const char *AKey)
{
    const auto It = AData.findKey(Exiv2::ExifKey(AKey));
    return It == AData.end() ? nullptr : &*It;
}

bool ExifNumber(const Exiv2::ExifData &AData, const char *AKey, double &ANumber)
{
    const Exiv2::Exifdatum *Datum = FindExif(AData, AKey);
    return Datum && FirstNumber(Datum->value(), ANumber);
}

bool ExifInteger(const Exiv2::ExifData &AData, const char *AKey, int64_t &AInteger)
{
    double Number = 0;
    if (!ExifNumber(AData, AKey, Number) || !(Number > -9.2e18 && Number < 9.2e18))
        return false;
    AInteger = static_cast<int64_t>(Number);
    return true;
}

QByteArray RawBytes(const Exiv2::Value &AValue, Exiv2::ByteOrder AOrder)
{
    const long Size = AValue.size();
    if (Size <= 0)
        return QByteArray();
    QByteArray Bytes(Size, Qt::Uninitialized);
    const long Copied = AValue.copy(reinterpret_cast<Exiv2::byte *>(Bytes.data()), AOrder);
    Bytes.truncate(std::max(0L, std::min(Copied, Size)));
    return Bytes;
}

QByteArray ExifBytes(const Exiv2::ExifData &AData, const char *AKey, Exiv2::ByteOrder AOrder)
{
    const Exiv2::Exifdatum *Datum = FindExif(AData, AKey);
    return Datum ? RawBytes(Datum->value(), AOrder) : QByteArray();
}

// An ASCII entry ends at its first NUL.
QByteArray ExifAscii(const Exiv2::ExifData &AData, const char *AKey, Exiv2::ByteOrder AOrder)
{
    QByteArray Bytes = ExifBytes(AData, AKey, AOrder);
    const qsizetype Nul = Bytes.indexOf('\0');
    if (Nul >= 0)
        Bytes.truncate(Nul);
    return Bytes;
}

void ReadExif(const Exiv2::ExifData &AData, Exiv2::ByteOrder AOrder, TExifValues &AValues)
{
    AValues.Present = !AData.empty();
    if (!AValues.Present)
        return;
    AValues.BigEndian = AOrder == Exiv2::bigEndian;
    AValues.DateTimeOriginal = ExifAscii(AData, "Exif.Photo.DateTimeOriginal", AOrder);
    AValues.Make = ExifAscii(AData, "Exif.Image.Make", AOrder);
    AValues.Model = ExifAscii(AData, "Exif.Image.Model", AOrder);
    AValues.Artist = ExifAscii(AData, "Exif.Image.Artist", AOrder);
    AValues.ImageDescription = ExifAscii(AData, "Exif.Image.ImageDescription", AOrder);
    AValues.Copyright = ExifAscii(AData, "Exif.Image.Copyright", AOrder);
    AValues.UserComment = ExifBytes(AData, "Exif.Photo.UserComment", AOrder);
    AValues.XPAuthor = ExifBytes(AData, "Exif.Image.XPAuthor", AOrder);
    AValues.XPComment = ExifBytes(AData, "Exif.Image.XPComment", AOrder);
    AValues.XPKeywords = ExifBytes(AData, "Exif.Image.XPKeywords", AOrder);
    AValues.XPSubject = ExifBytes(AData, "Exif.Image.XPSubject", AOrder);
    AValues.XPTitle = ExifBytes(AData, "Exif.Image.XPTitle", AOrder);

    ExifInteger(AData, "Exif.Photo.PixelXDimension", AValues.PixelWidth);
    ExifInteger(AData, "Exif.Photo.PixelYDimension", AValues.PixelHeight);
    ExifNumber(AData, "Exif.Image.XResolution", AValues.XResolution);
    ExifNumber(AData, "Exif.Image.YResolution", AValues.YResolution);
    ExifInteger(AData, "Exif.Image.ResolutionUnit", AValues.ResolutionUnit);
    ExifInteger(AData, "Exif.Photo.Flash", AValues.Flash);
    ExifNumber(AData, "Exif.Photo.FNumber", AValues.FNumber);
    ExifNumber(AData, "Exif.Photo.ExposureTime", AValues.ExposureTime);
    if (FindExif(AData, "Exif.Photo.ISOSpeedRatings"))
        AValues.ISOSpeedReadError = !ExifInteger(AData, "Exif.Photo.ISOSpeedRatings", AValues.ISOSpeed);
    ExifNumber(AData, "Exif.Photo.FocalLength", AValues.FocalLength);
    ExifInteger(AData, "Exif.Photo.FocalLengthIn35mmFilm", AValues.FocalLength35mm);
    ExifNumber(AData, "Exif.Photo.MaxApertureValue", AValues.MaxApertureValue);
    ExifNumber(AData, "Exif.Photo.SubjectDistance", AValues.SubjectDistance);
    ExifInteger(AData, "Exif.Photo.MeteringMode", AValues.MeteringMode);
    AValues.HasRating = ExifInteger(AData, "Exif.Image.Rating", AValues.Rating);
}

void ReadIptc(const Exiv2::Image &AImage, const std::function<QByteArray()> &AJpegResources, QList<TIptcItem> &AItems)
{
    // The library drops the second item of a dataset that may not repeat, so the items come from the
    // block itself where we can find it: TIFF keeps it in a tag (or in the Photoshop resources tag),
    // JPEG in its Photoshop segments.
    const Exiv2::ExifData &Exif = AImage.exifData();
    const Exiv2::ByteOrder Order = AImage.byteOrder();
    QByteArray Block = ExifBytes(Exif, "Exif.Image.IPTCNAA", Order);
    if (Block.isEmpty()) {
        QByteArray Resources = ExifBytes(Exif, "Exif.Image.ImageResources", Order);
        if (Resources.isEmpty() && AImage.mimeType() == "image/jpeg")
            Resources = AJpegResources();
        Block = IptcBlockOfPhotoshopResources(Resources);
    }
    AItems = SplitIptcBlock(Block);
    if (!AItems.isEmpty())
        return;
    for (const Exiv2::Iptcdatum &Datum : AImage.iptcData()) {
        TIptcItem Item;
        Item.Record = Datum.record();
        Item.Dataset = Datum.tag();
        Item.Bytes = RawBytes(Datum.value(), Exiv2::bigEndian);
        AItems.append(Item);
    }
}

bool Read(Exiv2::Image::AutoPtr AImage, const std::function<QByteArray()> &AJpegResources, TPictureMetadata &AData)
{
    if (!AImage.get())
        return false;
    AImage->readMetadata();
    AData.PixelWidth = AImage->pixelWidth();
    AData.PixelHeight = AImage->pixelHeight();
    ReadExif(AImage->exifData(), AImage->byteOrder(), AData.Exif);
    ReadIptc(*AImage, AJpegResources, AData.Iptc);
    return true;
}

template <typename F, typename R> bool Guarded(TPictureMetadata &AData, F AOpen, R AJpegResources)
{
    AData = TPictureMetadata();
    try {
        return Read(AOpen(), AJpegResources, AData);
    } catch (const Exiv2::AnyError &) {
    } catch (const std::exception &) {
    } catch (...) {
    }
    return false;
}

} // namespace

void InitPictureMetadataLibrary()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::enableBMFF(true);
        Exiv2::XmpParser::initialize();
    });
}

bool ReadPictureMetadataFile(const QString &AFileName, TPictureMetadata &AData)
{
    return Guarded(
        AData, [&] { return Exiv2::ImageFactory::open(QFile::encodeName(AFileName).toStdString(), false); },
        [&] {
            QFile File(AFileName);
            return File.open(QIODevice::ReadOnly) ? JpegPhotoshopResources(File) : QByteArray();
        });
}

bool ReadPictureMetadataBytes(const QByteArray &ABytes, TPictureMetadata &AData)
{
    return Guarded(
        AData,
        [&] {
            return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(ABytes.constData()),
                                             static_cast<long>(ABytes.size()));
        },
        [&] {
            QBuffer Buffer;
            Buffer.setData(ABytes);
            return Buffer.open(QIODevice::ReadOnly) ? JpegPhotoshopResources(Buffer) : QByteArray();
        });
}
