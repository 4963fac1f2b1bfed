/*
 * Turns the EXIF values that a picture source has already parsed into display texts and typed
 * fields of TExifInfo. LoadFromSource resets, checks that the file exists, takes the unit lock,
 * and asks the source for its metadata. Only when the name has an image extension and an EXIF
 * block is present does SetValues write each part's text and the width, height, flash and date
 * fields. The code tables hold untranslated German texts that CreateExifInfoUnit registers with
 * the language manager, so that MetaText can translate them later. The free formatting helpers are
 * the ones SetValues uses for aperture, exposure time and user comment.
 */
#include "QEM.RTL.Meta.Exif.h"

#include "QEM.RTL.Format.h"
#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.Meta.FileKinds.h"
#include "QEM.RTL.Rounding.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "private/PictureSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Unit object shared by every TExifInfo. CreateExifInfoUnit creates it and FreeExifInfoUnit frees
// it, and its lock serialises LoadFromSource across threads.
TMetaReaderUnit GUnit;

// Pairs an EXIF code with its untranslated text. That text is both the key registered at start-up
// and the argument later passed to MetaText.
struct TCodeText {
    int Code;
    const char *Text;
};

// Only the listed flash codes have a text; ExifFlashModeText gives an empty string for any other
// value, for example 3.
constexpr TCodeText CFlashModes[] = {
    {0, "Ohne Blitzlicht"},
    {1, "Blitzlicht"},
    {5, "Blitz, ohne Stroboskop"},
    {7, "Blitz, mit Stroboskop"},
    {9, "Blitz, obligatorisch"},
    {13, "Blitz, obligatorisch, kein Stroboskop"},
    {15, "Blitz, obligatorisch, Stroboskop"},
    {16, "Kein Blitz, obligatorisch"},
    {24, "Kein Blitz, automatisch"},
    {25, "Blitz, automatisch"},
    {29, "Blitz, automatisch, kein Stroboskop"},
    {31, "Blitz, automatisch, Stroboskop"},
    {32, "Keine Blitzfunktion"},
    {65, "Blitz, Rote-Augen-Reduzierung"},
    {69, "Blitz, Rote-Augen-Reduzierung, kein Stroboskop"},
    {71, "Blitz, Rote-Augen-Reduzierung, Stroboskop"},
    {73, "Blitz, obligatorisch, Rote-Augen-Reduzierung"},
    {77, "Blitz, obligatorisch, Rote-Augen-Reduzierung, kein Stroboskop"},
    {79, "Blitz, obligatorisch, Rote-Augen-Reduzierung, Stroboskop"},
    {89, "Blitz, automatisch, Rote-Augen-Reduzierung"},
    {93, "Blitz, automatisch, kein Stroboskop, Rote-Augen-Reduzierung"},
    {95, "Blitz, automatisch, Stroboskop, Rote-Augen-Reduzierung"},
};

// Codes 7 to 254 have no entry and fall back to "Unbekannt" in ExifMeteringModeText.
constexpr TCodeText CMeteringModes[] = {
    {0, "Unbekannt"}, {1, "Integral"}, {2, "Mittenbetont"}, {3, "Einpunkt"},
    {4, "Mehrpunkt"}, {5, "Mehrfeld"}, {6, "Teilbereich"},  {255, "Sonstig"},
};

// Texts used outside the code tables, registered with them so that MetaText finds a translation.
constexpr const char *COtherTexts[] = {"Blitz verwendet", "Blitz nicht verwendet", "Urheberrecht"};

// Linear search in which the first match wins and nullptr means the code has no entry. ACode is
// 64-bit so that a wide value is compared without truncation.
template <std::size_t N> const char *FindCode(const TCodeText (&ATable)[N], int64_t ACode)
{
    for (const TCodeText &Entry : ATable)
        if (Entry.Code == ACode)
            return Entry.Text;
    return nullptr;
}

// Without leading and trailing blanks and control characters (NULs that pad an entry included).
QString Trimmed(const QString &AText)
{
    qsizetype Start = 0;
    qsizetype End = AText.size();
    // Every code unit up to 0x20 counts as blank, so tabs, line breaks and NUL padding go along
    // with spaces. An all-blank text gives an empty string once Start meets End.
    while (Start < End && AText.at(Start).unicode() <= 0x20)
        ++Start;
    while (End > Start && AText.at(End - 1).unicode() <= 0x20)
        --End;
    return AText.mid(Start, End - Start);
}

