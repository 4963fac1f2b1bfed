/*
 * Tests for the recently used profiles list. TProfileHistory keeps at most fifteen profile paths,
 * newest first, and mirrors them into a text file whose path SetFileName sets. Add inserts a path
 * or moves it to the top, trims the list, and rewrites the file only when the content changed.
 * Reload reads the file and drops entries whose profile no longer exists. Each fixture gets a
 * fresh temporary root with folders p and q, and Profile creates empty profile files so that the
 * existence checks pass.
 */
#include "uProfileHistory.h"

#include "QEM.RTL.TextEncoding.h"
#include "uPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ProfileHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path();
        // The list file sits two folders below the root, and those folders do not exist yet, so
        // the first Add has to create them.
        ListFile = Root + "/data/2.2.0/RecentlyUsedProfiles.txt";
        ASSERT_TRUE(QDir(Root).mkpath("p"));
        ASSERT_TRUE(QDir(Root).mkpath("q"));
    }

    QString Profile(const QString &AName, const QString &AFolder = "p")
    {
        const QString Path = Root + "/" + AFolder + "/" + AName;
        QFile F(Path);
        // An empty file is enough, because the history needs the profile to exist, not to hold
        // anything.
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        return Path;
    }

    QStringList Paths(const TProfileHistory &AHistory) const
    {
        QStringList Result;
        for (int I = 0; I < AHistory.Count(); ++I)
            Result.append(AHistory.GetItem(I).FullPath());
        return Result;
    }

    QByteArray FileBytes() const
    {
        QFile F(ListFile);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
    QString Root;
    QString ListFile;
};

TEST_F(ProfileHistoryTest, NewestFirstAtMostFifteen)
{
    TProfileHistory History;
    History.SetFileName(ListFile);
    QStringList Added;
    for (int I = 1; I <= 16; ++I) {
        // This makes zero-padded names p01 to p16. Prepending keeps Added in the same newest-first
        // order the history uses.
        Added.prepend(Profile(QString("p%1.qnlp").arg(I, 2, 10, QChar('0'))));
        History.Add(Added.first());
    }
    // There are sixteen adds against a limit of fifteen, so p01, the oldest, is the one that drops
    // out.
    Added.removeLast(); // p01 drops out
    EXPECT_EQ(Paths(History), Added);
    // The folder is created; the file holds one path a line with CR LF, UTF-8 without BOM.
    EXPECT_EQ(FileBytes(), TextToFileBytes(Added.join("\r\n") + "\r\n"));

    // Adding a listed profile moves it to the top and keeps the length.
    History.Add(Added[10]);
    // Added[10] is p06. After the add it comes first, and p16, which was first, moves to second,
    // while the count stays at 15.
    EXPECT_EQ(History.Count(), 15);
    EXPECT_EQ(History.GetItem(0).FullPath(), Added[10]);
    EXPECT_EQ(History.GetItem(1).FullPath(), Added[0]);

    // A reload reads the same list.
    const QStringList Before = Paths(History);
    TProfileHistory Again;
    Again.SetFileName(ListFile);
    Again.Reload();
    EXPECT_EQ(Paths(Again), Before);
}

// Opening the newest profile again leaves the file as it is (the same file, not a rewritten copy); any other
// change rewrites it.
TEST_F(ProfileHistoryTest, AnUnchangedListIsNotWrittenAgain)
{
    // The inode identifies the file on disk. A rewrite produces a new inode, so an unchanged inode
    // shows the file was left alone. A failed stat is reported as 0.
    auto Inode = [this] {
        struct stat Info {};
        return ::stat(QFile::encodeName(ListFile).constData(), &Info) == 0 ? Info.st_ino : ino_t(0);
    };
    TProfileHistory History;
    History.SetFileName(ListFile);
    const QString First = Profile("a.qnlp"), Second = Profile("b.qnlp");
    History.Add(First);
    History.Add(Second);
    const ino_t Written = Inode();
    ASSERT_NE(Written, ino_t(0));
    // Second is already at the top, so the list does not change and nothing is written.
    History.Add(Second);
    EXPECT_EQ(Inode(), Written);
    // First moves ahead of Second, which is a real change, so the file is replaced.
    History.Add(First);
    EXPECT_NE(Inode(), Written);
    EXPECT_EQ(FileBytes(), TextToFileBytes(First + "\r\n" + Second + "\r\n"));
}

