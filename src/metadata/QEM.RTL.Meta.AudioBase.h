#pragma once

// The thirteen audio values every audio reader holds, all as display texts.

#include "QEM.RTL.Meta.Base.h"

enum TAudioInfoPart {
    aipNone,
    aipArtist,
    aipAlbum,
    aipTitle,
    aipYear,
    aipComment,
    aipTrack,
    aipGenre,
    aipBitrate,
    aipDuration,
    aipAlbumArtist,
    aipComposer,
    aipDiscNumber,
    aipBPM
};

class TAudioBaseInfo : public TMetaBase {
public:
    TAudioBaseInfo();

    void Reset() override;
    // Every value and HasTagInfo; the track in the accessor's form.
    void CopyValuesTo(TAudioBaseInfo &AInfo) const;
    // Fills the values AInfo lacks (empty after trimming) from this object; this object's bit rate
    // wins whenever it has one; HasTagInfo is set when either side has it.
    void CopyMissingValuesTo(TAudioBaseInfo &AInfo) const;

    static QString GetEnumName(TAudioInfoPart APart);
    static TAudioInfoPart GetEnumValue(const QString &AName, TAudioInfoPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the track in the accessor's form).
    QString GetValue(TAudioInfoPart APart) const;

    const QString &Year() const { return FYear; }
    const QString &Genre() const { return FGenre; }
    // A one-character track gets a leading "0" (7 reads 07).
    QString Track() const;
    const QString &Comment() const { return FComment; }
    const QString &Title() const { return FTitle; }
    const QString &Artist() const { return FArtist; }
    const QString &Album() const { return FAlbum; }
    const QString &Bitrate() const { return FBitrate; }
    const QString &Duration() const { return FDuration; }
    const QString &AlbumArtist() const { return FAlbumArtist; }
    const QString &Composer() const { return FComposer; }
    const QString &DiscNumber() const { return FDiscNumber; }
    const QString &BPM() const { return FBPM; }

protected:
    const char *const *PartNames(int &ACount) const override;
    // Audio values are given as stored, whatever the clean-up switch says.
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FYear;
    QString FGenre;
    QString FTrack;
    QString FComment;
    QString FTitle;
    QString FArtist;
    QString FAlbum;
    QString FBitrate;
    QString FDuration;
    QString FAlbumArtist;
    QString FComposer;
    QString FDiscNumber;
    QString FBPM;
};
