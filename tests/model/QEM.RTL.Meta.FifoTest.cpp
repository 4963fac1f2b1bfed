/*
 * Checks TFifo, which reads the values of one path and answers each as text through GetData. A
 * fixture builds a folder with dotted names, a dot-file, links, a FIFO and sub-folders. Each test
 * builds a TFifo with its sub-folder and folder-size options and calls ReadValues with the kind
 * the path was listed as. It then compares names, extensions, sizes, counts, attribute letters and
 * local times. Other tests cover names that are not UTF-8, vanished or malformed paths, the root,
 * network paths, copies, the folder label's language, and the fast time conversion against
 * FileTimeToLocalDateTime across time zones.
 */
#include "QEM.RTL.Meta.Fifo.h"

#include "NativeNames.h"
#include "QEM.RTL.Translation.h"
#include "TestSupport.h"
#include "uSources.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any earlier content is truncated, so a fixture file can be rewritten. An ASSERT here ends only
// this helper and marks the test failed; the calling test goes on.
void WriteFile(const QString &AFileName, const QByteArray &AData)
{
    QFile File(AFileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << AFileName.toStdString();
    File.write(AData);
}

// The file must be open for its time to be set; the QDateTime is local time, the form the date
// expectations read back.
void SetModified(const QString &AFileName, const QDateTime &ALocal)
{
    QFile File(AFileName);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    ASSERT_TRUE(File.setFileTime(ALocal, QFileDevice::FileModificationTime));
}

// A folder "d" holding files with dots in odd places, a dot-file, links, a FIFO and sub-folders:
//   d/a.b.txt (5 bytes)  d/archive.tar.gz (3)  d/README (0)  d/name. (2)  d/.hidden (1)
//   d/l.txt -> a.b.txt   d/gone -> missing     d/pipe (FIFO)
//   d/sub/ (holding inner.txt, 7 bytes)        d/.cfg/         d/ldir -> sub
class FifoFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Root ends with a delimiter, the form a folder's full path is expected to take.
        Root = Dir.path() + QStringLiteral("/d/");
        ASSERT_TRUE(QDir().mkpath(Root + "sub"));
        ASSERT_TRUE(QDir().mkpath(Root + ".cfg"));
        WriteFile(Root + "a.b.txt", "hello");
        WriteFile(Root + "archive.tar.gz", "abc");
        WriteFile(Root + "README", "");
        WriteFile(Root + "name.", "xy");
        WriteFile(Root + ".hidden", "h");
        WriteFile(Root + "sub/inner.txt", "1234567");
        // Link targets are relative, so they resolve inside d: l.txt to a.b.txt, gone to a name
        // that does not exist, and ldir to sub.
        ASSERT_EQ(symlink("a.b.txt", QFile::encodeName(Root + "l.txt").constData()), 0);
        ASSERT_EQ(symlink("missing", QFile::encodeName(Root + "gone").constData()), 0);
        ASSERT_EQ(symlink("sub", QFile::encodeName(Root + "ldir").constData()), 0);
        // The FIFO is only listed by the tests: TFifo answers size 0 for it and flags it as a
        // special file.
        ASSERT_EQ(mkfifo(QFile::encodeName(Root + "pipe").constData(), 0644), 0);
    }

    // Builds and reads in one step. ftUnknown lets the path's own form decide its kind, and the
    // defaults count sizes but leave sub-folders out.
    static std::unique_ptr<TFifo> Read(const QString &APath, TFileType AListed = ftUnknown,
                                       TFolderSizeOption AOption = fsoSize, TSubDirType ASubDirs = sdtSubsExcluded)
    {
        auto Fifo = std::make_unique<TFifo>(APath, ASubDirs, AOption);
        Fifo->ReadValues(AListed);
        return Fifo;
    }

    QTemporaryDir Dir;
    QString Root;
};

} // namespace

