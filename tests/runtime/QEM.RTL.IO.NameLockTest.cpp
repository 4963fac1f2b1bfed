#include "QEM.RTL.IO.NameLock.h"

#include "FileSystemKinds.h"
#include "TempFolderFixture.h"
#include "TestMount.h"
#include "app/ProgramRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <pwd.h>
#include <sys/file.h>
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
    // Settings with the locks in places of the test's, no wait for a notice and a short limit.
    TNameLockSettings Quick(const QByteArrayList &APlaces = {}) const
    {
        TNameLockSettings Settings;
        Settings.Places = APlaces.isEmpty() ? QByteArrayList{Native("locks") + "/mine"} : APlaces;
        Settings.NoticeAfterMs = 0;
        Settings.GiveUpAfterMs = 50;
        return Settings;
    }
    // Makes the folder AName another user's place: as root it is handed to another user, otherwise it is open to
    // everyone, which a place of the user's must not be either.
    QByteArray ForeignFolder(const char *AName) const
    {
        MakeFolders({AName});
        const QByteArray Folder = Native(AName);
        EXPECT_EQ(::geteuid() == 0 ? ::chown(Folder.constData(), 65534, 65534) : ::chmod(Folder.constData(), 0777), 0);
        return Folder;
    }
    // Starts the commit probe onto ATarget in the mode "trash", writing its tag ATag, with the locks in APlaces and
    // the arguments AMore.
    void StartProbe(QProcess &AProbe, const QString &ATarget, const char *ATag, const QByteArrayList &APlaces,
                    const QStringList &AMore = {}) const
    {
        QStringList Arguments{ATarget, QStringLiteral("trash"), QStringLiteral("10"), QStringLiteral("--tag"),
                              QLatin1String(ATag)};
        for (const QByteArray &Place : APlaces)
            Arguments << QStringLiteral("--locks") << QFile::decodeName(Place);
        AProbe.setProcessEnvironment(ProgramEnvironment(Dir.path()));
        AProbe.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"), Arguments + AMore);
    }
};

// Reads from AProbe's channel AChannel until AText is among what it said, it ended, or a minute passed.
QByteArray Await(QProcess &AProbe, QProcess::ProcessChannel AChannel, const char *AText)
{
    AProbe.setReadChannel(AChannel);
    QByteArray Said;
    const QDeadlineTimer Deadline(60000);
    while (!Said.contains(AText) && AProbe.state() != QProcess::NotRunning && !Deadline.hasExpired()) {
        AProbe.waitForReadyRead(100);
        Said += AProbe.readAll();
    }
    return Said + AProbe.readAll();
}

// Lets AFirst go on, and expects it and ASecond to end well.
void ExpectBothToEndWell(QProcess &AFirst, QProcess &ASecond)
{
    AFirst.closeWriteChannel();
    for (QProcess *Probe : {&AFirst, &ASecond}) {
        EXPECT_TRUE(Probe->state() == QProcess::NotRunning || Probe->waitForFinished(60000));
        EXPECT_EQ(Probe->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Probe->exitCode(), 0) << Probe->readAllStandardError().constData();
    }
}

// How many descriptors of this process lead to the folder AFolder.
int DescriptorsOf(const QByteArray &AFolder)
{
    struct stat Folder;
    if (::stat(AFolder.constData(), &Folder) != 0)
        return -1;
    const QDir Fds(QStringLiteral("/proc/self/fd"));
    const QStringList Names = Fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return int(std::count_if(Names.cbegin(), Names.cend(), [&](const QString &AName) {
        struct stat Led;
        return ::stat(QFile::encodeName(Fds.filePath(AName)).constData(), &Led) == 0 && Led.st_dev == Folder.st_dev &&
               Led.st_ino == Folder.st_ino;
    }));
}

// Calls whose flock is refused, as on a file system that takes no locks (an NFS home without its lock service).
class TNoLocks final : public TNativeCalls {
public:
    TNoLocks() : FOverride(*this) {}
    int Flock(int, int) override { return ENOLCK; }

private:
    TNativeCallsOverride FOverride;
};

} // namespace

