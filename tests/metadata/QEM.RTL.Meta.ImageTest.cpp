/*
 * Tests the header values TImageInfo reads (pixel size, resolution, bit depth and number of
 * images) from generated and committed pictures. It also checks which files give no values at all.
 * Video and sound files saved under picture names must be refused by TMetaInfo's image, EXIF and
 * IPTC readers and by both ReadPictureMetadata functions. Each value is compared as text, and an
 * empty string means no value.
 */
#include "QEM.RTL.Meta.Image.h"

#include "PictureMetadata.h"
#include "QEM.RTL.Meta.Utils.h"

#include "metadata/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

// Expected values as the getters' texts, in the order ExpectValues compares them.
struct TImageValues {
    const char *Width, *Height, *DpiX, *DpiY, *BitDepth, *NumberOfImages;
};

// Loads one file into a new reader and checks that it is tagged and that all six values match. The
// file name goes into each failure message.
void ExpectValues(const QString &AFileName, const TImageValues &AExpected)
{
    TImageInfo Info;
    Info.LoadFromFile(AFileName);
    const std::string Name = AFileName.toStdString();
    EXPECT_TRUE(Info.HasTagInfo()) << Name;
    EXPECT_EQ(Info.Width(), QLatin1String(AExpected.Width)) << Name;
    EXPECT_EQ(Info.Height(), QLatin1String(AExpected.Height)) << Name;
    EXPECT_EQ(Info.DpiX(), QLatin1String(AExpected.DpiX)) << Name;
    EXPECT_EQ(Info.DpiY(), QLatin1String(AExpected.DpiY)) << Name;
    EXPECT_EQ(Info.BitDepth(), QLatin1String(AExpected.BitDepth)) << Name;
    EXPECT_EQ(Info.NumberOfImages(), QLatin1String(AExpected.NumberOfImages)) << Name;
}

class ImageInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    // Uses EXPECT rather than ASSERT, so the name is returned even when writing fails and the test
    // goes on.
    QString Write(const char *AName, const QByteArray &ABytes)
    {
        const QString Name = Dir.filePath(QLatin1String(AName));
        EXPECT_TRUE(WriteFile(Name, ABytes));
        return Name;
    }
    QTemporaryDir Dir;
};

TEST_F(ImageInfoTest, HeaderValuesOfTheCommonFormats)
{
    // Without a stated resolution the reader shows 96.
    ExpectValues(Write("plain.png", MakePng(10, 20)), {"10", "20", "96", "96", "24", "1"});
    ExpectValues(Write("dense.png", MakePng(10, 20, 11811)), {"10", "20", "300", "300", "24", "1"});
    ExpectValues(Write("grey.jpg", MakeQtImage(FilledImage(33, 17, QImage::Format_Grayscale8, 72), "JPEG")),
                 {"33", "17", "72", "72", "8", "1"});
    // The content decides, not the extension.
    ExpectValues(Write("really-a-png.jpg", MakePng(3, 4)), {"3", "4", "96", "96", "24", "1"});
    // Committed multi-page and animated files: their three frames give NumberOfImages 3, and the
    // GIF reports a depth of 1.
    ExpectValues(CommittedImage("pages.tif"), {"16", "12", "300", "300", "24", "3"});
    ExpectValues(CommittedImage("anim.gif"), {"16", "12", "96", "96", "1", "3"});
    ExpectValues(CommittedImage("picture.pxm"), {"16", "12", "96", "96", "24", "1"});
}

TEST_F(ImageInfoTest, CameraRawAndHeifComeFromTheMetadataLibrary)
{
    ExpectValues(CommittedImage("picture.heic"), {"64", "64", "96", "96", "24", "1"});
    // A TIFF-based raw file: the library's pixel size and EXIF resolution, one image, depth 24.
    const QString Raw = Dir.filePath(QStringLiteral("camera.DNG"));
    ASSERT_TRUE(QFile::copy(CommittedImage("pages.tif"), Raw));
    ExpectValues(Raw, {"16", "12", "300", "300", "24", "1"});
}

