// The metadata end-to-end test: the built program, in command mode, lists the committed files of one
// kind of content in tests/data/metadata/<kind>/ with a profile of that kind's columns, and the CSV it
// writes must equal tests/data/metadata/<kind>.csv byte for byte.
//
// The expected files are worked out by hand: each cell from the value the reader gives for that file
// by the readers' rules, passed through the cell rules of the report (below). They are never copied
// from the program's output: a golden file pasted from the output proves nothing.
//
// Cell rules the expected files follow (German settings, as the run pins them):
// - The first line holds the column captions; then one line per file, in name order. No title, folder
//   rows, summaries, page header or footer: the profile switches them off.
// - Lines end with CR LF, cells are separated by ";" and quoted only when they hold ";", a quote or a
//   line break (a quote is doubled). Text is UTF-8 without a byte-order mark.
// - Integer and size columns whose text is a whole number get "." between thousands ("3.000"); other
//   columns stand as the reader gives them.
// - Date columns are parsed back and written in the profile's date format, here the German
//   "dd.mm.yyyy hh:nn:ss" (a date without time shows 00:00:00); an empty or unreadable date stays empty.
// - A property the entry gives no value for is an empty cell; some properties are always empty in the
//   list (sokExifCopyright and sokVideoEncodedStartTime, for two).
// - Audio and video durations (whole seconds) show as "hh:nn:ss"; an audio track shows without leading
//   zeros ("03" shows 3); an aspect class shows its first "-" as ":" ("16-9" shows 16:9). Bit rate and
//   duration of an audio file without tag values still show.
//
// To add a kind:
// 1. Make a few small files of that kind with Debian's tools by a script
//    tests/data/metadata/make-<kind>-files.sh, which writes them into tests/data/metadata/<kind>/;
//    commit the script and the files. Keep each file a few kilobytes.
// 2. Add a row to CKinds: the folder name and the columns, sokName first so the rows can be told apart.
// 3. Write tests/data/metadata/<kind>.csv by hand as described above.
//
// A second test lists the mails of tests/data/metadata/encoded-words/ and compares their e-mail columns
// with the table beside them (encoded-words.json, made with the mails by make-encoded-words.py).

#include "ProgramRun.h"
#include "QEM.RTL.FileProperties.h"
#include "metadata/MailFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TMetadataKind {
    const char *Folder; // below tests/data/metadata, and the name of the expected CSV beside it
    std::vector<TFileProperty> Columns;
};

const TMetadataKind CKinds[] = {
    {"image",
     {sokName,
      sokHasImageData,
      sokImageWidth,
      sokImageHeight,
      sokImageDpiX,
      sokImageDpiY,
      sokImageBitDepth,
      sokImageNumberOfImages,
      sokHasExifData,
      sokHasExifDate,
      sokExifDate,
      sokExifCameraMake,
      sokExifCameraModel,
      sokExifArtist,
      sokExifImageDescription,
      sokExifUserComment,
      sokExifCopyright,
      sokExifImageWidth,
      sokExifImageHeight,
      sokExifXResolution,
      sokExifYResolution,
      sokExifFlashFired,
      sokExifFlashMode,
      sokExifApertureValue,
      sokExifExposureTime,
      sokExifISOSpeedRating,
      sokExifFocalLength,
      sokExifFocalLength35mm,
      sokExifMaxApertureValue,
      sokExifMeteringMode,
      sokExifSubjectDistance,
      sokExifXPAuthor,
      sokExifXPComment,
      sokExifXPKeywords,
      sokExifXPRating,
      sokExifXPSubject,
      sokExifXPTitle,
      sokHasIptcData,
      sokIptcObjectName,
      sokIptcAuthor,
      sokIptcCity,
      sokIptcSublocation,
      sokIptcProvince,
      sokIptcCountryCode,
      sokIptcCountryName,
      sokIptcHeadline,
      sokIptcProvider,
      sokIptcSource}},
    {"video",
     {sokName, sokHasVideoData, sokVideoEncodedStartTime, sokVideoEncodedTime, sokVideoWidth, sokVideoHeight,
      sokVideoFrameRate, sokVideoStandard, sokVideoAspectRatio, sokVideoAudioCodec, sokVideoCodec,
      sokVideoOverallBitRate, sokVideoBitRate, sokVideoAudioBitRate, sokVideoAudioBitRateMode, sokVideoDuration,
      sokVideoTitle}},
    {"audio",
     {sokName, sokHasAudioData, sokAudioArtist, sokAudioAlbum, sokAudioTitle, sokAudioYear, sokAudioComment,
      sokAudioTrack, sokAudioGenre, sokAudioBitrate, sokAudioDuration, sokAlbumArtist, sokComposer, sokDiscNumber,
      sokBPM}},
    {"pdf",
     {sokName, sokHasPdfData, sokPdfVersion, sokPdfAuthor, sokPdfTitle, sokPdfSubject, sokPdfKeywords, sokPdfCreator,
      sokPdfProducer, sokPdfPageCount, sokPdfCreatedTime, sokPdfLastModifiedTime}},
    {"document",
     {sokName, sokHasDocumentData, sokDocAuthor, sokDocTitle, sokDocSubject, sokDocDescription, sokDocKeywords,
      sokDocCategory, sokDocLastModifiedBy, sokDocRevision, sokDocTemplate, sokDocCreatedTime, sokDocLastModifiedTime,
      sokDocLastPrintedTime, sokDocApplication, sokDocPageCount, sokDocWordCount, sokDocCharacterCount}},
    {"mail",
     {sokName, sokHasEmailData, sokEMailMessageDate, sokEMailSubject, sokEMailSenderName, sokEMailSenderAddress,
      sokEMailSenderDomain, sokEMailRecipientName, sokEMailRecipientAddress, sokEMailRecipientDomain}},
};

