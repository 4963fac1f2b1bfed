#include "frxExportFile.h"

#include "FileSystemKinds.h"
#include "QEM.RTL.IO.NameLock.h"
#include "ReportEngine.h"
#include "ReportExportFilter.h"
#include "SmallDisk.h"
#include "TempFolderFixture.h"
#include "export/ExportTestPages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class ExportFileTest : public ::testing::Test, protected TTempFolderFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Unlike the fixture's Read: a full path, and a file that is not there reads as "<missing>".
    static QByteArray Read(const QString &APath)
    {
        QFile File(APath);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
    }
    // Every name in the folder, hidden ones too: a half-written file would show here.
    QStringList Names() const
    {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A name no other test puts into the trash.
    QString Unique(const char *AName) const
    {
        return QFileInfo(Dir.path()).fileName() + QLatin1Char('-') + QString::fromLatin1(AName);
    }
    // A folder of its own for one case, "<ANumber>", with "out" in it, where the target "list.csv" holds "OLD" when
    // AOld; answers the folder's path.
    QString CaseFolder(int ANumber, bool AOld)
    {
        const QString Base = Path(QString::number(ANumber));
        QDir().mkpath(Base + QStringLiteral("/out"));
        if (AOld)
            Write(QString::number(ANumber) + QStringLiteral("/out/list.csv"), "OLD");
        return Base;
    }
    static QString TrashFiles()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/");
    }
    static std::string Message(const std::function<void()> &AStep)
    {
        try {
            AStep();
        } catch (const std::exception &E) {
            return E.what();
        }
        return std::string();
    }
};

TEST_F(ExportFileTest, ARegularFileTakesItsNameOnlyWhenCommitted)
{
    for (const bool Existing : {false, true}) {
        SCOPED_TRACE(Existing);
        const QString Name = Existing ? QStringLiteral("old.csv") : QStringLiteral("new.csv");
        if (Existing)
            Write(Name, "OLD");
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Name, Dir.path()));
        EXPECT_TRUE(File.OwnsFile());
        EXPECT_FALSE(File.IsStream());
        EXPECT_EQ(File.FileName(), Path(Name));
        File.Write(QByteArray("NEW"));
        File.Write("LINE\r\n", 6);
        EXPECT_EQ(File.BytesWritten(), 9);
        // Until the commit nothing of the new file can be seen, so a killed run leaves nothing behind.
        EXPECT_EQ(Read(Path(Name)), Existing ? QByteArray("OLD") : QByteArray("<missing>"));
        EXPECT_EQ(Names().contains(Name), Existing);
        File.Commit();
        EXPECT_FALSE(File.IsOpen());
        EXPECT_EQ(Read(Path(Name)), QByteArray("NEWLINE\r\n"));
    }
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("new.csv"), QStringLiteral("old.csv")}));
}

TEST_F(ExportFileTest, ACancelledOrAbandonedRunLeavesTheOldFileAndNoPart)
{
    Write(QStringLiteral("old.csv"), "OLD");
    {
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Path(QStringLiteral("old.csv"))));
        File.Write(QByteArray(100000, 'x'));
        File.Cancel();
        EXPECT_FALSE(File.IsOpen());
    }
    {
        // Neither committed nor cancelled, as when a run ends in an exception.
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Path(QStringLiteral("new.csv"))));
        File.Write(QByteArray(100000, 'x'));
    }
    EXPECT_EQ(Read(Path(QStringLiteral("old.csv"))), QByteArray("OLD"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("old.csv")});
}

TEST_F(ExportFileTest, NoNameAndNoStreamIsNothingToDoAndAGivenStreamIsWrittenAsItIs)
{
    TfrxExportFile File;
    EXPECT_FALSE(File.Open(QString()));
    QBuffer Target;
    Target.open(QIODevice::WriteOnly);
    ASSERT_TRUE(File.Open(QStringLiteral("ignored.csv"), QString(), &Target));
    EXPECT_FALSE(File.OwnsFile());
    File.Write(QByteArray("abc"));
    File.Commit();
    EXPECT_EQ(Target.data(), QByteArray("abc"));
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(ExportFileTest, FoldersAndLinksThatLeadNowhereAreRefusedAndLeftAlone)
{
    QDir().mkpath(Path(QStringLiteral("folder")));
    Write(QStringLiteral("folder/inside.txt"), "IN");
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("folder")), Path(QStringLiteral("to-folder"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("gone")), Path(QStringLiteral("dangling"))));
    const struct {
        const char *Name;
        const char *Reason;
    } Cases[] = {
        {"folder", "ist ein Ordner"},
        {"to-folder", "ist ein Ordner"},
        {"dangling", "Die Verknüpfung führt ins Leere"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Target = Path(QString::fromLatin1(C.Name));
        EXPECT_NE(TfrxExportFile::CheckTarget(Target).indexOf(QString::fromUtf8(C.Reason)), -1);
        for (const auto Mode : {TfrxExportFile::rmReplace, TfrxExportFile::rmTrashOld}) {
            TfrxExportFile File;
            const std::string Error = Message([&] { File.Open(Target, QString(), nullptr, Mode); });
            EXPECT_NE(Error.find(C.Reason), std::string::npos) << Error;
            EXPECT_NE(Error.find(Target.toStdString()), std::string::npos) << Error;
        }
    }
    EXPECT_TRUE(TfrxExportFile::CheckTarget(Path(QStringLiteral("new.csv"))).isEmpty());
    EXPECT_EQ(Read(Path(QStringLiteral("folder/inside.txt"))), QByteArray("IN"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("to-folder"))).isSymLink());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("dangling"))).isSymLink());
    EXPECT_EQ(Names().size(), 3);
}

TEST_F(ExportFileTest, AFifoIsWrittenToDirectly)
{
    const QString Fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    EXPECT_TRUE(TfrxExportFile::CheckTarget(Fifo).isEmpty());
    QByteArray Received;
    std::thread Reader([&] {
        const int Fd = ::open(QFile::encodeName(Fifo).constData(), O_RDONLY);
        char Buffer[256];
        for (ssize_t n; Fd >= 0 && (n = ::read(Fd, Buffer, sizeof(Buffer))) > 0;)
            Received.append(Buffer, n);
        if (Fd >= 0)
            ::close(Fd);
    });
    for (const auto Mode : {TfrxExportFile::rmTrashOld}) {
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Fifo, QString(), nullptr, Mode));
        EXPECT_TRUE(File.IsStream());
        File.Write(QByteArray("a;b\r\n"));
        File.Commit();
    }
    Reader.join();
    EXPECT_EQ(Received, QByteArray("a;b\r\n"));
    // Still the FIFO: nothing went to the trash or took its name.
    struct stat St;
    ASSERT_EQ(::lstat(QFile::encodeName(Fifo).constData(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

TEST_F(ExportFileTest, ALinkToAFileIsFollowedWhenReplacedAndTrashedItselfOtherwise)
{
    Write(QStringLiteral("target.csv"), "OLD");
    const QString Link = Path(Unique("link.csv"));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("target.csv")), Link));

    {
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Link));
        File.Write(QByteArray("REPLACED"));
        File.Commit();
    }
    EXPECT_TRUE(QFileInfo(Link).isSymLink());
    EXPECT_EQ(Read(Path(QStringLiteral("target.csv"))), QByteArray("REPLACED"));

    {
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Link, QString(), nullptr, TfrxExportFile::rmTrashOld));
        File.Write(QByteArray("NEW"));
        EXPECT_TRUE(QFileInfo(Link).isSymLink());
        File.Commit();
    }
    // The link went to the trash and the new file took its name; the file it led to is untouched.
    EXPECT_FALSE(QFileInfo(Link).isSymLink());
    EXPECT_EQ(Read(Link), QByteArray("NEW"));
    EXPECT_EQ(Read(Path(QStringLiteral("target.csv"))), QByteArray("REPLACED"));
    const QFileInfo Trashed(TrashFiles() + QFileInfo(Link).fileName());
    EXPECT_TRUE(Trashed.isSymLink());
    EXPECT_EQ(Names(), (QStringList{QFileInfo(Link).fileName(), QStringLiteral("target.csv")}));
}

TEST_F(ExportFileTest, TheOldFileGoesToTheTrashOnlyWhenTheNewOneIsComplete)
{
    const QString Name = Unique("list.csv");
    Write(Name, "OLD");
    TfrxExportFile File;
    ASSERT_TRUE(File.Open(Path(Name), QString(), nullptr, TfrxExportFile::rmTrashOld));
    File.Write(QByteArray("NEW"));
    EXPECT_EQ(Read(Path(Name)), QByteArray("OLD"));
    EXPECT_FALSE(QFileInfo::exists(TrashFiles() + Name));
    File.Commit();
    EXPECT_EQ(Read(Path(Name)), QByteArray("NEW"));
    EXPECT_EQ(Read(TrashFiles() + Name), QByteArray("OLD"));
}

