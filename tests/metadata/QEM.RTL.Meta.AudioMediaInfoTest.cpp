/*
 * Checks TAudioMediaInfo, first against TFakeMediaInfo, which answers questions by stream and
 * parameter, then against the system's media-information library. The fixture writes a real file
 * because the reader does not open missing paths. Read resets the fake, sets general-stream
 * values, runs LoadFromFile and returns the reader, whose accessors give the finished texts. The
 * fake counts opens and closes and can refuse or throw on the open or on one parameter, so the
 * error paths and the release of the shared lock are checked too. The library tests skip when no
 * library handle is available.
 */
#include "QEM.RTL.Meta.AudioMediaInfo.h"

#include "MediaFixtures.h"
#include "QEM.RTL.FormatSettings.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaInfoDll;

namespace {

class AudioMediaInfoTest : public ::testing::Test {
protected:
    // The content is arbitrary, but the file must exist: a missing path never reaches the
    // library's open.
    void SetUp() override { FileName = WriteMediaFile(Dir, "song.ogg", "stands in for a song"); }
    // Restores the locale that the beats-per-minute test switches.
    void TearDown() override { InitFormatSettings(QLocale::system()); }

    // The reader's values after a read answered by general values only.
    const TAudioMediaInfo &Read(std::initializer_list<std::pair<const char *, const char *>> AValues)
    {
        // A fresh fake per call, so no value from an earlier Read remains. The returned reference
        // is always the same Reader, so each check must come before the next Read.
        Fake = TFakeMediaInfo();
        for (const auto &[Parameter, Value] : AValues)
            Fake.Set(miStreamGeneral, Parameter, QString::fromUtf8(Value));
        Reader.LoadFromFile(&Fake, FileName);
        return Reader;
    }

