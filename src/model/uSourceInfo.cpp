/*
 * Entries for listed files and folders, and an ordered dictionary of them keyed by text. An entry
 * reads its file-system values when it is built, then loads metadata only for a file of a kind
 * that has readers, and only keeps it when some reader found something. GetData turns an entry
 * into cell text: path kinds follow the current profile's display options, other kinds take the
 * file-system value, and an empty value on a file falls back to the metadata. The dictionary keeps
 * entries in insertion order in a vector. Its hash index exists only from CIndexFrom entries on:
 * Add keeps it current, Append only marks it stale, and the next lookup rebuilds it.
 */
#include "uSourceInfo.h"

#include "QEM.RTL.Meta.FileKinds.h"
#include "uProfile.h"
#include "uUser.h"

#include <utility>

namespace {

// The text of the yes/no metadata columns below is always "True" or "False", whatever the locale.
QString BoolText(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }

// The metadata kinds HasAnyReader checks.
const TMetaDataType CMetaDataTypes[] = {mdtExifDate, mdtExif,     mdtImage, mdtAudio, mdtIptc,
                                        mdtPdf,      mdtDocument, mdtVideo, mdtEmail};

// True at the first kind that has a reader or available data. For a file none of them could read
// it is false, and LoadMetaData then drops the loaded TMetaInfo.
bool HasAnyReader(const TMetaInfo &AMeta)
{
    for (TMetaDataType Type : CMetaDataTypes)
        if (AMeta.HasReader(Type) || AMeta.AreMetaDataAvailable(Type))
            return true;
    return false;
}

// What an entry without metadata reads: every reader absent.
const TMetaInfo &NoMetaInfo()
{
    // A function-local static, built once on first use. C++ makes that initialisation thread-safe.
    // MetaInfo returns it for entries without their own metadata, so callers never test for null.
    static const TMetaInfo Empty;
    return Empty;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TFMInfoDict

TFMInfoDict::TFMInfoDict() = default;

TFMInfoDict::~TFMInfoDict() = default;

namespace {

// Below this many entries a search in order is as quick as the index and costs no memory.
constexpr int CIndexFrom = 16;

} // namespace

// Below CIndexFrom entries a linear scan from the front answers. From then on the hash answers,
// rebuilt first if Append left it stale. For example, with 10 entries a key is found by the loop.
// With 20 entries after an Append, the first lookup rebuilds all 20 keys and then looks up. The
// result is -1 when the key is absent.
int TFMInfoDict::IndexOf(const QString &AKey) const
{
    if (FEntries.size() < size_t(CIndexFrom)) {
        for (size_t I = 0; I < FEntries.size(); ++I)
            if (FEntries[I].first == AKey)
                return int(I);
        return -1;
    }
    if (FIndexStale)
        RebuildIndex();
    return FIndex.value(AKey, -1);
}

// The stale flag is cleared first, so an empty index under CIndexFrom entries is not rebuilt again
// on every lookup. QHash::insert overwrites, so with a key held twice (possible through Append)
// the index points at the later position. The linear scan finds the earlier one instead.
void TFMInfoDict::RebuildIndex() const
{
    FIndexStale = false;
    FIndex.clear();
    if (FEntries.size() < size_t(CIndexFrom))
        return;
    FIndex.reserve(qsizetype(FEntries.size()));
    for (size_t I = 0; I < FEntries.size(); ++I)
        FIndex.insert(FEntries[I].first, int(I));
}

// An existing key has its entry replaced in place and keeps its position. A new key goes to the
// end. The 16th entry builds the whole index once, and each later new key is inserted directly,
// which keeps the index current without a rebuild.
void TFMInfoDict::Add(const QString &AKey, std::unique_ptr<TFMInfo> AEntry)
{
    if (const int At = IndexOf(AKey); At >= 0) {
        FEntries[size_t(At)].second = std::move(AEntry);
        return;
    }
    FEntries.emplace_back(AKey, std::move(AEntry));
    if (FEntries.size() == size_t(CIndexFrom))
        RebuildIndex();
    else if (FEntries.size() > size_t(CIndexFrom))
        FIndex.insert(AKey, int(FEntries.size() - 1));
}

// Append does not check for a duplicate key, so it can hold a key twice. It only marks the index
// stale, so a run of Appends costs a single rebuild at the next lookup instead of one insert each.
void TFMInfoDict::Append(const QString &AKey, std::unique_ptr<TFMInfo> AEntry)
{
    FEntries.emplace_back(AKey, std::move(AEntry));
    if (FEntries.size() >= size_t(CIndexFrom))
        FIndexStale = true;
}

TFMInfo *TFMInfoDict::Find(const QString &AKey) const
{
    const int At = IndexOf(AKey);
    return At < 0 ? nullptr : FEntries[size_t(At)].second.get();
}

// Erasing shifts the position of every later entry, so the whole index has to be rebuilt. Only the
// entry IndexOf finds is removed, and the result is false when the key is absent.
bool TFMInfoDict::Remove(const QString &AKey)
{
    const int At = IndexOf(AKey);
    if (At < 0)
        return false;
    FEntries.erase(FEntries.begin() + At);
    RebuildIndex();
    return true;
}

// The index is emptied along with the entries and marked current, so the next lookup has nothing
// to rebuild.
void TFMInfoDict::Clear()
{
    FIndex.clear();
    FIndexStale = false;
    FEntries.clear();
}

// The dictionary keeps ownership. A pointer stays valid only until its entry is replaced by Add,
// removed, or the dictionary is cleared, because the owning unique_ptr then destroys it.
QList<TFMInfo *> TFMInfoDict::Values() const
{
    QList<TFMInfo *> Result;
    Result.reserve(qsizetype(FEntries.size()));
    for (const auto &Entry : FEntries)
        Result.append(Entry.second.get());
    return Result;
}

// ---------------------------------------------------------------------------------------------
// TFMInfo

TFMInfo::TFMInfo(const QString &APath, TFileType AListedType, const TFolderContent *AContent) : d(new TData(APath))
{
    // The file-system values are read first, because both the folder test below and LoadMetaData
    // depend on them.
    d->Fifo.ReadValues(AListedType, AContent);
    // A folder's dictionary exists from the start, so that readers on another thread never create it.
    if (d->Fifo.IsFolder())
        FChildDict = std::make_unique<TFMInfoDict>();
    // For a folder this returns at once, since only files get metadata.
    LoadMetaData(APath);
}

TFMInfo::TFMInfo(const QString &APath, const QString &AParent, const QString &AName, const TStatValues &AValues)
    : d(new TData(APath))
{
    // This form always marks the entry as a file, so it never gets a child dictionary up front.
    // The non-const ChildDict creates one if asked.
    d->Fifo.SetValues(AParent, AName, AValues, ftFile);
    LoadMetaData(APath);
}

TFMInfo::TFMInfo() : d(new TData) {}

TFMInfo::~TFMInfo() = default;

// Metadata is skipped for anything but an ordinary file, and when Options exists with ReadMetadata
// off; without Options it is read. A file whose name is of no kind with readers is not opened. The
// loaded metadata is kept only if some reader produced something, otherwise the entry falls back
// to the shared empty one.
void TFMInfo::LoadMetaData(const QString &APath)
{
    const TFifo &Fifo = d->Fifo;
    if (!Fifo.IsFile() || Fifo.IsSpecialFile() || (Options && !Options->ReadMetadata()))
        return;
    // A name of no kind with readers gets none: the file is not looked at.
    if (!IsAnyMetadataFile(APath))
        return;
    auto Meta = std::make_unique<TMetaInfo>();
    Meta->LoadFromFile(APath);
    if (HasAnyReader(*Meta))
        d->Meta = std::move(Meta);
}

const TMetaInfo &TFMInfo::MetaInfo() const { return d->Meta ? *d->Meta : NoMetaInfo(); }

// A dictionary is created on demand here. This is the only path that allocates one for an entry
// built as a file.
TFMInfoDict &TFMInfo::ChildDict()
{
    if (!FChildDict)
        FChildDict = std::make_unique<TFMInfoDict>();
    return *FChildDict;
}

// The const form never allocates. An entry without a dictionary reads as one shared empty
// dictionary.
const TFMInfoDict &TFMInfo::ChildDict() const
{
    static const TFMInfoDict NoChildren;
    return FChildDict ? *FChildDict : NoChildren;
}

void TFMInfo::Assign(const TFMInfo &ASource) { d = ASource.d; }

std::unique_ptr<TFMInfo> TFMInfo::GetCopy() const { return std::unique_ptr<TFMInfo>(new TFMInfo(d)); }

// The non-const overload only forwards to the const one, so both give the same text.
QString TFMInfo::GetData(TFileProperty AKind) { return std::as_const(*this).GetData(AKind); }

// The path kinds follow the current profile's display options for a trailing delimiter and the
// computer name. Without a profile, and for every other kind, both options are off.
QString TFMInfo::GetData(TFileProperty AKind) const
{
    if (Profile && (AKind == sokPath || AKind == sokFullPath)) {
        const TOtherSettings &Settings = Profile->OtherSettings();
        return GetData(AKind, Settings.ShowTrailingPathDelim(), Settings.ShowPathInclComputername());
    }
    return GetData(AKind, false, false);
}

// For non-path kinds the file-system value comes first. Only when it is empty on a file is the
// metadata consulted. Folders and other non-files never reach GetMetaData, so their metadata
// columns stay as Fifo gives them.
QString TFMInfo::GetData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const
{
    if (AKind == sokPath || AKind == sokFullPath)
        return d->Fifo.GetPathData(AKind, AInclTrailingDelimiter, AInclComputername);
    const QString Result = d->Fifo.GetData(AKind);
    if (!Result.isEmpty() || !d->Fifo.IsFile())
        return Result;
    return GetMetaData(AKind);
}

// The tag flags are read once up front, and If blanks a tag value whenever its reader found no
// tags, so values a reader holds without tags never show. The Has and HasNo kinds ask
// AreMetaDataAvailable instead, so they answer even for an entry using the shared empty metadata.
// For example, such a file gives "True" for sokHasNoExifData.
QString TFMInfo::GetMetaData(TFileProperty AKind) const
{
    const TMetaInfo &M = MetaInfo();
    const TExifInfo &Exif = M.Exif();
    const TIptcInfo &Iptc = M.Iptc();
    const TImageInfo &Image = M.Image();
    const TAudioInfo &Audio = M.Audio();
    const TPDFInfo &Pdf = M.Pdf();
    const TDocumentInfo &Doc = M.Document();
    const TVideoInfo &Video = M.Video();
    const TEmailInfo &Email = M.Email();
    const bool HasExif = Exif.HasTagInfo();
    const bool HasIptc = Iptc.HasTagInfo();
    const bool HasImage = Image.HasTagInfo();
    const bool HasAudio = Audio.HasTagInfo();
    const bool HasPdf = Pdf.HasTagInfo();
    const bool HasDoc = Doc.HasTagInfo();
    const bool HasVideo = Video.HasTagInfo();
    const bool HasEmail = Email.HasTagInfo();
    const auto If = [](bool AHas, const QString &AValue) { return AHas ? AValue : QString(); };

    switch (AKind) {
    // The result is empty unless an Exif date is available.
    case sokExifDate:
        return M.AreMetaDataAvailable(mdtExifDate) ? FormatDateTime(QStringLiteral("c"), M.PhotoDate().Value())
                                                   : QString();
    case sokHasExifDate:
        return BoolText(M.AreMetaDataAvailable(mdtExifDate));
    case sokHasExifData:
        return BoolText(M.AreMetaDataAvailable(mdtExif));
    case sokHasIptcData:
        return BoolText(M.AreMetaDataAvailable(mdtIptc));
    case sokHasImageData:
        return BoolText(M.AreMetaDataAvailable(mdtImage));
    case sokHasAudioData:
        return BoolText(M.AreMetaDataAvailable(mdtAudio));
    case sokHasPdfData:
        return BoolText(M.AreMetaDataAvailable(mdtPdf));
    case sokHasDocumentData:
        return BoolText(M.AreMetaDataAvailable(mdtDocument));
    case sokHasVideoData:
        return BoolText(M.AreMetaDataAvailable(mdtVideo));
    case sokHasEmailData:
        return BoolText(M.AreMetaDataAvailable(mdtEmail));
    case sokHasNoExifDate:
        return BoolText(!M.AreMetaDataAvailable(mdtExifDate));
    case sokHasNoExifData:
        return BoolText(!M.AreMetaDataAvailable(mdtExif));
    case sokHasNoIptcData:
        return BoolText(!M.AreMetaDataAvailable(mdtIptc));
    case sokHasNoImageData:
        return BoolText(!M.AreMetaDataAvailable(mdtImage));
    case sokHasNoAudioData:
        return BoolText(!M.AreMetaDataAvailable(mdtAudio));
    case sokHasNoPdfData:
        return BoolText(!M.AreMetaDataAvailable(mdtPdf));
    case sokHasNoDocumentData:
        return BoolText(!M.AreMetaDataAvailable(mdtDocument));
    case sokHasNoVideoData:
        return BoolText(!M.AreMetaDataAvailable(mdtVideo));
    case sokHasNoEmailData:
        return BoolText(!M.AreMetaDataAvailable(mdtEmail));

    case sokExifCameraMake:
        return If(HasExif, Exif.CameraMake());
    case sokExifCameraModel:
        return If(HasExif, Exif.CameraModel());
    case sokExifImageWidth:
        return If(HasExif, Exif.ExifImageWidth());
    case sokExifImageHeight:
        return If(HasExif, Exif.ExifImageHeight());
    case sokExifXResolution:
        return If(HasExif, Exif.XResolution());
    case sokExifYResolution:
        return If(HasExif, Exif.YResolution());
    case sokExifFlashFired:
        return If(HasExif, Exif.FlashFiredAsString());
    case sokExifArtist:
        return If(HasExif, Exif.Artist());
    case sokExifImageDescription:
        return If(HasExif, Exif.ImageDescription());
    case sokExifUserComment:
        return If(HasExif, Exif.UserComment());
    case sokExifApertureValue:
        return If(HasExif, Exif.ApertureValue());
    case sokExifExposureTime:
        return If(HasExif, Exif.ExposureTime());
    case sokExifISOSpeedRating:
        return If(HasExif, Exif.ISOSpeedRating());
    case sokExifFocalLength:
        return If(HasExif, Exif.FocalLength());
    case sokExifFocalLength35mm:
        return If(HasExif, Exif.FocalLength35mm());
    case sokExifMaxApertureValue:
        return If(HasExif, Exif.MaxApertureValue());
    case sokExifMeteringMode:
        return If(HasExif, Exif.MeteringMode());
    case sokExifSubjectDistance:
        return If(HasExif, Exif.SubjectDistance());
    case sokExifFlashMode:
        return If(HasExif, Exif.FlashMode());
    case sokExifXPAuthor:
        return If(HasExif, Exif.XPAuthor());
    case sokExifXPComment:
        return If(HasExif, Exif.XPComment());
    case sokExifXPKeywords:
        return If(HasExif, Exif.XPKeywords());
    case sokExifXPRating:
        return If(HasExif, Exif.XPRating());
    case sokExifXPSubject:
        return If(HasExif, Exif.XPSubject());
    case sokExifXPTitle:
        return If(HasExif, Exif.XPTitle());

    case sokIptcObjectName:
        return If(HasIptc, Iptc.ObjectName());
    case sokIptcAuthor:
        return If(HasIptc, Iptc.Author());
    case sokIptcCity:
        return If(HasIptc, Iptc.City());
    case sokIptcSublocation:
        return If(HasIptc, Iptc.Sublocation());
    case sokIptcProvince:
        return If(HasIptc, Iptc.Province());
    case sokIptcCountryCode:
        return If(HasIptc, Iptc.CountryCode());
    case sokIptcCountryName:
        return If(HasIptc, Iptc.CountryName());
    case sokIptcHeadline:
        return If(HasIptc, Iptc.Headline());
    case sokIptcProvider:
        return If(HasIptc, Iptc.Provider());
    case sokIptcSource:
        return If(HasIptc, Iptc.Source());

    case sokImageWidth:
        return If(HasImage, Image.Width());
    case sokImageHeight:
        return If(HasImage, Image.Height());
    case sokImageDpiX:
        return If(HasImage, Image.DpiX());
    case sokImageDpiY:
        return If(HasImage, Image.DpiY());
    case sokImageBitDepth:
        return If(HasImage, Image.BitDepth());
    case sokImageNumberOfImages:
        return If(HasImage, Image.NumberOfImages());

    // Stream values exist without tags as well.
    case sokAudioBitrate:
        return Audio.Bitrate();
    case sokAudioDuration:
        return Audio.Duration();
    case sokAudioArtist:
        return If(HasAudio, Audio.Artist());
    case sokAudioAlbum:
        return If(HasAudio, Audio.Album());
    case sokAudioTitle:
        return If(HasAudio, Audio.Title());
    case sokAudioYear:
        return If(HasAudio, Audio.Year());
    case sokAudioComment:
        return If(HasAudio, Audio.Comment());
    case sokAudioTrack:
        return If(HasAudio, Audio.Track());
    case sokAudioGenre:
        return If(HasAudio, Audio.Genre());
    case sokAlbumArtist:
        return If(HasAudio, Audio.AlbumArtist());
    case sokComposer:
        return If(HasAudio, Audio.Composer());
    case sokDiscNumber:
        return If(HasAudio, Audio.DiscNumber());
    case sokBPM:
        return If(HasAudio, Audio.BPM());

    case sokPdfVersion:
        return If(HasPdf, Pdf.Version());
    case sokPdfAuthor:
        return If(HasPdf, Pdf.Author());
    case sokPdfTitle:
        return If(HasPdf, Pdf.Title());
    case sokPdfSubject:
        return If(HasPdf, Pdf.Subject());
    case sokPdfKeywords:
        return If(HasPdf, Pdf.Keywords());
    case sokPdfCreator:
        return If(HasPdf, Pdf.Creator());
    case sokPdfProducer:
        return If(HasPdf, Pdf.Producer());
    case sokPdfPageCount:
        return If(HasPdf, Pdf.PageCount());
    case sokPdfCreatedTime:
        return If(HasPdf, Pdf.CreatedTime());
    case sokPdfLastModifiedTime:
        return If(HasPdf, Pdf.LastModifiedTime());

    case sokDocAuthor:
        return If(HasDoc, Doc.Author());
    case sokDocTitle:
        return If(HasDoc, Doc.Title());
    case sokDocSubject:
        return If(HasDoc, Doc.Subject());
    case sokDocDescription:
        return If(HasDoc, Doc.Description());
    case sokDocKeywords:
        return If(HasDoc, Doc.Keywords());
    case sokDocCategory:
        return If(HasDoc, Doc.Category());
    case sokDocLastModifiedBy:
        return If(HasDoc, Doc.LastModifiedBy());
    case sokDocRevision:
        return If(HasDoc, Doc.Revision());
    case sokDocTemplate:
        return If(HasDoc, Doc.Template());
    case sokDocCreatedTime:
        return If(HasDoc, Doc.CreatedTime());
    case sokDocLastModifiedTime:
        return If(HasDoc, Doc.LastModifiedTime());
    case sokDocLastPrintedTime:
        return If(HasDoc, Doc.LastPrintedTime());
    case sokDocApplication:
        return If(HasDoc, Doc.Application());
    case sokDocPageCount:
        return If(HasDoc, Doc.PageCount());
    case sokDocWordCount:
        return If(HasDoc, Doc.WordCount());
    case sokDocCharacterCount:
        return If(HasDoc, Doc.CharacterCount());

    case sokVideoEncodedTime:
        return If(HasVideo, Video.EncodedEndTime());
    case sokVideoWidth:
        return If(HasVideo, Video.Width());
    case sokVideoHeight:
        return If(HasVideo, Video.Height());
    case sokVideoFrameRate:
        return If(HasVideo, Video.FrameRate());
    case sokVideoStandard:
        return If(HasVideo, Video.Standard());
    case sokVideoAspectRatio:
        return If(HasVideo, Video.AspectRatio());
    case sokVideoAudioCodec:
        return If(HasVideo, Video.AudioCodec());
    case sokVideoCodec:
        return If(HasVideo, Video.VideoCodec());
    case sokVideoOverallBitRate:
        return If(HasVideo, Video.OverallBitRate());
    case sokVideoBitRate:
        return If(HasVideo, Video.VideoBitRate());
    case sokVideoAudioBitRate:
        return If(HasVideo, Video.AudioBitRate());
    case sokVideoAudioBitRateMode:
        return If(HasVideo, Video.AudioBitRateMode());
    case sokVideoDuration:
        return If(HasVideo, Video.DurationInSeconds());
    case sokVideoTitle:
        return If(HasVideo, Video.Title());

    case sokEMailMessageDate:
        return If(HasEmail, Email.MessageTime());
    case sokEMailSubject:
        return If(HasEmail, Email.Subject());
    case sokEMailSenderName:
        return If(HasEmail, Email.SenderName());
    case sokEMailSenderAddress:
        return If(HasEmail, Email.SenderAddress());
    case sokEMailSenderDomain:
        return If(HasEmail, Email.SenderDomain());
    case sokEMailRecipientName:
        return If(HasEmail, Email.RecipientName());
    case sokEMailRecipientAddress:
        return If(HasEmail, Email.RecipientAddress());
    case sokEMailRecipientDomain:
        return If(HasEmail, Email.RecipientDomain());

    default:
        // Any kind not handled here gives empty text, including kinds whose value normally comes
        // from the file system but was empty.
        return {};
    }
}
