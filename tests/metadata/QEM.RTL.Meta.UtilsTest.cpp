/*
 * Checks the metadata aggregate TMetaInfo and its per-kind readers. It covers which readers a file
 * name creates, what absent readers answer, how the photo date and image size are merged from
 * EXIF, IPTC and header values, and how audio values from two sources are combined. The fake
 * readers set the protected fields a real read would set, so the static merge helpers can be
 * tested without files; other tests write real files into a per-test temporary folder. The last
 * tests bind and unbind the shared media-information library handle, record message boxes instead
 * of showing them, and count live handles, including while a background thread reads.
 */
#include "QEM.RTL.Meta.Utils.h"

#include "MediaInfoLibrary.h"
#include "QEM.RTL.MessageDialog.h"
#include "metadata/MediaFixtures.h"
#include "metadata/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Every reader kind, so each test checks all kinds and not only those it expects to be present.
constexpr TMetaDataType CAllTypes[] = {mdtExifDate, mdtExif,     mdtImage, mdtAudio, mdtIptc,
                                       mdtPdf,      mdtDocument, mdtVideo, mdtEmail};

// Readers filled as their reading would leave them.
class TFakeExif : public TExifInfo {
public:
    // The date flag is derived from the date, so passing NoDateTime gives an EXIF reader with tags
    // but no date. The two fixed part values let the copy tests check that part texts travel.
    TFakeExif(bool AHasTags, TDateTime ADate, int32_t AWidth = 0, int32_t AHeight = 0)
    {
        FHasTagInfo = AHasTags;
        FDateInfo = ADate;
        FHasDateInfo = ADate != NoDateTime;
        FWidth = AWidth;
        FHeight = AHeight;
        Value(epCameraMake) = QStringLiteral("X");
        Value(epMeteringMode) = QStringLiteral("Mehrfeld");
    }
};

class TFakeIptc : public TIptcInfo {
public:
    // Both the IPTC flag and the tag flag are always set, so only the date differs between cases.
    explicit TFakeIptc(TDateTime ADate)
    {
        FDateInfo = ADate;
        FHasDateInfo = ADate != NoDateTime;
        FHasIptcInfo = FHasTagInfo = true;
        Value(iptCity) = QStringLiteral("Berlin");
    }
};

class TFakeImage : public TImageInfo {
public:
    // Sizes are passed as text because the size merge compares the header text itself, for example
    // "0" against "00".
    TFakeImage(const QString &AWidth, const QString &AHeight)
    {
        Value(ipWidth) = AWidth;
        Value(ipHeight) = AHeight;
        FHasTagInfo = true;
    }
};

class TFakeAudio : public TAudioInfo {
public:
    // The tag flag follows the title alone, so an empty title gives a reader without tag info even
    // when other parts are set.
    TFakeAudio(const QString &ATitle, const QString &ATrack, const QString &ABitrate)
    {
        Value(aipTitle) = ATitle;
        Value(aipTrack) = ATrack;
        Value(aipBitrate) = ABitrate;
        FHasTagInfo = !ATitle.isEmpty();
    }
    // Sets parts the constructor does not take, for the gap-filling checks.
    void Set(TAudioInfoPart APart, const QString &AValue) { Value(APart) = AValue; }
};

class MetaUtilsTest : public ::testing::Test {
protected:
    // Writes content that matches no format, so only the name decides which readers the aggregate
    // makes.
    QString MakeFile(const QString &AName)
    {
        const QString FileName = Dir.filePath(AName);
        QFile File(FileName);
        // EXPECT is used because ASSERT cannot return from a function that returns a value; the
        // name is returned even when opening failed.
        EXPECT_TRUE(File.open(QIODevice::WriteOnly)) << AName.toStdString();
        File.write("not really a file of that kind");
        return FileName;
    }

    QTemporaryDir Dir;
};

