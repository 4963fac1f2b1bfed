/*
 * Checks the FLAC reader against streams built by the FlacFixture helpers and against committed
 * files. Duration and bitrate come from the stream info block, the texts from a Vorbis comment
 * after cleaning, and streams the reader refuses yield no values at all. A subclass of the audio
 * reader counts its ID3 reads, showing that a FLAC file is handed to the ID3 reader only when an
 * ID3 tag comes first.
 */
#include "QEM.RTL.Meta.FLAC.h"

#include "FlacFixtures.h"
#include "MediaFixtures.h"
#include "QEM.RTL.Meta.Audio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FlacFixture;

namespace {

class FlacInfoTest : public ::testing::Test {
protected:
    // The default name carries the extension the reader looks for; one case passes ".fla" instead.
    QString Write(const QByteArray &ABytes, const char *AName = "song.flac")
    {
        return WriteMediaFile(Dir, QString::fromLatin1(AName), ABytes);
    }

    QTemporaryDir Dir;
    TFlacInfo Info;
};

TEST_F(FlacInfoTest, StreamValuesWithoutVorbisComment)
{
    // TenSeconds builds a ten-second stream; without a Vorbis comment the reader still has tag
    // info from the stream, while every text stays empty.
    Info.LoadFromFile(Write(TenSeconds()));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Duration(), "10");
    EXPECT_EQ(Info.Bitrate(), "8");
    for (const QString &Text : {Info.Artist(), Info.Album(), Info.Title(), Info.Year(), Info.Comment(), Info.Track(),
                                Info.Genre(), Info.AlbumArtist(), Info.Composer(), Info.DiscNumber(), Info.BPM()})
        EXPECT_EQ(Text, "");
}

TEST_F(FlacInfoTest, VorbisCommentValues)
{
    // Two artist entries differ only in the case of their field name; the later one wins, and its
    // colon and slash turn into dashes.
    Info.LoadFromFile(Write(
        TenSeconds({Block(fbVorbisComment,
                          VorbisComment("vendor", {"ARTIST=Erste",
                                                   "artist=Chor: Nord/S\xC3\xBC"
                                                   "d",
                                                   "ALBUM=Lieder", "TITLE=a*b?", "TRACKNUMBER=3/12", "DATE=2004-05-01",
                                                   "GENRE=Klassik", "COMMENT=Live", "ALBUMARTIST=Ensemble",
                                                   "COMPOSER=Bach", "DISCNUMBER=CD 2 von 3", "BPM=120"}),
                          true)})));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Artist(), "Chor- Nord-Süd");
    EXPECT_EQ(Info.Album(), "Lieder");
    EXPECT_EQ(Info.Title(), "a-b-");
    // TRACKNUMBER 3/12 keeps only the track, padded to two digits; DISCNUMBER "CD 2 von 3" gives
    // just 2.
    EXPECT_EQ(Info.Track(), "03");
    EXPECT_EQ(Info.Year(), "2004-05-01");
    EXPECT_EQ(Info.Genre(), "Klassik");
    EXPECT_EQ(Info.Comment(), "Live");
    EXPECT_EQ(Info.AlbumArtist(), "Ensemble");
    EXPECT_EQ(Info.Composer(), "Bach");
    EXPECT_EQ(Info.DiscNumber(), "2");
    // BPM stays empty although the comment holds BPM=120.
    EXPECT_EQ(Info.BPM(), "");
}

