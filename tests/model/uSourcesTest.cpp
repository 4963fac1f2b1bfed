/*
 * Tests the scan that turns booked paths into SourceInfoRoot's list of folder entries, each
 * holding its file entries. It builds on TScanFixture's helpers for making files, running a scan
 * and reading back the folders and files. Tests steer the scan through the planner:
 * SetFolderLister swaps in the function that lists each folder, to fake errors, throw, hold at a
 * gate or change the disk part-way through. SetScanSeam and SetBookingSeam run a callback when the
 * scan reaches a given path. Checks cover folder order, the files kept per folder, ContentInfo
 * totals, the IOReader read-error list and its reason texts, the planner's per-booking results,
 * and the action log and finished count after cancels and restarts.
 */
#include "uSources.h"

#include "NativeNames.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "TestSupport.h"
#include "model/ScanFixture.h"

#include <QMap>

#include <atomic>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class ScanTest : public TScanFixture {
protected:
    // The status bar's Cancel button, pressed while the scan is held at the gate; then the scan goes on.
    void CancelAndOpen(TGate &AGate)
    {
        // Planning CancelAddItems and ticking the action handler is how a Cancel press reaches the
        // planner, and Cancel() must report true. Opening the gate afterwards lets the held
        // listing return, so the scan can act on the cancel and end.
        ActionStates->CancelAddItems.MarkAsPlanned();
        ActionHandler->TimerTick();
        EXPECT_TRUE(ActionStates->Cancel());
        AGate.Open();
        ASSERT_TRUE(RunUntilIdle());
    }
    // A cancelled scan leaves an empty list, says nothing finished, and plans the clearing steps.
    void ExpectCancelledAndCleared()
    {
        EXPECT_EQ(SourceInfoRoot->Count(), 0);
        EXPECT_EQ(SourceInfoRoot->ContentInfo().Count(), 0);
        EXPECT_EQ(FFinished.Count, 0);
        // The log is compared as an ordered list, so the clearing steps must come after
        // CancelAddItems in exactly this order.
        const QStringList Expected = {"AddItems", "CancelAddItems", "ClearList", "UpdateFilter", "GenerateReport"};
        EXPECT_EQ(FLog.Log, Expected);
    }
};

// Builds names "fNN", zero-padded to two digits. It counts up when AFrom <= ATo and down
// otherwise. Numbered(1, 4) gives f01 to f04; Numbered(25, 16) gives f25, f24 … f16, ten names.
QStringList Numbered(int AFrom, int ATo)
{
    QStringList Result;
    // The loop's condition and its step both re-check the direction on each pass, so the same loop
    // serves either order.
    for (int I = AFrom; AFrom <= ATo ? I <= ATo : I >= ATo; I += AFrom <= ATo ? 1 : -1)
        Result.append(QStringLiteral("f%1").arg(I, 2, 10, QLatin1Char('0')));
    return Result;
}

TEST_F(ScanTest, FileKindsChooseWhichFilesOfEachFolderAreAdded)
{
    // "big" has 25 files and "small" has 4, so each file kind is seen with more and with fewer
    // files than its ten-file limit.
    MakeFolder(QStringLiteral("big"));
    MakeFolder(QStringLiteral("small"));
    for (const QString &Name : Numbered(1, 25))
        MakeFile(QStringLiteral("big/") + Name);
    for (const QString &Name : Numbered(1, 4))
        MakeFile(QStringLiteral("small/") + Name);

    struct {
        TFileKind Kind;
        QStringList Big;
        QStringList Small;
    } const Cases[] = {
        {flkAllFiles, Numbered(1, 25), Numbered(1, 4)},
        {flkFirst10, Numbered(1, 10), Numbered(1, 4)},
        {flkLast10, Numbered(25, 16), Numbered(4, 1)},
        {flkNoFiles, {}, {}},
    };
    // Each case rescans both folders. First10 keeps f01–f10 of big and all four of small, so
    // FileCount is 14. Last10 keeps f25 down to f16 and lists small in reverse. NoFiles adds the
    // folders with no files.
    for (const auto &Case : Cases) {
        SCOPED_TRACE(int(Case.Kind));
        Profile->SetFileKind(Case.Kind);
        Scan({FRoot + QStringLiteral("big"), FRoot + QStringLiteral("small")});
        EXPECT_EQ(Folders(), QStringList({QStringLiteral("big/"), QStringLiteral("small/")}));
        EXPECT_EQ(Files(QStringLiteral("big/")), Case.Big);
        EXPECT_EQ(Files(QStringLiteral("small/")), Case.Small);
        EXPECT_EQ(SourceInfoRoot->ContentInfo().FolderCount(), 2);
        EXPECT_EQ(SourceInfoRoot->ContentInfo().FileCount(), Case.Big.size() + Case.Small.size());
        // The folder's own values count what is on disk.
        EXPECT_EQ(SourceInfoRoot->FindFolder(FRoot + QStringLiteral("big/"))->FifoInfo().FileCount(), 25);
    }
}

