// Runs the built program in command mode onto a real FUSE mount that refuses renames with flags and files without
// a name (as ntfs-3g, sshfs and other libfuse 2 servers do): with hard links and without, without permissions and
// times (as fusefat), and blind to the case of names (as exFAT, FAT and SMB), also with a kernel that keeps what it
// knows of each spelling; and onto exFAT itself through exfat-fuse.

#include "ProgramRun.h"
#include "TempFolderFixture.h"
#include "TestMount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A passthrough FUSE file system over a folder, mounted while the object lives: hard links answered with ALinks
// (yes, or the error), with the flags AFlags (see passthrough.py).
class TFuseMount {
public:
    TFuseMount(const QString &ABacking, const QString &AMountPoint, const char *ALinks, const char *AFlags = "")
        : FMountPoint(AMountPoint)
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
        QStringList Arguments{QStringLiteral(QUILLON_TEST_DATA "/fuse/passthrough.py"), ABacking, AMountPoint,
                              QLatin1String(ALinks)};
        if (*AFlags)
            Arguments << QLatin1String(AFlags);
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        FServer.start(Python, Arguments);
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

class FuseMountTest : public ::testing::Test, protected TTempFolderFixture {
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
    // The mount's trash, relative to the test's folder.
    static QString Trash() { return QStringLiteral("mnt/.Trash-") + QString::number(::geteuid()); }
};

// How a mount answers: hard links (yes, or the error), and the passthrough's flags.
struct TFuseKind {
    const char *Name;
    const char *Links;
    const char *Flags;
    bool CaseBlind() const { return QByteArray(Flags).split(',').contains("caseblind"); }
};
void PrintTo(const TFuseKind &AKind, std::ostream *AOut) { *AOut << AKind.Name; }

class FuseEndToEndTest : public FuseMountTest, public ::testing::WithParamInterface<TFuseKind> {};

} // namespace

// A new name, a name over an old export (which goes to the mount's trash with its note), and two numbered names.
TEST_P(FuseEndToEndTest, CommandModeExportsOntoTheMount)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), GetParam().Links,
                           GetParam().Flags);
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
    EXPECT_EQ(Read(Trash() + QStringLiteral("/files/list.csv")), First);
    EXPECT_TRUE(Read(Trash() + QStringLiteral("/info/list.csv.trashinfo")).startsWith("[Trash Info]\nPath=list.csv\n"));

    for (const char *Folder : {"first", "second"}) {
        const TProgramRun Numbered = Export(Folder, Target, true);
        EXPECT_EQ(Numbered.ExitCode, 0) << Numbered.StdErr.constData();
    }
    EXPECT_TRUE(Read(QStringLiteral("mnt/list(1).csv")).contains("one.txt"));
    EXPECT_TRUE(Read(QStringLiteral("mnt/list(2).csv")).contains("two.txt"));
    // No work file is left.
    EXPECT_EQ(Names(QStringLiteral("mnt")).join(u' ').toStdString(),
              (Trash().mid(4) + QStringLiteral(" list(1).csv list(2).csv list.csv")).toStdString());
}

// Twelve runs at once onto one name on the mount, five times over, each listing a folder of its own: every run
// succeeds, and every export and the old file are kept, the last export at the target and every other file in the
// mount's trash, each once. Where the mount is blind to case, the runs spell the folder and the name in several
// ways, all of them the one file.
TEST_P(FuseEndToEndTest, RunsAtOnceOntoTheMountKeepEveryExport)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), GetParam().Links,
                           GetParam().Flags);
    if (!Mount.WhyNot().isEmpty())
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    MakeFolders({"mnt/Out"});
    Write(QStringLiteral("mnt/Out/list.csv"), "the old export");
    QStringList Targets{Path(QStringLiteral("mnt/Out/list.csv"))};
    if (GetParam().CaseBlind())
        for (const char *Spelling : {"OUT/LIST.CSV", "Out/List.Csv", "out/list.csv"})
            Targets << Path(QStringLiteral("mnt/") + QLatin1String(Spelling));
    ExpectRunsAtOnceToKeepEveryExport(Path(QStringLiteral("in")), Path(QStringLiteral("list.qnlp")), Targets,
                                      "the old export", Path(Trash() + QStringLiteral("/files")), 12, 5,
                                      ProgramEnvironment(Dir.path()));
    EXPECT_EQ(Names(QStringLiteral("mnt")).join(u' ').toStdString(),
              (Trash().mid(4) + QStringLiteral(" Out")).toStdString());
    EXPECT_EQ(Names(QStringLiteral("mnt/Out")).join(u' ').toLower().toStdString(), "list.csv");
}

