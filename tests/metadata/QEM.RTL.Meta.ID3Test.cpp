#include "QEM.RTL.Meta.ID3.h"

#include "MediaFixtures.h"
#include "Mp3Fixtures.h"
#include "QEM.RTL.Meta.Audio.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Mp3Fixtures;
using namespace MediaInfoDll;

namespace {

// 100 frames of 128 kbit/s: 41,700 bytes of audio lasting 2.6 seconds.
QByteArray Audio()
{
    return (Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128()).leftJustified(41700, '\0');
}

class Id3InfoTest : public ::testing::Test {
protected:
    QString File(const QByteArray &ABytes) { return WriteMediaFile(Dir, QStringLiteral("song.mp3"), ABytes); }

    QTemporaryDir Dir;
};

TEST_F(Id3InfoTest, Id3v1Record)
{
    TId3V1Info V1;
    ASSERT_TRUE(V1.LoadFromFile(File(Audio() + Id3v1("Titel", "AC/DC", "Album", "2004", "Kommentar", 7, 17))));
    EXPECT_TRUE(V1.HasTagInfo());
    EXPECT_EQ(V1.Title(), "Titel");
    EXPECT_EQ(V1.Artist(), "AC-DC");
    EXPECT_EQ(V1.Year(), "2004");
    EXPECT_EQ(V1.Comment(), "Kommentar");
    EXPECT_EQ(V1.Track(), "07");
    EXPECT_EQ(V1.Genre(), "Rock");
    EXPECT_EQ(V1.Bitrate(), "");

    ASSERT_TRUE(V1.LoadFromFile(File(Audio() + Id3v1("T", "", "", "", "", 1, 255))));
    EXPECT_EQ(V1.Genre(), "");

    // Version 1.0 with zero year bytes: no year, track 0, the whole 30-byte comment.
    const QByteArray Comment = "Ein Kommentar mit 30 Zeichen !";
    ASSERT_TRUE(V1.LoadFromFile(File(Audio() + Id3v1("T", "", "", QByteArray(4, '\0'), Comment, 0, 0))));
    EXPECT_EQ(V1.Year(), "");
    EXPECT_EQ(V1.Track(), "00");
    EXPECT_EQ(V1.Comment(), QLatin1String(Comment));
    // A year of blanks and zeros is trimmed away.
    ASSERT_TRUE(V1.LoadFromFile(File(Id3v1("T", "", "", QByteArray(" \0 \0", 4), "", 0, 0))));
    EXPECT_EQ(V1.Year(), "");

    EXPECT_FALSE(V1.LoadFromFile(File(Audio())));
    EXPECT_FALSE(V1.HasTagInfo());
    EXPECT_EQ(V1.Title(), "");
}

TEST_F(Id3InfoTest, Id3v2TagKeepsTheFirstNumbersOfTrackAndDisc)
{
    const QByteArray Body = Frame(3, "TIT2", Text(1, "Titel")) + Frame(3, "TPE1", Text(0, "Interpret: Live")) +
                            Frame(3, "TRCK", Text(0, "3/12")) + Frame(3, "TPOS", Text(0, "1/2")) +
                            Frame(3, "TCON", Text(0, "(17)")) + Frame(3, "TPE2", Text(0, "Band")) +
                            Frame(3, "TCOM", Text(0, "Bach")) + Frame(3, "TYER", Text(0, "2004")) +
                            Frame(3, "COMM", Comment(0, "", "Hallo"));
    TId3V2Info V2;
    ASSERT_TRUE(V2.LoadFromFile(File(Tag(3, Body) + Audio())));
    EXPECT_TRUE(V2.HasTagInfo());
    EXPECT_EQ(V2.Title(), "Titel");
    EXPECT_EQ(V2.Artist(), "Interpret- Live");
    EXPECT_EQ(V2.Track(), "03");
    EXPECT_EQ(V2.DiscNumber(), "1");
    EXPECT_EQ(V2.Genre(), "Rock");
    EXPECT_EQ(V2.AlbumArtist(), "Band");
    EXPECT_EQ(V2.Composer(), "Bach");
    EXPECT_EQ(V2.Year(), "2004");
    EXPECT_EQ(V2.Comment(), "Hallo");
    EXPECT_EQ(V2.Album(), "");

    // Version 2.4: the date frame, a frame with a length indicator and an unsynchronised one; several
    // values of one frame are joined by a character that file names accept.
    const QByteArray Body4 = Frame(4, "TDRC", Text(3, "2004-05-01")) +
                             Frame(4, "TIT2", QByteArray("\x00\x00\x00\x06", 4) + Text(0, "Titel"), 0x01) +
                             Frame(4, "TALB",
                                   QByteArray("\x00"
                                              "a\xFF\x00"
                                              "b",
                                              5),
                                   0x02) +
                             Frame(4, "TPE1",
                                   QByteArray("\x03"
                                              "A\x00"
                                              "B",
                                              4));
    ASSERT_TRUE(V2.LoadFromFile(File(Tag(4, Body4) + Audio())));
    EXPECT_EQ(V2.Year(), "2004-05-01");
    EXPECT_EQ(V2.Title(), "Titel");
    EXPECT_EQ(V2.Album(), QStringLiteral("aÿb"));
    EXPECT_EQ(V2.Artist(), "A_B");

    // A tag without frames is a tag.
    EXPECT_TRUE(V2.LoadFromFile(File(Tag(3, QByteArray(50, '\0')) + Audio())));
    EXPECT_TRUE(V2.HasTagInfo());
    // A frame running past the body rejects the tag.
    EXPECT_FALSE(V2.LoadFromFile(File(Tag(3, Frame(3, "TIT2", Text(0, "Titel")).chopped(2)) + Audio())));
    EXPECT_FALSE(V2.HasTagInfo());
    EXPECT_EQ(V2.Title(), "");
}

TEST_F(Id3InfoTest, BothTagsMergeWithTheId3v2ValuesFirst)
{
    const QByteArray V1 = Id3v1("V1 Titel", "V1 Artist", "V1 Album", "1999", "V1 Kommentar", 7, 17);
    const QByteArray Body = Frame(3, "TIT2", Text(0, "V2 Titel")) + Frame(3, "TPE1", Text(0, "   ")) +
                            Frame(3, "TCON", Text(0, "Metal")) + Frame(3, "TPE2", Text(0, " Band ")) +
                            Frame(3, "TPOS", Text(0, "2"));
    TId3Info Info;
    Info.LoadFromFile(File(Tag(3, Body) + Audio() + V1));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "V2 Titel");
    // A blank ID3v2 value gives way to the ID3v1 value; a missing one too.
    EXPECT_EQ(Info.Artist(), "V1 Artist");
    EXPECT_EQ(Info.Album(), "V1 Album");
    EXPECT_EQ(Info.Year(), "1999");
    EXPECT_EQ(Info.Comment(), "V1 Kommentar");
    EXPECT_EQ(Info.Genre(), "Metal");
    EXPECT_EQ(Info.Track(), "07");
    EXPECT_EQ(Info.AlbumArtist(), "Band");
    EXPECT_EQ(Info.DiscNumber(), "2");
    EXPECT_EQ(Info.Composer(), "");
    // 41,700 + 128 bytes from the first frame: (41,828 * 8) / 128,000 = 2.6.
    EXPECT_EQ(Info.Bitrate(), "128");
    EXPECT_EQ(Info.Duration(), "2");

