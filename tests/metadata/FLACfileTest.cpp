/*
 * Tests TFLACfile against FLAC files built byte by byte with the FlacFixture helpers and read from
 * memory through a QBuffer. The cases cover stream-information fields at the edges of their packed
 * widths, the validity rule, how Vorbis comments map to tag fields, picture block fields and
 * positions, bit-rate rounding, inputs that are not FLAC, damaged lengths, and the limit on the
 * number of blocks read.
 */
#include "FLACfile.h"

#include "FlacFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace FlacFixture;

namespace {

// The bytes are copied so the QBuffer can wrap a non-const array; AResult, when given, gets
// ReadFromDevice's own return, which lets tests check it apart from Valid().
TFLACfile Read(const QByteArray &ABytes, bool *AResult = nullptr)
{
    QByteArray Bytes = ABytes;
    QBuffer Buffer(&Bytes);
    EXPECT_TRUE(Buffer.open(QIODevice::ReadOnly));
    TFLACfile Flac;
    const bool Result = Flac.ReadFromDevice(Buffer);
    if (AResult)
        *AResult = Result;
    return Flac;
}

TEST(FLACfileTest, StreamInformation)
{
    bool Result = false;
    const TFLACfile Flac = Read(TenSeconds(), &Result);
    EXPECT_TRUE(Result);
    EXPECT_TRUE(Flac.Valid());
    EXPECT_EQ(Flac.SampleRate(), 44100);
    EXPECT_EQ(Flac.Channels(), 2);
    EXPECT_EQ(Flac.BitsPerSample(), 16);
    EXPECT_EQ(Flac.Samples(), 441000);
    EXPECT_DOUBLE_EQ(Flac.Duration(), 10.0);
    // The expected size is the "fLaC" marker, a 4-byte block header, 34 bytes of stream
    // information and the 10,000 bytes after the last block.
    EXPECT_EQ(Flac.FileSize(), 4 + 4 + 34 + 10000);
    // 10,000 bytes in 10 s: 8 kbit/s.
    EXPECT_EQ(Flac.BitRate(), 8);
    const TFLAC_MD5 Md5 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(Flac.MD5Signature(), Md5);
    ASSERT_EQ(Flac.NumBlocks(), 1);
    EXPECT_EQ(Flac.BlockTable()[0].BlockType, 0);
    // Blocks are recorded from their header: position 4, just after the marker, and size 38,
    // header included.
    EXPECT_EQ(Flac.BlockTable()[0].BlockPos, 4);
    EXPECT_EQ(Flac.BlockTable()[0].BlockSize, 38);
    // With no Vorbis comment block, the vendor stays empty.
    EXPECT_EQ(Flac.Vendor(), "");
    EXPECT_EQ(Flac.NumPictures(), 0);
}

TEST(FLACfileTest, PackedValuesAtTheirLimits)
{
    struct TCase {
        uint32_t Rate;
        int Channels;
        int Bits;
        uint64_t Samples;
        double Duration;
    };
    // Worked values: 2^32 samples at 65536 Hz last 65536 s; 0xF00000001 samples are 15 · 2^32 + 1,
    // that is 983040 s plus one sample. The third case holds the largest rate, channel count and
    // sample width, and zero samples give a duration of zero.
    const TCase Cases[] = {
        // The low four bits of byte 13 are bits 35 to 32 of the sample count.
        {65536, 2, 16, uint64_t(1) << 32, 65536.0},
        {65536, 1, 4, 0xF00000001ULL, 983040.0 + 1.0 / 65536},
        {1048575, 8, 32, 1048575, 1.0},
        {8000, 1, 8, 0, 0.0},
    };
    for (const TCase &Case : Cases) {
        const TFLACfile Flac =
            Read(File({Block(fbStreamInfo, StreamInfo(Case.Rate, Case.Channels, Case.Bits, Case.Samples), true)}, 100));
        EXPECT_EQ(Flac.SampleRate(), int(Case.Rate));
        EXPECT_EQ(Flac.Channels(), Case.Channels);
        EXPECT_EQ(Flac.BitsPerSample(), Case.Bits);
        EXPECT_EQ(Flac.Samples(), int64_t(Case.Samples));
        EXPECT_DOUBLE_EQ(Flac.Duration(), Case.Duration);
    }
}

TEST(FLACfileTest, ValidFromChannelsRateMoreThanATenthOfASecondAndFourBits)
{
    struct TCase {
        uint32_t Rate;
        int Bits;
        uint64_t Samples;
        bool Valid;
    };
    // The cases fix the rule: the rate must not be zero, the duration must exceed 0.1 s and there
    // must be at least 4 bits per sample. 4410 samples at 44100 Hz are exactly 0.1 s and fail,
    // while 1 sample at 1 Hz is 1 s and passes.
    const TCase Cases[] = {
        {44100, 16, 4410, false}, // exactly 0.1 s
        {44100, 16, 4411, true},  {44100, 4, 441000, true}, {44100, 3, 441000, false},
        {0, 16, 441000, false},   {1, 16, 1, true},
    };
    for (const TCase &Case : Cases) {
        const TFLACfile Flac =
            Read(File({Block(fbStreamInfo, StreamInfo(Case.Rate, 2, Case.Bits, Case.Samples), true)}, 100));
        EXPECT_EQ(Flac.Valid(), Case.Valid) << Case.Rate << " " << Case.Bits << " " << Case.Samples;
    }
}

TEST(FLACfileTest, VorbisCommentLaterNamesWinUnlistedNamesGoToTheExtraTags)
{
    // Names match regardless of case ("album", "Date"), and a leading space before TITLE still
    // matches while the value is trimmed. A space before "=" makes the name unlisted, and
    // "COMMENT=a=b" splits at the first "=".
    const TFLACfile Flac = Read(TenSeconds(
        {Block(fbVorbisComment,
               VorbisComment("reference libFLAC 1.4.2 20221022",
                             {"ARTIST=Erste", "ARTIST=Zweite", "album=Lieder",
                              " TITLE=  S\xC3\xBC\xC3\x9F"
                              "e Stille \t",
                              "TRACKNUMBER=3/12", "Date=2004-05-01", "GENRE=Klassik", "COMMENT=a=b",
                              "ALBUMARTIST=Ensemble", "COMPOSER=Bach", "DISCNUMBER=2/3", "MOOD=ruhig",
                              "TITLE =Kein Titel", "ohne Gleichheitszeichen", "REPLAYGAIN_TRACK_GAIN=-1.00 dB"}),
               true)}));
    EXPECT_EQ(Flac.Vendor(), "reference libFLAC 1.4.2 20221022");
    EXPECT_EQ(Flac.Artist(), "Zweite");
    EXPECT_EQ(Flac.Album(), "Lieder");
    EXPECT_EQ(Flac.Title(), "Süße Stille");
    EXPECT_EQ(Flac.Track(), "3/12");
    EXPECT_EQ(Flac.Date(), "2004-05-01");
    EXPECT_EQ(Flac.Genre(), "Klassik");
    EXPECT_EQ(Flac.Comment(), "a=b");
    EXPECT_EQ(Flac.AlbumArtist(), "Ensemble");
    EXPECT_EQ(Flac.Composer(), "Bach");
    EXPECT_EQ(Flac.DiscNumber(), "2/3");
    // Unlisted entries are joined in file order with QChar(0) between them; "ohne
    // Gleichheitszeichen" has no "=" and shows up nowhere, since the vendor is already set.
    EXPECT_EQ(Flac.ExtraTag(), QStringLiteral("MOOD=ruhig") + QChar(0) + QStringLiteral("TITLE =Kein Titel") +
                                   QChar(0) + QStringLiteral("REPLAYGAIN_TRACK_GAIN=-1.00 dB"));

    // A vendor string that is empty gives way to the first string without "=".
    const TFLACfile NoVendor = Read(
        TenSeconds({Block(fbVorbisComment, VorbisComment("", {"ARTIST=A", "erster Text", "zweiter Text"}), true)}));
    EXPECT_EQ(NoVendor.Vendor(), "erster Text");
    EXPECT_EQ(NoVendor.Artist(), "A");
}

TEST(FLACfileTest, PictureFieldsWithoutTheData)
{
    const TFLACfile Flac =
        Read(TenSeconds({Block(fbPadding, QByteArray(10, '\0'), false),
                         Block(fbPicture, Picture(3, "image/png", "Bild \xC3\xBC", 8, 6, 24, 0, 100), true)}));
    ASSERT_EQ(Flac.NumPictures(), 1);
    const TPictureTag &Tag = Flac.PictureTags()[0];
    EXPECT_EQ(Tag.PicType, 3u);
    EXPECT_EQ(Tag.MIME, "image/png");
    EXPECT_EQ(Tag.Description, "Bild ü");
    EXPECT_EQ(Tag.PicWidth, 8u);
    EXPECT_EQ(Tag.PicHeight, 6u);
    EXPECT_EQ(Tag.BitsPerPixel, 24u);
    EXPECT_EQ(Tag.Colors, 0u);
    EXPECT_EQ(Tag.Datalen, 100u);
    // "fLaC", stream information 38, padding 14, the picture's block header 4 and its fields: type 4,
    // MIME 4 + 9, description 4 + 7, five numbers 20.
    EXPECT_EQ(Tag.DataPos, 4 + 38 + 14 + 4 + 48);
    // BlockNumber is the index in the block table: 0 stream information, 1 padding, 2 picture.
    EXPECT_EQ(Tag.BlockNumber, 2);
    ASSERT_EQ(Flac.NumBlocks(), 3);
    EXPECT_EQ(Flac.BlockTable()[2].BlockType, 6);
    EXPECT_EQ(Flac.BlockTable()[2].BlockPos, 4 + 38 + 14);
    // The block size counts the 100 image bytes, although the tag keeps only their position and
    // length.
    EXPECT_EQ(Flac.BlockTable()[2].BlockSize, 4 + 48 + 100);
}

TEST(FLACfileTest, BitRateCountsTheBytesAfterTheLastBlockRoundedHalfToEvenInSixteenBits)
{
    struct TCase {
        QList<QByteArray> Blocks;
        int64_t AudioBytes;
        int BitRate;
    };
    const QByteArray TenSecondsInfo = StreamInfo(44100, 2, 16, 441000);
    // The bit rate is audio bytes × 8 / seconds / 1000: 50000 bytes in 10 s give 40. 3125 bytes
    // give 2.5 and round down to 2, and 4375 bytes give 3.5 and round up to 4, so halves go to the
    // even number. 65544 mod 65536 leaves 8.
    const TCase Cases[] = {
        // A 100 KB picture and padding before the audio do not count.
        {{Block(fbStreamInfo, TenSecondsInfo, false),
          Block(fbPicture, Picture(3, "image/jpeg", "", 1, 1, 24, 0, 102400), false),
          Block(fbPadding, QByteArray(1000, '\0'), true)},
         50000,
         40},
        {{Block(fbStreamInfo, TenSecondsInfo, true)}, 3125, 2}, // 2.5
        {{Block(fbStreamInfo, TenSecondsInfo, true)}, 4375, 4}, // 3.5
        {{Block(fbStreamInfo, TenSecondsInfo, true)}, 0, 0},
        // 1,024,125 bytes in 0.125 s are 65,544 kbit/s, kept to 16 bits.
        {{Block(fbStreamInfo, StreamInfo(65536, 2, 16, 8192), true)}, 1024125, 8},
        // A last block that runs past the end of the file leaves no audio.
        {{Block(fbStreamInfo, TenSecondsInfo, false), Block(fbPadding, QByteArray(10, '\0'), true, 5000)}, 0, 0},
        // Without a block marked last the audio's first bytes are read as a block header (here one marked
        // last, running past the file).
        {{Block(fbStreamInfo, TenSecondsInfo, false)}, 100, 0},
    };
    for (const TCase &Case : Cases) {
        const TFLACfile Flac = Read(File(Case.Blocks, Case.AudioBytes));
        EXPECT_EQ(Flac.BitRate(), Case.BitRate) << Case.AudioBytes;
        // None of these audio layouts makes the stream information invalid.
        EXPECT_TRUE(Flac.Valid());
    }
}

TEST(FLACfileTest, FilesThatAreNoFlac)
{
    // The inputs are nothing, a marker cut short, a tag header starting with "ID3" in front of an
    // otherwise good file (so the marker must come first), and plain text.
    for (const QByteArray &Bytes :
         {QByteArray(), QByteArray("fLa"),
          QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') + TenSeconds(),
          QByteArray("no audio\n")}) {
        bool Result = true;
        const TFLACfile Flac = Read(Bytes, &Result);
        EXPECT_FALSE(Result);
        EXPECT_FALSE(Flac.Valid());
        // A failed read leaves no blocks behind.
        EXPECT_EQ(Flac.NumBlocks(), 0);
    }
    TFLACfile Flac;
    EXPECT_FALSE(Flac.ReadFromFile(QStringLiteral("/nonexistent/song.flac")));
}

TEST(FLACfileTest, DamagedBlocksAreReadAsFarAsTheyHold)
{
    const QByteArray Info = StreamInfo(44100, 2, 16, 441000);
    // Stream information cut short by its block or by the file.
    EXPECT_FALSE(Read(File({Block(fbStreamInfo, Info.left(20), true)}, 100)).Valid());
    // The fourth Block argument overrides the header's length, which here claims 34 bytes while
    // the file ends after 20.
    EXPECT_FALSE(Read(File({Block(fbStreamInfo, Info.left(20), true, 34)}, 0)).Valid());

    // A comment count of 2^32 - 1 over one comment.
    const TFLACfile Counted =
        Read(TenSeconds({Block(fbVorbisComment, VorbisComment("v", {"ARTIST=A"}, 0xFFFFFFFF), true)}));
    EXPECT_EQ(Counted.Artist(), "A");

    // Lengths beyond the block are not read, not even from the audio after it.
    QByteArray Long = VorbisComment("v", {"ARTIST=A", "TITLE=T"});
    // The length in front of "TITLE=T" is replaced by one far beyond the end of the block.
    Long.replace(Long.indexOf("TITLE") - 4, 4, QByteArray("\x00\x10\x00\x00", 4));
    const TFLACfile Cut = Read(TenSeconds({Block(fbVorbisComment, Long, true)}));
    EXPECT_EQ(Cut.Artist(), "A");
    // The oversized entry is dropped altogether, from both Title and the extra tags, while the
    // ARTIST before it is kept.
    EXPECT_EQ(Cut.Title(), "");
    EXPECT_EQ(Cut.ExtraTag(), "");
    EXPECT_TRUE(Cut.Valid());
    QByteArray HugeVendor = VorbisComment("v", {"ARTIST=A"});
    // With the vendor length past the block, no comment is read either, since the comments follow
    // the vendor.
    HugeVendor.replace(0, 4, QByteArray("\xF0\xFF\xFF\xFF", 4));
    const TFLACfile NoVendor = Read(TenSeconds({Block(fbVorbisComment, HugeVendor, true)}));
    EXPECT_EQ(NoVendor.Vendor(), "");
    EXPECT_EQ(NoVendor.Artist(), "");

    QByteArray HugeMime = Picture(3, "image/png", "", 1, 1, 24, 0, 10);
    // The MIME length sits after the 4-byte picture type; when it is too large the picture is
    // dropped, but its block still counts in the table.
    HugeMime.replace(4, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    const TFLACfile NoPicture = Read(TenSeconds({Block(fbPicture, HugeMime, true)}));
    EXPECT_EQ(NoPicture.NumPictures(), 0);
    EXPECT_EQ(NoPicture.NumBlocks(), 2);
}

TEST(FLACfileTest, BlockWalkEndsAfterAHundredThousandBlocks)
{
    QList<QByteArray> Blocks = {Block(fbStreamInfo, StreamInfo(44100, 2, 16, 441000), false)};
    const QByteArray Empty = Block(fbPadding, {}, false);
    // 150,000 empty padding blocks follow, none marked last; the walk stops at 100,000 entries
    // (stream information included), and the file still reads as valid.
    for (int I = 0; I < 150000; ++I)
        Blocks.append(Empty);
    const TFLACfile Flac = Read(File(Blocks, 0));
    EXPECT_EQ(Flac.NumBlocks(), 100000);
    EXPECT_TRUE(Flac.Valid());
}

} // namespace