// One folder is one turn, whatever path leads to it and whatever name in it is written; another folder is another
// turn. A turn that does not come within the limit is given up, after one notice; a lock that is given up is free
// at once.
TEST_F(NameLockTest, OneFolderIsOneTurn)
{
    const TNameLockSettingsOverride Settings(Quick());
    TNameLock Holder;
    ASSERT_EQ(Holder.Take(Native("out")), TNameLock::nlHeld);
    EXPECT_TRUE(Holder.Held());

    const struct {
        const char *Folder;
        TNameLock::TResult Result;
    } Cases[] = {
        {"out", TNameLock::nlTimedOut},   {"link-to-out", TNameLock::nlTimedOut},
        {"out/.", TNameLock::nlTimedOut}, {"other/../out", TNameLock::nlTimedOut},
        {"other", TNameLock::nlHeld},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Folder);
        int Notices = 0;
        TNameLock Lock;
        EXPECT_EQ(Lock.Take(Native(C.Folder), [&Notices] { ++Notices; }), C.Result);
        EXPECT_EQ(Lock.Held(), C.Result == TNameLock::nlHeld);
        EXPECT_EQ(Notices, C.Result == TNameLock::nlTimedOut ? 1 : 0);
    }

    Holder.Release();
    TNameLock Next;
    EXPECT_EQ(Next.Take(Native("link-to-out")), TNameLock::nlHeld);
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
    ASSERT_EQ(Holder.Take(Native("out")), TNameLock::nlHeld);
    int Notices = 0;
    TNameLock Waiting;
    EXPECT_EQ(Waiting.Take(Native("out"),
                           [&] {
                               ++Notices;
                               Holder.Release();
                           }),
              TNameLock::nlHeld);
    EXPECT_EQ(Notices, 1);
}

// A place serves only as a real folder of the user's own that no one else may enter, with lock files that are regular
// files of the user's own, and only where locks can be taken; else the next place serves, and without any the turn
// is not taken, each place saying why.
TEST_F(NameLockTest, OnlyAPrivatePlaceOfTheUsersServes)
{
    const bool Root = ::geteuid() == 0;
    const QByteArray Next = Native("locks/next");
    MakeFolders({"locks/private", "locks/open", "locks/foreign", "locks/foreign-file", "locks/linked-file"});
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("locks/private")), Path(QStringLiteral("locks/link"))));
    Write(QStringLiteral("locks/file"), "");
    ASSERT_EQ(::chmod(Native("locks/private").constData(), 0700), 0);
    ASSERT_EQ(::chmod(Native("locks/open").constData(), 0777), 0);
    for (const char *Folder : {"locks/foreign-file", "locks/linked-file"})
        ASSERT_EQ(::chmod(Native(Folder).constData(), 0700), 0);
    // The lock file the folder "out" gets, found by taking it once in a place of its own.
    QByteArray LockName;
    {
        const TNameLockSettingsOverride Probe(Quick({Native("locks/probe")}));
        TNameLock Lock;
        ASSERT_EQ(Lock.Take(Native("out")), TNameLock::nlHeld);
        ASSERT_EQ(Lock.Paths().size(), 1);
        LockName = Lock.Paths()[0].mid(Lock.Paths()[0].lastIndexOf('/') + 1);
    }
    // As root another user's folder or file is made by handing one over; otherwise the root folder is another user's.
    const QByteArray Foreign = Root ? Native("locks/foreign") : QByteArray("/");
    if (Root) {
        ASSERT_EQ(::chown(Foreign.constData(), 65534, 65534), 0);
        Write(QStringLiteral("locks/foreign-file/") + QFile::decodeName(LockName), "");
        ASSERT_EQ(::chown((Native("locks/foreign-file/") + LockName).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("other/target")),
                            Path(QStringLiteral("locks/linked-file/")) + QFile::decodeName(LockName)));

    const struct {
        const char *Name;
        QByteArray First;
        TNameLock::TRefusalKind Kind;
        QByteArray Refused; // the path said to be refused
        bool Skip = false;
    } Cases[] = {
        {"a link to a private folder", Native("locks/link"), TNameLock::rkNotPrivateFolder, Native("locks/link")},
        {"another user's folder", Foreign, TNameLock::rkNotPrivateFolder, Foreign},
        {"a folder open to others", Native("locks/open"), TNameLock::rkNotPrivateFolder, Native("locks/open")},
        {"a file", Native("locks/file"), TNameLock::rkNotPrivateFolder, Native("locks/file")},
        {"below a file", Native("locks/file") + "/below", TNameLock::rkSystemError, Native("locks/file") + "/below"},
        {"a lock file of another user's", Native("locks/foreign-file"), TNameLock::rkNotOwnFile,
         Native("locks/foreign-file/") + LockName, !Root},
        {"a lock file that is a link", Native("locks/linked-file"), TNameLock::rkNotOwnFile,
         Native("locks/linked-file/") + LockName},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Skip)
            continue;
        const TNameLockSettingsOverride Settings(Quick({C.First, Next}));
        TNameLock Lock;
        EXPECT_EQ(Lock.Take(Native("out")), TNameLock::nlHeld);
        EXPECT_EQ(Lock.Paths(), QByteArrayList{Next + '/' + LockName});
        ASSERT_EQ(Lock.Refusals().size(), 1);
        EXPECT_EQ(Lock.Refusals()[0].Path, C.Refused);
        EXPECT_EQ(Lock.Refusals()[0].Kind, C.Kind);
        EXPECT_EQ(Lock.Refusals()[0].Error != 0, C.Kind == TNameLock::rkSystemError);
        // Without the next place no turn is taken.
        const TNameLockSettingsOverride Alone(Quick({C.First}));
        EXPECT_EQ(Lock.Take(Native("out")), TNameLock::nlUnavailable);
        EXPECT_FALSE(Lock.Held());
        EXPECT_EQ(Lock.Refusals().size(), 1);
    }
    // Nothing was put into a place that was refused, nor where a link led.
    for (const char *Folder : {"locks/private", "locks/open", "other"})
        EXPECT_EQ(
            QDir(Path(QString::fromUtf8(Folder))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList())
            << Folder;

    // Where no place takes locks, none serves.
    const TNoLocks NoLocks;
    const TNameLockSettingsOverride Settings(Quick({Native("locks/private"), Next}));
    TNameLock Lock;
    EXPECT_EQ(Lock.Take(Native("out")), TNameLock::nlUnavailable);
    ASSERT_EQ(Lock.Refusals().size(), 2);
    for (const TNameLock::TRefusal &Refusal : Lock.Refusals()) {
        EXPECT_EQ(Refusal.Kind, TNameLock::rkSystemError);
        EXPECT_EQ(Refusal.Error, ENOLCK);
    }
}