// The extension is matched without regard to case (JPG, Mp3, PDF). A name that is only an
// extension still counts, and only the last extension decides, so song.mp3.gz gets no reader.
// Making readers reads nothing yet.
TEST_F(MetaUtilsTest, LoadFromFileMakesOnlyTheReadersTheNameCanUse)
{
    struct TCase {
        const char *Name;
        QList<TMetaDataType> Readers;
    };
    const QList<TMetaDataType> ImageReaders = {mdtExifDate, mdtExif, mdtImage, mdtIptc};
    const TCase Cases[] = {
        {"photo.JPG", ImageReaders},    {"raw.cs16", ImageReaders},
        {"song.Mp3", {mdtAudio}},       {".wav", {mdtAudio}},
        {"paper.PDF", {mdtPdf}},        {"letter.doc", {mdtDocument}},
        {"letter.docx", {mdtDocument}}, {"clip.m2ts", {mdtVideo}},
        {"mail.eml", {mdtEmail}},       {"notes.txt", {}},
        {"archive.tar.gz", {}},         {"song.mp3.gz", {}},
    };
    for (const TCase &Case : Cases) {
        TMetaInfo Info;
        Info.LoadFromFile(MakeFile(QString::fromUtf8(Case.Name)));
        for (TMetaDataType Type : CAllTypes) {
            EXPECT_EQ(Info.HasReader(Type), Case.Readers.contains(Type)) << Case.Name << " type " << Type;
            // Nothing is read yet, so no kind has values.
            EXPECT_FALSE(Info.AreMetaDataAvailable(Type)) << Case.Name << " type " << Type;
        }
    }
}

// A second load drops the first load's readers instead of adding to them. A missing path, or a
// folder with a picture extension, gives no reader.
TEST_F(MetaUtilsTest, LoadFromFileStartsAfreshAndIgnoresMissingFiles)
{
    TMetaInfo Info;
    Info.LoadFromFile(MakeFile("photo.jpg"));
    ASSERT_TRUE(Info.HasReader(mdtImage));
    Info.LoadFromFile(MakeFile("notes.txt"));
    for (TMetaDataType Type : CAllTypes)
        EXPECT_FALSE(Info.HasReader(Type)) << Type;

    Info.LoadFromFile(Dir.filePath("missing.jpg"));
    EXPECT_FALSE(Info.HasReader(mdtImage));
    // A folder named like a picture is no picture file.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.jpg"));
    Info.LoadFromFile(Dir.filePath("folder.jpg"));
    EXPECT_FALSE(Info.HasReader(mdtImage));
}

// A default aggregate answers every accessor. Most parts are empty, but some have fixed defaults:
// the metering mode text, a rating of "0", the flash text, a revision of "1", and NoDateTime for
// dates.
TEST_F(MetaUtilsTest, AbsentReadersReadAsEmptyOnes)
{
    const TMetaInfo Info;
    EXPECT_TRUE(Info.Image().Width().isEmpty());
    EXPECT_TRUE(Info.Exif().CameraMake().isEmpty());
    EXPECT_EQ(Info.Exif().MeteringMode(), "Unbekannt");
    EXPECT_EQ(Info.Exif().XPRating(), "0");
    EXPECT_EQ(Info.Exif().FlashFiredAsString(), "Blitz nicht verwendet");
    EXPECT_TRUE(Info.Iptc().City().isEmpty());
    EXPECT_TRUE(Info.Audio().Track().isEmpty());
    EXPECT_TRUE(Info.Pdf().PageCount().isEmpty());
    EXPECT_EQ(Info.Pdf().CreatedDate(), NoDateTime);
    EXPECT_EQ(Info.Document().Revision(), "1");
    EXPECT_TRUE(Info.Video().EncodedEndTime().isEmpty());
    EXPECT_EQ(Info.Email().MessageDate(), NoDateTime);
    EXPECT_EQ(Info.PhotoDate().Value(), NoDateTime);
    // A tag naming a part the absent reader lacks yields the incomplete marker. A tag of epNone
    // followed by a colon yields the literal text after the colon.
    EXPECT_EQ(Info.GetTaggedStr(mdtExif, "epCameraMake", false), "###IncompleteMetaData###");
    EXPECT_EQ(Info.GetTaggedStr(mdtExif, "epNone:x", false), "x");
}