TEST_F(ImageInfoTest, UnreadableFilesGiveNoValues)
{
    // The six cases are an unreadable raw file, a PNG cut to 20 bytes, an empty file, a whole PNG
    // named .txt, a missing file and a directory. The .txt PNG shows that a name outside the
    // picture types gives no values, even though really-a-png.jpg was read.
    const QString Names[] = {CommittedImage("noise.cr2"),
                             Write("cut.png", MakePng(10, 20).left(20)),
                             Write("empty.gif", QByteArray()),
                             Write("picture.txt", MakePng(10, 20)),
                             Dir.filePath(QStringLiteral("missing.png")),
                             Dir.path()};
    for (const QString &Name : Names) {
        TImageInfo Info;
        Info.LoadFromFile(Name);
        EXPECT_FALSE(Info.HasTagInfo()) << Name.toStdString();
        EXPECT_TRUE(Info.Width().isEmpty()) << Name.toStdString();
        EXPECT_TRUE(Info.DpiX().isEmpty()) << Name.toStdString();
    }
}

// Video and sound saved under a picture name: the metadata library would parse their containers by content
// (damaged ASF, AVI and Matroska made it crash, abort or loop for ever), so they read as no picture, from a
// file as from bytes. ISO media files count as pictures only with a picture brand.
TEST_F(ImageInfoTest, VideoAndSoundUnderAPictureNameAreNoPicture)
{
    auto Media = [](const char *AName) {
        return ReadFile(QStringLiteral(QUILLON_TEST_DATA "/metadata/") + QLatin1String(AName));
    };
    const QByteArray Wma = Media("audio/tagged.wma");
    QByteArray Mkv = Media("video/ntsc-4x3.mkv");
    // The size check makes sure offset 111 exists; the changed byte there damages the Matroska
    // file.
    ASSERT_GT(Mkv.size(), 111);
    Mkv[111] = char(0xC4);
    // An MP4 file saved under a .heic name has no picture brand.
    QByteArray VideoHeic = Media("video/pal-16x9.mp4");
    const struct {
        const char *Name;
        QByteArray Bytes;
    } Cases[] = {
        {"wma-502.jpg", Wma.left(502)},
        {"wma-502.png", Wma.left(502)},
        {"wma-502.tif", Wma.left(502)},
        {"wma-502.gif", Wma.left(502)},
        {"wma-502.cr2", Wma.left(502)},
        {"wma-502.nef", Wma.left(502)},
        {"wma-116.jpg", Wma.left(116)},
        {"whole-wma.jpg", Wma},
        {"avi-929.jpg", Media("video/film.avi").left(929)},
        {"mkv-111.jpg", Mkv},
        {"film.heic", VideoHeic},
        {"film.cr2", Media("video/header.mp4")},
    };
    // Every case is checked through all five entry points: the three readers of TMetaInfo and the
    // two metadata functions, once from the file and once from the bytes.
    for (const auto &Case : Cases) {
        ASSERT_FALSE(Case.Bytes.isEmpty()) << Case.Name;
        const QString Name = Write(Case.Name, Case.Bytes);
        TMetaInfo Meta;
        Meta.LoadFromFile(Name);
        EXPECT_FALSE(Meta.Image().HasTagInfo()) << Case.Name;
        EXPECT_FALSE(Meta.Exif().HasTagInfo()) << Case.Name;
        EXPECT_FALSE(Meta.Iptc().HasTagInfo()) << Case.Name;
        TPictureMetadata Data;
        EXPECT_FALSE(ReadPictureMetadataFile(Name, Data)) << Case.Name;
        EXPECT_FALSE(ReadPictureMetadataBytes(Case.Bytes, Data)) << Case.Name;
    }
    // A picture brand is read as before.
    TPictureMetadata Data;
    // A real HEIC picture, as a check that the brand rule still accepts it through both functions.
    EXPECT_TRUE(ReadPictureMetadataFile(CommittedImage("picture.heic"), Data));
    EXPECT_TRUE(ReadPictureMetadataBytes(ReadFile(CommittedImage("picture.heic")), Data));
}

TEST_F(ImageInfoTest, ANewReadForgetsTheLastFile)
{
    TImageInfo Info;
    Info.LoadFromFile(Write("a.png", MakePng(10, 20)));
    ASSERT_TRUE(Info.HasTagInfo());
    // A failed load clears the earlier values instead of keeping them. CopyValuesTo passes on both
    // the tag flag and the values of the last file read.
    Info.LoadFromFile(CommittedImage("noise.cr2"));
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_TRUE(Info.Width().isEmpty());
    TImageInfo Copy;
    Info.LoadFromFile(Write("b.png", MakePng(5, 6)));
    Info.CopyValuesTo(Copy);
    EXPECT_TRUE(Copy.HasTagInfo());
    EXPECT_EQ(Copy.Height(), QStringLiteral("6"));
}

} // namespace
