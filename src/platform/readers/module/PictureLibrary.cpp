// The one translation unit that includes exiv2: its 0.27 interface hands out std::auto_ptr, so this
// file alone is compiled without deprecation warnings.

#include "ReaderLibraries.h"

#include "NativeNames.h"
#include "PictureMetadata.h"

#include <QBuffer>
#include <QFile>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>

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

// The EXIF entries the readers take, found in one pass over the block (looking each up by its key
// would build and compare key texts for every entry of the block, again and again).
enum TEntry {
    eDateTimeOriginal,
    eMake,
    eModel,
    eArtist,
    eImageDescription,
    eCopyright,
    eUserComment,
    eXPAuthor,
    eXPComment,
    eXPKeywords,
    eXPSubject,
    eXPTitle,
    ePixelXDimension,
    ePixelYDimension,
    eXResolution,
    eYResolution,
    eResolutionUnit,
    eFlash,
    eFNumber,
    eExposureTime,
    eISOSpeedRatings,
    eFocalLength,
    eFocalLengthIn35mmFilm,
    eMaxApertureValue,
    eSubjectDistance,
    eMeteringMode,
    eRating,
    eIptcNaa,
    eImageResources,
    eEntryCount
};

constexpr const char *CEntryKeys[eEntryCount] = {"Exif.Photo.DateTimeOriginal",
                                                 "Exif.Image.Make",
                                                 "Exif.Image.Model",
                                                 "Exif.Image.Artist",
                                                 "Exif.Image.ImageDescription",
                                                 "Exif.Image.Copyright",
                                                 "Exif.Photo.UserComment",
                                                 "Exif.Image.XPAuthor",
                                                 "Exif.Image.XPComment",
                                                 "Exif.Image.XPKeywords",
                                                 "Exif.Image.XPSubject",
                                                 "Exif.Image.XPTitle",
                                                 "Exif.Photo.PixelXDimension",
                                                 "Exif.Photo.PixelYDimension",
                                                 "Exif.Image.XResolution",
                                                 "Exif.Image.YResolution",
                                                 "Exif.Image.ResolutionUnit",
                                                 "Exif.Photo.Flash",
                                                 "Exif.Photo.FNumber",
                                                 "Exif.Photo.ExposureTime",
                                                 "Exif.Photo.ISOSpeedRatings",
                                                 "Exif.Photo.FocalLength",
                                                 "Exif.Photo.FocalLengthIn35mmFilm",
                                                 "Exif.Photo.MaxApertureValue",
                                                 "Exif.Photo.SubjectDistance",
                                                 "Exif.Photo.MeteringMode",
                                                 "Exif.Image.Rating",
                                                 "Exif.Image.IPTCNAA",
                                                 "Exif.Image.ImageResources"};

struct TEntryId {
    int Ifd;
    uint16_t Tag;
};

const std::array<TEntryId, eEntryCount> &EntryIds()
{
    static const std::array<TEntryId, eEntryCount> Ids = [] {
        std::array<TEntryId, eEntryCount> Result{};
        for (int I = 0; I < eEntryCount; ++I) {
            const Exiv2::ExifKey Key(CEntryKeys[I]);
            Result[size_t(I)] = {Key.ifdId(), Key.tag()};
        }
        return Result;
    }();
    return Ids;
}

class TExifEntries {
public:
    explicit TExifEntries(const Exiv2::ExifData &AData)
    {
        const auto &Ids = EntryIds();
        for (const Exiv2::Exifdatum &Datum : AData) {
            const uint16_t Tag = Datum.tag();
            for (int I = 0; I < eEntryCount; ++I)
                if (Ids[size_t(I)].Tag == Tag && !FFound[I] && Ids[size_t(I)].Ifd == Datum.ifdId()) {
                    FFound[I] = &Datum; // the first one counts
                    break;
                }
        }
    }

    const Exiv2::Exifdatum *Find(TEntry AEntry) const { return FFound[AEntry]; }