TEST_F(FlacInfoTest, NothingFromInvalidStreamsOtherNamesOrMissingFiles)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
    };
    const QByteArray Comment = Block(fbVorbisComment, VorbisComment("v", {"TITLE=T"}), true);
    // short.flac holds a stream info and a comment block, id3.flac puts a ten-byte ID3v2 header
    // and ten zero bytes before a valid stream, notes.flac holds text, and song.fla holds a valid
    // stream under another extension.
    const TCase Cases[] = {
        {"short.flac", File({Block(fbStreamInfo, StreamInfo(44100, 2, 16, 4410), false), Comment}, 100)},
        {"id3.flac", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') + TenSeconds({Comment})},
        {"notes.flac", "no audio\n"},
        {"song.fla", TenSeconds({Comment})},
    };
    for (const TCase &Case : Cases) {
        Info.LoadFromFile(Write(Case.Bytes, Case.Name));
        EXPECT_FALSE(Info.HasTagInfo()) << Case.Name;
        EXPECT_EQ(Info.Title(), "") << Case.Name;
        EXPECT_EQ(Info.Duration(), "") << Case.Name;
        EXPECT_EQ(Info.Bitrate(), "") << Case.Name;
    }
    Info.LoadFromFile(Dir.filePath(QStringLiteral("missing.flac")));
    EXPECT_FALSE(Info.HasTagInfo());

    // Just over a tenth of a second rounds to 0 s.
    Info.LoadFromFile(Write(File({Block(fbStreamInfo, StreamInfo(44100, 2, 16, 4411), true)}, 100)));
    // 4411 samples at 44100 Hz last about 0.10002 s, which the duration text rounds to 0.
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Duration(), "0");
}

// The audio reader with the real FLAC reader and a stand-in for the ID3 reader.
class TAudioInfoWithId3 : public TAudioInfo {
public:
    // Mutable so that the const ReadTags can count.
    mutable int Id3Reads = 0;

protected:
    // Counts each request for the ID3 format, then hands every format on to the real reader.
    std::unique_ptr<TAudioBaseInfo> ReadTags(TTagFormat AFormat, const QString &AFileName) const override
    {
        if (AFormat == TTagFormat::Id3)
            ++Id3Reads;
        return TAudioInfo::ReadTags(AFormat, AFileName);
    }
};

TEST_F(FlacInfoTest, AFileWithAnId3TagInFrontIsReadForItsId3Tag)
{
    TAudioInfoWithId3 Audio;
    const QByteArray Flac = TenSeconds({Block(fbVorbisComment, VorbisComment("v", {"TITLE=T"}), true)});
    Audio.LoadFromFile(static_cast<MediaInfoDll::IMediaInfoQuery *>(nullptr), Write(Flac));
    // A plain FLAC file never reaches the ID3 reader, and its title comes from the Vorbis comment.
    EXPECT_EQ(Audio.Id3Reads, 0);
    EXPECT_EQ(Audio.Title(), "T");
    Audio.LoadFromFile(static_cast<MediaInfoDll::IMediaInfoQuery *>(nullptr),
                       Write(QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') + Flac));
    // With an ID3 tag in front, the ID3 reader is asked once and its empty tag leaves the title
    // empty; the Vorbis comment's T is not shown.
    EXPECT_EQ(Audio.Id3Reads, 1);
    EXPECT_EQ(Audio.Title(), "");
}

TEST_F(FlacInfoTest, CommittedFiles)
{
    Info.LoadFromFile(MediaFixture("audio/tagged.flac"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Artist(), "Chor- Nord-Süd");
    EXPECT_EQ(Info.Album(), "Lieder");
    EXPECT_EQ(Info.Title(), "Süße Stille");
    EXPECT_EQ(Info.Track(), "03");
    EXPECT_EQ(Info.Year(), "2004-05-01");
    EXPECT_EQ(Info.Genre(), "Klassik");
    EXPECT_EQ(Info.Comment(), "Live; Mitschnitt");
    EXPECT_EQ(Info.AlbumArtist(), "Ensemble");
    EXPECT_EQ(Info.Composer(), "Bach");
    EXPECT_EQ(Info.DiscNumber(), "2");
    EXPECT_EQ(Info.Duration(), "1");
    // 2824 bytes less the 496 of "fLaC" and the four blocks: 2328 bytes in 1 s.
    EXPECT_EQ(Info.Bitrate(), "19");

    // The same stream without a Vorbis comment keeps its duration and bitrate but has no title.
    Info.LoadFromFile(MediaFixture("audio/plain.flac"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "");
    EXPECT_EQ(Info.Duration(), "1");
    EXPECT_EQ(Info.Bitrate(), "19");
}

} // namespace