TEST_F(FifoFolder, FolderValuesCountOnlyItsOwnContent)
{
    auto Folder = Read(Root, ftFolder);
    const QString Parent = Dir.path() + "/";
    EXPECT_TRUE(Folder->IsFolder());
    EXPECT_EQ(Folder->GetData(sokName), "d");
    EXPECT_EQ(Folder->GetData(sokPath), Parent);
    EXPECT_EQ(Folder->GetData(sokFullPath), Root);
    EXPECT_EQ(Folder->GetData(sokExtension), "Ordner");
    EXPECT_EQ(Folder->GetData(sokNameWithoutExt), "d");
    EXPECT_EQ(Folder->GetData(sokFileAttributes), "D");
    EXPECT_EQ(Folder->GetData(sokPathLength), QString::number(Root.size()));
    // files: five plain ones, two links, the FIFO; the link to a.b.txt brings its target's 5 bytes
    EXPECT_EQ(Folder->GetData(sokSize), QString::number(5 + 3 + 0 + 2 + 1 + 5));
    // Eight entries: a.b.txt, archive.tar.gz, README, name., .hidden, l.txt, gone and pipe.
    EXPECT_EQ(Folder->GetData(sokFileCount), "8");
    // sub, .cfg and the linked folder
    EXPECT_EQ(Folder->GetData(sokFolderCount), "3");

    auto All = Read(Root, ftFolder, fsoSize, sdtSubsIncluded);
    EXPECT_EQ(All->GetData(sokFileCount), "9"); // inner.txt once: the linked folder is not entered
    // The 16 bytes of the top level plus the 7 of inner.txt.
    EXPECT_EQ(All->GetData(sokSize), QString::number(16 + 7));

    auto OnlySubs = Read(Root + "sub/", ftFolder);
    // x is made after OnlySubs was read, so only the .cfg read sees it: no size, one folder, and
    // the dot-name puts H before D.
    ASSERT_TRUE(QDir(Root + ".cfg").mkdir("x"));
    auto Cfg = Read(Root + ".cfg/", ftFolder);
    EXPECT_EQ(Cfg->GetData(sokSize), "0");
    EXPECT_EQ(Cfg->GetData(sokFolderCount), "1");
    EXPECT_EQ(Cfg->GetData(sokFileAttributes), "HD");
    EXPECT_EQ(OnlySubs->GetData(sokFileCount), "1");
}

TEST_F(FifoFolder, FolderSizeOptions)
{
    // fsoEmptyStr and fsoZero change only what a folder answers for its size; a file still answers
    // its own bytes.
    EXPECT_EQ(Read(Root, ftFolder, fsoEmptyStr)->GetData(sokSize), "");
    EXPECT_EQ(Read(Root, ftFolder, fsoZero)->GetData(sokSize), "0");
    EXPECT_EQ(Read(Root + "a.b.txt", ftFile, fsoEmptyStr)->GetData(sokSize), "5");
}

TEST_F(FifoFolder, FileNamesExtensionsAndLetters)
{
    struct Case {
        const char *Name;
        const char *Extension;
        const char *WithoutExt;
        const char *Size;
        const char *Letters;
    };
    // The extension runs from the last dot on. name. has none because nothing follows its dot, and
    // .hidden is all extension with an empty rest.
    const Case Cases[] = {
        {"a.b.txt", ".txt", "a.b", "5", "N"}, {"archive.tar.gz", ".gz", "archive.tar", "3", "N"},
        {"README", "", "README", "0", "N"},   {"name.", "", "name.", "2", "N"},
        {".hidden", ".hidden", "", "1", "H"}, {"l.txt", ".txt", "l", "5", "L"}, // the target's values, marked as a link
        {"gone", "", "gone", "0", "L"}, // a link whose target is missing stays a file
        {"pipe", "", "pipe", "0", "N"}, // listed, never opened
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        auto File = Read(Root + C.Name, ftFile);
        EXPECT_TRUE(File->IsFile());
        EXPECT_EQ(File->GetData(sokName), C.Name);
        EXPECT_EQ(File->GetData(sokPath), Root);
        EXPECT_EQ(File->GetData(sokExtension), C.Extension);
        EXPECT_EQ(File->GetData(sokNameWithoutExt), C.WithoutExt);
        EXPECT_EQ(File->GetData(sokSize), C.Size);
        EXPECT_EQ(File->GetData(sokFileAttributes), C.Letters);
        EXPECT_EQ(File->GetData(sokFileCount), "0");
        EXPECT_EQ(File->GetData(sokFolderCount), "0");
        EXPECT_EQ(File->GetData(sokNameLength), QString::number(QString::fromUtf8(C.Name).size()));
        // Owner and domain stay empty for every file here.
        EXPECT_EQ(File->GetData(sokOwner), "");
        EXPECT_EQ(File->GetData(sokDomainName), "");
    }
    // Only the FIFO counts as a special file; a link to a plain file does not.
    EXPECT_TRUE(Read(Root + "pipe", ftFile)->IsSpecialFile());
    EXPECT_FALSE(Read(Root + "l.txt", ftFile)->IsSpecialFile());
    // A linked folder is a folder with its target's values.
    auto Linked = Read(Root + "ldir", ftFolder);
    EXPECT_TRUE(Linked->IsFolder());
    EXPECT_EQ(Linked->GetData(sokFileAttributes), "DL");
    // Through ldir the folder counts the one file in sub, and its letters add L to D.
    EXPECT_EQ(Linked->GetData(sokFileCount), "1");
}