TEST_F(MetaUtilsTest, AreMetaDataAvailableIsTrueForAnUnknownType)
{
    const TMetaInfo Info;
    // A kind outside the enumeration falls through to available.
    EXPECT_TRUE(Info.AreMetaDataAvailable(static_cast<TMetaDataType>(42)));
}

TEST_F(MetaUtilsTest, CopyValuesToMirrorsWhichReadersExist)
{
    TMetaInfo Picture;
    Picture.LoadFromFile(MakeFile("photo.jpg"));
    TMetaInfo Song;
    Song.LoadFromFile(MakeFile("song.mp3"));

    // A picture copied over a song entry: the song's reader goes, the picture's come.
    Picture.CopyValuesTo(Song);
    for (TMetaDataType Type : CAllTypes)
        EXPECT_EQ(Song.HasReader(Type), Picture.HasReader(Type)) << Type;

    // An entry without readers empties the target.
    const TMetaInfo Plain;
    // The source is const and stays as it is. The target's readers follow the source exactly, so
    // an empty source removes them all, and the Exif defaults answer again.
    Plain.CopyValuesTo(Song);
    for (TMetaDataType Type : CAllTypes) {
        EXPECT_FALSE(Song.HasReader(Type)) << Type;
        EXPECT_FALSE(Song.AreMetaDataAvailable(Type)) << Type;
    }
    EXPECT_EQ(Song.Exif().MeteringMode(), "Unbekannt");
}

// PhotoDateOf takes the EXIF date whenever it has one and falls back to the IPTC date, otherwise
// NoDateTime.
TEST(MetaUtilsPhotoTest, PhotoDatePrefersExifOverIptc)
{
    const TDateTime ExifDate = 45031.4375; // 15.04.2023 10:30
    const TDateTime IptcDate = 43831.0;    // 01.01.2020
    struct TCase {
        TDateTime Exif;
        TDateTime Iptc;
        TDateTime Expected;
    };
    const TCase Cases[] = {
        {ExifDate, IptcDate, ExifDate},
        {NoDateTime, IptcDate, IptcDate},
        {ExifDate, NoDateTime, ExifDate},
        {NoDateTime, NoDateTime, NoDateTime},
    };
    for (const TCase &Case : Cases) {
        // The EXIF fake always has tags here, so only the two dates decide each case.
        EXPECT_EQ(TMetaInfo::PhotoDateOf(TFakeExif(true, Case.Exif), TFakeIptc(Case.Iptc)), Case.Expected)
            << Case.Exif << " " << Case.Iptc;
    }
}

// An EXIF dimension replaces a header dimension only when the header text is exactly "0", the EXIF
// reader has tags, and the EXIF value lies from 1 to 100000 inclusive. Width and height are
// decided separately: with 100001 and 0 both stay "0", and with -5 only the height is replaced.
TEST(MetaUtilsPhotoTest, ExifSizeStandsInOnlyForAZeroHeaderSize)
{
    struct TCase {
        bool ExifHasTags;
        QString Width;
        QString Height;
        int32_t ExifWidth;
        int32_t ExifHeight;
        QString ExpectedWidth;
        QString ExpectedHeight;
    };
    const TCase Cases[] = {
        {true, "0", "0", 4000, 3000, "4000", "3000"},
        {true, "0", "2000", 4000, 3000, "4000", "2000"},
        {true, "0", "0", 100000, 1, "100000", "1"},
        {true, "0", "0", 100001, 0, "0", "0"},
        {true, "0", "0", -5, 3000, "0", "3000"},
        // An empty header size means the header reader found nothing; it stays empty.
        {true, "", "", 4000, 3000, "", ""},
        {true, "00", "0", 4000, 3000, "00", "3000"},
        {false, "0", "0", 4000, 3000, "0", "0"},
    };
    for (const TCase &Case : Cases) {
        TFakeImage Image(Case.Width, Case.Height);
        TMetaInfo::ApplyExifSize(Image, TFakeExif(Case.ExifHasTags, NoDateTime, Case.ExifWidth, Case.ExifHeight));
        EXPECT_EQ(Image.Width(), Case.ExpectedWidth) << Case.ExifWidth;
        EXPECT_EQ(Image.Height(), Case.ExpectedHeight) << Case.ExifHeight;
    }
}

