#include "QEM.RTL.Meta.Utils.h"

#include "NativeNames.h"

#include "MediaInfoLibrary.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Meta.AudioMediaInfo.h"
#include "QEM.RTL.Meta.FileKinds.h"
#include "QEM.RTL.Translation.h"
#include "WMATagIO.h"
#include "private/PictureSource.h"

#include <QFileInfo>

#include <mutex>

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Vom",
                                  "Hersteller",
                                  "Modell",
                                  "Breite/Höhe",
                                  "Bittiefe",
                                  "Bilderanzahl",
                                  "Dpi H/V",
                                  "Blitz",
                                  "verwendet",
                                  "nicht verwendet",
                                  "Blitz verwendet",
                                  "Blitz nicht verwendet",
                                  "Fehler beim Laden der MediaInfo.dll",
                                  "Zuletzt gespeichert",
                                  "Minuten"};

constexpr const char *CLoadErrorText = "Fehler beim Laden der MediaInfo.dll";

// The binding's handle, and a library waiting to be bound when the first audio or video file is read
// (LoadVideoDLLOnFirstUse). Readers take a copy of the handle for their read, so dropping it here never
// deletes a handle a reader still uses: the last copy deletes it. The handle's holder is never destroyed:
// deleting a handle after the library's own teardown at the end of the program would reach into freed
// memory, so FreeMetaReaders drops it before.
std::mutex GBindingLock;
MediaInfoDll::THandle &GVideoDLLHandle = *new MediaInfoDll::THandle;
bool GDeferred = false;
QString GDeferredLibrary;

// The readers that stand in for absent ones: reset once, never written.
struct TEmptyReaders {
    TImageInfo Image;
    TExifInfo Exif;
    TIptcInfo Iptc;
    TAudioInfo Audio;
    TPDFInfo Pdf;
    TDocumentInfo Document;
    TVideoInfo Video;
    TEmailInfo Email;
};

std::unique_ptr<TEmptyReaders> GEmpty;

template <typename T> const T &ReaderOrEmpty(const std::unique_ptr<T> &AReader, const T &AEmpty)
{
    return AReader ? *AReader : AEmpty;
}

// A copy of the source reader, or none when the source has none.
template <typename T> void CopyReader(const std::unique_ptr<T> &ASource, std::unique_ptr<T> &ATarget)
{
    if (!ASource) {
        ATarget.reset();
        return;
    }
    if (!ATarget)
        ATarget = std::make_unique<T>();
    ASource->CopyValuesTo(*ATarget);
}

// The reason goes to the error output, and into an error box when AInBox is set.
void ReportLoadError(const QString &ADetail, bool AInBox)
{
    qWarning("MediaInfo library: %s", qPrintable(ADetail));
    if (AInBox)
        ShowMessageDlg(MetaText(CLoadErrorText), mtError);
}

// Binds AFileName, else the system's library, and takes a handle of it in place of the one before (called
// with GBindingLock held). A failure is returned as its reason: the caller reports it once the lock is free.
bool BindVideoDLL(const QString &AFileName, QString &AError)
{
    GVideoDLLHandle.reset();
    QString Error;
    MediaInfoDll::TLoadResult Result = MediaInfoDll::LoadLibrary(AFileName, &Error);
    if (Result == MediaInfoDll::lrNotFound)
        Result = MediaInfoDll::LoadLibrary(QString::fromLatin1(MediaInfoDll::CLibraryName), &Error);
    if (Result == MediaInfoDll::lrNotFound)
        return false; // no library: stream values stay empty, which is no error
    if (Result == MediaInfoDll::lrLoaded) {
        GVideoDLLHandle = MediaInfoDll::MediaInfo_New();
        if (GVideoDLLHandle)
            return true;
        Error = QStringLiteral("MediaInfo_New gave no handle");
    }
    AError = Error;
    return false;
}

// The handle for a reader's read, binding a library waiting for its first use.
MediaInfoDll::THandle VideoHandleForReading()
{
    QString Error;
    MediaInfoDll::THandle Handle;
    {
        const std::lock_guard<std::mutex> Guard(GBindingLock);
        if (GDeferred) {
            GDeferred = false;
            BindVideoDLL(GDeferredLibrary, Error);
        }
        Handle = GVideoDLLHandle;
    }
    if (!Error.isEmpty())
        ReportLoadError(Error, false);
    return Handle;
}

// Drops the handle and a binding waiting for its first use (called with GBindingLock held).
void DropBinding()
{
    GDeferred = false;
    GVideoDLLHandle.reset();
}

} // namespace

