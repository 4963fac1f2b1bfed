#include "Mp3FileUtils.h"

#include "MediaFixtures.h"
#include "Mp3Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Mp3Fixtures;

namespace {

// Bytes behind a device for the readers.
class TBytes {
public:
    explicit TBytes(const QByteArray &ABytes) : FBytes(ABytes)
    {
        FBuffer.setBuffer(&FBytes);
        FBuffer.open(QIODevice::ReadOnly);
    }
    QIODevice &Device() { return FBuffer; }

private:
    QByteArray FBytes;
    QBuffer FBuffer;
};

// A device of any size that holds zeros except where bytes are placed; for files of several GiB.
class TSparseDevice final : public QIODevice {
public:
    TSparseDevice(qint64 ASize, std::map<qint64, QByteArray> APatches) : FSize(ASize), FPatches(std::move(APatches))
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return FSize; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *AData, qint64 AMaxSize) override
    {
        const qint64 Count = std::min(AMaxSize, FSize - pos());
        std::fill(AData, AData + Count, '\0');
        for (const auto &[At, Bytes] : FPatches)
            for (qint64 I = 0; I < Bytes.size(); ++I)
                if (At + I >= pos() && At + I < pos() + Count)
                    AData[At + I - pos()] = Bytes[I];
        return Count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 FSize;
    std::map<qint64, QByteArray> FPatches;
};

TMP3Error ReadV1(const QByteArray &ABytes, TID3v1Tag &ATag)
{
    TBytes Bytes(ABytes);
    return ATag.ReadFromStream(Bytes.Device());
}

TMP3Error ReadV2(const QByteArray &ABytes, TID3v2Tag &ATag)
{
    TBytes Bytes(ABytes);
    return ATag.ReadFromStream(Bytes.Device());
}

TMP3Error ReadMpeg(const QByteArray &ABytes, TMpegInfo &AInfo)
{
    TBytes Bytes(ABytes);
    return AInfo.LoadFromStream(Bytes.Device());
}

const QByteArray CAudio(1000, '\x55');

// ---- ID3v1 ----

TEST(ID3v1TagTest, Version11HoldsTheTrackInTheComment)
{
    TID3v1Tag Tag;
    ASSERT_EQ(ReadV1(CAudio + Id3v1("Titel", "Interpret", "Album", "2004", "Kommentar", 7, 17), Tag), MP3ERR_None);
    EXPECT_TRUE(Tag.Exists());
    EXPECT_EQ(Tag.Version(), 1);
    EXPECT_EQ(Tag.Title(), "Titel");
    EXPECT_EQ(Tag.Artist(), "Interpret");
    EXPECT_EQ(Tag.Album(), "Album");
    EXPECT_EQ(Tag.Year(), "2004");
    EXPECT_EQ(Tag.Comment(), "Kommentar");
    EXPECT_EQ(Tag.Track(), "7");
    EXPECT_EQ(Tag.Genre(), "Rock");
}

TEST(ID3v1TagTest, Version10HasA30ByteCommentAndNoTrack)
{
    TID3v1Tag Tag;
    const QByteArray Comment = "123456789012345678901234567890";
    ASSERT_EQ(ReadV1(Id3v1("T", "", "", QByteArray(4, '\0'), Comment, 0, 0), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Version(), 0);
    EXPECT_EQ(Tag.Comment(), QLatin1String(Comment));
    EXPECT_EQ(Tag.Track(), "0");
    EXPECT_EQ(Tag.Year(), QString(4, QChar(0)));
    EXPECT_EQ(Tag.Genre(), "Blues");
    // A zero at byte 125 with a zero track byte is still version 1.0.
    ASSERT_EQ(ReadV1(Id3v1("T", "", "", "", "short", 0, 0), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Version(), 0);
}

TEST(ID3v1TagTest, GenresOnlyForTheFirst126Indexes)
{
    const std::pair<quint8, const char *> Cases[] = {{0, "Blues"}, {17, "Rock"}, {79, "Hard Rock"}, {125, "Dance Hall"},
                                                     {126, ""},    {147, ""},    {255, ""}};
    for (const auto &[Genre, Name] : Cases) {
        TID3v1Tag Tag;
        ASSERT_EQ(ReadV1(Id3v1("T", "", "", "", "", 1, Genre), Tag), MP3ERR_None);
        EXPECT_EQ(Tag.Genre(), QLatin1String(Name)) << int(Genre);
    }
}

TEST(ID3v1TagTest, TextsAreWindows1252TrimmedOfBlanksAndZeros)
{
    TID3v1Tag Tag;
    ASSERT_EQ(ReadV1(Id3v1("  M\xFCller \x80\x01", "", "", "", "", 0, 0), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), QStringLiteral("Müller €"));
    // Only the ends are trimmed; a zero inside stays.
    ASSERT_EQ(ReadV1(Id3v1(QByteArray("a\0b", 3), "", "", "", "", 0, 0), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), QString::fromLatin1("a\0b", 3));
}

TEST(ID3v1TagTest, MissingOrShortRecords)
{
    TID3v1Tag Tag;
    EXPECT_EQ(ReadV1(QByteArray(127, 'x'), Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV1(QByteArray(), Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV1(CAudio, Tag), ID3ERR_NoTag);
    // The record must be the last 128 bytes.
    EXPECT_EQ(ReadV1(Id3v1("T", "", "", "", "", 0, 0) + "x", Tag), ID3ERR_NoTag);
    EXPECT_FALSE(Tag.Exists());
    EXPECT_EQ(Tag.ReadFromFile(QStringLiteral("/nonexistent/a.mp3")), MP3ERR_NoFile);
}

// ---- ID3v2 ----

TEST(ID3v2TagTest, HeaderChecks)
{
    TID3v2Tag Tag;
    EXPECT_EQ(ReadV2("ID3\x03\x00", Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(QByteArray("ID3\x03\x00\x00\x00\x00", 9), Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(CAudio, Tag), ID3ERR_NoTag);
    EXPECT_EQ(Tag.ReadFromFile(QStringLiteral("/nonexistent/a.mp3")), MP3ERR_NoFile);
    for (int Version : {0, 1, 5, 255}) {
        EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(Version, QByteArray(20, '\0')), Tag), ID3ERR_Invalid_Header) << Version;
        EXPECT_FALSE(Tag.Exists());
    }
    // An empty tag is a tag.
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, QByteArray()), Tag), MP3ERR_None);
    EXPECT_TRUE(Tag.Exists());
    EXPECT_TRUE(Tag.Frames().empty());
}

TEST(ID3v2TagTest, FramesUntilPadding)
{
    const QByteArray Body = Frame(3, "TIT2", Text(0, "Titel")) + Frame(3, "TPE1", Text(0, "Interpret")) +
                            Frame(3, "TXXX", Text(0, "anderes")) + QByteArray(100, '\0');
    TID3v2Tag Tag;
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Body) + CAudio, Tag), MP3ERR_None);
    ASSERT_EQ(Tag.Frames().size(), 3u);
    EXPECT_EQ(Tag.Frames()[2]->IDString(), "TXXX");
    EXPECT_EQ(Tag.Frames()[0]->ID(), IDv2_TITEL);
    EXPECT_EQ(Tag.Frames()[2]->ID(), IDv2_UNKNOWN);
    EXPECT_EQ(Tag.Title(), "Titel");
    EXPECT_EQ(Tag.Artist(), "Interpret");
    EXPECT_EQ(Tag.Album(), "");
    EXPECT_EQ(Tag.PaddingSize(), 100);
    EXPECT_EQ(Tag.TagSize(), 10 + Body.size());
    // Anything that is no frame ID ends the frames: what follows is taken as padding.
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, "junk" + Frame(3, "TIT2", Text(0, "Titel"))), Tag), MP3ERR_None);
    EXPECT_TRUE(Tag.Frames().empty());
    // Fewer bytes than an ID at the end are ignored.
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Frame(3, "TIT2", Text(0, "Titel")) + "TP"), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Frames().size(), 1u);
}