TEST_F(ScanTest, WalkOrderDuplicatesAndSpecialEntries)
{
    // The tree mixes "b" with "B2" so that case affects the order, holds hidden names, a link back
    // to "t" and a FIFO.
    MakeFolder(QStringLiteral("t/a/b/c"));
    MakeFolder(QStringLiteral("t/a/B2"));
    MakeFolder(QStringLiteral("t/a/.hidden"));
    MakeFile(QStringLiteral("t/a/zeta.txt"), 3);
    MakeFile(QStringLiteral("t/a/Alpha.txt"), 4);
    MakeFile(QStringLiteral("t/a/.dot"));
    MakeFile(QStringLiteral("t/a/b/inner.txt"));
    // The link points at an ancestor, so a walk that entered it would never end; only its listing
    // as an empty folder is expected.
    ASSERT_EQ(::symlink(QFile::encodeName(FRoot + QStringLiteral("t")).constData(),
                        QFile::encodeName(FRoot + QStringLiteral("t/a/loop")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(FRoot + QStringLiteral("t/a/pipe")).constData(), 0600), 0);

    // "t/a/b" is booked as well as "t/a", yet it appears only once in the folder list.
    Scan({FRoot + QStringLiteral("t/a"), FRoot + QStringLiteral("t/a/b")});

    // Depth first in NTFS name order; the linked folder is listed but not entered.
    EXPECT_EQ(Folders(), QStringList({"t/a/", "t/a/.hidden/", "t/a/b/", "t/a/b/c/", "t/a/B2/", "t/a/loop/"}));
    // The FIFO "pipe" is listed as a file, and ".dot" sorts before the letters.
    EXPECT_EQ(Files(QStringLiteral("t/a/")), QStringList({".dot", "Alpha.txt", "pipe", "zeta.txt"}));
    EXPECT_EQ(Files(QStringLiteral("t/a/b/")), QStringList({"inner.txt"}));
    EXPECT_EQ(Files(QStringLiteral("t/a/loop/")), QStringList());
    EXPECT_EQ(SourceInfoRoot->ContentInfo().FolderCount(), 6);
    // Five files in all: .dot, Alpha.txt, pipe and zeta.txt in t/a/, and inner.txt in t/a/b/.
    EXPECT_EQ(SourceInfoRoot->ContentInfo().FileCount(), 5);
    // zeta.txt and Alpha.txt add 3 and 4 bytes, the FIFO adds 0, and the two files made without a
    // size add 1 each, 9 bytes in all.
    EXPECT_EQ(SourceInfoRoot->ContentInfo().Size(), 3 + 4 + 1 + 0 + 1);
    EXPECT_EQ(FFinished.Count, 1);

    // Levels count from t/a/, the outermost booking, so t/a/b/c/ is at level 2 even though t/a/b
    // was booked too.
    EXPECT_EQ(SourceInfoRoot->GetFolderLevel(FRoot + QStringLiteral("t/a/")), 0);
    EXPECT_EQ(SourceInfoRoot->GetFolderLevel(FRoot + QStringLiteral("t/a/b/c/")), 2);
    // Inner is inner.txt, the only child of t/a/b/. With true, limit 1 accepts it and limit 0
    // rejects it; with false, limit 0 accepts it.
    const TFMInfo *Inner = SourceInfoRoot->FindFolder(FRoot + QStringLiteral("t/a/b/"))->ChildDict().At(0);
    EXPECT_TRUE(SourceInfoRoot->IsValidLevel(*Inner, true, 1));
    EXPECT_FALSE(SourceInfoRoot->IsValidLevel(*Inner, true, 0));
    EXPECT_TRUE(SourceInfoRoot->IsValidLevel(*Inner, false, 0));
    std::vector<TFMInfo *> All;
    // FillList gathers every entry. The deepest level among them is 2, and an empty list gives 0.
    SourceInfoRoot->FillList(All);
    EXPECT_EQ(SourceInfoRoot->GetMaxFolderLevel(All), 2);
    EXPECT_EQ(SourceInfoRoot->GetMaxFolderLevel({}), 0);
}

// The walk hands every entry the values of its own listing and stat; they must be what reading the
// path afresh gives.
TEST_F(ScanTest, EntriesHoldWhatReadingTheirPathGives)
{
    MakeFolder(QStringLiteral("e/sub/deeper"));
    MakeFolder(QStringLiteral("e/.cfg"));
    MakeFolder(QStringLiteral("e/empty"));
    MakeFile(QStringLiteral("e/a.b.txt"), 5);
    MakeFile(QStringLiteral("e/.hidden"), 1);
    MakeFile(QStringLiteral("e/README"), 0);
    MakeFile(QStringLiteral("e/locked.dat"), 3);
    MakeFile(QStringLiteral("e/sub/inner.txt"), 7);
    MakeFile(QStringLiteral("e/sub/deeper/x"), 2);
    const QByteArray Native = QFile::encodeName(FRoot + QStringLiteral("e/"));
    // The folder gets a read-only file, a link to a file, a link that leads nowhere, a link to a
    // folder and a FIFO. The scan and the fresh reads must agree on each of them.
    ASSERT_EQ(::chmod((Native + "locked.dat").constData(), 0444), 0);
    ASSERT_EQ(::symlink("a.b.txt", (Native + "link.txt").constData()), 0);
    ASSERT_EQ(::symlink("missing", (Native + "gone").constData()), 0);
    ASSERT_EQ(::symlink("sub", (Native + "ldir").constData()), 0);
    ASSERT_EQ(::mkfifo((Native + "pipe").constData(), 0600), 0);
    // Metadata reading is turned off for both the scan and the fresh reads, so the same properties
    // are compared on each side.
    const bool ReadMetadata = Options->ReadMetadata();
    Options->SetReadMetadata(false);

    // The scan's own listing, and one that leaves the stat out so that the entries read their paths.
    const TFolderLister WithoutStat = [](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        const bool Listed = ListFolderEntries(AFolder, AEntries, AError);
        for (TListedEntry &Entry : AEntries)
            Entry.HasStat = false;
        return Listed;
    };
    // An empty TFolderLister stands for the planner's own listing, and the trace text tells the
    // two apart by whether the lister is empty.
    for (const TFolderLister &Lister : {TFolderLister(), WithoutStat}) {
        for (TFileKind Kind : {flkAllFiles, flkNoFiles}) {
            SCOPED_TRACE(std::string(Lister ? "without stat " : "own listing ") + std::to_string(int(Kind)));
            Planner->SetFolderLister(Lister);
            Profile->SetFileKind(Kind);
            Scan({FRoot + QStringLiteral("e")});
            // The six folders are e/, .cfg/, empty/, ldir/, sub/ and sub/deeper/. The nine files
            // are a.b.txt, .hidden, README, locked.dat, link.txt, gone, pipe, inner.txt and x.
            ASSERT_EQ(SourceInfoRoot->Count(), 6);
            EXPECT_EQ(SourceInfoRoot->ContentInfo().FileCount(), Kind == flkAllFiles ? 9 : 0);
            for (int I = 0; I < SourceInfoRoot->Count(); ++I) {
                const TFMInfo &Folder = *SourceInfoRoot->Items(I);
                // Fresh is read straight from the path, so any value the scan took from its own
                // listing or stat must match what a direct read gives.
                const TFMInfo Fresh(Folder.FifoInfo().FullPath(), ftFolder);
                // Listing a folder may move its access time on, so the fresh read can be a second later.
                for (int P = 0; P < FilePropertyCount; ++P)
                    if (P != sokAccessDate) {
                        EXPECT_EQ(Folder.GetData(TFileProperty(P)), Fresh.GetData(TFileProperty(P)))
                            << Folder.FifoInfo().FullPath().toStdString() << " property " << P;
                    }
                for (int F = 0; F < Folder.ChildDict().Count(); ++F) {
                    const TFMInfo &File = *Folder.ChildDict().At(F);
                    // Each child's key in the dictionary is its own full path.
                    EXPECT_EQ(Folder.ChildDict().KeyAt(F), File.FifoInfo().FullPath());
                    const TFMInfo FreshFile(File.FifoInfo().FullPath(), ftFile);
                    for (int P = 0; P < FilePropertyCount; ++P)
                        EXPECT_EQ(File.GetData(TFileProperty(P)), FreshFile.GetData(TFileProperty(P)))
                            << File.FifoInfo().FullPath().toStdString() << " property " << P;
                }
            }
        }
    }
    const TFMInfo *Top = SourceInfoRoot->FindFolder(FRoot + QStringLiteral("e/"));
    ASSERT_NE(Top, nullptr);
    // Files on disk: a.b.txt, .hidden, README, locked.dat, the two links and the FIFO; the linked
    // folder counts as a folder.
    EXPECT_EQ(Top->FifoInfo().FileCount(), 7);
    EXPECT_EQ(Top->FifoInfo().FolderCount(), 4);
    // a.b.txt gives 5, .hidden 1, README 0, locked.dat 3, and link.txt 5 from its target, for 14
    // bytes in all; the dangling link and the FIFO add nothing. The four folders are .cfg, empty,
    // sub and the linked ldir.
    EXPECT_EQ(Top->FifoInfo().Size(), uint64_t(5 + 1 + 0 + 3 + 5));
    Options->SetReadMetadata(ReadMetadata);
}

TEST_F(ScanTest, BookedSingleFileGetsItsFolderWithOnlyThatFile)
{
    MakeFolder(QStringLiteral("x"));
    for (const char *Name : {"one.txt", "two.txt", "three.txt"})
        MakeFile(QStringLiteral("x/") + QLatin1String(Name));

    // Booking one file adds its folder holding only that file, while the folder's own FileCount
    // still reports all 3 on disk. The missing booking adds nothing.
    Scan({FRoot + QStringLiteral("x/one.txt"), FRoot + QStringLiteral("missing.txt")});
    EXPECT_EQ(Folders(), QStringList({"x/"}));
    EXPECT_EQ(Files(QStringLiteral("x/")), QStringList({"one.txt"}));
    EXPECT_EQ(SourceInfoRoot->FindFolder(FRoot + QStringLiteral("x/"))->FifoInfo().FileCount(), 3);

    // With NoFiles, a booked file adds nothing, not even its folder.
    Profile->SetFileKind(flkNoFiles);
    Scan({FRoot + QStringLiteral("x/one.txt")});
    EXPECT_EQ(SourceInfoRoot->Count(), 0);
}

TEST_F(ScanTest, OwnerFilesAreSkippedUnlessTheOptionIsOn)
{
    MakeFolder(QStringLiteral("o"));
    MakeFile(QStringLiteral("o/report.docx"));
    // Only a name that starts with "~$" is an owner file; "a~$b.txt" has the sign inside the name
    // and is kept in both runs.
    MakeFile(QStringLiteral("o/~$report.docx"));
    MakeFile(QStringLiteral("o/a~$b.txt"));

    for (bool Read : {false, true}) {
        Options->SetReadOwnerFiles(Read);
        Scan({FRoot + QStringLiteral("o")});
        // Sorting puts "~$report.docx" after the letters, so it comes last when it is read.
        const QStringList Expected =
            Read ? QStringList({"a~$b.txt", "report.docx", "~$report.docx"}) : QStringList({"a~$b.txt", "report.docx"});
        EXPECT_EQ(Files(QStringLiteral("o/")), Expected);
    }
}

TEST_F(ScanTest, UnreadableSubFolderIsListedWhileItsSiblingsGoOn)
{
    for (const char *Sub : {"u/a/a1", "u/b/b1", "u/c/c1"})
        MakeFolder(QLatin1String(Sub));
    for (const char *File : {"u/a/fa", "u/b/fb", "u/c/fc", "u/top"})
        MakeFile(QLatin1String(File));
    const QString Unreadable = FRoot + QStringLiteral("u/b/");
    // The lister fails for u/b/ with EACCES, as an unreadable folder would, and lists every other
    // folder normally.
    Planner->SetFolderLister([Unreadable](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (AFolder == Unreadable) {
            AEntries.clear();
            AError = EACCES;
            return false;
        }
        return ListFolderEntries(AFolder, AEntries, AError);
    });

    Scan({FRoot + QStringLiteral("u")});
    // u/b/ is still listed, but its b1 sub-folder is missing because u/b/ was never listed; the
    // siblings a and c are scanned in full.
    EXPECT_EQ(Folders(), QStringList({"u/", "u/a/", "u/a/a1/", "u/b/", "u/c/", "u/c/c1/"}));
    EXPECT_EQ(Files(QStringLiteral("u/b/")), QStringList());
    EXPECT_EQ(Files(QStringLiteral("u/c/")), QStringList({"fc"}));
    EXPECT_EQ(Files(QStringLiteral("u/")), QStringList({"top"}));
    // It is also named in the read-error list, with its reason.
    ASSERT_EQ(IOReader->Count(), 1);
    EXPECT_EQ(IOReader->Items(0)->Name(), Unreadable);
    // The reason text for EACCES is the German message "Zugriff verweigert".
    EXPECT_EQ(IOReader->Items(0)->ExceptionMsg(), QStringLiteral("Zugriff verweigert"));
}

// Entries that go away between the listing that found them and their reading are read errors, named with the
// reason for a path that is not there: a file deleted, a folder renamed away, a folder deleted and made again
// (it is kept, without what it held then or holds now). The rest of the scan goes on.
TEST_F(ScanTest, EntriesThatVanishDuringTheScanAreReadErrors)
{
    for (const char *Sub : {"v/moved", "v/again", "v/stays"})
        MakeFolder(QLatin1String(Sub));
    for (const char *File : {"v/gone.txt", "v/kept.txt", "v/moved/m.txt", "v/again/old.txt", "v/stays/s.txt"})
        MakeFile(QLatin1String(File));
    const QString Top = FRoot + QStringLiteral("v/");
    const QString Again = Top + QStringLiteral("again/");
    const QString Away = FRoot + QStringLiteral("elsewhere");
    // The lister changes the disk at set points, so the scan meets entries that its earlier
    // listing still holds.
    Planner->SetFolderLister([&](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        // "again" is listed while it is missing and then made anew with new.txt. The folder entry
        // stays, empty, and is named with the path-not-found reason.
        if (AFolder == Again) {
            // Listed while it was gone for a moment.
            QDir(Again).removeRecursively();
            const bool Listed = ListFolderEntries(AFolder, AEntries, AError);
            QDir().mkpath(Again);
            QFile(Again + QStringLiteral("new.txt")).open(QIODevice::WriteOnly);
            return Listed;
        }
        const bool Listed = ListFolderEntries(AFolder, AEntries, AError);
        if (AFolder == Top) {
            // Once v/ is listed, "moved" is renamed away before the walk reaches it, and gone.txt
            // is unlinked. Its stat is then re-read, so the listed entry carries the failed stat.
            QDir().rename(Top + QStringLiteral("moved"), Away);
            for (TListedEntry &Entry : AEntries)
                if (Entry.Name == QLatin1String("gone.txt")) {
                    const QByteArray Name = QFile::encodeName(Top + Entry.Name);
                    ::unlink(Name.constData());
                    Entry.Stat = ReadStatValues(AT_FDCWD, Name.constData());
                }
        }
        return Listed;
    });

    Scan({Top});
    // "moved/" and its m.txt are missing from the result. The errors are gathered into a map keyed
    // by path, so their order does not matter.
    EXPECT_EQ(Folders(), QStringList({"v/", "v/again/", "v/stays/"}));
    EXPECT_EQ(Files(QStringLiteral("v/")), QStringList({"kept.txt"}));
    EXPECT_EQ(Files(QStringLiteral("v/again/")), QStringList());
    EXPECT_EQ(Files(QStringLiteral("v/stays/")), QStringList({"s.txt"}));
    std::map<std::string, std::string> Errors;
    for (int I = 0; I < IOReader->Count(); ++I)
        Errors.emplace(IOReader->Items(I)->Name().toStdString(), IOReader->Items(I)->ExceptionMsg().toStdString());
    const std::map<std::string, std::string> Expected{
        {Again.toStdString(), "Der angegebene Pfad wurde nicht gefunden"},
        {(Top + QStringLiteral("moved/")).toStdString(), "Der angegebene Pfad wurde nicht gefunden"},
        {(Top + QStringLiteral("gone.txt")).toStdString(), "Die angegebene Datei wurde nicht gefunden"},
    };
    EXPECT_EQ(Errors, Expected);
}

// Whatever the scan has seen and then loses before it is added is named once in the read-error list, with the reason
// the system gives for a path that is not there, whichever way it is lost and whether workers list the folders ahead
// of the walk or the walk lists them itself. What a lost folder held is lost with it and not named again; what the
// file kind or the owner-file rule leaves out on purpose is not named at all.
TEST_F(ScanTest, WhatIsLostBetweenListingAndAddingIsNamedOnce)
{
    // The reason texts come from TIOReader::ReasonText and are compared with GermanExceptionMsg,
    // so the test does not repeat the wording.
    const QString PathGone = TIOReader::ReasonText(ioePathNotFound);
    const QString FileGone = TIOReader::ReasonText(ioeFileNotFound);
    enum TChange { chRemove, chReplaceByFile, chRemoveFolder };
    struct TCase {
        const char *Name;
        const char *Seen; // the path the change is made at, as the scan passes it
        TChange Change;
        TFileKind Kind;
        QStringList Folders;
        int FileCount;
        QStringList Errors;
    };
    // These are the folders of the tree built for each run: s with a, deep, b, c and the link to
    // b, plus x from the booked file. NoX is All without "x/".
    const QStringList All = {"s/", "s/a/", "s/a/deep/", "s/b/", "s/c/", "s/link/", "x/"};
    const QStringList NoA = {"s/", "s/b/", "s/c/", "s/link/", "x/"};
    const QStringList NoLink = {"s/", "s/a/", "s/a/deep/", "s/b/", "s/c/", "x/"};
    const QStringList NoX = All.mid(0, 6);
    // With nothing lost there are 17 files: top, a1, d, b1, c01–c12 and x/one.txt, with the owner
    // file left out. Losing s/a/ drops a1 and d, giving 15. First10 keeps 10 of c's 12 files,
    // giving 15, and the loss of c11 is not named. NoFiles gives 0 and no x/.
    const TCase Cases[] = {
        {"sub-folder deleted", "s/a/", chRemove, flkAllFiles, NoA, 15, {"s/a/ ! " + PathGone}},
        {"sub-folder now a file", "s/a/", chReplaceByFile, flkAllFiles, NoA, 15, {"s/a/ ! " + PathGone}},
        {"file deleted", "s/b/b1.txt", chRemove, flkAllFiles, All, 16, {"s/b/b1.txt ! " + FileGone}},
        {"booked folder's file deleted", "s/top.txt", chRemove, flkAllFiles, All, 16, {"s/top.txt ! " + FileGone}},
        {"linked folder deleted", "s/link/", chRemove, flkAllFiles, NoLink, 17, {"s/link/ ! " + PathGone}},
        {"linked folder now a file", "s/link/", chReplaceByFile, flkAllFiles, NoLink, 17, {"s/link/ ! " + PathGone}},
        {"booked folder deleted", "s/", chRemove, flkAllFiles, {"x/"}, 1, {"s/ ! " + PathGone}},
        {"booked folder now a file", "s/", chReplaceByFile, flkAllFiles, {"x/"}, 1, {"s/ ! " + PathGone}},
        {"booked file deleted", "x/one.txt", chRemove, flkAllFiles, All, 16, {"x/one.txt ! " + FileGone}},
        {"booked file's folder gone", "x/one.txt", chRemoveFolder, flkAllFiles, NoX, 16, {"x/one.txt ! " + FileGone}},
        {"file the first ten leave out deleted", "s/c/c11", chRemove, flkFirst10, All, 15, {}},
        {"file with files left out deleted", "s/b/b1.txt", chRemove, flkNoFiles, NoX, 0, {}},
        {"owner file deleted", "s/b/~$o.docx", chRemove, flkAllFiles, All, 17, {}},
    };

    int Run = 0;
    for (const TCase &Case : Cases) {
        for (const bool Ahead : {false, true}) {
            SCOPED_TRACE(std::string(Case.Name) + (Ahead ? ", listed ahead" : ", listed by the walk"));
            // Each run uses a fresh base folder "rN/", so renames from earlier runs never meet
            // this one. Run counts every scan, so FFinished must equal it.
            const QString Base = QStringLiteral("r%1/").arg(++Run);
            for (const char *Folder : {"s/a/deep", "s/b", "s/c", "x"})
                MakeFolder(Base + QLatin1String(Folder));
            for (const char *File :
                 {"s/top.txt", "s/a/a1.txt", "s/a/deep/d.txt", "s/b/b1.txt", "s/b/~$o.docx", "x/one.txt", "x/two.txt"})
                MakeFile(Base + QLatin1String(File));
            // The c files are named c01–c12; mid(1) drops the "f" from each Numbered name.
            for (const QString &File : Numbered(1, 12))
                MakeFile(Base + QStringLiteral("s/c/c") + File.mid(1));
            ASSERT_EQ(::symlink("b", QFile::encodeName(FRoot + Base + QStringLiteral("s/link")).constData()), 0);

            // Seen is the path as the scan reports it, with a trailing "/" for folders. OnDisk
            // drops that "/"; for chRemoveFolder it is the booked file's parent folder instead.
            const QString Seen = FRoot + Base + QLatin1String(Case.Seen);
            QString OnDisk = Seen;
            if (OnDisk.endsWith(u'/'))
                OnDisk.chop(1);
            if (Case.Change == chRemoveFolder)
                OnDisk = OnDisk.left(OnDisk.lastIndexOf(u'/'));
            // Changed lets the seam act only the first time the path is passed. It is atomic
            // because the seam may run on worker threads when folders are listed ahead.
            std::atomic<int> Changed{0};
            SetScanSeam([&](const QString &APath) {
                if (APath != Seen || Changed++ > 0)
                    return;
                const QByteArray Native = QFile::encodeName(OnDisk);
                struct stat Own;
                // lstat looks at the entry itself, so a link is unlinked as a file rather than its
                // target folder being renamed.
                ASSERT_EQ(::lstat(Native.constData(), &Own), 0);
                if (S_ISDIR(Own.st_mode)) {
                    ASSERT_TRUE(QDir().rename(OnDisk, FRoot + QStringLiteral("away%1").arg(Run)));
                } else {
                    ASSERT_EQ(::unlink(Native.constData()), 0);
                }
                // ReplaceByFile then puts a plain empty file at the same name, so a folder path
                // now leads to a file.
                if (Case.Change == chReplaceByFile) {
                    ASSERT_TRUE(QFile(OnDisk).open(QIODevice::WriteOnly));
                }
            });
            // With Ahead the planner's default lister is set, which the trace calls listing ahead.
            // Otherwise ListFolderEntries with false makes the walk list each folder itself.
            if (Ahead)
                Planner->SetFolderLister(nullptr);
            else
                Planner->SetFolderLister(ListFolderEntries, false);
            Profile->SetFileKind(Case.Kind);
            IOReader->Clear();
            Scan({FRoot + Base + QStringLiteral("s"), FRoot + Base + QStringLiteral("x/one.txt")});
            SetScanSeam(nullptr);

            // Exactly one change shows that the scan passed the seam path and that the change was
            // made only once.
            EXPECT_EQ(Changed.load(), 1);
            QStringList Folders;
            for (const QString &Folder : this->Folders())
                Folders.append(Folder.mid(Base.size()));
            EXPECT_EQ(Folders, Case.Folders);
            EXPECT_EQ(SourceInfoRoot->ContentInfo().FileCount(), Case.FileCount);
            QStringList Errors;
            for (int I = 0; I < IOReader->Count(); ++I)
                Errors.append(IOReader->Items(I)->Name().mid(FRoot.size() + Base.size()) + QStringLiteral(" ! ") +
                              IOReader->Items(I)->GermanExceptionMsg());
            EXPECT_EQ(Errors, Case.Errors);
            EXPECT_EQ(FFinished.Count, Run);
        }
    }
}

// The scan tells what it made of each booked name: listed as a folder, or why not. What it found gone or could not
// read is named in the read-error list; a name that names nothing when the scan takes it is dropped without a word
// there, as the window's folder list may hold folders that went away, and the planner says why.
TEST_F(ScanTest, TheScanSaysWhatItMadeOfEachBookedName)
{
    for (const char *Folder : {"kept", "before", "during", "locked"})
        MakeFolder(QLatin1String(Folder));
    MakeFile(QStringLiteral("kept/k.txt"));
    MakeFile(QStringLiteral("file.txt"));
    const QString Locked = FRoot + QStringLiteral("locked/");
    // "locked" fails with EACCES like an unreadable folder; every other folder is listed normally.
    Planner->SetFolderLister([Locked](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (AFolder == Locked) {
            AEntries.clear();
            AError = EACCES;
            return false;
        }
        return ListFolderEntries(AFolder, AEntries, AError);
    });
    // "before" goes when the scan takes the bookings, "during" once the scan has listed it.
    std::atomic<int> Changed{0};
    // GoesAt builds a seam that renames AName to "away_" plus the name when the scan reports
    // ASeen. "before" uses the booking seam (path without "/"), "during" the scan seam (path with
    // "/").
    const auto GoesAt = [&](const QString &ASeen, const char *AName) {
        return [&Changed, ASeen, AName, this](const QString &APath) {
            if (APath != ASeen)
                return;
            ++Changed;
            EXPECT_TRUE(QDir().rename(FRoot + QLatin1String(AName), FRoot + QStringLiteral("away_") + AName));
        };
    };
    SetBookingSeam(GoesAt(FRoot + QStringLiteral("before"), "before"));
    SetScanSeam(GoesAt(FRoot + QStringLiteral("during/"), "during"));
    // The six bookings are a normal folder, two that vanish at different points, a plain file, a
    // name that never existed, and an unreadable folder.
    const QStringList Names = {"kept", "before", "during", "file.txt", "never", "locked"};
    QStringList Booked;
    for (const QString &Name : Names)
        Booked << FRoot + Name;
    Scan(Booked);
    SetScanSeam(nullptr);
    SetBookingSeam(nullptr);
    EXPECT_EQ(Changed.load(), 2);

    struct TExpected {
        bool Listed;
        int Error;
        bool InReadErrors;
    };
    // Here "before" and "never" give ENOENT without a read-error entry, file.txt gives ENOTDIR,
    // and "during" and "locked" give error 0 but are named in the read errors.
    const TExpected Expected[] = {
        {true, 0, false},        {false, ENOENT, false}, {false, 0, true},
        {false, ENOTDIR, false}, {false, ENOENT, false}, {false, 0, true},
    };
    const std::vector<TBookedResult> Results = Planner->BookedResults();
    ASSERT_EQ(Results.size(), std::size(Expected));
    for (size_t I = 0; I < Results.size(); ++I) {
        SCOPED_TRACE(Names[qsizetype(I)].toStdString());
        EXPECT_EQ(Results[I].Path, Booked[qsizetype(I)]);
        EXPECT_EQ(Results[I].Listed, Expected[I].Listed);
        EXPECT_EQ(Results[I].Error, Expected[I].Error);
        EXPECT_EQ(Results[I].InReadErrors, Expected[I].InReadErrors);
    }
    // Only "kept" counts as a booked folder that was listed.
    EXPECT_EQ(Planner->ListedBookedFolders(), 1);
    QStringList Errors;
    for (int I = 0; I < IOReader->Count(); ++I)
        Errors << IOReader->Items(I)->Name().mid(FRoot.size());
    EXPECT_EQ(Errors, QStringList({"during/", "locked/"}));
    // The booked file is added as a file all the same.
    EXPECT_EQ(Files(QString()), QStringList{"file.txt"});

    // The next scan starts its own account.
    Scan({FRoot + QStringLiteral("kept")});
    // The second scan's results hold only its single booking, so results from the earlier scan are
    // gone.
    ASSERT_EQ(Planner->BookedResults().size(), 1u);
    EXPECT_EQ(Planner->ListedBookedFolders(), 1);
}

TEST_F(ScanTest, LinkLoopsAreListedLikeLinksThatLeadNowhere)
{
    MakeFolder(QStringLiteral("l"));
    const QByteArray Folder = QFile::encodeName(FRoot + QStringLiteral("l/"));
    // These are a link to a missing target, a link to itself and two links that point at each
    // other. None of them leads to a file.
    ASSERT_EQ(::symlink("gone", (Folder + "dangling").constData()), 0);
    ASSERT_EQ(::symlink("self", (Folder + "self").constData()), 0);
    ASSERT_EQ(::symlink("pong", (Folder + "ping").constData()), 0);
    ASSERT_EQ(::symlink("ping", (Folder + "pong").constData()), 0);

    Scan({FRoot + QStringLiteral("l")});
    EXPECT_EQ(Files(QStringLiteral("l/")), QStringList({"dangling", "ping", "pong", "self"}));
    const TFMInfo *Entry = SourceInfoRoot->FindFolder(FRoot + QStringLiteral("l/"));
    ASSERT_NE(Entry, nullptr);
    // Each link reports size 0 and only "L", and the read-error list stays empty although none of
    // them resolves.
    for (int I = 0; I < Entry->ChildDict().Count(); ++I) {
        const TFifo &Link = Entry->ChildDict().At(I)->FifoInfo();
        SCOPED_TRACE(Link.Name().toStdString());
        EXPECT_EQ(Link.Size(), 0u);
        EXPECT_EQ(Link.FileAttributesAsString(), QStringLiteral("L"));
    }
    EXPECT_EQ(Entry->FifoInfo().FileCount(), 4);
    EXPECT_EQ(IOReader->Count(), 0);
}

// A link carries "L" whatever it leads to, beside its target's own letters; a linked folder is still
// not entered.
TEST_F(ScanTest, LinksCarryTheirLetterBesideTheirTargetsLetters)
{
    MakeFolder(QStringLiteral("k/real"));
    MakeFile(QStringLiteral("k/real/a.txt"), 2);
    MakeFile(QStringLiteral("k/locked.txt"), 1);
    const QByteArray Native = QFile::encodeName(FRoot + QStringLiteral("k/"));
    ASSERT_EQ(::chmod((Native + "locked.txt").constData(), 0444), 0);
    ASSERT_EQ(::symlink("real", (Native + "dirlink").constData()), 0);
    ASSERT_EQ(::symlink("real/a.txt", (Native + "filelink").constData()), 0);
    ASSERT_EQ(::symlink("locked.txt", (Native + "rolink").constData()), 0);
    // An absolute link whose name starts with a dot adds "H" beside "D" and "L".
    ASSERT_EQ(::symlink(QFile::encodeName(FRoot + QStringLiteral("k/real")).constData(),
                        (Native + ".hiddenlink").constData()),
              0);

    Scan({FRoot + QStringLiteral("k")});
    EXPECT_EQ(Folders(), QStringList({"k/", "k/.hiddenlink/", "k/dirlink/", "k/real/"}));
    EXPECT_EQ(Files(QStringLiteral("k/dirlink/")), QStringList());
    const struct {
        const char *Path;
        bool Folder;
        const char *Letters;
    } Cases[] = {
        {"k/dirlink/", true, "DL"},   {"k/.hiddenlink/", true, "HDL"},
        {"k/real/", true, "D"},       {"k/", true, "D"},
        {"k/filelink", false, "L"},   {"k/rolink", false, "RL"},
        {"k/locked.txt", false, "R"}, {"k/real/a.txt", false, "N"},
    };
    // Folders are found directly. A file is found by matching its full path against the child keys
    // of its parent folder, the part of the path up to and including the last "/".
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Path);
        const QString Path = FRoot + QLatin1String(Case.Path);
        const TFMInfo *Entry = nullptr;
        if (Case.Folder)
            Entry = SourceInfoRoot->FindFolder(Path);
        else if (const TFMInfo *Parent = SourceInfoRoot->FindFolder(Path.left(Path.lastIndexOf(u'/') + 1)))
            for (int I = 0; I < Parent->ChildDict().Count(); ++I)
                if (Parent->ChildDict().KeyAt(I) == Path)
                    Entry = Parent->ChildDict().At(I);
        ASSERT_NE(Entry, nullptr);
        EXPECT_EQ(Entry->GetData(sokFileAttributes), QLatin1String(Case.Letters));
    }
    // Read on its own, a linked folder named with or without its delimiter says the same.
    EXPECT_EQ(TFMInfo(FRoot + QStringLiteral("k/dirlink/"), ftFolder).GetData(sokFileAttributes), "DL");
    EXPECT_EQ(TFMInfo(FRoot + QStringLiteral("k/dirlink"), ftFolder).GetData(sokFileAttributes), "DL");
}