// The picture readers through the aggregate, on files written as cameras and photo tools write them.
TEST_F(MetaUtilsTest, PicturesThroughTheAggregate)
{
    using namespace PictureFixtures;
    // Formatting to minutes keeps the comparison independent of seconds.
    const auto DateText = [](TDateTime AValue) { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), AValue); };
    const TMetaEdit ExifDate{QStringLiteral("Exif.Photo.DateTimeOriginal"), "2023:04:15 10:30:00"};
    const TMetaEdit IptcDate{QStringLiteral("Iptc.Application2.DateCreated"), "20200101"};

    TMetaInfo Both;
    // Both dates are written, and the EXIF one wins for the photo date.
    Both.LoadFromFile(MakeJpeg(Dir.filePath("both.jpg"), {ExifDate, IptcDate}));
    EXPECT_TRUE(Both.AreMetaDataAvailable(mdtExifDate));
    EXPECT_EQ(DateText(Both.PhotoDate().Value()), QStringLiteral("2023-04-15 10:30"));
    TMetaInfo IptcOnly;
    IptcOnly.LoadFromFile(MakeJpeg(Dir.filePath("iptc.jpg"), {IptcDate}));
    // With only IPTC written, the EXIF kind reports nothing, yet the photo date falls back to the
    // IPTC day at midnight.
    EXPECT_FALSE(IptcOnly.AreMetaDataAvailable(mdtExif));
    EXPECT_TRUE(IptcOnly.AreMetaDataAvailable(mdtIptc));
    EXPECT_EQ(DateText(IptcOnly.PhotoDate().Value()), QStringLiteral("2020-01-01 00:00"));

    // A frame header that states width 0 takes the EXIF width when that is plausible.
    for (const auto &[ExifWidth, Expected] : {std::pair{"4000", "4000"}, {"100001", "0"}}) {
        // A real 64 by 48 JPEG is encoded, and its frame header is then patched in place.
        QByteArray Jpeg = MakeQtImage(FilledImage(64, 48, QImage::Format_RGB32), "JPEG");
        // The marker starts a baseline frame header. In the JPEG layout the width is the two bytes
        // at offsets 7 and 8 after the marker, so zeroing them makes the header state width 0
        // while the height of 48 stays.
        const qsizetype Frame = Jpeg.indexOf("\xFF\xC0");
        ASSERT_GT(Frame, 0);
        Jpeg[Frame + 7] = Jpeg[Frame + 8] = 0;
        const QString Name = Dir.filePath(QStringLiteral("zero-%1.jpg").arg(QLatin1String(ExifWidth)));
        ASSERT_TRUE(WriteFile(Name, Jpeg));
        // The EXIF dimensions are written after the patch, so the header reader sees width 0 and
        // the EXIF reader sees the given width.
        ASSERT_TRUE(WritePictureMetadata(Name, {{QStringLiteral("Exif.Photo.PixelXDimension"), ExifWidth},
                                                {QStringLiteral("Exif.Photo.PixelYDimension"), "3000"}}));
        TMetaInfo Info;
        Info.LoadFromFile(Name);
        // 100001 is over the plausible limit, so the header's "0" stays.
        EXPECT_EQ(Info.Image().Width(), QLatin1String(Expected)) << ExifWidth;
        EXPECT_EQ(Info.Image().Height(), QStringLiteral("48")) << ExifWidth; // only a "0" is replaced
    }

    // Noise under a camera raw name: no reader finds anything.
    TMetaInfo Noise;
    // A committed file of noise under a camera raw name: every kind reports nothing, and the width
    // stays empty rather than "0".
    Noise.LoadFromFile(CommittedImage("noise.cr2"));
    for (TMetaDataType Type : CAllTypes)
        EXPECT_FALSE(Noise.AreMetaDataAvailable(Type)) << Type;
    EXPECT_TRUE(Noise.Image().Width().isEmpty());
    EXPECT_EQ(Noise.PhotoDate().Value(), NoDateTime);
}