QString Utf8Text(const QByteArray &ABytes) { return Trimmed(DecodeUtf8Or1252(ABytes)); }

// The Windows XP texts are always decoded with the big-endian flag false, whatever the byte order
// of the EXIF block.
QString Utf16Text(const QByteArray &ABytes) { return Trimmed(DecodeUtf16Bytes(ABytes, false)); }

// Saturates instead of wrapping: 3000000000 becomes 2147483647, and a value below the int32 range
// becomes its minimum.
int32_t ToInt32(int64_t AValue)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A resolution truncated toward zero.
QString WholeText(double AValue)
{
    // The negated comparison also catches NaN and infinities. 9.2e18 lies below 2^63, so the cast
    // cannot overflow. Examples: 299.9 gives "299" and -0.5 gives "0".
    if (!(std::fabs(AValue) < 9.2e18))
        return QStringLiteral("0");
    return QString::number(static_cast<int64_t>(std::trunc(AValue)));
}

// Uses the user's decimal separator, unlike ExifApertureText, which always writes a point.
QString GeneralText(double AValue) { return FormatGeneral(AValue, FormatSettings().DecimalSeparator); }

} // namespace

// Calls Reset qualified, so this class's defaults are set even though Reset is virtual and runs
// during construction.
TExifInfo::TExifInfo() { TExifInfo::Reset(); }

void TExifInfo::Reset()
{
    TMetaReader::Reset();
    // Metering mode starts as the translated "Unbekannt" and rating as "0". A picture without
    // EXIF, or without these entries, still shows a value.
    Value(epMeteringMode) = MetaText("Unbekannt");
    Value(epXPRating) = QStringLiteral("0");
    FFlashFired = false;
    FWidth = 0;
    FHeight = 0;
    FDateInfo = NoDateTime;
    FHasDateInfo = false;
}

void TExifInfo::LoadFromFile(const QString &AFileName)
{
    // Uses a picture source of its own; callers that share one source among several readers call
    // LoadFromSource directly.
    TPictureSource Source(AFileName);
    LoadFromSource(Source);
}

void TExifInfo::LoadFromSource(TPictureSource &ASource)
{
    // Reset comes before the existence test, so a missing file leaves no values from an earlier
    // load.
    Reset();
    if (!ASource.Exists())
        return;
    std::lock_guard Lock(ExifInfoLock());
    try {
        const TPictureMetadata *Metadata = ASource.Metadata();
        // A non-image extension or a source without metadata returns with FHasTagInfo still false
        // from Reset.
        if (!IsImageFile(ASource.FileName()) || !Metadata)
            return;
        FHasTagInfo = Metadata->Exif.Present;
        if (FHasTagInfo)
            SetValues(Metadata->Exif);
    } catch (...) {
        FHasTagInfo = false; // values already set stay
    }
}