void PrintTo(const TMetadataKind &AKind, std::ostream *AStream) { *AStream << AKind.Folder; }

// Runs the program in command mode over a folder of files, listing them with a profile of given columns.
class MetadataRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        for (const char *Sub : {"home", "cfg", "data"})
            QDir().mkpath(Dir.filePath(QLatin1String(Sub)));
    }

    // A CSV profile listing only the file rows with their column header, written by the program's
    // own serializer.
    QString WriteProfile(const std::vector<TFileProperty> &AColumns)
    {
        const QString File = Dir.filePath(QStringLiteral("profile.qnlp"));
        EXPECT_TRUE(SaveFileListProfile(File, AColumns));
        return File;
    }

    // Runs the program in command mode over the kind's folder; the exit code.
    int Run(const QString &AFolder, const QString &AProfile, const QString &AExport)
    {
        QProcessEnvironment Env = ProgramEnvironment(Dir.path());
        Env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        const TProgramRun Run = RunProgram(
            {AFolder, QStringLiteral("/profilefilename"), AProfile, QStringLiteral("/exportfilename"), AExport}, Env);
        StdErr = Run.StdErr;
        return Run.ExitCode;
    }

    QTemporaryDir Dir;
    QByteArray StdErr;
};

class MetadataEndToEndTest : public MetadataRunTest, public ::testing::WithParamInterface<TMetadataKind> {};

QByteArray ReadAll(const QString &AFileName)
{
    QFile File(AFileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

TEST_P(MetadataEndToEndTest, CsvOfTheKindsColumnsEqualsTheExpectedFile)
{
    const TMetadataKind &Kind = GetParam();
    const QString Data = QStringLiteral(QUILLON_TEST_DATA "/metadata/");
    const QString Export = Dir.filePath(QStringLiteral("list.csv"));
    ASSERT_EQ(Run(Data + QLatin1String(Kind.Folder), WriteProfile(Kind.Columns), Export), 0) << StdErr.constData();
    const QByteArray Expected = ReadAll(Data + QLatin1String(Kind.Folder) + QStringLiteral(".csv"));
    ASSERT_FALSE(Expected.isEmpty());
    const QByteArray Actual = ReadAll(Export);
    // Line by line, so a difference names its file.
    const QList<QByteArray> ExpectedLines = Expected.split('\n');
    const QList<QByteArray> ActualLines = Actual.split('\n');
    for (qsizetype I = 0; I < std::max(ExpectedLines.size(), ActualLines.size()); ++I)
        EXPECT_EQ(ActualLines.value(I).toStdString(), ExpectedLines.value(I).toStdString()) << "line " << I + 1;
    EXPECT_EQ(Actual, Expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetadataEndToEndTest, ::testing::ValuesIn(CKinds),
                         [](const ::testing::TestParamInfo<TMetadataKind> &AInfo) {
                             return std::string(AInfo.param.Folder);
                         });

// Mails whose subject or names their mailers split into several encoded words: the e-mail columns show
// the parser's text of each, with the characters a file name cannot hold replaced.
TEST_F(MetadataRunTest, MailColumnsShowHeadersSplitIntoEncodedWords)
{
    const QList<TEncodedWordRow> Rows = EncodedWordRows();
    ASSERT_FALSE(Rows.isEmpty());
    const QString Export = Dir.filePath(QStringLiteral("list.csv"));
    ASSERT_EQ(Run(EncodedWordFolder(),
                  WriteProfile({sokName, sokEMailSubject, sokEMailSenderName, sokEMailRecipientName}), Export),
              0)
        << StdErr.constData();
    const QList<QStringList> Lines = CsvCells(QString::fromUtf8(ReadAll(Export)));
    ASSERT_EQ(Lines.size(), Rows.size() + 1);
    EXPECT_EQ(Lines.first(), QStringList({QStringLiteral("Name"), QStringLiteral("Betreff"),
                                          QStringLiteral("Absendername"), QStringLiteral("Empfängername")}));
    for (const TEncodedWordRow &Row : Rows) {
        if (Row.Column.isEmpty())
            continue;
        const auto Line = std::find_if(Lines.begin(), Lines.end(),
                                       [&](const QStringList &ACells) { return ACells.value(0) == Row.File; });
        ASSERT_NE(Line, Lines.end()) << Row.File.toStdString();
        const qsizetype Column = Row.Header == QLatin1String("Subject") ? 1
                                 : Row.Header == QLatin1String("From")  ? 2
                                                                        : 3;
        EXPECT_EQ(Line->value(Column).toStdString(), Row.Column.toStdString()) << Row.File.toStdString();
    }
}

} // namespace