// CopyValuesTo carries the flags, the date, the numeric size and the part texts. Reset then clears
// the texts, the IPTC flag and the date flag.
TEST(MetaReadersTest, CopyValuesToCopiesValuesAndFlags)
{
    const TFakeExif Exif(true, 45031.5, 4000, 3000);
    TExifInfo ExifCopy;
    Exif.CopyValuesTo(ExifCopy);
    EXPECT_TRUE(ExifCopy.HasTagInfo());
    EXPECT_TRUE(ExifCopy.HasDateInfo());
    EXPECT_EQ(ExifCopy.DateInfo().Value(), 45031.5);
    EXPECT_EQ(ExifCopy.Width(), 4000);
    EXPECT_EQ(ExifCopy.Height(), 3000);
    EXPECT_EQ(ExifCopy.CameraMake(), "X");
    EXPECT_EQ(ExifCopy.MeteringMode(), "Mehrfeld");

    const TFakeIptc Iptc(43831.0);
    TIptcInfo IptcCopy;
    Iptc.CopyValuesTo(IptcCopy);
    EXPECT_TRUE(IptcCopy.HasTagInfo());
    EXPECT_TRUE(IptcCopy.HasIptcInfo());
    EXPECT_EQ(IptcCopy.City(), "Berlin");
    EXPECT_EQ(IptcCopy.DateInfo().Value(), 43831.0);
    IptcCopy.Reset();
    EXPECT_TRUE(IptcCopy.City().isEmpty());
    EXPECT_FALSE(IptcCopy.HasIptcInfo());
    EXPECT_FALSE(IptcCopy.HasDateInfo());
}

// A numeric track of one digit is padded to two when read; "3/12" is left as stored. The padding
// also shows in tagged strings and in copies.
TEST(MetaReadersTest, AudioTrackReadsWithTwoDigits)
{
    struct TCase {
        QString Stored;
        QString Read;
    };
    const TCase Cases[] = {{"7", "07"}, {"12", "12"}, {"", ""}, {"3/12", "3/12"}};
    for (const TCase &Case : Cases) {
        const TFakeAudio Audio("T", Case.Stored, "");
        EXPECT_EQ(Audio.Track(), Case.Read);
        // An empty track turns the tagged string into the incomplete marker.
        EXPECT_EQ(Audio.GetTaggedStr("aipTrack", true), Case.Read.isEmpty() ? "###IncompleteMetaData###" : Case.Read);
        TAudioInfo Copy;
        Audio.CopyValuesTo(Copy);
        EXPECT_EQ(Copy.Track(), Case.Read);
    }
}

// The source fills only the target's empty parts, except the bit rate, which a nonzero source
// value replaces: 191 over 192 gives 191.
TEST(MetaReadersTest, CopyMissingValuesFillsGapsAndTakesTheBitRate)
{
    // The library's values (source) fill what the tag reader (target) left blank.
    const TFakeAudio Library("Library title", "5", "191");
    TFakeAudio Tags("Tag title", "", "192");
    Library.CopyMissingValuesTo(Tags);
    EXPECT_EQ(Tags.Title(), "Tag title");
    EXPECT_EQ(Tags.Track(), "05");
    EXPECT_EQ(Tags.Bitrate(), "191");
    EXPECT_TRUE(Tags.HasTagInfo());

    TFakeAudio Blank(" \t", "", "192");
    const TFakeAudio NoBitrate("", "", "");
    NoBitrate.CopyMissingValuesTo(Blank);
    // An empty source bit rate leaves the target's 192. A title of only whitespace reads as empty.
    EXPECT_EQ(Blank.Bitrate(), "192");
    EXPECT_EQ(Blank.Title(), "");
    EXPECT_TRUE(Blank.HasTagInfo());

    // Every other value fills its gap the same way; a value the target has stays.
    TFakeAudio Library2("", "", "");
    TFakeAudio Tags2("", "", "");
    Library2.Set(aipBPM, "120");
    Library2.Set(aipDiscNumber, "2");
    Library2.Set(aipComposer, "Bach");
    Tags2.Set(aipComposer, "Händel");
    Library2.CopyMissingValuesTo(Tags2);
    EXPECT_EQ(Tags2.BPM(), "120");
    EXPECT_EQ(Tags2.DiscNumber(), "2");
    EXPECT_EQ(Tags2.Composer(), "Händel");
    // Filling gaps does not set the tag flag: Tags2 gains values yet still reports no tag info.
    EXPECT_FALSE(Tags2.HasTagInfo());
}