TEST_F(ExportFileTest, AnOldFileThatCannotGoToTheTrashStaysAndTheNewOneIsDropped)
{
    // A trash folder that cannot be made: a file stands where it would be.
    const QByteArray DataHome = qgetenv("XDG_DATA_HOME");
    QDir().mkpath(Path(QStringLiteral("data")));
    Write(QStringLiteral("data/Trash"), "not a folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    const QString Name = QStringLiteral("list.csv");
    Write(Name, "OLD");
    std::string Error;
    {
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Path(Name), QString(), nullptr, TfrxExportFile::rmTrashOld));
        File.Write(QByteArray("NEW"));
        Error = Message([&] { File.Commit(); });
    }
    qputenv("XDG_DATA_HOME", DataHome);
    EXPECT_NE(Error.find("konnte nicht in den Papierkorb verschoben werden"), std::string::npos) << Error;
    EXPECT_EQ(Read(Path(Name)), QByteArray("OLD"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("data"), Name}));
}

// Numbered names are claimed when a file is complete, and a name that exists (a file, a folder, a link that
// leads nowhere) is passed over; runs that complete at the same moment each keep a name of their own.
TEST_F(ExportFileTest, NumberedNamesAreClaimedOnePerRun)
{
    Write(QStringLiteral("list.csv"), "PLAIN");
    Write(QStringLiteral("list(1).csv"), "ONE");
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("list(2).csv"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("gone")), Path(QStringLiteral("list(3).csv"))));
    constexpr int CRuns = 8;
    std::vector<std::unique_ptr<TfrxExportFile>> Files;
    for (int I = 0; I < CRuns; ++I) {
        Files.push_back(std::make_unique<TfrxExportFile>());
        ASSERT_TRUE(
            Files.back()->Open(Path(QStringLiteral("list.csv")), QString(), nullptr, TfrxExportFile::rmNumbered));
        Files.back()->Write(QByteArray::number(I));
    }
    // Nothing is claimed before the file is complete.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("list(4).csv"))));
    std::vector<std::thread> Threads;
    std::vector<std::string> Errors(CRuns);
    for (int I = 0; I < CRuns; ++I)
        Threads.emplace_back([&, I] { Errors[size_t(I)] = Message([&] { Files[size_t(I)]->Commit(); }); });
    for (std::thread &Thread : Threads)
        Thread.join();
    QStringList Claimed;
    for (int I = 0; I < CRuns; ++I) {
        EXPECT_EQ(Errors[size_t(I)], std::string());
        const QString Name = Files[size_t(I)]->FileName();
        Claimed << QFileInfo(Name).fileName();
        EXPECT_EQ(Read(Name), QByteArray::number(I));
    }
    QStringList Expected;
    for (int N = 4; N < 4 + CRuns; ++N)
        Expected << QStringLiteral("list(%1).csv").arg(N);
    Claimed.sort();
    Expected.sort();
    EXPECT_EQ(Claimed.join(u' ').toStdString(), Expected.join(u' ').toStdString());
    EXPECT_EQ(Read(Path(QStringLiteral("list.csv"))), QByteArray("PLAIN"));
    EXPECT_EQ(Read(Path(QStringLiteral("list(1).csv"))), QByteArray("ONE"));
    // No work file is left beside them.
    EXPECT_EQ(Names().size(), 4 + CRuns);

    EXPECT_EQ(TfrxExportFile::NumberedName(QStringLiteral("/o/noext"), 1), QStringLiteral("/o/noext(1)"));
    EXPECT_EQ(TfrxExportFile::NumberedName(QStringLiteral("/o/a.b.csv"), 12), QStringLiteral("/o/a.b(12).csv"));
    EXPECT_EQ(TfrxExportFile::NumberedName(QStringLiteral("/o.d/x"), 2), QStringLiteral("/o.d/x(2)"));
}

// A file that runs out of room reports the system's reason, whether the write or the final flush meets it; the
// old file stays. (A file size limit stands in for a full disk: both end a write part-way.)
TEST_F(ExportFileTest, RunningOutOfRoomGivesTheSystemsReason)
{
    const QString Reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const qint64 Size : {qint64(100), qint64(256 * 1024)}) {
        SCOPED_TRACE(Size);
        Write(QStringLiteral("list.csv"), "OLD");
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Path(QStringLiteral("list.csv"))));
        rlimit Saved{};
        getrlimit(RLIMIT_FSIZE, &Saved);
        const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Small = Saved;
        Small.rlim_cur = 50;
        setrlimit(RLIMIT_FSIZE, &Small);
        const std::string Error = Message([&] {
            File.Write(QByteArray(Size, 'x'));
            File.Commit();
        });
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
        EXPECT_NE(QString::fromStdString(Error).indexOf(Reason), -1) << Error;
        File.Cancel();
        EXPECT_EQ(Read(Path(QStringLiteral("list.csv"))), QByteArray("OLD"));
    }
}

// A writer that writes one line per page through the shared target and fails or stops where it is told.
class TLineWriter : public TfrxCustomExportFilter {
public:
    int FailOnPage = -1;
    int StopOnPage = -1;
    bool Start() override { return OpenExportFile(*this, FFile); }
    void StartPage(TfrxReportPage *, int AIndex) override
    {
        FFile->Write(QByteArray("page\r\n"));
        if (AIndex == StopOnPage)
            Report->Stop();
        if (AIndex == FailOnPage)
            throw std::runtime_error("Seite kaputt");
    }
    void ExportObject(TfrxComponent *) override {}
    void Finish() override { FinishExportFile(*this, FFile, false); }

private:
    std::unique_ptr<TfrxExportFile> FFile;
};

