#pragma once

// The scanned tree, the planner that takes the bookings and serves the scan actions, and the scan
// thread that walks the booked folders.

#include "QEM.RTL.IO.Utils.h"
#include "QEM.RTL.Meta.Fifo.h"
#include "uActionHandler.h"
#include "uTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

class TFMInfo;

// One name of a folder listing.
struct TListedEntry {
    enum TKind { lekFile, lekFolder, lekLinkedFolder };
    // The name's text; bytes that are not UTF-8 are kept in it as stand-ins (see NativeNames.h).
    QString Name;
    TKind Kind = lekFile;
    // For a file: the values of its stat, when the lister has read them (the scan's own lister
    // always does); without them the entry and the folder's totals are read by path.
    bool HasStat = false;
    TStatValues Stat{};
};

// A listed file's path and, when it could be made ahead of the walk, its entry (made as the walk would make
// it from the listing).
struct TMadeFile {
    QString Path;
    std::unique_ptr<TFMInfo> Entry;
};

// Lists the entries directly in a folder (without "." and ".."), in any order. False when the folder
// cannot be listed; AError then holds the system's error number.
using TFolderLister = std::function<bool(const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError)>;

// The listing the scan uses: every entry, dot-entries included, each file with its stat. A symbolic
// link to a folder is a linked folder; everything else that is not a folder (links to files, dangling
// links and link loops, FIFOs, sockets, devices) is a file.
bool ListFolderEntries(const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError);
// A folder's own size and counts from a listing of it; false when a listed file has no stat.
bool CountFolderContent(const std::vector<TListedEntry> &AEntries, TFolderContent &AContent);
// Called with each path the scan has seen and is about to read: a file of a listing (not a link) just before its
// stat, inside the listing on whichever thread lists; a folder or linked folder once it is listed and just before
// its entry is made; a booked file just before it is added. Tests change the disk there; the program sets none.
// Set it only while no scan runs.
using TScanSeam = std::function<void(const QString &APath)>;
void SetScanSeam(TScanSeam ASeam);
// The same for each booked name (absolute and clean), just before AddItems looks at what it names, on the main thread.
void SetBookingSeam(TScanSeam ASeam);
// Puts a listing into the order the names have on NTFS: code units compared after upper-casing each
// character; names that differ only in case follow in binary order.
void SortByNtfsNameOrder(std::vector<TListedEntry> &AEntries);

// The scanned tree. Only the scan thread adds; the main thread reads after the scan. The tree's lock
// keeps a reader on the main thread (report building during a scan) off the half-written index.
class TSourceInfoRoot {
public:
    TSourceInfoRoot();
    ~TSourceInfoRoot();
    TSourceInfoRoot(const TSourceInfoRoot &) = delete;
    TSourceInfoRoot &operator=(const TSourceInfoRoot &) = delete;

    // The folder entries in the order they were added.
    int Count() const;
    TFMInfo *Items(int AIndex) const;
    // Folders and files added, and the added files' sizes. Safe to read while the scan runs.
    TContentInfo &ContentInfo() { return FContentInfo; }
    const TContentInfo &ContentInfo() const { return FContentInfo; }

    // AListedType: the kind the walk listed the path as (kept when it vanishes before it is read).
    // AContent: the folder's size and counts as the walk's listing of it found them (none: the entry
    // lists the folder). The folder's entry, also when it was there already; null when refused. A refusal for
    // a reason is named in the read-error list; one because no folder is there (any more) is not, and sets AGone:
    // the caller names what it loses (the folder it listed, or a file it was to add).
    TFMInfo *AddFolder(const QString &APath, TFileType AListedType = ftFolder, const TFolderContent *AContent = nullptr,
                       bool *AGone = nullptr);
    void AddFile(const QString &APath, TFileType AListedType = ftFile);
    // AddFile for a file the walk listed (with its stat) in the folder of the entry AFolder.
    // AFolderPath: the folder's path as the walk holds it, absolute and clean with a trailing
    // delimiter; the file's entry shares it as its parent path.
    void AddListedFile(TFMInfo &AFolder, const QString &AFolderPath, const TListedEntry &AFile);
    // Whether the folder entry holds no files yet, so that one listing's files (distinct names) can go into it
    // without a search: then AddListedFile with AFresh set, after room for ACount of them was made.
    bool BeginListedFiles(TFMInfo &AFolder, int ACount);
    // The same with AFresh, the file's path, and its entry where AMade holds one already (else it is made here).
    void AddListedFile(TFMInfo &AFolder, const QString &AFolderPath, const TListedEntry &AFile, bool AFresh,
                       TMadeFile &AMade);
    void Clear();
    // Replaces the list's contents with the folder entries, in order (not owned by the list).
    void FillList(std::vector<TFMInfo *> &AList) const;
    // The folder entry under its key, or null.
    TFMInfo *FindFolder(const QString &AKey) const;

    // The number of consecutive ancestors of APath that are folder entries of the tree.
    int GetFolderLevel(const QString &APath) const;
    // The greatest GetFolderLevel of the given entries' full paths (the filter result); 0 for none.
    int GetMaxFolderLevel(const std::vector<TFMInfo *> &AItems) const;
    // The level rule of the file filter: true without a limit, else whether the entry's folder lies
    // at most ALevel steps below a booked top folder.
    bool IsValidLevel(const TFMInfo &AFmInfo, bool ALimitLevel, int ALevel) const;