TEST_F(ProfileHistoryTest, LetterCaseMakesADifferentProfile)
{
    TProfileHistory History;
    History.SetFileName(ListFile);
    const QString Lower = Profile("a.qnlp");
    const QString Upper = Profile("A.qnlp");
    History.Add(Lower);
    History.Add(Upper);
    // Paths that differ only in letter case are two entries. So adding Lower again moves it ahead
    // of Upper, giving Lower then Upper, instead of matching Upper.
    History.Add(Lower);
    EXPECT_EQ(Paths(History), (QStringList{Lower, Upper}));
}

TEST_F(ProfileHistoryTest, DisplayNamesFollowTheNumberOfFolders)
{
    TProfileHistory History;
    History.SetFileName(ListFile);
    const QString A = Profile("a.qnlp");
    const QString B = Profile("b.qnlp");
    History.Add(A);
    History.Add(B);
    // While every entry is in one folder, only the file name is shown.
    EXPECT_EQ(History.GetDisplayName(0), "b.qnlp");
    EXPECT_EQ(History.GetDisplayName(1), "a.qnlp");

    const QString C = Profile("c.qnlp", "q");
    // C lies in another folder, so every entry is now shown with its full path, the older ones
    // included.
    History.Add(C);
    EXPECT_EQ(History.GetDisplayName(0), C);
    EXPECT_EQ(History.GetDisplayName(2), A);
}

TEST_F(ProfileHistoryTest, MissingFilesDisappearOnReloadAndFromTheFileOnAdd)
{
    const QString A = Profile("a.qnlp");
    const QString B = Profile("b.qnlp");
    // Written elsewhere: a byte-order mark and LF line ends are read as well.
    ASSERT_TRUE(QDir().mkpath(Root + "/data/2.2.0"));
    {
        QFile F(ListFile);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // The file has three entries, and the middle one names a profile that was never created.
        F.write("\xEF\xBB\xBF" + A.toUtf8() + "\n" + (Root + "/p/gone.qnlp").toUtf8() + "\n" + B.toUtf8() + "\n");
    }
    TProfileHistory History;
    History.SetFileName(ListFile);
    History.Reload();
    EXPECT_EQ(Paths(History), (QStringList{A, B}));

    // B is deleted after the first reload. The next Reload drops it from memory but leaves the
    // file as it was.
    ASSERT_TRUE(QFile::remove(B));
    History.Reload();
    EXPECT_EQ(Paths(History), QStringList{A});
    EXPECT_TRUE(FileBytes().contains(B.toUtf8())) << "a reload does not rewrite the file";

    const QString C = Profile("c.qnlp");
    // Add writes the list held in memory, so the file loses B at the same time as it gains C.
    History.Add(C);
    EXPECT_EQ(FileBytes(), TextToFileBytes(C + "\r\n" + A + "\r\n"));
}

TEST_F(ProfileHistoryTest, MissingOrUnwritableFileIsNoError)
{
    TProfileHistory History;
    // A list file that does not exist reads as an empty list and raises no error.
    History.SetFileName(Root + "/nothing/here.txt");
    History.Reload();
    EXPECT_EQ(History.Count(), 0);

    // The folder cannot be made: a file stands where it should be.
    QFile Blocker(Root + "/blocked");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    History.SetFileName(Root + "/blocked/RecentlyUsedProfiles.txt");
    const QString A = Profile("a.qnlp");
    // The file cannot be written because its folder cannot be created, yet the list in memory is
    // still updated.
    History.Add(A);
    EXPECT_EQ(Paths(History), QStringList{A});
}

TEST(ProfileHistory, LastProfileNameAndTheGlobalFile)
{
    // ProfileHistory is the program-wide instance. A newly built TProfileHistory takes its file
    // name from GetPathes, as checked below.
    ASSERT_NE(ProfileHistory, nullptr);
    TProfileHistory History;
    History.SetLastProfileName("/home/u/lists/my list.qnlp");
    // LastProfileName keeps only the file name of the given path, and setting it adds nothing to
    // the list.
    EXPECT_EQ(History.LastProfileName(), "my list.qnlp");
    EXPECT_EQ(History.Count(), 0);

    TPathes Pathes;
    GetPathes(Pathes);
    EXPECT_EQ(History.FileName(), Pathes.OfFile.RecentlyUsedProfiles);
    EXPECT_EQ(TProfileHistoryInfo("/a/b.qnlp").GetName(), "b.qnlp");
}

} // namespace
