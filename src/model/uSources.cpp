#include "uSources.h"

#include "NativeNames.h"
#include "QEM.RTL.Meta.FileKinds.h"
#include "uIOInfo.h"
#include "uMessages.h"
#include "uProfile.h"
#include "uSourceInfo.h"
#include "uUser.h"

#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>

std::mutex *BookingLock = nullptr;
TSourceInfoRoot *SourceInfoRoot = nullptr;
TPlanner *Planner = nullptr;

namespace {

const QString COwnerFilePrefix = QStringLiteral("~$");
constexpr int CKind10 = 10;

// Absolute and cleaned; symbolic links are not resolved, so a linked folder keeps its own path.
QString ExpandPath(const QString &APath)
{
    if (APath.isEmpty())
        return APath;
    return QDir::cleanPath(QDir::isAbsolutePath(APath) ? APath : QDir::current().absoluteFilePath(APath));
}

// The errors of a path that is not there (any more).
bool IsGone(int AErrno) { return AErrno == ENOENT || AErrno == ENOTDIR; }

// Empty in the program.
TScanSeam ScanSeam;
TScanSeam BookingSeam;

void PassSeam(const QString &APath)
{
    if (ScanSeam)
        ScanSeam(APath);
}

// What a path names now (symbolic links followed): 0 nothing (AError: why), 1 a file (anything but a folder), 2 a
// folder.
int PathKind(const QString &APath, int *AError = nullptr)
{
    struct stat St;
    if (APath.isEmpty() || ::stat(TextToNativeName(APath).constData(), &St) != 0) {
        if (AError)
            *AError = APath.isEmpty() ? ENOENT : errno;
        return 0;
    }
    return S_ISDIR(St.st_mode) ? 2 : 1;
}

struct TNtfsKey {
    QString Upper;
    size_t Index;
};

} // namespace

bool ListFolderEntries(const QString &AFolder, std::vector<TListedEntry> &AEntries, int &AError)
{
    AEntries.clear();
    AError = 0;
    DIR *Dir = ::opendir(TextToNativeName(AFolder).constData());
    if (!Dir) {
        AError = errno;
        return false;
    }
    const int DirFd = ::dirfd(Dir);
    TLocalSecond Last;
    while (const dirent *Ent = ::readdir(Dir)) {
        const char *Raw = Ent->d_name;
        if (Raw[0] == '.' && (Raw[1] == 0 || (Raw[1] == '.' && Raw[2] == 0)))
            continue;
        TListedEntry Entry;
        // Also a name that is not UTF-8 keeps its bytes, so it is listed and opened as what it is.
        Entry.Name = NativeNameToText(Raw, qsizetype(strlen(Raw)));
        unsigned char Type = Ent->d_type;
        if (Type == DT_UNKNOWN) {
            struct stat St;
            if (::fstatat(DirFd, Raw, &St, AT_SYMLINK_NOFOLLOW) == 0)
                Type = S_ISDIR(St.st_mode) ? DT_DIR : S_ISLNK(St.st_mode) ? DT_LNK : DT_REG;
        }
        if (Type == DT_DIR)
            Entry.Kind = TListedEntry::lekFolder;
        else {
            if (ScanSeam && Type != DT_LNK)
                ScanSeam(AFolder + Entry.Name);
            // The one stat of a file: its entry and the folder's totals both take their values from it.
            Entry.Stat = ReadStatValues(DirFd, Raw, Last);
            Entry.Stat.IsLink = Type == DT_LNK;
            if (Entry.Stat.IsLink && Entry.Stat.Exists && Entry.Stat.IsFolder)
                Entry.Kind = TListedEntry::lekLinkedFolder;
            else
                Entry.HasStat = true;
        }
        AEntries.push_back(std::move(Entry));
    }
    ::closedir(Dir);
    return true;
}

bool CountFolderContent(const std::vector<TListedEntry> &AEntries, TFolderContent &AContent)
{
    AContent = TFolderContent();
    for (const TListedEntry &Entry : AEntries) {
        if (Entry.Kind != TListedEntry::lekFile) {
            ++AContent.FolderCount;
            continue;
        }
        if (!Entry.HasStat)
            return false;
        // A link whose target is gone is still a file of the folder; a name gone meanwhile is not.
        if (Entry.Stat.Exists || Entry.Stat.IsLink)
            ++AContent.FileCount;
        AContent.Size += Entry.Stat.Size;
    }
    return true;
}