TEST_F(ExportFileTest, ARunThatFailsOrIsStoppedKeepsTheOldFile)
{
    const struct {
        const char *Name;
        int FailOnPage, StopOnPage;
        bool Ok;
        const char *Expected;
    } Cases[] = {
        {"complete", -1, -1, true, "page\r\npage\r\npage\r\n"},
        {"fails", 1, -1, false, "OLD"},
        {"stopped", -1, 0, false, "OLD"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        Write(QStringLiteral("out.csv"), "OLD");
        std::vector<TTestPage> Pages(3);
        TLineWriter Writer;
        Writer.FileName = Path(QStringLiteral("out.csv"));
        Writer.FailOnPage = C.FailOnPage;
        Writer.StopOnPage = C.StopOnPage;
        QStringList Errors;
        EXPECT_EQ(RunExport(Writer, Pages, &Errors), C.Ok) << Errors.join(u'\n').toStdString();
        EXPECT_EQ(Writer.RunFailed(), !C.Ok);
        EXPECT_EQ(Read(Path(QStringLiteral("out.csv"))), QByteArray(C.Expected));
        EXPECT_EQ(Names(), QStringList{QStringLiteral("out.csv")});
    }
}

// ---- the commit, step by step ---------------------------------------------------------------------------------

using TStep = TfrxExportFile::TStep;

QStringList AllNames(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray ReadFile(const QString &APath)
{
    QFile File(APath);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

// A commit to test: the mode, whether an old file stands at the target, and the steps it takes in order.
struct TCommitCase {
    const char *Name;
    TfrxExportFile::TReplaceMode Mode;
    bool Old;
    std::vector<TStep> Steps;
};

const TCommitCase CCommitCases[] = {
    {"fixed name over an old file",
     TfrxExportFile::rmTrashOld,
     true,
     {TfrxExportFile::stCreate, TfrxExportFile::stSync, TfrxExportFile::stTrashInfo, TfrxExportFile::stTrashOld,
      TfrxExportFile::stLinkNew, TfrxExportFile::stReplace}},
    {"fixed name, nothing there yet",
     TfrxExportFile::rmTrashOld,
     false,
     {TfrxExportFile::stCreate, TfrxExportFile::stSync, TfrxExportFile::stLinkNew}},
    {"replaced without the trash",
     TfrxExportFile::rmReplace,
     true,
     {TfrxExportFile::stCreate, TfrxExportFile::stSync, TfrxExportFile::stLinkNew, TfrxExportFile::stReplace}},
    {"numbered name",
     TfrxExportFile::rmNumbered,
     true,
     {TfrxExportFile::stCreate, TfrxExportFile::stSync, TfrxExportFile::stLinkNew}},
};

const char *StepName(TStep AStep)
{
    static const char *const Names[] = {"create", "sync", "trashinfo", "trashold", "trashcopy", "linknew", "replace"};
    return Names[AStep];
}

const QByteArray CNew = QByteArray(20000, 'n') + "END";

// What a commit that was killed (or completed) may leave, in a folder "out" with the target list.csv and a data
// folder "data" with the home trash: the target holds the old or the new file whole, the old one at most also in
// the trash, with a note naming the target; beside the target only a work name, and only when the run was killed
// between naming the new file and renaming it over the target.
void ExpectSoundAfterKill(const TCommitCase &ACase, const QString &ABase, bool AWorkNameAllowed, bool ACompleted,
                          const QByteArray &ANew = CNew)
{
    const QString Out = ABase + QStringLiteral("/out/");
    const QString Target = Out + QStringLiteral("list.csv");
    const QByteArray Old = ACase.Old ? QByteArray("OLD") : QByteArray("<missing>");
    QStringList Beside = AllNames(Out);
    if (ACase.Mode == TfrxExportFile::rmNumbered) {
        EXPECT_EQ(ReadFile(Target), Old);
        const QByteArray Numbered = ReadFile(Out + QStringLiteral("list(1).csv"));
        EXPECT_TRUE(Numbered == ANew || (!ACompleted && Numbered == "<missing>")) << Numbered.left(20).constData();
        Beside.removeAll(QStringLiteral("list(1).csv"));
    } else {
        const QByteArray Now = ReadFile(Target);
        EXPECT_TRUE(Now == ANew || (!ACompleted && Now == Old)) << Now.left(20).constData();
    }
    Beside.removeAll(QStringLiteral("list.csv"));
    if (AWorkNameAllowed && Beside.size() == 1 && Beside.first().startsWith(QStringLiteral(".list.csv.quillon-")))
        Beside.clear();
    EXPECT_EQ(Beside, QStringList());

    const QString Trash = ABase + QStringLiteral("/data/Trash/");
    const QStringList Trashed = AllNames(Trash + QStringLiteral("files"));
    EXPECT_LE(Trashed.size(), 1);
    for (const QString &Name : Trashed) {
        EXPECT_EQ(ReadFile(Trash + QStringLiteral("files/") + Name), QByteArray("OLD"));
        const QByteArray Note = ReadFile(Trash + QStringLiteral("info/") + Name + QStringLiteral(".trashinfo"));
        EXPECT_TRUE(Note.startsWith("[Trash Info]\nPath=" + QFile::encodeName(Target).toPercentEncoding("/") +
                                    "\nDeletionDate="))
            << Note.constData();
    }
    if (ACompleted && ACase.Mode == TfrxExportFile::rmTrashOld && ACase.Old) {
        EXPECT_EQ(Trashed, QStringList{QStringLiteral("list.csv")});
    }
}

// The file systems the step-by-step tests run over, as indexes into FileSystemKinds(): the local disk, one that
// takes no rename flags, and those that refuse hard links, with and without swapping names.
std::vector<size_t> StepKinds()
{
    std::vector<size_t> Kinds;
    for (size_t I = 0; I < FileSystemKinds().size(); ++I) {
        const TFileSystemKind &Kind = FileSystemKinds()[I];
        if (std::string(Kind.Name) == "local disk" ||
            std::string(Kind.Name) == "rename flag refused (EINVAL), no unnamed files: NFS, FUSE" ||
            std::string(Kind.Name) == "no rename flag, no hard links (EPERM)" ||
            std::string(Kind.Name) == "no unnamed files, no hard links: vfat, exFAT")
            Kinds.push_back(I);
    }
    EXPECT_EQ(Kinds.size(), size_t(4));
    return Kinds;
}

// The steps a complete commit of ACase takes on AKind, in order, in a folder of its own under ABase.
std::vector<TStep> StepsTaken(const TCommitCase &ACase, const TFileSystemKind &AKind, const QString &ABase)
{
    QDir().mkpath(ABase + QStringLiteral("/out"));
    if (ACase.Old) {
        QFile Old(ABase + QStringLiteral("/out/list.csv"));
        EXPECT_TRUE(Old.open(QIODevice::WriteOnly) && Old.write("OLD") == 3);
    }
    const TDataHome Data(ABase + QStringLiteral("/data"));
    const TFileSystemKindCalls Calls(AKind);
    std::vector<TStep> Taken;
    TfrxExportFile File;
    File.SetStepHook([&Taken](TStep AStep) {
        Taken.push_back(AStep);
        return 0;
    });
    EXPECT_TRUE(File.Open(ABase + QStringLiteral("/out/list.csv"), QString(), nullptr, ACase.Mode));
    File.Write(CNew);
    File.Commit();
    ExpectSoundAfterKill(ACase, ABase, false, true);
    // Where hard links are refused, the old file is copied into the trash; where no file is made without a name, the
    // new one has its work name from the start, and needs no other before it replaces an old file.
    std::vector<TStep> Expected;
    for (const TStep Step : ACase.Steps) {
        if (Step == TfrxExportFile::stLinkNew && !AKind.UnnamedFiles && ACase.Old &&
            ACase.Mode != TfrxExportFile::rmNumbered)
            continue;
        Expected.push_back(Step);
        if (Step == TfrxExportFile::stTrashOld && HardLinksRefused(AKind.LinkError))
            Expected.push_back(TfrxExportFile::stTrashCopy);
    }
    EXPECT_EQ(Taken, Expected);
    return Taken;
}

// Each step of each kind of commit, on the local disk and on file systems without hard links, once killed just
// before it and once failing: a killed run leaves a sound state (above), the target always holding a whole file; a
// failed one reports the step's error and leaves the old file at the target and nothing else, in the folder or in
// the trash.
TEST_F(ExportFileTest, ACommitKilledOrFailingAtAnyStepLosesNothing)
{
    const QString FailReason = qt_error_string(EIO);
    int Run = 0;
    for (const size_t KindIndex : StepKinds()) {
        const TFileSystemKind &Kind = FileSystemKinds()[KindIndex];
        SCOPED_TRACE(Kind.Name);
        for (const TCommitCase &Case : CCommitCases) {
            SCOPED_TRACE(Case.Name);
            const std::vector<TStep> Steps = StepsTaken(Case, Kind, Path(QString::number(++Run)));
            for (const TStep Step : Steps) {
                for (const bool Kill : {true, false}) {
                    SCOPED_TRACE(std::string(Kill ? "killed before " : "failing at ") + StepName(Step));
                    const QString Base = CaseFolder(++Run, Case.Old);
                    const TDataHome Data(Base + QStringLiteral("/data"));
                    const TFileSystemKindCalls Calls(Kind);
                    bool Killed = false;
                    std::string Error;
                    {
                        TfrxExportFile File;
                        File.SetStepHook([Step, Kill](TStep AStep) {
                            return AStep != Step ? 0 : Kill ? TfrxExportFile::CKilled : EIO;
                        });
                        try {
                            ASSERT_TRUE(
                                File.Open(Base + QStringLiteral("/out/list.csv"), QString(), nullptr, Case.Mode));
                            File.Write(CNew);
                            File.Commit();
                        } catch (const TfrxExportFile::TKilled &) {
                            Killed = true;
                        } catch (const std::exception &E) {
                            Error = E.what();
                        }
                    }
                    if (Kill) {
                        EXPECT_TRUE(Killed);
                        ExpectSoundAfterKill(Case, Base, Step == TfrxExportFile::stReplace || !Kind.UnnamedFiles,
                                             false);
                        continue;
                    }
                    EXPECT_NE(QString::fromStdString(Error).indexOf(FailReason), -1) << Error;
                    EXPECT_EQ(ReadFile(Base + QStringLiteral("/out/list.csv")),
                              Case.Old ? QByteArray("OLD") : QByteArray("<missing>"));
                    EXPECT_EQ(AllNames(Base + QStringLiteral("/out")),
                              Case.Old ? QStringList{QStringLiteral("list.csv")} : QStringList());
                    EXPECT_EQ(AllNames(Base + QStringLiteral("/data/Trash/files")), QStringList());
                    EXPECT_EQ(AllNames(Base + QStringLiteral("/data/Trash/info")), QStringList());
                }
            }
        }
    }
}

// Where the file system makes no file without a name, the new file is written under a hidden work name, which a
// cancelled run removes; where it has no hard links, the old file is moved into the trash. Either way the export
// ends as anywhere else.
TEST_F(ExportFileTest, FileSystemsWithoutUnnamedFilesOrHardLinksStillCommit)
{
    const struct {
        const char *Name;
        TfrxExportFile::TReplaceMode Mode;
        TStep Step;
        int Errno;
    } Cases[] = {
        {"no unnamed files", TfrxExportFile::rmTrashOld, TfrxExportFile::stCreate, EOPNOTSUPP},
        {"no unnamed files, numbered", TfrxExportFile::rmNumbered, TfrxExportFile::stCreate, EOPNOTSUPP},
        {"no hard links", TfrxExportFile::rmTrashOld, TfrxExportFile::stTrashOld, EPERM},
    };
    int Run = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Base = CaseFolder(++Run, true);
        const TDataHome Data(Base + QStringLiteral("/data"));
        const auto Hook = [&C](TStep AStep) { return AStep == C.Step ? C.Errno : 0; };
        {
            TfrxExportFile Cancelled;
            Cancelled.SetStepHook(Hook);
            ASSERT_TRUE(Cancelled.Open(Base + QStringLiteral("/out/list.csv"), QString(), nullptr, C.Mode));
            Cancelled.Write(CNew);
            if (C.Step == TfrxExportFile::stCreate) {
                EXPECT_EQ(AllNames(Base + QStringLiteral("/out")).size(), 2);
            }
            Cancelled.Cancel();
        }
        EXPECT_EQ(AllNames(Base + QStringLiteral("/out")), QStringList{QStringLiteral("list.csv")});
        TfrxExportFile File;
        File.SetStepHook(Hook);
        ASSERT_TRUE(File.Open(Base + QStringLiteral("/out/list.csv"), QString(), nullptr, C.Mode));
        File.Write(CNew);
        File.Commit();
        const TCommitCase Expected{C.Name, C.Mode, true, {}};
        ExpectSoundAfterKill(Expected, Base, false, true);
    }
}

// The kinds of file system a new export's rights are tried on: the local disk, one that makes no file without a name
// (the export has a work name while it is written) and one that sets no rights at all.
std::vector<const TFileSystemKind *> RightsKinds()
{
    std::vector<const TFileSystemKind *> Kinds{&FileSystemKinds().front()};
    const auto Find = [](const std::function<bool(const TFileSystemKind &)> &AWhich) {
        for (const TFileSystemKind &Kind : FileSystemKinds())
            if (AWhich(Kind))
                return &Kind;
        ADD_FAILURE() << "no such kind";
        return &FileSystemKinds().front();
    };
    Kinds.push_back(Find([](const TFileSystemKind &AKind) {
        return !AKind.UnnamedFiles && !AKind.RenameFlagError && !AKind.LinkError && !AKind.AttributeError &&
               !AKind.TakenBeforeRename && !AKind.LinkRetried && !AKind.UnlinkAnswer && !AKind.TrashAcross;
    }));
    Kinds.push_back(Find([](const TFileSystemKind &AKind) { return AKind.AttributeError != 0; }));
    return Kinds;
}

// A new export takes the rights of the file it replaces only where that is the user's own file, and then its
// permission bits whatever the umask says, never its set-ID bits. Over another user's file, or where none stood, it
// takes the usual rights, which the umask narrows. A work file with a name is the user's alone while it is written.
// Where the file system sets no rights the export is made all the same. (Another user's file needs root.)
TEST_F(ExportFileTest, ANewExportTakesRightsOnlyFromTheUsersOwnOldFile)
{
    const bool Root = ::geteuid() == 0;
    constexpr mode_t CMask = 027;
    const mode_t Saved = ::umask(CMask);
    const struct {
        const char *Name;
        bool Old;
        bool Foreign;
        mode_t OldMode;
    } Cases[] = {
        {"the user's own file", true, false, 0640},
        {"the user's own file, open to all", true, false, 0777},
        {"the user's own set-user-ID file", true, false, 04755},
        {"another user's file, open to all", true, true, 0666},
        {"another user's set-user-ID file", true, true, 04777},
        {"no file", false, false, 0},
    };
    const TDataHome Data(Path(QStringLiteral("data")));
    int Run = 0;
    for (const TFileSystemKind *Kind : RightsKinds()) {
        SCOPED_TRACE(Kind->Name);
        const bool Rights = Kind->AttributeError == 0;
        for (const auto Mode : {TfrxExportFile::rmReplace, TfrxExportFile::rmTrashOld}) {
            for (const auto &C : Cases) {
                SCOPED_TRACE(std::string(C.Name) + (Mode == TfrxExportFile::rmReplace ? ", replaced" : ", trashed"));
                if (C.Foreign && !Root)
                    continue;
                const QString Folder = Path(QString::number(++Run));
                QDir().mkpath(Folder);
                const QString Target = Folder + QStringLiteral("/list.csv");
                const QByteArray Native = QFile::encodeName(Target);
                if (C.Old) {
                    QFile Old(Target);
                    ASSERT_TRUE(Old.open(QIODevice::WriteOnly) && Old.write("OLD") == 3);
                    Old.close();
                    if (C.Foreign) {
                        ASSERT_EQ(::chown(Native.constData(), 65534, 65534), 0);
                    }
                    ASSERT_EQ(::chmod(Native.constData(), C.OldMode), 0);
                }
                const TFileSystemKindCalls Calls(*Kind);
                TfrxExportFile File;
                mode_t WhileWritten = 0;
                File.SetStepHook([&](TStep AStep) {
                    if (AStep == TfrxExportFile::stSync)
                        for (const QString &Name : AllNames(Folder))
                            if (Name.startsWith(QStringLiteral(".list.csv.quillon-"))) {
                                struct stat St;
                                if (::stat(QFile::encodeName(Folder + QLatin1Char('/') + Name).constData(), &St) == 0)
                                    WhileWritten = St.st_mode & 07777;
                            }
                    return 0;
                });
                ASSERT_TRUE(File.Open(Target, QString(), nullptr, Mode));
                File.Write(QByteArray("NEW"));
                File.Commit();
                struct stat St;
                ASSERT_EQ(::stat(Native.constData(), &St), 0);
                EXPECT_EQ(ReadFile(Target), QByteArray("NEW"));
                EXPECT_EQ(St.st_uid, ::geteuid());
                const bool Own = C.Old && !C.Foreign;
                const mode_t Expected = Own ? (Rights ? C.OldMode & 0777 : C.OldMode & 0777 & ~CMask) : 0666 & ~CMask;
                EXPECT_EQ(St.st_mode & 07777, Expected);
                if (Rights && !Kind->UnnamedFiles) {
                    EXPECT_NE(WhileWritten, mode_t(0)) << "no work file was seen";
                    EXPECT_EQ(WhileWritten & 077, mode_t(0)) << "the work file was open to others";
                }
            }
        }
    }
    ::umask(Saved);
}

// A default ACL of the target's folder reaches the export as it reaches any new file that the user makes there:
// where no file stood, over the user's own file, and over another user's (root only); also where the export has a
// work name while it is written.
TEST_F(ExportFileTest, TheFoldersDefaultAclReachesTheExport)
{
    const bool Root = ::geteuid() == 0;
    const TDataHome Data(Path(QStringLiteral("data")));
    const auto Acl = [](const QStringList &AArguments) {
        QProcess Tool;
        Tool.start(AArguments.first(), AArguments.mid(1));
        if (!Tool.waitForFinished(30000) || Tool.exitStatus() != QProcess::NormalExit || Tool.exitCode() != 0)
            return QByteArray("<failed>");
        return Tool.readAllStandardOutput();
    };
    const struct {
        const char *Name;
        bool Old;
        bool Foreign;
    } Cases[] = {
        {"no file", false, false},
        {"the user's own file", true, false},
        {"another user's file", true, true},
    };
    int Run = 0;
    for (const TFileSystemKind *Kind : RightsKinds()) {
        if (Kind->AttributeError)
            continue;
        SCOPED_TRACE(Kind->Name);
        for (const auto &C : Cases) {
            SCOPED_TRACE(C.Name);
            if (C.Foreign && !Root)
                continue;
            const QString Folder = Path(QStringLiteral("acl") + QString::number(++Run));
            QDir().mkpath(Folder);
            if (Acl({QStringLiteral("setfacl"), QStringLiteral("-d"), QStringLiteral("-m"),
                     QStringLiteral("u:65534:rw"), Folder}) == "<failed>")
                GTEST_SKIP() << "no default ACL can be set here";
            const QString Target = Folder + QStringLiteral("/list.csv");
            const QByteArray Native = QFile::encodeName(Target);
            if (C.Old) {
                const int Fd = ::open(Native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
                ASSERT_GE(Fd, 0);
                ::close(Fd);
                ASSERT_EQ(::chmod(Native.constData(), C.Foreign ? 0600 : 0660), 0);
                if (C.Foreign) {
                    ASSERT_EQ(::chown(Native.constData(), 65534, 65534), 0);
                }
            }
            const TFileSystemKindCalls Calls(*Kind);
            TfrxExportFile File;
            ASSERT_TRUE(File.Open(Target, QString(), nullptr, TfrxExportFile::rmTrashOld));
            File.Write(QByteArray("NEW"));
            File.Commit();
            const QByteArray Entries =
                Acl({QStringLiteral("getfacl"), QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"),
                     QStringLiteral("--no-effective"), QStringLiteral("--numeric"), Target});
            EXPECT_TRUE(Entries.contains("user:65534:rw-\n")) << Entries.constData();
            EXPECT_TRUE(Entries.contains("mask::rw-\n")) << Entries.constData();
        }
    }
}

// The same with real processes killed by SIGKILL just before each step.
TEST_F(ExportFileTest, AProcessKilledAtAnyStepOfItsCommitLosesNothing)
{
    constexpr int CProbeBytes = 20000;
    int Run = 0;
    for (const size_t KindIndex : StepKinds()) {
        const TFileSystemKind &Kind = FileSystemKinds()[KindIndex];
        SCOPED_TRACE(Kind.Name);
        for (const TCommitCase &Case : CCommitCases) {
            SCOPED_TRACE(Case.Name);
            const std::vector<TStep> Steps = StepsTaken(Case, Kind, Path(QString::number(++Run)));
            for (size_t I = 0; I <= Steps.size(); ++I) {
                const bool Completes = I == Steps.size();
                SCOPED_TRACE(Completes ? "not killed" : StepName(Steps[I]));
                const QString Base = CaseFolder(++Run, Case.Old);
                QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
                Env.insert(QStringLiteral("XDG_DATA_HOME"), Base + QStringLiteral("/data"));
                QProcess Probe;
                Probe.setProcessEnvironment(Env);
                QStringList Arguments{Base + QStringLiteral("/out/list.csv"),
                                      Case.Mode == TfrxExportFile::rmTrashOld   ? QStringLiteral("trash")
                                      : Case.Mode == TfrxExportFile::rmNumbered ? QStringLiteral("numbered")
                                                                                : QStringLiteral("replace"),
                                      QString::number(CProbeBytes), QStringLiteral("--kind"),
                                      QString::number(KindIndex)};
                if (!Completes)
                    Arguments << QStringLiteral("--kill") << QString::fromLatin1(StepName(Steps[I]));
                Probe.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"), Arguments);
                ASSERT_TRUE(Probe.waitForFinished(60000));
                EXPECT_EQ(Probe.exitStatus(), Completes ? QProcess::NormalExit : QProcess::CrashExit)
                    << Probe.readAllStandardError().constData();
                const bool WorkName = !Completes && (Steps[I] == TfrxExportFile::stReplace || !Kind.UnnamedFiles);
                ExpectSoundAfterKill(Case, Base, WorkName, Completes, QByteArray(CProbeBytes, 'x'));
            }
        }
    }
}

// On a disk that fills up, the export fails with the system's reason and keeps the old file where it was: when the
// new file does not fit, and when it fits but the old file's note in the trash does not (then nothing is trashed,
// and no empty note is left).
TEST_F(ExportFileTest, AFullDiskKeepsTheOldFileAndLeavesNothingInTheTrash)
{
    const QString Mount = Path(QStringLiteral("mnt"));
    const QString Kept = Path(QStringLiteral("kept"));
    QDir().mkpath(Mount);
    const struct {
        const char *Name;
        const char *Mode;
        const char *Fill; // how the disk is filled before the export of 12288 bytes
    } Cases[] = {
        {"no room for the new file", "trash", "head -c 1M /dev/zero >\"$1/fill\" 2>/dev/null\n"},
        {"no room for the new numbered file", "numbered", "head -c 1M /dev/zero >\"$1/fill\" 2>/dev/null\n"},
        // Room for the new file's three pages and not one more.
        {"no room for the note", "trash",
         "head -c 1M /dev/zero >\"$1/fill\" 2>/dev/null\ntruncate -s -12288 \"$1/fill\"\n"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QDir(Kept).removeRecursively();
        QDir().mkpath(Kept);
        const QString Script = QStringLiteral("trash=\"$1/.Trash-$(id -u)\"\n"
                                              "mkdir -p \"$1/out\" \"$trash/files\" \"$trash/info\"\n"
                                              "printf OLD >\"$1/out/list.csv\"\n") +
                               QString::fromLatin1(C.Fill) +
                               QStringLiteral("\"$2\" \"$1/out/list.csv\" \"$3\" 12288\n"
                                              "code=$?\n"
                                              "rm -f \"$1/fill\"\n"
                                              "cp -a \"$1/.\" \"$4/\"\n"
                                              "exit $code\n");
        const TSmallDiskRun Result = RunOnSmallDisk(
            Mount, QStringLiteral("size=64k"), Script,
            {QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"), QString::fromLatin1(C.Mode), Kept});
        if (!Result.Available)
            GTEST_SKIP() << "no small file system can be mounted here";
        EXPECT_EQ(Result.ExitCode, 1) << Result.StdErr.constData();
        // The probe's last line is its own reason for a full disk.
        const QList<QByteArray> Lines = Result.StdErr.trimmed().split('\n');
        ASSERT_GE(Lines.size(), 2) << Result.StdErr.constData();
        EXPECT_FALSE(Lines.last().isEmpty());
        EXPECT_TRUE(Lines.first().endsWith(": " + Lines.last())) << Result.StdErr.constData();
        EXPECT_EQ(ReadFile(Kept + QStringLiteral("/out/list.csv")), QByteArray("OLD"));
        EXPECT_EQ(AllNames(Kept + QStringLiteral("/out")), QStringList{QStringLiteral("list.csv")});
        const QStringList Trashes = QDir(Kept).entryList({QStringLiteral(".Trash-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(Trashes.size(), 1);
        EXPECT_EQ(AllNames(Kept + QLatin1Char('/') + Trashes.first() + QStringLiteral("/files")), QStringList());
        EXPECT_EQ(AllNames(Kept + QLatin1Char('/') + Trashes.first() + QStringLiteral("/info")), QStringList());
    }
}

// ---- every kind of file system ---------------------------------------------------------------------------------

// What a file system leaves in the trash: the names in its "files" folder.
QStringList TrashedNames(const QString &ABase) { return AllNames(ABase + QStringLiteral("/data/Trash/files")); }

// Expects the old file in the trash under its own name, with a note that names the target.
void ExpectOldFileInTrash(const QString &ABase, const QString &ATarget)
{
    const QString Trash = ABase + QStringLiteral("/data/Trash/");
    EXPECT_EQ(TrashedNames(ABase), QStringList{QStringLiteral("list.csv")});
    EXPECT_EQ(ReadFile(Trash + QStringLiteral("files/list.csv")), QByteArray("OLD"));
    const QByteArray Note = ReadFile(Trash + QStringLiteral("info/list.csv.trashinfo"));
    EXPECT_TRUE(
        Note.startsWith("[Trash Info]\nPath=" + QFile::encodeName(ATarget).toPercentEncoding("/") + "\nDeletionDate="))
        << Note.constData();
}

// Each kind of commit on each kind of file system: where the file system refuses the rename flag, hard links or
// unnamed files, the export is made all the same; a real error is never hidden by a fallback but fails the run,
// which then leaves the old file and nothing else. A step that fails after the old file went to the trash takes
// it back.
TEST_F(ExportFileTest, EveryKindOfCommitWorksOnEveryKindOfFileSystem)
{
    const struct {
        const char *Name;
        TfrxExportFile::TReplaceMode Mode;
        bool Old;
        bool FailLastStep; // the run's last naming step fails with EIO
    } Cases[] = {
        {"new name", TfrxExportFile::rmTrashOld, false, false},
        {"new name, replacing", TfrxExportFile::rmReplace, false, false},
        {"fixed name over an old file, with the trash", TfrxExportFile::rmTrashOld, true, false},
        {"plain replace", TfrxExportFile::rmReplace, true, false},
        {"numbered, twice", TfrxExportFile::rmNumbered, true, false},
        {"a failing step undone after the trash", TfrxExportFile::rmTrashOld, true, true},
        {"a failing step undone, replacing", TfrxExportFile::rmReplace, true, true},
    };
    const QString FailReason = qt_error_string(EIO);
    int Run = 0;
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        SCOPED_TRACE(Kind.Name);
        for (const auto &Case : Cases) {
            SCOPED_TRACE(Case.Name);
            const QString Base = CaseFolder(++Run, Case.Old);
            const QString Out = Base + QStringLiteral("/out/");
            const QString Target = Out + QStringLiteral("list.csv");
            const TDataHome Data(Base + QStringLiteral("/data"));
            TFileSystemKindCalls Calls(Kind);
            QStringList Errors;
            QStringList Claimed;
            for (int Commit = 0; Commit < (Case.Mode == TfrxExportFile::rmNumbered ? 2 : 1); ++Commit) {
                // The last naming step: the rename over the target, else the naming of the new file.
                bool Failed = false;
                TfrxExportFile File;
                File.SetStepHook([&](TStep AStep) {
                    if (!Case.FailLastStep || Failed)
                        return 0;
                    const bool Last = AStep == TfrxExportFile::stReplace ||
                                      (AStep == TfrxExportFile::stLinkNew && !QFileInfo::exists(Target));
                    Failed = Last;
                    return Last ? EIO : 0;
                });
                ASSERT_TRUE(File.Open(Target, QString(), nullptr, Case.Mode));
                File.Write(CNew + QByteArray::number(Commit));
                const std::string Error = Message([&] { File.Commit(); });
                if (!Error.empty())
                    Errors << QString::fromStdString(Error);
                else
                    Claimed << QFileInfo(File.FileName()).fileName();
            }

            QStringList Beside = AllNames(Out);
            if (Calls.RealErrorGiven || Case.FailLastStep) {
                // Failed with the reason of the step that failed; the old file is as it was, and nothing of ours is
                // left, beside it or in the trash.
                ASSERT_FALSE(Errors.isEmpty());
                const QString Reason = Calls.RealErrorGiven ? qt_error_string(Calls.RealErrorGiven) : FailReason;
                for (const QString &Error : Errors)
                    EXPECT_NE(Error.indexOf(Reason), -1) << Error.toStdString();
                EXPECT_EQ(ReadFile(Target), Case.Old ? QByteArray("OLD") : QByteArray("<missing>"));
                EXPECT_EQ(Beside, Case.Old ? QStringList{QStringLiteral("list.csv")} : QStringList());
                EXPECT_EQ(TrashedNames(Base), QStringList());
                EXPECT_EQ(AllNames(Base + QStringLiteral("/data/Trash/info")), QStringList());
                continue;
            }
            EXPECT_EQ(Errors, QStringList());
            if (Case.Mode == TfrxExportFile::rmNumbered) {
                // Two runs, two names; the plain name is left alone.
                EXPECT_EQ(Claimed, (QStringList{QStringLiteral("list(1).csv"), QStringLiteral("list(2).csv")}));
                EXPECT_EQ(ReadFile(Target), QByteArray("OLD"));
                EXPECT_EQ(ReadFile(Out + QStringLiteral("list(1).csv")), CNew + '0');
                EXPECT_EQ(ReadFile(Out + QStringLiteral("list(2).csv")), CNew + '1');
                EXPECT_EQ(Beside, (QStringList{QStringLiteral("list(1).csv"), QStringLiteral("list(2).csv"),
                                               QStringLiteral("list.csv")}));
            } else {
                EXPECT_EQ(ReadFile(Target), CNew + '0');
                // No work file is left.
                EXPECT_EQ(Beside, QStringList{QStringLiteral("list.csv")});
            }
            if (Case.Mode == TfrxExportFile::rmTrashOld && Case.Old)
                ExpectOldFileInTrash(Base, Target);
            else
                EXPECT_EQ(TrashedNames(Base), QStringList());
        }
    }
}

// Another run that trashes the old file at the target just as this run does: when this run's call on the target
// comes, the file is moved away (as into that run's trash); that run's own export may take the name right after.
class TAnotherRunCalls final : public TPassOnCalls {
public:
    enum TWhat {
        waTakesOldAway,       // once, and leaves the name free
        waPutsItsExportThere, // once, and its export takes the name
        waAlwaysComesFirst,   // on every call, each time with an export of its own
    };
    TAnotherRunCalls(TNativeCalls &AInner, QByteArray ATarget, QString AAway, TWhat AWhat)
        : TPassOnCalls(AInner), FTarget(std::move(ATarget)), FAway(std::move(AAway)), FWhat(AWhat)
    {
    }
    int Taken = 0; // the files it took away, saved as "<away>/<n>"

    int RenameNoReplaceFlag(const char *AFrom, const char *ATo) override
    {
        return Around(AFrom, [&] { return FInner.RenameNoReplaceFlag(AFrom, ATo); });
    }
    int Rename(const char *AFrom, const char *ATo) override
    {
        return Around(AFrom, [&] { return FInner.Rename(AFrom, ATo); });
    }
    int Link(const char *AFrom, const char *ATo) override
    {
        return Around(AFrom, [&] { return FInner.Link(AFrom, ATo); });
    }

private:
    int Around(const char *AFrom, const std::function<int()> &ACall)
    {
        if (FTarget != AFrom || (FWhat != waAlwaysComesFirst && Taken > 0))
            return ACall();
        const QByteArray Away = QFile::encodeName(FAway + QLatin1Char('/') + QString::number(++Taken));
        if (::rename(FTarget.constData(), Away.constData()) != 0)
            return ACall();
        const int Answer = ACall();
        if (FWhat != waTakesOldAway) {
            QFile Export(QFile::decodeName(FTarget));
            if (Export.open(QIODevice::WriteOnly))
                Export.write("OTHER" + QByteArray::number(Taken));
        }
        return Answer;
    }

    const QByteArray FTarget;
    const QString FAway;
    const TWhat FWhat;
};

// The old file goes away while this run puts it into the trash, because another run trashed it: on every kind of
// file system the commit looks at the target anew and trashes what stands there now, or nothing. Only a target that
// keeps changing under it makes it give up, with the old files' fate left to the runs that took them.
TEST_F(ExportFileTest, AnOldFileTakenAwayByAnotherRunIsNoError)
{
    const struct {
        const char *Name;
        TAnotherRunCalls::TWhat What;
        const char *Trashed; // what this run put into the trash ("" nothing); nullptr: the run fails
    } Cases[] = {
        {"taken away, the name left free", TAnotherRunCalls::waTakesOldAway, ""},
        {"taken away, another export in its place", TAnotherRunCalls::waPutsItsExportThere, "OTHER1"},
        {"taken away on every look", TAnotherRunCalls::waAlwaysComesFirst, nullptr},
    };
    int Run = 0;
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        if (IsRealError(Kind.RenameFlagError) || IsRealError(Kind.LinkError) || Kind.UnlinkRefused)
            continue;
        SCOPED_TRACE(Kind.Name);
        for (const auto &Case : Cases) {
            SCOPED_TRACE(Case.Name);
            const QString Base = CaseFolder(++Run, true);
            const QString Target = Base + QStringLiteral("/out/list.csv");
            const QString Away = Base + QStringLiteral("/away");
            QDir().mkpath(Away);
            const TDataHome Data(Base + QStringLiteral("/data"));
            TFileSystemKindCalls Calls(Kind);
            TAnotherRunCalls Other(Calls, QFile::encodeName(Target), Away, Case.What);
            TfrxExportFile File;
            ASSERT_TRUE(File.Open(Target, QString(), nullptr, TfrxExportFile::rmTrashOld));
            File.Write(CNew);
            const std::string Error = Message([&] { File.Commit(); });

            // The other run has the old file; nothing of this run is left beside the target.
            EXPECT_EQ(ReadFile(Away + QStringLiteral("/1")), QByteArray("OLD"));
            EXPECT_EQ(AllNames(Base + QStringLiteral("/out")), QStringList{QStringLiteral("list.csv")});
            if (!Case.Trashed) {
                EXPECT_NE(Error.find("konnte nicht in den Papierkorb verschoben werden"), std::string::npos) << Error;
                EXPECT_EQ(ReadFile(Target), "OTHER" + QByteArray::number(Other.Taken));
                EXPECT_EQ(TrashedNames(Base), QStringList());
                EXPECT_EQ(AllNames(Base + QStringLiteral("/data/Trash/info")), QStringList());
                continue;
            }
            EXPECT_EQ(Error, std::string());
            EXPECT_EQ(ReadFile(Target), CNew);
            if (!*Case.Trashed) {
                EXPECT_EQ(TrashedNames(Base), QStringList());
                continue;
            }
            EXPECT_EQ(TrashedNames(Base), QStringList{QStringLiteral("list.csv")});
            EXPECT_EQ(ReadFile(Base + QStringLiteral("/data/Trash/files/list.csv")), QByteArray(Case.Trashed));
        }
    }
}

// Refuses, with EIO, every call that would give a file the name AName in the trash.
class TTrashNameRefused final : public TPassOnCalls {
public:
    TTrashNameRefused(TNativeCalls &AInner, QByteArray AName) : TPassOnCalls(AInner), FName(std::move(AName)) {}

    int RenameNoReplaceFlag(const char *AFrom, const char *ATo) override
    {
        return Refused(ATo) ? EIO : FInner.RenameNoReplaceFlag(AFrom, ATo);
    }
    int Rename(const char *AFrom, const char *ATo) override { return Refused(ATo) ? EIO : FInner.Rename(AFrom, ATo); }
    int Link(const char *AFrom, const char *ATo) override { return Refused(ATo) ? EIO : FInner.Link(AFrom, ATo); }

private:
    bool Refused(const char *ATo) const { return QByteArray(ATo).endsWith("/Trash/files/" + FName); }
    const QByteArray FName;
};

// Another run puts its export at the target after this run trashed the old file there and before the new file
// takes the name: that export goes to the trash as well, with a note naming the target, and is never lost. When it
// cannot go to the trash, it stays at the target and the run fails. (Where the file system can neither swap two
// names nor refuse to replace one, nothing can see such an export in time; those kinds are left out.)
TEST_F(ExportFileTest, AnExportArrivingAfterTheOldFileWasTrashedIsTrashedToo)
{
    const struct {
        const char *Name;
        bool TrashRefused;
    } Cases[] = {
        {"it goes to the trash", false},
        {"the trash refuses it", true},
    };
    int Run = 0;
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        if (Kind.RenameFlagError || IsRealError(Kind.LinkError))
            continue;
        SCOPED_TRACE(Kind.Name);
        for (const auto &Case : Cases) {
            SCOPED_TRACE(Case.Name);
            const QString Base = CaseFolder(++Run, true);
            const QString Target = Base + QStringLiteral("/out/list.csv");
            Write(QString::number(Run) + QStringLiteral("/other.csv"), "OTHER");
            const TDataHome Data(Base + QStringLiteral("/data"));
            TFileSystemKindCalls Calls(Kind);
            TTrashNameRefused Refusing(Calls, Case.TrashRefused ? "list.2.csv" : "no such name");
            TfrxExportFile File;
            bool Arrived = false;
            File.SetStepHook([&](TStep AStep) {
                // The step that gives the new file the target's name, once the old file went to the trash.
                const bool Naming = AStep == TfrxExportFile::stReplace ||
                                    (AStep == TfrxExportFile::stLinkNew && !QFileInfo::exists(Target));
                if (Naming && !Arrived) {
                    Arrived = true;
                    EXPECT_EQ(::rename(QFile::encodeName(Base + QStringLiteral("/other.csv")).constData(),
                                       QFile::encodeName(Target).constData()),
                              0);
                }
                return 0;
            });
            ASSERT_TRUE(File.Open(Target, QString(), nullptr, TfrxExportFile::rmTrashOld));
            File.Write(CNew);
            const std::string Error = Message([&] { File.Commit(); });
            EXPECT_TRUE(Arrived);

            EXPECT_EQ(AllNames(Base + QStringLiteral("/out")), QStringList{QStringLiteral("list.csv")});
            const QString Trash = Base + QStringLiteral("/data/Trash/");
            QStringList Trashed{QStringLiteral("list.csv")};
            if (Case.TrashRefused) {
                EXPECT_NE(Error.find("konnte nicht in den Papierkorb verschoben werden"), std::string::npos) << Error;
                EXPECT_EQ(ReadFile(Target), QByteArray("OTHER"));
            } else {
                EXPECT_EQ(Error, std::string());
                EXPECT_EQ(ReadFile(Target), CNew);
                Trashed << QStringLiteral("list.2.csv");
                EXPECT_EQ(ReadFile(Trash + QStringLiteral("files/list.2.csv")), QByteArray("OTHER"));
            }
            Trashed.sort();
            EXPECT_EQ(TrashedNames(Base), Trashed);
            EXPECT_EQ(ReadFile(Trash + QStringLiteral("files/list.csv")), QByteArray("OLD"));
            for (const QString &Name : Trashed) {
                const QByteArray Note = ReadFile(Trash + QStringLiteral("info/") + Name + QStringLiteral(".trashinfo"));
                EXPECT_TRUE(Note.startsWith("[Trash Info]\nPath=" + QFile::encodeName(Target).toPercentEncoding("/") +
                                            "\nDeletionDate="))
                    << Note.constData();
            }
        }
    }
}

// Refuses every swap of two names after the first one, with EIO.
class TSwapBackRefused final : public TPassOnCalls {
public:
    using TPassOnCalls::TPassOnCalls;
    int Exchange(const char *AOne, const char *AOther) override
    {
        return ++FSwaps > 1 ? EIO : FInner.Exchange(AOne, AOther);
    }

private:
    int FSwaps = 0;
};

// The two rare ends of a commit whose target changes after the old file went to the trash: a file that arrived there
// and can neither go to the trash nor back to the target stays under the work name, and the run fails saying where
// it lies; a target that was removed is no failure, the new file takes the free name.
TEST_F(ExportFileTest, ATargetChangedAfterTheTrashIsNeitherLostNorAFailure)
{
    int Run = 0;
    for (const TFileSystemKind &Kind : FileSystemKinds()) {
        if (Kind.RenameFlagError || IsRealError(Kind.LinkError))
            continue;
        SCOPED_TRACE(Kind.Name);
        for (const bool Removed : {false, true}) {
            SCOPED_TRACE(Removed ? "the target removed" : "a file that can go nowhere");
            const QString Base = CaseFolder(++Run, true);
            const QString Out = Base + QStringLiteral("/out/");
            const QString Target = Out + QStringLiteral("list.csv");
            const TDataHome Data(Base + QStringLiteral("/data"));
            TFileSystemKindCalls Calls(Kind);
            TTrashNameRefused Refusing(Calls, "list.2.csv");
            TSwapBackRefused NoSwapBack(Refusing);
            TfrxExportFile File;
            File.SetStepHook([&](TStep AStep) {
                if (AStep != TfrxExportFile::stReplace)
                    return 0;
                if (Removed)
                    EXPECT_TRUE(QFile::remove(Target));
                else
                    EXPECT_TRUE(QFile::remove(Target) && QFile(Target).open(QIODevice::WriteOnly | QIODevice::NewOnly));
                return 0;
            });
            ASSERT_TRUE(File.Open(Target, QString(), nullptr, TfrxExportFile::rmTrashOld));
            File.Write(CNew);
            const std::string Error = Message([&] { File.Commit(); });
            EXPECT_EQ(ReadFile(Target), CNew);
            ExpectOldFileInTrash(Base, Target);
            if (Removed) {
                EXPECT_EQ(Error, std::string());
                EXPECT_EQ(AllNames(Out), QStringList{QStringLiteral("list.csv")});
                continue;
            }
            const QStringList Beside = AllNames(Out);
            ASSERT_EQ(Beside.size(), 2) << Beside.join(u' ').toStdString() << Error;
            const QString Kept = Out + Beside.first();
            EXPECT_TRUE(Beside.first().startsWith(QStringLiteral(".list.csv.quillon-")));
            EXPECT_EQ(ReadFile(Kept), QByteArray());
            EXPECT_NE(Error.find("konnte nicht in den Papierkorb verschoben werden und liegt jetzt unter " +
                                 Kept.toStdString()),
                      std::string::npos)
                << Error;
        }
    }
}

// A name as long as a file name may be: the work name beside it and its name in the trash are shortened, so it
// is replaced as any other; a numbered name cannot be longer and is refused with the system's reason. No run
// hangs.
TEST_F(ExportFileTest, ANameOfTheLongestLengthIsReplacedAndItsNumberedNameRefused)
{
    const struct {
        const char *Name;
        TfrxExportFile::TReplaceMode Mode;
    } Modes[] = {
        {"replace", TfrxExportFile::rmReplace},
        {"trash", TfrxExportFile::rmTrashOld},
        {"numbered", TfrxExportFile::rmNumbered},
    };
    const QString TooLong = qt_error_string(ENAMETOOLONG);
    int Run = 0;
    for (const int Length : {240, 255}) {
        const QString Name = QString(Length - 4, QLatin1Char('a')) + QStringLiteral(".csv");
        for (const TFileSystemKind &Kind :
             {FileSystemKinds()[0], FileSystemKinds()[1], FileSystemKinds()[4], FileSystemKinds()[8]}) {
            SCOPED_TRACE(Kind.Name);
            for (const auto &Mode : Modes) {
                SCOPED_TRACE(std::string(Mode.Name) + ", " + std::to_string(Length) + " bytes");
                const QString Base = Path(QString::number(++Run));
                const QString Target = Base + QStringLiteral("/out/") + Name;
                QDir().mkpath(Base + QStringLiteral("/out"));
                Write(QString::number(Run) + QStringLiteral("/out/") + Name, "OLD");
                const TDataHome Data(Base + QStringLiteral("/data"));
                TFileSystemKindCalls Calls(Kind);
                TfrxExportFile File;
                ASSERT_TRUE(File.Open(Target, QString(), nullptr, Mode.Mode));
                File.Write(CNew);
                const std::string Error = Message([&] { File.Commit(); });
                if (Mode.Mode == TfrxExportFile::rmNumbered) {
                    // "(1)" makes the name 3 bytes longer.
                    const QString Numbered = TfrxExportFile::NumberedName(Name, 1);
                    if (Length + 3 > 255) {
                        EXPECT_NE(QString::fromStdString(Error).indexOf(TooLong), -1) << Error;
                        EXPECT_EQ(AllNames(Base + QStringLiteral("/out")), QStringList{Name});
                    } else {
                        EXPECT_EQ(Error, std::string());
                        EXPECT_EQ(ReadFile(Base + QStringLiteral("/out/") + Numbered), CNew);
                        EXPECT_EQ(AllNames(Base + QStringLiteral("/out")).size(), 2);
                    }
                    EXPECT_EQ(ReadFile(Target), QByteArray("OLD"));
                    continue;
                }
                EXPECT_EQ(Error, std::string());
                EXPECT_EQ(AllNames(Base + QStringLiteral("/out")), QStringList{Name});
                EXPECT_EQ(ReadFile(Target), CNew);
                const QStringList Trashed = TrashedNames(Base);
                if (Mode.Mode == TfrxExportFile::rmTrashOld) {
                    ASSERT_EQ(Trashed.size(), 1);
                    EXPECT_EQ(ReadFile(Base + QStringLiteral("/data/Trash/files/") + Trashed.first()), "OLD");
                    EXPECT_TRUE(QFileInfo::exists(Base + QStringLiteral("/data/Trash/info/") + Trashed.first() +
                                                  QStringLiteral(".trashinfo")));
                } else {
                    EXPECT_EQ(Trashed, QStringList());
                }
            }
        }
    }
}

// ---- runs that commit to one name at once ----------------------------------------------------------------------

// Where the commits tell about their turns, for as long as the object lives.
class TWaitNoticeTo final {
public:
    explicit TWaitNoticeTo(std::function<void(TExportNotice, const QString &)> ANotice)
    {
        SetExportWaitNotice(std::move(ANotice));
    }
    ~TWaitNoticeTo() { SetExportWaitNotice({}); }
    TWaitNoticeTo(const TWaitNoticeTo &) = delete;
    TWaitNoticeTo &operator=(const TWaitNoticeTo &) = delete;
};

// A commit waits while another run commits into the same folder (to any name in it), says so once, says when the
// wait is over, and commits when that run is done. A run that keeps its turn past the limit makes the waiting one
// fail with a message of its own, and the old file stays where it was.
TEST_F(ExportFileTest, ACommitWaitsForAnotherRunsCommitIntoTheSameFolder)
{
    const struct {
        const char *Name;
        TfrxExportFile::TReplaceMode Mode;
        bool Released;      // the other run ends its commit while this one waits
        const char *Result; // the file that holds the new export ("" none)
    } Cases[] = {
        {"fixed name, the other run ends", TfrxExportFile::rmTrashOld, true, "list.csv"},
        {"numbered name, the other run ends", TfrxExportFile::rmNumbered, true, "list(1).csv"},
        {"fixed name, the other run keeps its turn", TfrxExportFile::rmTrashOld, false, ""},
        {"numbered name, the other run keeps its turn", TfrxExportFile::rmNumbered, false, ""},
    };
    int Run = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Base = CaseFolder(++Run, true);
        const QString Target = Base + QStringLiteral("/out/list.csv");
        const TDataHome Data(Base + QStringLiteral("/data"));
        TNameLockSettings Settings;
        Settings.Places = {QFile::encodeName(Path(QStringLiteral("locks")))};
        Settings.NoticeAfterMs = 0;
        Settings.GiveUpAfterMs = C.Released ? 60000 : 100;
        const TNameLockSettingsOverride Quick(Settings);
        TNameLock Other;
        ASSERT_EQ(Other.Take(QFile::encodeName(Base + QStringLiteral("/out"))), TNameLock::nlHeld);
        QStringList Notices;
        QList<TExportNotice> Kinds;
        const TWaitNoticeTo Notice([&](TExportNotice AKind, const QString &AText) {
            Kinds << AKind;
            if (AKind == enWaiting)
                Notices << AText;
            if (C.Released)
                Other.Release();
        });
        TfrxExportFile File;
        ASSERT_TRUE(File.Open(Target, QString(), nullptr, C.Mode));
        File.Write(CNew);
        const std::string Error = Message([&] { File.Commit(); });

        ASSERT_EQ(Notices.size(), 1);
        EXPECT_EQ(Kinds, (QList<TExportNotice>{enWaiting, enWaitOver}));
        EXPECT_NE(Notices.first().indexOf(QStringLiteral("wartet")), -1) << Notices.first().toStdString();
        EXPECT_NE(Notices.first().indexOf(Target), -1) << Notices.first().toStdString();
        const QString Out = Base + QStringLiteral("/out/");
        if (!*C.Result) {
            EXPECT_NE(Error.find("Ein anderer Export an denselben Ort ist nach 1 Sekunden noch nicht fertig"),
                      std::string::npos)
                << Error;
            EXPECT_NE(Error.find(Target.toStdString()), std::string::npos) << Error;
            EXPECT_EQ(ReadFile(Target), QByteArray("OLD"));
            EXPECT_EQ(AllNames(Out), QStringList{QStringLiteral("list.csv")});
            EXPECT_EQ(TrashedNames(Base), QStringList());
            continue;
        }
        EXPECT_EQ(Error, std::string());
        EXPECT_EQ(ReadFile(Out + QLatin1String(C.Result)), CNew);
    }
}

// The same between processes: a real run that finds the folder's turn taken says so on standard error, waits, and
// commits once the turn is given up.
TEST_F(ExportFileTest, ARunWaitsForAnotherProcesssTurnAndSaysSo)
{
    const QString Base = CaseFolder(1, true);
    const QString Target = Base + QStringLiteral("/out/list.csv");
    // Both keep their locks in the test's own place, never in the user's.
    const QString Locks = Path(QStringLiteral("locks"));
    TNameLockSettings Settings;
    Settings.Places = {QFile::encodeName(Locks)};
    const TNameLockSettingsOverride Own(Settings);
    TNameLock Other;
    ASSERT_EQ(Other.Take(QFile::encodeName(Base + QStringLiteral("/out"))), TNameLock::nlHeld);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("XDG_DATA_HOME"), Base + QStringLiteral("/data"));
    QProcess Probe;
    Probe.setProcessEnvironment(Env);
    Probe.setReadChannel(QProcess::StandardError);
    Probe.start(QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"),
                {Target, QStringLiteral("trash"), QStringLiteral("100"), QStringLiteral("--locks"), Locks});
    QByteArray Said;
    while (!Said.contains('\n') && Probe.waitForReadyRead(60000))
        Said += Probe.readAllStandardError();
    EXPECT_TRUE(Said.contains("wartet")) << Said.constData();
    EXPECT_EQ(ReadFile(Target), QByteArray("OLD"));
    Other.Release();
    ASSERT_TRUE(Probe.waitForFinished(60000));
    EXPECT_EQ(Probe.exitCode(), 0) << Probe.readAllStandardError().constData();
    EXPECT_EQ(ReadFile(Target), QByteArray(100, 'x'));
    EXPECT_EQ(ReadFile(Base + QStringLiteral("/data/Trash/files/list.csv")), QByteArray("OLD"));
}

// Where the place of the locks is not the user's own folder, the run says so on standard error and commits all the
// same.
TEST_F(ExportFileTest, WithoutAPlaceForTheLocksTheRunSaysSoAndCommits)
{
    const QString Base = CaseFolder(1, true);
    const QString Target = Base + QStringLiteral("/out/list.csv");
    const TDataHome Data(Base + QStringLiteral("/data"));
    QDir().mkpath(Path(QStringLiteral("foreign")));
    const QByteArray Foreign = ::geteuid() == 0 ? QFile::encodeName(Path(QStringLiteral("foreign"))) : "/";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Foreign.constData(), 65534, 65534), 0);
    }
    TNameLockSettings Settings;
    Settings.Places = {Foreign};
    const TNameLockSettingsOverride Refused(Settings);
    TfrxExportFile File;
    ASSERT_TRUE(File.Open(Target, QString(), nullptr, TfrxExportFile::rmTrashOld));
    File.Write(CNew);
    testing::internal::CaptureStderr();
    const std::string Error = Message([&] { File.Commit(); });
    const std::string Said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Error, std::string());
    EXPECT_NE(Said.find("wird ohne Sperre gegen gleichzeitige Exporte geschrieben"), std::string::npos) << Said;
    EXPECT_NE(Said.find("ist kein privater Ordner des Benutzers"), std::string::npos) << Said;
    EXPECT_EQ(ReadFile(Target), CNew);
    ExpectOldFileInTrash(Base, Target);
}

