#include "ID3v2Frames.h"

#include "Mp3Fixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Mp3Fixtures;

namespace {

// Reads one frame of the given bytes (ID first) as the tag's frame loop does; null when it fails.
std::unique_ptr<TID3v2Frame> ReadFrame(int AVersion, const QByteArray &ABytes, qint64 *AEnd = nullptr)
{
    QBuffer Stream;
    Stream.setData(ABytes);
    Stream.open(QIODevice::ReadOnly);
    const int IDLength = AVersion == 2 ? 3 : 4;
    auto Frame = std::make_unique<TID3v2Frame>(Stream.read(IDLength), AVersion);
    if (!Frame->ReadFromStream(Stream))
        return nullptr;
    if (AEnd)
        *AEnd = Stream.pos();
    return Frame;
}

QString TextOf(int AVersion, const QByteArray &AFrame)
{
    const auto Frame = ReadFrame(AVersion, AFrame);
    return Frame ? Frame->GetText() : QStringLiteral("<unread>");
}

TEST(ID3v2FramesTest, UnsynchronisationDropsTheZeroAfterEachFF)
{
    EXPECT_EQ(RemoveUnsynchronisation(QByteArray("a\xFF\x00"
                                                 "b",
                                                 4)),
              QByteArray("a\xFF"
                         "b",
                         3));
    // The byte after a dropped zero is not looked at again: FF 00 00 keeps one zero.
    EXPECT_EQ(RemoveUnsynchronisation(QByteArray("\xFF\x00\x00", 3)), QByteArray("\xFF\x00", 2));
    EXPECT_EQ(RemoveUnsynchronisation(QByteArray("\xFF\xFF\x00", 3)), QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(RemoveUnsynchronisation(QByteArray("\x00\xFF", 2)), QByteArray("\x00\xFF", 2));
}

TEST(ID3v2FramesTest, FrameIDsByVersion)
{
    EXPECT_TRUE(IsValidFrameID("TIT2", 3));
    EXPECT_TRUE(IsValidFrameID("TT2", 2));
    EXPECT_FALSE(IsValidFrameID("TIT2", 2));
    EXPECT_FALSE(IsValidFrameID("TT2", 4));
    EXPECT_FALSE(IsValidFrameID("Tit2", 3));
    EXPECT_FALSE(IsValidFrameID(QByteArray(4, '\0'), 4));
    EXPECT_EQ(FrameIDString(IDv2_YEAR, 2), "TYE");
    EXPECT_EQ(FrameIDString(IDv2_YEAR, 3), "TYER");
    EXPECT_EQ(FrameIDString(IDv2_YEAR, 4), "TDRC");
    EXPECT_EQ(FrameIDString(IDv2_BANDACCOMPANIMENT, 3), "TPE2");
    EXPECT_EQ(FrameIDString(IDv2_COMMENT, 2), "COM");
}

TEST(ID3v2FramesTest, TheFourEncodingsGiveOneText)
{
    const QString Expected = QStringLiteral("Grüße €");
    const QByteArray Utf16Le = QByteArray("G\0r\0\xFC\0\xDF\0e\0 \0\xAC\x20", 14);
    const QByteArray Utf16Be = QByteArray("\0G\0r\0\xFC\0\xDF\0e\0 \x20\xAC", 14);
    const QByteArray Cases[] = {
        QByteArray("\x00Gr\xFC\xDF"
                   "e \x80",
                   8), // Windows-1252: 0x80 is the euro sign
        QByteArray("\x01\xFF\xFE", 3) + Utf16Le,
        QByteArray("\x01\xFE\xFF", 3) + Utf16Be,
        QByteArray("\x02", 1) + Utf16Be,
        QByteArray("\x03") + Expected.toUtf8(),
    };
    for (const QByteArray &Data : Cases)
        EXPECT_EQ(TextOf(3, Frame(3, "TIT2", Data)), Expected) << Data.toHex().constData();
    // Any mark other than FE FF counts as little-endian.
    EXPECT_EQ(TextOf(3, Frame(3, "TIT2", QByteArray("\x01\x00\x00", 3) + Utf16Le)), Expected);
}

TEST(ID3v2FramesTest, TextsAreTrimmedAndUnknownEncodingsAreEmpty)
{
    EXPECT_EQ(TextOf(3, Frame(3, "TIT2", QByteArray("\x00  Titel \x00", 10))), "Titel");
    EXPECT_EQ(TextOf(4, Frame(4, "TIT2",
                              QByteArray("\x03"
                                         "A\x00"
                                         "B\x00",
                                         5))),
              QString::fromLatin1("A\0B", 3));
    EXPECT_EQ(TextOf(3, Frame(3, "TIT2", QByteArray("\x04Titel", 6))), "");
    EXPECT_EQ(TextOf(3, Frame(3, "TIT2", QByteArray())), "");
    EXPECT_EQ(TextOf(3, Frame(3, "TIT2", QByteArray("\x01\xFF", 2))), "");
}

TEST(ID3v2FramesTest, HeaderSizesByVersion)
{
    const QByteArray Data = Text(0, QStringLiteral("x").repeated(200));
    qint64 End = 0;
    // Version 2.2: 3-byte ID and size, no flags.
    ASSERT_TRUE(ReadFrame(2, Frame(2, "TT2", Data) + "rest", &End));
    EXPECT_EQ(End, 6 + Data.size());
    // Version 2.3: plain 32-bit size; 201 = 00 00 00 C9.
    ASSERT_TRUE(ReadFrame(3, Frame(3, "TIT2", Data) + "rest", &End));
    EXPECT_EQ(End, 10 + Data.size());
    EXPECT_EQ(Frame(3, "TIT2", Data).mid(4, 4), QByteArray("\x00\x00\x00\xC9", 4));
    // Version 2.4: 7 bits per byte; 201 = 00 00 01 49.
    ASSERT_TRUE(ReadFrame(4, Frame(4, "TIT2", Data) + "rest", &End));
    EXPECT_EQ(End, 10 + Data.size());
    EXPECT_EQ(Frame(4, "TIT2", Data).mid(4, 4), QByteArray("\x00\x00\x01\x49", 4));
}

TEST(ID3v2FramesTest, AFrameLongerThanWhatIsLeftIsNotRead)
{
    // Sizes up to 4 GiB: checked against the rest before anything is allocated.
    EXPECT_FALSE(ReadFrame(3, QByteArray("TIT2\xFF\xFF\xFF\xFF\x00\x00", 10) + "abc"));
    EXPECT_FALSE(ReadFrame(4, QByteArray("TIT2\x7F\x7F\x7F\x7F\x00\x00", 10)));
    EXPECT_FALSE(ReadFrame(3, Frame(3, "TIT2", Text(0, "Titel")).chopped(1)));
    // A header cut short.
    EXPECT_FALSE(ReadFrame(3, QByteArray("TIT2\x00\x00", 6)));
    EXPECT_FALSE(ReadFrame(2, QByteArray("TT2\x00", 4)));
}

TEST(ID3v2FramesTest, FormatFlagsDecideWhetherTheDataIsRead)
{
    const QByteArray Data = Text(0, "Titel");
    struct TCase {
        int Version;
        quint8 Flags;
        QByteArray Data;
        const char *Text;
    };
    const TCase Cases[] = {
        // Version 2.3: only grouping identity keeps the data readable; its group byte comes first.
        {3, 0x20, "\x07" + Data, "Titel"},
        {3, 0x80, Data, ""}, // compressed
        {3, 0x40, Data, ""}, // encrypted
        {3, 0x01, Data, ""}, // an undefined flag
        // Version 2.4: group byte, then the 4-byte data length indicator, then the data.
        {4, 0x40, "\x07" + Data, "Titel"},
        {4, 0x01, QByteArray("\x00\x00\x00\x06", 4) + Data, "Titel"},
        {4, 0x41, QByteArray("\x07\x00\x00\x00\x06", 5) + Data, "Titel"},
        {4, 0x08, Data, ""}, // compressed
        {4, 0x04, Data, ""}, // encrypted
        {4, 0x80, Data, ""},
        {4, 0x20, Data, ""},
        {4, 0x10, Data, ""},
        // A frame too short for its group byte or length indicator reads empty.
        {4, 0x01, QByteArray("\x00\x00", 2), ""},
    };
    for (const TCase &Case : Cases) {
        qint64 End = 0;
        const QByteArray Bytes = Frame(Case.Version, "TIT2", Case.Data, Case.Flags);
        const auto Read = ReadFrame(Case.Version, Bytes + "next", &End);
        ASSERT_TRUE(Read) << int(Case.Flags);
        EXPECT_EQ(Read->GetText(), QLatin1String(Case.Text)) << Case.Version << " " << int(Case.Flags);
        // The frame loop goes on after the frame whether it could be read or not.
        EXPECT_EQ(End, Bytes.size());
    }
    const auto Grouped = ReadFrame(3, Frame(3, "TIT2", "\x07" + Data, 0x20));
    EXPECT_EQ(Grouped->GroupID(), 7);
    EXPECT_TRUE(Grouped->Parsable());
    EXPECT_FALSE(ReadFrame(3, Frame(3, "TIT2", Data, 0x80))->Parsable());
}

TEST(ID3v2FramesTest, Version24FramesAreUnsynchronisedOnTheirOwn)
{
    // "a ÿ b" with the FF followed by an inserted zero; the size counts the stored bytes.
    const QByteArray Stored = QByteArray("\x00"
                                         "a\xFF\x00"
                                         "b",
                                         5);
    EXPECT_EQ(TextOf(4, Frame(4, "TIT2", Stored, 0x02)), QStringLiteral("aÿb"));
    // Without the flag the zero stays part of the text.
    EXPECT_EQ(TextOf(4, Frame(4, "TIT2", Stored)), QString::fromLatin1("a\xFF\0b", 4));
    // Unsynchronised with a length indicator: the indicator is taken from the restored bytes.
    const QByteArray WithLength = QByteArray("\x00\x00\x00\x04\x00"
                                             "a\xFF\x00"
                                             "b",
                                             9);
    EXPECT_EQ(TextOf(4, Frame(4, "TIT2", WithLength, 0x03)), QStringLiteral("aÿb"));
    // Version 2.3 frames have no such flag: 0x02 is an undefined flag there.
    EXPECT_EQ(TextOf(3, Frame(3, "TIT2", Stored, 0x02)), "");
}

TEST(ID3v2FramesTest, CommentsSplitIntoLanguageDescriptionAndText)
{
    struct TCase {
        QByteArray Data;
        const char *Language, *Description, *Text;
    };
    const TCase Cases[] = {
        {Comment(0, "", "Hallo"), "deu", "", "Hallo"},
        {Comment(0, "iTunNORM", " 0000 0001"), "deu", "iTunNORM", "0000 0001"},
        {Comment(3, "Beschreibung", "Text"), "deu", "Beschreibung", "Text"},
        {Comment(1, "", "Hallo"), "deu", "", "Hallo"},
        {Comment(1, "Info", "Hallo"), "deu", "Info", "Hallo"},
        {Comment(2, "Info", "Hallo"), "deu", "Info", "Hallo"},
        // No terminator: the rest is the description.
        {QByteArray("\x00"
                    "engAlles",
                    9),
         "eng", "Alles", ""},
        // Four bytes or fewer hold nothing.
        {QByteArray("\x00"
                    "eng",
                    4),
         "", "", ""},
        {QByteArray("\x00"
                    "eng\x00",
                    5),
         "eng", "", ""},
    };
    for (const TCase &Case : Cases) {
        const auto Read = ReadFrame(3, Frame(3, "COMM", Case.Data));
        ASSERT_TRUE(Read);
        QString Language, Description, Text;
        Read->GetCommentsLyrics(Language, Description, Text);
        EXPECT_EQ(Language, QLatin1String(Case.Language)) << Case.Data.toHex().constData();
        EXPECT_EQ(Description, QLatin1String(Case.Description)) << Case.Data.toHex().constData();
        EXPECT_EQ(Text, QLatin1String(Case.Text)) << Case.Data.toHex().constData();
    }
}

TEST(ID3v2FramesTest, Utf16DescriptionsEndAtAZeroPairAtAnEvenDistance)
{
    // Description "AĀ" little-endian is 41 00 00 01 after its mark: the zero pair at an odd distance
    // from the description's start is part of a character, not its end.
    const QByteArray Data = QByteArray("\x01"
                                       "deu"
                                       "\xFF\xFE"
                                       "A\x00\x00\x01"
                                       "\x00\x00"
                                       "\xFF\xFE"
                                       "T\x00",
                                       16);
    const auto Read = ReadFrame(3, Frame(3, "COMM", Data));
    ASSERT_TRUE(Read);
    QString Language, Description, Text;
    Read->GetCommentsLyrics(Language, Description, Text);
    EXPECT_EQ(Description, QStringLiteral("AĀ"));
    EXPECT_EQ(Text, "T");
}

} // namespace
