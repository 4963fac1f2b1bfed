/*
 * Checks TVideoInfo, which reads a video's values from the media-information library and turns
 * them into texts: frame rate and TV standard, aspect ratio class, durations, bit rates in
 * kilobits, encoding start and end in local time, and names safe for file names. Most tests answer
 * through TFakeMediaInfo, which records each question, counts opens and closes, and can refuse or
 * throw. This lets the question order, the fallbacks and the failure paths be checked; the fixture
 * rebuilds the fake per case. The last tests use the system library on generated and committed
 * media files, and check that the aggregate reads videos only while a handle is bound.
 */
#include "QEM.RTL.Meta.Video.h"

#include "MediaFixtures.h"
#include "QEM.RTL.Meta.Utils.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaInfoDll;

namespace {

class VideoInfoTest : public ::testing::Test {
protected:
    // Only the file's existence matters to the fake; a missing path is refused before the library
    // is asked.
    void SetUp() override { FileName = WriteMediaFile(Dir, "clip.mp4", "stands in for a video"); }

    // The reader's values after a read answered by Fake.
    const TVideoInfo &Read()
    {
        // Read always fills the same reader, so a reference from an earlier Read sees later
        // values.
        Reader.LoadFromFile(&Fake, FileName);
        return Reader;
    }