    bool Number(TEntry AEntry, double &ANumber) const
    {
        return FFound[AEntry] && FirstNumber(FFound[AEntry]->value(), ANumber);
    }
    bool Integer(TEntry AEntry, int64_t &AInteger) const
    {
        double Value = 0;
        if (!Number(AEntry, Value) || !(Value > -9.2e18 && Value < 9.2e18))
            return false;
        AInteger = static_cast<int64_t>(Value);
        return true;
    }
    QByteArray Bytes(TEntry AEntry, Exiv2::ByteOrder AOrder) const
    {
        return FFound[AEntry] ? RawBytes(FFound[AEntry]->value(), AOrder) : QByteArray();
    }
    // An ASCII entry ends at its first NUL.
    QByteArray Ascii(TEntry AEntry, Exiv2::ByteOrder AOrder) const
    {
        QByteArray Text = Bytes(AEntry, AOrder);
        const qsizetype Nul = Text.indexOf('\0');
        if (Nul >= 0)
            Text.truncate(Nul);
        return Text;
    }

private:
    const Exiv2::Exifdatum *FFound[eEntryCount] = {};
};

void ReadExif(const TExifEntries &AEntries, bool APresent, Exiv2::ByteOrder AOrder, TExifValues &AValues)
{
    AValues.Present = APresent;
    if (!AValues.Present)
        return;
    AValues.BigEndian = AOrder == Exiv2::bigEndian;
    AValues.DateTimeOriginal = AEntries.Ascii(eDateTimeOriginal, AOrder);
    AValues.Make = AEntries.Ascii(eMake, AOrder);
    AValues.Model = AEntries.Ascii(eModel, AOrder);
    AValues.Artist = AEntries.Ascii(eArtist, AOrder);
    AValues.ImageDescription = AEntries.Ascii(eImageDescription, AOrder);
    AValues.Copyright = AEntries.Ascii(eCopyright, AOrder);
    AValues.UserComment = AEntries.Bytes(eUserComment, AOrder);
    AValues.XPAuthor = AEntries.Bytes(eXPAuthor, AOrder);
    AValues.XPComment = AEntries.Bytes(eXPComment, AOrder);
    AValues.XPKeywords = AEntries.Bytes(eXPKeywords, AOrder);
    AValues.XPSubject = AEntries.Bytes(eXPSubject, AOrder);
    AValues.XPTitle = AEntries.Bytes(eXPTitle, AOrder);

    AEntries.Integer(ePixelXDimension, AValues.PixelWidth);
    AEntries.Integer(ePixelYDimension, AValues.PixelHeight);
    AEntries.Number(eXResolution, AValues.XResolution);
    AEntries.Number(eYResolution, AValues.YResolution);
    AEntries.Integer(eResolutionUnit, AValues.ResolutionUnit);
    AEntries.Integer(eFlash, AValues.Flash);
    AEntries.Number(eFNumber, AValues.FNumber);
    AEntries.Number(eExposureTime, AValues.ExposureTime);
    if (AEntries.Find(eISOSpeedRatings))
        AValues.ISOSpeedReadError = !AEntries.Integer(eISOSpeedRatings, AValues.ISOSpeed);
    AEntries.Number(eFocalLength, AValues.FocalLength);
    AEntries.Integer(eFocalLengthIn35mmFilm, AValues.FocalLength35mm);
    AEntries.Number(eMaxApertureValue, AValues.MaxApertureValue);
    AEntries.Number(eSubjectDistance, AValues.SubjectDistance);
    AEntries.Integer(eMeteringMode, AValues.MeteringMode);
    AValues.HasRating = AEntries.Integer(eRating, AValues.Rating);
}