    // The ID3v2 track wins in its accessor form.
    Info.LoadFromFile(File(Tag(3, Frame(3, "TRCK", Text(0, "5/9"))) + Audio() + V1));
    EXPECT_EQ(Info.Track(), "05");
    EXPECT_EQ(Info.Title(), "V1 Titel");
    // A version 1.0 record without an ID3v2 track gives track 00.
    Info.LoadFromFile(File(Tag(3, Frame(3, "TIT2", Text(0, "T"))) + Audio() + Id3v1("", "", "", "", "", 0, 0)));
    EXPECT_EQ(Info.Track(), "00");
}

TEST_F(Id3InfoTest, OneTagAloneIsCopiedWhole)
{
    TId3Info Info;
    Info.LoadFromFile(File(Audio() + Id3v1("Titel", "", "", "", "", 0, 79)));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "Titel");
    EXPECT_EQ(Info.Track(), "00");
    EXPECT_EQ(Info.Genre(), "Hard Rock");
    EXPECT_EQ(Info.Bitrate(), "128");
    // A rejected ID3v2 tag counts as absent: the record alone gives the values.
    Info.LoadFromFile(
        File(Tag(3, QByteArray("TIT2\x00\x00\x01\x00\x00\x00", 10)) + Audio() + Id3v1("Titel", "", "", "", "", 0, 0)));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "Titel");

    Info.LoadFromFile(File(Tag(4, Frame(4, "TRCK", Text(0, "Track 12 of 20"))) + Audio()));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Track(), "12");
    EXPECT_EQ(Info.Duration(), "2");
}