void SetScanSeam(TScanSeam ASeam) { ScanSeam = std::move(ASeam); }

void SetBookingSeam(TScanSeam ASeam) { BookingSeam = std::move(ASeam); }

void SortByNtfsNameOrder(std::vector<TListedEntry> &AEntries)
{
    std::vector<TNtfsKey> Keys;
    Keys.reserve(AEntries.size());
    for (size_t I = 0; I < AEntries.size(); ++I) {
        QString Upper = AEntries[I].Name;
        for (QChar &C : Upper)
            C = C.toUpper();
        Keys.push_back({std::move(Upper), I});
    }
    std::sort(Keys.begin(), Keys.end(), [&AEntries](const TNtfsKey &A, const TNtfsKey &B) {
        if (const int Order = QString::compare(A.Upper, B.Upper, Qt::CaseSensitive))
            return Order < 0;
        return QString::compare(AEntries[A.Index].Name, AEntries[B.Index].Name, Qt::CaseSensitive) < 0;
    });
    std::vector<TListedEntry> Sorted;
    Sorted.reserve(AEntries.size());
    for (const TNtfsKey &Key : Keys)
        Sorted.push_back(std::move(AEntries[Key.Index]));
    AEntries.swap(Sorted);
}

namespace {

// A folder's listing in the walk's order, or why it could not be had.
struct TListing {
    std::vector<TListedEntry> Entries;
    bool Listed = false;
    int Error = 0;
    std::exception_ptr Failure;
    // Empty, or one for each file of Entries, in their order.
    std::vector<TMadeFile> Made;
};

// Makes the entries of a listing's files that the walk will add as they are: all files with their stat, but not
// the ones whose metadata is read (that stays with the walk, one file after the other). One that cannot be made
// is left to the walk, which meets the same failure and names it in order.
void MakeFiles(const QString &AFolder, TListing &AListing)
{
    try {
        for (const TListedEntry &File : AListing.Entries) {
            if (File.Kind != TListedEntry::lekFile)
                continue;
            TMadeFile &Made = AListing.Made.emplace_back();
            Made.Path = AFolder + File.Name;
            if (File.HasStat && !IsAnyMetadataFile(Made.Path))
                Made.Entry = std::make_unique<TFMInfo>(Made.Path, AFolder, File.Name, File.Stat);
        }
    } catch (...) {
        AListing.Made.clear();
    }
}

void ListSorted(const TFolderLister &ALister, const QString &APath, TListing &AListing)
{
    try {
        AListing.Listed = ALister(APath, AListing.Entries, AListing.Error);
        if (AListing.Listed)
            SortByNtfsNameOrder(AListing.Entries);
        else
            AListing.Entries.clear();
    } catch (...) {
        AListing.Failure = std::current_exception();
    }
}

// Lists the folders the walk is going to enter on worker threads, ahead of it: reading a folder (the
// system calls, the names' texts, the sort, making the files' entries) then overlaps with adding the
// entries of the folders before it. The walk announces each folder as it puts it on its stack, and takes the listing
// when it comes to the folder; workers start with the folder announced last, which is the one the walk takes next.
// Listings done but not taken are held to a bounded number of entries, so reading ahead never holds much more than a
// few folders. A folder no worker has started yet is listed by the walk itself. Threads that list folders ahead of the
// walk: up to four, leaving a processor to the walk itself.
int ListingWorkers()
{
    const unsigned Cores = std::thread::hardware_concurrency();
    return Cores > 1 ? int(std::min(Cores - 1, 4u)) : 0;
}

class TListingAhead {
public:
    struct TSlot {
        explicit TSlot(const QString &APath) : Path(APath) {}
        enum { sWaiting, sRunning, sDone } State = sWaiting;
        QString Path;
        TListing Listing;
    };
    using TSlotPtr = std::shared_ptr<TSlot>;

    // AMakeFiles: whether the workers also make the entries of the listed files.
    TListingAhead(const TFolderLister &ALister, int AWorkers, bool AMakeFiles)
        : FLister(ALister), FMakeFiles(AMakeFiles)
    {
        try {
            for (int I = 0; I < AWorkers; ++I)
                FWorkers.emplace_back([this] { Work(); });
        } catch (const std::system_error &) {
            // Fewer helpers (or none): the walk lists what no worker takes.
        }
    }