void TExifInfo::SetValues(const TExifValues &AValues)
{
    // An empty or malformed entry parses to NoDateTime, which leaves FHasDateInfo false.
    FDateInfo =
        StrToDateTimeByPattern(QString::fromLatin1(AValues.DateTimeOriginal), QStringLiteral("YYYY:MM:DD HH:NN:SS"));
    FHasDateInfo = FDateInfo != NoDateTime;
    Value(epCameraMake) = Utf8Text(AValues.Make);
    Value(epCameraModel) = Utf8Text(AValues.Model);
    Value(epArtist) = Utf8Text(AValues.Artist);
    Value(epImageDescription) = Utf8Text(AValues.ImageDescription);
    Value(epCopyright) = Utf8Text(AValues.Copyright);
    // Width and height are clamped to int32 and kept both as numbers for Width and Height and as
    // texts for the parts.
    FWidth = ToInt32(AValues.PixelWidth);
    FHeight = ToInt32(AValues.PixelHeight);
    Value(epExifImageWidth) = QString::number(FWidth);
    Value(epExifImageHeight) = QString::number(FHeight);
    Value(epXResolution) = WholeText(AValues.XResolution);
    Value(epYResolution) = WholeText(AValues.YResolution);
    // A picture that records no flash claims neither a firing nor a mode.
    FFlashFired = AValues.Flash >= 0 && ExifFlashFired(ToInt32(AValues.Flash));
    // A UNICODE comment without a byte-order mark is decoded in the block's byte order.
    Value(epUserComment) = ExifUserCommentText(AValues.UserComment, AValues.BigEndian);
    Value(epApertureValue) = ExifApertureText(AValues.FNumber);
    Value(epExposureTime) = ExifExposureTimeText(AValues.ExposureTime);
    // ISO, focal lengths and subject distance are written only when positive, otherwise the part
    // keeps its empty value from Reset. For example, ISOSpeed 200 gives "ISO-200", and a read
    // error suppresses the part even when a number was kept.
    if (!AValues.ISOSpeedReadError && AValues.ISOSpeed > 0)
        Value(epISOSpeedRating) = QStringLiteral("ISO-") + QString::number(AValues.ISOSpeed);
    if (AValues.FocalLength > 0)
        Value(epFocalLength) = GeneralText(AValues.FocalLength) + QStringLiteral(" mm");
    if (AValues.FocalLength35mm > 0)
        Value(epFocalLength35mm) = QString::number(AValues.FocalLength35mm) + QStringLiteral(" mm");
    Value(epMaxApertureValue) = ExifApexApertureText(AValues.MaxApertureValue);
    if (AValues.SubjectDistance > 0)
        Value(epSubjectDistance) = GeneralText(AValues.SubjectDistance) + QStringLiteral(" m");
    // A negative code means no entry, so the part keeps the "Unbekannt" set by Reset. A code
    // without a table entry also yields "Unbekannt".
    if (AValues.MeteringMode >= 0)
        Value(epMeteringMode) = ExifMeteringModeText(ToInt32(AValues.MeteringMode));
    // Set only when a flash code is present; a code missing from the table then gives an empty
    // text.
    if (AValues.Flash >= 0)
        Value(epFlashMode) = ExifFlashModeText(ToInt32(AValues.Flash));
    Value(epXPAuthor) = Utf16Text(AValues.XPAuthor);
    Value(epXPComment) = Utf16Text(AValues.XPComment);
    Value(epXPKeywords) = Utf16Text(AValues.XPKeywords);
    Value(epXPSubject) = Utf16Text(AValues.XPSubject);
    Value(epXPTitle) = Utf16Text(AValues.XPTitle);
    // Replaces the default "0" only when a rating exists and is not negative.
    if (AValues.HasRating && AValues.Rating >= 0)
        Value(epXPRating) = QString::number(AValues.Rating);
}

QString TExifInfo::FlashFiredAsString() const
{
    return MetaText(FFlashFired ? "Blitz verwendet" : "Blitz nicht verwendet");
}

// Copies the base values first, then the fields the base class does not know about. A field added
// to TExifInfo needs a line here as well.
void TExifInfo::CopyValuesTo(TExifInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FFlashFired = FFlashFired;
    AInfo.FWidth = FWidth;
    AInfo.FHeight = FHeight;
    AInfo.FDateInfo = FDateInfo;
    AInfo.FHasDateInfo = FHasDateInfo;
}

// epFlashFired has no stored text; it is computed from FFlashFired on every call.
QString TExifInfo::GetValue(TExifPart APart) const
{
    return APart == epFlashFired ? FlashFiredAsString() : TMetaReader::GetValue(APart);
}

// With AEnsureValidChars the aperture loses its slash before clean-up, so "F/2.8" becomes "F2.8".
// Other parts go straight to EnsureValidChars.
QString TExifInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    QString Text = GetValue(static_cast<TExifPart>(APart));
    if (!AEnsureValidChars)
        return Text;
    if (APart == epApertureValue)
        Text.remove(u'/');
    return EnsureValidChars(Text);
}

std::mutex &ExifInfoLock() { return GUnit.Lock(); }