TEST(ID3v2TagTest, TheFirstFrameOfAKindCounts)
{
    const QByteArray Body = Frame(3, "TIT2", Text(0, "Eins"), 0x80) + Frame(3, "TIT2", Text(0, "Zwei")) +
                            Frame(3, "TPE1", Text(0, "Interpret"));
    TID3v2Tag Tag;
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Body), Tag), MP3ERR_None);
    // The compressed title reads empty and hides the second one; the frames after it are read.
    EXPECT_EQ(Tag.Title(), "");
    EXPECT_EQ(Tag.Artist(), "Interpret");
}

TEST(ID3v2TagTest, FrameKindsByVersion)
{
    struct TCase {
        int Version;
        std::vector<const char *> IDs;
    };
    const TCase Cases[] = {
        {2, {"TP1", "TT2", "TAL", "TYE", "TCO", "TRK", "TCM", "TP2", "TPA"}},
        {3, {"TPE1", "TIT2", "TALB", "TYER", "TCON", "TRCK", "TCOM", "TPE2", "TPOS"}},
        {4, {"TPE1", "TIT2", "TALB", "TDRC", "TCON", "TRCK", "TCOM", "TPE2", "TPOS"}},
    };
    const char *Values[] = {"Artist", "Title", "Album", "2004-05-01", "Metal", "3/12", "Composer", "Band", "1/2"};
    for (const TCase &Case : Cases) {
        QByteArray Body;
        for (std::size_t I = 0; I < Case.IDs.size(); ++I)
            Body += Frame(Case.Version, Case.IDs[I], Text(0, QLatin1String(Values[I])));
        TID3v2Tag Tag;
        ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(Case.Version, Body), Tag), MP3ERR_None) << Case.Version;
        EXPECT_EQ(Tag.Version().Major, Case.Version);
        EXPECT_EQ(Tag.Artist(), "Artist") << Case.Version;
        EXPECT_EQ(Tag.Title(), "Title") << Case.Version;
        EXPECT_EQ(Tag.Album(), "Album") << Case.Version;
        EXPECT_EQ(Tag.Year(), "2004-05-01") << Case.Version;
        EXPECT_EQ(Tag.Genre(), "Metal") << Case.Version;
        EXPECT_EQ(Tag.Track(), "3/12") << Case.Version;
        EXPECT_EQ(Tag.Composer(), "Composer") << Case.Version;
        EXPECT_EQ(Tag.AlbumArtist(), "Band") << Case.Version;
        EXPECT_EQ(Tag.DiscNumber(), "1/2") << Case.Version;
    }
    // The year of version 2.4 is TDRC only, of 2.3 TYER only.
    TID3v2Tag Tag;
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(4, Frame(4, "TYER", Text(0, "1999"))), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Year(), "");
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Frame(3, "TDRC", Text(0, "1999"))), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Year(), "");
}