    ~TListingAhead()
    {
        {
            std::lock_guard Guard(FLock);
            FStop = true;
        }
        FWake.notify_all();
        for (std::thread &Worker : FWorkers)
            Worker.join();
    }

    TListingAhead(const TListingAhead &) = delete;
    TListingAhead &operator=(const TListingAhead &) = delete;

    TSlotPtr Announce(const QString &APath)
    {
        TSlotPtr Slot = std::make_shared<TSlot>(APath);
        {
            std::lock_guard Guard(FLock);
            FQueue.push_back(Slot);
        }
        FWake.notify_one();
        return Slot;
    }

    void Take(const TSlotPtr &ASlot, TListing &AListing)
    {
        std::unique_lock Guard(FLock);
        if (ASlot->State == TSlot::sWaiting) {
            ASlot->State = TSlot::sRunning;
            Guard.unlock();
            ListSorted(FLister, ASlot->Path, AListing);
            return;
        }
        FDone.wait(Guard, [&ASlot] { return ASlot->State == TSlot::sDone; });
        FHeld -= Weight(ASlot->Listing);
        AListing = std::move(ASlot->Listing);
        Guard.unlock();
        FWake.notify_one();
    }

private:
    // The entries a listing holds while it waits to be taken (an empty one counts too).
    static size_t Weight(const TListing &AListing) { return AListing.Entries.size() + 1; }

    // With the lock held: whether a folder waits to be listed; drops the ones the walk has taken meanwhile.
    bool HasWaiting()
    {
        while (!FQueue.empty() && FQueue.back()->State != TSlot::sWaiting)
            FQueue.pop_back();
        return !FQueue.empty();
    }

    void Work()
    {
        std::unique_lock Guard(FLock);
        for (;;) {
            FWake.wait(Guard, [this] { return FStop || (FHeld < CHeldEntries && HasWaiting()); });
            if (FStop)
                return;
            const TSlotPtr Slot = std::move(FQueue.back());
            FQueue.pop_back();
            Slot->State = TSlot::sRunning;
            Guard.unlock();
            TListing Listing;
            ListSorted(FLister, Slot->Path, Listing);
            if (FMakeFiles && Listing.Listed && !Listing.Failure)
                MakeFiles(Slot->Path, Listing);
            Guard.lock();
            FHeld += Weight(Listing);
            Slot->Listing = std::move(Listing);
            Slot->State = TSlot::sDone;
            FDone.notify_all();
        }
    }

    static constexpr size_t CHeldEntries = 8192;

