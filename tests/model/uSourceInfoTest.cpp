/*
 * Tests TFMInfo entries and the TFMInfoDict that holds a folder entry's children. The fixture
 * creates a temporary folder "d" with three four-byte files. Each test builds entries from those
 * paths and reads their properties through GetData, which takes its values from the disk. The
 * tests cover child ownership and order, copying, the path display switches passed as arguments or
 * set in the profile, properties read through IAmFilterable, metadata properties for files versus
 * folders, and dictionary lookups on both sides of its index threshold. Tests that change the
 * global Options or Profile settings put the old value back before they check anything.
 */
#include "uSourceInfo.h"

#include "uProfile.h"
#include "uUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SourceInfo : public ::testing::Test {
protected:
    // Root ends in "/". The files are written in the order b, a, c, which is not alphabetical, so
    // a test can tell insertion order from name order. Each holds 4 bytes; later checks rely on
    // this (size "4", folder size "12").
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path() + "/d/";
        ASSERT_TRUE(QDir().mkpath(Root));
        for (const char *Name : {"b.txt", "a.txt", "c.txt"}) {
            QFile F(Root + Name);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write("1234");
        }
    }

    // QTemporaryDir removes its tree when the fixture is destroyed, so each test starts from a
    // fresh folder.
    QTemporaryDir Dir;
    QString Root;
};

} // namespace

TEST_F(SourceInfo, FolderEntryOwnsItsFilesInTheOrderAdded)
{
    // Keys are full paths. Adding b, a, c and reading them back in that order shows that Values()
    // keeps insertion order and does not sort.
    TFMInfo Folder(Root, ftFolder);
    EXPECT_FALSE(Folder.HasChilds());
    for (const char *Name : {"b.txt", "a.txt", "c.txt"})
        Folder.ChildDict().Add(Root + Name, std::make_unique<TFMInfo>(Root + Name, ftFile));
    ASSERT_TRUE(Folder.HasChilds());
    QStringList Names;
    for (const TFMInfo *Child : Folder.ChildDict().Values())
        Names << Child->GetData(sokName);
    EXPECT_EQ(Names, QStringList({"b.txt", "a.txt", "c.txt"}));

    // the same key again replaces the entry in its place
    Folder.ChildDict().Add(Root + "a.txt", std::make_unique<TFMInfo>(Root + "a.txt", ftFile));
    // Count stays 3 and index 1 still holds a.txt, so adding a key that is already present
    // replaces that entry in place instead of appending it.
    EXPECT_EQ(Folder.ChildDict().Count(), 3);
    EXPECT_EQ(Folder.ChildDict().At(1)->GetData(sokName), "a.txt");
    // Remove returns true only while the key is present; removing the same key a second time
    // returns false.
    EXPECT_TRUE(Folder.ChildDict().Remove(Root + "b.txt"));
    EXPECT_FALSE(Folder.ChildDict().Remove(Root + "b.txt"));
    ASSERT_NE(Folder.ChildDict().Find(Root + "c.txt"), nullptr);
    // The size comes from the 4 bytes written in SetUp, not from anything stored in the
    // dictionary.
    EXPECT_EQ(Folder.ChildDict().Find(Root + "c.txt")->GetData(sokSize), "4");
    EXPECT_EQ(Folder.ChildDict().Find(Root + "b.txt"), nullptr);

    // a copy has the values but no children
    auto Copy = Folder.GetCopy();
    // The copy drops the children but keeps the folder's own disk values. FileCount is still 3 and
    // Size is 12 (3 files × 4 bytes) although b.txt was removed from the dictionary, so these
    // totals come from the disk, not from the child list.
    EXPECT_FALSE(Copy->HasChilds());
    EXPECT_EQ(Copy->GetData(sokFileCount), "3");
    EXPECT_EQ(Copy->GetData(sokSize), "12");
    EXPECT_EQ(Copy->GetData(sokExtension), "Ordner");
}

TEST_F(SourceInfo, PathsFollowTheDisplaySwitches)
{
    const TFMInfo Folder(Root, ftFolder);
    // With the first switch off, the folder path loses its trailing delimiter. With it on, the
    // path is Root with its "/", and sokPath becomes the parent folder with a trailing "/".
    EXPECT_EQ(Folder.GetData(sokFullPath, false, false), Dir.path() + "/d");
    EXPECT_EQ(Folder.GetData(sokFullPath, true, false), Root);
    EXPECT_EQ(Folder.GetData(sokPath, true, false), Dir.path() + "/");
    // the switches touch only the two path properties
    EXPECT_EQ(Folder.GetData(sokName, true, true), "d");
}