TEST_F(ScanTest, AScanThatFailsSaysWhereAndWhyAndKeepsWhatItFound)
{
    for (const char *Sub : {"f/a", "f/b", "f/c"})
        MakeFolder(QLatin1String(Sub));
    MakeFile(QStringLiteral("f/a/fa"));
    const QString Broken = FRoot + QStringLiteral("f/b/");
    // The listing of f/b/ throws instead of returning an error code.
    Planner->SetFolderLister([Broken](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (AFolder == Broken)
            throw std::runtime_error("Lesefehler im Dateisystem");
        return ListFolderEntries(AFolder, AEntries, AError);
    });

    Scan({FRoot + QStringLiteral("f")});
    // The scan stops at the throw: f/b/ and f/c/ are missing, and the exception's text becomes the
    // read-error message for f/b/.
    EXPECT_TRUE(Planner->ScanFailed());
    // It ends like a completed scan with what it found, so the list can still be exported.
    EXPECT_EQ(FFinished.Count, 1);
    EXPECT_EQ(Folders(), QStringList({"f/", "f/a/"}));
    EXPECT_EQ(Files(QStringLiteral("f/a/")), QStringList({"fa"}));
    ASSERT_EQ(IOReader->Count(), 1);
    EXPECT_EQ(IOReader->Items(0)->Name(), Broken);
    EXPECT_EQ(IOReader->Items(0)->ExceptionMsg(), QStringLiteral("Lesefehler im Dateisystem"));

    // Back on the default lister, the same scan completes and ScanFailed resets to false.
    Planner->SetFolderLister(nullptr);
    Scan({FRoot + QStringLiteral("f")});
    EXPECT_FALSE(Planner->ScanFailed());
    EXPECT_EQ(Folders(), QStringList({"f/", "f/a/", "f/b/", "f/c/"}));
}