TEST(ID3v2TagTest, GenreNumbersInParentheses)
{
    const std::pair<const char *, const char *> Cases[] = {
        {"(17)", "Rock"},
        {"(17)Rock", "Rock"},
        {"Metal", "Metal"},
        {"(RX)", "(RX)"},
        {"(CR)", "(CR)"},
        {"(0)", "Blues"},
        {"(67)", "Psychadelic"},
        {"(92)", "Progessive Rock"},
        {"(144)", "Trash Metal"},
        {"(147)", "Synthpop"},
        {"(148)", "(148)"},
        {"(255)", "(255)"},
        {"(273)", "Rock"}, // 273 modulo 256
        {"(-1)", "(-1)"},
        {"(99999999999)", "(99999999999)"},
        {"17", "17"},
        {")17(", ")17("},
        {"Pop (13)", "Pop"},
    };
    for (const auto &[Stored, Expected] : Cases) {
        TID3v2Tag Tag;
        ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Frame(3, "TCON", Text(0, QLatin1String(Stored)))), Tag), MP3ERR_None);
        EXPECT_EQ(Tag.Genre(), QLatin1String(Expected)) << Stored;
    }
    EXPECT_EQ(GenreName(79), "Hard Rock");
    EXPECT_EQ(GenreName(125), "Dance Hall");
    EXPECT_EQ(GenreName(148), "");
}

TEST(ID3v2TagTest, TheCommentIsTheFirstWithoutDescription)
{
    const QByteArray Body = Frame(3, "COMM", Comment(0, "iTunNORM", " 00000A2B 000009C5")) +
                            Frame(3, "COMM", Comment(1, "", "Hallo")) + Frame(3, "COMM", Comment(0, "", "später"));
    TID3v2Tag Tag;
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Body), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Comment(), "Hallo");
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(2, Frame(2, "COM", Comment(0, "", "alt"))), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Comment(), "alt");
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Frame(3, "COMM", Comment(0, "x", "y"))), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Comment(), "");
}

TEST(ID3v2TagTest, SizesBeyondTheDataRejectTheTag)
{
    TID3v2Tag Tag;
    const QByteArray Title = Frame(3, "TIT2", Text(0, "Titel"));
    // The body runs past the end of the file.
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(3, Title).chopped(1), Tag), MP3ERR_FOpenR);
    EXPECT_EQ(ReadV2(QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + Title, Tag), MP3ERR_FOpenR);
    // A frame longer than what is left of the body, also when the file goes on.
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(3, Title.chopped(1)) + CAudio, Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(3, QByteArray("TIT2\xFF\xFF\xFF\xFF\x00\x00", 10)) + CAudio, Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(2, QByteArray("TT2\xFF\xFF\xFF", 6)) + CAudio, Tag), MP3ERR_SRead);
}

TEST(ID3v2TagTest, ExtendedHeadersAreSkippedByTheirVersionsSize)
{
    const QByteArray Title = Frame(3, "TIT2", Text(0, "Titel"));
    TID3v2Tag Tag;
    // Version 2.3: the size counts the 6 bytes after the size field.
    const QByteArray V3 = QByteArray("\x00\x00\x00\x06", 4) + QByteArray(6, '\x01');
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, V3 + Title, 0x40), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), "Titel");
    // Version 2.4: 7 bits per byte, counting the size field too.
    const QByteArray Title4 = Frame(4, "TIT2", Text(0, "Titel"));
    const QByteArray V4 = SyncSafe(6) + QByteArray("\x01\x00", 2);
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(4, V4 + Title4, 0x40), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), "Titel");
    // Smaller than its size field, or longer than the body: the tag is rejected.
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(4, SyncSafe(3) + Title4, 0x40), Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(4, SyncSafe(0) + Title4, 0x40), Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(4, SyncSafe(4 + Title4.size() + 1) + Title4, 0x40) + CAudio, Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(3, BigEndian(0xFFFFFFFF) + Title, 0x40) + CAudio, Tag), MP3ERR_SRead);
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(3, QByteArray(2, '\0'), 0x40) + CAudio, Tag), MP3ERR_SRead);
    // A size that fits exactly leaves an empty body.
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(4, SyncSafe(4 + Title4.size()) + Title4, 0x40), Tag), MP3ERR_None);
    EXPECT_TRUE(Tag.Frames().empty());
}

TEST(ID3v2TagTest, TagUnsynchronisationForVersions22And23Only)
{
    // "aÿb" whose FF got a zero inserted, in a frame whose stored size counts the restored bytes.
    const QByteArray Restored = Frame(3, "TIT2",
                                      QByteArray("\x00"
                                                 "a\xFF"
                                                 "b",
                                                 4));
    QByteArray Stored = Restored;
    Stored.insert(Stored.indexOf('\xFF') + 1, '\0');
    TID3v2Tag Tag;
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Stored, 0x80), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), QStringLiteral("aÿb"));
    const QByteArray Stored2 = Frame(2, "TT2",
                                     QByteArray("\x00"
                                                "a\xFF"
                                                "b",
                                                4))
                                   .replace("\xFF", QByteArray("\xFF\x00", 2));
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(2, Stored2, 0x80), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), QStringLiteral("aÿb"));
    // Version 2.4 takes the frame's flag, not the tag's.
    const QByteArray Frame4 = Frame(4, "TIT2",
                                    QByteArray("\x00"
                                               "a\xFF\x00"
                                               "b",
                                               5));
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(4, Frame4, 0x80), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.Title(), QString::fromLatin1("a\xFF\0b", 4));
}