// The places are the user's alone, whatever the environment says: the home folder comes from the password database.
TEST_F(NameLockTest, ThePlacesDependOnTheUserAlone)
{
    const struct passwd *Entry = ::getpwuid(::geteuid());
    ASSERT_NE(Entry, nullptr);
    const QByteArray Home = QDir::cleanPath(QFile::decodeName(Entry->pw_dir)).toLocal8Bit();
    const QByteArrayList Expected{QByteArrayLiteral("/tmp/quillon-") + QByteArray::number(::geteuid()),
                                  (Home == "/" ? QByteArray() : Home) + "/.cache/quillon/locks"};
    const QByteArray SavedHome = qgetenv("HOME");
    qputenv("HOME", Native("elsewhere"));
    EXPECT_EQ(DefaultNameLockPlaces(), Expected);
    qputenv("HOME", SavedHome);
    EXPECT_EQ(DefaultNameLockPlaces(), Expected);
}

// Another user who takes the first place, then removes it, cannot split a turn. A run that found that place another
// user's holds its turn in the second place; a run that finds the first place the user's own again takes its lock
// there and waits in the second all the same, until the holder gives its turn up. A run that gives up holds nothing.
TEST_F(NameLockTest, AnotherUsersFirstPlaceCannotSplitTheTurn)
{
    const QByteArray First = ForeignFolder("locks/first");
    const QByteArray Second = Native("locks/second");
    const TNameLockSettingsOverride Settings(Quick({First, Second}));
    TNameLock Holder;
    ASSERT_EQ(Holder.Take(Native("out")), TNameLock::nlHeld);
    ASSERT_EQ(Holder.Paths().size(), 1);
    ASSERT_TRUE(Holder.Paths()[0].startsWith(Second + '/')) << Holder.Paths()[0].constData();
    const QByteArray Name = Holder.Paths()[0].mid(Second.size() + 1);
    ASSERT_EQ(Holder.Refusals().size(), 1);
    EXPECT_EQ(Holder.Refusals()[0].Path, First);

    // The other user removes the folder, and the user's next run makes it its own.
    ASSERT_EQ(::rmdir(First.constData()), 0);
    ASSERT_EQ(::mkdir(First.constData(), 0700), 0);
    int Notices = 0;
    TNameLock Next;
    EXPECT_EQ(Next.Take(Native("out"), [&Notices] { ++Notices; }), TNameLock::nlTimedOut);
    EXPECT_EQ(Notices, 1);
    EXPECT_EQ(Next.Paths(), (QByteArrayList{First + '/' + Name, Second + '/' + Name}));
    EXPECT_FALSE(Next.Held());
    {
        // Given up, it holds not even the first place's lock.
        const TNameLockSettingsOverride FirstOnly(Quick({First}));
        TNameLock Other;
        EXPECT_EQ(Other.Take(Native("out")), TNameLock::nlHeld);
    }

    Holder.Release();
    EXPECT_EQ(Next.Take(Native("out")), TNameLock::nlHeld);
    EXPECT_EQ(Next.Paths(), (QByteArrayList{First + '/' + Name, Second + '/' + Name}));
    EXPECT_TRUE(Next.Refusals().isEmpty());
}