// A run killed just before any step of its commit onto the mount leaves a whole file at the target: the old one or
// the new one, on every kind of mount.
TEST_P(FuseEndToEndTest, AKilledCommitLeavesAWholeFileAtTheTarget)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), GetParam().Links,
                           GetParam().Flags);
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

INSTANTIATE_TEST_SUITE_P(Kinds, FuseEndToEndTest,
                         ::testing::Values(TFuseKind{"WithHardLinks", "yes", ""},
                                           TFuseKind{"HardLinksRefusedENOSYS", "ENOSYS", ""},
                                           TFuseKind{"HardLinksRefusedEPERM", "EPERM", ""},
                                           TFuseKind{"NoAttributesHardLinksRefusedENOSYS", "ENOSYS", "noattrs"},
                                           TFuseKind{"CaseBlindHardLinksRefusedEPERM", "EPERM", "caseblind"}),
                         [](const ::testing::TestParamInfo<TFuseKind> &AInfo) { return AInfo.param.Name; });

namespace {

// Runs on a mount that is blind to the case of names, one after another with a read between: a run exports onto one
// spelling of a file, another spelling reads it (and the kernel keeps what it read under that spelling), then a run
// exports onto the first spelling and one onto the other. Each file the runs replace is copied into the trash whole, as
// it stands at the target, never as the other spelling last saw it: of the old file's size or of another. AMount is the
// mount's top folder, AEnvironment the runs' own.
void ExpectSpellingsToKeepEveryExportWhole(const QString &AMount, const QProcessEnvironment &AEnvironment)
{
    const struct {
        const char *Name;
        qint64 Sizes[3];
    } Cases[] = {
        {"each of the same size", {5000, 5000, 5000}},
        {"a larger one after a smaller one", {300, 920450, 70000}},
        {"a smaller one after a larger one", {200000, 1000, 300}},
    };
    const QString Trash = AMount + QStringLiteral("/.Trash-") + QString::number(::geteuid());
    int Folder = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Base = AMount + QStringLiteral("/d") + QString::number(++Folder);
        ASSERT_TRUE(QDir().mkpath(Base + QStringLiteral("/r")));
        const QString Spellings[] = {Base + QStringLiteral("/r/list.csv"), Base + QStringLiteral("/R/LIST.CSV")};
        QByteArrayList Whole;
        const auto Export = [&](int ARun, const QString &ATarget) {
            const QByteArray Mark = '<' + QByteArray::number(Folder) + char('A' + ARun) + '>';
            Whole << QByteArray(C.Sizes[ARun], 'x') + Mark;
            QProcess Probe;
            Probe.setProcessEnvironment(AEnvironment);
            Probe.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"),
                        {ATarget, QStringLiteral("trash"), QString::number(C.Sizes[ARun]), QStringLiteral("--tag"),
                         QString::fromLatin1(Mark)});
            ASSERT_TRUE(Probe.waitForFinished(60000));
            EXPECT_EQ(Probe.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(Probe.exitCode(), 0) << Probe.readAllStandardError().constData();
        };
        Export(0, Spellings[0]);
        EXPECT_EQ(FileContent(Spellings[1]), Whole[0]);
        Export(1, Spellings[0]);
        Export(2, Spellings[1]);
        ASSERT_EQ(Whole.size(), 3);
        EXPECT_TRUE(FileContent(Spellings[0]) == Whole[2]) << "the last export stands at the target";
        // Each export whole and once: the last at the target, the others in the trash; nothing else.
        QByteArrayList Found;
        for (const QString &Place : {Base + QStringLiteral("/r"), Trash + QStringLiteral("/files")})
            for (const QString &Name : QDir(Place).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
                Found << FileContent(Place + QLatin1Char('/') + Name);
        std::sort(Found.begin(), Found.end());
        std::sort(Whole.begin(), Whole.end());
        ASSERT_EQ(Found.size(), Whole.size());
        for (qsizetype I = 0; I < Whole.size(); ++I)
            EXPECT_TRUE(Found[I] == Whole[I])
                << "found " << Found[I].size() << " bytes ending " << Found[I].right(4).constData() << ", expected "
                << Whole[I].size() << " ending " << Whole[I].right(4).constData();
        QDir(Trash).removeRecursively();
    }
}

} // namespace