    const TFolderLister &FLister;
    const bool FMakeFiles;
    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FDone;
    std::vector<TSlotPtr> FQueue;
    size_t FHeld = 0;
    bool FStop = false;
    std::vector<std::thread> FWorkers;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------------

TSourceInfoRoot::TSourceInfoRoot() = default;

TSourceInfoRoot::~TSourceInfoRoot() = default;

int TSourceInfoRoot::Count() const
{
    std::shared_lock Guard(FLock);
    return int(FList.size());
}

TFMInfo *TSourceInfoRoot::Items(int AIndex) const
{
    std::shared_lock Guard(FLock);
    return AIndex >= 0 && AIndex < int(FList.size()) ? FList[size_t(AIndex)].get() : nullptr;
}

QString TSourceInfoRoot::FolderKey(const QString &APath)
{
    QString Result = ExpandPath(APath);
    if (!Result.endsWith(PathDelimiter))
        Result += PathDelimiter;
    return Result;
}

TFMInfo *TSourceInfoRoot::FindFolder(const QString &AKey) const
{
    std::shared_lock Guard(FLock);
    return FFolders.value(AKey, nullptr);
}

TFMInfo *TSourceInfoRoot::AddFolder(const QString &APath, TFileType AListedType, const TFolderContent *AContent,
                                    bool *AGone)
{
    if (AGone)
        *AGone = false;
    const QString Key = FolderKey(APath);
    if (TFMInfo *Existing = FindFolder(Key))
        return Existing;
    bool Gone = false;
    if (!IOReader || !IOReader->IsValidFolderPathParam(Key, Gone)) {
        if (AGone)
            *AGone = Gone;
        return nullptr;
    }
    std::unique_ptr<TFMInfo> Entry;
    try {
        Entry = std::make_unique<TFMInfo>(Key, AListedType, AContent);
    } catch (...) {
        IOReader->AddException(Key, std::current_exception());
        return nullptr;
    }
    TFMInfo *Result = Entry.get();
    {
        std::unique_lock Guard(FLock);
        FFolders.insert(Key, Result);
        FList.push_back(std::move(Entry));
    }
    FContentInfo.AddFolder();
    return Result;
}

void TSourceInfoRoot::AddFile(const QString &APath, TFileType AListedType)
{
    const QString Path = ExpandPath(APath);
    if (Path.isEmpty() || Path.endsWith(PathDelimiter))
        return;
    if (!(Options && Options->ReadOwnerFiles()) && ExtractLastPathPart(Path).startsWith(COwnerFilePrefix))
        return;
    const QString ParentKey = ExtractParentFolder(Path);
    TFMInfo *Folder = FindFolder(ParentKey);
    if (!Folder) {
        // A folder refused for a reason has been named with it; one that is gone (or no folder any more) took the
        // file with it, and the file is named.
        bool Gone = false;
        Folder = AddFolder(ParentKey, ftFolder, nullptr, &Gone);
        if (!Folder) {
            if (Gone && IOReader)
                IOReader->AddVanished(Path, false);
            return;
        }
    }
    {
        std::shared_lock Guard(FLock);
        if (std::as_const(*Folder).ChildDict().ContainsKey(Path))
            return;
    }
    if (!IOReader || !IOReader->IsValidFilePathParam(Path))
        return;
    struct stat Own;
    if (::lstat(TextToNativeName(Path).constData(), &Own) != 0 && IsGone(errno)) {
        IOReader->AddVanished(Path, false);
        return;
    }
    std::unique_ptr<TFMInfo> Entry;
    try {
        Entry = std::make_unique<TFMInfo>(Path, AListedType);
    } catch (...) {
        IOReader->AddException(Path, std::current_exception());
        return;
    }
    AddChild(*Folder, Path, std::move(Entry));
}

void TSourceInfoRoot::AddListedFile(TFMInfo &AFolder, const QString &AFolderPath, const TListedEntry &AFile)
{
    TMadeFile Made;
    AddListedFile(AFolder, AFolderPath, AFile, false, Made);
}

bool TSourceInfoRoot::BeginListedFiles(TFMInfo &AFolder, int ACount)
{
    std::unique_lock Guard(FLock);
    TFMInfoDict &Children = AFolder.ChildDict();
    if (!Children.IsEmpty())
        return false;
    Children.Reserve(ACount);
    return true;
}

void TSourceInfoRoot::AddListedFile(TFMInfo &AFolder, const QString &AFolderPath, const TListedEntry &AFile,
                                    bool AFresh, TMadeFile &AMade)
{
    if (!(Options && Options->ReadOwnerFiles()) && AFile.Name.startsWith(COwnerFilePrefix))
        return;
    if (AMade.Path.isEmpty())
        AMade.Path = AFolderPath + AFile.Name;
    const QString &Path = AMade.Path;
    if (!AFresh) {
        std::shared_lock Guard(FLock);
        if (std::as_const(AFolder).ChildDict().ContainsKey(Path))
            return;
    }
    if (!IOReader)
        return;
    // Listed, but gone when its values were read: a read error, not an entry without values. (A link whose
    // target is gone is an entry of its own.)
    if (IsGone(AFile.Stat.Error) && !AFile.Stat.IsLink) {
        IOReader->AddVanished(Path, false);
        return;
    }
    if (!IOReader->IsValidFilePathParam(Path, AFile.Stat.Error))
        return;
    std::unique_ptr<TFMInfo> Entry = std::move(AMade.Entry);
    if (!Entry) {
        try {
            Entry = std::make_unique<TFMInfo>(Path, AFolderPath, AFile.Name, AFile.Stat);
        } catch (...) {
            IOReader->AddException(Path, std::current_exception());
            return;
        }
    }
    AddChild(AFolder, Path, std::move(Entry), AFresh);
}

void TSourceInfoRoot::AddChild(TFMInfo &AFolder, const QString &AKey, std::unique_ptr<TFMInfo> AEntry, bool AAppend)
{
    const int64_t Size = int64_t(AEntry->FifoInfo().Size());
    {
        std::unique_lock Guard(FLock);
        if (AAppend)
            AFolder.ChildDict().Append(AKey, std::move(AEntry));
        else
            AFolder.ChildDict().Add(AKey, std::move(AEntry));
    }
    FContentInfo.AddFile(Size);
}

void TSourceInfoRoot::Clear()
{
    std::vector<std::unique_ptr<TFMInfo>> Old;
    {
        std::unique_lock Guard(FLock);
        Old.swap(FList);
        FFolders.clear();
        FContentInfo.Reset();
    }
}

void TSourceInfoRoot::FillList(std::vector<TFMInfo *> &AList) const
{
    std::shared_lock Guard(FLock);
    AList.clear();
    AList.reserve(FList.size());
    for (const auto &Entry : FList)
        AList.push_back(Entry.get());
}

int TSourceInfoRoot::CountLevels(const QString &AStart) const
{
    std::shared_lock Guard(FLock);
    int Level = 0;
    QString Current = AStart;
    for (;;) {
        const QString Parent = ExtractParentFolder(Current);
        if (Parent == Current)
            break;
        if (!FFolders.contains(Parent) && !FFolders.contains(FolderKey(Parent)))
            break;
        ++Level;
        Current = Parent;
    }
    return Level;
}

int TSourceInfoRoot::GetFolderLevel(const QString &APath) const { return CountLevels(APath); }

int TSourceInfoRoot::GetMaxFolderLevel(const std::vector<TFMInfo *> &AItems) const
{
    int Result = 0;
    for (const TFMInfo *Item : AItems)
        Result = std::max(Result, GetFolderLevel(Item->FifoInfo().FullPath()));
    return Result;
}

bool TSourceInfoRoot::IsValidLevel(const TFMInfo &AFmInfo, bool ALimitLevel, int ALevel) const
{
    if (!ALimitLevel)
        return true;
    const TFifo &Fifo = AFmInfo.FifoInfo();
    QString Start = Fifo.IsFile() ? Fifo.Path() : Fifo.FullPath();
    if (!Start.endsWith(PathDelimiter))
        Start += PathDelimiter;
    return CountLevels(Start) <= ALevel;
}

// ---------------------------------------------------------------------------------------------------------------------

TUpdater::TUpdater(TPlanner &APlanner, TSourceInfoRoot &ATree) : FPlanner(APlanner), FTree(ATree) {}

bool TUpdater::Cancelled() const { return ActionStates->Cancel(); }

void TUpdater::run()
{
    try {
        Scan();
    } catch (...) {
        // The list that follows is incomplete: the read-error list says where and why, and the planner
        // says the scan failed. The filter and the report still run on what was found.
        FPlanner.FScanFailed = true;
        if (IOReader)
            IOReader->AddException(FCurrentPath, std::current_exception());
    }
    TActionStates &States = *ActionStates;
    if (States.Cancel()) {
        States.ClearList.MarkAsPlanned();
        States.AddItems.MarkAsCanceled();
        return;
    }
    // Planned before the end is marked, so no tick can find the scan over and nothing to do.
    States.UpdateFilter.MarkAsPlanned();
    States.AddItems.MarkAsExecuted();
    if (!States.AddItems.NeedsUpdate() && Messenger)
        Messenger->InformReceiversUsingPost(msgAddingFinished);
}

void TUpdater::Scan()
{
    // The entries' times are converted in the zone in force when the scan starts.
    tzset();
    FFileKind = FPlanner.ReadFileKind();
    const QStringList Folders = FPlanner.CurrentFoldersToAdd();
    for (int I = 0; I < Folders.size(); ++I) {
        const QString &Folder = Folders[I];
        if (Cancelled())
            return;
        FCurrentPath = Folder;
        if (PathKind(Folder) == 2)
            WalkFolder(Folder, I);
        else if (IOReader)
            IOReader->AddVanished(Folder, true);
    }
    if (FFileKind == flkNoFiles)
        return;
    const QStringList Files = FPlanner.CurrentFilesToAdd();
    for (const QString &File : Files) {
        FCurrentPath = File;
        if (PathKind(File) == 1) {
            PassSeam(File);
            try {
                FTree.AddFile(File);
            } catch (...) {
                if (IOReader)
                    IOReader->AddException(File, std::current_exception());
            }
        } else if (IOReader) {
            IOReader->AddVanished(File, false);
        }
        if (Cancelled())
            return;
    }
}

// Folders are walked depth first, each followed at once by its own sub-folders, siblings in NTFS name
// order; the booked folder's entry comes first and its own files come last. A folder that cannot be
// listed is kept without files and sub-folders while its siblings go on; one that is gone by the time its
// entry is made is named and not entered; a linked folder is kept but not entered. Each folder is listed
// once: its entry takes its size and counts from that listing.
void TUpdater::WalkFolder(const QString &AFolder, int AIndex)
{
    const TFolderLister &Lister = FPlanner.FolderLister();
    const QString Top = TSourceInfoRoot::FolderKey(AFolder);
    const bool NoFiles = FFileKind == flkNoFiles;

    struct TPending {
        QString Path;
        bool Linked;
        TListingAhead::TSlotPtr Slot;
    };
    std::vector<TPending> Stack;
    TListing Listing;
    std::vector<TListedEntry> TopFiles;
    std::vector<TListedEntry> Files;
    std::vector<TMadeFile> TopMade;
    std::vector<TMadeFile> Made;
    // Started with the first sub-folder, so a walk of one folder starts no thread.
    std::optional<TListingAhead> Ahead;
    const int Workers = FPlanner.ListerIsConcurrent() ? ListingWorkers() : 0;

    // Adds the entry of a folder that a listing named, or names the folder in the read-error list once: a folder
    // refused for a reason is named by its check; one gone meanwhile (deleted, renamed, or no folder any more) is
    // named here.
    const auto AddSeen = [&](const QString &APath, const TFolderContent *AContent) {
        PassSeam(APath);
        bool Gone = false;
        TFMInfo *Entry = FTree.AddFolder(APath, ftFolder, AContent, &Gone);
        if (!Entry && Gone && IOReader)
            IOReader->AddVanished(APath, true);
        return Entry;
    };
    // Lists a folder and adds its entry with what the listing counted (a folder that cannot be listed
    // has size and counts 0).
    const auto ListAndAdd = [&](const TPending &AFolder, bool &AListed) {
        FCurrentPath = AFolder.Path;
        Listing = TListing();
        if (Ahead && AFolder.Slot)
            Ahead->Take(AFolder.Slot, Listing);
        else
            ListSorted(Lister, AFolder.Path, Listing);
        if (Listing.Failure)
            std::rethrow_exception(Listing.Failure);
        AListed = Listing.Listed;
        TFolderContent Content;
        const bool Counted = CountFolderContent(Listing.Entries, Content);
        TFMInfo *Entry = AddSeen(AFolder.Path, Counted ? &Content : nullptr);
        // Kept without its contents, and named in the read-error list. One that was listed (by its parent) and
        // had gone when its own listing came (renamed or deleted during the scan, perhaps made again) is named with
        // that reason, whether it is back or not.
        if (Entry && !AListed && IOReader) {
            if (IsGone(Listing.Error))
                IOReader->AddVanished(AFolder.Path, true);
            else
                IOReader->AddError(AFolder.Path, Listing.Error);
        }
        return Entry;
    };
    // Splits a listing into files (kept in AFiles) and sub-folders (pushed so the first comes off first).
    const auto Split = [&](const QString &AParent, std::vector<TListedEntry> &AFiles, std::vector<TMadeFile> &AMade) {
        AFiles.clear();
        AMade = std::move(Listing.Made);
        const size_t Mark = Stack.size();
        for (TListedEntry &Entry : Listing.Entries) {
            if (Entry.Kind == TListedEntry::lekFile) {
                AFiles.push_back(std::move(Entry));
                continue;
            }
            Stack.push_back({AParent + Entry.Name + PathDelimiter, Entry.Kind == TListedEntry::lekLinkedFolder, {}});
        }
        std::reverse(Stack.begin() + qsizetype(Mark), Stack.end());
        if (Workers <= 0)
            return;
        for (size_t I = Mark; I < Stack.size(); ++I) {
            if (Stack[I].Linked)
                continue;
            if (!Ahead)
                Ahead.emplace(Lister, Workers, FFileKind == flkAllFiles);
            Stack[I].Slot = Ahead->Announce(Stack[I].Path);
        }
    };

    // A folder without an entry is not entered: what its listing holds is lost with it, and the folder's name in
    // the read-error list says so once.
    bool Listed = false;
    TFMInfo *const TopEntry = ListAndAdd({Top, false, {}}, Listed);
    if (Cancelled() || !TopEntry)
        return;
    if (Listed) {
        FPlanner.SetFolderListed(AIndex);
        Split(Top, TopFiles, TopMade);
    }
    while (!Stack.empty()) {
        if (Cancelled())
            return;
        const TPending Folder = std::move(Stack.back());
        Stack.pop_back();
        if (Folder.Linked) {
            AddSeen(Folder.Path, nullptr);
            continue;
        }
        TFMInfo *Entry = ListAndAdd(Folder, Listed);
        if (Cancelled())
            return;
        if (!Listed || !Entry)
            continue;
        Split(Folder.Path, Files, Made);
        AddFiles(Folder.Path, *Entry, Files, Made, NoFiles);
    }
    if (Cancelled())
        return;
    AddFiles(Top, *TopEntry, TopFiles, TopMade, NoFiles);
}

void TUpdater::AddFiles(const QString &AFolder, TFMInfo &AEntry, std::vector<TListedEntry> &AFiles,
                        std::vector<TMadeFile> &AMade, bool ANoFiles)
{
    if (ANoFiles)
        return;
    if (AMade.size() != AFiles.size() || FFileKind != flkAllFiles)
        AMade.clear();
    const size_t Count = AFiles.size();
    if (FFileKind == flkFirst10 && Count > CKind10)
        AFiles.resize(CKind10);
    else if (FFileKind == flkLast10) {
        if (Count > CKind10)
            AFiles.erase(AFiles.begin(), AFiles.end() - CKind10);
        std::reverse(AFiles.begin(), AFiles.end());
    }
    // The files of one listing have distinct names: into a folder entry that holds none yet they go without a
    // search.
    const bool Fresh = FTree.BeginListedFiles(AEntry, int(AFiles.size()));
    for (size_t I = 0; I < AFiles.size(); ++I) {
        const TListedEntry &File = AFiles[I];
        try {
            if (File.HasStat) {
                TMadeFile NotMade;
                FTree.AddListedFile(AEntry, AFolder, File, Fresh, AMade.empty() ? NotMade : AMade[I]);
            } else
                FTree.AddFile(AFolder + File.Name, ftFile);
        } catch (...) {
            if (IOReader)
                IOReader->AddException(AFolder + File.Name, std::current_exception());
        }
        if (Cancelled())
            return;
    }
}

// ---------------------------------------------------------------------------------------------------------------------

TPlanner::TPlanner() : FFolderLister(ListFolderEntries)
{
    if (ActionHandler)
        ActionHandler->AddReceiver(this);
}

TPlanner::~TPlanner()
{
    if (ActionHandler)
        ActionHandler->RemoveReceiver(this);
    if (FUpdater && FUpdater->isRunning()) {
        if (ActionStates)
            ActionStates->SetCancel(true);
        FUpdater->wait();
    }
}

void TPlanner::BookAddItems(const QStringList &ANameList)
{
    const QStringList Names = ANameList;
    std::lock_guard<std::mutex> Guard(*BookingLock);
    for (const QString &Name : Names)
        FBookedList.append(AddLongPathPrefix(Name));
    ActionStates->AddItems.MarkAsPlanned();
}

void TPlanner::OnStateChanged()
{
    const QString &Action = ActionStates->ActionToExecute();
    if (Action == ActionStates->CancelAddItems.Description())
        DoCancelAddItems();
    else if (Action == ActionStates->AddItems.Description())
        DoAddItems();
    else if (Action == ActionStates->ClearList.Description())
        DoClearList();
}

void TPlanner::DoCancelAddItems()
{
    ActionStates->CancelAddItems.MarkAsStarted();
    {
        std::lock_guard<std::mutex> Guard(*BookingLock);
        FBookedList.clear();
    }
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FCurrentFoldersToAdd.clear();
        FCurrentFilesToAdd.clear();
    }
    ActionStates->ClearList.MarkAsPlanned();
    ActionStates->UpdateFilter.MarkAsPlanned();
    ActionStates->CancelAddItems.MarkAsExecuted();
}

void TPlanner::DoAddItems()
{
    ActionStates->AddItems.MarkAsStarted();
    QStringList Booked;
    {
        std::lock_guard<std::mutex> Guard(*BookingLock);
        Booked.swap(FBookedList);
    }
    // The previous scan has marked its end already; let its thread finish before the next starts.
    if (FUpdater) {
        FUpdater->wait();
        FUpdater.reset();
    }
    QStringList Paths;
    for (const QString &Name : std::as_const(Booked)) {
        Paths.append(ExpandPath(RemoveLongPathPrefix(Name)));
        if (BookingSeam)
            BookingSeam(Paths.last());
    }
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FCurrentFoldersToAdd.clear();
        FCurrentFilesToAdd.clear();
        FBookedResults.clear();
        FFolderResults.clear();
        for (const QString &Path : std::as_const(Paths)) {
            TBookedResult Result;
            Result.Path = Path;
            switch (PathKind(Path, &Result.Error)) {
            case 2:
                // Whatever keeps the scan from listing it is named in the read-error list.
                Result.InReadErrors = true;
                FFolderResults.push_back(FBookedResults.size());
                FCurrentFoldersToAdd.append(Path);
                break;
            case 1:
                Result.Error = ENOTDIR;
                FCurrentFilesToAdd.append(Path);
                break;
            default:
                // Dropped: the window's folder list may hold folders that are gone since (a saved list), and the
                // read-error list does not name them. The result says why for a caller that names them itself.
                break;
            }
            FBookedResults.push_back(std::move(Result));
        }
    }
    SourceInfoRoot->Clear();
    FScanFailed = false;
    FUpdater = std::make_unique<TUpdater>(*this, *SourceInfoRoot);
    FUpdater->start(QThread::HighPriority);
}