// Latin-1 names at every level, beside valid ones: such a folder is scanned, such a file listed, each
// shown with its bytes escaped and read by its own bytes (sizes and folder totals come from the disk).
TEST_F(ScanTest, NamesThatAreNotUtf8AreListedAndScanned)
{
    const QByteArray Root = QFile::encodeName(FRoot);
    // The names are made from raw bytes with mkdir, because these bytes are not valid UTF-8.
    for (const char *Folder : {"l", "l/caf\xe9", "l/caf\xe9/sub\xfc", "l/plain"})
        ASSERT_EQ(::mkdir((Root + Folder).constData(), 0700), 0) << Folder;
    const struct {
        const char *Name;
        int Size;
        const char *Shown;
    } Files[] = {
        {"l/ok.txt", 1, "l/ok.txt"},
        {"l/\xe4rger.txt", 2, "l/\\xe4rger.txt"},
        {"l/caf\xe9/inner.txt", 3, "l/caf\\xe9/inner.txt"},
        {"l/caf\xe9/\xf6l\xff.txt", 4, "l/caf\\xe9/\\xf6l\\xff.txt"},
        {"l/caf\xe9/sub\xfc/deep\xe9.txt", 5, "l/caf\\xe9/sub\\xfc/deep\\xe9.txt"},
        {"l/caf\xe9/sub\xfc/ok.txt", 6, "l/caf\\xe9/sub\\xfc/ok.txt"},
        {"l/plain/\xe9.txt", 7, "l/plain/\\xe9.txt"},
    };
    for (const auto &File : Files) {
        // Each file is written by its byte path with Size bytes of 'x', so the sizes below can be
        // matched file by file.
        ASSERT_TRUE(WriteFileByBytes(Root + File.Name, QByteArray(File.Size, 'x'))) << File.Shown;
    }

    Scan({FRoot + QStringLiteral("l")});
    EXPECT_EQ(IOReader->Count(), 0);
    // Folder: its shown path, its own files' count and bytes.
    QStringList FolderValues;
    // File: its shown path, its size, and the text it keeps for the file system.
    QMap<QString, std::pair<QString, QString>> Listed;
    for (int I = 0; I < SourceInfoRoot->Count(); ++I) {
        const TFMInfo *Folder = SourceInfoRoot->Items(I);
        FolderValues.append(Folder->GetData(sokFullPath, true, false).mid(FRoot.size()) + QLatin1Char(' ') +
                            Folder->GetData(sokFileCount) + QLatin1Char(' ') + Folder->GetData(sokSize));
        for (const TFMInfo *File : Folder->ChildDict().Values())
            Listed.insert(File->GetData(sokFullPath, false, false).mid(FRoot.size()),
                          {File->GetData(sokSize), File->FifoInfo().FullPath()});
    }
    // l/ holds ok.txt (1) and the next file (2): 2 files, 3 bytes. caf\xe9/ holds 3 + 4 = 7 bytes,
    // sub\xfc/ holds 5 + 6 = 11, and plain/ holds 7. Each invalid byte is shown as "\x" followed
    // by two hex digits.
    EXPECT_EQ(FolderValues, QStringList({"l/ 2 3", "l/caf\\xe9/ 2 7", "l/caf\\xe9/sub\\xfc/ 2 11", "l/plain/ 1 7"}));
    ASSERT_EQ(Listed.size(), int(std::size(Files)));
    for (const auto &File : Files) {
        SCOPED_TRACE(File.Shown);
        // Looking up by the shown, escaped path checks both the escaping and the size.
        const auto Values = Listed.value(QString::fromUtf8(File.Shown));
        EXPECT_EQ(Values.first, QString::number(File.Size));
        // The entry keeps the name's own bytes, so everything done with the file later finds it.
        EXPECT_EQ(TextToNativeName(Values.second), Root + File.Name);
    }

    // The tree is removed through its byte names.
    RemoveTreeByBytes(AT_FDCWD, (Root + "l").constData());
}