    QTemporaryDir Dir;
    QString FileName;
    TFakeMediaInfo Fake;
    TAudioMediaInfo Reader;
};

TEST_F(AudioMediaInfoTest, NamesFallBackToTheirStandInsWhenBlank)
{
    const TAudioMediaInfo &Both = Read({{"Performer", "P"}, {"Album/Performer", "AP"}});
    EXPECT_EQ(Both.Artist(), "P");
    EXPECT_EQ(Both.AlbumArtist(), "AP");

    // Performer of only whitespace counts as absent, so Artist falls back to the album performer.
    const TAudioMediaInfo &AlbumOnly = Read({{"Performer", " \t"}, {"Album/Performer", "AP"}});
    EXPECT_EQ(AlbumOnly.Artist(), "AP");
    EXPECT_EQ(AlbumOnly.AlbumArtist(), "AP");

    // Without Album/Performer, AlbumArtist falls back to the performer.
    const TAudioMediaInfo &ArtistOnly = Read({{"Performer", "P"}});
    EXPECT_EQ(ArtistOnly.AlbumArtist(), "P");

    struct TCase {
        std::initializer_list<std::pair<const char *, const char *>> Values;
        const char *Album;
        const char *Title;
        const char *Track;
    };
    // Album comes from Album before OriginalSourceForm/Name, the title from TrackName before
    // Track, and the track from Track/Position before ITRK. Tracks are padded to two digits, and
    // trimmed as " 12 / 14" shows.
    const TCase Cases[] = {
        {{{"Album", "Al"}, {"OriginalSourceForm/Name", "Src"}, {"Title", "Ti"}, {"Track/Position", "3"}},
         "Al",
         "Ti",
         "03"},
        {{{"OriginalSourceForm/Name", "Src"}, {"TrackName", "TN"}, {"Track", "Tr"}, {"ITRK", "7"}}, "Src", "TN", "07"},
        // A track with the number of tracks is the number before the "/".
        {{{"Track", "Tr"}, {"Track/Position", "3/12"}, {"ITRK", "7"}}, "", "Tr", "03"},
        {{{"ITRK", " 12 / 14"}}, "", "", "12"},
        {{}, "", "", ""},
    };
    for (const TCase &Case : Cases) {
        const TAudioMediaInfo &Info = Read(Case.Values);
        EXPECT_EQ(Info.Album(), Case.Album) << Case.Album;
        EXPECT_EQ(Info.Title(), Case.Title) << Case.Title;
        EXPECT_EQ(Info.Track(), Case.Track) << Case.Track;
    }
}

TEST_F(AudioMediaInfoTest, TextsAreTrimmedAndMadeSafeForFileNames)
{
    // The expected values show the mapping: ends trimmed, "/", ":", "?", "|" and '"' become "-",
    // and a tab becomes "_".
    const TAudioMediaInfo &Info = Read({{"Performer", "  AC/DC \r\n"},
                                        {"Comment", "a\tb: c?"},
                                        {"Genre", "Rock|Pop"},
                                        {"Part", " 2 "},
                                        {"Composer", "Ludwig \"van\" B."}});
    EXPECT_EQ(Info.Artist(), "AC-DC");
    EXPECT_EQ(Info.Comment(), "a_b- c-");
    EXPECT_EQ(Info.Genre(), "Rock-Pop");
    EXPECT_EQ(Info.DiscNumber(), "2");
    EXPECT_EQ(Info.Composer(), "Ludwig -van- B.");
}

TEST_F(AudioMediaInfoTest, TheYearComesFromABareYearOrAFullUtcDate)
{
    struct TCase {
        const char *Recorded;
        const char *Year;
    };
    // Four characters are taken verbatim. Otherwise the value must start with "UTC" and a valid
    // date and time; trailing text is allowed, but a bare date or month 13 gives no year.
    const TCase Cases[] = {
        {"2004", "2004"},
        {" 2004 ", "2004"},
        {"UTC 2004-05-01 10:00:00", "2004"},
        // The year of the UTC date, whatever the local date is then.
        {"UTC 2004-12-31 23:30:00", "2004"},
        {"UTC 1999-01-01 00:00:00 extra", "1999"},
        {"2004-05-01", ""},
        {"UTC 2004-13-01 00:00:00", ""},
        {"04", ""},
        {"", ""},
        // Four characters count as a year as they stand.
        {"abcd", "abcd"},
        {"1970", "1970"},
        // The zero dates of the Unix and the ASF clock are no date, so no year.
        {"UTC 1970-01-01 00:00:00", ""},
        {"UTC 1601-01-01 00:00:00.000", ""},
        {"UTC 1970-01-01 00:00:01", "1970"},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(Read({{"Recorded_Date", Case.Recorded}}).Year(), Case.Year) << Case.Recorded;
}

TEST_F(AudioMediaInfoTest, AComposerThatIsANumberOtherThanZeroIsDropped)
{
    struct TCase {
        const char *Composer;
        const char *Expected;
    };
    // Only an integer other than zero is dropped: "12", "-3" and "007" go, "0" and "00" stay, and
    // "12a" is not a number.
    const TCase Cases[] = {{"12", ""},   {"0", "0"},     {"-3", ""},       {"007", ""},
                           {"00", "00"}, {"12a", "12a"}, {"Bach", "Bach"}, {"", ""}};
    for (const TCase &Case : Cases)
        EXPECT_EQ(Read({{"Composer", Case.Composer}}).Composer(), Case.Expected) << Case.Composer;
}

TEST_F(AudioMediaInfoTest, DurationAndBpmAreAlwaysWholeNumbers)
{
    const struct {
        const char *Duration;
        // Milliseconds become seconds, truncated toward zero: 1999 gives 1, -1500 gives -1, 999
        // gives 0. Blank, non-numeric and fractional values give "0", and an absent BPM also reads
        // "0".
        const char *Expected;
    } Cases[] = {{"2000", "2"},
                 {"1999", "1"},
                 {"", "0"},
                 {"abc", "0"},
                 {"-1500", "-1"},
                 {"999", "0"},
                 // Not a whole number of milliseconds: no duration.
                 {"2000.000", "0"}};
    for (const auto &Case : Cases) {
        const TAudioMediaInfo &Info = Read({{"Duration", Case.Duration}});
        EXPECT_EQ(Info.Duration(), Case.Expected) << Case.Duration;
        EXPECT_EQ(Info.BPM(), "0");
    }
}

// The audio stream's bit rate first, the file's overall one (tags included) only without it, each
// rounded to the nearest kbit/s; the general stream's own "BitRate" is not asked.
TEST_F(AudioMediaInfoTest, TheBitRateIsTheAudioStreamsRoundedToWholeKbits)
{
    // Rounding to the nearest kbit/s: 191980 gives 192, 127499 gives 127, 999 gives 1, 400 gives
    // 0. A stream rate of 0, negative or unreadable falls back to the overall rate, and 1e300 ends
    // as 0.
    const struct {
        const char *Stream;
        const char *Overall;
        const char *Expected;
    } Cases[] = {
        {"128000", "127323", "128"},
        {"191980", "200000", "192"},
        {"127499", "", "127"},
        {"128000.5", "", "128"},
        {"", "128000", "128"},
        {"abc", "96000", "96"},
        {"0", "64000", "64"},
        {"-5", "32000", "32"},
        {"", "191499.9", "191"},
        {"999", "", "1"},
        {"400", "", "0"},
        {"abc", "", "0"},
        {"", "", "0"},
        {"1e300", "", "0"},
    };
    for (const auto &Case : Cases) {
        Fake = TFakeMediaInfo();
        Fake.Set(miStreamAudio, "BitRate", QString::fromUtf8(Case.Stream));
        Fake.Set(miStreamGeneral, "OverallBitRate", QString::fromUtf8(Case.Overall));
        // Set in every case, so a result of 500 would show the general BitRate was used.
        Fake.Set(miStreamGeneral, "BitRate", QStringLiteral("500000"));
        Reader.LoadFromFile(&Fake, FileName);
        EXPECT_EQ(Reader.Bitrate(), Case.Expected) << Case.Stream << " / " << Case.Overall;
    }
}

TEST_F(AudioMediaInfoTest, BeatsPerMinuteAreReadWithTheUsersDecimalSeparator)
{
    struct TCase {
        const char *Bpm;
        const char *German;
        const char *English;
    };
    // Only the locale's decimal separator parses; the other leaves no number, so "0". Halves go to
    // the even neighbour: 120.5 gives 120 and 121.5 gives 122. German "1.200" gives 0, so no group
    // separator is accepted.
    const TCase Cases[] = {
        {"120.5", "0", "120"}, {"120,5", "120", "0"}, {"121,5", "122", "0"},
        {"121.5", "0", "122"}, {"128", "128", "128"}, {" 96 ", "96", "96"},
        {"", "0", "0"},        {"fast", "0", "0"},    {"1.200", "0", "1"},
    };
    for (const TCase &Case : Cases) {
        InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(Read({{"BPM", Case.Bpm}}).BPM(), Case.German) << Case.Bpm;
        InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(Read({{"BPM", Case.Bpm}}).BPM(), Case.English) << Case.Bpm;
    }
}

TEST_F(AudioMediaInfoTest, TagValuesExistWhenArtistAlbumTitleOrYearDo)
{
    EXPECT_TRUE(Read({{"Performer", "A"}}).HasTagInfo());
    EXPECT_TRUE(Read({{"Recorded_Date", "2004"}}).HasTagInfo());
    EXPECT_TRUE(Read({{"Track", "Name"}}).HasTagInfo());
    // Genre, comment and bit rate alone do not count as tag values.
    const TAudioMediaInfo &Stream = Read({{"Genre", "Pop"}, {"Comment", "c"}, {"OverallBitRate", "128000"}});
    EXPECT_FALSE(Stream.HasTagInfo());
    EXPECT_EQ(Stream.Bitrate(), "128");
    // A date with no year found gives no tag values.
    EXPECT_FALSE(Read({{"Recorded_Date", "2004-05-01"}}).HasTagInfo());
}

TEST_F(AudioMediaInfoTest, NothingWithoutLibraryFileOrOpenFile)
{
    Read({{"Performer", "A"}});
    ASSERT_EQ(Reader.Artist(), "A");

    // When the open fails, every value is empty, even Bitrate, which otherwise reads "0" when
    // absent.
    Fake.Opens = false;
    Reader.LoadFromFile(&Fake, FileName);
    EXPECT_EQ(Reader.Artist(), "");
    EXPECT_EQ(Reader.Bitrate(), "");
    EXPECT_FALSE(Reader.HasTagInfo());

    Fake.Opens = true;
    Fake.OpenCount = 0;
    // A missing file is rejected before the library is asked to open it.
    Reader.LoadFromFile(&Fake, Dir.filePath("missing.ogg"));
    EXPECT_EQ(Fake.OpenCount, 0);
    // A null library handle also leaves all values empty.
    Reader.LoadFromFile(static_cast<void *>(nullptr), FileName);
    EXPECT_EQ(Reader.Duration(), "");
    EXPECT_FALSE(Reader.HasTagInfo());
}

TEST_F(AudioMediaInfoTest, AFailingQuestionLeavesOneValueEmptyAndAFailingOpenNone)
{
    Fake.Set(miStreamGeneral, "Performer", "A").Set(miStreamGeneral, "Title", "T");
    // Only the question for Performer throws: Artist stays empty while the other values are read,
    // the file is closed once, and nothing is asked after the close.
    Fake.Throws = QStringLiteral("Performer");
    Reader.LoadFromFile(&Fake, FileName);
    EXPECT_EQ(Reader.Artist(), "");
    EXPECT_EQ(Reader.Title(), "T");
    EXPECT_EQ(Reader.Bitrate(), "0");
    EXPECT_EQ(Fake.CloseCount, 1);
    EXPECT_FALSE(Fake.AskedWhileClosed);

    Fake.OpenThrows = true;
    Reader.LoadFromFile(&Fake, FileName);
    EXPECT_EQ(Reader.Title(), "");
    // After an open that throws, the shared lock must be free again, and it is released after the
    // check.
    EXPECT_TRUE(AudioMediaInfoLock().try_lock());
    AudioMediaInfoLock().unlock();
}

// Through the system's library.

class AudioLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Handle = SystemMediaInfoHandle();
        // A null handle means no library could be loaded.
        if (!Handle)
            GTEST_SKIP() << "no media-information library on this system";
    }