// Places spelled in two ways that lead to one folder are one lock file: the turn is taken at once, not waited for
// by itself, and it is still a turn that others wait for.
TEST_F(NameLockTest, TwoSpellingsOfOnePlaceAreOneLock)
{
    const QByteArray Place = Native("locks/mine");
    MakeFolders({"locks/mine/x"});
    ASSERT_EQ(::chmod(Place.constData(), 0700), 0);
    for (const QByteArray &Spelling : {Place + "/.", Place + "/x/.."}) {
        SCOPED_TRACE(Spelling.constData());
        const TNameLockSettingsOverride Settings(Quick({Place, Spelling}));
        TNameLock Lock;
        EXPECT_EQ(Lock.Take(Native("out")), TNameLock::nlHeld);
        EXPECT_EQ(Lock.Paths().size(), 1);
        EXPECT_TRUE(Lock.Refusals().isEmpty());
        TNameLock Other;
        EXPECT_EQ(Other.Take(Native("out")), TNameLock::nlTimedOut);
    }
}

// The folder that gives the key stays open from then until the turn is given up, also while the turn is waited for,
// so that no file system can number it anew meanwhile; a turn given up, or never taken, leaves it.
TEST_F(NameLockTest, TheFolderIsHeldForItsTurn)
{
    const TNameLockSettingsOverride Settings(Quick());
    const QByteArray Out = Native("out");
    EXPECT_EQ(DescriptorsOf(Out), 0);
    TNameLock Holder;
    ASSERT_EQ(Holder.Take(Out), TNameLock::nlHeld);
    EXPECT_EQ(DescriptorsOf(Out), 1);
    int WhileWaiting = -1;
    {
        TNameLock Waiting;
        EXPECT_EQ(Waiting.Take(Native("link-to-out"), [&WhileWaiting, &Out] { WhileWaiting = DescriptorsOf(Out); }),
                  TNameLock::nlTimedOut);
        EXPECT_EQ(DescriptorsOf(Out), 1);
    }
    EXPECT_EQ(WhileWaiting, 2);
    Holder.Release();
    EXPECT_EQ(DescriptorsOf(Out), 0);
    {
        TNameLock Lock;
        ASSERT_EQ(Lock.Take(Out), TNameLock::nlHeld);
    }
    EXPECT_EQ(DescriptorsOf(Out), 0);
    const TNoLocks NoLocks;
    TNameLock Lock;
    EXPECT_EQ(Lock.Take(Out), TNameLock::nlUnavailable);
    EXPECT_EQ(DescriptorsOf(Out), 0);
}

// Processes meet in every place both can use: a process that found the first place another user's holds its turn
// in the second one; after the other user removed the first place, a second process onto the same file finds it the
// user's own again, and still waits for that turn (and says so). Then both commit, and the old file and both exports
// are kept, each once.
TEST_F(NameLockTest, ProcessesThatFindOtherPlacesStillTakeTurns)
{
    const QByteArrayList Places{ForeignFolder("locks/first"), Native("locks/second")};
    Write(QStringLiteral("out/list.csv"), "the old export");
    const QString Target = Path(QStringLiteral("out/list.csv"));
    QProcess First;
    StartProbe(First, Target, "the first export", Places, {QStringLiteral("--hold"), QStringLiteral("trashinfo")});
    const QByteArray FirstSaid = Await(First, QProcess::StandardOutput, "held");
    ASSERT_TRUE(FirstSaid.contains("held")) << FirstSaid.constData() << First.readAllStandardError().constData();

    // The other user removes the folder, and it is made anew as the user's own.
    ASSERT_EQ(::rmdir(Places[0].constData()), 0);
    ASSERT_EQ(::mkdir(Places[0].constData(), 0700), 0);
    QProcess Second;
    StartProbe(Second, Target, "the second export", Places);
    const QByteArray SecondSaid = Await(Second, QProcess::StandardError, "wartet");
    EXPECT_TRUE(SecondSaid.contains("wartet")) << "the second process did not wait: " << SecondSaid.constData();
    // It said so while the first still held the turn, and it is still waiting.
    EXPECT_EQ(Second.state(), QProcess::Running);
    EXPECT_EQ(First.state(), QProcess::Running);

    ExpectBothToEndWell(First, Second);
    ExpectEachOnce({Path(QStringLiteral("out")), Path(QStringLiteral("data/Trash/files"))},
                   {"the old export", "the first export", "the second export"});
}