TEST(ID3v2TagTest, FooterAndCompressedVersion22Tags)
{
    TID3v2Tag Tag;
    const QByteArray Body = Frame(4, "TIT2", Text(0, "Titel"));
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(4, Body, 0x10) + "3DI" + QByteArray(7, '\0'), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.TagSize(), 20 + Body.size());
    EXPECT_EQ(Tag.Title(), "Titel");
    // The footer flag means nothing before version 2.4.
    ASSERT_EQ(ReadV2(Mp3Fixtures::Tag(3, Frame(3, "TIT2", Text(0, "Titel")), 0x10), Tag), MP3ERR_None);
    EXPECT_EQ(Tag.TagSize(), 10 + 16);
    // Version 2.2 had a compression flag that no reader understood.
    EXPECT_EQ(ReadV2(Mp3Fixtures::Tag(2, Frame(2, "TT2", Text(0, "Titel")), 0x40), Tag), ID3ERR_Compression);
    EXPECT_TRUE(Tag.Frames().empty());
}

// ---- MPEG audio frames ----

TEST(MpegFrameHeaderTest, BitRatesSampleRatesAndLengths)
{
    struct TCase {
        quint8 B1, B2, B3;
        int Version, Layer, Bitrate, Samplerate, Length;
    };
    const TCase Cases[] = {
        {0xFB, 0x90, 0x00, 1, 3, 128, 44100, 417}, // MPEG-1 Layer III
        {0xFB, 0x92, 0x00, 1, 3, 128, 44100, 418}, // with padding
        {0xFB, 0xE4, 0x00, 1, 3, 320, 48000, 960}, // 144000 * 320 / 48000
        {0xFA, 0x18, 0x00, 1, 3, 32, 32000, 144},  // with CRC
        {0xF3, 0x80, 0x00, 2, 3, 64, 22050, 208},  // MPEG-2 Layer III: 72000 * 64 / 22050
        {0xF3, 0x82, 0x00, 2, 3, 64, 22050, 209},   {0xE3, 0x88, 0x00, 3, 3, 64, 8000, 576}, // MPEG-2.5
        {0xFD, 0x40, 0x00, 1, 2, 64, 44100, 208},                                            // MPEG-1 Layer II
        {0xF5, 0xE0, 0x00, 2, 2, 160, 22050, 1044}, // MPEG-2 Layer II: 144000 * 160 / 22050
        {0xFF, 0x10, 0x00, 1, 1, 32, 44100, 32},    // Layer I: (12000 * 32 / 44100) * 4
        {0xFF, 0x12, 0x00, 1, 1, 32, 44100, 36},    {0xF7, 0xE4, 0x00, 2, 1, 256, 24000, 512}, // MPEG-2 Layer I
    };
    for (const TCase &Case : Cases) {
        const QByteArray Bytes = MpegHeader(Case.B1, Case.B2, Case.B3);
        const TMpegFrameHeader H = ParseMpegFrameHeader(reinterpret_cast<const quint8 *>(Bytes.constData()));
        EXPECT_TRUE(H.valid) << Bytes.toHex().constData();
        EXPECT_EQ(H.version, Case.Version) << Bytes.toHex().constData();
        EXPECT_EQ(H.layer, Case.Layer) << Bytes.toHex().constData();
        EXPECT_EQ(H.bitrate, Case.Bitrate) << Bytes.toHex().constData();
        EXPECT_EQ(H.samplerate, Case.Samplerate) << Bytes.toHex().constData();
        EXPECT_EQ(H.framelength, Case.Length) << Bytes.toHex().constData();
    }
    const QByteArray Fields =
        MpegHeader(0xFA, 0x90, 0x6D); // joint stereo, extension 2, copyright, original, emphasis 1
    const TMpegFrameHeader H = ParseMpegFrameHeader(reinterpret_cast<const quint8 *>(Fields.constData()));
    EXPECT_TRUE(H.protection);
    EXPECT_EQ(H.channelmode, 1);
    EXPECT_EQ(H.modeextension, 2);
    EXPECT_TRUE(H.copyright);
    EXPECT_TRUE(H.original);
    EXPECT_EQ(H.emphasis, 1);
}

