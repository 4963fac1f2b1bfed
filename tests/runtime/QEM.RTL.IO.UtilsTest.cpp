/*
 * Checks the path-text and file-system helpers against real results. Pure string functions run
 * through tables of inputs and exact expected outputs. The IOUtils fixture builds files, symbolic
 * links and folders in a fresh temporary folder under HOME, then checks sizes, file counts,
 * timestamps and moves to the trash against what it built. Most names contain "*" or "?", so any
 * reading of a path as a pattern would show up as a wrong size, count or location. The trash tests
 * read the layout under XDG_DATA_HOME, and one test repeats the move for each entry of
 * FileSystemKinds().
 */
#include "QEM.RTL.IO.Utils.h"

#include "FileSystemKinds.h"
#include "TestIsolation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Test files live under HOME, which the test runner points at a fresh folder on the same file
// system as its XDG_DATA_HOME, so the trash is the home trash.
class IOUtils : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder, and QTemporaryDir removes it when the fixture is
        // destroyed. The XXXXXX becomes a unique suffix, so tests never share files.
        Dir = std::make_unique<QTemporaryDir>(QDir::homePath() + QStringLiteral("/io-XXXXXX"));
        ASSERT_TRUE(Dir->isValid());
        // Root always ends with a slash, so relative names can be appended directly.
        Root = Dir->path() + QLatin1Char('/');
    }

    // Creates any missing parent folders, then writes ASize 'x' bytes, so the file's size is
    // exactly ASize, and returns the absolute path. It uses EXPECT and not ASSERT because gtest's
    // fatal assertions only work in functions returning void.
    QString Write(const QString &ARelative, int ASize)
    {
        const QString Path = Root + ARelative;
        QDir().mkpath(QFileInfo(Path).path());
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        // The QFile closes when it leaves scope, which flushes the bytes before the path is
        // returned.
        F.write(QByteArray(ASize, 'x'));
        return Path;
    }

    void Link(const QString &ATarget, const QString &ARelative)
    {
        // The link points to ATarget exactly as given, and the target need not exist: the
        // dangling-link case depends on that. symlink returns 0 on success.
        ASSERT_EQ(symlink(QFile::encodeName(ATarget).constData(), QFile::encodeName(Root + ARelative).constData()), 0);
    }

    std::unique_ptr<QTemporaryDir> Dir;
    QString Root;
};

struct TTextCase {
    const char *Input;
    const char *Expected;
};

// Runs AFunction on every row. The trace names the function and the input, so a failing row can be
// identified, and EXPECT lets the remaining rows still run.
void CheckTable(const char *AWhat, QString (*AFunction)(const QString &), std::initializer_list<TTextCase> ACases)
{
    for (const TTextCase &C : ACases) {
        SCOPED_TRACE(testing::Message() << AWhat << "(" << C.Input << ")");
        EXPECT_EQ(AFunction(QString::fromUtf8(C.Input)), QString::fromUtf8(C.Expected));
    }
}

} // namespace

TEST(PathText, ParentLastPartAndExtension)
{
    // A folder's trailing slash is ignored before the parent is taken, so "/home/u/docs/" gives
    // "/home/u/". The root stays "/", and a bare relative name such as "docs" comes back as itself
    // with a slash added.
    CheckTable("ExtractParentFolder", ExtractParentFolder,
               {{"/home/u/docs/", "/home/u/"},
                {"/home/u/a.txt", "/home/u/"},
                {"/home", "/"},
                {"/", "/"},
                {"docs", "docs/"},
                {"/x/a*b?/", "/x/"}});
    // The trailing slash is ignored here too, so a folder's own name is returned. The root has no
    // last part and gives an empty string.
    CheckTable("ExtractLastPathPart", ExtractLastPathPart,
               {{"/home/u/docs/", "docs"}, {"/home/u/a.txt", "a.txt"}, {"/", ""}, {"/x/a*b?/", "a*b?"}});
    // The extension starts at the last dot anywhere in the text, even one inside a folder name, so
    // "/x/a.b/file" gives ".b/file". A trailing dot gives nothing, and a name that starts with a
    // dot is all extension.
    CheckTable("ExtractExtension", ExtractExtension,
               {{"archive.tar.gz", ".gz"},
                {"name.", ""},
                {"README", ""},
                {"/x/a.b/file", ".b/file"},
                {"/x/.bashrc", ".bashrc"}});
}