void TPlanner::DoClearList()
{
    ActionStates->ClearList.MarkAsStarted();
    SourceInfoRoot->Clear();
    ActionStates->UpdateFilter.MarkAsPlanned();
    ActionStates->ClearList.MarkAsExecuted();
}

QStringList TPlanner::CurrentFoldersToAdd() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FCurrentFoldersToAdd;
}

QStringList TPlanner::CurrentFilesToAdd() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FCurrentFilesToAdd;
}

QStringList TPlanner::BookedList() const
{
    std::lock_guard<std::mutex> Guard(*BookingLock);
    return FBookedList;
}

void TPlanner::SetFileKindSource(std::function<TFileKind()> ASource) { FFileKindSource = std::move(ASource); }

void TPlanner::SetFolderLister(TFolderLister ALister, bool AConcurrent)
{
    FListerIsConcurrent = !ALister || AConcurrent;
    FFolderLister = ALister ? std::move(ALister) : TFolderLister(ListFolderEntries);
}

TFileKind TPlanner::ReadFileKind() const
{
    if (FFileKindSource)
        return FFileKindSource();
    return Profile ? Profile->FileKind() : flkAllFiles;
}

void TPlanner::SetFolderListed(int AIndex)
{
    std::lock_guard<std::mutex> Guard(FLock);
    if (AIndex < 0 || size_t(AIndex) >= FFolderResults.size())
        return;
    TBookedResult &Result = FBookedResults[FFolderResults[size_t(AIndex)]];
    Result.Listed = true;
    Result.InReadErrors = false;
}