void ReadIptc(const Exiv2::Image &AImage, const TExifEntries &AEntries,
              const std::function<QByteArray()> &AJpegResources, QList<TIptcItem> &AItems)
{
    // The library drops the second item of a dataset that may not repeat, so the items come from the
    // block itself where we can find it: TIFF keeps it in a tag (or in the Photoshop resources tag),
    // JPEG in its Photoshop segments. Where the library found no IPTC, there is none to look for.
    if (AImage.iptcData().empty())
        return;
    const Exiv2::ByteOrder Order = AImage.byteOrder();
    QByteArray Block = AEntries.Bytes(eIptcNaa, Order);
    if (Block.isEmpty()) {
        QByteArray Resources = AEntries.Bytes(eImageResources, Order);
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

// The brands at bytes 8 to 11 of an ISO media file (the major brand of its first box) that mark a still
// picture: HEIF and HEIC, AVIF and Canon's CR3. Everything else in that container is video or sound.
bool HasPictureBrand(Exiv2::BasicIo &AIo)
{
    static constexpr std::array<const char *, 6> CBrands = {"heic", "heix", "mif1", "msf1", "avif", "crx "};
    if (AIo.open() != 0)
        return false;
    Exiv2::byte Brand[4] = {};
    const bool Read = AIo.seek(8, Exiv2::BasicIo::beg) == 0 && AIo.read(Brand, 4) == 4;
    AIo.close();
    return Read && std::any_of(CBrands.begin(), CBrands.end(),
                               [&](const char *AName) { return std::memcmp(Brand, AName, 4) == 0; });
}

// exiv2 also parses video and sound containers by their content, whatever the file is called, and those
// parsers crash or never end on damaged input: such content is no picture for us.
// (The library's headers for those containers cannot be included on their own, so their type numbers stand
// here: ASF, RIFF, Matroska, QuickTime.)
bool IsPictureType(int AType)
{
    constexpr int CVideoTypes[] = {24, 20, 21, 22};
    return std::find(std::begin(CVideoTypes), std::end(CVideoTypes), AType) == std::end(CVideoTypes);
}

bool IsPicture(Exiv2::Image &AImage)
{
    return IsPictureType(AImage.imageType()) &&
           (AImage.imageType() != Exiv2::ImageType::bmff || HasPictureBrand(AImage.io()));
}

bool Read(Exiv2::Image::AutoPtr AImage, const std::function<QByteArray()> &AJpegResources, TPictureMetadata &AData)
{
    // The type is asked again of the image made: the file may have changed since it was first looked at.
    if (!AImage.get() || !IsPicture(*AImage))
        return false;
    AImage->readMetadata();
    AData.PixelWidth = AImage->pixelWidth();
    AData.PixelHeight = AImage->pixelHeight();
    const TExifEntries Entries(AImage->exifData());
    ReadExif(Entries, !AImage->exifData().empty(), AImage->byteOrder(), AData.Exif);
    ReadIptc(*AImage, Entries, AJpegResources, AData.Iptc);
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

namespace Readers {

void InitPictureLibrary()
{
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::enableBMFF(true);
    Exiv2::XmpParser::initialize();
}

bool PictureReadFile(const QString &AFileName, TPictureMetadata &AData)
{
    return Guarded(
        AData,
        [&] {
            const std::string Path = TextToNativeName(AFileName).toStdString();
            return IsPictureType(Exiv2::ImageFactory::getType(Path)) ? Exiv2::ImageFactory::open(Path, false)
                                                                     : Exiv2::Image::AutoPtr();
        },
        [&] {
            QFile File;
            return OpenNativeFile(File, AFileName) ? JpegPhotoshopResources(File) : QByteArray();
        });
}

bool PictureReadBytes(const QByteArray &ABytes, TPictureMetadata &AData)
{
    return Guarded(
        AData,
        [&] {
            const auto *Data = reinterpret_cast<const Exiv2::byte *>(ABytes.constData());
            const long Size = static_cast<long>(ABytes.size());
            return IsPictureType(Exiv2::ImageFactory::getType(Data, Size)) ? Exiv2::ImageFactory::open(Data, Size)
                                                                           : Exiv2::Image::AutoPtr();
        },
        [&] {
            QBuffer Buffer;
            Buffer.setData(ABytes);
            return Buffer.open(QIODevice::ReadOnly) ? JpegPhotoshopResources(Buffer) : QByteArray();
        });
}

} // namespace Readers
