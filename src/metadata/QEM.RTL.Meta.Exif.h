#pragma once

// The EXIF values of a picture: camera, exposure, description, the Windows-specific texts and the
// date the picture was taken.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <mutex>

class TPictureSource;
struct TExifValues;

enum TExifPart {
    epNone,
    epCameraMake,
    epCameraModel,
    epExifImageWidth,
    epExifImageHeight,
    epXResolution,
    epYResolution,
    epFlashFired,
    epArtist,
    epImageDescription,
    epUserComment,
    epApertureValue,
    epExposureTime,
    epISOSpeedRating,
    epFocalLength,
    epFocalLength35mm,
    epMaxApertureValue,
    epMeteringMode,
    epSubjectDistance,
    epFlashMode,
    epXPAuthor,
    epXPComment,
    epXPKeywords,
    epXPRating,
    epXPSubject,
    epXPTitle,
    epCopyright
};

inline constexpr const char *CExifPartNames[] = {"epNone",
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
static_assert(std::size(CExifPartNames) == epCopyright + 1);

class TExifInfo : public TMetaReader<TExifPart, CExifPartNames> {
public:
    TExifInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    // The same for a picture that other readers may read too (one parse by the metadata library).
    void LoadFromSource(TPictureSource &ASource);
    void CopyValuesTo(TExifInfo &AInfo) const;
    // The value a part names (the template value without clean-up); epFlashFired gives
    // FlashFiredAsString.
    QString GetValue(TExifPart APart) const override;

    const QString &CameraMake() const { return Value(epCameraMake); }
    const QString &CameraModel() const { return Value(epCameraModel); }
    const QString &ExifImageWidth() const { return Value(epExifImageWidth); }
    const QString &ExifImageHeight() const { return Value(epExifImageHeight); }
    const QString &XResolution() const { return Value(epXResolution); }
    const QString &YResolution() const { return Value(epYResolution); }
    const QString &UserComment() const { return Value(epUserComment); }
    const QString &Artist() const { return Value(epArtist); }
    const QString &ImageDescription() const { return Value(epImageDescription); }
    const QString &Copyright() const { return Value(epCopyright); }
    const QString &ApertureValue() const { return Value(epApertureValue); }
    const QString &ExposureTime() const { return Value(epExposureTime); }
    const QString &ISOSpeedRating() const { return Value(epISOSpeedRating); }
    const QString &FocalLength() const { return Value(epFocalLength); }
    const QString &FocalLength35mm() const { return Value(epFocalLength35mm); }
    const QString &MaxApertureValue() const { return Value(epMaxApertureValue); }
    const QString &MeteringMode() const { return Value(epMeteringMode); }
    const QString &SubjectDistance() const { return Value(epSubjectDistance); }
    const QString &FlashMode() const { return Value(epFlashMode); }
    const QString &XPAuthor() const { return Value(epXPAuthor); }
    const QString &XPComment() const { return Value(epXPComment); }
    const QString &XPKeywords() const { return Value(epXPKeywords); }
    const QString &XPRating() const { return Value(epXPRating); }
    const QString &XPSubject() const { return Value(epXPSubject); }
    const QString &XPTitle() const { return Value(epXPTitle); }

    bool FlashFired() const { return FFlashFired; }
    // The translated "Blitz verwendet" or "Blitz nicht verwendet".
    QString FlashFiredAsString() const;
    // The EXIF pixel size, used by the aggregate when the header gave none.
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TDateTimeInfo DateInfo() const { return TDateTimeInfo(FDateInfo); }
    bool HasDateInfo() const { return FHasDateInfo; }

protected:
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    void SetValues(const TExifValues &AValues);

    bool FFlashFired = false;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TDateTime FDateInfo = NoDateTime;
    bool FHasDateInfo = false;
};

// Serialises the reads of EXIF blocks across threads.
std::mutex &ExifInfoLock();

// Unit start-up and shut-down (global start-up table); start-up also prepares the metadata library.
void CreateExifInfoUnit();
void FreeExifInfoUnit();

// The translated text of an EXIF flash code; empty for a code without one.
QString ExifFlashModeText(int ACode);
// Whether an EXIF flash code means the flash fired (every code but 0, 16, 24 and 32).
bool ExifFlashFired(int ACode);
// The translated text of an EXIF metering mode; "Unbekannt" for a code without one.
QString ExifMeteringModeText(int ACode);
// "F/" and the f-number: whole numbers in the general number form (F/8), others with one decimal
// (F/2.8, F/11.3), always with a decimal point; empty without an f-number (0 or less).
QString ExifApertureText(double AFNumber);
// The f-number of a stored aperture in APEX units (the square root of 2 to that power), rounded to one
// decimal and written in the general number form with the user's decimal separator ("2,8", "1,4",
// "4"); empty for a stored value of 0 or less.
QString ExifApexApertureText(double AApex);
// An exposure time below one second as "1/n s" (n rounded, halves to even), others in the general
// number form with the user's decimal separator and " s"; empty without an exposure time (0 or less).
QString ExifExposureTimeText(double ASeconds);
// The text of an EXIF UserComment entry: its 8-byte character code (ASCII, UNICODE in the block's
// byte order, JIS, undefined) chooses the decoding and is not part of the text; an 8-bit comment ends
// at its first NUL.
QString ExifUserCommentText(const QByteArray &AEntry, bool ABigEndian);