// POSIX paths carry no extended-length prefix; the Windows spellings keep their documented form.
TEST(PathText, LongPathPrefixes)
{
    CheckTable("AddLongPathPrefix", AddLongPathPrefix,
               {{"/home/u", "/home/u"},
                {"/", "/"},
                {"rel/x", "rel/x"},
                {"\\\\server\\share\\x", "\\\\?\\UNC\\server\\share\\x"},
                {"C:\\x", "\\\\?\\C:\\x"}});
    CheckTable("RemoveLongPathPrefix", RemoveLongPathPrefix,
               {{"/home/u", "/home/u"},
                {"\\\\?\\UNC\\server\\share", "\\\\server\\share"},
                {"\\\\?\\unc\\server\\share", "unc\\server\\share"},
                {"\\\\?\\C:\\x", "C:\\x"}});
    // On a POSIX path the requested prefix kind makes no difference, and lppNone leaves even a
    // drive path unchanged.
    EXPECT_EQ(ApplyLongPathPrefix(QStringLiteral("/a/b"), lppPlain), QStringLiteral("/a/b"));
    EXPECT_EQ(ApplyLongPathPrefix(QStringLiteral("/a/b"), lppUNC), QStringLiteral("/a/b"));
    EXPECT_EQ(ApplyLongPathPrefix(QStringLiteral("C:\\a"), lppNone), QStringLiteral("C:\\a"));
    // In line with the removal above, the lowercase unc form is classed as plain.
    EXPECT_EQ(GetLongPathPrefixType(QStringLiteral("\\\\?\\unc\\server")), lppPlain);
    // A path kept without its prefix, with the prefix's kind, gives back the path as it was given.
    for (const char *Given : {"/home/u", "\\\\?\\UNC\\server\\share", "\\\\?\\unc\\server\\share", "\\\\?\\C:\\x"}) {
        SCOPED_TRACE(Given);
        const QString Path = QString::fromUtf8(Given);
        // The prefix kind is read from the original path before the prefix is removed. The pair
        // must restore every spelling exactly, including the lowercase unc form.
        EXPECT_EQ(RestoreLongPathPrefix(RemoveLongPathPrefix(Path), GetLongPathPrefixType(Path)), Path);
    }
}

TEST(PathText, ValidFileNames)
{
    // Spaces, parentheses, digits and non-ASCII letters are all accepted.
    EXPECT_TRUE(IsValidFileName(QStringLiteral("Bericht 2024 (Entwurf).pdf")));
    EXPECT_TRUE(IsValidFileName(QString::fromUtf8("Größe ß.txt")));
    // Every character that Windows reserves in names, plus the slash and a tab, is rejected,
    // although Linux itself forbids only '/' and NUL.
    for (const char *Bad : {"a*b", "a?b", "a/b", "a\\b", "a:b", "a\"b", "a<b", "a>b", "a|b", "a\tb"}) {
        SCOPED_TRACE(Bad);
        EXPECT_FALSE(IsValidFileName(QString::fromUtf8(Bad)));
    }
}

// "*" and "?" are ordinary characters in Linux names: no pattern matching anywhere.
TEST_F(IOUtils, FileSizeTakesThePathLiterally)
{
    // A pattern such as "a*b.txt" or "a?b.txt" would match several of these three files, and each
    // has a different size. A wildcard lookup would therefore return a wrong size.
    Write(QStringLiteral("a*b.txt"), 10);
    Write(QStringLiteral("axxb.txt"), 20);
    Write(QStringLiteral("axb.txt"), 30);
    Write(QStringLiteral("sub/one"), 1536);
    Link(Root + QStringLiteral("axxb.txt"), QStringLiteral("link-to-axxb"));
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("a*b.txt")), 10);
    // No file is literally named a?b.txt, so the result is 0 even though axb.txt would match the
    // pattern.
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("a?b.txt")), 0);
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("*")), 0);
    // 1536 bytes comes back exactly, with no rounding to larger units.
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("sub/one")), 1536);
    // The link is followed, so the result is the target's 20 bytes, not the size of the link
    // itself.
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("link-to-axxb")), 20);
    // A folder, a missing path and an empty path all give 0 rather than an error.
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("sub")), 0);
    EXPECT_EQ(GetFileSize(Root + QStringLiteral("missing")), 0);
    EXPECT_EQ(GetFileSize(QString()), 0);

    EXPECT_TRUE(FileOrFolderExists(Root + QStringLiteral("a*b.txt")));
    // A folder path with a trailing slash still counts as existing.
    EXPECT_TRUE(FileOrFolderExists(Root + QStringLiteral("sub/")));
    EXPECT_FALSE(FileOrFolderExists(Root + QStringLiteral("a?b.txt")));
}

