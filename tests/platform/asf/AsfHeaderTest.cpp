/*
 * Tests Asf::ReadHeader against files built with AsfFixture and read from memory buffers. Read
 * feeds the bytes through a QBuffer, and Listed flattens the attributes into strings. The cases
 * cover derived stream values, the conditions for a complete walk, the order of attributes, early
 * end of the walk, and damaged sizes and counts, both at object level and inside objects.
 */
#include "AsfHeader.h"

#include "AsfFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace AsfFixture;

namespace {

Asf::THeader Read(const QByteArray &ABytes)
{
    // QBuffer needs a non-const array, so the input is copied.
    QByteArray Bytes = ABytes;
    QBuffer Buffer(&Bytes);
    // A failed open only records a test failure and still reads.
    EXPECT_TRUE(Buffer.open(QIODevice::ReadOnly));
    return Asf::ReadHeader(Buffer);
}

// "name=type:text" per attribute (binary values as hex), for comparing lists at a glance.
QStringList Listed(const Asf::THeader &AHeader)
{
    QStringList Items;
    // The "#n" suffix appears only for a nonzero stream number, so stream-0 metadata looks like
    // extended content.
    for (const Asf::TAttribute &Attribute : AHeader.Attributes.Items)
        Items.append(
            Attribute.Name + u'=' + QString::number(Attribute.Type) + u':' +
            (Attribute.Type == Asf::atString ? Attribute.Text() : QString::fromLatin1(Attribute.Value.toHex())) +
            (Attribute.StreamNumber ? u'#' + QString::number(Attribute.StreamNumber) : QString()));
    return Items;
}

TEST(AsfHeaderTest, GuidsAreStoredWithTheirFirstThreeFieldsLittleEndian)
{
    // These are the stored forms Guid produces from "75B22630-668E-…" and "44231C94-9498-…".
    EXPECT_EQ(Asf::CHeaderObject.Bytes().toHex().toUpper(), "3026B2758E66CF11A6D900AA0062CE6C");
    EXPECT_EQ(Asf::CMetadataLibraryObject.Bytes().toHex().toUpper(), "941C23449894D149A1411D134E457054");
}

TEST(AsfHeaderTest, StreamValuesOfAWholeHeader)
{
    const Asf::THeader Header =
        Read(File({FileProperties(2345000000, 3000, 64000, 0x02), AudioStream(2, 44100, 16000, 16),
                   StreamBitrates(128000), HeaderExtension()}));
    EXPECT_TRUE(Header.IsAsf);
    EXPECT_TRUE(Header.Walked);
    EXPECT_TRUE(Header.Valid);
    // (2,345,000,000 - 3000 * 10,000) / 10,000
    EXPECT_EQ(Header.Duration, 231500);
    // The stream bit rate object's 128000 wins over the file properties' maximum of 64000.
    EXPECT_EQ(Header.Bitrate, 128000u);
    EXPECT_EQ(Header.Channels, 2);
    EXPECT_EQ(Header.SampleRate, 44100u);
    EXPECT_EQ(Header.BitsPerSample, 16);
    EXPECT_EQ(Header.CodecID, 0x161);
    // Flag 0x02 gives a seekable file; 0x01 alone does not.
    EXPECT_TRUE(Header.Seekable);
    EXPECT_FALSE(Header.VBR);
    EXPECT_EQ(Header.FileSize, 123456u); // as the file properties say
    // Header object 30 bytes, file properties 104, audio stream 24 + 54 + an 18-byte format, bit rates 32,
    // extension 46.
    EXPECT_EQ(Header.HeaderSize, 30u + 104 + 96 + 32 + 46);
    EXPECT_TRUE(Header.Attributes.Complete);

    EXPECT_FALSE(
        Read(File({FileProperties(2345000000, 3000, 64000, 0x01), AudioStream(2, 44100, 16000, 16), HeaderExtension()}))
            .Seekable);
    // A preroll longer than the play time leaves none.
    EXPECT_EQ(Read(File({FileProperties(20000000, 3000, 64000), AudioStream(2, 44100, 16000, 16), HeaderExtension()}))
                  .Duration,
              0);
}

TEST(AsfHeaderTest, BitRateWithoutStreamBitRatesComesFromTheAverageBytesOfAVariableRateFileElseTheMaximum)
{
    QList<QByteArray> Objects = PlainObjects();
    // With no IsVBR flag the maximum bit rate of 64000 is used.
    EXPECT_EQ(Read(File(Objects)).Bitrate, 64000u);
    Objects.append(ExtendedContent({Boolean("IsVBR", true)}));
    Asf::THeader Header = Read(File(Objects));
    EXPECT_TRUE(Header.VBR);
    EXPECT_EQ(Header.Bitrate, 128000u); // 8 * 16000
    Objects.last() = ExtendedContent({Boolean("IsVBR", false)});
    EXPECT_EQ(Read(File(Objects)).Bitrate, 64000u);
    // An integer of that name is no flag.
    Objects.last() = ExtendedContent({Dword("IsVBR", 1)});
    // The flag must be boolean type 2. A dword 1 under the same name leaves the maximum in place.
    EXPECT_EQ(Read(File(Objects)).Bitrate, 64000u);
}

TEST(AsfHeaderTest, PlausibleStreamValuesAreValid)
{
    struct TCase {
        uint16_t Channels;
        uint32_t SampleRate;
        uint16_t Bits;
        bool Valid;
    };
    // The valid ranges are 1–6 channels, 8000–96000 Hz and 8–32 bits. Each false case sits just
    // outside one bound.
    const TCase Cases[] = {
        {1, 8000, 8, true},    {6, 96000, 32, true},  {0, 44100, 16, false},
        {7, 44100, 16, false}, {8, 44100, 16, false}, {2, 7999, 16, false},
        {2, 96001, 16, false}, {2, 44100, 7, false},  {2, 44100, 33, false},
    };
    for (const TCase &Case : Cases) {
        const Asf::THeader Header =
            Read(File({FileProperties(130000000, 3000, 64000),
                       AudioStream(Case.Channels, Case.SampleRate, 16000, Case.Bits), HeaderExtension()}));
        EXPECT_TRUE(Header.Walked);
        EXPECT_EQ(Header.Valid, Case.Valid) << Case.Channels << " " << Case.SampleRate << " " << Case.Bits;
        // The duration is (130,000,000 − 30,000,000) / 10,000 and is read whether or not the
        // stream values pass.
        EXPECT_EQ(Header.Duration, 10000);
    }
}

TEST(AsfHeaderTest, WalkedOnlyWithFilePropertiesAudioStreamHeaderExtensionAndTheDataObjectAfterTheHeader)
{
    const QByteArray Properties = FileProperties(130000000, 3000, 64000);
    const QByteArray Audio = AudioStream(2, 44100, 16000, 16);
    EXPECT_TRUE(Read(File({Properties, Audio, HeaderExtension()})).Walked);
    EXPECT_FALSE(Read(File({Audio, HeaderExtension()})).Walked);
    EXPECT_FALSE(Read(File({Properties, HeaderExtension()})).Walked);
    EXPECT_FALSE(Read(File({Properties, VideoStream(), HeaderExtension()})).Walked);
    // The stream values here would pass, yet Valid stays false without a finished walk.
    const Asf::THeader NoExtension = Read(File({Properties, Audio}));
    EXPECT_TRUE(NoExtension.IsAsf);
    EXPECT_FALSE(NoExtension.Walked);
    EXPECT_FALSE(NoExtension.Valid);

    // No data object where the header ends.
    QByteArray Bytes = File({Properties, Audio, HeaderExtension()});
    const qsizetype Data = Bytes.indexOf(Guid("75B22636-668E-11CF-A6D9-00AA0062CE6C"));
    ASSERT_GT(Data, 0);
    // Overwriting the first byte of the data object's GUID stops it from matching.
    Bytes[Data] = 'X';
    EXPECT_FALSE(Read(Bytes).Walked);
    // The file is cut halfway through the data object's GUID.
    EXPECT_FALSE(Read(Bytes.left(Data + 8)).Walked);

    // A later audio stream overwrites an earlier one; another stream type changes nothing.
    const Asf::THeader Two = Read(File({Properties, AudioStream(1, 8000, 1000, 8), VideoStream(),
                                        AudioStream(2, 22050, 5000, 16), HeaderExtension()}));
    EXPECT_EQ(Two.Channels, 2);
    EXPECT_EQ(Two.SampleRate, 22050u);
}

TEST(AsfHeaderTest, AttributesListContentDescriptionThenExtendedContentThenHeaderExtensionWhateverTheirOrder)
{
    const Asf::THeader Header = Read(File({
        HeaderExtension({Metadata({Text("WM/Composer", "Bach"), Dword("WM/TrackNumber", 4)}, 1),
                         MetadataLibrary({Binary("WM/Picture", "\x01\x02")})}),
        ExtendedContent({Text("WM/AlbumTitle", " Lieder "), Dword("WM/TrackNumber", 3)}),
        FileProperties(130000000, 3000, 64000),
        ContentDescription("Titel", "Autor", "", "Beschreibung", "Bewertung"),
        AudioStream(2, 44100, 16000, 16),
    }));
    EXPECT_TRUE(Header.Walked);
    EXPECT_TRUE(Header.Attributes.Complete);
    EXPECT_EQ(Listed(Header),
              QStringList({"Title=0:Titel", "Author=0:Autor", "Description=0:Beschreibung", "Rating=0:Bewertung",
                           "WM/AlbumTitle=0:Lieder", "WM/TrackNumber=3:03000000", "WM/Composer=0:Bach#1",
                           "WM/TrackNumber=3:04000000#1", "WM/Picture=1:0102"}));
}

TEST(AsfHeaderTest, HeaderExtensionSubObjectsOnlyPastItsReservedBytes)
{
    // An extension of exactly 46 bytes holds nothing; the empty one of the plain objects is that.
    ASSERT_EQ(HeaderExtension().size(), 46);
    QList<QByteArray> Objects = PlainObjects();
    Objects.last() = HeaderExtension({Metadata({Text("Title", "Innen")})});
    EXPECT_EQ(Listed(Read(File(Objects))), QStringList{"Title=0:Innen"});
}

TEST(AsfHeaderTest, WalkEndsOnceAudioStreamBothContentDescriptionsAndTheExtensionWereSeen)
{
    QList<QByteArray> Objects = PlainObjects();
    // Walk order: audio stream, extension, content description, then the empty extended content at
    // index 4. That completes the set, so the bit rates and the genre after it are never read.
    Objects += {ContentDescription("Titel", ""), ExtendedContent({}), StreamBitrates(128000),
                ExtendedContent({Text("WM/Genre", "Pop")})};
    const Asf::THeader Header = Read(File(Objects));
    EXPECT_TRUE(Header.Walked);
    EXPECT_EQ(Header.Bitrate, 64000u); // the stream bit rates came too late
    EXPECT_EQ(Listed(Header), QStringList{"Title=0:Titel"});

    // Without the extended content description all are read.
    Objects.removeAt(4);
    EXPECT_EQ(Read(File(Objects)).Bitrate, 128000u);
}

TEST(AsfHeaderTest, DamagedObjectsEndTheWalkWithWhatWasReadBefore)
{
    const QByteArray Content = ContentDescription("Titel", "");
    const QByteArray Audio = AudioStream(2, 44100, 16000, 16);
    struct TCase {
        const char *Name;
        QByteArray Bad;
    };
    // Each bad object comes after the file properties and the content description but before the
    // audio stream. That is why Duration and Title survive while Channels stays 0.
    const TCase Cases[] = {
        {"size 0", ObjectSized(CCodecList, 0, QByteArray(40, '\0'))},
        {"size 23", ObjectSized(CCodecList, 23, QByteArray(40, '\0'))},
        {"past the header", ObjectSized(CCodecList, 10000, QByteArray(40, '\0'))},
        {"past the file", ObjectSized(CCodecList, uint64_t(1) << 62, QByteArray(40, '\0'))},
        {"larger than 2^63", ObjectSized(CCodecList, ~uint64_t(0), QByteArray(40, '\0'))},
    };
    for (const TCase &Case : Cases) {
        const Asf::THeader Header =
            Read(File({FileProperties(130000000, 3000, 64000), Content, Case.Bad, Audio, HeaderExtension()}));
        EXPECT_TRUE(Header.IsAsf) << Case.Name;
        EXPECT_FALSE(Header.Walked) << Case.Name;
        EXPECT_EQ(Header.Duration, 10000) << Case.Name;
        EXPECT_EQ(Header.Channels, 0) << Case.Name;
        EXPECT_EQ(Listed(Header), QStringList{"Title=0:Titel"}) << Case.Name;
        EXPECT_FALSE(Header.Attributes.Complete) << Case.Name;
    }

    // An object count far above the objects there are.
    const Asf::THeader Counted = Read(File(PlainObjects(), 0xFFFFFFFF));
    EXPECT_FALSE(Counted.Attributes.Complete);
    EXPECT_EQ(Counted.Duration, 10000);

    // A header size beyond the file: the objects are read as far as the file goes, and one that runs
    // past its end ends the walk.
    QByteArray Bytes = File(PlainObjects());
    // Bytes 16–23 are the header object's size field.
    Bytes.replace(16, 8, U64(uint64_t(1) << 40));
    const Asf::THeader Large = Read(Bytes);
    EXPECT_FALSE(Large.Walked);
    EXPECT_EQ(Large.Channels, 2);
    EXPECT_TRUE(Large.Attributes.Complete);
    const qsizetype Extension = Bytes.indexOf(Guid(CHeaderExtension));
    ASSERT_GT(Extension, 0);
    // The extension's size becomes the whole file length, so it reaches beyond the end.
    Bytes.replace(Extension + 16, 8, U64(uint64_t(Bytes.size())));
    const Asf::THeader PastTheFile = Read(Bytes);
    EXPECT_EQ(PastTheFile.Channels, 2);
    EXPECT_FALSE(PastTheFile.Attributes.Complete);
}

TEST(AsfHeaderTest, DamageInsideAnObjectEndsOnlyThatObject)
{
    QList<QByteArray> Objects = PlainObjects();
    // A descriptor whose value runs past its object: the one before it stays.
    QByteArray Descriptors = ExtendedContent({Text("WM/Genre", "Pop"), Text("WM/Year", "2004")});
    // Cuts 4 of the 10 bytes of the "2004" value. The object size is then rewritten to the
    // shortened length, so only the last descriptor overruns.
    Descriptors.chop(4);
    Descriptors.replace(16, 8, U64(uint64_t(Descriptors.size())));
    // A header-extension sub-object of size 0, then a metadata object it hides.
    QByteArray Extension = HeaderExtension({ObjectSized(CCodecList, 0, {}), Metadata({Text("WM/Composer", "Bach")})});
    Objects = {Descriptors, FileProperties(130000000, 3000, 64000), Extension, AudioStream(2, 44100, 16000, 16)};
    const Asf::THeader Header = Read(File(Objects));
    EXPECT_EQ(Listed(Header), QStringList{"WM/Genre=0:Pop"});
    EXPECT_FALSE(Header.Attributes.Complete);
    // The objects after the damaged ones are read.
    EXPECT_TRUE(Header.Walked);
    EXPECT_TRUE(Header.Valid);

    // A comment count of 65535 over one record.
    QByteArray Counted = ExtendedContent({Text("WM/Genre", "Pop")});
    // Offset 24 is the descriptor count, right after the GUID and the size.
    Counted.replace(24, 2, U16(0xFFFF));
    const Asf::THeader Many = Read(File({Counted}));
    EXPECT_EQ(Listed(Many), QStringList{"WM/Genre=0:Pop"});
    EXPECT_FALSE(Many.Attributes.Complete);
}

TEST(AsfHeaderTest, FilesThatAreNoAsf)
{
    // Only the 16-byte header GUID on its own is recognised as ASF, and even that holds no size or
    // objects to walk.
    for (const QByteArray &Bytes : {QByteArray(), QByteArray("no audio\n"),
                                    Guid("75B22630-668E-11CF-A6D9-00AA0062CE6C"), QByteArray(4096, '\0')}) {
        const Asf::THeader Header = Read(Bytes);
        EXPECT_EQ(Header.IsAsf, Bytes.size() == 16);
        EXPECT_FALSE(Header.Walked);
        EXPECT_EQ(Header.Duration, 0);
        EXPECT_TRUE(Header.Attributes.Items.isEmpty());
    }
}

} // namespace