TEST(MpegFrameHeaderTest, InvalidHeaders)
{
    const QByteArray Cases[] = {
        MpegHeader(0xDB, 0x90, 0x00).replace(0, 1, "\xFF"), // second byte below E0
        QByteArray("\xFE\xFB\x90\x00", 4),                  // no sync
        MpegHeader(0xEB, 0x90, 0x00),                       // reserved version
        MpegHeader(0xF9, 0x90, 0x00),                       // reserved layer
        MpegHeader(0xFB, 0xF0, 0x00),                       // bit-rate index 15
        MpegHeader(0xFB, 0x9C, 0x00),                       // sample-rate index 3
        MpegHeader(0xFB, 0x00, 0x00),                       // free format without padding: length 0
        // Layer II: 32, 48, 56 and 80 kbit/s only in single channel, 224 to 384 never in it.
        MpegHeader(0xFD, 0x10, 0x00),
        MpegHeader(0xFD, 0x20, 0x40),
        MpegHeader(0xFD, 0x30, 0x80),
        MpegHeader(0xFD, 0x50, 0x00),
        MpegHeader(0xFD, 0xB0, 0xC0),
        MpegHeader(0xFD, 0xE0, 0xC0),
    };
    for (const QByteArray &Bytes : Cases)
        EXPECT_FALSE(ParseMpegFrameHeader(reinterpret_cast<const quint8 *>(Bytes.constData())).valid)
            << Bytes.toHex().constData();
    const QByteArray Mono32 = MpegHeader(0xFD, 0x10, 0xC0);
    EXPECT_TRUE(ParseMpegFrameHeader(reinterpret_cast<const quint8 *>(Mono32.constData())).valid);
    const QByteArray Stereo224 = MpegHeader(0xFD, 0xB0, 0x00);
    EXPECT_TRUE(ParseMpegFrameHeader(reinterpret_cast<const quint8 *>(Stereo224.constData())).valid);
}

// Three frames of 128 kbit/s at AAt, padded with zeros to ASize bytes.
QByteArray CbrFile(qint64 AAt, qint64 ASize, const QByteArray &AFront = QByteArray())
{
    QByteArray Bytes = AFront.leftJustified(AAt, '\0');
    Bytes += Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128(true) + Mpeg1Layer3Frame128();
    return Bytes.leftJustified(ASize, '\0');
}

TEST(MpegInfoTest, ConstantBitRate)
{
    TMpegInfo Info;
    ASSERT_EQ(ReadMpeg(CbrFile(0, 4000000), Info), MP3ERR_None);
    EXPECT_TRUE(Info.Fvalid);
    EXPECT_FALSE(Info.Fvbr);
    EXPECT_EQ(Info.FfirstHeaderPosition, 0);
    EXPECT_EQ(Info.Fbitrate, 128);
    EXPECT_EQ(Info.Fdauer, 250);   // 4,000,000 * 8 / 128,000
    EXPECT_EQ(Info.Fframes, 9592); // 4,000,000 / 417 = 9592.3
    EXPECT_EQ(Info.Fversion, 1);
    EXPECT_EQ(Info.Flayer, 3);
    EXPECT_EQ(Info.Fsamplerate, 44100);
    EXPECT_EQ(Info.Fchannelmode, 0);
    EXPECT_EQ(Info.FFilesize, 4000000);
}

TEST(MpegInfoTest, TheFirstFrameIsFoundWhereverItLies)
{
    // Around the end of the first 512-byte window, and far behind it.
    for (qint64 At : {1, 100, 507, 508, 509, 510, 511, 512, 513, 1000, 5000}) {
        TMpegInfo Info;
        ASSERT_EQ(ReadMpeg(CbrFile(At, At + 41700), Info), MP3ERR_None) << At;
        EXPECT_EQ(Info.FfirstHeaderPosition, At);
        EXPECT_EQ(Info.Fdauer, 2) << At; // 41,700 * 8 / 128,000 = 2.6
        EXPECT_EQ(Info.Fframes, 100) << At;
    }
    // The search goes on from the device's position.
    const QByteArray File = CbrFile(0, 41700) + CbrFile(0, 41700);
    TBytes Bytes(File);
    Bytes.Device().seek(1);
    TMpegInfo Info;
    ASSERT_EQ(Info.LoadFromStream(Bytes.Device()), MP3ERR_None);
    EXPECT_EQ(Info.FfirstHeaderPosition, 41700);
}

TEST(MpegInfoTest, AHeaderNeedsTheNextFrameAndItsSync)
{
    const QByteArray Frame = Mpeg1Layer3Frame128();
    TMpegInfo Info;
    // A lone frame, or two without the sync of a third.
    EXPECT_EQ(ReadMpeg(Frame, Info), MPEGERR_NoFrame);
    EXPECT_EQ(ReadMpeg(Frame + Frame, Info), MPEGERR_NoFrame);
    EXPECT_EQ(ReadMpeg(Frame + Frame + "\xFF", Info), MPEGERR_NoFrame);
    EXPECT_EQ(ReadMpeg(Frame + Frame + QByteArray("\xFF\xDF", 2) + QByteArray(100, '\0'), Info), MPEGERR_NoFrame);
    EXPECT_EQ(ReadMpeg(Frame + QByteArray(1000, '\0'), Info), MPEGERR_NoFrame);
    // The sync after the second frame is all that is asked of the third.
    ASSERT_EQ(ReadMpeg(Frame + Frame + QByteArray("\xFF\xE0", 2), Info), MP3ERR_None);
    EXPECT_EQ(Info.Fdauer, 0);
    EXPECT_EQ(Info.Fframes, 2); // 836 / 417 = 2.005
    EXPECT_EQ(Info.Fvalid, true);
}