// The library writes "0" where it knows no bit rate: that never replaces one the tag reader found.
TEST(MetaReadersTest, ALibraryBitRateOfZeroNeverReplacesAFoundOne)
{
    // "0", "00" and "" from the library never replace a found rate. "0" over an empty or blank
    // target gives "0". Any nonzero library rate replaces even a found one.
    const struct {
        const char *Library, *Tags, *Result;
    } Cases[] = {
        {"0", "108", "108"}, {"", "108", "108"},    {"00", "108", "108"}, {"0", "", "0"},      {"0", " ", "0"},
        {"0", "0", "0"},     {"191", "192", "191"}, {"191", "", "191"},   {"191", "0", "191"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(std::string(Case.Library) + " over " + Case.Tags);
        const TFakeAudio Library("", "", Case.Library);
        TFakeAudio Tags("", "", Case.Tags);
        Library.CopyMissingValuesTo(Tags);
        EXPECT_EQ(Tags.Bitrate(), QLatin1String(Case.Result));
    }
}

// Name lookup ignores case and returns the given default for unknown names. IsEnumName rejects a
// name with extra characters.
TEST(MetaReadersTest, PartNamesAreFoundIgnoringCaseWithADefault)
{
    EXPECT_EQ(TExifInfo::GetEnumName(epCopyright), "epCopyright");
    EXPECT_EQ(TExifInfo::GetEnumValue("EPCAMERAMODEL", epNone), epCameraModel);
    EXPECT_EQ(TVideoInfo::GetEnumValue("vidDuration", vidNone), vidDuration);
    EXPECT_EQ(TVideoInfo::GetEnumValue("vidNope", vidTitle), vidTitle);
    EXPECT_TRUE(TDocumentInfo::IsEnumName("docRevision"));
    EXPECT_FALSE(TDocumentInfo::IsEnumName("docRevisions"));
    EXPECT_EQ(TAudioBaseInfo::GetEnumName(aipBPM), "aipBPM");
    EXPECT_EQ(TIptcInfo::GetEnumValue("iptsource", iptNone), iptSource);
    EXPECT_EQ(TEmailInfo::GetEnumName(emaRecipientDomain), "emaRecipientDomain");
    EXPECT_EQ(TPDFInfo::GetEnumValue("pdfPageCount", pdfNone), pdfPageCount);
    EXPECT_EQ(TImageInfo::GetEnumName(ipNumberOfImages), "ipNumberOfImages");
}

// Only listed flash codes have a text, so 20 has none, yet ExifFlashFired still reports 20 as
// fired. An unlisted metering code gives a fallback text, and 255 has its own. IPTC dataset
// numbers map to parts, and unlisted ones map to iptNone.
TEST(MetaReadersTest, ExifCodeTables)
{
    EXPECT_EQ(ExifFlashModeText(16), "Kein Blitz, obligatorisch");
    EXPECT_EQ(ExifFlashModeText(25), "Blitz, automatisch");
    EXPECT_EQ(ExifFlashModeText(20), "");
    EXPECT_FALSE(ExifFlashFired(16));
    EXPECT_TRUE(ExifFlashFired(25));
    EXPECT_TRUE(ExifFlashFired(20));
    EXPECT_EQ(ExifMeteringModeText(5), "Mehrfeld");
    EXPECT_EQ(ExifMeteringModeText(7), "Unbekannt");
    EXPECT_EQ(ExifMeteringModeText(255), "Sonstig");
    EXPECT_EQ(IptcDatasetPart(90), iptCity);
    EXPECT_EQ(IptcDatasetPart(55), iptDateCreated);
    EXPECT_EQ(IptcDatasetPart(91), iptNone);
}

} // namespace

