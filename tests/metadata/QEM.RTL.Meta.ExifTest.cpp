/*
 * Checks how the EXIF reader turns a picture's entries into display texts under German and English
 * format settings. Each test builds a JPEG with chosen EXIF entries through the fixture, loads it
 * into a TExifInfo and compares the getters. The free functions for aperture, exposure, APEX
 * aperture and user comment are called directly. SetUp chooses German settings, which decide the
 * decimal separator and the German texts, and TearDown puts the system locale back, so a test that
 * switches to English needs no cleanup of its own.
 */
#include "QEM.RTL.Meta.Exif.h"

#include "QEM.RTL.FormatSettings.h"
#include "metadata/PictureFixtures.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

class ExifInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // German settings give the decimal comma and texts such as "Blitz verwendet" that the
        // tables below expect.
        InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    }
    // Restores the system locale, so no later test inherits German or the English that some tests
    // switch to.
    void TearDown() override { InitFormatSettings(QLocale::system()); }

    // The reader's values of a JPEG carrying the given entries.
    void Load(TExifInfo &AInfo, const QList<TMetaEdit> &AEdits)
    {
        // The counter gives each load its own file, p1.jpg, p2.jpg and so on, so a second load in
        // one test never reads the first picture again.
        const QString Name = MakeJpeg(Dir.filePath(QStringLiteral("p%1.jpg").arg(++Count)), AEdits);
        // An empty name means the fixture built no file; the fatal assertion then ends this helper
        // before any load.
        ASSERT_FALSE(Name.isEmpty());
        AInfo.LoadFromFile(Name);
    }

    QTemporaryDir Dir;
    int Count = 0;
};

TEST_F(ExifInfoTest, FlashCodes)
{
    // Each case pairs a stored flash code with the expected fired flag and both texts; code 20
    // counts as fired yet has no mode text.
    const struct {
        const char *Code;
        bool Fired;
        const char *FiredText, *Mode;
    } Cases[] = {
        {"16", false, "Blitz nicht verwendet", "Kein Blitz, obligatorisch"},
        {"25", true, "Blitz verwendet", "Blitz, automatisch"},
        {"20", true, "Blitz verwendet", ""}, // fired, but no text for the code
        {"0", false, "Blitz nicht verwendet", "Ohne Blitzlicht"},
        {"95", true, "Blitz verwendet", "Blitz, automatisch, Stroboskop, Rote-Augen-Reduzierung"},
    };
    for (const auto &Case : Cases) {
        // A fresh reader for each case keeps one code's values out of the next case.
        TExifInfo Info;
        Load(Info, {{QStringLiteral("Exif.Photo.Flash"), Case.Code}});
        EXPECT_TRUE(Info.HasTagInfo());
        EXPECT_EQ(Info.FlashFired(), Case.Fired) << Case.Code;
        EXPECT_EQ(Info.FlashFiredAsString(), QString::fromUtf8(Case.FiredText)) << Case.Code;
        EXPECT_EQ(Info.GetValue(epFlashFired), QString::fromUtf8(Case.FiredText)) << Case.Code;
        EXPECT_EQ(Info.FlashMode(), QString::fromUtf8(Case.Mode)) << Case.Code;
    }
    // A picture that records no flash claims neither.
    TExifInfo Info;
    // Make alone gives the picture tag data but no flash entry, so the fired flag stays false and
    // the mode empty.
    Load(Info, {{QStringLiteral("Exif.Image.Make"), "Canon"}});
    EXPECT_FALSE(Info.FlashFired());
    EXPECT_TRUE(Info.FlashMode().isEmpty());
}