// A name that is not UTF-8 is read by its own bytes and shown with them escaped; the lengths count what is
// shown.
TEST_F(FifoFolder, NamesThatAreNotUtf8)
{
    // The folder name holds the lone byte 0xE9, which is not valid UTF-8.
    const QByteArray Folder = QFile::encodeName(Root) + "l\xe9/";
    ASSERT_EQ(::mkdir(Folder.constData(), 0700), 0);
    const struct {
        const char *Name;
        const char *Shown;
        const char *Extension;
        const char *WithoutExt;
    } Cases[] = {
        {"caf\xe9.txt", "caf\\xe9.txt", ".txt", "caf\\xe9"},
        {"x.t\xe9", "x.t\\xe9", ".t\\xe9", "x"},
        {"\xff", "\\xff", "", "\\xff"},
        {"ok.txt", "ok.txt", ".txt", "ok"},
    };
    for (const auto &C : Cases) {
        // Each file holds its shown name as content, so its size equals that name's length.
        ASSERT_TRUE(WriteFileByBytes(Folder + C.Name, C.Shown)) << C.Shown;
    }
    const QString ShownFolder = Root + QStringLiteral("l\\xe9/");
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Shown);
        // NativeNameToText turns the raw bytes into the escaped text that TFifo is given as its
        // path.
        auto File = Read(NativeNameToText(Folder + C.Name), ftFile);
        EXPECT_EQ(File->GetData(sokName), C.Shown);
        EXPECT_EQ(File->GetData(sokPath), ShownFolder);
        EXPECT_EQ(File->GetData(sokFullPath), ShownFolder + C.Shown);
        EXPECT_EQ(File->GetData(sokExtension), C.Extension);
        EXPECT_EQ(File->GetData(sokNameWithoutExt), C.WithoutExt);
        EXPECT_EQ(File->GetData(sokSize), QString::number(strlen(C.Shown)));
        EXPECT_EQ(File->GetData(sokNameLength), QString::number(strlen(C.Shown)));
        EXPECT_EQ(File->GetData(sokPathLength), QString::number(ShownFolder.size() + qsizetype(strlen(C.Shown))));
        EXPECT_FALSE(IsNoDateTime(File->LastWriteTime()));
    }
    auto Listed = Read(NativeNameToText(Folder.chopped(1)), ftFolder);
    EXPECT_EQ(Listed->GetData(sokName), QStringLiteral("l\\xe9"));
    // Four files of 11, 7, 4 and 6 bytes give 28, the lengths of their shown names.
    EXPECT_EQ(Listed->GetData(sokFileCount), "4");
    EXPECT_EQ(Listed->GetData(sokSize), "28");

    // The folder with the non-UTF-8 name is removed by its raw bytes before the temporary
    // directory goes.
    RemoveTreeByBytes(AT_FDCWD, Folder.constData());
}