// Records the boxes instead of showing them.
class TBoxRecorder : public IMessageBoxService {
public:
    // Installs itself as the message-box service for its lifetime and restores the previous
    // service on destruction, so boxes raised by a test never reach the screen.
    TBoxRecorder() { FPrevious = SetMessageBoxService(this); }
    ~TBoxRecorder() override { SetMessageBoxService(FPrevious); }
    int ShowMessageBox(const TMessageBoxRequest &ARequest) override
    {
        Boxes.append(ARequest);
        // Answering with the default button lets the caller go on as if that button had been
        // clicked.
        return ARequest.DefaultButton;
    }

    QList<TMessageBoxRequest> Boxes;

private:
    IMessageBoxService *FPrevious = nullptr;
};

// LoadVideoDLLOnFirstUse only records the path. The binding happens when the first media file is
// read, so the text file triggers nothing. A broken library file then gives neither a handle nor a
// box, unlike LoadVideoDLL.
TEST_F(MetaUtilsTest, ABindingOnFirstUseWaitsForAMediaFileAndReportsNoBox)
{
    TBoxRecorder Recorder;
    // A broken library: nothing happens until a media file is read, and then no box, no handle.
    TMetaInfo::LoadVideoDLLOnFirstUse(MakeFile("libmediainfo.so.0"));
    TMetaInfo Info;
    Info.LoadFromFile(MakeFile("notes.txt"));
    Info.LoadFromFile(MediaFixture("audio/tagged.ogg"));
    EXPECT_FALSE(Info.AreMetaDataAvailable(mdtAudio));
    EXPECT_EQ(TMetaInfo::VideoDLLHandle(), nullptr);
    EXPECT_TRUE(Recorder.Boxes.isEmpty());

    // Nothing in the program folder: the system's library is bound by the first audio file.
    TMetaInfo::LoadVideoDLLOnFirstUse(Dir.filePath("missing/libmediainfo.so.0"));
    // The binding is undone before skipping, so later tests start unbound.
    if (!SystemMediaInfoHandle()) {
        TMetaInfo::UnLoadVideoDLL();
        GTEST_SKIP() << "no media-information library on this system";
    }
    Info.LoadFromFile(MediaFixture("audio/tagged.ogg"));
    // The handle is sampled before unbinding, and Info keeps the values it read.
    const bool Bound = TMetaInfo::VideoDLLHandle() != nullptr;
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_TRUE(Bound);
    EXPECT_TRUE(Info.AreMetaDataAvailable(mdtAudio));
    EXPECT_EQ(Info.Audio().Title(), "T");
    EXPECT_TRUE(Recorder.Boxes.isEmpty());
}

// LoadVideoDLL shows exactly one error box with an OK button for a file that is no library. A
// missing program-folder file falls back to the system library without any box.
TEST_F(MetaUtilsTest, LoadVideoDllTakesTheProgramFolderFileOrTheSystemLibrary)
{
    TBoxRecorder Recorder;
    // A file that is no library: an error box, and no handle.
    const QString Broken = MakeFile("libmediainfo.so.0");
    EXPECT_FALSE(TMetaInfo::LoadVideoDLL(Broken));
    EXPECT_EQ(TMetaInfo::VideoDLLHandle(), nullptr);
    ASSERT_EQ(Recorder.Boxes.size(), 1);
    EXPECT_EQ(Recorder.Boxes[0].Text, "Fehler beim Laden der MediaInfo.dll");
    EXPECT_EQ(Recorder.Boxes[0].DlgType, mtError);
    EXPECT_EQ(Recorder.Boxes[0].Buttons, QList<int>{idOk});

    // Nothing in the program folder: the system's library, when there is one; its absence is no error.
    const bool Bound = TMetaInfo::LoadVideoDLL(Dir.filePath("missing/libmediainfo.so.0"));
    EXPECT_EQ(Recorder.Boxes.size(), 1);
    // The return value tells whether a handle is now held.
    EXPECT_EQ(Bound, TMetaInfo::VideoDLLHandle() != nullptr);
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_EQ(TMetaInfo::VideoDLLHandle(), nullptr);
    if (!Bound)
        GTEST_SKIP() << "no media-information library on this system";
}