    // The key of a folder: absolute, cleaned, with a trailing delimiter.
    static QString FolderKey(const QString &APath);

private:
    int CountLevels(const QString &AStart) const;
    void AddChild(TFMInfo &AFolder, const QString &AKey, std::unique_ptr<TFMInfo> AEntry, bool AAppend = false);

    mutable std::shared_mutex FLock;
    std::vector<std::unique_ptr<TFMInfo>> FList;
    QHash<QString, TFMInfo *> FFolders;
    TContentInfo FContentInfo;
};

// What a scan made of one name booked for it.
struct TBookedResult {
    // Absolute and clean.
    QString Path;
    // Whether the scan listed it as a folder (read its entries).
    bool Listed = false;
    // Why not, where the read-error list does not say: the system's error number (ENOTDIR: something other than a
    // folder stands there). 0 where the read-error list names the folder.
    int Error = 0;
    // Whether the read-error list names it: the scan found it gone, or could not read it. A name that named
    // nothing when the scan started is dropped without a word there.
    bool InReadErrors = false;
};

class TPlanner;

// The scan of one AddItems run. Owned by the planner; ends itself when the walk is done or Cancel is set.
class TUpdater : public QThread {
public:
    TUpdater(TPlanner &APlanner, TSourceInfoRoot &ATree);

protected:
    void run() override;

private:
    void Scan();
    // AIndex: the folder's place among the current folders; the walk tells the planner once it has listed the folder.
    void WalkFolder(const QString &AFolder, int AIndex);
    // AMade: empty, or the files' paths and entries made ahead, one for each file.
    void AddFiles(const QString &AFolder, TFMInfo &AEntry, std::vector<TListedEntry> &AFiles,
                  std::vector<TMadeFile> &AMade, bool ANoFiles);
    bool Cancelled() const;

    TPlanner &FPlanner;
    TSourceInfoRoot &FTree;
    TFileKind FFileKind = flkAllFiles;
    // The folder or file the scan is working on: named in the read-error list when the scan fails there.
    QString FCurrentPath;
};

class TPlanner final : public IReadStateInfo {
public:
    TPlanner();
    ~TPlanner();
    TPlanner(const TPlanner &) = delete;
    TPlanner &operator=(const TPlanner &) = delete;

    // Books folder and file names for the next scan (they accumulate until AddItems takes them) and
    // plans AddItems.
    void BookAddItems(const QStringList &ANameList);
    void OnStateChanged() override;

    QStringList CurrentFoldersToAdd() const;
    QStringList CurrentFilesToAdd() const;
    QStringList BookedList() const;

    // Where the scan reads the file kind (the current profile's) and how it lists a folder. Tests
    // replace them; the defaults serve the program. A lister that may list several folders at once
    // (AConcurrent; the default lister may) lists the folders ahead of the walk on worker threads; any
    // other is called by the walk only, one folder after the other.
    void SetFileKindSource(std::function<TFileKind()> ASource);
    void SetFolderLister(TFolderLister ALister, bool AConcurrent = false);
    TFileKind ReadFileKind() const;
    const TFolderLister &FolderLister() const { return FFolderLister; }
    bool ListerIsConcurrent() const { return FListerIsConcurrent; }

    // Every name booked for the last scan, in booking order, with what the scan made of it; complete once the scan
    // has ended. Command mode asks it whether any of the folders it was given could be read.
    std::vector<TBookedResult> BookedResults() const;
    // How many of them the last scan listed as folders.
    int ListedBookedFolders() const;

    // True while a scan thread has not ended.
    bool IsScanning() const;
    // True when the last scan ended in an error: it stopped early, and what it found is incomplete (the
    // read-error list names where and why). Reset when the next scan starts.
    bool ScanFailed() const { return FScanFailed; }
    // Waits for the running scan thread to end; false when it still runs after AMsecs.
    bool WaitForScan(unsigned long AMsecs) const;

private:
    void DoAddItems();
    void DoCancelAddItems();
    void DoClearList();
    // The walk has listed the folder at AIndex of the current folders.
    void SetFolderListed(int AIndex);

    mutable std::mutex FLock;
    QStringList FBookedList;
    QStringList FCurrentFoldersToAdd;
    QStringList FCurrentFilesToAdd;
    std::vector<TBookedResult> FBookedResults;
    // For each of the current folders, its place in FBookedResults.
    std::vector<size_t> FFolderResults;
    std::function<TFileKind()> FFileKindSource;
    TFolderLister FFolderLister;
    bool FListerIsConcurrent = true;
    std::unique_ptr<TUpdater> FUpdater;
    std::atomic<bool> FScanFailed{false};
    friend class TUpdater;
};

extern std::mutex *BookingLock;
extern TSourceInfoRoot *SourceInfoRoot;
extern TPlanner *Planner;

void CreateBookingLock();
void FreeBookingLock();
void CreateSourceInfoRoot();
void FreeSourceInfoRoot();
void CreatePlanner();
void FreePlanner();