    QTemporaryDir Dir;
    QString FileName;
    TFakeMediaInfo Fake;
    TVideoInfo Reader;
};

TEST_F(VideoInfoTest, FrameRateIsRoundedHalfToEvenAndNamesTheTvStandard)
{
    struct TCase {
        const char *Rate;
        const char *Nominal;
        const char *FrameRate;
        const char *Standard;
    };
    // 29.970 and 23.976 round to 30 and 24, both NTSC. Half rounds to even, so 24.5 gives 24 and
    // 25.5 gives 26. The nominal rate is used only when the plain rate is empty. Unparsable or
    // overflowing text gives "0", and a negative rate is kept.
    const TCase Cases[] = {
        {"25.000", "", "25", "PAL"},
        {"29.970", "", "30", "NTSC"},
        {"23.976", "", "24", "NTSC"},
        {"50.000", "", "50", "k.A."},
        {"24.500", "", "24", "NTSC"},
        {"25.5", "", "26", "k.A."},
        {"", "25.000", "25", "PAL"},
        {"30", "25", "30", "NTSC"},
        {"", "", "0", "k.A."},
        // The library writes "." whatever the user's settings, so "," ends the number.
        {"25,000", "", "0", "k.A."},
        {"abc", "", "0", "k.A."},
        {"1e400", "", "0", "k.A."},
        {"-25", "", "-25", "k.A."},
    };
    for (const TCase &Case : Cases) {
        // The fake is rebuilt for each case so no answer carries over.
        Fake = TFakeMediaInfo();
        Fake.Set(miStreamVideo, "FrameRate", Case.Rate).Set(miStreamVideo, "FrameRate_Nominal", Case.Nominal);
        const TVideoInfo &Info = Read();
        EXPECT_EQ(Info.FrameRate(), Case.FrameRate) << Case.Rate << " / " << Case.Nominal;
        EXPECT_EQ(Info.Standard(), Case.Standard) << Case.Rate << " / " << Case.Nominal;
    }
}

TEST_F(VideoInfoTest, DisplayAspectRatioFallsIntoAClass)
{
    struct TCase {
        const char *Ratio;
        const char *Class;
    };
    // 1.28 to 1.38 count as 4-3, while 1.27 and 1.0 have no class. A ratio written as 16:9 is not
    // parsed as a number.
    const TCase Cases[] = {
        {"1.778", "16-9"}, {"1.333", "4-3"}, {"2.35", "21-9"}, {"1.0", "k.A."}, {"1.28", "4-3"},
        {"1.38", "4-3"},   {"1.27", "k.A."}, {"1.5", "3-2"},   {"1.6", "14-9"}, {"2", "2-1"},
        {"4.05", "4-1"},   {"", "k.A."},     {"16:9", "k.A."},
    };
    for (const TCase &Case : Cases) {
        Fake = TFakeMediaInfo();
        Fake.Set(miStreamVideo, "DisplayAspectRatio", Case.Ratio);
        EXPECT_EQ(Read().AspectRatio(), Case.Class) << Case.Ratio;
    }
}

TEST_F(VideoInfoTest, DurationInMinutesSecondsAndHoursMinutesSeconds)
{
    struct TCase {
        const char *Duration;
        const char *Minutes;
        const char *Seconds;
        const char *HMS;
    };
    // Seconds drop the millisecond remainder (5025678 ms gives 5025), while minutes are rounded
    // (83.75 gives 84, 1.5 gives 2). The HMS form splits the whole seconds, so 5025 becomes 1 h 23
    // m 45 s. Hours are not capped, and 64-bit milliseconds are kept.
    const TCase Cases[] = {
        {"5025678", "84", "5025", "01h 23m 45s"},
        // A fraction of milliseconds is cut off, not read as a number of its own.
        {"2000.000", "0", "2", "00h 00m 02s"},
        {"90000", "2", "90", "00h 01m 30s"},
        {"", "0", "0", "00h 00m 00s"},
        {"abc", "0", "0", "00h 00m 00s"},
        // Longer than 32 bits of milliseconds.
        {"90000000000", "1500000", "90000000", "25000h 00m 00s"},
    };
    for (const TCase &Case : Cases) {
        Fake = TFakeMediaInfo();
        Fake.Set(miStreamGeneral, "Duration", Case.Duration);
        const TVideoInfo &Info = Read();
        EXPECT_EQ(Info.DurationInMinutes(), Case.Minutes) << Case.Duration;
        EXPECT_EQ(Info.DurationInSeconds(), Case.Seconds) << Case.Duration;
        EXPECT_EQ(Info.DurationInHMS(), Case.HMS) << Case.Duration;
    }
}

TEST_F(VideoInfoTest, BitRatesInWholeKilobitsPerSecond)
{
    Fake.Set(miStreamVideo, "BitRate", "1999")
        .Set(miStreamAudio, "BitRate", "128000")
        .Set(miStreamGeneral, "BitRate", "12.5");
    const TVideoInfo &Info = Read();
    EXPECT_EQ(Info.VideoBitRate(), "1");
    EXPECT_EQ(Info.AudioBitRate(), "128");
    EXPECT_EQ(Info.OverallBitRate(), "0");
}

TEST_F(VideoInfoTest, AFileWithoutSoundHasNoAudioCodecAndAZeroAudioBitRate)
{
    // Without audio answers, the audio codec and mode stay empty, yet the audio bit rate still
    // reads "0".
    Fake.Set(miStreamVideo, "Format", "AVC").Set(miStreamVideo, "BitRate", "500000");
    const TVideoInfo &Info = Read();
    EXPECT_EQ(Info.VideoCodec(), "AVC");
    EXPECT_EQ(Info.AudioCodec(), "");
    EXPECT_EQ(Info.AudioBitRateMode(), "");
    EXPECT_EQ(Info.AudioBitRate(), "0");
    EXPECT_EQ(Info.VideoBitRate(), "500");
}

TEST_F(VideoInfoTest, EncodingEndsAtTheLibrarysDateInLocalTimeAndBeganOneDurationEarlier)
{
    struct TCase {
        const char *Encoded;
        const char *Tagged;
        const char *Duration;
        const char *Start;
        const char *End;
    };
    // The start is the end minus the duration, so 60000 ms gives one minute earlier. The local
    // texts assume a zone two hours ahead of UTC in May and one hour ahead in January. Only an
    // empty encoding date falls back to the tagging date; an invalid one such as month 13, or one
    // without a time, gives no times. A negative duration puts the start after the end.
    const TCase Cases[] = {
        {"UTC 2010-05-01 12:34:56", "", "60000", "01.05.2010 14:33:56", "01.05.2010 14:34:56"},
        // Winter time, and the tagging date when there is no encoding date.
        {"", "UTC 2010-01-15 12:00:00", "3600500", "15.01.2010 12:00:00", "15.01.2010 13:00:00"},
        {"UTC 2010-05-01 22:00:30", "", "60000", "01.05.2010 23:59:30", "02.05.2010 00:00:30"},
        {"UTC 2010-05-01 12:34:56", "", "", "01.05.2010 14:34:56", "01.05.2010 14:34:56"},
        // A longer text is read from its start.
        {"UTC 2010-05-01 12:34:56 and more", "", "0", "01.05.2010 14:34:56", "01.05.2010 14:34:56"},
        {"UTC 2010-13-01 12:34:56", "UTC 2010-01-15 12:00:00", "0", "", ""},
        {"UTC 2010-05-01", "", "0", "", ""},
        {"", "", "60000", "", ""},
        // A start before the year 1 is no start: it stays at the end.
        {"UTC 2010-05-01 12:34:56", "", "9223372036854775807", "01.05.2010 14:34:56", "01.05.2010 14:34:56"},
        {"UTC 2010-05-01 12:34:56", "", "-60000", "01.05.2010 14:35:56", "01.05.2010 14:34:56"},
        // The zero dates of the Unix and the ASF clock stand where a muxer knew no date: none, as an empty
        // one, so the tagging date is taken instead.
        {"UTC 1970-01-01 00:00:00", "", "1000", "", ""},
        {"UTC 1601-01-01 00:00:00.000", "", "1000", "", ""},
        {"UTC 1970-01-01 00:00:00", "UTC 2010-01-15 12:00:00", "0", "15.01.2010 13:00:00", "15.01.2010 13:00:00"},
        {"", "UTC 1970-01-01 00:00:00", "0", "", ""},
        {"UTC 1601-01-01 00:00:00", "UTC 1970-01-01 00:00:00", "0", "", ""},
        // A second later is a date.
        {"UTC 1970-01-01 00:00:01", "", "0", "01.01.1970 01:00:01", "01.01.1970 01:00:01"},
        {"UTC 1970-01-02 00:00:00", "", "0", "02.01.1970 01:00:00", "02.01.1970 01:00:00"},
    };
    for (const TCase &Case : Cases) {
        Fake = TFakeMediaInfo();
        Fake.Set(miStreamGeneral, "Encoded_Date", Case.Encoded)
            .Set(miStreamGeneral, "Tagged_Date", Case.Tagged)
            .Set(miStreamGeneral, "Duration", Case.Duration);
        const TVideoInfo &Info = Read();
        EXPECT_EQ(Info.EncodedEndTime(), Case.End) << Case.Encoded << Case.Tagged;
        EXPECT_EQ(Info.EncodedStartTime(), Case.Start) << Case.Encoded << Case.Tagged;
        // The numeric dates are NoDateTime exactly when their texts are empty.
        EXPECT_EQ(Info.EncodedDate() == NoDateTime, QString(Case.End).isEmpty()) << Case.Encoded;
        EXPECT_EQ(Info.EncodedStartDate() == NoDateTime, QString(Case.Start).isEmpty()) << Case.Encoded;
    }

    Fake = TFakeMediaInfo();
    Fake.Set(miStreamGeneral, "Encoded_Date", "UTC 2010-05-01 12:34:56").Set(miStreamGeneral, "Duration", "60000");
    const TVideoInfo &Info = Read();
    // 1 May 2010 14:34:56.500 and one minute earlier.
    EXPECT_NEAR(Info.EncodedDate(), 40299.0 + (14 * 3600 + 34 * 60 + 56.5) / 86400.0, 1e-9);
    EXPECT_NEAR(Info.EncodedStartDate(), 40299.0 + (14 * 3600 + 33 * 60 + 56.5) / 86400.0, 1e-9);
}

TEST_F(VideoInfoTest, EveryAnswerIsMadeSafeForFileNames)
{
    // Each character not allowed in file names becomes "-", and the tab becomes "_".
    Fake.Set(miStreamGeneral, "Title", "A/B: C?\t\"x\"")
        .Set(miStreamVideo, "Format", "AVC|HEVC")
        .Set(miStreamAudio, "BitRate_Mode", "<VBR>");
    const TVideoInfo &Info = Read();
    EXPECT_EQ(Info.Title(), "A-B- C-_-x-");
    EXPECT_EQ(Info.VideoCodec(), "AVC-HEVC");
    EXPECT_EQ(Info.AudioBitRateMode(), "-VBR-");
}

TEST_F(VideoInfoTest, AsksEachParameterOnceInOrderAndFallsBackOnlyOnEmptyAnswers)
{
    Read();
    // With no answers, every question is asked once in this fixed order, grouped by stream prefix,
    // with each fallback right after its primary. The file is opened once by its name, closed
    // once, and nothing is asked while it is closed.
    EXPECT_EQ(Fake.Asked, QStringList({"0:Encoded_Date", "0:Tagged_Date", "1:Width", "1:Height", "1:FrameRate",
                                       "1:FrameRate_Nominal", "1:DisplayAspectRatio", "1:BitRate", "1:CodecID/Hint",
                                       "1:Format", "2:CodecID/Hint", "2:Format", "2:BitRate", "2:BitRate_Mode",
                                       "0:BitRate", "0:Duration", "0:Title"}));
    EXPECT_EQ(Fake.OpenCount, 1);
    EXPECT_EQ(Fake.CloseCount, 1);
    EXPECT_FALSE(Fake.AskedWhileClosed);
    EXPECT_EQ(Fake.OpenedName, FileName);

    Fake = TFakeMediaInfo();
    Fake.Set(miStreamGeneral, "Encoded_Date", "UTC 2010-05-01 12:34:56")
        .Set(miStreamVideo, "FrameRate", "25")
        .Set(miStreamVideo, "CodecID/Hint", "DivX 5")
        .Set(miStreamVideo, "Format", "MPEG-4 Visual")
        .Set(miStreamAudio, "CodecID/Hint", "MP3")
        .Set(miStreamAudio, "Format", "MPEG Audio");
    const TVideoInfo &Info = Read();
    // Answered primaries suppress their fallbacks, and CodecID/Hint wins over Format for both
    // codecs.
    for (const char *Fallback : {"0:Tagged_Date", "1:FrameRate_Nominal", "1:Format", "2:Format"})
        EXPECT_FALSE(Fake.Asked.contains(QLatin1String(Fallback))) << Fallback;
    EXPECT_EQ(Info.VideoCodec(), "DivX 5");
    EXPECT_EQ(Info.AudioCodec(), "MP3");
    EXPECT_EQ(Info.Width(), "");
}

TEST_F(VideoInfoTest, AnOpenedFileAlwaysHasValues)
{
    // Even a file the library knows nothing about gives a standard and bit rates.
    const TVideoInfo &Info = Read();
    // An opened file sets the tag flag even with no answers. Derived texts like the standard and
    // bit rates get defaults, while plain parts stay empty.
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Standard(), "k.A.");
    EXPECT_EQ(Info.OverallBitRate(), "0");
    EXPECT_EQ(Info.Width(), "");
}

