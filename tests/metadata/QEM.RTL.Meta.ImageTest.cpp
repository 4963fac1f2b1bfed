#include "QEM.RTL.Meta.Image.h"

#include "metadata/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

struct TImageValues {
    const char *Width, *Height, *DpiX, *DpiY, *BitDepth, *NumberOfImages;
};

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

TEST_F(ImageInfoTest, ANewReadForgetsTheLastFile)
{
    TImageInfo Info;
    Info.LoadFromFile(Write("a.png", MakePng(10, 20)));
    ASSERT_TRUE(Info.HasTagInfo());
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