TEST_F(IOUtils, CountFolderFilesCountsDotFilesAndNeverFollowsLinkedFolders)
{
    // The top folder's own name contains both wildcards, and the link targets below are built from
    // it, so the listing must take that name literally as well.
    const QString Top = QStringLiteral("f*?/");
    Write(Top + QStringLiteral("a.txt"), 1);
    Write(Top + QStringLiteral("b?.txt"), 1);
    Write(Top + QStringLiteral(".hidden"), 1);
    Write(Top + QStringLiteral("sub/c.txt"), 1);
    Write(Top + QStringLiteral("sub/deeper/d.txt"), 1);
    // These three files are reachable only through the "linked" folder link.
    Write(QStringLiteral("elsewhere/1"), 1);
    Write(QStringLiteral("elsewhere/2"), 1);
    Write(QStringLiteral("elsewhere/3"), 1);
    // An empty sub-folder adds nothing to the count.
    QDir().mkpath(Root + Top + QStringLiteral("empty"));
    // A linked folder outside, a link back up (a loop), a linked file and a dangling link.
    Link(Root + QStringLiteral("elsewhere"), Top + QStringLiteral("linked"));
    Link(Root + Top, Top + QStringLiteral("sub/loop"));
    Link(Root + Top + QStringLiteral("a.txt"), Top + QStringLiteral("file-link"));
    Link(Root + QStringLiteral("gone"), Top + QStringLiteral("dangling"));

    // a.txt, b?.txt, .hidden, file-link, dangling
    EXPECT_EQ(CountFolderFiles(Root + Top, sdtSubsExcluded), 5);
    // 7 is the five top-level entries plus sub/c.txt and sub/deeper/d.txt. Links to folders
    // ("linked" and sub/loop) are neither counted as files nor entered, which is also what stops
    // the loop.
    EXPECT_EQ(CountFolderFiles(Root + Top, sdtSubsIncluded), 7);
    // The same folder is found without its trailing slash.
    EXPECT_EQ(CountFolderFiles(Root + QStringLiteral("f*?"), sdtSubsIncluded), 7);
    // No folder is literally named "f?", so the result is 0.
    EXPECT_EQ(CountFolderFiles(Root + QStringLiteral("f?"), sdtSubsIncluded), 0);
    // A folder asked for by its link is listed; its own linked folders still are not followed.
    EXPECT_EQ(CountFolderFiles(Root + Top + QStringLiteral("linked"), sdtSubsIncluded), 3);
    // A file path rather than a folder gives 0, as a missing path does.
    EXPECT_EQ(CountFolderFiles(Root + Top + QStringLiteral("a.txt"), sdtSubsIncluded), 0);
    EXPECT_EQ(CountFolderFiles(Root + QStringLiteral("missing"), sdtSubsIncluded), 0);
}