TEST_F(VideoInfoTest, NothingIsReadWithoutLibraryFileOrOpenFile)
{
    Fake.Set(miStreamVideo, "Width", "640");
    TVideoInfo Info;
    Info.LoadFromFile(&Fake, FileName);
    ASSERT_EQ(Info.Width(), "640");

    // A new read starts empty: the library cannot open the file.
    Fake.Opens = false;
    // A failed open clears earlier values, derived ones included, and a file never opened is not
    // closed.
    Info.LoadFromFile(&Fake, FileName);
    EXPECT_EQ(Info.Width(), "");
    EXPECT_EQ(Info.Standard(), "");
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Fake.CloseCount, 1); // only the first, opened file was closed

    // No such file, a folder, no library: the library is not even asked.
    Fake.Opens = true;
    Fake.OpenCount = 0;
    Info.LoadFromFile(&Fake, Dir.filePath("missing.mp4"));
    Info.LoadFromFile(&Fake, Dir.path());
    EXPECT_EQ(Fake.OpenCount, 0);
    // The casts choose between the query overload and the raw-handle overload, which a bare
    // nullptr could not.
    Info.LoadFromFile(static_cast<IMediaInfoQuery *>(nullptr), FileName);
    EXPECT_FALSE(Info.HasTagInfo());
    Info.LoadFromFile(static_cast<void *>(nullptr), FileName);
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.DurationInHMS(), "");
}