// The passthrough blind to case, with a kernel that keeps what it knows of each spelling.
TEST_F(FuseMountTest, ACopyIntoTheTrashIsTheFileAsItIsNotAsAnotherSpellingSawIt)
{
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), "EPERM", "caseblind,keepcache");
    if (!Mount.WhyNot().isEmpty())
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    ExpectSpellingsToKeepEveryExportWhole(Path(QStringLiteral("mnt")), ProgramEnvironment(Dir.path()));
}

// exFAT through FUSE (exfat-fuse on a loop device), as a user's memory card or external disk.
TEST_F(FuseMountTest, OnExfatEveryExportOntoAnySpellingIsKeptWhole)
{
    const QString Image = Path(QStringLiteral("exfat.img"));
    QFile ImageFile(Image);
    ASSERT_TRUE(ImageFile.open(QIODevice::WriteOnly) && ImageFile.resize(qint64(64) << 20));
    ImageFile.close();
    TTestMount Mount(Path(QStringLiteral("mnt")));
    if (!Mount.Run(QStringLiteral("mkfs.exfat"), {Image}) ||
        !Mount.Mount(QStringLiteral("exfat-fuse"), Image, {QStringLiteral("loop")}))
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    ExpectSpellingsToKeepEveryExportWhole(Path(QStringLiteral("mnt")), ProgramEnvironment(Dir.path()));
}

// Another user's set-user-ID file at the target, in a folder both may write to, on a mount without hard links: the
// copy the trash keeps is the user's own and loses the set-ID bit, and the new export takes the usual rights, not the
// other user's. (Another user's file needs root to be made.)
TEST_F(FuseMountTest, AnotherUsersSetIdFileAtTheTargetPassesNoRightsOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to be made";
    const TFuseMount Mount(Path(QStringLiteral("back")), Path(QStringLiteral("mnt")), "EPERM");
    if (!Mount.WhyNot().isEmpty())
        GTEST_SKIP() << Mount.WhyNot().toStdString();
    MakeFolders({"mnt/out"});
    Write(QStringLiteral("mnt/out/list.csv"), "#!/bin/sh\n");
    const QByteArray Target = QFile::encodeName(Path(QStringLiteral("mnt/out/list.csv")));
    ASSERT_EQ(::chown(Target.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(Target.constData(), 04777), 0);
    const mode_t Mask = ::umask(0);
    ::umask(Mask);

    const TProgramRun Run = Export("first", Path(QStringLiteral("mnt/out/list.csv")));
    ASSERT_EQ(Run.ExitCode, 0) << Run.StdErr.constData();
    struct stat Export, Copy;
    ASSERT_EQ(::stat(Target.constData(), &Export), 0);
    EXPECT_EQ(Export.st_uid, ::geteuid());
    EXPECT_EQ(Export.st_mode & 07777, 0666 & ~Mask);
    ASSERT_EQ(::stat(QFile::encodeName(Path(Trash() + QStringLiteral("/files/list.csv"))).constData(), &Copy), 0);
    EXPECT_EQ(Copy.st_uid, ::geteuid());
    EXPECT_EQ(Copy.st_mode & 07777, mode_t(0777));
    EXPECT_EQ(Read(Trash() + QStringLiteral("/files/list.csv")), "#!/bin/sh\n");
}
