/*
 * Tests the text helpers shared by the metadata readers and the template filling that every reader
 * inherits. Small subclasses plant values with Value() as a finished read would leave them, so no
 * file is opened. An EXIF reader with a camera drives the template cases, and one filled reader of
 * each kind shows which of its values GetTagValue cleans when asked. Dates are built with
 * FormatDateTime in the user's format, so the expected rewrites hold whatever the machine's locale
 * is.
 */
#include "QEM.RTL.Meta.Audio.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Meta.Document.h"
#include "QEM.RTL.Meta.Email.h"
#include "QEM.RTL.Meta.Exif.h"
#include "QEM.RTL.Meta.PDF.h"
#include "QEM.RTL.Meta.Video.h"

#include <gtest/gtest.h>

namespace {

// An EXIF reader with a camera, as the EXIF reading would leave it.
class TCameraExif : public TExifInfo {
public:
    // Setting FHasTagInfo as well makes the object look like a successful EXIF read; the aperture
    // defaults to an empty string.
    TCameraExif(const QString &AMake, const QString &AModel, const QString &AAperture = QString())
    {
        Value(epCameraMake) = AMake;
        Value(epCameraModel) = AModel;
        Value(epApertureValue) = AAperture;
        FHasTagInfo = true;
    }
};

TEST(MetaBaseTest, EnsureValidCharsReplacesFileNameCharacters)
{
    struct TCase {
        QString Text;
        QString Expected;
    };
    // Each of the nine characters in the second case becomes a hyphen, and control characters
    // below 0x20 (NUL, tab, 0x1F) become underscores; DEL (0x7F), U+0085, non-ASCII letters, the
    // other punctuation and the empty string pass through unchanged.
    const TCase Cases[] = {
        {"a/b:c\td", "a-b-c_d"},
        {"\"*/:<>?\\|", "---------"},
        {QString(QChar(0)) + "x" + QChar(0x1F), "_x_"},
        {"Müller & Söhne (2020) ~#%", "Müller & Söhne (2020) ~#%"},
        {QString(QChar(0x7F)) + QChar(0x85), QString(QChar(0x7F)) + QChar(0x85)},
        {"", ""},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(TMetaBase::EnsureValidChars(Case.Text), Case.Expected) << Case.Text.toStdString();
}

TEST(MetaBaseTest, EnsureValidNumberTakesTheFirstRunOfAsciiDigits)
{
    struct TCase {
        QString Text;
        QString Expected;
    };
    // Only the first run counts, so "x12y34" gives "12" and "3/12" gives "3", and leading zeros
    // are kept.
    const TCase Cases[] = {
        {"Track 07 of 12", "07"},
        {"3/12", "3"},
        {"none", ""},
        {"", ""},
        {"12", "12"},
        {"x12y34", "12"},
        // Digits of other scripts are no track numbers.
        {QString::fromUtf8("٣/٤"), ""},
        {QString::fromUtf8("٣ 5"), "5"},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(TMetaBase::EnsureValidNumber(Case.Text), Case.Expected) << Case.Text.toStdString();
}

TEST(MetaBaseTest, GetValidDateTimeRewritesDatesOfTheUserFormat)
{
    // The texts are written in the user's format, whatever the test machine's locale is.
    const TDateTime Moment = 45031.437558; // 15.04.2023 10:30:05
    struct TCase {
        QString Text;
        QString Expected;
    };
    // The fraction 0.437558 of a day is about 37,805 seconds, or 10:30:05, so the full text
    // becomes "2023-04-15 10-30-05" and a date alone gets midnight; "-" gives empty, while an
    // impossible date, "--" and plain text come back unchanged.
    const TCase Cases[] = {
        {"-", ""},
        {FormatDateTime("ddddd tt", Moment), "2023-04-15 10-30-05"},
        {FormatDateTime("ddddd", Moment), "2023-04-15 00-00-00"},
        {"31.31.2023 10:30:05", "31.31.2023 10:30:05"},
        {"not a date", "not a date"},
        {"--", "--"},
        {"", ""},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(TMetaBase::GetValidDateTime(Case.Text), Case.Expected) << Case.Text.toStdString();
}

TEST(MetaBaseTest, GetTaggedStrFillsNamedPartsAndMarksGaps)
{
    struct TCase {
        QString Make;
        QString Model;
        QString Template;
        QString Expected;
    };
    // Pieces between colons are filled when they name a part and kept as text otherwise; a named
    // part with an empty value turns the whole result into the marker, epNone adds nothing without
    // marking a gap, and the empty piece in "a::b" adds nothing.
    const TCase Cases[] = {
        {"X", "Y", "epCameraMake:_:epCameraModel", "X_Y"},
        {"X", "", "epCameraMake:_:epCameraModel", "###IncompleteMetaData###"},
        {"X", "", "epNone:_:epCameraMake", "_X"},
        // Part names are case-sensitive; other pieces stay literal text.
        {"X", "Y", "epcameramake:-:epCameraModel", "epcameramake-Y"},
        {"X", "Y", "", ""},
        {"X", "Y", "a::b", "ab"},
    };
    for (const TCase &Case : Cases) {
        const TCameraExif Exif(Case.Make, Case.Model);
        EXPECT_EQ(Exif.GetTaggedStr(Case.Template, false), Case.Expected) << Case.Template.toStdString();
    }
}

TEST(MetaBaseTest, GetTaggedStrCleansExifValuesOnlyWhenAsked)
{
    const TCameraExif Exif("A/B", "M:1", "F/2.8");
    EXPECT_EQ(Exif.GetTaggedStr("epCameraMake: :epCameraModel", false), "A/B M:1");
    // With cleaning on, the slash and the colon in make and model become hyphens, as
    // EnsureValidChars gives them.
    EXPECT_EQ(Exif.GetTaggedStr("epCameraMake: :epCameraModel", true), "A-B M-1");
    // The aperture loses its slash instead of getting a hyphen.
    EXPECT_EQ(Exif.GetTaggedStr("epApertureValue", false), "F/2.8");
    EXPECT_EQ(Exif.GetTaggedStr("epApertureValue", true), "F2.8");
}

} // namespace

namespace {

// The same moment as in the date test; each filled reader below stores it in the user's format, so
// its cleaned form is known.
const TDateTime CMoment = 45031.437558; // 15.04.2023 10:30:05

class TFilledDocument : public TDocumentInfo {
public:
    TFilledDocument()
    {
        Value(docTitle) = QStringLiteral("a:b");
        Value(docCreatedTime) = FormatDateTime("ddddd tt", CMoment);
    }
};

class TFilledPdf : public TPDFInfo {
public:
    TFilledPdf()
    {
        Value(pdfTitle) = QStringLiteral("a:b");
        Value(pdfCreatedTime) = FormatDateTime("ddddd tt", CMoment);
    }
};

class TFilledVideo : public TVideoInfo {
public:
    TFilledVideo()
    {
        Value(vidTitle) = QStringLiteral("a:b");
        Value(vidEncodedTime) = FormatDateTime("ddddd tt", CMoment);
    }
};

class TFilledAudio : public TAudioInfo {
public:
    TFilledAudio() { Value(aipTitle) = QStringLiteral("a:b"); }
};

class TFilledEmail : public TEmailInfo {
public:
    TFilledEmail() { Value(emaSubject) = QStringLiteral("a:b"); }
};

TEST(MetaBaseTest, EachReaderCleansItsOwnTemplateValues)
{
    const TFilledDocument Document;
    const TFilledPdf Pdf;
    const TFilledVideo Video;
    const TFilledAudio Audio;
    const TFilledEmail Email;
    struct TCase {
        const TMetaBase *Reader;
        const char *Template;
        QString Raw;
        QString Cleaned;
    };
    const QString Date = FormatDateTime("ddddd tt", CMoment);
    // Documents clean both titles and dates, PDF and video readers only dates, and audio and
    // e-mail values come back as read even with cleaning on; the empty docRevision shows that a
    // known part without a value still returns true.
    const TCase Cases[] = {
        {&Document, "docTitle", "a:b", "a-b"},
        {&Document, "docCreatedTime", Date, "2023-04-15 10-30-05"},
        // Other texts are not taken for dates.
        {&Document, "docRevision", "", ""},
        {&Pdf, "pdfCreatedTime", Date, "2023-04-15 10-30-05"},
        // PDF and video texts other than dates are given as read.
        {&Pdf, "pdfTitle", "a:b", "a:b"},
        {&Video, "vidEncodedTime", Date, "2023-04-15 10-30-05"},
        {&Video, "vidTitle", "a:b", "a:b"},
        {&Audio, "aipTitle", "a:b", "a:b"},
        {&Email, "emaSubject", "a:b", "a:b"},
    };
    for (const TCase &Case : Cases) {
        QString Value;
        ASSERT_TRUE(Case.Reader->GetTagValue(Case.Template, Value, false)) << Case.Template;
        EXPECT_EQ(Value, Case.Raw) << Case.Template;
        ASSERT_TRUE(Case.Reader->GetTagValue(Case.Template, Value, true)) << Case.Template;
        EXPECT_EQ(Value, Case.Cleaned) << Case.Template;
    }
    // An unknown part name returns false and clears the output, which starts as "x" to make the
    // clearing visible.
    QString Value = "x";
    EXPECT_FALSE(Document.GetTagValue("docNope", Value, true));
    EXPECT_TRUE(Value.isEmpty());
}

} // namespace