TEST_F(VideoInfoTest, AFailingQuestionLeavesOneValueEmptyAndAFailingOpenNone)
{
    Fake.Set(miStreamVideo, "Width", "640").Set(miStreamVideo, "Height", "480");
    // Only the question for Width throws; the reader still closes the file and keeps the other
    // answers.
    Fake.Throws = QStringLiteral("Width");
    const TVideoInfo &Info = Read();
    EXPECT_EQ(Info.Width(), "");
    EXPECT_EQ(Info.Height(), "480");
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Fake.CloseCount, 1);

    // A throwing open clears every value and the tag flag.
    Fake.OpenThrows = true;
    Read();
    EXPECT_EQ(Info.Height(), "");
    EXPECT_FALSE(Info.HasTagInfo());
    // The lock was given back on both ways out.
    EXPECT_TRUE(VideoInfoLock().try_lock());
    VideoInfoLock().unlock();
}

TEST_F(VideoInfoTest, CopyValuesToTakesTextsDatesAndTheFlag)
{
    Fake.Set(miStreamGeneral, "Encoded_Date", "UTC 2010-05-01 12:34:56").Set(miStreamGeneral, "Title", "Clip");
    const TVideoInfo &Info = Read();
    TVideoInfo Copy;
    Info.CopyValuesTo(Copy);
    EXPECT_TRUE(Copy.HasTagInfo());
    EXPECT_EQ(Copy.Title(), "Clip");
    EXPECT_EQ(Copy.EncodedDate(), Info.EncodedDate());
    EXPECT_EQ(Copy.EncodedStartDate(), Info.EncodedStartDate());
    // The tagged string joins parts with the literal between colons and writes the encoded time
    // with dashes.
    EXPECT_EQ(Copy.GetTaggedStr("vidTitle:_:vidEncodedTime", true), "Clip_2010-05-01 14-34-56");
}

