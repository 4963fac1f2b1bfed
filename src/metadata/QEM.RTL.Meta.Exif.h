#pragma once

// The EXIF values of a picture: camera, exposure, description, the Windows-specific texts and the
// date the picture was taken.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <mutex>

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

class TExifInfo : public TMetaBase {
public:
    TExifInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void CopyValuesTo(TExifInfo &AInfo) const;

    static QString GetEnumName(TExifPart APart);
    static TExifPart GetEnumValue(const QString &AName, TExifPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the template value without clean-up).
    QString GetValue(TExifPart APart) const;

    const QString &CameraMake() const { return FCameraMake; }
    const QString &CameraModel() const { return FCameraModel; }
    const QString &ExifImageWidth() const { return FExifImageWidth; }
    const QString &ExifImageHeight() const { return FExifImageHeight; }
    const QString &XResolution() const { return FXResolution; }
    const QString &YResolution() const { return FYResolution; }
    const QString &UserComment() const { return FUserComment; }
    const QString &Artist() const { return FArtist; }
    const QString &ImageDescription() const { return FImageDescription; }
    const QString &Copyright() const { return FCopyright; }
    const QString &ApertureValue() const { return FApertureValue; }
    const QString &ExposureTime() const { return FExposureTime; }
    const QString &ISOSpeedRating() const { return FISOSpeedRating; }
    const QString &FocalLength() const { return FFocalLength; }
    const QString &FocalLength35mm() const { return FFocalLength35mm; }
    const QString &MaxApertureValue() const { return FMaxApertureValue; }
    const QString &MeteringMode() const { return FMeteringMode; }
    const QString &SubjectDistance() const { return FSubjectDistance; }
    const QString &FlashMode() const { return FFlashMode; }
    const QString &XPAuthor() const { return FXPAuthor; }
    const QString &XPComment() const { return FXPComment; }
    const QString &XPKeywords() const { return FXPKeywords; }
    const QString &XPRating() const { return FXPRating; }
    const QString &XPSubject() const { return FXPSubject; }
    const QString &XPTitle() const { return FXPTitle; }

    bool FlashFired() const { return FFlashFired; }
    // The translated "Blitz verwendet" or "Blitz nicht verwendet".
    QString FlashFiredAsString() const;
    // The EXIF pixel size, used by the aggregate when the header gave none.
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TDateTimeInfo DateInfo() const { return TDateTimeInfo(FDateInfo); }
    bool HasDateInfo() const { return FHasDateInfo; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FCameraMake;
    QString FCameraModel;
    QString FExifImageWidth;
    QString FExifImageHeight;
    QString FXResolution;
    QString FYResolution;
    QString FUserComment;
    QString FArtist;
    QString FImageDescription;
    QString FCopyright;
    QString FApertureValue;
    QString FExposureTime;
    QString FISOSpeedRating;
    QString FFocalLength;
    QString FFocalLength35mm;
    QString FMaxApertureValue;
    QString FMeteringMode;
    QString FSubjectDistance;
    QString FFlashMode;
    QString FXPAuthor;
    QString FXPComment;
    QString FXPKeywords;
    QString FXPRating;
    QString FXPSubject;
    QString FXPTitle;
    bool FFlashFired = false;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TDateTime FDateInfo = NoDateTime;
    bool FHasDateInfo = false;
};

// Serialises the reads of EXIF blocks across threads.
std::mutex &ExifInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreateExifInfoUnit();
void FreeExifInfoUnit();

// The translated text of an EXIF flash code; empty for a code without one.
QString ExifFlashModeText(int ACode);
// Whether an EXIF flash code means the flash fired (every code but 0, 16, 24 and 32).
bool ExifFlashFired(int ACode);
// The translated text of an EXIF metering mode; "Unbekannt" for a code without one.
QString ExifMeteringModeText(int ACode);