TEST_F(ExifInfoTest, ExposureValuesUnderGermanSettings)
{
    TExifInfo Info;
    // The rationals are worked into the expected texts: 28/10 is 2.8, 45/2 is 22.5, 3/2 is 1.5 and
    // 7199/24 is about 299.96.
    Load(Info, {{QStringLiteral("Exif.Photo.FNumber"), "28/10"},
                {QStringLiteral("Exif.Photo.ExposureTime"), "1/250"},
                {QStringLiteral("Exif.Photo.ISOSpeedRatings"), "200"},
                {QStringLiteral("Exif.Photo.FocalLength"), "45/2"},
                {QStringLiteral("Exif.Photo.FocalLengthIn35mmFilm"), "80"},
                {QStringLiteral("Exif.Photo.MaxApertureValue"), "297/100"},
                {QStringLiteral("Exif.Photo.SubjectDistance"), "3/2"},
                {QStringLiteral("Exif.Photo.MeteringMode"), "7"},
                {QStringLiteral("Exif.Image.XResolution"), "7199/24"},
                {QStringLiteral("Exif.Image.YResolution"), "72/1"},
                {QStringLiteral("Exif.Photo.PixelXDimension"), "4000"},
                {QStringLiteral("Exif.Photo.PixelYDimension"), "3000"}});
    EXPECT_EQ(Info.ApertureValue(), QStringLiteral("F/2.8")); // always a decimal point
    EXPECT_EQ(Info.ExposureTime(), QStringLiteral("1/250 s"));
    EXPECT_EQ(Info.ISOSpeedRating(), QStringLiteral("ISO-200"));
    // Focal length and subject distance follow the locale's decimal comma, unlike the aperture
    // just above.
    EXPECT_EQ(Info.FocalLength(), QStringLiteral("22,5 mm"));
    EXPECT_EQ(Info.FocalLength35mm(), QStringLiteral("80 mm"));
    EXPECT_EQ(Info.MaxApertureValue(), QStringLiteral("2,8")); // stored as APEX 2.97
    EXPECT_EQ(Info.SubjectDistance(), QStringLiteral("1,5 m"));
    // Metering code 7 comes out as "Unbekannt", the same text a picture without that entry gets.
    EXPECT_EQ(Info.MeteringMode(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(Info.XResolution(), QStringLiteral("299")); // 299.96 truncated
    EXPECT_EQ(Info.YResolution(), QStringLiteral("72"));
    EXPECT_EQ(Info.ExifImageWidth(), QStringLiteral("4000"));
    // Width and Height give numbers from the pixel dimension entries, while ExifImageWidth gives
    // the same value as text.
    EXPECT_EQ(Info.Width(), 4000);
    EXPECT_EQ(Info.Height(), 3000);
    // The template value loses the slash of the aperture.
    EXPECT_EQ(Info.GetTaggedStr(QStringLiteral("epApertureValue:_:epExposureTime"), true),
              QStringLiteral("F2.8_1-250 s"));

    // Under English settings the distance takes a decimal point; the aperture text is the same in
    // both.
    InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
    TExifInfo English;
    Load(English,
         {{QStringLiteral("Exif.Photo.FNumber"), "28/10"}, {QStringLiteral("Exif.Photo.SubjectDistance"), "3/2"}});
    EXPECT_EQ(English.ApertureValue(), QStringLiteral("F/2.8"));
    EXPECT_EQ(English.SubjectDistance(), QStringLiteral("1.5 m"));
}

TEST_F(ExifInfoTest, ApertureAndExposureForms)
{
    const struct {
        double Value;
        const char *Text;
    } Apertures[] = {{4, "F/4"}, {2.8, "F/2.8"}, {11.25, "F/11.3"}, {22, "F/22"}, {0, ""}, {-2, ""}},
      Exposures[] = {
          {0.004, "1/250 s"}, {0.4, "1/2 s"}, {1 / 3.5, "1/4 s"}, // 2.5 and 3.5: halves to the even neighbour
          {2, "2 s"},         {1.5, "1,5 s"}, {1, "1 s"},         {0, ""}, {-1, ""},
      };
    // Apertures show one decimal with a point, so 11.25 becomes 11.3 and 4 stays "F/4"; zero and
    // negative values give no text.
    for (const auto &Case : Apertures)
        EXPECT_EQ(ExifApertureText(Case.Value), QLatin1String(Case.Text)) << Case.Value;
    // Times under one second show as 1/n with n the rounded reciprocal: 0.4 gives 2.5 and 1/3.5
    // gives 3.5, which round to 2 and 4; a second or more shows as a number with the German comma,
    // 1.5 as "1,5 s".
    for (const auto &Case : Exposures)
        EXPECT_EQ(ExifExposureTimeText(Case.Value), QLatin1String(Case.Text)) << Case.Value;
}

// "Maximale Blende" is stored in APEX units; it shows the f-number exiftool shows, with the user's separator.
TEST_F(ExifInfoTest, MaximumApertureIsTheFNumberOfItsApexValue)
{
    // Each stored APEX value appears as the f-number 2^(APEX/2): 297/100 gives 2^1.485, about
    // 2.80; 7/1 gives 2^3.5, about 11.31; 5/1 gives about 5.66, shown as 5,7; 1/100 gives about
    // 1.0035, shown as 1; zero gives no text.
    const struct {
        const char *Stored;
        const char *German, *English;
    } Cases[] = {
        {"297/100", "2,8", "2.8"}, {"97/100", "1,4", "1.4"},    {"4/1", "4", "4"},     {"6/1", "8", "8"},
        {"7/1", "11,3", "11.3"},   {"1/2", "1,2", "1.2"},       {"3/1", "2,8", "2.8"}, {"1/100", "1", "1"},
        {"0/1", "", ""},           {"3363/1000", "3,2", "3.2"}, {"5/1", "5,7", "5.7"},
    };
    // Each case switches to English for its second reader and back to German at the end, since
    // every case starts with its German expectation.
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Stored);
        TExifInfo Info;
        Load(Info, {{QStringLiteral("Exif.Photo.MaxApertureValue"), Case.Stored}});
        EXPECT_EQ(Info.MaxApertureValue(), QLatin1String(Case.German));
        InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
        TExifInfo English;
        Load(English, {{QStringLiteral("Exif.Photo.MaxApertureValue"), Case.Stored}});
        EXPECT_EQ(English.MaxApertureValue(), QLatin1String(Case.English));
        InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    }
    // Values no lens has: a general number like any other, or none where the number overflows.
    EXPECT_EQ(ExifApexApertureText(-1), QString());
    // 40 gives 2^20 = 1048576, 200 gives 2^100 in exponent form with the German comma, and 1e6
    // would need 2^500000, beyond a double, so no text.
    EXPECT_EQ(ExifApexApertureText(40), QStringLiteral("1048576"));
    EXPECT_EQ(ExifApexApertureText(200), QStringLiteral("1,26765060022823E30"));
    EXPECT_EQ(ExifApexApertureText(1e6), QString());
}

