/*
 * Checks splitting IPTC blocks into items and finding those blocks inside Photoshop resources and
 * JPEG APP13 segments. Item, Resource and App13 build the three layers byte by byte, each wrapping
 * the previous one. This lets the tests cut or split them at exact points.
 */
#include "IptcBlock.h"

#include "metadata/PictureFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

// The marker byte, record, dataset and a big-endian 16-bit length. Data whose size does not fit
// there needs the extended form, built by hand below.
QByteArray Item(int ARecord, int ADataset, const QByteArray &AData)
{
    QByteArray Bytes;
    Bytes.append(char(0x1C));
    Bytes.append(char(ARecord));
    Bytes.append(char(ADataset));
    PutBE16(Bytes, uint16_t(AData.size()));
    return Bytes + AData;
}

QByteArray Resource(uint16_t AId, const QByteArray &AName, const QByteArray &AData)
{
    QByteArray Bytes("8BIM");
    PutBE16(Bytes, AId);
    Bytes.append(char(AName.size()));
    Bytes.append(AName);
    if (AName.size() % 2 == 0)
        Bytes.append('\0'); // the name with its length byte fills an even count
    // Data of odd size gets a pad byte that the size field leaves out, and the parser must step
    // over it.
    PutBE32(Bytes, uint32_t(AData.size()));
    Bytes.append(AData);
    if (AData.size() % 2)
        Bytes.append('\0');
    return Bytes;
}

QByteArray App13(const QByteArray &AResources)
{
    QByteArray Segment("\xFF\xED", 2);
    // The segment length counts its own two bytes, the 14-byte identifier with its terminating
    // zero, and the resources.
    PutBE16(Segment, uint16_t(2 + 14 + AResources.size()));
    return Segment + QByteArray("Photoshop 3.0\0", 14) + AResources;
}

TEST(IptcBlockTest, ItemsInFileOrderWithRepeatsAndTheExtendedLength)
{
    QByteArray Extended("\x1C\x02\x78\x80\x04", 5); // four bytes hold the length
    PutBE32(Extended, 3);
    Extended.append("abc");
    // Dataset 2:90 appears twice, so repeated items must be kept in order rather than merged.
    const QByteArray Block = Item(1, 90, "\x1B%G") + Item(2, 90, "Berlin") + Item(2, 90, "Bonn") + Extended;
    const QList<TIptcItem> Items = SplitIptcBlock(Block);
    ASSERT_EQ(Items.size(), 4);
    EXPECT_EQ(Items[0].Record, 1);
    EXPECT_EQ(Items[0].Dataset, 90);
    EXPECT_EQ(Items[2].Bytes, QByteArray("Bonn"));
    EXPECT_EQ(Items[3].Dataset, 120);
    EXPECT_EQ(Items[3].Bytes, QByteArray("abc"));

    // An item running past the block, or a byte that is no marker, ends the list.
    EXPECT_EQ(SplitIptcBlock(Item(2, 5, "ok") + QByteArray("\x1C\x02\x05\x00\x09short", 10)).size(), 1);
    EXPECT_EQ(SplitIptcBlock(Item(2, 5, "ok") + "junk" + Item(2, 90, "x")).size(), 1);
    EXPECT_EQ(SplitIptcBlock(QByteArray("\x1C\x02\x05\xFF\xFF", 5)).size(), 0); // absurd extended length
    EXPECT_TRUE(SplitIptcBlock(QByteArray()).isEmpty());
}

TEST(IptcBlockTest, PhotoshopResourcesAndJpegSegments)
{
    const QByteArray Iim = Item(2, 90, "Berlin");
    const QByteArray Resources = Resource(0x03ED, "", QByteArray(16, 'r')) + Resource(0x0404, "abc", Iim);
    EXPECT_EQ(IptcBlockOfPhotoshopResources(Resources), Iim);
    EXPECT_TRUE(IptcBlockOfPhotoshopResources(Resource(0x03ED, "", "x")).isEmpty());
    // Cutting three bytes breaks the resource that holds the block, and no partial block is
    // returned.
    EXPECT_TRUE(IptcBlockOfPhotoshopResources(Resources.left(Resources.size() - 3)).isEmpty());

    // Resources split over two segments are joined; the scan ends the search.
    const qsizetype Half = Resources.size() / 2;
    QByteArray Jpeg = QByteArray("\xFF\xD8", 2) + App13(Resources.left(Half)) + App13(Resources.mid(Half)) +
                      QByteArray("\xFF\xDA\x00\x02", 4) + App13(Resource(0x0404, "", "late"));
    QBuffer Buffer(&Jpeg);
    ASSERT_TRUE(Buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(JpegPhotoshopResources(Buffer), Resources);
    QByteArray Png = MakePng(2, 2);
    QBuffer NoJpeg(&Png);
    ASSERT_TRUE(NoJpeg.open(QIODevice::ReadOnly));
    // Data that is no JPEG yields no resources.
    EXPECT_TRUE(JpegPhotoshopResources(NoJpeg).isEmpty());
}

} // namespace
