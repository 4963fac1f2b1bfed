/*
 * Tests how TWmaInfo reads bit rate, duration and tag texts from ASF files built byte by byte and
 * from one media fixture. Each test assembles objects with the AsfFixture builders, writes them
 * into a temporary directory and loads the file through the fixture. It then reads every value
 * back as a string. One Info object is loaded again and again within a test, so an expected empty
 * value also checks that a load keeps nothing from the previous file.
 */
#include "QEM.RTL.Meta.WMA.h"

#include "MediaFixtures.h"
#include "platform/asf/AsfFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AsfFixture;

namespace {

class WmaInfoTest : public ::testing::Test {
protected:
    // Writes the bytes under the given name inside Dir and loads that path. The name matters,
    // since a file named .asf is not parsed.
    void Load(const QByteArray &ABytes, const char *AName = "song.wma")
    {
        Info.LoadFromFile(WriteMediaFile(Dir, QString::fromLatin1(AName), ABytes));
    }

    QTemporaryDir Dir;
    TWmaInfo Info;
};

TEST_F(WmaInfoTest, BitRateAndDurationRoundHalvesToEven)
{
    struct TCase {
        QList<QByteArray> Objects;
        const char *Bitrate;
        const char *Duration;
    };
    const QByteArray Audio = AudioStream(2, 44100, 16000, 16);
    // Duration is the file duration in 100 ns units less the preroll in milliseconds, shown in
    // seconds: 130000000 / 10000 = 13000 ms, less 3000 gives 10 s. Bit rates are bits per second
    // shown in kbit/s. Halves round to even: 231.5 gives 232, 232.5 gives 232 and 233.5 gives 234.
    // In the same way 128500 gives 128 and 129500 gives 130. Stream bit rates win over the file's
    // 64000.
    const TCase Cases[] = {
        {{FileProperties(130000000, 3000, 64000), Audio, StreamBitrates(128000), HeaderExtension()}, "128", "10"},
        // No stream bit rates: 8 * 16000 bytes a second for a variable-rate file.
        {{FileProperties(130000000, 3000, 64000), Audio, ExtendedContent({Boolean("IsVBR", true)}), HeaderExtension()},
         "128",
         "10"},
        // 231,500 ms; 232,500 ms; 233,500 ms.
        {{FileProperties(2345000000, 3000, 64000), Audio, HeaderExtension()}, "64", "232"},
        {{FileProperties(2355000000, 3000, 128500), Audio, HeaderExtension()}, "128", "232"},
        {{FileProperties(2365000000, 3000, 129500), Audio, HeaderExtension()}, "130", "234"},
    };
    for (const TCase &Case : Cases) {
        Load(File(Case.Objects));
        EXPECT_TRUE(Info.HasTagInfo());
        EXPECT_EQ(Info.Bitrate(), Case.Bitrate);
        EXPECT_EQ(Info.Duration(), Case.Duration);
        // BPM stays empty here, and also when a WM/BeatsPerMinute dword is stored, as the next
        // test shows.
        EXPECT_EQ(Info.BPM(), "");
    }
}

TEST_F(WmaInfoTest, TagTextsOfAPlausibleStream)
{
    // The lowercase album title name is still matched, and the composer comes from the metadata
    // library inside the header extension.
    QList<QByteArray> Objects = {
        FileProperties(130000000, 3000, 64000),
        AudioStream(2, 44100, 16000, 16),
        ContentDescription("Süße: Stille", "Chor/Nord", "(c)", "Live"),
        ExtendedContent({Text("wm/albumtitle", "Lieder"), Text("WM/TrackNumber", "3"), Text("WM/Year", "2004"),
                         Text("WM/Genre", "Klassik"), Text("WM/AlbumArtist", "Ensemble"), Text("WM/PartOfSet", "2/3"),
                         Dword("WM/BeatsPerMinute", 120)}),
        HeaderExtension({MetadataLibrary({Text("WM/Composer", "Bach")})}),
    };
    Load(File(Objects));
    EXPECT_TRUE(Info.HasTagInfo());
    // A colon in the title and a slash in the artist both come back as "-".
    EXPECT_EQ(Info.Title(), "Süße- Stille");
    EXPECT_EQ(Info.Artist(), "Chor-Nord");
    EXPECT_EQ(Info.Comment(), "Live");
    EXPECT_EQ(Info.Album(), "Lieder");
    // The text "3" is padded to two digits.
    EXPECT_EQ(Info.Track(), "03");
    EXPECT_EQ(Info.Year(), "2004");
    EXPECT_EQ(Info.Genre(), "Klassik");
    EXPECT_EQ(Info.AlbumArtist(), "Ensemble");
    // Only the number before the slash of "2/3" is kept.
    EXPECT_EQ(Info.DiscNumber(), "2");
    EXPECT_EQ(Info.Composer(), "Bach");
    EXPECT_EQ(Info.BPM(), "");
    EXPECT_EQ(Info.Bitrate(), "64");
    EXPECT_EQ(Info.Duration(), "10");

    // A track number stored as a number is not read.
    Objects = PlainObjects();
    Objects.append(ExtendedContent({Dword("WM/TrackNumber", 3)}));
    Load(File(Objects));
    EXPECT_EQ(Info.Track(), "");
}

TEST_F(WmaInfoTest, AnImplausibleStreamGivesBitRateAndDurationButNoTexts)
{
    const QByteArray Tags = ContentDescription("Titel", "Autor");
    // Eight channels make the stream implausible. Bit rate and duration still come from the file
    // properties, but the content description texts are dropped.
    Load(File({FileProperties(130000000, 3000, 64000), AudioStream(8, 44100, 16000, 16), Tags, HeaderExtension()}));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Bitrate(), "64");
    EXPECT_EQ(Info.Duration(), "10");
    EXPECT_EQ(Info.Title(), "");
    EXPECT_EQ(Info.Artist(), "");