TEST_F(ExifInfoTest, TextsAndDate)
{
    TExifInfo Info;
    // Make carries blanks and a tab around it, the user comment a charset prefix and a trailing
    // blank, and the XP entries are UTF-16 little-endian byte lists.
    Load(Info, {{QStringLiteral("Exif.Image.Make"), "  Canon \t"},
                {QStringLiteral("Exif.Image.Model"), "EOS 5D"},
                {QStringLiteral("Exif.Image.Artist"), "Jörg"},
                {QStringLiteral("Exif.Image.ImageDescription"), "Tür/Tor"},
                {QStringLiteral("Exif.Image.Copyright"), "Anna"},
                {QStringLiteral("Exif.Photo.UserComment"), "charset=Unicode Grüße "},
                {QStringLiteral("Exif.Image.XPTitle"), Utf16LeByteList(QStringLiteral("Titel ä"))},
                {QStringLiteral("Exif.Image.XPAuthor"), Utf16LeByteList(QStringLiteral("Autor"))},
                {QStringLiteral("Exif.Image.XPComment"), Utf16LeByteList(QStringLiteral("Kommentar"))},
                {QStringLiteral("Exif.Image.XPKeywords"), Utf16LeByteList(QStringLiteral("a;b"))},
                {QStringLiteral("Exif.Image.XPSubject"), Utf16LeByteList(QStringLiteral("Betreff"))},
                {QStringLiteral("Exif.Image.Rating"), "3"},
                {QStringLiteral("Exif.Photo.DateTimeOriginal"), "2023:04:15 10:30:00"}});
    // Make comes back with its surrounding blanks and tab removed.
    EXPECT_EQ(Info.CameraMake(), QStringLiteral("Canon"));
    EXPECT_EQ(Info.CameraModel(), QStringLiteral("EOS 5D"));
    EXPECT_EQ(Info.Artist(), QStringLiteral("Jörg"));
    EXPECT_EQ(Info.ImageDescription(), QStringLiteral("Tür/Tor")); // cleaned only for templates
    EXPECT_EQ(Info.Copyright(), QStringLiteral("Anna"));
    // The charset prefix and the trailing blank are gone from the comment.
    EXPECT_EQ(Info.UserComment(), QStringLiteral("Grüße"));
    EXPECT_EQ(Info.XPTitle(), QStringLiteral("Titel ä"));
    EXPECT_EQ(Info.XPAuthor(), QStringLiteral("Autor"));
    EXPECT_EQ(Info.XPComment(), QStringLiteral("Kommentar"));
    EXPECT_EQ(Info.XPKeywords(), QStringLiteral("a;b"));
    EXPECT_EQ(Info.XPSubject(), QStringLiteral("Betreff"));
    EXPECT_EQ(Info.XPRating(), QStringLiteral("3"));
    ASSERT_TRUE(Info.HasDateInfo());
    // The expected value carries 500 milliseconds, though the stored time has whole seconds only.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), Info.DateInfo().Value()),
              QStringLiteral("2023-04-15 10:30:00.500"));

    TExifInfo Other;
    // February 30 does not exist, so this reader holds no date; without a Rating entry the rating
    // reads "0".
    Load(Other, {{QStringLiteral("Exif.Photo.UserComment"), "charset=Ascii Hallo"},
                 {QStringLiteral("Exif.Photo.DateTimeOriginal"), "2023:02:30 10:30:00"}});
    EXPECT_EQ(Other.UserComment(), QStringLiteral("Hallo"));
    EXPECT_FALSE(Other.HasDateInfo()); // no such day
    EXPECT_EQ(Other.DateInfo().Value(), NoDateTime);
    EXPECT_EQ(Other.XPRating(), QStringLiteral("0"));
}