TEST_F(FifoFolder, ReadOnlyAndSparseLetters)
{
    const QString Locked = Root + "locked.txt";
    WriteFile(Locked, "x");
    // Mode 0444 leaves no write permission, which shows as R instead of N.
    ASSERT_EQ(chmod(QFile::encodeName(Locked).constData(), 0444), 0);
    EXPECT_EQ(Read(Locked)->GetData(sokFileAttributes), "R");

    const QString Sparse = Root + "holes.bin";
    WriteFile(Sparse, "");
    // Extending an empty file to 4 MiB writes no data. The size is still the full 4194304 bytes,
    // and the letter is P.
    ASSERT_EQ(truncate(QFile::encodeName(Sparse).constData(), 4 * 1024 * 1024), 0);
    auto Holes = Read(Sparse);
    EXPECT_EQ(Holes->GetData(sokSize), "4194304");
    EXPECT_EQ(Holes->GetData(sokFileAttributes), "P");
}

TEST_F(FifoFolder, ModificationTimeInLocalTime)
{
    // Winter and summer time under Europe/Berlin
    SetModified(Root + "a.b.txt", QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)));
    SetModified(Root + "README", QDateTime(QDate(2023, 7, 1), QTime(0, 30, 0)));
    auto Winter = Read(Root + "a.b.txt");
    auto Summer = Read(Root + "README");
    EXPECT_EQ(Winter->GetData(sokModificationDate), "29.02.2024 13:14:15");
    EXPECT_EQ(Summer->GetData(sokModificationDate), "01.07.2023 00:30:00");
    EXPECT_FALSE(Winter->GetData(sokAccessDate).isEmpty());
    // These split date, time and weekday kinds answer nothing, though the combined dates are
    // filled.
    for (TFileProperty Kind : {sokCreationDateDayOfWeek, sokCreationTime, sokModificationDateDayOfWeek,
                               sokModificationTime, sokAccessDateDayOfWeek, sokAccessTime})
        EXPECT_EQ(Winter->GetData(Kind), "") << GetPropertyName(Kind).toStdString();
}

// An unknown time (a file system without birth times, or a value never read) is an empty cell.
TEST(Fifo, UnknownTimesGiveEmptyCells)
{
    // A path that does not exist and was never read: each date is an empty text.
    TFifo Unread(QStringLiteral("/nowhere/x.txt"), sdtSubsExcluded, fsoSize);
    for (TFileProperty Kind : {sokCreationDate, sokModificationDate, sokAccessDate})
        EXPECT_EQ(Unread.GetData(Kind), "");
    EXPECT_EQ(FileTimeToText(NoDateTime), "");
}

TEST_F(FifoFolder, VanishedPathKeepsItsListedKind)
{
    const QString File = Root + "vanished.txt";
    const QString Folder = Root + "vanished/";
    struct Case {
        QString Path;
        TFileType Listed;
        bool IsFile;
        const char *Extension;
        const char *Letters;
    };
    // None of these paths exist. The listed kind, or else the trailing delimiter, decides folder
    // or file, and no date or count is read.
    const Case Cases[] = {
        {File, ftFile, true, ".txt", "N"},
        {Folder, ftFolder, false, "Ordner", "D"},
        // listed without a kind: the trailing delimiter tells a folder
        {File, ftUnknown, true, ".txt", "N"},
        {Folder, ftUnknown, false, "Ordner", "D"},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Path.toStdString());
        auto Fifo = Read(C.Path, C.Listed);
        EXPECT_EQ(Fifo->IsFile(), C.IsFile);
        EXPECT_EQ(Fifo->IsFolder(), !C.IsFile);
        EXPECT_EQ(Fifo->GetData(sokExtension), C.Extension);
        EXPECT_EQ(Fifo->GetData(sokFileAttributes), C.Letters);
        EXPECT_EQ(Fifo->GetData(sokModificationDate), "");
        EXPECT_EQ(Fifo->GetData(sokFileCount), "0");
    }
}

