/*
 * Checks that the header probe recognises each supported picture format from bytes, a file or an
 * open device, and reports format, size, resolution, bit depth and image count. Small pictures are
 * built byte by byte here, or by Qt and the shared picture fixtures. Each one is compared field by
 * field through ExpectHeader. Further tests feed broken headers and every truncation of each
 * sample, which must fail with an unknown format. The last checks measure a JPEG head up to its
 * scan header.
 */
#include "ImageProbe.h"

#include "metadata/PictureFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

// One row of expected probe results. The tests fill it positionally in brace lists, so the field
// order here decides what each number means.
struct TExpected {
    TImageFormat Format;
    uint32_t Width, Height, DpiX, DpiY, BitDepth, ImageCount;
};

// Probes AData with AHint as the file name and compares every reported field. The hint goes into
// each failure message so the failing row can be found. The ASSERT ends only this helper, so the
// calling test goes on with its next case.
void ExpectHeader(const QByteArray &AData, const QString &AHint, const TExpected &AExpected)
{
    TImageHeader Header;
    ASSERT_TRUE(ProbeImageBytes(AData, AHint, Header)) << AHint.toStdString();
    EXPECT_EQ(Header.Format, AExpected.Format) << AHint.toStdString();
    EXPECT_EQ(Header.Width, AExpected.Width) << AHint.toStdString();
    EXPECT_EQ(Header.Height, AExpected.Height) << AHint.toStdString();
    EXPECT_EQ(Header.DpiX, AExpected.DpiX) << AHint.toStdString();
    EXPECT_EQ(Header.DpiY, AExpected.DpiY) << AHint.toStdString();
    EXPECT_EQ(Header.BitDepth(), AExpected.BitDepth) << AHint.toStdString();
    EXPECT_EQ(Header.ImageCount, AExpected.ImageCount) << AHint.toStdString();
}