TEST_F(ExifInfoTest, UserCommentCharacterCodes)
{
    // The 8-byte character code comes first; the second argument picks the byte order of UNICODE
    // text, true reading the bytes 00 48 as H and false reading 48 00.
    EXPECT_EQ(ExifUserCommentText(QByteArray("UNICODE\0\0H\0i", 12), true), QStringLiteral("Hi"));
    EXPECT_EQ(ExifUserCommentText(QByteArray("UNICODE\0H\0i\0", 12), false), QStringLiteral("Hi"));
    // A byte-order mark FF FE after the code overrides the requested order and is not part of the
    // text.
    EXPECT_EQ(ExifUserCommentText(QByteArray("UNICODE\0\xFF\xFEH\0", 12), true), QStringLiteral("H"));
    // ASCII text loses its trailing blanks.
    EXPECT_EQ(ExifUserCommentText(QByteArray("ASCII\0\0\0abc   ", 14), false), QStringLiteral("abc"));
    // Eight zero bytes mark an undefined code; what follows is read as 8-bit text up to its NUL.
    EXPECT_EQ(ExifUserCommentText(QByteArray("\0\0\0\0\0\0\0\0x\0\0", 11), false), QStringLiteral("x"));
    // A comment shorter than the 8-byte code is read whole as text.
    EXPECT_EQ(ExifUserCommentText(QByteArray("abc"), false), QStringLiteral("abc"));
    // An 8-bit comment ends at its first NUL.
    EXPECT_EQ(ExifUserCommentText(QByteArray("ASCII\0\0\0GCM_TAG\0Information\0Roundabout", 38), false),
              QStringLiteral("GCM_TAG"));
    // The first byte after the zero code is already a NUL, so nothing is shown.
    EXPECT_EQ(ExifUserCommentText(QByteArray("\0\0\0\0\0\0\0\0\0left over", 18), false), QString());
    // Without any character code the text still ends at its first NUL.
    EXPECT_EQ(ExifUserCommentText(QByteArray("ab\0c", 4), false), QStringLiteral("ab"));
}

// Exposure values the picture does not hold are empty, not "0 s" and "F/0"; a comment's bytes after a NUL
// are not shown.
TEST_F(ExifInfoTest, ValuesThePictureDoesNotHoldStayEmpty)
{
    TExifInfo Info;
    // The 38 bytes of the comment hold NULs after "GCM_TAG"; only the part before the first one is
    // kept.
    Load(Info,
         {{QStringLiteral("Exif.Image.Make"), "Canon"},
          {QStringLiteral("Exif.Photo.UserComment"), QByteArray("charset=Ascii GCM_TAG\0Information\0Good", 38)}});
    ASSERT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.ApertureValue(), QString());
    EXPECT_EQ(Info.ExposureTime(), QString());
    EXPECT_EQ(Info.UserComment(), QStringLiteral("GCM_TAG"));

    // A TIFF's own directory is its EXIF block, without any exposure entry.
    Info.LoadFromFile(CommittedImage("pages.tif"));
    ASSERT_TRUE(Info.HasTagInfo());
    EXPECT_EQ(Info.ApertureValue(), QString());
    EXPECT_EQ(Info.ExposureTime(), QString());
}

TEST_F(ExifInfoTest, PicturesWithoutExifAndUnreadableFiles)
{
    TExifInfo Info;
    // An empty edit list gives a JPEG without EXIF: no tag info, yet the metering and rating
    // getters still answer with their defaults.
    Load(Info, {});
    EXPECT_FALSE(Info.HasTagInfo());
    EXPECT_EQ(Info.MeteringMode(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(Info.XPRating(), QStringLiteral("0"));
    EXPECT_TRUE(Info.CameraMake().isEmpty());

    // A committed file of noise with a raw-camera extension and a file that does not exist both
    // leave the reader without tag info.
    Info.LoadFromFile(CommittedImage("noise.cr2"));
    EXPECT_FALSE(Info.HasTagInfo());
    Info.LoadFromFile(Dir.filePath(QStringLiteral("missing.jpg")));
    EXPECT_FALSE(Info.HasTagInfo());
}

} // namespace