TEST(MpegInfoTest, FalseSyncsInsideATagAreSkipped)
{
    // A frame header inside an ID3v2 tag body, not followed by another frame.
    const QByteArray Tag = Mp3Fixtures::Tag(3, "APIC" + QByteArray(6, '\0') + Mpeg1Layer3Frame128().left(8) +
                                                   QByteArray(600, '\x11') + QByteArray("\xFF\xFB\x90\x00", 4));
    const QByteArray File = Tag + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128();
    TMpegInfo Info;
    ASSERT_EQ(ReadMpeg(File, Info), MP3ERR_None);
    EXPECT_EQ(Info.FfirstHeaderPosition, Tag.size());
}

// A first frame of 128 kbit/s, 44100 Hz, stereo, holding AVbr at AOffset.
QByteArray VbrFrame(int AOffset, const QByteArray &AVbr)
{
    QByteArray Frame = Mpeg1Layer3Frame128();
    return Frame.replace(AOffset, AVbr.size(), AVbr);
}

TEST(MpegInfoTest, XingHeaderWithAFrameCount)
{
    const QByteArray Xing = "Xing" + BigEndian(1) + BigEndian(100);
    const QByteArray File = VbrFrame(36, Xing) + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128();
    TMpegInfo Info;
    ASSERT_EQ(ReadMpeg(File.leftJustified(417 + 40000, '\0'), Info), MP3ERR_None);
    EXPECT_TRUE(Info.Fvbr);
    EXPECT_FALSE(Info.FframesCounted); // the header counts them
    EXPECT_EQ(Info.Fframes, 100);
    // 44100 * 40,000 * 8 / (100 * 1152) / 1000 = 122.5, rounded to the even 122.
    EXPECT_EQ(Info.Fbitrate, 122);
    EXPECT_EQ(Info.Fdauer, 2); // 320,000 / 122,000
    // 44100 * 40,418 * 8 / 115,200 / 1000 = 123.78
    ASSERT_EQ(ReadMpeg(File.leftJustified(417 + 40418, '\0'), Info), MP3ERR_None);
    EXPECT_EQ(Info.Fbitrate, 124);
}

TEST(MpegInfoTest, XingOffsetsByVersionAndChannels)
{
    const QByteArray Xing = "Xing" + BigEndian(1) + BigEndian(10);
    // MPEG-1 single channel at 21.
    const QByteArray Mono = Mpeg1Layer3Frame128(false, true);
    QByteArray First = Mono;
    First.replace(21, Xing.size(), Xing);
    TMpegInfo Info;
    ASSERT_EQ(ReadMpeg((First + Mono + Mono).leftJustified(417 + 4180, '\0'), Info), MP3ERR_None);
    EXPECT_TRUE(Info.Fvbr);
    EXPECT_EQ(Info.Fbitrate, 128); // 44100 * 4180 * 8 / 11520 / 1000 = 128.01
    // At the offset of the other mode it is not seen: the frame counts as constant bit rate.
    First = Mono;
    First.replace(36, Xing.size(), Xing);
    ASSERT_EQ(ReadMpeg((First + Mono + Mono).leftJustified(4180, '\0'), Info), MP3ERR_None);
    EXPECT_FALSE(Info.Fvbr);
    // MPEG-2 single channel at 13, other modes at 21; 576 samples a frame.
    for (const auto &[Mode, Offset] : {std::pair<quint8, int>{0xC0, 13}, {0x00, 21}}) {
        const QByteArray Frame = MpegHeader(0xF3, 0x80, Mode) + QByteArray(204, '\0'); // 208 bytes
        QByteArray Head = Frame;
        Head.replace(Offset, Xing.size(), Xing);
        ASSERT_EQ(ReadMpeg((Head + Frame + Frame).leftJustified(208 + 2090, '\0'), Info), MP3ERR_None);
        EXPECT_TRUE(Info.Fvbr) << Offset;
        EXPECT_EQ(Info.Fbitrate, 64) << Offset; // 22050 * 2090 * 8 / 5760 / 1000 = 64.0
    }
}

TEST(MpegInfoTest, XingWithoutAFrameCountGivesWayToTheNextFrame)
{
    const QByteArray Xing = "Xing" + BigEndian(0x0E) + BigEndian(100);
    const QByteArray File = VbrFrame(36, Xing) + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128();
    TMpegInfo Info;
    ASSERT_EQ(ReadMpeg(File.leftJustified(417 + 128000, '\0'), Info), MP3ERR_None);
    EXPECT_FALSE(Info.Fvbr);
    EXPECT_EQ(Info.FfirstHeaderPosition, 417);
    EXPECT_EQ(Info.Fbitrate, 128);
    EXPECT_EQ(Info.Fdauer, 8);
    // A count of 0 is no count either.
    const QByteArray Zero = VbrFrame(36, "Xing" + BigEndian(1) + BigEndian(0)) + Mpeg1Layer3Frame128() +
                            Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128();
    ASSERT_EQ(ReadMpeg(Zero, Info), MP3ERR_None);
    EXPECT_EQ(Info.FfirstHeaderPosition, 417);
}

