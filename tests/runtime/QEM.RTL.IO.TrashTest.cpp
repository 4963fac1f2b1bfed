#include "QEM.RTL.IO.Trash.h"

#include "FileSystemKinds.h"
#include "QEM.RTL.IO.NativeFiles.h"
#include "ScopedEnv.h"
#include "TempFolderFixture.h"
#include "TestMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TrashTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QByteArray Native(const QString &ARelative) const { return QFile::encodeName(Path(ARelative)); }
    QStringList Names(const QString &ARelative) const
    {
        return QDir(Path(ARelative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static mode_t ModeOf(const QByteArray &APath)
    {
        struct stat St {};
        EXPECT_EQ(::lstat(APath.constData(), &St), 0) << APath.constData();
        return St.st_mode;
    }
};

} // namespace

// The home trash follows XDG_DATA_HOME, then HOME, each only where it is an absolute path, then the home folder of
// the password database (as under env -i); without any, there is none.
TEST_F(TrashTest, TheHomeTrashFollowsTheEnvironmentThenThePasswordDatabase)
{
    const std::optional<QByteArray> Unset;
    const struct {
        const char *Name;
        std::optional<QByteArray> DataHome;
        std::optional<QByteArray> Home;
        QByteArray PasswordHome;
        QByteArray Expected;
    } Cases[] = {
        {"the data folder", QByteArray("/x/data/"), QByteArray("/h"), "/pw", "/x/data/Trash"},
        {"a relative data folder", QByteArray("x/data"), QByteArray("/h"), "/pw", "/h/.local/share/Trash"},
        {"the home folder", Unset, QByteArray("/h/"), "/pw", "/h/.local/share/Trash"},
        {"empty and relative", QByteArray(""), QByteArray("h"), "/pw", "/pw/.local/share/Trash"},
        {"no environment", Unset, Unset, "/pw", "/pw/.local/share/Trash"},
        {"nothing at all", Unset, Unset, "", ""},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TScopedEnv DataHome("XDG_DATA_HOME", C.DataHome);
        const TScopedEnv Home("HOME", C.Home);
        const TPasswordDatabaseHomeOverride PasswordHome(C.PasswordHome);
        EXPECT_EQ(HomeTrashPath(), C.Expected);
    }
}

// Where the mount's own trash cannot be made (a top folder the user may not write to: here an immutable one, which
// root may not write to either), the home trash takes the file, on its own file system: a file or link that stays
// is copied, one that goes is copied and then removed from its place, and a note names its absolute path. Taking
// back removes the copy. A folder cannot be copied and stays where it is. Where the home trash cannot take it
// either, nothing is trashed and nothing is left of the try.
TEST_F(TrashTest, WhereTheMountsOwnTrashCannotServeTheHomeTrashTakesACopy)
{
    TTestMount Mount(Path(QStringLiteral("mnt")));
    if (!Mount.Mount(QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), {QStringLiteral("mode=0755")}))
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    MakeFolders({"mnt/out/folder", "pwhome"});
    Write(QStringLiteral("mnt/out/list.csv"), "OLD");
    Write(QStringLiteral("mnt/out/gone.csv"), "GONE");
    ASSERT_TRUE(QFile::link(QStringLiteral("list.csv"), Path(QStringLiteral("mnt/out/link.csv"))));
    if (!Mount.Run(QStringLiteral("chattr"), {QStringLiteral("+i"), Path(QStringLiteral("mnt"))}))
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    // As under env -i: the home trash lies in the home the password database gives.
    const TScopedEnv DataHome("XDG_DATA_HOME", std::nullopt);
    const TScopedEnv Home("HOME", std::nullopt);
    const TPasswordDatabaseHomeOverride PasswordHome(Native(QStringLiteral("pwhome")));
    const QString Trash = QStringLiteral("pwhome/.local/share/Trash/");
    const auto NoteOf = [this, &Trash](const char *AName) {
        return Read(Trash + QStringLiteral("info/") + QLatin1String(AName) + QStringLiteral(".trashinfo"));
    };

    for (const char *Name : {"list.csv", "link.csv"}) {
        SCOPED_TRACE(Name);
        const QByteArray File = Native(QStringLiteral("mnt/out/") + QLatin1String(Name));
        TTrashEntry Entry;
        ASSERT_EQ(PutIntoTrash(File, true, Entry), 0);
        EXPECT_EQ(Entry.How, thCopied);
        EXPECT_EQ(Entry.FilesPath, Native(Trash + QStringLiteral("files/") + QLatin1String(Name)));
        // A link is copied as a link that leads where it led.
        const bool Link = std::string(Name) == "link.csv";
        EXPECT_EQ(S_ISLNK(ModeOf(Entry.FilesPath)), Link);
        if (Link)
            EXPECT_EQ(QFile::symLinkTarget(QFile::decodeName(Entry.FilesPath)),
                      Path(Trash + QStringLiteral("files/list.csv")));
        else
            EXPECT_EQ(Read(Trash + QStringLiteral("files/") + QLatin1String(Name)), "OLD");
        EXPECT_TRUE(NoteOf(Name).startsWith("[Trash Info]\nPath=" + File.toPercentEncoding("/") + "\nDeletionDate="))
            << NoteOf(Name).constData();
        EXPECT_EQ(Read(QStringLiteral("mnt/out/") + QLatin1String(Name)), "OLD");
        TakeBackFromTrash(Entry);
        EXPECT_EQ(Names(Trash + QStringLiteral("files")), QStringList());
        EXPECT_EQ(Names(Trash + QStringLiteral("info")), QStringList());
    }

    TTrashEntry Gone;
    ASSERT_EQ(PutIntoTrash(Native(QStringLiteral("mnt/out/gone.csv")), false, Gone), 0);
    EXPECT_EQ(Gone.How, thCopiedAway);
    EXPECT_TRUE(Gone.Moved());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("mnt/out/gone.csv"))));
    EXPECT_EQ(Read(Trash + QStringLiteral("files/gone.csv")), "GONE");
    EXPECT_TRUE(
        NoteOf("gone.csv").contains("Path=" + Native(QStringLiteral("mnt/out/gone.csv")).toPercentEncoding("/")));

    TTrashEntry Folder;
    EXPECT_NE(PutIntoTrash(Native(QStringLiteral("mnt/out/folder")), false, Folder), 0);
    EXPECT_TRUE(Folder.IsEmpty());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("mnt/out/folder"))).isDir());

    // No home trash either: a file where its data folder would be.
    Write(QStringLiteral("blocked"), "");
    const TScopedEnv Blocked("XDG_DATA_HOME", Native(QStringLiteral("blocked/data")));
    TTrashEntry Refused;
    EXPECT_EQ(PutIntoTrash(Native(QStringLiteral("mnt/out/list.csv")), true, Refused), ENOTDIR);
    EXPECT_TRUE(Refused.IsEmpty());
    EXPECT_EQ(Names(QStringLiteral("mnt/out")),
              (QStringList{QStringLiteral("folder"), QStringLiteral("link.csv"), QStringLiteral("list.csv")}));
    EXPECT_EQ(Names(QStringLiteral("mnt")), QStringList{QStringLiteral("out")});
    EXPECT_EQ(Names(Trash + QStringLiteral("files")), QStringList{QStringLiteral("gone.csv")});
}