// SOI, a JFIF segment without density unit, an EXIF block whose IFD0 states 118 dots per
// centimetre, and a frame header of 3 x 2 RGB pixels.
QByteArray JpegWithExifResolution()
{
    QByteArray Jpeg("\xFF\xD8", 2);
    Jpeg.append("\xFF\xE0", 2);
    // The APP0 length of 16 counts its own two bytes and the 14 JFIF bytes that follow.
    PutBE16(Jpeg, 16);
    Jpeg.append("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14); // units 0: an aspect ratio only
    QByteArray Tiff("II*\0", 4);
    PutLE32(Tiff, 8);
    PutLE16(Tiff, 3);
    // The two RATIONAL values follow the IFD: 8 header bytes, 2 for the entry count, three 12-byte
    // entries and 4 for the next-IFD offset put them at 50 and 58.
    const uint32_t Rationals = 8 + 2 + 3 * 12 + 4;
    // XResolution and YResolution, each a single RATIONAL stored at its own 8-byte offset.
    for (uint16_t Tag : {uint16_t(282), uint16_t(283)}) {
        PutLE16(Tiff, Tag);
        PutLE16(Tiff, 5); // RATIONAL
        PutLE32(Tiff, 1);
        PutLE32(Tiff, Tag == 282 ? Rationals : Rationals + 8);
    }
    PutLE16(Tiff, 296); // ResolutionUnit: centimetre
    PutLE16(Tiff, 3);
    PutLE32(Tiff, 1);
    PutLE32(Tiff, 3);
    PutLE32(Tiff, 0); // no next IFD
    // Both resolutions are 118/1. 118 dots per centimetre times 2.54 are 299.72, which the probe
    // must report as 300 dpi.
    for (int I = 0; I < 2; ++I) {
        PutLE32(Tiff, 118);
        PutLE32(Tiff, 1);
    }
    Jpeg.append("\xFF\xE1", 2);
    // The APP1 length counts its own 2 bytes, the 6-byte Exif identifier and the TIFF block.
    PutBE16(Jpeg, uint16_t(2 + 6 + Tiff.size()));
    Jpeg.append(QByteArray("Exif\0\0", 6) + Tiff);
    Jpeg.append("\xFF\xC0", 2);
    // The frame header holds 17 bytes: 2 length bytes, precision 8, height 2, width 3, a component
    // count of 3 and three 3-byte component entries. Three 8-bit components give the expected 24
    // bits.
    PutBE16(Jpeg, 17);
    Jpeg.append(char(8));
    PutBE16(Jpeg, 2);
    PutBE16(Jpeg, 3);
    Jpeg.append(char(3));
    Jpeg.append("\x01\x11\0\x02\x11\x01\x03\x11\x01", 9);
    Jpeg.append("\xFF\xD9", 2);
    return Jpeg;
}

// A TIFF file whose second IFD points back to the first.
QByteArray TiffWithIfdLoop(bool ABigEndian)
{
    // The two variants differ only in byte order, so one layout exercises both integer readers on
    // the same IFD chain.
    QByteArray Tiff(ABigEndian ? "MM\0*" : "II*\0", 4);
    auto P16 = [&](uint16_t V) { ABigEndian ? PutBE16(Tiff, V) : PutLE16(Tiff, V); };
    auto P32 = [&](uint32_t V) { ABigEndian ? PutBE32(Tiff, V) : PutLE32(Tiff, V); };
    P32(8);
    P16(4);
    const struct {
        uint16_t Tag, Type;
        uint32_t Value;
    } Entries[] = {{256, 4, 640}, {257, 3, 480}, {258, 3, 16}, {277, 3, 1}};
    for (const auto &E : Entries) {
        P16(E.Tag);
        P16(E.Type);
        P32(1);
        // A SHORT fills the first two bytes of the 4-byte value field in either byte order, so two
        // zero bytes pad it.
        if (E.Type == 3) {
            P16(uint16_t(E.Value));
            P16(0);
        } else {
            P32(E.Value);
        }
    }
    // The second IFD starts right after the first: 8 + 2 + 4 × 12 + 4 = 62.
    const uint32_t Second = 8 + 2 + 4 * 12 + 4;
    P32(Second);
    P16(0); // an empty IFD
    // The empty IFD's next offset points back to offset 8. A walk that did not remember visited
    // offsets would never stop, and the expected count of 2 shows each IFD is counted once.
    P32(8); // back to the first
    return Tiff;
}

// A 14-byte file header and a 40-byte info header with no pixel data. APerMetre goes into both
// resolution fields, and 3780 per metre is 96.01 dpi, reported as 96.
QByteArray Bmp(int32_t AWidth, int32_t AHeight, uint16_t ABits, uint32_t APerMetre)
{
    QByteArray Bmp("BM", 2);
    PutLE32(Bmp, 14 + 40);
    PutLE32(Bmp, 0);
    PutLE32(Bmp, 14 + 40);
    PutLE32(Bmp, 40);
    // The signed sizes are stored as their two's-complement bits, so a negative height reaches the
    // bytes unchanged.
    PutLE32(Bmp, uint32_t(AWidth));
    PutLE32(Bmp, uint32_t(AHeight));
    PutLE16(Bmp, 1);
    PutLE16(Bmp, ABits);
    PutLE32(Bmp, 0);
    PutLE32(Bmp, 0);
    PutLE32(Bmp, APerMetre);
    PutLE32(Bmp, APerMetre);
    PutLE32(Bmp, 0);
    PutLE32(Bmp, 0);
    return Bmp;
}

// A cursor whose directory holds the hot spot where icons keep planes and bit count.
QByteArray Cursor()
{
    // Reserved 0, type 2 and one entry. The 16-byte entry follows, so the bitmap starts at 6 + 16
    // = 22.
    QByteArray Cur("\0\0\2\0\1\0", 6);
    Cur.append(char(32));
    Cur.append(char(32));
    Cur.append(QByteArray(2, '\0'));
    PutLE16(Cur, 5); // hot spot x
    PutLE16(Cur, 7); // hot spot y
    // Bitmap size: the 40-byte header, a two-colour palette of 8 bytes and two masks of 32 rows of
    // 4 bytes each.
    PutLE32(Cur, 40 + 8 + 128 + 128);
    PutLE32(Cur, 22);
    PutLE32(Cur, 40);
    PutLE32(Cur, 32);
    // The bitmap height counts both masks, 2 × 32 = 64, while the probe must report 32 as in the
    // directory entry. With the hot spot in the entry, the depth of 1 can only come from this
    // header.
    PutLE32(Cur, 64);
    PutLE16(Cur, 1);
    PutLE16(Cur, 1); // monochrome
    // The remaining 24 bytes of the info header, the palette and both masks, all zero.
    Cur.append(QByteArray(24 + 8 + 128 + 128, '\0'));
    return Cur;
}

QByteArray J2kCodeStream()
{
    QByteArray J2k("\xFF\x4F\xFF\x51", 4);
    // The length 41 counts 2 length bytes, a 2-byte capability field, eight 32-bit values, a
    // 2-byte component count and one 3-byte component entry.
    PutBE16(J2k, 41);
    PutBE16(J2k, 0);
    // Image size, image offset, tile size and tile offset. The picture spans 110 - 10 = 100
    // columns and 60 rows, giving the expected 100 × 60.
    for (uint32_t V : {110u, 60u, 10u, 0u, 110u, 60u, 0u, 0u})
        PutBE32(J2k, V);
    PutBE16(J2k, 1);
    J2k.append("\x0B\x01\x01", 3); // 12 bits unsigned
    J2k.append("\xFF\xD9", 2);
    return J2k;
}

QByteArray Emf()
{
    QByteArray Emf;
    PutLE32(Emf, 1);  // EMR_HEADER
    PutLE32(Emf, 88); // record size
    // The bounds run from 0,0 to 99,49 inclusive, which is 100 × 50 pixels.
    for (int32_t V : {0, 0, 99, 49, 0, 0, 2619, 1296})
        PutLE32(Emf, uint32_t(V));
    Emf.append(" EMF", 4);
    // After the signature come version, total size 108, record count 2 and the remaining count
    // fields. Then come the reference device of 1920 × 1080 pixels and 508 × 285 millimetres; 1920
    // / 508 × 25.4 gives the expected 96 dpi.
    for (uint32_t V : {0x10000u, 108u, 2u, 1u, 0u, 0u, 0u, 1920u, 1080u, 508u, 285u})
        PutLE32(Emf, V);
    // The 20-byte end record after the 88-byte header brings the total to the 108 stated above.
    PutLE32(Emf, 14); // EMR_EOF
    PutLE32(Emf, 20);
    Emf.append(QByteArray(12, '\0'));
    return Emf;
}

// A 9-word header for a file of 22 words: the header, two 5-word records and the 3-word end
// record. The largest record has 5 words.
QByteArray WmfHeader()
{
    QByteArray Header;
    for (uint16_t V : {uint16_t(1), uint16_t(9), uint16_t(0x0300)})
        PutLE16(Header, V);
    PutLE32(Header, 9 + 5 + 5 + 3);
    PutLE16(Header, 0);
    PutLE32(Header, 5);
    PutLE16(Header, 0);
    return Header;
}

QByteArray PlainWmf()
{
    QByteArray Wmf = WmfHeader();
    // Each record has 5 words: a 32-bit size, the function and two parameters with y first. The
    // extent of 400 × 300 becomes the reported size.
    for (uint16_t Function : {uint16_t(0x020B), uint16_t(0x020C)}) { // window origin, then extent
        PutLE32(Wmf, 5);
        PutLE16(Wmf, Function);
        PutLE16(Wmf, Function == 0x020C ? 300 : 0); // y
        PutLE16(Wmf, Function == 0x020C ? 400 : 0); // x
    }
    // The 3-word end record with function 0.
    PutLE32(Wmf, 3);
    PutLE16(Wmf, 0);
    return Wmf;
}

QByteArray PlaceableWmf()
{
    // A placeable header before the plain metafile. Its bounds of 1440 × 720 units at 1440 units
    // per inch are 1 × 0.5 inch, which the test expects as 96 × 48 pixels at 96 dpi.
    QByteArray Wmf("\xD7\xCD\xC6\x9A\0\0", 6);
    for (uint16_t V : {uint16_t(0), uint16_t(0), uint16_t(1440), uint16_t(720), uint16_t(1440)})
        PutLE16(Wmf, V);
    PutLE32(Wmf, 0);
    PutLE16(Wmf, 0);
    return Wmf + PlainWmf();
}

TEST(ImageProbeTest, QtWrittenPicturesAndOwnBytes)
{
    // A PNG without physical size states no resolution; 11811 pixels per metre are 300 dpi.
    ExpectHeader(MakePng(10, 20), QStringLiteral("a.png"), {ifPng, 10, 20, 0, 0, 24, 1});
    ExpectHeader(MakePng(10, 20, 11811), QStringLiteral("a.png"), {ifPng, 10, 20, 300, 300, 24, 1});
    ExpectHeader(MakeQtImage(FilledImage(33, 17, QImage::Format_RGB32, 300), "JPEG"), QStringLiteral("a.jpg"),
                 {ifJpeg, 33, 17, 300, 300, 24, 1});
    // Grayscale gives 8 bits, against 24 for RGB.
    ExpectHeader(MakeQtImage(FilledImage(33, 17, QImage::Format_Grayscale8, 72), "JPEG"), QStringLiteral("a.jpg"),
                 {ifJpeg, 33, 17, 72, 72, 8, 1});
    ExpectHeader(MakeQtImage(FilledImage(9, 4, QImage::Format_RGB32, 96), "BMP"), QStringLiteral("a.bmp"),
                 {ifBmp, 9, 4, 96, 96, 24, 1});
    ExpectHeader(MakeQtImage(FilledImage(16, 16, QImage::Format_ARGB32, 0), "ICO"), QStringLiteral("a.ico"),
                 {ifIco, 16, 16, 0, 0, 32, 1});
    // JFIF without a unit leaves the resolution to the EXIF block: 118 dots per cm.
    ExpectHeader(JpegWithExifResolution(), QStringLiteral("x"), {ifJpeg, 3, 2, 300, 300, 24, 1});
    // Rows stored top-down have a negative height.
    ExpectHeader(Bmp(7, -5, 8, 3780), QStringLiteral("x"), {ifBmp, 7, 5, 96, 96, 8, 1});
    // The bytes built here get the neutral hint x, so only their content identifies them.
    ExpectHeader(Cursor(), QStringLiteral("x"), {ifCur, 32, 32, 0, 0, 1, 1});
    ExpectHeader(J2kCodeStream(), QStringLiteral("x"), {ifJ2k, 100, 60, 0, 0, 12, 1});
    ExpectHeader(Emf(), QStringLiteral("x"), {ifEmf, 100, 50, 96, 96, 24, 1});
    ExpectHeader(PlaceableWmf(), QStringLiteral("x"), {ifWmf, 96, 48, 96, 96, 24, 1});
    // A plain WMF needs its extension to be recognised; here the extension is upper case.
    ExpectHeader(PlainWmf(), QStringLiteral("x.WMF"), {ifWmf, 400, 300, 0, 0, 24, 1});
    // A maximum value of 65535 means 16 bits, and the comment line inside the header must be
    // skipped.
    ExpectHeader(QByteArray("P5\n# made by hand\n3 2\n65535\n") + QByteArray(12, '\0'), QStringLiteral("x"),
                 {ifPnm, 3, 2, 0, 0, 16, 1});
    // The bitmap form has one bit per pixel, with header fields separated only by spaces.
    ExpectHeader(QByteArray("P1 4 4 0000000000000000"), QStringLiteral("x"), {ifPnm, 4, 4, 0, 0, 1, 1});
    // DEPTH 4 with MAXVAL 255 gives four 8-bit channels, 32 bits.
    ExpectHeader(QByteArray("P7\nWIDTH 4\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n") +
                     QByteArray(32, '\0'),
                 QStringLiteral("x"), {ifPnm, 4, 2, 0, 0, 32, 1});
}

TEST(ImageProbeTest, CommittedFixtures)
{
    const struct {
        const char *Name;
        TExpected Expected;
    } Cases[] = {
        {"pages.tif", {ifTiff, 16, 12, 300, 300, 24, 3}}, {"anim.gif", {ifGif, 16, 12, 0, 0, 1, 3}},
        {"picture.tga", {ifTga, 16, 12, 0, 0, 24, 1}},    {"picture.pxm", {ifPnm, 16, 12, 0, 0, 24, 1}},
        {"picture.jp2", {ifJp2, 16, 12, 0, 0, 24, 1}},
    };
    // Each fixture is probed once from its file and once from its bytes, with its own name as the
    // hint. The multi-page TIFF and the animated GIF must count 3 images.
    for (const auto &Case : Cases) {
        TImageHeader Header;
        ASSERT_TRUE(ProbeImageFile(CommittedImage(Case.Name), Header)) << Case.Name;
        ExpectHeader(ReadFile(CommittedImage(Case.Name)), QString::fromLatin1(Case.Name), Case.Expected);
    }
}

TEST(ImageProbeTest, OnlyTgaAndPlainWmfNeedTheirExtension)
{
    TImageHeader Header;
    EXPECT_FALSE(ProbeImageBytes(ReadFile(CommittedImage("picture.tga")), QStringLiteral("picture.bin"), Header));
    EXPECT_FALSE(ProbeImageBytes(PlainWmf(), QStringLiteral("x.emf"), Header));
    // Content wins over a misleading name.
    ExpectHeader(MakePng(2, 3), QStringLiteral("looks.tga"), {ifPng, 2, 3, 0, 0, 24, 1});
    // Formats the probe leaves to the metadata library.
    EXPECT_FALSE(ProbeImageFile(CommittedImage("picture.heic"), Header));
    EXPECT_FALSE(ProbeImageFile(CommittedImage("noise.cr2"), Header));
    // After the failed probes the header reads as unknown with width 0.
    EXPECT_EQ(Header.Format, ifUnknown);
    EXPECT_EQ(Header.Width, 0u);
}

TEST(ImageProbeTest, IfdChainsEndAtALoop)
{
    // The loop is closed in both byte orders, and both must stop with 2 images.
    ExpectHeader(TiffWithIfdLoop(false), QStringLiteral("x"), {ifTiff, 640, 480, 0, 0, 16, 2});
    ExpectHeader(TiffWithIfdLoop(true), QStringLiteral("x"), {ifTiff, 640, 480, 0, 0, 16, 2});
}

TEST(ImageProbeTest, BrokenHeadersAreNotRecognised)
{
    // A scan marker before any frame header leaves no size to report.
    QByteArray SosFirst("\xFF\xD8\xFF\xDA\0\x02\xFF\xD9", 8);
    QByteArray ZeroChunk = MakePng(4, 4);
    ZeroChunk[16] = ZeroChunk[17] = ZeroChunk[18] = ZeroChunk[19] = 0; // width 0
    // A single icon entry whose image offset lies far beyond the 22 bytes.
    QByteArray IcoBeyondEnd("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x28\0\0\0\xFF\xFF\0\0", 22);
    const QByteArray Cases[] = {
        QByteArray(),
        QByteArray("\xFF", 1),
        SosFirst,
        ZeroChunk,
        IcoBeyondEnd,
        MakePng(4, 4).left(20),
        Bmp(0, 5, 24, 0),
        QByteArray("P6\n-3 2\n255\n"),
        QByteArray("P6\n3 2\n0\n"),
        QByteArray("GIF89a\0\0\0\0\0\0\0"),
        QByteArray("II*\0\x08\0\0\0", 8),
    };
    for (const QByteArray &Case : Cases) {
        TImageHeader Header;
        // The .tga hint lets even the extension-bound format try each case, so a rejection is not
        // merely for lack of a name.
        EXPECT_FALSE(ProbeImageBytes(Case, QStringLiteral("x.tga"), Header)) << Case.toHex().toStdString();
        EXPECT_EQ(Header.Format, ifUnknown);
    }
}

// Every cut of every sample: never a read outside the data (the fuzzing build checks that), and a
// cut inside the main header is no picture. A GIF cut after its first frame has one image.
TEST(ImageProbeTest, CutsNeverReadPastTheEnd)
{
    const QByteArray Samples[] = {MakePng(10, 20, 11811),
                                  JpegWithExifResolution(),
                                  TiffWithIfdLoop(true),
                                  Bmp(7, -5, 8, 3780),
                                  Cursor(),
                                  J2kCodeStream(),
                                  Emf(),
                                  PlaceableWmf(),
                                  ReadFile(CommittedImage("anim.gif")),
                                  ReadFile(CommittedImage("picture.jp2")),
                                  ReadFile(CommittedImage("pages.tif"))};
    for (const QByteArray &Sample : Samples)
        for (qsizetype Length = 0; Length < Sample.size(); ++Length) {
            TImageHeader Header;
            // Hinting .tga makes the TGA reader try every cut too. A cut may still be recognised,
            // but a rejection must leave the format unknown.
            if (!ProbeImageBytes(Sample.left(Length), QStringLiteral("x.tga"), Header)) {
                EXPECT_EQ(Header.Format, ifUnknown);
            }
        }
    TImageHeader Header;
    // An empty hint is enough for a GIF.
    ASSERT_TRUE(ProbeImageBytes(ReadFile(CommittedImage("anim.gif")).left(60), QString(), Header));
    EXPECT_EQ(Header.ImageCount, 1u);
}

TEST(ImageProbeTest, JpegHeadEndsWithTheScanHeader)
{
    const QByteArray Jpeg = JpegWithExifResolution();
    // The end marker is replaced by a 10-byte scan header, so Head is the offset just past it. The
    // filler and end marker added afterwards must not count.
    QByteArray WithScan = Jpeg.left(Jpeg.size() - 2) + QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    const qint64 Head = WithScan.size();
    WithScan += QByteArray(100, '\x55') + "\xFF\xD9";
    EXPECT_EQ(JpegHeadLength(WithScan), Head);
    // 0 means the data stops before the scan header is complete, while -1 means there is no scan
    // or no JPEG at all.
    EXPECT_EQ(JpegHeadLength(WithScan.left(Head - 1)), 0); // cut inside the scan header
    EXPECT_EQ(JpegHeadLength(WithScan.left(40)), 0);       // cut inside the EXIF segment
    EXPECT_EQ(JpegHeadLength(QByteArray()), 0);
    EXPECT_EQ(JpegHeadLength(QByteArray("\xFF", 1)), 0);
    EXPECT_EQ(JpegHeadLength(Jpeg), -1); // ends without a scan
    EXPECT_EQ(JpegHeadLength(MakePng(2, 2)), -1);
}

TEST(ImageProbeTest, ReadsFromADeviceOrAMissingFile)
{
    // QBuffer reads the PNG from memory, so ProbeImage works on any open device without a file
    // name.
    QByteArray Png = MakePng(5, 6);
    QBuffer Buffer(&Png);
    ASSERT_TRUE(Buffer.open(QIODevice::ReadOnly));
    TImageHeader Header;
    ASSERT_TRUE(ProbeImage(Buffer, QString(), Header));
    EXPECT_EQ(Header.Width, 5u);
    EXPECT_FALSE(ProbeImageFile(QStringLiteral("/nonexistent/picture.png"), Header));
}

} // namespace
