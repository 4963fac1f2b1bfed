// Runs the built program in command mode onto a real FUSE mount that refuses renames with flags and files without
// a name (as ntfs-3g, sshfs and other libfuse 2 servers do), once with hard links and once without.

#include "ProgramRun.h"
#include "TempFolderFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A passthrough FUSE file system over a folder, mounted while the object lives.
class TFuseMount {
public:
    TFuseMount(const QString &ABacking, const QString &AMountPoint, const QString &ALinks) : FMountPoint(AMountPoint)
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            FWhyNot = QStringLiteral("there is no /dev/fuse");
            return;
        }
        // Debian's own Python, which the package python3-fusepy serves.
        const QString Python = QStringLiteral("/usr/bin/python3");
        if (QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import fusepy")}) != 0) {
            FWhyNot = QStringLiteral("Debian's python3-fusepy is not installed");
            return;
        }
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        FServer.start(Python,
                      {QStringLiteral(QUILLON_TEST_DATA "/fuse/passthrough.py"), ABacking, AMountPoint, ALinks});
        if (!FServer.waitForStarted()) {
            FWhyNot = QStringLiteral("python3 cannot be started");
            return;
        }
        // Mounted once the mount point lies on a file system of its own.
        const QDeadlineTimer Deadline(30000);
        while (!IsMounted()) {
            if (FServer.state() == QProcess::NotRunning || Deadline.hasExpired()) {
                FWhyNot = QStringLiteral("the file system could not be mounted (FUSE needs root here): ") +
                          QString::fromLocal8Bit(FServer.readAll()).trimmed();
                Stop();
                return;
            }
            QThread::msleep(10);
        }
    }
    ~TFuseMount() { Stop(); }
    TFuseMount(const TFuseMount &) = delete;
    TFuseMount &operator=(const TFuseMount &) = delete;

    // Empty when mounted, else why not.
    QString WhyNot() const { return FWhyNot; }

private:
    bool IsMounted() const
    {
        struct stat Point, Parent;
        return ::stat(QFile::encodeName(FMountPoint).constData(), &Point) == 0 &&
               ::stat(QFile::encodeName(FMountPoint + QStringLiteral("/..")).constData(), &Parent) == 0 &&
               Point.st_dev != Parent.st_dev;
    }
    void Stop()
    {
        if (FServer.state() == QProcess::NotRunning)
            return;
        if (IsMounted())
            QProcess::execute(QStringLiteral("umount"), {FMountPoint});
        if (!FServer.waitForFinished(10000)) {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), FMountPoint});
            FServer.kill();
            FServer.waitForFinished();
        }
    }

    QString FMountPoint;
    QString FWhyNot;
    QProcess FServer;
};

class FuseEndToEndTest : public ::testing::TestWithParam<const char *>, protected TTempFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        MakeFolders({"home", "cfg", "data", "in/first", "in/second", "back", "mnt"});
        Write(QStringLiteral("in/first/one.txt"), "1");
        Write(QStringLiteral("in/second/two.txt"), "2");
        ASSERT_TRUE(SaveFileListProfile(Path(QStringLiteral("list.qnlp")), {sokName}));
    }
    TProgramRun Export(const char *AFolder, const QString &ATarget, bool ANumbered = false)
    {
        QStringList Arguments{Path(QStringLiteral("in/")) + QLatin1String(AFolder) + QLatin1Char('/'),
                              QStringLiteral("/profilefilename"), Path(QStringLiteral("list.qnlp")),
                              QStringLiteral("/exportfilename"), ATarget};
        if (ANumbered)
            Arguments << QStringLiteral("/exportfileexistsoption") << QStringLiteral("feAddNumbering");
        return RunProgram(Arguments, ProgramEnvironment(Dir.path()));
    }
    QStringList Names(const QString &ARelative) const
    {
        return QDir(Path(ARelative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

// A new name, a name over an old export (which goes to the mount's trash with its note), and two numbered names.
TEST_P(FuseEndToEndTest, CommandModeExportsOntoTheMount)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), QString::fromLatin1(GetParam()));
    if (!Mount.WhyNot().isEmpty())
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    const QString Target = Path(QStringLiteral("mnt/list.csv"));

    const TProgramRun New = Export("first", Target);
    ASSERT_EQ(New.ExitCode, 0) << New.StdErr.constData();
    const QByteArray First = Read(QStringLiteral("mnt/list.csv"));
    EXPECT_TRUE(First.contains("one.txt")) << First.constData();

    const TProgramRun Replaced = Export("second", Target);
    ASSERT_EQ(Replaced.ExitCode, 0) << Replaced.StdErr.constData();
    EXPECT_TRUE(Read(QStringLiteral("mnt/list.csv")).contains("two.txt"));
    const QString Trash = QStringLiteral("mnt/.Trash-") + QString::number(::geteuid());
    EXPECT_EQ(Read(Trash + QStringLiteral("/files/list.csv")), First);
    EXPECT_TRUE(Read(Trash + QStringLiteral("/info/list.csv.trashinfo")).startsWith("[Trash Info]\nPath=list.csv\n"));

    for (const char *Folder : {"first", "second"}) {
        const TProgramRun Numbered = Export(Folder, Target, true);
        EXPECT_EQ(Numbered.ExitCode, 0) << Numbered.StdErr.constData();
    }
    EXPECT_TRUE(Read(QStringLiteral("mnt/list(1).csv")).contains("one.txt"));
    EXPECT_TRUE(Read(QStringLiteral("mnt/list(2).csv")).contains("two.txt"));
    // No work file is left.
    EXPECT_EQ(Names(QStringLiteral("mnt")).join(u' ').toStdString(),
              (Trash.mid(4) + QStringLiteral(" list(1).csv list(2).csv list.csv")).toStdString());
}