    void *Handle = nullptr;
    QTemporaryDir Dir;
};

TEST_F(AudioLibraryTest, VorbisCommentsAndStreamValues)
{
    TAudioMediaInfo Info;
    Info.LoadFromFile(Handle, MediaFixture("audio/tagged.ogg"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "T");
    EXPECT_EQ(Info.Artist(), "A");
    EXPECT_EQ(Info.AlbumArtist(), "A");
    EXPECT_EQ(Info.Album(), "Alb");
    EXPECT_EQ(Info.Track(), "03");
    EXPECT_EQ(Info.Year(), "2004");
    EXPECT_EQ(Info.Duration(), "1");
    // The nominal rate of the Vorbis header, not the file's 23.8 kbit/s with its comments.
    EXPECT_EQ(Info.Bitrate(), "8");
    EXPECT_EQ(Info.BPM(), "0");
}

TEST_F(AudioLibraryTest, AnUntaggedWaveUnderANonAsciiNameHasStreamValuesOnly)
{
    TAudioMediaInfo Info;
    // The non-ASCII name checks that the path reaches the library intact. The wave carries stream
    // values only, so no tag values and an empty title.
    Info.LoadFromFile(Handle, WriteMediaFile(Dir, QString::fromUtf8("Müller – ä.wav"), MakeWav(1500)));
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.Bitrate(), "128");
    EXPECT_EQ(Info.Duration(), "1");
    EXPECT_EQ(Info.Title(), "");
}

} // namespace