TMetaInfo::TMetaInfo() = default;

TMetaInfo::~TMetaInfo() = default;

void TMetaInfo::FreeReaders()
{
    FImage.reset();
    FExif.reset();
    FIptc.reset();
    FAudio.reset();
    FPdf.reset();
    FDocument.reset();
    FVideo.reset();
    FEmail.reset();
}

void TMetaInfo::LoadFromFile(const QString &AFileName)
{
    // An absent reader is a reset one, so resetting everything is dropping the readers.
    FreeReaders();
    FPhotoDate = NoDateTime;
    // The kind comes from the name; only a name of a kind with readers is worth a look at the file system.
    if (!IsAnyMetadataFile(AFileName))
        return;
    if (!IsNativeFile(AFileName))
        return;
    if (IsAudioFile(AFileName)) {
        const MediaInfoDll::THandle Handle = VideoHandleForReading(); // held for the whole read
        FAudio = std::make_unique<TAudioInfo>();
        FAudio->LoadFromFile(Handle.get(), AFileName);
    } else if (IsPdfFile(AFileName)) {
        FPdf = std::make_unique<TPDFInfo>();
        FPdf->LoadFromFile(AFileName);
    } else if (IsDocumentFile(AFileName)) {
        FDocument = std::make_unique<TDocumentInfo>();
        FDocument->LoadFromFile(AFileName);
    } else if (IsDocumentXFile(AFileName)) {
        FDocument = std::make_unique<TDocumentInfo>();
        FDocument->LoadFromFileX(AFileName);
    } else if (IsVideoFile(AFileName)) {
        const MediaInfoDll::THandle Handle = VideoHandleForReading(); // held for the whole read
        FVideo = std::make_unique<TVideoInfo>();
        FVideo->LoadFromFile(Handle.get(), AFileName);
    } else if (IsEmailFile(AFileName)) {
        FEmail = std::make_unique<TEmailInfo>();
        FEmail->LoadFromFile(AFileName);
    } else if (IsImageFile(AFileName)) {
        FImage = std::make_unique<TImageInfo>();
        FExif = std::make_unique<TExifInfo>();
        FIptc = std::make_unique<TIptcInfo>();
        // The three readers share one parse of the metadata library.
        TPictureSource Source(AFileName);
        FImage->LoadFromSource(Source);
        FExif->LoadFromSource(Source);
        FIptc->LoadFromSource(Source);
        FPhotoDate = PhotoDateOf(*FExif, *FIptc);
        ApplyExifSize(*FImage, *FExif);
    }
}

TDateTime TMetaInfo::PhotoDateOf(const TExifInfo &AExif, const TIptcInfo &AIptc)
{
    if (AExif.HasDateInfo())
        return AExif.DateInfo().Value();
    if (AIptc.HasDateInfo())
        return AIptc.DateInfo().Value();
    return NoDateTime;
}

void TMetaInfo::ApplyExifSize(TImageInfo &AImage, const TExifInfo &AExif)
{
    if (!AExif.HasTagInfo())
        return;
    auto InRange = [](int32_t AValue) { return AValue >= 1 && AValue <= 100000; };
    if (AImage.Width() == QLatin1String("0") && InRange(AExif.Width()))
        AImage.SetWidth(QString::number(AExif.Width()));
    if (AImage.Height() == QLatin1String("0") && InRange(AExif.Height()))
        AImage.SetHeight(QString::number(AExif.Height()));
}

void TMetaInfo::CopyValuesTo(TMetaInfo &AInfo) const
{
    CopyReader(FImage, AInfo.FImage);
    CopyReader(FExif, AInfo.FExif);
    CopyReader(FIptc, AInfo.FIptc);
    CopyReader(FAudio, AInfo.FAudio);
    CopyReader(FPdf, AInfo.FPdf);
    CopyReader(FDocument, AInfo.FDocument);
    CopyReader(FVideo, AInfo.FVideo);
    CopyReader(FEmail, AInfo.FEmail);
    AInfo.FPhotoDate = FPhotoDate;
}

const TMetaBase *TMetaInfo::Reader(TMetaDataType AType) const
{
    switch (AType) {
    case mdtExifDate:
    case mdtExif:
        return FExif.get();
    case mdtImage:
        return FImage.get();
    case mdtAudio:
        return FAudio.get();
    case mdtIptc:
        return FIptc.get();
    case mdtPdf:
        return FPdf.get();
    case mdtDocument:
        return FDocument.get();
    case mdtVideo:
        return FVideo.get();
    case mdtEmail:
        return FEmail.get();
    }
    return nullptr;
}

