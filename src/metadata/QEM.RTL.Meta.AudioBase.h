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
inline constexpr const char *CAudioPartNames[] = {
    "aipNone",  "aipArtist",  "aipAlbum",    "aipTitle",       "aipYear",     "aipComment",    "aipTrack",
    "aipGenre", "aipBitrate", "aipDuration", "aipAlbumArtist", "aipComposer", "aipDiscNumber", "aipBPM"};
static_assert(std::size(CAudioPartNames) == aipBPM + 1);

class TAudioBaseInfo : public TMetaReader<TAudioInfoPart, CAudioPartNames> {
public:
    // Every value and HasTagInfo; the track in the accessor's form.
    void CopyValuesTo(TAudioBaseInfo &AInfo) const;
    // Fills the values AInfo lacks (empty after trimming) from this object; this object's bit rate
    // wins whenever it has one; HasTagInfo is set when either side has it.
    void CopyMissingValuesTo(TAudioBaseInfo &AInfo) const;
    // Gives AInfo this object's bit rate and duration where AInfo knows none (blank or 0).
    void CopyUnknownBitrateAndDurationTo(TAudioBaseInfo &AInfo) const;
    // The value a part names (the track in the accessor's form).
    QString GetValue(TAudioInfoPart APart) const override;

    const QString &Year() const { return Value(aipYear); }
    const QString &Genre() const { return Value(aipGenre); }
    // A one-character track gets a leading "0" (7 reads 07).
    QString Track() const;
    const QString &Comment() const { return Value(aipComment); }
    const QString &Title() const { return Value(aipTitle); }
    const QString &Artist() const { return Value(aipArtist); }
    const QString &Album() const { return Value(aipAlbum); }
    const QString &Bitrate() const { return Value(aipBitrate); }
    const QString &Duration() const { return Value(aipDuration); }
    const QString &AlbumArtist() const { return Value(aipAlbumArtist); }
    const QString &Composer() const { return Value(aipComposer); }
    const QString &DiscNumber() const { return Value(aipDiscNumber); }
    const QString &BPM() const { return Value(aipBPM); }
};