TEST(MpegInfoTest, VbriHeaderNeedsNoNextFrame)
{
    QByteArray Vbri = "VBRI" + QByteArray(10, '\0') + BigEndian(200);
    const QByteArray File = VbrFrame(36, Vbri).leftJustified(417 + 80000, '\0');
    TMpegInfo Info;
    ASSERT_EQ(ReadMpeg(File, Info), MP3ERR_None);
    EXPECT_TRUE(Info.Fvbr);
    EXPECT_EQ(Info.Fframes, 200);
    // 44100 * 80,000 * 8 / (200 * 1152) / 1000 = 122.5
    EXPECT_EQ(Info.Fbitrate, 122);
    EXPECT_EQ(Info.Fdauer, 5); // 640,000 / 122,000
    // A frame count of 0 rejects the header; nothing else confirms it.
    const QByteArray None = VbrFrame(36, "VBRI" + QByteArray(14, '\0')).leftJustified(80000, '\0');
    EXPECT_EQ(ReadMpeg(None, Info), MPEGERR_NoFrame);
}

TEST(MpegInfoTest, FreeFormatHeadersGiveNoFrame)
{
    // Layer I free format with padding: 4-byte frames that confirm each other and carry no bit rate.
    const QByteArray Free = QByteArray("\xFF\xFF\x02\x00", 4).repeated(100);
    TMpegInfo Info;
    EXPECT_EQ(ReadMpeg(Free, Info), MPEGERR_NoFrame);
    EXPECT_FALSE(Info.Fvalid);
    // Layer III free format with padding is one byte long.
    EXPECT_EQ(ReadMpeg(QByteArray("\xFF\xFB\x02\x00", 4).repeated(100), Info), MPEGERR_NoFrame);
    // A real frame behind them is still found.
    ASSERT_EQ(ReadMpeg(Free + CbrFile(0, 2000), Info), MP3ERR_None);
    EXPECT_EQ(Info.FfirstHeaderPosition, 400);
    // A file lame wrote in free format.
    EXPECT_EQ(Info.LoadFromFile(MediaFixture("audio/free-format.mp3")), MPEGERR_NoFrame);
}

TEST(MpegInfoTest, ShortAndEmptyFiles)
{
    TMpegInfo Info;
    for (const QByteArray &Bytes : {QByteArray(), QByteArray("\xFF"), QByteArray("\xFF\xFB\x90", 3)})
        EXPECT_EQ(ReadMpeg(Bytes, Info), MPEGERR_NoFrame) << Bytes.size();
    EXPECT_EQ(Info.FfirstHeaderPosition, -1);
    EXPECT_EQ(Info.LoadFromFile(QStringLiteral("/nonexistent/a.mp3")), MP3ERR_NoFile);
}

TEST(MpegInfoTest, FilesBeyond4GiB)
{
    const QByteArray Three = Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128();
    TSparseDevice Cbr(5000000000, {{0, Three}});
    TMpegInfo Info;
    ASSERT_EQ(Info.LoadFromStream(Cbr), MP3ERR_None);
    EXPECT_EQ(Info.Fdauer, 312500);    // 5e9 * 8 / 128,000
    EXPECT_EQ(Info.Fframes, 11990408); // 5e9 / 417 = 11,990,407.67
    // 44100 * 4,999,999,583 * 8 / (1,000,000 * 1152) / 1000 = 1531.2499
    TSparseDevice Vbr(5000000000, {{0, VbrFrame(36, "Xing" + BigEndian(1) + BigEndian(1000000)) + Three}});
    ASSERT_EQ(Info.LoadFromStream(Vbr), MP3ERR_None);
    EXPECT_TRUE(Info.Fvbr);
    EXPECT_EQ(Info.Fbitrate, 1531);
    EXPECT_EQ(Info.Fdauer, 26126); // 39,999,996,664 / 1,531,000
}

TEST(MpegInfoTest, RatesBeyondSixteenBitsAreRejected)
{
    // One frame counted for 100 MB: far more than any bit rate a header can name.
    const QByteArray Three = Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128() + Mpeg1Layer3Frame128();
    TSparseDevice Vbr(100000000, {{0, VbrFrame(36, "Xing" + BigEndian(1) + BigEndian(1)) + Three}});
    TMpegInfo Info;
    ASSERT_EQ(Info.LoadFromStream(Vbr), MP3ERR_None);
    EXPECT_FALSE(Info.Fvbr);
    EXPECT_EQ(Info.FfirstHeaderPosition, 417);
}

QByteArray Frames(std::initializer_list<std::pair<int, int>> ARuns)
{
    QByteArray Bytes;
    for (const auto &[Index, Count] : ARuns)
        Bytes += Mpeg1Layer3Frame(Index).repeated(Count);
    return Bytes;
}