bool TMetaInfo::HasReader(TMetaDataType AType) const { return Reader(AType) != nullptr; }

bool TMetaInfo::AreMetaDataAvailable(TMetaDataType AType) const
{
    switch (AType) {
    case mdtExifDate:
        return FPhotoDate != NoDateTime;
    case mdtExif:
    case mdtImage:
    case mdtAudio:
    case mdtIptc:
    case mdtPdf:
    case mdtDocument:
    case mdtVideo:
    case mdtEmail: {
        const TMetaBase *Info = Reader(AType);
        return Info && Info->HasTagInfo();
    }
    }
    return true;
}

QString TMetaInfo::GetTaggedStr(TMetaDataType AType, const QString &ATemplate, bool AEnsureValidChars) const
{
    switch (AType) {
    case mdtExifDate:
        return FormatDateParts(FPhotoDate, ATemplate);
    case mdtExif:
        return Exif().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtImage:
        return Image().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtAudio:
        return Audio().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtIptc:
        return Iptc().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtPdf:
        return Pdf().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtDocument:
        return Document().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtVideo:
        return Video().GetTaggedStr(ATemplate, AEnsureValidChars);
    case mdtEmail:
        return Email().GetTaggedStr(ATemplate, AEnsureValidChars);
    }
    return QString();
}

const TImageInfo &TMetaInfo::Image() const { return ReaderOrEmpty(FImage, GEmpty->Image); }

const TExifInfo &TMetaInfo::Exif() const { return ReaderOrEmpty(FExif, GEmpty->Exif); }

const TIptcInfo &TMetaInfo::Iptc() const { return ReaderOrEmpty(FIptc, GEmpty->Iptc); }

const TAudioInfo &TMetaInfo::Audio() const { return ReaderOrEmpty(FAudio, GEmpty->Audio); }

const TPDFInfo &TMetaInfo::Pdf() const { return ReaderOrEmpty(FPdf, GEmpty->Pdf); }

const TDocumentInfo &TMetaInfo::Document() const { return ReaderOrEmpty(FDocument, GEmpty->Document); }

const TVideoInfo &TMetaInfo::Video() const { return ReaderOrEmpty(FVideo, GEmpty->Video); }

const TEmailInfo &TMetaInfo::Email() const { return ReaderOrEmpty(FEmail, GEmpty->Email); }

bool TMetaInfo::LoadVideoDLL(const QString &AFileName)
{
    QString Error;
    bool Bound;
    {
        const std::lock_guard<std::mutex> Guard(GBindingLock);
        DropBinding();
        Bound = BindVideoDLL(AFileName, Error);
    }
    if (!Error.isEmpty())
        ReportLoadError(Error, true);
    return Bound;
}

void TMetaInfo::LoadVideoDLLOnFirstUse(const QString &AFileName)
{
    const std::lock_guard<std::mutex> Guard(GBindingLock);
    DropBinding();
    GDeferredLibrary = AFileName;
    GDeferred = true;
}

void TMetaInfo::UnLoadVideoDLL()
{
    const std::lock_guard<std::mutex> Guard(GBindingLock);
    DropBinding();
}

std::shared_ptr<void> TMetaInfo::VideoDLLHandle() { return VideoHandleForReading(); }

void CreateMetaReaders()
{
    // Start-up binds the library afresh (LoadVideoDLL); until then no reader has a handle.
    TMetaInfo::UnLoadVideoDLL();
    RegisterTexts(CTexts);
    CreateImageInfoUnit();
    CreateExifInfoUnit();
    CreateIptcInfoUnit();
    CreatePDFInfoUnit();
    CreateVideoInfoUnit();
    CreateDocumentInfoUnit();
    CreateEmailInfoUnit();
    CreateAudioMediaInfoUnit();
    CreateAudioInfoUnit();
    CreateWMATagIOUnit();
    GEmpty = std::make_unique<TEmptyReaders>();
}

void FreeMetaReaders()
{
    // The program ends: the library deletes its handle (once the last reader has let go of it).
    TMetaInfo::UnLoadVideoDLL();
    GEmpty.reset();
    FreeWMATagIOUnit();
    FreeAudioMediaInfoUnit();
    FreeEmailInfoUnit();
    FreeDocumentInfoUnit();
    FreeVideoInfoUnit();
    FreePDFInfoUnit();
    FreeIptcInfoUnit();
    FreeExifInfoUnit();
    FreeImageInfoUnit();
}