// Through the system's library.

class VideoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The probe runs for each test, so a missing library skips each test instead of failing
        // it.
        Handle = SystemMediaInfoHandle();
        if (!Handle)
            GTEST_SKIP() << "no media-information library on this system";
    }

    void *Handle = nullptr;
    QTemporaryDir Dir;
};

TEST_F(VideoLibraryTest, AMovieHeaderGivesTheEncodingTimesAndTheDuration)
{
    const qint64 Created = 1272717296; // 2010-05-01 12:34:56 UTC
    TVideoInfo Info;
    // The movie header carries this creation time and a 60000 ms duration.
    Info.LoadFromFile(Handle, WriteMediaFile(Dir, "header.mp4", MakeMp4(Created, 60000)));
    EXPECT_EQ(Info.EncodedEndTime(), "01.05.2010 14:34:56");
    EXPECT_EQ(Info.EncodedStartTime(), "01.05.2010 14:33:56");
    EXPECT_EQ(Info.DurationInSeconds(), "60");
    EXPECT_EQ(Info.DurationInMinutes(), "1");
    EXPECT_EQ(Info.DurationInHMS(), "00h 01m 00s");
    EXPECT_TRUE(Info.HasTagInfo());

    // Without a track the library knows no duration: encoding began when it ended.
    Info.LoadFromFile(Handle, WriteMediaFile(Dir, "bare.mp4", MakeMp4(Created, 60000, false)));
    EXPECT_EQ(Info.EncodedEndTime(), "01.05.2010 14:34:56");
    EXPECT_EQ(Info.EncodedStartTime(), "01.05.2010 14:34:56");
    EXPECT_EQ(Info.DurationInSeconds(), "0");
}