// A folder the kernel forgot, and read in again, keeps its key while a process holds its turn there, on an overlay
// over two file systems without xino, which numbers a folder anew each time it reads it in: a second process onto the
// same file waits for the first (and says so). Then both commit, and the old file and both exports are kept, each
// once.
TEST_F(NameLockTest, AProcessWaitsForTheTurnEvenWhenTheKernelForgotTheFolder)
{
    MakeFolders({"lower/out"});
    Write(QStringLiteral("lower/out/list.csv"), "the old export");
    TTestMount Upper(Path(QStringLiteral("rw")));
    if (!Upper.Mount(QStringLiteral("tmpfs"), QStringLiteral("tmpfs")))
        GTEST_SKIP() << Upper.WhyNot().toStdString();
    MakeFolders({"rw/upper", "rw/work"});
    TTestMount Overlay(Path(QStringLiteral("mnt")));
    if (!Overlay.Mount(QStringLiteral("overlay"), QStringLiteral("overlay"),
                       {QStringLiteral("lowerdir=") + Path(QStringLiteral("lower")),
                        QStringLiteral("upperdir=") + Path(QStringLiteral("rw/upper")),
                        QStringLiteral("workdir=") + Path(QStringLiteral("rw/work")), QStringLiteral("xino=off")}))
        GTEST_SKIP() << Overlay.WhyNot().toStdString();

    // A folder nobody holds gets a new number here once the kernel has forgotten it. The kernel may keep it for a
    // while after it was asked to forget it, so it is asked again a few times.
    const QByteArray Out = QFile::encodeName(Path(QStringLiteral("mnt/out")));
    const auto Number = [&Out] {
        struct stat Folder {};
        return ::stat(Out.constData(), &Folder) == 0 ? Folder.st_ino : ino_t(0);
    };
    const ino_t Before = Number();
    ASSERT_NE(Before, ino_t(0));
    int Drops = 0;
    bool Renumbered = false;
    while (!Renumbered && Drops < 30 && DropKernelCaches()) {
        ++Drops;
        Renumbered = Number() != Before;
    }
    if (Drops == 0)
        GTEST_SKIP() << "the kernel's caches cannot be dropped here";
    if (!Renumbered)
        GTEST_SKIP() << "the overlay kept the folder's number through " << Drops << " cache drops";

    // The work file has a name in the folder and is closed before the turn, as where there are no unnamed files: no
    // open file of the first process keeps the folder in the kernel's memory, only its turn may.
    const auto &Kinds = FileSystemKinds();
    const auto Named = std::find_if(Kinds.cbegin(), Kinds.cend(), [](const TFileSystemKind &AKind) {
        return !AKind.UnnamedFiles && AKind.RenameFlagError == 0 && AKind.LinkError == 0;
    });
    ASSERT_NE(Named, Kinds.cend());
    const QStringList Kind{QStringLiteral("--kind"), QString::number(Named - Kinds.cbegin())};
    const QString Target = Path(QStringLiteral("mnt/out/list.csv"));
    const QByteArrayList Places{Native("locks/mine")};
    QProcess First;
    StartProbe(First, Target, "the first export", Places,
               Kind + QStringList{QStringLiteral("--hold"), QStringLiteral("replace")});
    const QByteArray FirstSaid = Await(First, QProcess::StandardOutput, "held");
    ASSERT_TRUE(FirstSaid.contains("held")) << FirstSaid.constData() << First.readAllStandardError().constData();
    // It holds its turn just before the rename that replaces the old file, and the kernel is asked to forget the
    // folder meanwhile.
    for (int I = 0; I < 3; ++I)
        ASSERT_TRUE(DropKernelCaches());

    QProcess Second;
    StartProbe(Second, Target, "the second export", Places, Kind);
    const QByteArray SecondSaid = Await(Second, QProcess::StandardError, "wartet");
    EXPECT_TRUE(SecondSaid.contains("wartet")) << "the second process did not wait: " << SecondSaid.constData();
    EXPECT_EQ(Second.state(), QProcess::Running);
    EXPECT_EQ(First.state(), QProcess::Running);

    ExpectBothToEndWell(First, Second);
    ExpectEachOnce({Path(QStringLiteral("mnt/out")),
                    Path(QStringLiteral("mnt/.Trash-") + QString::number(::geteuid()) + QStringLiteral("/files"))},
                   {"the old export", "the first export", "the second export"});
}