// Twelve runs at once onto one name on the mount, five times over, each listing a folder of its own: every run
// succeeds, and every export and the old file are kept, the last export at the target and every other file in the
// mount's trash, each once.
TEST_P(FuseEndToEndTest, RunsAtOnceOntoTheMountKeepEveryExport)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), QString::fromLatin1(GetParam()));
    if (!Mount.WhyNot().isEmpty())
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    Write(QStringLiteral("mnt/list.csv"), "the old export");
    const QString Trash = QStringLiteral("mnt/.Trash-") + QString::number(::geteuid());
    ExpectRunsAtOnceToKeepEveryExport(Path(QStringLiteral("in")), Path(QStringLiteral("list.qnlp")),
                                      Path(QStringLiteral("mnt/list.csv")), "the old export",
                                      Path(Trash + QStringLiteral("/files")), 12, 5, ProgramEnvironment(Dir.path()));
    EXPECT_EQ(Names(QStringLiteral("mnt")).join(u' ').toStdString(),
              (Trash.mid(4) + QStringLiteral(" list.csv")).toStdString());
}

// A run killed just before any step of its commit onto the mount leaves a whole file at the target: the old one or
// the new one, with hard links or without.
TEST_P(FuseEndToEndTest, AKilledCommitLeavesAWholeFileAtTheTarget)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), QString::fromLatin1(GetParam()));
    if (!Mount.WhyNot().isEmpty())
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    constexpr int CBytes = 50000;
    for (const char *Step : {"create", "sync", "trashinfo", "trashold", "trashcopy", "linknew", "replace"}) {
        SCOPED_TRACE(Step);
        const QString Folder = QStringLiteral("mnt/") + QLatin1String(Step);
        MakeFolders({qPrintable(Folder)});
        Write(Folder + QStringLiteral("/list.csv"), "OLD");
        QProcess Probe;
        Probe.setProcessEnvironment(ProgramEnvironment(Dir.path()));
        Probe.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"),
                    {Path(Folder + QStringLiteral("/list.csv")), QStringLiteral("trash"), QString::number(CBytes),
                     QStringLiteral("--kill"), QLatin1String(Step)});
        ASSERT_TRUE(Probe.waitForFinished(60000));
        const QByteArray Now = Read(Folder + QStringLiteral("/list.csv"));
        EXPECT_TRUE(Now == "OLD" || Now == QByteArray(CBytes, 'x')) << Now.left(20).constData();
        // Beside it at most the new file's work name.
        for (const QString &Name : Names(Folder))
            EXPECT_TRUE(Name == QStringLiteral("list.csv") || Name.startsWith(QStringLiteral(".list.csv.quillon-")))
                << Name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(HardLinks, FuseEndToEndTest, ::testing::Values("yes", "ENOSYS", "EPERM"),
                         [](const ::testing::TestParamInfo<const char *> &AInfo) {
                             return std::string(AInfo.param[0] == 'y' ? "WithHardLinks" : "HardLinksRefused") +
                                    (AInfo.param[0] == 'y' ? "" : AInfo.param);
                         });