TEST_F(ScanTest, FolderBeyondThePathLimitIsRecordedAsTooLong)
{
    MakeFolder(QStringLiteral("deep"));
    // 22 levels of 200-byte names make a path of more than 4400 bytes. Each folder is made with
    // mkdirat relative to the one above, so no single call needs the full path.
    const QByteArray Part(200, 'd');
    int Fd = ::open(QFile::encodeName(FRoot + QStringLiteral("deep")).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(Fd, 0);
    for (int Level = 0; Level < 22; ++Level) {
        ASSERT_EQ(::mkdirat(Fd, Part.constData(), 0700), 0);
        const int Next = ::openat(Fd, Part.constData(), O_RDONLY | O_DIRECTORY);
        ::close(Fd);
        ASSERT_GE(Next, 0);
        Fd = Next;
    }
    ::close(Fd);

    Scan({FRoot + QStringLiteral("deep")});
    // Only one entry is expected, although both the listing and the folder's own check run into
    // the limit.
    ASSERT_GE(IOReader->Count(), 1);
    // Named once: the failed listing and the folder's own check both find it too long.
    EXPECT_EQ(IOReader->Count(), 1);
    EXPECT_EQ(IOReader->Items(0)->ExceptionMsg(), QStringLiteral("Der angegebene Pfad ist zu lang"));
    EXPECT_GT(IOReader->Items(0)->Name().size(), PATH_MAX);
    // The folders that fit within the limit are still added, and the scan still finishes once.
    EXPECT_GT(SourceInfoRoot->Count(), 1);
    EXPECT_EQ(FFinished.Count, 1);

    const int RootFd = ::open(QFile::encodeName(FRoot).constData(), O_RDONLY | O_DIRECTORY);
    // The deep tree is removed relative to an open FRoot descriptor, so the over-long path is
    // never passed whole.
    RemoveTreeByBytes(RootFd, "deep");
    ::close(RootFd);
}

TEST_F(ScanTest, CancellingARunningScanClearsTheListWithoutFinishedMessage)
{
    MakeFolder(QStringLiteral("c/a"));
    MakeFolder(QStringLiteral("c/b"));
    MakeFile(QStringLiteral("c/a/f"));
    TGate Gate;
    const QString Held = FRoot + QStringLiteral("c/b/");
    // The gate holds the listing of c/b/ until the test opens it, so the cancel arrives while the
    // scan is running.
    Planner->SetFolderLister([&Gate, Held](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (AFolder == Held)
            Gate.Arrive();
        return ListFolderEntries(AFolder, AEntries, AError);
    });

    // BookAddItems is called directly instead of Scan, so the test can act while the scan is still
    // running.
    Planner->BookAddItems({FRoot + QStringLiteral("c")});
    ASSERT_TRUE(RunUntilScanning());
    ASSERT_TRUE(Gate.WaitArrived());
    // At least c/ and c/a/ are in the list before the cancel, and the cancel must still clear
    // them.
    EXPECT_GE(SourceInfoRoot->ContentInfo().FolderCount(), 2);
    CancelAndOpen(Gate);

    // The cancel also empties the list of bookings.
    EXPECT_TRUE(Planner->BookedList().isEmpty());
    ExpectCancelledAndCleared();
}

// Cancelling while a worker lists ahead of the walk ends the scan as a cancel during the walk's own listing does.
TEST_F(ScanTest, CancellingWhileWorkersListAheadClearsTheList)
{
    for (const char *Sub : {"k/a", "k/b", "k/c", "k/d"})
        MakeFolder(QLatin1String(Sub));
    MakeFile(QStringLiteral("k/a/f"));
    TGate Gate;
    const QString Held = FRoot + QStringLiteral("k/c/");
    // The true argument makes workers list folders ahead of the walk, so the gate at k/c/ holds a
    // worker rather than the walk.
    Planner->SetFolderLister(
        [&Gate, Held](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
            if (AFolder == Held)
                Gate.Arrive();
            return ListFolderEntries(AFolder, AEntries, AError);
        },
        true);

    Planner->BookAddItems({FRoot + QStringLiteral("k")});
    ASSERT_TRUE(RunUntilScanning());
    ASSERT_TRUE(Gate.WaitArrived());
    CancelAndOpen(Gate);
    ExpectCancelledAndCleared();
}

TEST_F(ScanTest, BookingAgainDuringAScanRestartsItWithOneFinishedMessage)
{
    MakeFolder(QStringLiteral("r1/sub"));
    MakeFolder(QStringLiteral("r2"));
    MakeFile(QStringLiteral("r2/only.txt"));
    TGate Gate;
    const QString Held = FRoot + QStringLiteral("r1/sub/");
    Planner->SetFolderLister([&Gate, Held](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
        if (AFolder == Held)
            Gate.Arrive();
        return ListFolderEntries(AFolder, AEntries, AError);
    });

    Planner->BookAddItems({FRoot + QStringLiteral("r1")});
    ASSERT_TRUE(RunUntilScanning());
    ASSERT_TRUE(Gate.WaitArrived());
    // The second booking arrives while r1's scan is held at the gate. The tick and Cancel then end
    // the r1 scan, and the scan starts again with r2.
    Planner->BookAddItems({FRoot + QStringLiteral("r2")});
    ActionHandler->TimerTick();
    EXPECT_TRUE(ActionStates->Cancel());
    Gate.Open();
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(Folders(), QStringList({"r2/"}));
    EXPECT_EQ(Files(QStringLiteral("r2/")), QStringList({"only.txt"}));
    EXPECT_EQ(FFinished.Count, 1);
    // There is one AddItems for each booking, but the clearing happens only once, between them,
    // and only the final scan reports.
    const QStringList Expected = {"AddItems", "ClearList",    "UpdateFilter",
                                  "AddItems", "UpdateFilter", "GenerateReport"};
    EXPECT_EQ(FLog.Log, Expected);
}

// Folders listed ahead of the walk on worker threads give the same tree, in the same order, with the same
// read errors and the same failure point, as a walk that lists each folder itself.
TEST_F(ScanTest, ListingAheadOnWorkersKeepsTheWalk)
{
    // Sub-folders in mixed case (so the sort decides the order) at three levels, some empty, one linked.
    for (int I = 0; I < 12; ++I) {
        const QString Folder =
            QStringLiteral("w/%1%2").arg(QLatin1Char(I % 2 ? 'D' : 'd')).arg(I, 2, 10, QLatin1Char('0'));
        MakeFolder(Folder);
        for (int J = 0; J < I % 4; ++J) {
            MakeFolder(QStringLiteral("%1/e%2/g").arg(Folder).arg(J));
            MakeFile(QStringLiteral("%1/e%2/in%2.txt").arg(Folder).arg(J), J);
        }
        for (int J = 0; J < I % 5; ++J)
            MakeFile(QStringLiteral("%1/%2file%3").arg(Folder).arg(QLatin1Char(J % 2 ? 'A' : 'b')).arg(J), I + J);
    }
    MakeFile(QStringLiteral("w/top.txt"), 3);
    ASSERT_EQ(::symlink("d00", QFile::encodeName(FRoot + QStringLiteral("w/link")).constData()), 0);
    const QString First = FRoot + QStringLiteral("w/d00/"), Unreadable = FRoot + QStringLiteral("w/D03/e1/"),
                  Broken = FRoot + QStringLiteral("w/d06/");

    // Everything the walk leaves behind, in order.
    const auto Walked = [this] {
        QStringList Result;
        for (int I = 0; I < SourceInfoRoot->Count(); ++I) {
            const QString Folder = SourceInfoRoot->Items(I)->FifoInfo().FullPath().mid(FRoot.size());
            Result.append(Folder + QStringLiteral(": ") + Files(Folder).join(QLatin1Char(' ')));
        }
        for (int I = 0; I < IOReader->Count(); ++I)
            Result.append(IOReader->Items(I)->Name() + QStringLiteral(" ! ") + IOReader->Items(I)->ExceptionMsg());
        const TContentInfo &Content = SourceInfoRoot->ContentInfo();
        Result.append(QStringLiteral("%1 folders, %2 files, %3 bytes%4")
                          .arg(Content.FolderCount())
                          .arg(Content.FileCount())
                          .arg(Content.Size())
                          .arg(Planner->ScanFailed() ? QStringLiteral(", failed") : QString()));
        return Result;
    };

    struct TCase {
        const char *Name;
        bool Unreadable, Throws;
    };
    for (const TCase &Case : {TCase{"plain", false, false}, TCase{"unreadable folder", true, false},
                              TCase{"listing throws", false, true}}) {
        SCOPED_TRACE(Case.Name);
        QStringList Sequential;
        for (const bool Concurrent : {false, true}) {
            // The lister records every thread that lists a folder. In the concurrent run, listing
            // w/d00/ waits up to ten seconds until a second thread has listed something.
            std::mutex Lock;
            std::condition_variable Changed;
            std::set<std::thread::id> Threads;
            Planner->SetFolderLister(
                [&](const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError) {
                    {
                        std::unique_lock Guard(Lock);
                        Threads.insert(std::this_thread::get_id());
                        Changed.notify_all();
                        // Held until a second thread has listed a folder, so the workers surely take part.
                        if (Concurrent && AFolder == First)
                            Changed.wait_for(Guard, std::chrono::seconds(10), [&] { return Threads.size() > 1; });
                    }
                    if (Case.Throws && AFolder == Broken)
                        throw std::runtime_error("Lesefehler im Dateisystem");
                    if (Case.Unreadable && AFolder == Unreadable) {
                        AEntries.clear();
                        AError = EACCES;
                        return false;
                    }
                    return ListFolderEntries(AFolder, AEntries, AError);
                },
                Concurrent);
            IOReader->Clear();
            Scan({FRoot + QStringLiteral("w")});
            // The sequential run is the baseline and must use one thread. The concurrent run must
            // give exactly the same text.
            if (!Concurrent) {
                Sequential = Walked();
                EXPECT_EQ(Threads.size(), 1u);
            } else {
                EXPECT_EQ(Walked(), Sequential);
                // More than one thread is required only when the hardware reports more than one
                // core.
                EXPECT_GT(Threads.size(), std::thread::hardware_concurrency() > 1 ? 1u : 0u);
            }
        }
        // The unreadable folder shows up with no files only in the case that makes it unreadable,
        // and only a throwing lister marks the scan as failed.
        EXPECT_EQ(Sequential.contains(QStringLiteral("w/D03/e1/: ")), Case.Unreadable);
        EXPECT_EQ(Sequential.last().endsWith(QStringLiteral(", failed")), Case.Throws);
    }
}

TEST(NtfsNameOrder, UpperCasedCodeUnitsThenBinary)
{
    std::vector<TListedEntry> Entries;
    for (const char *Name : {"b", "_x", "A", "a", "Z", "ä", "10", "9"})
        Entries.push_back({QString::fromUtf8(Name), TListedEntry::lekFile, true});
    // The sort compares upper-cased UTF-16 code units first and falls back to binary order on a
    // tie. "A" comes before "a" only through that binary step, and "10" before "9" because '1' <
    // '9'. "ä" upper-cases to a code unit above 0x5F, so it comes last.
    SortByNtfsNameOrder(Entries);
    QStringList Names;
    for (const TListedEntry &Entry : Entries)
        Names.append(Entry.Name);
    // "_" (0x5F) sorts after the upper-case letters, as NTFS has it.
    EXPECT_EQ(Names, QStringList({"10", "9", "A", "a", "b", "Z", "_x", QString::fromUtf8("ä")}));
}

} // namespace
