/*
 * Tests reading IPTC values from JPEG files built by the picture fixtures and from one TIFF copied
 * in and then given an IPTC item. Each test writes a new file with the chosen items, loads it into
 * a TIptcInfo, and checks the getters, the tag flags and the date. The cases cover which of two
 * repeated items wins, how texts are decoded with and without the UTF-8 marker, how file-name
 * characters are replaced, and pictures that carry no IPTC block.
 */
#include "QEM.RTL.Meta.IPTC.h"

#include "metadata/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

// The envelope item that names the character set; with CUtf8Marker as its value, the application
// texts are read as UTF-8.
const QString CCharacterSet = QStringLiteral("Iptc.Envelope.CharacterSet");
const QByteArray CUtf8Marker("\x1B%G");

class IptcInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    // Each call writes a new file whose name carries the raised Count, so no test reads back a
    // file written earlier.
    void Load(TIptcInfo &AInfo, const QList<TMetaEdit> &AEdits)
    {
        const QString Name = MakeJpeg(Dir.filePath(QStringLiteral("p%1.jpg").arg(++Count)), AEdits);
        ASSERT_FALSE(Name.isEmpty());
        AInfo.LoadFromFile(Name);
    }
    QTemporaryDir Dir;
    int Count = 0;
};

// City appears twice: only the second value is kept, and its "/" becomes "-" just as the ":" of
// ObjectName does. No date item is written, so HasDateInfo stays false.
TEST_F(IptcInfoTest, TheLaterOfTwoItemsWinsAndNamesAreMadeSafe)
{
    TIptcInfo Info;
    Load(Info, {{CCharacterSet, CUtf8Marker},
                {QStringLiteral("Iptc.Application2.City"), "Berlin"},
                {QStringLiteral("Iptc.Application2.City"), "Mün/chen"},
                {QStringLiteral("Iptc.Application2.ObjectName"), "Objekt: 1"},
                {QStringLiteral("Iptc.Application2.Byline"), "Anna"},
                {QStringLiteral("Iptc.Application2.SubLocation"), "Altstadt"},
                {QStringLiteral("Iptc.Application2.ProvinceState"), "Bayern"},
                {QStringLiteral("Iptc.Application2.CountryCode"), "DEU"},
                {QStringLiteral("Iptc.Application2.CountryName"), "Deutschland"},
                {QStringLiteral("Iptc.Application2.Headline"), "Titel"},
                {QStringLiteral("Iptc.Application2.Credit"), "Agentur"},
                {QStringLiteral("Iptc.Application2.Source"), "Archiv"}});
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_TRUE(Info.HasIptcInfo());
    EXPECT_EQ(Info.City(), QStringLiteral("Mün-chen"));
    EXPECT_EQ(Info.ObjectName(), QStringLiteral("Objekt- 1"));
    EXPECT_EQ(Info.Author(), QStringLiteral("Anna"));
    EXPECT_EQ(Info.Sublocation(), QStringLiteral("Altstadt"));
    EXPECT_EQ(Info.Province(), QStringLiteral("Bayern"));
    EXPECT_EQ(Info.CountryCode(), QStringLiteral("DEU"));
    EXPECT_EQ(Info.CountryName(), QStringLiteral("Deutschland"));
    EXPECT_EQ(Info.Headline(), QStringLiteral("Titel"));
    EXPECT_EQ(Info.Provider(), QStringLiteral("Agentur"));
    EXPECT_EQ(Info.Source(), QStringLiteral("Archiv"));
    EXPECT_FALSE(Info.HasDateInfo());
}

// Only envelope items are written, yet HasTagInfo is true: envelope items alone make a tagged
// picture, but they fill no application value.
TEST_F(IptcInfoTest, EnvelopeItemsNeverBecomeApplicationValues)
{
    // 1:90 (the character set) and 1:80 share their numbers with City and Author.
    TIptcInfo Info;
    Load(Info, {{CCharacterSet, CUtf8Marker}, {QStringLiteral("Iptc.Envelope.TimeSent"), "103000+0000"}});
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_TRUE(Info.City().isEmpty());
    EXPECT_TRUE(Info.Author().isEmpty());
}

// Without the character-set item the bytes 0xFC and 0x80 decode as Windows-1252, giving "ü" and
// "€".
TEST_F(IptcInfoTest, TextsWithoutUtf8MarkerAreWindows1252)
{
    TIptcInfo Info;
    Load(Info, {{QStringLiteral("Iptc.Application2.City"), QByteArray("M\xFCnchen \x80")}});
    EXPECT_EQ(Info.City(), QStringLiteral("München €"));
}

// DateInfo holds midnight of DateCreated and ignores TimeCreated. February 30 is no valid date, so
// that file gives no date and DateInfo holds NoDateTime.
TEST_F(IptcInfoTest, CreationDateIsTheWholeDay)
{
    TIptcInfo Info;
    Load(Info, {{QStringLiteral("Iptc.Application2.DateCreated"), "20230415"},
                {QStringLiteral("Iptc.Application2.TimeCreated"), "103000+0200"}});
    ASSERT_TRUE(Info.HasDateInfo());
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), Info.DateInfo().Value()),
              QStringLiteral("2023-04-15 00:00:00.000"));
    // The time stays a text of its own; the date does not take it.
    EXPECT_EQ(Info.GetValue(iptTimeCreated), QStringLiteral("103000+0200"));
    EXPECT_EQ(Info.GetValue(iptDateCreated), QStringLiteral("20230415"));

    TIptcInfo Bad;
    Load(Bad, {{QStringLiteral("Iptc.Application2.DateCreated"), "20230230"}});
    EXPECT_FALSE(Bad.HasDateInfo());
    EXPECT_EQ(Bad.DateInfo().Value(), NoDateTime);
}

TEST_F(IptcInfoTest, TiffKeepsItsBlockInATag)
{
    const QString Name = Dir.filePath(QStringLiteral("pages.tif"));
    // The copy is made writable before WritePictureMetadata adds the City item to it.
    ASSERT_TRUE(QFile::copy(CommittedImage("pages.tif"), Name));
    QFile::setPermissions(Name, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(WritePictureMetadata(Name, {{QStringLiteral("Iptc.Application2.City"), "Berlin"}}));
    TIptcInfo Info;
    Info.LoadFromFile(Name);
    EXPECT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.City(), QStringLiteral("Berlin"));
}

// A JPEG holding only an EXIF item has no IPTC block. An unreadable raw file loaded into the same
// reader clears what it held before.
TEST_F(IptcInfoTest, PicturesWithoutIptc)
{
    TIptcInfo Info;
    Load(Info, {{QStringLiteral("Exif.Image.Make"), "Canon"}});
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_FALSE(Info.HasIptcInfo());
    Info.LoadFromFile(CommittedImage("noise.cr2"));
    EXPECT_FALSE(Info.HasTagInfo());
}

} // namespace