// Without a VBR header, a file whose frames vary their bit rate is timed by its frames: 1152 samples at
// 44100 Hz each, and the mean bit rate of their bytes. Where the first frame's rate holds throughout, the
// first frame's values stay.
TEST(MpegInfoTest, VariableBitRateWithoutAHeaderCountsTheFrames)
{
    // 100 frames of 64 kbit/s (208 bytes) and 100 of 256 kbit/s (835 bytes): 104,300 bytes in 5.22 s.
    const QByteArray LowThenHigh = Frames({{5, 100}, {13, 100}});
    // 64 and 128 kbit/s by turns: 100 frames, 31,250 bytes in 2.61 s.
    const QByteArray ByTurns = Frames({{9, 1}, {5, 1}}).repeated(50);
    const QByteArray Id3v1Record = Id3v1("T", "A", "", "2004", "", 1, 17);
    const QByteArray Tag = Mp3Fixtures::Tag(3, Frame(3, "TIT2", Text(0, QStringLiteral("Ohne"))));
    struct TCase {
        const char *What;
        QByteArray File;
        qint64 First;
        int Bitrate;
        qint64 Duration, Frames;
        bool Vbr;
    };
    const TCase Cases[] = {
        // Found by a probe further on (the second frame has the first's rate): 104,300 * 8 / 5.224 s.
        {"low, then high", LowThenHigh, 0, 160, 5, 200, true},
        // Found by the second frame: 31,250 * 8 / 2.612 s = 95.7.
        {"by turns", ByTurns, 0, 96, 2, 100, true},
        // Behind a tag; an ID3v1 record at the end is not audio.
        {"between tags", Tag + LowThenHigh + Id3v1Record, Tag.size(), 160, 5, 200, true},
        // Damaged bytes between two frames are stepped over to the next frame.
        {"damaged",
         LowThenHigh.left(208 * 100 + 835 * 50) + QByteArray(300, '\x55') + LowThenHigh.mid(208 * 100 + 835 * 50), 0,
         160, 5, 200, true},
        // The walk ends where the stream ends: a frame of another sample rate does not belong to it.
        {"other stream after", LowThenHigh + MpegHeader(0xFB, 0x54, 0x00) + QByteArray(300, '\0'), 0, 160, 5, 200,
         true},
        // Constant bit rate, also with a tag at the end: the first frame's values, as ever.
        {"constant", Frames({{9, 200}}) + Id3v1Record, 0, 128, 5, 200, false}, // 83,528 * 8 / 128,000
        {"constant, zeros after", Frames({{9, 3}}).leftJustified(4000000, '\0'), 0, 128, 250, 9592, false},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.What);
        TMpegInfo Info;
        ASSERT_EQ(ReadMpeg(Case.File, Info), MP3ERR_None);
        EXPECT_EQ(Info.FfirstHeaderPosition, Case.First);
        EXPECT_EQ(Info.Fbitrate, Case.Bitrate);
        EXPECT_EQ(Info.Fdauer, Case.Duration);
        EXPECT_EQ(Info.Fframes, Case.Frames);
        EXPECT_EQ(Info.Fvbr, Case.Vbr);
        // No case has a VBR header: a variable rate is always counted.
        EXPECT_EQ(Info.FframesCounted, Case.Vbr);
        EXPECT_EQ(Info.Fversion, 1);
        EXPECT_EQ(Info.Fsamplerate, 44100);
    }
}

TEST(MpegInfoTest, CommittedFiles)
{
    struct TCase {
        const char *Name;
        qint64 First;
        int Bitrate;
        qint64 Duration, Frames;
        bool Vbr, Counted;
    };
    const TCase Cases[] = {
        // Behind a 250-byte tag, lame's Info frame is an ordinary frame: (17,513 - 250) * 8 / 128,000.
        {"audio/cbr-128.mp3", 250, 128, 1, 41, false, false},
        // Xing with 40 frames: 44100 * (6435 - 140 - 417) * 8 / (40 * 1152) / 1000 = 45.003.
        {"audio/vbr.mp3", 140, 45, 1, 40, true, false},
        // MPEG-2 at 22050 Hz from the file's start: 4412 * 8 / 32,000 = 1.1; 4412 / 104 = 42.4.
        {"audio/v1-only.mp3", 0, 32, 1, 42, false, false},
        // Behind ffmpeg's tags: (8744 - 177) * 8 / 64,000; 8567 / 208 = 41.2.
        {"audio/id3v23.mp3", 177, 64, 1, 41, false, false},
        {"audio/id3v24.mp3", 104, 64, 1, 41, false, false},
        // No Xing header, and a first frame of 224 kbit/s before frames of 32 to 160: 78 frames of 1152
        // samples, (17,447 - 61) * 8 / 2.0376 s = 68.3 kbit/s (ffmpeg decodes 2.03 s).
        {"audio/vbr-no-header.mp3", 61, 68, 2, 78, true, true},
        // The same frames without the tag.
        {"audio/vbr-no-header-untagged.mp3", 0, 68, 2, 78, true, true},
        // Constant 32 kbit/s at 22050 Hz behind an Info frame that lame wrote at 56 kbit/s, so the frames
        // are counted: 115 frames of 576 samples last 3.004 s, 12,094 * 8 / 3.004 s = 32.2 kbit/s. (The
        // media library leaves the Info frame out, 2.978 s; ffmpeg decodes 2.9 s.)
        {"audio/cbr-untagged.mp3", 0, 32, 3, 115, true, true},
    };
    for (const TCase &Case : Cases) {
        TMpegInfo Info;
        ASSERT_EQ(Info.LoadFromFile(MediaFixture(Case.Name)), MP3ERR_None) << Case.Name;
        EXPECT_EQ(Info.FfirstHeaderPosition, Case.First) << Case.Name;
        EXPECT_EQ(Info.Fbitrate, Case.Bitrate) << Case.Name;
        EXPECT_EQ(Info.Fdauer, Case.Duration) << Case.Name;
        EXPECT_EQ(Info.Fframes, Case.Frames) << Case.Name;
        EXPECT_EQ(Info.Fvbr, Case.Vbr) << Case.Name;
        EXPECT_EQ(Info.FframesCounted, Case.Counted) << Case.Name;
    }
}

} // namespace