TEST(Fifo, RootKeepsItsDelimiter)
{
    TFifo Root(QStringLiteral("/"), sdtSubsExcluded, fsoSize);
    Root.ReadValues(ftFolder);
    EXPECT_TRUE(Root.IsFolder());
    // The root has an empty name, yet its path and its full path both keep the single delimiter.
    EXPECT_EQ(Root.GetData(sokName), "");
    EXPECT_EQ(Root.GetPathData(sokFullPath, false, false), "/");
    EXPECT_EQ(Root.GetPathData(sokPath, false, false), "/");
    EXPECT_EQ(Root.GetData(sokFileAttributes).contains('D'), true);
    EXPECT_EQ(Root.GetData(sokFileAttributes).contains('H'), false);

    TFifo Home(QStringLiteral("/home/"), sdtSubsExcluded, fsoSize);
    Home.ReadValues(ftFolder);
    // The second argument adds the trailing delimiter to the full path; the parent of /home/ is /.
    EXPECT_EQ(Home.GetPathData(sokPath, false, false), "/");
    EXPECT_EQ(Home.GetPathData(sokFullPath, false, false), "/home");
    EXPECT_EQ(Home.GetPathData(sokFullPath, true, false), "/home/");
}

TEST(Fifo, ComputerNameOnlyForWindowsNetworkPaths)
{
    const QString Posix = QStringLiteral("/data/odd\\\\name/");
    // A POSIX path with doubled backslashes inside, and a drive path, come back unchanged even
    // when the third argument is true.
    EXPECT_EQ(TFifo(Posix, sdtSubsExcluded, fsoSize).GetPathData(sokFullPath, true, true), Posix);
    const QString Drive = QStringLiteral("C:\\data");
    EXPECT_EQ(TFifo(Drive, sdtSubsExcluded, fsoSize).GetPathData(sokFullPath, true, true), Drive);
    const QString Share = QStringLiteral("\\\\server\\share");
    const QString Shown = TFifo(Share, sdtSubsExcluded, fsoSize).GetPathData(sokFullPath, true, true);
    // The shown form starts with two backslashes, ends with the share path and is more than two
    // characters longer, so a name is put in front; with false the share comes back as given.
    EXPECT_TRUE(Shown.startsWith("\\\\") && Shown.endsWith("\\\\server\\share") && Shown.size() > Share.size() + 2);
    EXPECT_EQ(TFifo(Share, sdtSubsExcluded, fsoSize).GetPathData(sokFullPath, true, false), Share);
}

TEST(Fifo, MalformedPathsRaise)
{
    TFifo Empty(QString(), sdtSubsExcluded, fsoSize);
    EXPECT_THROW(Empty.ReadValues(), EFifoPathError);
    // A 300-character name raises EFifoPathError carrying the German message, not a plain read
    // failure.
    TFifo Long(QStringLiteral("/tmp/") + QString(300, QLatin1Char('x')), sdtSubsExcluded, fsoSize);
    try {
        Long.ReadValues(ftFile);
        FAIL() << "no error for an over-long name";
    } catch (const EFifoPathError &E) {
        EXPECT_STREQ(E.what(), "Der angegebene Pfad ist zu lang");
    }
}

TEST_F(FifoFolder, CopiesCarryEveryValue)
{
    auto Source = Read(Root + "a.b.txt", ftFile);
    auto Copy = Source->GetCopy();
    // Every property kind, from 0 up to FilePropertyCount, must match between the copy and its
    // source.
    for (int Kind = 0; Kind < FilePropertyCount; ++Kind)
        EXPECT_EQ(Copy->GetData(TFileProperty(Kind)), Source->GetData(TFileProperty(Kind)));
    EXPECT_EQ(Copy->ExtendedPath(), Source->ExtendedPath());
    EXPECT_EQ(Copy->SubDirType(), sdtSubsExcluded);
    EXPECT_EQ(Copy->FolderSizeOption(), fsoSize);
    EXPECT_EQ(Copy->LastWriteTime(), Source->LastWriteTime());
}

TEST_F(FifoFolder, FolderExtensionFollowsTheLanguage)
{
    // The language file is loaded and English is set, then German is set back before the checks so
    // later tests see German labels.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    const QString English = Read(Root, ftFolder)->GetData(sokExtension);
    LanguageManager->SetLanguage(lngDe);
    EXPECT_EQ(English, "Folder");
    EXPECT_EQ(Read(Root, ftFolder)->GetData(sokExtension), "Ordner");
}