TEST_F(SourceInfo, EntriesAreFilterable)
{
    TFMInfo File(Root + "a.txt", ftFile);
    // Reading through the IAmFilterable reference shows that the same GetData answers through that
    // interface.
    IAmFilterable &Filterable = File;
    EXPECT_EQ(Filterable.GetData(sokNameWithoutExt), "a");
    EXPECT_EQ(Filterable.GetData(sokFileAttributes), "N");
    // Each of these kinds gives empty text for a plain file. The streamed property name tells
    // which kind failed.
    for (TFileProperty Kind : {sokNumbering, sokWhiteSpace, sokData1, sokGeneralData, sokIsFile, sokNone})
        EXPECT_EQ(Filterable.GetData(Kind), "") << GetPropertyName(Kind).toStdString();
}

TEST_F(SourceInfo, MetadataPropertiesOfFilesOnly)
{
    const TFMInfo File(Root + "a.txt", ftFile);
    const TFMInfo Folder(Root, ftFolder);
    struct Case {
        TFileProperty Kind;
        const char *FileText;
    };
    // a.txt carries no metadata. For a file, each has/has-no property answers "False" or "True",
    // and each value property is empty.
    const Case Cases[] = {
        {sokHasExifData, "False"},   {sokHasNoExifData, "True"},     {sokHasExifDate, "False"},
        {sokHasNoVideoData, "True"}, {sokHasEmailData, "False"},     {sokHasNoEmailData, "True"},
        {sokExifDate, ""},           {sokExifCameraMake, ""},        {sokExifCopyright, ""},
        {sokAudioBitrate, ""},       {sokVideoEncodedStartTime, ""}, {sokEMailSubject, ""},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(GetPropertyName(C.Kind).toStdString());
        EXPECT_EQ(File.GetData(C.Kind), C.FileText);
        EXPECT_EQ(Folder.GetData(C.Kind), ""); // folder entries never get metadata values
    }
}

TEST_F(SourceInfo, MetadataSwitchedOffReadsNothing)
{
    // The global option is saved so it can be put back. It is restored before the checks, so a
    // failing check cannot leave metadata reading off for later tests.
    const bool Before = Options->ReadMetadata();
    Options->SetReadMetadata(false);
    QFile Picture(Root + "photo.jpg");
    ASSERT_TRUE(Picture.open(QIODevice::WriteOnly));
    Picture.write(QByteArray("\xFF\xD8\xFF\xD9", 4));
    Picture.close();
    // The entry is built while reading is off. Even with a .jpg name it reports no image data and
    // an empty width.
    const TFMInfo Entry(Root + "photo.jpg", ftFile);
    Options->SetReadMetadata(Before);
    EXPECT_EQ(Entry.GetData(sokHasExifData), "False");
    EXPECT_EQ(Entry.GetData(sokHasImageData), "False");
    EXPECT_EQ(Entry.GetData(sokImageWidth), "");
}

// A FIFO that looks like a song would block any reader that opened it.
TEST_F(SourceInfo, SpecialFilesAreNeverOpened)
{
    // If the FIFO were opened, the test would hang rather than fail. The extension is still taken
    // from the name, and IsFile is true for the FIFO.
    ASSERT_EQ(mkfifo(QFile::encodeName(Root + "song.mp3").constData(), 0644), 0);
    const TFMInfo Entry(Root + "song.mp3", ftFile);
    EXPECT_TRUE(Entry.FifoInfo().IsFile());
    EXPECT_EQ(Entry.GetData(sokExtension), ".mp3");
    EXPECT_EQ(Entry.GetData(sokHasAudioData), "False");
}

TEST_F(SourceInfo, PathsFollowTheProfileSwitches)
{
    // The entry is built once and read under both settings, so the trailing-delimiter profile
    // setting is applied when GetData runs, not when the entry is constructed.
    ASSERT_NE(Profile, nullptr);
    TOtherSettings &Settings = Profile->OtherSettings();
    const bool Before = Settings.ShowTrailingPathDelim();
    const TFMInfo Folder(Root, ftFolder);
    Settings.SetShowTrailingPathDelim(true);
    const QString With = Folder.GetData(sokFullPath);
    Settings.SetShowTrailingPathDelim(false);
    const QString Without = Folder.GetData(sokFullPath);
    // The old setting is restored before the expectations, so other tests keep it whatever happens
    // here.
    Settings.SetShowTrailingPathDelim(Before);
    EXPECT_EQ(With, Root);
    EXPECT_EQ(Without, Dir.path() + "/d");
}