// Registers every table text with the language manager so that later MetaText calls find a
// translation for it.
void CreateExifInfoUnit()
{
    GUnit.Create();
    for (const TCodeText &Entry : CMeteringModes)
        LanguageManager->Add(QString::fromUtf8(Entry.Text));
    RegisterTexts(COtherTexts);
    for (const TCodeText &Entry : CFlashModes)
        LanguageManager->Add(QString::fromUtf8(Entry.Text));
}

void FreeExifInfoUnit() { GUnit.Free(); }

QString ExifFlashModeText(int ACode)
{
    const char *Text = FindCode(CFlashModes, ACode);
    return Text ? MetaText(Text) : QString();
}

// The four excluded codes are the no-flash entries of the table. Any other value counts as fired,
// including one missing from the table such as 3.
bool ExifFlashFired(int ACode) { return ACode != 0 && ACode != 16 && ACode != 24 && ACode != 32; }

QString ExifMeteringModeText(int ACode)
{
    const char *Text = FindCode(CMeteringModes, ACode);
    return MetaText(Text ? Text : "Unbekannt");
}

QString ExifApertureText(double AFNumber)
{
    // The negated test also rejects NaN. Examples: 8.0 gives "F/8" and 5.6 gives "F/5.6".
    if (!(AFNumber > 0))
        return QString();
    if (std::trunc(AFNumber) == AFNumber)
        return QStringLiteral("F/") + FormatGeneral(AFNumber, u'.');
    return QStringLiteral("F/") + FormatDecimal(AFNumber, 1, u'.');
}

QString ExifApexApertureText(double AApex)
{
    if (!(AApex > 0))
        return QString();
    // An APEX aperture Av converts as 2^(Av/2). For example, 3.0 gives about 2.83, which is
    // written as 2.8 with the user's separator.
    const double FNumber = std::exp2(AApex / 2);
    // A very large APEX value overflows exp2 to infinity and gives an empty text.
    if (!std::isfinite(FNumber))
        return QString();
    // Rounded on its decimal expansion, as numbers with decimals are everywhere, then written as any other.
    const double Rounded = FormatDecimal(FNumber, 1, u'.').toDouble();
    return GeneralText(Rounded);
}

QString ExifExposureTimeText(double ASeconds)
{
    if (!(ASeconds > 0))
        return QString();
    // Below one second the reciprocal is rounded: 0.004 gives "1/250 s" and 0.3 gives 3.33,
    // written as "1/3 s". One second or more stays decimal, so 2.5 gives "2,5 s" with a comma
    // separator.
    if (ASeconds < 1)
        return QStringLiteral("1/") + QString::number(Round(1 / ASeconds)) + QStringLiteral(" s");
    return GeneralText(ASeconds) + QStringLiteral(" s");
}

QString ExifUserCommentText(const QByteArray &AEntry, bool ABigEndian)
{
    // An 8-bit comment ends at its first NUL, as the other ASCII entries do; what follows is left over
    // from an earlier, longer text.
    const auto UpToNul = [](const QByteArray &ABytes) {
        const qsizetype Nul = ABytes.indexOf('\0');
        return Nul < 0 ? ABytes : ABytes.left(Nul);
    };
    // An entry shorter than 8 bytes cannot hold the character code, so it is all read as 8-bit
    // text.
    if (AEntry.size() < 8)
        return Utf8Text(UpToNul(AEntry));
    const QByteArray Code = AEntry.left(8);
    const QByteArray Comment = AEntry.mid(8);
    // The explicit size keeps the trailing NUL in the comparison, so only those exact 8 bytes
    // select UTF-16.
    if (Code == QByteArray("UNICODE\0", 8)) {
        // A byte-order mark, where a writer put one, overrides the block's byte order.
        if (Comment.startsWith("\xFE\xFF"))
            return Trimmed(DecodeUtf16Bytes(Comment.mid(2), true));
        if (Comment.startsWith("\xFF\xFE"))
            return Trimmed(DecodeUtf16Bytes(Comment.mid(2), false));
        // Without a mark, the byte order of the EXIF block decides.
        return Trimmed(DecodeUtf16Bytes(Comment, ABigEndian));
    }
    // ASCII, JIS (without a decoder of its own here) and undefined: the bytes as text.
    return Utf8Text(UpToNul(Comment));
}