// A listing converts its files' times one after the other, reusing the last second's local time: every file must
// still get its own time, whether its neighbour was written in the same second or not.
TEST(Fifo, FilesListedTogetherGetTheirOwnLocalTimes)
{
    // Pairs share a second with different nanoseconds or lie on either side of a second boundary,
    // so reusing the last second's result is tested both ways. 1 and 0 cover the start of the
    // epoch.
    const TFileTime Times[] = {
        {1679792399, 100000000}, {1679792399, 900000000},
        {1679792400, 0},         {1698541199, 5000000},
        {1698541199, 6000000},   {1698541200, 1000000},
        {1700000000, 123456789}, {1700000000, 987654321},
        {1, 500000000},          {0, 0},
    };
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QByteArray Folder = QFile::encodeName(Dir.path()) + '/';
    for (size_t I = 0; I < std::size(Times); ++I) {
        const QByteArray Name = Folder + QByteArray::number(qulonglong(I));
        QFile File(QFile::decodeName(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.close();
        // Access and modification times get the same value, and both are compared below.
        const timespec Stamps[2] = {{time_t(Times[I].Seconds), long(Times[I].NanoSeconds)},
                                    {time_t(Times[I].Seconds), long(Times[I].NanoSeconds)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Name.constData(), Stamps, 0), 0);
    }
    // TZ is saved and written back at the end so later tests keep their zone; tzset follows each
    // change so the C library sees it.
    const std::string Saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    // St_Johns has a half-hour offset, so results reused on a whole-hour assumption would differ.
    for (const char *Zone : {"Europe/Berlin", "America/St_Johns", "UTC"}) {
        SCOPED_TRACE(Zone);
        setenv("TZ", Zone, 1);
        tzset();
        std::vector<TListedEntry> Entries;
        int Error = 0;
        ASSERT_TRUE(ListFolderEntries(Dir.path(), Entries, Error));
        ASSERT_EQ(Entries.size(), std::size(Times));
        for (const TListedEntry &Entry : Entries) {
            // Each file is named by its index, which leads back to its time whatever order the
            // listing returns.
            const TFileTime &Time = Times[Entry.Name.toUInt()];
            SCOPED_TRACE(Entry.Name.toStdString());
            EXPECT_EQ(Entry.Stat.LastWriteTime, FileTimeToLocalDateTime(Time));
            EXPECT_EQ(Entry.Stat.LastAccessTime, FileTimeToLocalDateTime(Time));
        }
    }
    setenv("TZ", Saved.c_str(), 1);
    tzset();
}

TEST(Fifo, FastTimeConversionGivesTheGeneralResultInEveryZone)
{
    const TFileTime Times[] = {
        {0, 0},
        {1, 500000000},
        // Around the spring and autumn switches of 2023 in Europe.
        {1679792399, 999999999},
        {1679792400, 0},
        {1698541199, 0},
        {1698541200, 1000000},
        {1700000000, 123456789},
        // The last second the fast path takes, the first it leaves to the general conversion.
        {2145916798, 0},
        {2145916799, 0},
        {4102444800, 0},
        {-1, 0},
        {-86400 * 365, 0},
        // No valid time: no date.
        {1700000000, 1000000000},
    };
    const std::string Saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    // Kathmandu adds a 45-minute offset to the half-hour one of St_Johns.
    for (const char *Zone : {"Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "UTC"}) {
        setenv("TZ", Zone, 1);
        tzset();
        for (const TFileTime &Time : Times) {
            SCOPED_TRACE(std::string(Zone) + " " + std::to_string(Time.Seconds) + "." +
                         std::to_string(Time.NanoSeconds));
            // The fast conversion must equal the general one for every time, including the
            // nanosecond count of 1000000000, which gives no date in both.
            EXPECT_EQ(FileTimeToLocal(Time), FileTimeToLocalDateTime(Time));
        }
    }
    setenv("TZ", Saved.c_str(), 1);
    tzset();
}
