#include "QEM.RTL.IO.NameLock.h"

#include "TempFolderFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class NameLockTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        MakeFolders({"locks", "out", "other"});
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("out")), Path(QStringLiteral("link-to-out"))));
    }
    QByteArray Native(const char *AName) const { return QFile::encodeName(Path(QString::fromUtf8(AName))); }
    // Settings with the locks in a folder of the test's, no wait for a notice and a short limit.
    TNameLockSettings Quick(const QByteArray &AFolder = QByteArray()) const
    {
        TNameLockSettings Settings;
        Settings.Folder = AFolder.isEmpty() ? Native("locks") + "/mine" : AFolder;
        Settings.NoticeAfterMs = 0;
        Settings.GiveUpAfterMs = 50;
        return Settings;
    }
};

} // namespace

// One name in one folder is one lock, whatever path leads to the folder; another name or folder is another lock.
// A turn that does not come within the limit is given up, after one notice; a lock that is given up is free at once.
TEST_F(NameLockTest, OneNameInOneFolderIsOneTurn)
{
    const TNameLockSettingsOverride Settings(Quick());
    TNameLock Holder;
    ASSERT_EQ(Holder.Take(Native("out"), "list.csv"), TNameLock::nlHeld);
    EXPECT_TRUE(Holder.Held());

    const struct {
        const char *Folder;
        QByteArray Name;
        TNameLock::TResult Result;
    } Cases[] = {
        {"out", "list.csv", TNameLock::nlTimedOut},   {"link-to-out", "list.csv", TNameLock::nlTimedOut},
        {"out/.", "list.csv", TNameLock::nlTimedOut}, {"out", "list(1).csv", TNameLock::nlHeld},
        {"out", "LIST.csv", TNameLock::nlHeld},       {"other", "list.csv", TNameLock::nlHeld},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(std::string(C.Folder) + "/" + C.Name.constData());
        int Notices = 0;
        TNameLock Lock;
        EXPECT_EQ(Lock.Take(Native(C.Folder), C.Name, [&Notices] { ++Notices; }), C.Result);
        EXPECT_EQ(Lock.Held(), C.Result == TNameLock::nlHeld);
        EXPECT_EQ(Notices, C.Result == TNameLock::nlTimedOut ? 1 : 0);
    }

    Holder.Release();
    TNameLock Next;
    EXPECT_EQ(Next.Take(Native("link-to-out"), "list.csv"), TNameLock::nlHeld);
    // The locks lie in the private folder, made for the user alone; nothing is put beside the named file.
    struct stat Folder;
    ASSERT_EQ(::lstat(Native("locks/mine").constData(), &Folder), 0);
    EXPECT_EQ(Folder.st_mode & 0777, mode_t(0700));
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// A waiting process is told once and takes its turn as soon as the holder gives it up.
TEST_F(NameLockTest, AWaitingProcessTakesItsTurnWhenTheHolderGivesItUp)
{
    TNameLockSettings Patient = Quick();
    Patient.GiveUpAfterMs = 60000;
    const TNameLockSettingsOverride Settings(Patient);
    TNameLock Holder;
    ASSERT_EQ(Holder.Take(Native("out"), "list.csv"), TNameLock::nlHeld);
    int Notices = 0;
    TNameLock Waiting;
    EXPECT_EQ(Waiting.Take(Native("out"), "list.csv",
                           [&] {
                               ++Notices;
                               Holder.Release();
                           }),
              TNameLock::nlHeld);
    EXPECT_EQ(Notices, 1);
}

// The folder of the locks must be a real folder of the user's own: another user's folder, a link (even to the user's
// own folder) or a file is refused, and no lock is taken.
TEST_F(NameLockTest, AFolderThatIsNotTheUsersOwnIsRefused)
{
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("other")), Path(QStringLiteral("locks/link"))));
    Write(QStringLiteral("locks/file"), "");
    MakeFolders({"locks/foreign"});
    // As root another user's folder is made by handing one over; otherwise the root folder is one.
    const QByteArray Foreign = ::geteuid() == 0 ? Native("locks/foreign") : QByteArray("/");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Foreign.constData(), 65534, 65534), 0);
    }
    for (const QByteArray &Folder : {Foreign, Native("locks/link"), Native("locks/file")}) {
        SCOPED_TRACE(Folder.constData());
        const TNameLockSettingsOverride Settings(Quick(Folder));
        TNameLock Lock;
        EXPECT_EQ(Lock.Take(Native("out"), "list.csv"), TNameLock::nlUnavailable);
        EXPECT_FALSE(Lock.Held());
        EXPECT_TRUE(Lock.FolderRefused());
        EXPECT_EQ(Lock.Path(), Folder);
    }
    EXPECT_EQ(QDir(Path(QStringLiteral("other"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    // A place where no folder can be made says why.
    const TNameLockSettingsOverride Settings(Quick(Native("locks/file") + "/below"));
    TNameLock Lock;
    EXPECT_EQ(Lock.Take(Native("out"), "list.csv"), TNameLock::nlUnavailable);
    EXPECT_FALSE(Lock.FolderRefused());
    EXPECT_EQ(Lock.Error(), ENOTDIR);
}