// Bit rate and play time come from the frames of a file with a tag; of a file without one only where
// the frames had to be counted (a variable bit rate without a VBR header), as the media library cannot
// time those. Neither makes the file tagged.
TEST_F(Id3InfoTest, WhichFilesTheFramesTime)
{
    using enum TId3Info::TFrameData;
    // 100 frames of 64 kbit/s and 100 of 256 kbit/s: 104,300 bytes in 5.22 s, 160 kbit/s.
    const QByteArray Varying = Mpeg1Layer3Frame(5).repeated(100) + Mpeg1Layer3Frame(13).repeated(100);
    QByteArray Xing = Mpeg1Layer3Frame(9);
    Xing.replace(36, 12, "Xing" + BigEndian(1) + BigEndian(200));
    const QByteArray FreeFormat = QByteArray("\xFF\xFF\x02\x00", 4).repeated(500);
    const QByteArray Title = Tag(3, Frame(3, "TIT2", Text(0, "Titel")));
    const struct {
        const char *What;
        QByteArray File;
        TId3Info::TFrameData FrameData;
        bool HasTag;
        const char *Bitrate, *Duration;
    } Cases[] = {
        {"constant, no tag", Audio(), Always, false, "", ""},
        {"varying, no tag", Varying, Always, false, "160", "5"},
        {"varying, no tag, with a record of another format", Varying, WithATagOnly, false, "", ""},
        {"varying behind a Xing header, no tag", Xing + Varying, Always, false, "", ""},
        // 41,700 bytes at 128 kbit/s.
        {"constant, a tag", Title + Audio(), Always, true, "128", "2"},
        {"varying, a tag, another format", Title + Varying, WithATagOnly, true, "160", "5"},
        // 44100 * 104,300 * 8 / (200 * 1152) / 1000 = 159.7.
        {"varying behind a Xing header, a tag", Title + Xing + Varying, Always, true, "160", "5"},
        {"a tag without frames", Title, Always, true, "", ""},
        {"free-format frames, a tag", Title + FreeFormat, Always, true, "", ""},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        TId3Info Info;
        Info.LoadFromFile(File(Case.File), Case.FrameData);
        EXPECT_EQ(Info.HasTagInfo(), Case.HasTag);
        EXPECT_EQ(Info.Title(), Case.HasTag ? "Titel" : "");
        EXPECT_EQ(Info.Bitrate(), QLatin1String(Case.Bitrate));
        EXPECT_EQ(Info.Duration(), QLatin1String(Case.Duration));
    }
}