// Each binding owns one handle: binding again or unbinding lets the library delete it, but only once no reader
// holds it any more, so a scan reading in the background meanwhile never uses a deleted handle.
TEST_F(MetaUtilsTest, EachBindingOwnsOneHandleThatLivesWhileAReaderUsesIt)
{
    if (!SystemMediaInfoHandle())
        GTEST_SKIP() << "no media-information library on this system";
    // LiveHandles counts handles the library still holds; counting from Before keeps handles held
    // elsewhere out of the comparison.
    const std::size_t Before = MediaInfoDll::LiveHandles();
    const QString SystemLibrary = Dir.filePath("missing/libmediainfo.so.0");
    const QString Clip = MediaFixture("video/pal-16x9.mp4");

    // Bound, bound again, bound on first use: one handle at a time, none once unbound.
    ASSERT_TRUE(TMetaInfo::LoadVideoDLL(SystemLibrary));
    // Binding twice replaces the handle, so the count stays one above Before.
    ASSERT_TRUE(TMetaInfo::LoadVideoDLL(SystemLibrary));
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before + 1);
    // Arming first-use binding releases the current handle, and reading the clip binds a new one.
    TMetaInfo::LoadVideoDLLOnFirstUse(SystemLibrary);
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before);
    TMetaInfo Info;
    Info.LoadFromFile(Clip);
    EXPECT_EQ(Info.Video().FrameRate(), "25");
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before + 1);
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before);

    // A reader's copy outlives the unbinding; the library deletes the handle when the reader lets go of it.
    ASSERT_TRUE(TMetaInfo::LoadVideoDLL(SystemLibrary));
    // This shared copy keeps the handle alive after the unbinding below, and reset releases the
    // last owner.
    std::shared_ptr<void> Held = TMetaInfo::VideoDLLHandle();
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before + 1);
    TVideoInfo Video;
    Video.LoadFromFile(Held.get(), Clip);
    EXPECT_EQ(Video.FrameRate(), "25");
    Held.reset();
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before);

    // A background reader while the binding changes under it: each read has the file's values or none.
    std::atomic<bool> Stop{false};
    std::atomic<int> Reads{0};
    std::atomic<int> WrongReads{0};
    // Reads the clip in a loop with its own aggregate. A read while unbound is fine, but a read
    // with video values must have the clip's frame rate.
    std::thread Reader([&] {
        TMetaInfo Background;
        while (!Stop) {
            Background.LoadFromFile(Clip);
            if (Background.AreMetaDataAvailable(mdtVideo) && Background.Video().FrameRate() != "25")
                ++WrongReads;
            ++Reads;
        }
    });
    // Runs at least 20 cycles and until the reader has done 20 reads, so binding changes overlap
    // reads. Even cycles unbind, and odd ones leave a handle for the next bind to replace.
    for (int Cycle = 0; Cycle < 20 || Reads < 20; ++Cycle) {
        TMetaInfo::LoadVideoDLL(SystemLibrary);
        if (Cycle % 2 == 0)
            TMetaInfo::UnLoadVideoDLL(); // else the next cycle binds over the handle
    }
    Stop = true;
    Reader.join();
    // The loop can end on an odd cycle with a handle bound, so a last unbind is needed before
    // counting.
    TMetaInfo::UnLoadVideoDLL();
    EXPECT_EQ(WrongReads, 0);
    EXPECT_EQ(MediaInfoDll::LiveHandles(), Before);
}