// Small dictionaries are searched in order, larger ones through their index: lookups, replacing and
// removing must come out the same on either side of the change and across it.
TEST(FMInfoDict, LookupsHoldAcrossTheIndexThreshold)
{
    // Sizes 1 and 40 lie at the two ends of the range, and 15, 16 and 17 are consecutive, so every
    // lookup step is checked on both sides of where the dictionary changes how it searches.
    for (int Count : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE(Count);
        TFMInfoDict Dict;
        std::vector<TFMInfo *> Added;
        const auto Key = [](int AIndex) { return QStringLiteral("/f/%1").arg(AIndex); };
        for (int I = 0; I < Count; ++I) {
            // Default-constructed entries are enough here, because each entry is identified by its
            // pointer.
            auto Entry = std::make_unique<TFMInfo>();
            Added.push_back(Entry.get());
            Dict.Add(Key(I), std::move(Entry));
        }
        ASSERT_EQ(Dict.Count(), Count);
        for (int I = 0; I < Count; ++I) {
            EXPECT_EQ(Dict.Find(Key(I)), Added[size_t(I)]);
            EXPECT_EQ(Dict.At(I), Added[size_t(I)]);
        }
        EXPECT_FALSE(Dict.ContainsKey(Key(Count)));

        // Replacing keeps the place; removing shifts the later entries and they stay findable.
        auto Replacement = std::make_unique<TFMInfo>();
        TFMInfo *Replaced = Replacement.get();
        // The middle key is replaced; for Count 40 that is "/f/20" at index 20. Added is updated
        // so that the later Find checks expect the replacement.
        Dict.Add(Key(Count / 2), std::move(Replacement));
        EXPECT_EQ(Dict.Count(), Count);
        EXPECT_EQ(Dict.At(Count / 2), Replaced);
        Added[size_t(Count / 2)] = Replaced;
        // Removing Key(0) shifts every later entry down by one, so KeyAt(I - 1) must be Key(I),
        // and Find must still reach each one.
        EXPECT_TRUE(Dict.Remove(Key(0)));
        EXPECT_FALSE(Dict.ContainsKey(Key(0)));
        for (int I = 1; I < Count; ++I) {
            EXPECT_EQ(Dict.Find(Key(I)), Added[size_t(I)]);
            EXPECT_EQ(Dict.KeyAt(I - 1), Key(I));
        }
        // Adding after a removal lands at the end and is found.
        Dict.Add(Key(0), std::make_unique<TFMInfo>());
        // The re-added Key(0) goes to the last index, Count - 1, for example 39 when Count is 40;
        // it does not return to its old place.
        EXPECT_EQ(Dict.KeyAt(Count - 1), Key(0));
        EXPECT_EQ(Dict.Find(Key(0)), Dict.At(Count - 1));
        // Clear must empty both the ordered entries and any lookup, so a Find afterwards returns
        // nullptr.
        Dict.Clear();
        EXPECT_EQ(Dict.Find(Key(1)), nullptr);
        EXPECT_TRUE(Dict.IsEmpty());
    }
}

TEST_F(SourceInfo, AFileHasNoChildrenAndNoMetadataUntilAsked)
{
    // A file entry starts with an empty child dictionary and no Exif reader. Asking for
    // sokHasExifData gives "False" for this text file.
    const TFMInfo File(Root + "a.txt", ftFile);
    EXPECT_FALSE(File.HasChilds());
    EXPECT_EQ(File.ChildDict().Count(), 0);
    EXPECT_FALSE(File.MetaInfo().HasReader(mdtExif));
    EXPECT_EQ(File.GetData(sokHasExifData), "False");
    // The copy keeps the name and still answers the negated property with "True".
    auto Copy = File.GetCopy();
    EXPECT_EQ(Copy->GetData(sokName), "a.txt");
    EXPECT_EQ(Copy->GetData(sokHasNoExifData), "True");
}