    // Without a header extension the stream values are not complete either.
    Load(File({FileProperties(130000000, 3000, 64000), AudioStream(2, 44100, 16000, 16), Tags}));
    // The bit rate falls to "0", while the duration, which needs only the file properties, stays
    // "10".
    EXPECT_EQ(Info.Bitrate(), "0");
    EXPECT_EQ(Info.Duration(), "10");
    EXPECT_EQ(Info.Title(), "");
}

TEST_F(WmaInfoTest, FilesThatAreNoWmaStillGetZeroesAndTagInfo)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        const char *Duration;
    };
    QList<QByteArray> ZeroSized = PlainObjects();
    // Inserts a codec list object that claims size 0 at index 1, right after the file properties.
    ZeroSized.insert(1, ObjectSized(CCodecList, 0, {}));
    const TCase Cases[] = {
        {"notes.wma", "no audio\n", "0"},
        {"empty.wma", {}, "0"},
        // The walk ends at the object of size 0, after the file properties.
        {"zero-size-object.wma", File(ZeroSized), "10"},
        // Read only when named .wma.
        {"song.asf", File(PlainObjects()), "0"},
    };
    for (const TCase &Case : Cases) {
        Load(Case.Bytes, Case.Name);
        // HasTagInfo is true for every file that exists, whether or not it reads as WMA.
        EXPECT_TRUE(Info.HasTagInfo()) << Case.Name;
        EXPECT_EQ(Info.Bitrate(), "0") << Case.Name;
        EXPECT_EQ(Info.Duration(), Case.Duration) << Case.Name;
        EXPECT_EQ(Info.Title(), "") << Case.Name;
        EXPECT_EQ(Info.Track(), "") << Case.Name;
    }

    // A file that does not exist gives nothing.
    Info.LoadFromFile(Dir.filePath(QStringLiteral("missing.wma")));
    // Only a missing file leaves HasTagInfo false and the bit rate empty rather than "0".
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.Bitrate(), "");
}

TEST_F(WmaInfoTest, FfmpegFile)
{
    Info.LoadFromFile(MediaFixture("audio/tagged.wma"));
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.Title(), "Süße Stille");
    EXPECT_EQ(Info.Artist(), "Chor- Nord-Süd");
    EXPECT_EQ(Info.Album(), "Lieder");
    EXPECT_EQ(Info.Track(), "03");
    // No stream bit rates: the file's maximum of 32 kbit/s; 1.024 s after the 3.1 s preroll.
    EXPECT_EQ(Info.Bitrate(), "32");
    EXPECT_EQ(Info.Duration(), "1");
    EXPECT_EQ(Info.Year(), "");
}

} // namespace