// A copy in the trash keeps the set-user-ID and set-group-ID bits only of the user's own files: a copy of another
// user's program is the user's, and would run with the user's rights. (Another user's file needs root to be made.)
TEST_F(TrashTest, ACopyKeepsSetIdBitsOnlyOfTheUsersOwnFiles)
{
    const bool Root = ::geteuid() == 0;
    const struct {
        const char *Name;
        bool Foreign;
        mode_t Mode;
        mode_t Copied;
    } Cases[] = {
        {"the user's own set-user-ID file", false, 04755, 04755},
        {"the user's own set-group-ID file", false, 02750, 02750},
        {"another user's set-user-ID file", true, 04777, 0777},
        {"another user's set-group-ID file", true, 02755, 0755},
    };
    const TDataHome Data(Path(QStringLiteral("data")));
    const TFileSystemKind *NoLinks = nullptr;
    for (const TFileSystemKind &Kind : FileSystemKinds())
        if (std::string(Kind.Name) == "no rename flag, no hard links (EPERM)")
            NoLinks = &Kind;
    ASSERT_NE(NoLinks, nullptr);
    const TFileSystemKindCalls Calls(*NoLinks);
    int Number = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Foreign && !Root)
            continue;
        const QString Name = QStringLiteral("program") + QString::number(++Number);
        Write(Name, "#!/bin/sh\n");
        const QByteArray File = Native(Name);
        if (C.Foreign) {
            ASSERT_EQ(::chown(File.constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(File.constData(), C.Mode), 0);
        TTrashEntry Entry;
        ASSERT_EQ(PutIntoTrash(File, true, Entry), 0);
        ASSERT_EQ(Entry.How, thCopied);
        EXPECT_EQ(ModeOf(Entry.FilesPath) & 07777, C.Copied);
        EXPECT_EQ(ModeOf(File) & 07777, C.Mode);
    }
}