// Twelve processes at once onto one name, twice over, on file systems that can and cannot swap names, with and
// without hard links: every run succeeds and every export is kept, the last one at the target and each other one,
// like the old file, in the trash exactly once; numbered runs each keep a name of their own.
TEST_F(ExportFileTest, RunsAtOnceOntoOneNameKeepEveryExportOnEveryKindOfFileSystem)
{
    constexpr int CRuns = 12;
    constexpr int CRounds = 2;
    int Run = 0;
    for (const size_t KindIndex : StepKinds()) {
        SCOPED_TRACE(FileSystemKinds()[KindIndex].Name);
        for (const char *Mode : {"trash", "numbered"}) {
            SCOPED_TRACE(Mode);
            const QString Base = CaseFolder(++Run, true);
            const QString Out = Base + QStringLiteral("/out/");
            QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
            Env.insert(QStringLiteral("XDG_DATA_HOME"), Base + QStringLiteral("/data"));
            QStringList Tags;
            for (int Round = 0; Round < CRounds; ++Round) {
                std::vector<std::unique_ptr<QProcess>> Probes;
                for (int I = 0; I < CRuns; ++I) {
                    Tags << QStringLiteral("run %1.%2").arg(Round).arg(I);
                    auto Probe = std::make_unique<QProcess>();
                    Probe->setProcessEnvironment(Env);
                    Probe->start(QStringLiteral(QUILLON_BINARY_DIR "/quillon_commit_probe"),
                                 {Out + QStringLiteral("list.csv"), QLatin1String(Mode), QStringLiteral("2000"),
                                  QStringLiteral("--kind"), QString::number(KindIndex), QStringLiteral("--tag"),
                                  Tags.last()});
                    Probes.push_back(std::move(Probe));
                }
                for (const auto &Probe : Probes) {
                    ASSERT_TRUE(Probe->waitForFinished(60000));
                    EXPECT_EQ(Probe->exitCode(), 0) << Probe->readAllStandardError().constData();
                }
            }
            // Where each export is: every tag once, at the target, under a numbered name or in the trash.
            QMap<QString, QStringList> Found;
            const auto Look = [&Found](const QString &AFolder) {
                for (const QString &Name : AllNames(AFolder)) {
                    const QByteArray Content = ReadFile(AFolder + Name);
                    Found[Content == "OLD" ? QStringLiteral("OLD") : QString::fromUtf8(Content.mid(2000))]
                        << AFolder + Name;
                }
            };
            Look(Out);
            Look(Base + QStringLiteral("/data/Trash/files/"));
            QStringList Expected = Tags;
            Expected << QStringLiteral("OLD");
            Expected.sort();
            EXPECT_EQ(Found.keys(), Expected);
            for (auto It = Found.cbegin(); It != Found.cend(); ++It) {
                EXPECT_EQ(It.value().size(), 1)
                    << It.key().toStdString() << ": " << It.value().join(u' ').toStdString();
            }
            const int Beside = int(AllNames(Out).size());
            EXPECT_EQ(Beside, std::strcmp(Mode, "numbered") == 0 ? CRuns * CRounds + 1 : 1);
            EXPECT_EQ(AllNames(Base + QStringLiteral("/data/Trash/info")).size(),
                      AllNames(Base + QStringLiteral("/data/Trash/files")).size());
        }
    }
}

} // namespace
