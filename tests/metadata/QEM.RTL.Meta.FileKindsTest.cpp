/*
 * Checks that the name-based kind predicates look only at a file name's final extension, ignore
 * case and never claim one name for two kinds. It also checks that IsAnyMetadataFile answers
 * exactly as all of them combined.
 */
#include "QEM.RTL.Meta.FileKinds.h"

#include <gtest/gtest.h>

namespace {

enum TKind { kNone, kImage, kAudio, kVideo, kDocument, kDocumentX, kEmail, kPdf };

TKind KindOf(const QString &AName)
{
    const bool Matches[] = {IsImageFile(AName),     IsAudioFile(AName), IsVideoFile(AName), IsDocumentFile(AName),
                            IsDocumentXFile(AName), IsEmailFile(AName), IsPdfFile(AName)};
    TKind Result = kNone;
    // Seven is the number of predicates; a second match is reported as a failure and the later
    // kind is returned.
    for (int I = 0; I < 7; ++I)
        if (Matches[I]) {
            if (Result != kNone)
                ADD_FAILURE() << AName.toStdString() << " matches two kinds";
            Result = static_cast<TKind>(I + 1);
        }
    return Result;
}

TEST(MetaFileKindsTest, KindFollowsTheNameEndingWithoutRegardToCase)
{
    struct TCase {
        const char *Name;
        TKind Kind;
    };
    const TCase Cases[] = {
        {"/x/PHOTO.JPG", kImage},
        {"a.jpeg", kImage},
        {"a.JpEg", kImage},
        {"a.heic", kImage},
        {"a.cs16", kImage},
        {"a.CR3", kImage},
        {"a.m2ts", kVideo},
        {"a.ts", kVideo},
        {"a.MKV", kVideo},
        {"a.docx", kDocumentX},
        {"a.doc", kDocument},
        {"a.ODT", kDocumentX},
        {"A.PDF", kPdf},
        {"mail.Eml", kEmail},
        {"mail.msg", kEmail},
        {"song.Flac", kAudio},
        {"song.aiff", kAudio},
        // A name that is only an extension counts as that kind.
        {".mp3", kAudio},
        {"/music/.mp3", kAudio},
        // Only the ending counts: an inner extension does not.
        {"archive.tar.gz", kNone},
        {"song.mp3.gz", kNone},
        {"backup.jpg.bak", kNone},
        {"notes.txt", kNone},
        {"README", kNone},
        {"name.", kNone},
        {"", kNone},
        {"mp3", kNone},
        // ".ts" must not catch ".xts", but ".mts" is video.
        {"a.xts", kNone},
        {"a.mts", kVideo},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(KindOf(QString::fromUtf8(Case.Name)), Case.Kind) << Case.Name;
}

TEST(MetaFileKindsTest, AnyKindAnswersAsTheSingleKindsTogether)
{
    // The names mix every kind with ones no predicate takes, such as "a.jpeg2" and "dir.jpg/file",
    // whose extension belongs to a folder name.
    for (const char *Name : {"/x/PHOTO.JPG", "a.JpEg", "a.TIFF", "a.cs16", "a.3GPP", "a.ts", "a.xts", "a.mts", "a.xlsb",
                             "A.PDF", "mail.Eml", "song.Flac", ".mp3", "/music/.mp3", "archive.tar.gz", "song.mp3.gz",
                             "notes.txt", "README", "name.", "", "mp3", "a.jpeg2", "dir.jpg/file", "a.b.c.docx"}) {
        const QString Text = QString::fromUtf8(Name);
        const bool Single = IsImageFile(Text) || IsAudioFile(Text) || IsVideoFile(Text) || IsDocumentFile(Text) ||
                            IsDocumentXFile(Text) || IsEmailFile(Text) || IsPdfFile(Text);
        EXPECT_EQ(IsAnyMetadataFile(Text), Single) << Name;
    }
}

} // namespace
