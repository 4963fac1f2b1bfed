// Runs the built program in command mode onto real mounts whose own trash cannot take an old export: below a mount
// top the user may not write to (an immutable one here, which root may not write to either, as a second disk or a
// share that the administrator mounted), and in a btrfs subvolume (from where a link into the mount's trash crosses
// file systems). Mounting needs root; elsewhere these tests skip.

#include "ProgramRun.h"
#include "TempFolderFixture.h"
#include "TestMount.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

class MountEndToEndTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        MakeFolders({"home", "cfg", "data", "in/first", "in/second", "in/third"});
        Write(QStringLiteral("in/first/one.txt"), "1");
        Write(QStringLiteral("in/second/two.txt"), "2");
        Write(QStringLiteral("in/third/three.txt"), "3");
        ASSERT_TRUE(SaveFileListProfile(Path(QStringLiteral("list.qnlp")), {sokName}));
    }
    TProgramRun Export(const char *AFolder, const QString &ATarget, const QStringList &AOptions = {},
                       const QProcessEnvironment &AEnvironment = {})
    {
        const QStringList Arguments =
            QStringList{Path(QStringLiteral("in/")) + QLatin1String(AFolder) + u'/', QStringLiteral("/profilefilename"),
                        Path(QStringLiteral("list.qnlp")), QStringLiteral("/exportfilename"), ATarget} +
            AOptions;
        return RunProgram(Arguments, AEnvironment.isEmpty() ? ProgramEnvironment(Dir.path()) : AEnvironment);
    }
    QStringList Names(const QString &ARelative) const
    {
        return QDir(Path(ARelative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A tmpfs at "mnt" with the folder "out" in it and its top made immutable. False, with AWhyNot, where it cannot.
    bool MountWithClosedTop(TTestMount &AMount, QString &AWhyNot)
    {
        const bool Made =
            AMount.Mount(QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), {QStringLiteral("mode=0755")}) &&
            QDir().mkpath(Path(QStringLiteral("mnt/out"))) &&
            AMount.Run(QStringLiteral("chattr"), {QStringLiteral("+i"), Path(QStringLiteral("mnt"))});
        AWhyNot = AMount.WhyNot();
        return Made;
    }
};

} // namespace

// Every export over an old one succeeds, whatever the existing-file option says of replacing, and every old export
// lies whole in the home trash, with a note of the absolute path it came from; nothing is left in the mount's own
// trash or beside the target.
TEST_F(MountEndToEndTest, AnOldExportGoesToTheHomeTrashWhereTheMountsTrashCannotServe)
{
    const struct {
        const char *Name;
        std::function<bool(TTestMount &, QString &)> Make; // mounts "mnt", answers the target's folder below it
        QString Folder;
        QStringList LeftInMount; // what the mount's top holds afterwards
    } Cases[] = {
        {"a mount top the user may not write to",
         [this](TTestMount &AMount, QString &AWhyNot) { return MountWithClosedTop(AMount, AWhyNot); },
         QStringLiteral("mnt/out"),
         {QStringLiteral("out")}},
        {"a btrfs subvolume",
         [this](TTestMount &AMount, QString &AWhyNot) {
             const bool Made =
                 AMount.MountBtrfsImage(Path(QStringLiteral("btrfs.img"))) &&
                 AMount.Run(QStringLiteral("btrfs"),
                            {QStringLiteral("subvolume"), QStringLiteral("create"), Path(QStringLiteral("mnt/sub"))}) &&
                 QDir().mkpath(Path(QStringLiteral("mnt/sub/out")));
             AWhyNot = AMount.WhyNot();
             return Made;
         },
         QStringLiteral("mnt/sub/out"),
         {QStringLiteral(".Trash-") + QString::number(::geteuid()), QStringLiteral("sub")}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QDir(Path(QStringLiteral("data"))).removeRecursively();
        TTestMount Mount(Path(QStringLiteral("mnt")));
        QString WhyNot;
        if (!C.Make(Mount, WhyNot))
            GTEST_SKIP() << WhyNot.toStdString();
        const QString Target = Path(C.Folder + QStringLiteral("/list.csv"));
        const TProgramRun First = Export("first", Target);
        ASSERT_EQ(First.ExitCode, 0) << First.StdErr.constData();
        const TProgramRun Second = Export("second", Target);
        EXPECT_EQ(Second.ExitCode, 0) << Second.StdErr.constData();
        const TProgramRun Third =
            Export("third", Target, {QStringLiteral("/exportfileexistsoption"), QStringLiteral("feOverwrite")});
        EXPECT_EQ(Third.ExitCode, 0) << Third.StdErr.constData();

        EXPECT_TRUE(Read(C.Folder + QStringLiteral("/list.csv")).contains("three.txt"));
        ExpectEachOnce({Path(C.Folder), Path(QStringLiteral("data/Trash/files"))}, {"one.txt", "two.txt", "three.txt"});
        const QStringList Notes = Names(QStringLiteral("data/Trash/info"));
        EXPECT_EQ(Notes.size(), 2);
        for (const QString &Note : Notes)
            EXPECT_TRUE(Read(QStringLiteral("data/Trash/info/") + Note)
                            .startsWith("[Trash Info]\nPath=" + QFile::encodeName(Target).toPercentEncoding("/") +
                                        "\nDeletionDate="))
                << Note.toStdString();
        EXPECT_EQ(Names(C.Folder), QStringList{QStringLiteral("list.csv")});
        EXPECT_EQ(Names(QStringLiteral("mnt")), C.LeftInMount);
        const QString MountTrash = QStringLiteral("mnt/.Trash-") + QString::number(::geteuid());
        for (const char *Part : {"/files", "/info"})
            EXPECT_EQ(Names(MountTrash + QLatin1String(Part)), QStringList()) << Part;
    }
}

// Where the home trash cannot take the old export either, the run fails and says why, and the old export stays whole
// at its place with nothing beside it.
TEST_F(MountEndToEndTest, WithoutAnyTrashForTheOldExportTheRunFailsAndKeepsIt)
{
    TTestMount Mount(Path(QStringLiteral("mnt")));
    QString WhyNot;
    if (!MountWithClosedTop(Mount, WhyNot))
        GTEST_SKIP() << WhyNot.toStdString();
    // The data folder, which holds the home trash, lies below a file.
    Write(QStringLiteral("blocked"), "");
    QProcessEnvironment Environment = ProgramEnvironment(Dir.path());
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("blocked/data")));
    const QString Target = Path(QStringLiteral("mnt/out/list.csv"));
    const TProgramRun First = Export("first", Target, {}, Environment);
    ASSERT_EQ(First.ExitCode, 0) << First.StdErr.constData();
    const QByteArray Old = Read(QStringLiteral("mnt/out/list.csv"));

    const TProgramRun Second = Export("second", Target, {}, Environment);
    EXPECT_EQ(Second.ExitCode, 1);
    EXPECT_TRUE(Second.StdErr.contains("Papierkorb") && Second.StdErr.contains(QFile::encodeName(Target)))
        << Second.StdErr.constData();
    EXPECT_EQ(Read(QStringLiteral("mnt/out/list.csv")), Old);
    EXPECT_TRUE(Old.contains("one.txt"));
    EXPECT_EQ(Names(QStringLiteral("mnt/out")), QStringList{QStringLiteral("list.csv")});
    EXPECT_EQ(Names(QStringLiteral("mnt")), QStringList{QStringLiteral("out")});
}