// Without a tag the library's bit rate and play time come first, as for other audio files; the frames
// give only those it knows none of. The file stays untagged either way.
TEST_F(Id3InfoTest, WithoutATagTheLibraryTimesTheFileFirst)
{
    TFakeMediaInfo KnowsNothing;
    TFakeMediaInfo KnowsAll;
    KnowsAll.Set(miStreamAudio, "BitRate", "70000").Set(miStreamGeneral, "Duration", "3500");
    TFakeMediaInfo KnowsTheRate;
    KnowsTheRate.Set(miStreamAudio, "BitRate", "70000");
    // What the library says of cbr-untagged.mp3: 114 frames of 576 samples at 22050 Hz, its Info frame
    // left out.
    TFakeMediaInfo Constant32;
    Constant32.Set(miStreamAudio, "BitRate", "32000").Set(miStreamGeneral, "Duration", "2978");
    const QString Varying = MediaFixture("audio/vbr-no-header-untagged.mp3");
    const QString Constant = MediaFixture("audio/cbr-untagged.mp3");
    ASSERT_TRUE(QFile::copy(Varying, Dir.filePath(QStringLiteral("varying.flac"))));
    const struct {
        const char *What;
        QString File;
        IMediaInfoQuery *Library;
        const char *Bitrate, *Duration;
    } Cases[] = {
        // The frames counted: 78 of 1152 samples, 2.04 s and 68 kbit/s as ffmpeg decodes them.
        {"varying, the library knows nothing", Varying, &KnowsNothing, "68", "2"},
        {"varying, without the library", Varying, nullptr, "68", "2"},
        {"varying, the library knows both", Varying, &KnowsAll, "70", "3"},
        {"varying, the library knows the rate", Varying, &KnowsTheRate, "70", "2"},
        // Counted too (its Info frame has another rate), but the library's 2.978 s stay: ffmpeg decodes
        // 2.9 s, where the counted frames would give 3.
        {"constant", Constant, &Constant32, "32", "2"},
        // Frames of one rate without a tag are not read for values.
        {"constant without an Info frame, without the library", File(Audio()), nullptr, "", ""},
        // A file of another format is not read for frames without a tag: the library's zeros stay.
        {"varying, named .flac", Dir.filePath(QStringLiteral("varying.flac")), &KnowsNothing, "0", "0"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        TAudioInfo Info;
        Info.LoadFromFile(Case.Library, Case.File);
        EXPECT_FALSE(Info.HasTagInfo());
        EXPECT_EQ(Info.Title(), "");
        EXPECT_EQ(Info.Bitrate(), QLatin1String(Case.Bitrate));
        EXPECT_EQ(Info.Duration(), QLatin1String(Case.Duration));
    }
}

TEST_F(Id3InfoTest, MissingShortAndDamagedFiles)
{
    TId3Info Info;
    Info.LoadFromFile(Dir.filePath(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(Info.HasTagInfo());
    Info.LoadFromFile(Dir.path());
    EXPECT_FALSE(Info.HasTagInfo());
    for (const QByteArray &Bytes :
         {QByteArray(), QByteArray("ID3"), QByteArray("TAG"), QByteArray("\xFF\xFB\x90", 3)}) {
        Info.LoadFromFile(File(Bytes));
        EXPECT_FALSE(Info.HasTagInfo()) << Bytes.toHex().constData();
    }
    // A tag size of 256 MB in a small file.
    Info.LoadFromFile(File(QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + Audio()));
    EXPECT_FALSE(Info.HasTagInfo());
}

TEST(Id3InfoFixtureTest, CommittedFiles)
{
    struct TCase {
        const char *Name;
        const char *Artist, *Album, *Title, *Year, *Comment, *Track, *Genre, *Bitrate, *Duration, *AlbumArtist,
            *Composer, *DiscNumber;
    };
    const TCase Cases[] = {
        // lame: ID3v2.3 in UTF-16 and a version 1.1 record; constant 128 kbit/s.
        {"cbr-128.mp3", "Künstler", "Album", "Titel", "2004", "Kommentar", "03", "Rock", "128", "1", "", "", ""},
        // lame: a Xing header, and a version 1.0 record whose track 0 fills the missing ID3v2 track.
        {"vbr.mp3", "Künstler", "", "Variabel", "", "", "00", "", "45", "1", "", "", ""},
        {"v1-only.mp3", "Zwei", "", "Eins", "", "", "07", "Rock", "32", "1", "", "", ""},
        {"free-format.mp3", "", "", "Frei", "", "", "", "", "", "", "", "", ""},
        // ffmpeg: a version 2.3 tag with "(17)" as genre, and a version 2.4 tag in UTF-8.
        {"id3v23.mp3", "Ärzte", "Platte", "Drei", "1999", "", "05", "Rock", "64", "1", "Ensemble", "Bach", "1"},
        {"id3v24.mp3", "Öl", "", "Vier", "2004-05-01", "", "12", "Metal", "64", "1", "", "", ""},
    };
    for (const TCase &Case : Cases) {
        TId3Info Info;
        Info.LoadFromFile(MediaFixture("audio/") + QLatin1String(Case.Name));
        EXPECT_TRUE(Info.HasTagInfo()) << Case.Name;
        EXPECT_EQ(Info.Artist(), QString::fromUtf8(Case.Artist)) << Case.Name;
        EXPECT_EQ(Info.Album(), QString::fromUtf8(Case.Album)) << Case.Name;
        EXPECT_EQ(Info.Title(), QString::fromUtf8(Case.Title)) << Case.Name;
        EXPECT_EQ(Info.Year(), QString::fromUtf8(Case.Year)) << Case.Name;
        EXPECT_EQ(Info.Comment(), QString::fromUtf8(Case.Comment)) << Case.Name;
        EXPECT_EQ(Info.Track(), QString::fromUtf8(Case.Track)) << Case.Name;
        EXPECT_EQ(Info.Genre(), QString::fromUtf8(Case.Genre)) << Case.Name;
        EXPECT_EQ(Info.Bitrate(), QString::fromUtf8(Case.Bitrate)) << Case.Name;
        EXPECT_EQ(Info.Duration(), QString::fromUtf8(Case.Duration)) << Case.Name;
        EXPECT_EQ(Info.AlbumArtist(), QString::fromUtf8(Case.AlbumArtist)) << Case.Name;
        EXPECT_EQ(Info.Composer(), QString::fromUtf8(Case.Composer)) << Case.Name;
        EXPECT_EQ(Info.DiscNumber(), QString::fromUtf8(Case.DiscNumber)) << Case.Name;
        EXPECT_EQ(Info.BPM(), "") << Case.Name;
    }
}

TEST(Id3InfoFixtureTest, TheLibraryFillsWhatTheFramesDoNotGive)
{
    TFakeMediaInfo Library;
    Library.Set(miStreamAudio, "BitRate", "64000").Set(miStreamGeneral, "Duration", "3500");
    TAudioInfo Info;
    // No confirmed frame in a free-format file: bit rate and duration come from the library.
    Info.LoadFromFile(&Library, MediaFixture("audio/free-format.mp3"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "Frei");
    EXPECT_EQ(Info.Bitrate(), "64");
    EXPECT_EQ(Info.Duration(), "3");
    // The frames' duration stays; the library's bit rate wins.
    Info.LoadFromFile(&Library, MediaFixture("audio/cbr-128.mp3"));
    EXPECT_EQ(Info.Duration(), "1");
    EXPECT_EQ(Info.Bitrate(), "64");
}

} // namespace
