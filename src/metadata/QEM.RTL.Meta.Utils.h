#pragma once

// The metadata aggregate of one file entry: it chooses the readers by the file's extension, lets them
// read the file, and offers their values. Readers are made only for the kinds a file can have, so an
// entry without metadata costs little; an absent reader reads as an empty one everywhere.

#include "QEM.RTL.Meta.Audio.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Meta.Document.h"
#include "QEM.RTL.Meta.Email.h"
#include "QEM.RTL.Meta.Exif.h"
#include "QEM.RTL.Meta.IPTC.h"
#include "QEM.RTL.Meta.Image.h"
#include "QEM.RTL.Meta.PDF.h"
#include "QEM.RTL.Meta.Video.h"

#include <memory>

enum TMetaDataType { mdtExifDate, mdtExif, mdtImage, mdtAudio, mdtIptc, mdtPdf, mdtDocument, mdtVideo, mdtEmail };

class TMetaInfo {
public:
    TMetaInfo();
    ~TMetaInfo();
    TMetaInfo(const TMetaInfo &) = delete;
    TMetaInfo &operator=(const TMetaInfo &) = delete;

    // Resets everything, then reads the file with the readers of the first kind its name matches
    // (audio, PDF, Office, zip-package document, video, e-mail, image). Runs in the scan thread.
    void LoadFromFile(const QString &AFileName);
    // Every reader's values and the photo date into AInfo.
    void CopyValuesTo(TMetaInfo &AInfo) const;
    // mdtExifDate: a photo date is known; the other types: that reader has values.
    bool AreMetaDataAvailable(TMetaDataType AType) const;
    // The template fill of the reader the type chooses; mdtExifDate formats the photo date by date parts.
    QString GetTaggedStr(TMetaDataType AType, const QString &ATemplate, bool AEnsureValidChars) const;

    const TImageInfo &Image() const;
    const TExifInfo &Exif() const;
    const TIptcInfo &Iptc() const;
    const TAudioInfo &Audio() const;
    const TPDFInfo &Pdf() const;
    const TDocumentInfo &Document() const;
    const TVideoInfo &Video() const;
    const TEmailInfo &Email() const;
    TDateTimeInfo PhotoDate() const { return TDateTimeInfo(FPhotoDate); }

    // Whether the reader behind a type exists for this entry (mdtExifDate: the EXIF reader).
    bool HasReader(TMetaDataType AType) const;

    // Binds the media-information library: AFileName (the library in the program folder) when that
    // file exists, else the system's. A library that is present but cannot be bound, or gives no
    // handle, is reported in an error box; start-up goes on without stream values. True when a handle
    // exists afterwards.
    static bool LoadVideoDLL(const QString &AFileName);
    // The same binding made when the first audio or video file is read, on whichever thread reads it;
    // a listing without such files never loads the library. A failure then goes to the error output,
    // not into a box (command mode has no window, and the scan thread must not show one).
    static void LoadVideoDLLOnFirstUse(const QString &AFileName);
    // Drops the handle, and a binding still waiting for its first use. The library deletes the handle
    // once no reader uses it any more; the library itself stays loaded. Binding again drops the
    // handle before as well.
    static void UnLoadVideoDLL();
    // The process-wide media-information handle shared by the audio and video readers; null when none.
    // A reader keeps the copy for its whole read.
    static std::shared_ptr<void> VideoDLLHandle();

    // The date a picture was taken: the EXIF date, else the IPTC date, else the no-date value.
    static TDateTime PhotoDateOf(const TExifInfo &AExif, const TIptcInfo &AIptc);
    // A header size of exactly "0" takes the EXIF size when that lies in 1..100000 (width and height
    // each on their own); only when the EXIF reader has values.
    static void ApplyExifSize(TImageInfo &AImage, const TExifInfo &AExif);

private:
    void FreeReaders();
    const TMetaBase *Reader(TMetaDataType AType) const;

    std::unique_ptr<TImageInfo> FImage;
    std::unique_ptr<TExifInfo> FExif;
    std::unique_ptr<TIptcInfo> FIptc;
    std::unique_ptr<TAudioInfo> FAudio;
    std::unique_ptr<TPDFInfo> FPdf;
    std::unique_ptr<TDocumentInfo> FDocument;
    std::unique_ptr<TVideoInfo> FVideo;
    std::unique_ptr<TEmailInfo> FEmail;
    TDateTime FPhotoDate = NoDateTime;
};

// Global start-up table: the readers' locks, tables and texts, and the empty readers that stand in
// for absent ones; freed in reverse.
void CreateMetaReaders();
void FreeMetaReaders();