TEST_F(IOUtils, CountFolderFilesSkipsUnreadableSubFolders)
{
    // Root can read a folder that has no permissions, which would make the count 3.
    SKIP_AS_ROOT();
    Write(QStringLiteral("top/a"), 1);
    Write(QStringLiteral("top/locked/b"), 1);
    Write(QStringLiteral("top/open/c"), 1);
    // With every permission cleared, top/locked cannot be listed. Its file b is skipped rather
    // than failing the whole count, which leaves a and open/c.
    QFile::setPermissions(Root + QStringLiteral("top/locked"), QFileDevice::Permissions());
    EXPECT_EQ(CountFolderFiles(Root + QStringLiteral("top"), sdtSubsIncluded), 2);
    // Permissions are restored afterwards so that the temporary folder can be deleted when the
    // test ends. EXPECT above ensures this line still runs if the count is wrong.
    QFile::setPermissions(Root + QStringLiteral("top/locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(IOUtils, FileTimesAreLocalAndFollowTheDatesZoneRules)
{
    const QString Summer = Write(QStringLiteral("summer*.txt"), 1);
    const QString Winter = Write(QStringLiteral("winter?.txt"), 1);
    // Access 2024-01-01 12:00:00 UTC, modification 2024-07-01 12:00:00.250 UTC.
    const timespec SummerTimes[2] = {{1704110400, 0}, {1719835200, 250000000}};
    // The array holds the access time first and then the modification time, in nanoseconds:
    // 250000000 is 250 ms. Flags 0 means a link at the path would be followed.
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(Summer).constData(), SummerTimes, 0), 0);
    // The two times are swapped here, so the winter file's modification time is the January
    // moment.
    const timespec WinterTimes[2] = {{1719835200, 0}, {1704110400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(Winter).constData(), WinterTimes, 0), 0);

    // Both stamps are 12:00 UTC. The expected local hours are 14:00 in July and 13:00 in January,
    // so the offset is taken from each date and not from the day the test runs. Milliseconds
    // survive the conversion.
    EXPECT_EQ(DateTimeToQDateTime(GetFileLastWriteTime(Summer)), QDateTime(QDate(2024, 7, 1), QTime(14, 0, 0, 250)));
    EXPECT_EQ(DateTimeToQDateTime(GetFileLastAccessTime(Summer)), QDateTime(QDate(2024, 1, 1), QTime(13, 0)));
    EXPECT_EQ(DateTimeToQDateTime(GetFileLastWriteTime(Winter)), QDateTime(QDate(2024, 1, 1), QTime(13, 0)));

    // The birth time where the file system keeps one (then it is now), else no date at all.
    struct statx Info {};
    // A birth time is requested explicitly, and stx_mask reports whether the file system delivered
    // one.
    ASSERT_EQ(statx(AT_FDCWD, QFile::encodeName(Summer).constData(), 0, STATX_BTIME, &Info), 0);
    const TDateTime Created = GetFileCreationTime(Summer);
    // The file was written moments ago and utimensat cannot change its birth time, so a birth time
    // that is kept lies within one minute (1/24/60 of a day) of now.
    if (Info.stx_mask & STATX_BTIME)
        EXPECT_NEAR(Created, NowDateTime(), 1.0 / 24 / 60);
    else
        EXPECT_EQ(Created, NoDateTime);

    // Every getter gives NoDateTime for a missing path and for an empty one.
    for (auto Getter : {GetFileLastWriteTime, GetFileCreationTime, GetFileLastAccessTime}) {
        EXPECT_EQ(Getter(Root + QStringLiteral("missing")), NoDateTime);
        EXPECT_EQ(Getter(QString()), NoDateTime);
    }
    EXPECT_EQ(FileTimeToLocalDateTime(TFileTime{0, 2000000000u}), NoDateTime);
}

TEST_F(IOUtils, RecycleBinMovesIntoTheUsersTrash)
{
    // A space and "?" in the name must survive unchanged into the trash.
    const QString File = Write(QStringLiteral("old export?.csv"), 5);
    const QString Folder = Root + QStringLiteral("folder*");
    Write(QStringLiteral("folder*/inner.txt"), 1);

    // ASSERT is used because every check below assumes the move happened.
    ASSERT_TRUE(DeleteToRecycleBin(File));
    EXPECT_FALSE(QFileInfo::exists(File));
    ASSERT_TRUE(DeleteToRecycleBin(Folder));
    EXPECT_FALSE(QFileInfo::exists(Folder));

    // GenericDataLocation resolves to XDG_DATA_HOME when that variable is set. The check on the
    // next line confirms that this is the trash that was used.
    const QString Trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/");
    EXPECT_TRUE(Trash.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    // The freedesktop trash layout keeps the item under files/ with its original name, and a
    // matching .trashinfo note under info/.
    EXPECT_EQ(QFileInfo(Trash + QStringLiteral("files/old export?.csv")).size(), 5);
    EXPECT_TRUE(QFileInfo::exists(Trash + QStringLiteral("info/old export?.csv.trashinfo")));
    // The folder is moved as a whole, with its contents.
    EXPECT_TRUE(QFileInfo::exists(Trash + QStringLiteral("files/folder*/inner.txt")));

    // A missing path and an empty path both report failure.
    EXPECT_FALSE(DeleteToRecycleBin(Root + QStringLiteral("missing")));
    EXPECT_FALSE(DeleteToRecycleBin(QString()));
}

// On every kind of file system a file or folder leaves its place for the trash, with a note that names where it
// was (a folder only where the trash lies on its own file system); a real error leaves it where it was and nothing
// in the trash.
TEST_F(IOUtils, RecycleBinWorksOnEveryKindOfFileSystem)
{
    int Run = 0;
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        SCOPED_TRACE(Kind.Name);
        // Each file-system kind runs in its own numbered folder, so items and trashes from earlier
        // kinds never mix.
        const QString Base = Root + QString::number(++Run) + QLatin1Char('/');
        const QString File = Write(QString::number(Run) + QStringLiteral("/list.csv"), 4);
        const QString Folder = Base + QStringLiteral("folder");
        Write(QString::number(Run) + QStringLiteral("/folder/inner.txt"), 1);
        const TDataHome Data(Base + QStringLiteral("data"));
        // The trash is expected under this run's own data folder, the one given to TDataHome.
        const QString Trash = Base + QStringLiteral("data/Trash/");
        TFileSystemKindCalls Calls(Kind);
        QString InTrash;
        // InTrash receives the path the item ended up at inside the trash.
        const bool FileMoved = DeleteToRecycleBin(File, &InTrash);
        const bool FolderMoved = DeleteToRecycleBin(Folder);
        // After a real error at most one of the two moves may have succeeded. An item that moved
        // must be gone from its place, one that failed must still be there, and info/ holds
        // exactly one note per moved item.
        if (Calls.RealErrorGiven) {
            EXPECT_FALSE(FileMoved && FolderMoved);
            EXPECT_EQ(QFileInfo::exists(File), !FileMoved);
            EXPECT_EQ(QFileInfo::exists(Folder), !FolderMoved);
            EXPECT_EQ(QDir(Trash + QStringLiteral("info")).entryList(QDir::Files).size(),
                      int(FileMoved) + int(FolderMoved));
            continue;
        }
        if (Kind.TrashAcross) {
            // The trash lies on another file system: a file goes as a copy, a folder cannot and stays.
            EXPECT_TRUE(FileMoved);
            EXPECT_FALSE(FolderMoved);
            // The copy keeps the original name and its 4 bytes of content.
            EXPECT_EQ(InTrash, Trash + QStringLiteral("files/list.csv"));
            EXPECT_EQ(QFileInfo(InTrash).size(), 4);
            EXPECT_FALSE(QFileInfo::exists(File));
            EXPECT_TRUE(QFileInfo(Folder + QStringLiteral("/inner.txt")).isFile());
            // Only the file has a note: a folder that stayed where it was leaves nothing in info/.
            EXPECT_EQ(QDir(Trash + QStringLiteral("info")).entryList(QDir::Files),
                      QStringList{QStringLiteral("list.csv.trashinfo")});
            continue;
        }
        // On any other kind both moves must succeed.
        ASSERT_TRUE(FileMoved);
        ASSERT_TRUE(FolderMoved);
        EXPECT_EQ(InTrash, Trash + QStringLiteral("files/list.csv"));
        EXPECT_FALSE(QFileInfo::exists(File));
        EXPECT_FALSE(QFileInfo::exists(Folder));
        EXPECT_EQ(QFileInfo(InTrash).size(), 4);
        EXPECT_TRUE(QFileInfo(Trash + QStringLiteral("files/folder/inner.txt")).isFile());
        for (const QString &Path : {File, Folder}) {
            // Each note is named after the item plus ".trashinfo".
            QFile Note(Trash + QStringLiteral("info/") + QFileInfo(Path).fileName() + QStringLiteral(".trashinfo"));
            ASSERT_TRUE(Note.open(QIODevice::ReadOnly));
            // As the trash format requires, the note begins with its header line and then Path=,
            // holding the original absolute path percent-encoded with '/' left as it is.
            EXPECT_TRUE(
                Note.readAll().startsWith("[Trash Info]\nPath=" + QFile::encodeName(Path).toPercentEncoding("/")));
        }
    }
}

TEST_F(IOUtils, RecycleBinThatCannotBeMadeLeavesTheFileWhereItIs)
{
    const QString File = Write(QStringLiteral("old.csv"), 3);
    // A regular file sits where the Trash folder would have to be created, so no trash can be made
    // under this data home.
    Write(QStringLiteral("data/Trash"), 1); // a file where the trash folder would be
    const QByteArray DataHome = qgetenv("XDG_DATA_HOME");
    // The variable is changed for this one call only. It is restored before any check, so a
    // failing expectation cannot leave it changed for later tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Root + QStringLiteral("data")));
    QString InTrash;
    const bool Moved = DeleteToRecycleBin(File, &InTrash);
    qputenv("XDG_DATA_HOME", DataHome);
    EXPECT_FALSE(Moved);
    // On failure InTrash is left empty, and the file keeps its place and its 3 bytes.
    EXPECT_TRUE(InTrash.isEmpty());
    EXPECT_EQ(QFileInfo(File).size(), 3);
    // Not moved below the working folder either, where Qt puts files it cannot trash.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("files/old.csv")));
}
