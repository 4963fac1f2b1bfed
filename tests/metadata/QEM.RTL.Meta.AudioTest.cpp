#include "QEM.RTL.Meta.Audio.h"

#include "MediaFixtures.h"
#include "QEM.RTL.Meta.Utils.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace MediaInfoDll;

namespace {

// Tag values as a tag reader would leave them.
class TPlantedTags : public TAudioBaseInfo {
public:
    TPlantedTags &Set(TAudioInfoPart APart, const QString &AValue)
    {
        Value(APart) = AValue;
        return *this;
    }
    TPlantedTags &Found(bool AValue)
    {
        FHasTagInfo = AValue;
        return *this;
    }
};

// The audio reader with planted tag readers; records which it asked.
class TAudioInfoWithTags : public TAudioInfo {
public:
    std::map<TTagFormat, TPlantedTags> Tags;
    mutable QStringList Read;

    TPlantedTags &Flac() { return Tags[TTagFormat::Flac]; }
    TPlantedTags &Wma() { return Tags[TTagFormat::Wma]; }
    TPlantedTags &Id3() { return Tags[TTagFormat::Id3]; }

protected:
    std::unique_ptr<TAudioBaseInfo> ReadTags(TTagFormat AFormat, const QString &) const override
    {
        static const std::map<TTagFormat, const char *> CNames = {
            {TTagFormat::Flac, "FLAC"}, {TTagFormat::Wma, "WMA"}, {TTagFormat::Id3, "ID3"}};
        Read.append(QLatin1String(CNames.at(AFormat)));
        auto Reader = std::make_unique<TPlantedTags>();
        const auto Found = Tags.find(AFormat);
        if (Found != Tags.end())
            Found->second.CopyValuesTo(*Reader);
        return Reader;
    }
};

class AudioInfoTest : public ::testing::Test {
protected:
    QString File(const char *AName) { return WriteMediaFile(Dir, QString::fromLatin1(AName), "stands in for a song"); }