TEST_F(VideoLibraryTest, StreamValuesOfEncodedFiles)
{
    struct TCase {
        const char *File;
        const char *Size[2];
        const char *FrameRate;
        const char *Standard;
        const char *AspectRatio;
        const char *AudioCodec;
        const char *AudioBitRateMode;
        const char *AudioBitRate;
        const char *Seconds;
    };
    // Every clip's video codec is MPEG-4 Visual. The silent clip has no audio codec or mode and an
    // audio bit rate of "0".
    const TCase Cases[] = {
        {"video/pal-16x9.mp4", {"160", "90"}, "25", "PAL", "16-9", "AAC", "CBR", "17", "1"},
        {"video/ntsc-4x3.mkv", {"160", "120"}, "30", "NTSC", "4-3", "Vorbis", "VBR", "14", "1"},
        {"video/film.avi", {"160", "90"}, "24", "NTSC", "16-9", "MP3", "CBR", "8", "1"},
        {"video/silent-50fps.mp4", {"160", "90"}, "50", "k.A.", "16-9", "", "", "0", "1"},
    };
    for (const TCase &Case : Cases) {
        TVideoInfo Info;
        Info.LoadFromFile(Handle, MediaFixture(Case.File));
        EXPECT_TRUE(Info.HasTagInfo()) << Case.File;
        EXPECT_EQ(Info.Width(), Case.Size[0]) << Case.File;
        EXPECT_EQ(Info.Height(), Case.Size[1]) << Case.File;
        EXPECT_EQ(Info.FrameRate(), Case.FrameRate) << Case.File;
        EXPECT_EQ(Info.Standard(), Case.Standard) << Case.File;
        EXPECT_EQ(Info.AspectRatio(), Case.AspectRatio) << Case.File;
        EXPECT_EQ(Info.VideoCodec(), "MPEG-4 Visual") << Case.File;
        EXPECT_EQ(Info.AudioCodec(), Case.AudioCodec) << Case.File;
        EXPECT_EQ(Info.AudioBitRateMode(), Case.AudioBitRateMode) << Case.File;
        EXPECT_EQ(Info.AudioBitRate(), Case.AudioBitRate) << Case.File;
        EXPECT_EQ(Info.DurationInSeconds(), Case.Seconds) << Case.File;
    }

    TVideoInfo Clip;
    Clip.LoadFromFile(Handle, MediaFixture("video/pal-16x9.mp4"));
    EXPECT_EQ(Clip.Title(), "Clip");
    EXPECT_EQ(Clip.EncodedEndTime(), "01.05.2010 14:34:56");
    // One second before the end, matching the clip's one-second duration.
    EXPECT_EQ(Clip.EncodedStartTime(), "01.05.2010 14:34:55");
}

TEST_F(VideoLibraryTest, TheAggregateReadsVideosOnlyWhileAHandleIsBound)
{
    TMetaInfo Info;
    // No library file in the program folder: the system's library is bound.
    ASSERT_TRUE(TMetaInfo::LoadVideoDLL(Dir.filePath("missing/libmediainfo.so.0")));
    const QString Clip = MediaFixture("video/pal-16x9.mp4");
    // Values read while bound survive the unbinding that follows.
    Info.LoadFromFile(Clip);
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_TRUE(Info.AreMetaDataAvailable(mdtVideo));
    EXPECT_EQ(Info.Video().FrameRate(), "25");

    // A read without a binding empties every video part from vidNone to vidTitle.
    Info.LoadFromFile(Clip);
    EXPECT_FALSE(Info.AreMetaDataAvailable(mdtVideo));
    for (int Part = vidNone; Part <= vidTitle; ++Part)
        EXPECT_EQ(Info.Video().GetValue(static_cast<TVideoPart>(Part)), "") << Part;
}

} // namespace
