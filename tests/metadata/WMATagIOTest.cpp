/*
 * Tests the layer under TWmaInfo. ReadTagsData maps an Asf::TAttributeList into TTagsData, and
 * ReadWMAProperty walks ASF bytes from a QIODevice into a TWMAProperty and an attribute list in
 * one pass. Attribute lists are built by hand with two helpers, while whole files come from the
 * AsfFixture builders over an in-memory QBuffer.
 */
#include "WMATagIO.h"

#include "platform/asf/AsfFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace AsfFixture;

namespace {

// Builds one attribute of any type from raw value bytes, so a test can give a known name a type
// other than string.
Asf::TAttribute Attribute(const QString &AName, uint16_t AType, const QByteArray &AValue)
{
    Asf::TAttribute Item;
    Item.Name = AName;
    Item.Type = AType;
    Item.Value = AValue;
    return Item;
}

Asf::TAttribute String(const QString &AName, const QString &AValue)
{
    // Stores string values as UTF-16 bytes with type atString, the only type whose value fills a
    // text field in these tests.
    return Attribute(AName, Asf::atString, Utf16(AValue));
}

TEST(WMATagIOTest, StringAttributesFillTheirFieldsByNameInCapitals)
{
    Asf::TAttributeList List;
    List.Complete = true;
    // The names differ in case, such as "AUTHOR" and "wm/albumtitle", which shows that lookup
    // ignores case. No field is checked for Publisher or Rating.
    List.Items = {String("Title", "Titel"),
                  String("AUTHOR", "Autor"),
                  String("wm/albumtitle", "Album"),
                  String("WM/Year", "2004"),
                  String("WM/TrackNumber", " 3 "),
                  String("WM/Genre", "Pop"),
                  String("Description", "Kommentar"),
                  String("Copyright", "(c)"),
                  String("WM/AlbumArtist", "Ensemble"),
                  String("WM/Composer", "Bach"),
                  String("WM/PartOfSet", "2/3"),
                  String("WM/EncodedBy", "Kodierer"),
                  String("WM/AuthorURL", "http://example.org"),
                  String("WM/Lyrics", "La la"),
                  String("WM/Publisher", "Verlag"),
                  String("Rating", "gut")};
    TTagsData Tags;
    EXPECT_TRUE(ReadTagsData(List, Tags));
    EXPECT_EQ(Tags.Title, "Titel");
    EXPECT_EQ(Tags.Author, "Autor");
    EXPECT_EQ(Tags.Album, "Album");
    EXPECT_EQ(Tags.Year, "2004");
    // Blanks around the track number are trimmed, and the disc number keeps its "2/3" form at this
    // layer.
    EXPECT_EQ(Tags.Track, "3");
    EXPECT_EQ(Tags.Genre, "Pop");
    EXPECT_EQ(Tags.Comments, "Kommentar");
    EXPECT_EQ(Tags.CopyRight, "(c)");
    EXPECT_EQ(Tags.AlbumArtist, "Ensemble");
    EXPECT_EQ(Tags.Composer, "Bach");
    EXPECT_EQ(Tags.DiscNumber, "2/3");
    EXPECT_EQ(Tags.Encoder, "Kodierer");
    EXPECT_EQ(Tags.Url, "http://example.org");
    EXPECT_EQ(Tags.Lyrics, "La la");
    EXPECT_EQ(Tags.NumPictures, 0);

    // The result follows Complete: an incomplete list gives false, yet the fields still hold text.
    List.Complete = false;
    EXPECT_FALSE(ReadTagsData(List, Tags));
    EXPECT_EQ(Tags.Title, "Titel");
}

TEST(WMATagIOTest, OnlyStringsAreTakenPicturesAndSynchronisedLyricsCountedALaterAttributeWins)
{
    Asf::TAttributeList List;
    // The dword track and the binary year are ignored. Pictures count only as binary attributes,
    // whatever the case of the name, so two are counted and not three. The later TITLE replaces
    // the first one, and the later empty genre clears "Pop".
    List.Items = {String("Title", "Erster"),
                  Attribute("WM/TrackNumber", Asf::atDword, U32(3)),
                  Attribute("WM/Year", Asf::atBinary, Utf16("2004")),
                  Attribute("WM/Picture", Asf::atBinary, "\x03"),
                  Attribute("wm/picture", Asf::atBinary, "\x04"),
                  Attribute("WM/Picture", Asf::atString, Utf16("kein Bild")),
                  Attribute("WM/Lyrics_Synchronised", Asf::atBinary, "\x01"),
                  String("TITLE", "Zweiter"),
                  String("WM/Genre", "Pop"),
                  String("WM/Genre", "")};
    TTagsData Tags;
    ReadTagsData(List, Tags);
    EXPECT_EQ(Tags.Title, "Zweiter");
    EXPECT_EQ(Tags.Track, "");
    EXPECT_EQ(Tags.Year, "");
    EXPECT_EQ(Tags.Genre, "");
    EXPECT_EQ(Tags.NumPictures, 2);
    EXPECT_EQ(Tags.NumSyncLyrics, 1);
}

TEST(WMATagIOTest, PropertyAndAttributesInOneWalk)
{
    // 2345000000 / 10000 = 234500 ms, less the 3000 ms preroll, gives the 231500 expected below.
    // The stream bit rate of 128000 wins over the file's 64000.
    QByteArray Bytes = File({FileProperties(2345000000, 3000, 64000), AudioStream(2, 44100, 16000, 16),
                             StreamBitrates(128000), ContentDescription("Titel", "Autor"), HeaderExtension()});
    QBuffer Buffer(&Bytes);
    ASSERT_TRUE(Buffer.open(QIODevice::ReadOnly));
    TWMAProperty Property;
    Asf::TAttributeList Attributes;
    EXPECT_TRUE(ReadWMAProperty(Buffer, Property, Attributes));
    EXPECT_TRUE(Property.Valid);
    EXPECT_EQ(Property.Bitrate, 128000u);
    EXPECT_EQ(Property.Duration, 231500);
    EXPECT_EQ(Property.Channels, 2);
    EXPECT_EQ(Property.SampleRate, 44100u);
    EXPECT_EQ(Property.BitsPerSample, 16);
    // HeaderSize is the offset at which this GUID first appears in the file bytes.
    EXPECT_EQ(Property.HeaderSize, uint64_t(Bytes.indexOf(Guid("75B22636-668E-11CF-A6D9-00AA0062CE6C"))));
    EXPECT_EQ(Property.Tag.Title, "Titel");
    EXPECT_EQ(Attributes.Items.size(), 2);
    EXPECT_TRUE(Attributes.Complete);

    QByteArray Text("no audio\n");
    QBuffer TextBuffer(&Text);
    ASSERT_TRUE(TextBuffer.open(QIODevice::ReadOnly));
    // Property and Attributes still hold the first file's values here, so the checks below show
    // that a failed read resets both.
    EXPECT_FALSE(ReadWMAProperty(TextBuffer, Property, Attributes));
    EXPECT_FALSE(Property.Valid);
    EXPECT_EQ(Property.Duration, 0);
    EXPECT_TRUE(Attributes.Items.isEmpty());
}

} // namespace