    QTemporaryDir Dir;
    TFakeMediaInfo Library;
    TAudioInfoWithTags Info;
};

TEST_F(AudioInfoTest, TagReaderByExtension)
{
    struct TCase {
        const char *Name;
        QStringList Read;
    };
    const TCase Cases[] = {
        {"a.mp3", {"ID3"}},
        {"a.MP3", {"ID3"}},
        {"a.wma", {"WMA"}},
        {"a.flac", {"FLAC", "ID3"}},
        {"a.ogg", {}},
        {"a.wav", {}},
        {"a.m4a", {}},
        {"a.aac", {}},
        {"a.aiff", {}},
        {"a.mp3.ogg", {}},
        {"a.FLAC", {"FLAC", "ID3"}},
    };
    for (const TCase &Case : Cases) {
        Info.Read.clear();
        Library = TFakeMediaInfo();
        Info.LoadFromFile(&Library, File(Case.Name));
        EXPECT_EQ(Info.Read, Case.Read) << Case.Name;
        // The library is asked about every audio file.
        EXPECT_EQ(Library.OpenCount, 1) << Case.Name;
    }

    // A FLAC file with FLAC metadata is not read for ID3 tags.
    Info.Read.clear();
    Info.Flac().Found(true);
    Info.LoadFromFile(&Library, File("b.flac"));
    EXPECT_EQ(Info.Read, QStringList{"FLAC"});
}

TEST_F(AudioInfoTest, TheLibraryFillsWhatTheTagsLeaveAndGivesTheBitRate)
{
    Info.Id3()
        .Found(true)
        .Set(aipTitle, "Tag title")
        .Set(aipBitrate, "192")
        .Set(aipDuration, "240")
        .Set(aipTrack, "5")
        .Set(aipArtist, " ");
    Library.Set(miStreamGeneral, "Title", "Library title")
        .Set(miStreamGeneral, "Performer", "Library artist")
        .Set(miStreamAudio, "BitRate", "190980")
        .Set(miStreamGeneral, "Duration", "239000")
        .Set(miStreamGeneral, "Genre", "Pop");
    Info.LoadFromFile(&Library, File("song.mp3"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "Tag title");
    EXPECT_EQ(Info.Bitrate(), "191");
    EXPECT_EQ(Info.Duration(), "240");
    EXPECT_EQ(Info.Track(), "05");
    EXPECT_EQ(Info.Artist(), "Library artist");
    EXPECT_EQ(Info.Genre(), "Pop");
    EXPECT_EQ(Info.BPM(), "0");

    // Without the library the tags stand alone.
    Info.LoadFromFile(static_cast<IMediaInfoQuery *>(nullptr), File("song.mp3"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Bitrate(), "192");
    // A blank tag value gives way to the (empty) value of the unread library.
    EXPECT_EQ(Info.Artist(), "");
    EXPECT_EQ(Info.BPM(), "");
}

TEST_F(AudioInfoTest, Id3ValuesReplaceEverythingOfAFlacFileWithoutFlacMetadata)
{
    Info.Flac().Found(false).Set(aipBitrate, "900").Set(aipComment, "stale");
    Info.Id3().Found(true).Set(aipTitle, "From ID3");
    Info.LoadFromFile(static_cast<IMediaInfoQuery *>(nullptr), File("song.flac"));
    EXPECT_EQ(Info.Title(), "From ID3");
    EXPECT_EQ(Info.Bitrate(), "");
    EXPECT_EQ(Info.Comment(), "");
    EXPECT_TRUE(Info.HasTagInfo());
}

TEST_F(AudioInfoTest, OtherAudioFilesTakeTheLibrarysValuesAsTheyAre)
{
    Library.Set(miStreamGeneral, "Genre", "Pop").Set(miStreamGeneral, "OverallBitRate", "128000");
    Info.LoadFromFile(&Library, File("song.wav"));
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.Genre(), "Pop");
    EXPECT_EQ(Info.Bitrate(), "128");
    EXPECT_EQ(Info.Duration(), "0");

    // A new read starts empty; without the library an .ogg file has nothing.
    Info.LoadFromFile(static_cast<IMediaInfoQuery *>(nullptr), File("song.ogg"));
    EXPECT_EQ(Info.Genre(), "");
    EXPECT_EQ(Info.Bitrate(), "");
    EXPECT_FALSE(Info.HasTagInfo());
}

// Files as encoders and taggers write them (tests/data/metadata/make-audio-files.sh), each with a track
// of "3/12" where it has one. The bit rates are worked out from the files: an MP3 file's from its frame
// headers (the variable one's 40 frames hold 4,891 bytes for 40 x 1,152 samples at 44,100 Hz, so
// 37.4 kbit/s), a FLAC file's from the bytes after its metadata blocks over the samples its stream
// information counts (ffmpeg-lossless.flac: 3,840 bytes in one second; the others 2,328), an Ogg Vorbis file's
// from the nominal rate in its header (14,000 bit/s). The tags in front count in none of them.
TEST(AudioInfoLibraryTest, TrackNumbersAndBitRatesAsTheFilesHoldThem)
{
    void *Handle = SystemMediaInfoHandle();
    if (!Handle)
        GTEST_SKIP() << "no media-information library on this system";
    const struct {
        const char *File;
        const char *Track;
        const char *Bitrate;
    } Cases[] = {
        {"audio/ffmpeg-128.mp3", "03", "128"},    {"audio/cbr-128.mp3", "03", "128"},
        {"audio/ffmpeg-320.mp3", "", "320"},      {"audio/ffmpeg-vbr.mp3", "", "37"},
        {"audio/ffmpeg-lossless.flac", "", "31"}, {"audio/tagged.flac", "03", "19"},
        {"audio/id3-front.flac", "03", "19"},     {"audio/track.ogg", "03", "14"},
    };
    for (const auto &Case : Cases) {
        TAudioInfo Info;
        Info.LoadFromFile(Handle, MediaFixture(Case.File));
        EXPECT_TRUE(Info.HasTagInfo()) << Case.File;
        EXPECT_EQ(Info.Track(), Case.Track) << Case.File;
        EXPECT_EQ(Info.Bitrate(), Case.Bitrate) << Case.File;
    }
}

TEST(AudioInfoLibraryTest, AnOggFileThroughTheAggregate)
{
    if (!SystemMediaInfoHandle())
        GTEST_SKIP() << "no media-information library on this system";
    QTemporaryDir Dir;
    ASSERT_TRUE(TMetaInfo::LoadVideoDLL(Dir.filePath("missing/libmediainfo.so.0")));
    TMetaInfo Info;
    Info.LoadFromFile(MediaFixture("audio/tagged.ogg"));
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_TRUE(Info.AreMetaDataAvailable(mdtAudio));
    EXPECT_EQ(Info.Audio().Title(), "T");
    EXPECT_EQ(Info.Audio().Artist(), "A");
    EXPECT_EQ(Info.Audio().Track(), "03");
    EXPECT_EQ(Info.GetTaggedStr(mdtAudio, "aipArtist: - :aipTitle", true), "A - T");

    // No handle: nothing at all for a file only the library can read.
    Info.LoadFromFile(MediaFixture("audio/tagged.ogg"));
    EXPECT_FALSE(Info.AreMetaDataAvailable(mdtAudio));
    EXPECT_EQ(Info.Audio().Bitrate(), "");
}

} // namespace