std::vector<TBookedResult> TPlanner::BookedResults() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return FBookedResults;
}

int TPlanner::ListedBookedFolders() const
{
    std::lock_guard<std::mutex> Guard(FLock);
    return int(std::count_if(FBookedResults.begin(), FBookedResults.end(),
                             [](const TBookedResult &AResult) { return AResult.Listed; }));
}

bool TPlanner::IsScanning() const { return FUpdater && FUpdater->isRunning(); }

bool TPlanner::WaitForScan(unsigned long AMsecs) const { return !FUpdater || FUpdater->wait(QDeadlineTimer(AMsecs)); }

// ---------------------------------------------------------------------------------------------------------------------

void CreateBookingLock()
{
    if (!BookingLock)
        BookingLock = new std::mutex;
}

void FreeBookingLock()
{
    delete BookingLock;
    BookingLock = nullptr;
}

void CreateSourceInfoRoot()
{
    if (!SourceInfoRoot)
        SourceInfoRoot = new TSourceInfoRoot;
}

void FreeSourceInfoRoot()
{
    delete SourceInfoRoot;
    SourceInfoRoot = nullptr;
}

void CreatePlanner()
{
    if (!Planner)
        Planner = new TPlanner;
}

void FreePlanner()
{
    delete Planner;
    Planner = nullptr;
}
