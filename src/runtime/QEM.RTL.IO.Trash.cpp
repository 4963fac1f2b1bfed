#include "QEM.RTL.IO.Trash.h"

#include "QEM.RTL.IO.NativeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray CInfoSuffix = QByteArrayLiteral(".trashinfo");

// One trash: the folder that holds "files" and "info", and the top folder that the notes' paths are relative to
// (empty for the home trash, whose notes hold absolute paths).
struct TTrashFolder {
    QByteArray Root;
    QByteArray TopDir;
};

QByteArray Join(const QByteArray &AFolder, const QByteArray &AName)
{
    return AFolder.endsWith('/') ? AFolder + AName : AFolder + '/' + AName;
}

QByteArray NameOf(const QByteArray &APath) { return APath.mid(APath.lastIndexOf('/') + 1); }

// The mount point of the file system that holds APath (or, while it does not exist yet, its nearest existing
// folder).
QByteArray MountOf(QByteArray APath)
{
    struct stat St;
    while (APath.size() > 1 && ::stat(APath.constData(), &St) != 0)
        APath = ParentOf(APath);
    return QFile::encodeName(QStorageInfo(QFile::decodeName(APath)).rootPath());
}

// Makes a folder of the trash (owner only) unless one is there already.
int MakeFolder(const QByteArray &APath)
{
    if (::mkdir(APath.constData(), 0700) == 0)
        return 0;
    const int Error = errno;
    struct stat St;
    if (Error != EEXIST)
        return Error;
    if (::stat(APath.constData(), &St) != 0)
        return errno;
    return S_ISDIR(St.st_mode) ? 0 : ENOTDIR;
}

// Makes a folder with all its missing parents.
int MakePath(const QByteArray &APath)
{
    struct stat St;
    if (::stat(APath.constData(), &St) == 0)
        return S_ISDIR(St.st_mode) ? 0 : ENOTDIR;
    if (APath.size() > 1)
        if (const int Error = MakePath(ParentOf(APath)))
            return Error;
    return MakeFolder(APath);
}

// A folder of a top folder's trash is used only when it is a real folder that the user owns.
bool IsOwnFolder(const QByteArray &APath)
{
    struct stat St;
    return ::lstat(APath.constData(), &St) == 0 && S_ISDIR(St.st_mode) && St.st_uid == ::geteuid();
}

int MakeTopDirTrash(const QByteArray &ATop, QByteArray &ARoot)
{
    const QByteArray Uid = QByteArray::number(::geteuid());
    // A shared ".Trash" made by the administrator: a real folder with the sticky bit, each user's trash inside.
    const QByteArray Shared = Join(ATop, QByteArrayLiteral(".Trash"));
    struct stat St;
    if (::lstat(Shared.constData(), &St) == 0 && S_ISDIR(St.st_mode) && (St.st_mode & S_ISVTX)) {
        const QByteArray Own = Join(Shared, Uid);
        if (MakeFolder(Own) == 0 && IsOwnFolder(Own)) {
            ARoot = Own;
            return 0;
        }
    }
    const QByteArray Own = Join(ATop, QByteArrayLiteral(".Trash-") + Uid);
    if (const int Error = MakeFolder(Own))
        return Error;
    if (!IsOwnFolder(Own))
        return EACCES;
    ARoot = Own;
    return 0;
}

// The name a file takes in the trash: its own, or with a number before its extension when that is taken; short
// enough that its note's name fits the file system's limit ALimit.
QByteArray TrashName(const QByteArray &AName, int ANumber, qsizetype ALimit)
{
    const qsizetype Dot = AName.lastIndexOf('.');
    const QByteArray Stem = Dot > 0 ? AName.left(Dot) : AName;
    const QByteArray Extension = Dot > 0 ? AName.mid(Dot) : QByteArray();
    const QByteArray Count = ANumber > 1 ? '.' + QByteArray::number(ANumber) : QByteArray();
    const qsizetype Room = ALimit - CInfoSuffix.size() - Count.size() - Extension.size();
    if (Room <= 0) // an extension too long to keep
        return CutName(AName, ALimit - CInfoSuffix.size() - Count.size()) + Count;
    return CutName(Stem, Room) + Count + Extension;
}

QByteArray InfoText(const TTrashFolder &ATrash, const QByteArray &AFile)
{
    QByteArray Path = AFile;
    if (!ATrash.TopDir.isEmpty()) {
        // A top folder's trash notes the path below that folder, so the disk may be mounted elsewhere.
        const QByteArray Top = ATrash.TopDir.endsWith('/') ? ATrash.TopDir : ATrash.TopDir + '/';
        if (Path.startsWith(Top))
            Path = Path.mid(Top.size());
    }
    return QByteArrayLiteral("[Trash Info]\nPath=") + Path.toPercentEncoding("/") +
           QByteArrayLiteral("\nDeletionDate=") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
}

// Makes the folders "files" and "info" of the trash ATrash where they are missing.
int MakeTrashFolders(const TTrashFolder &ATrash)
{
    for (const char *Folder : {"files", "info"})
        if (const int Error = MakeFolder(Join(ATrash.Root, Folder)))
            return Error;
    return 0;
}

// The home trash, its folders made where they are missing.
int FindHomeTrash(TTrashFolder &ATrash)
{
    ATrash = TTrashFolder();
    const QByteArray Root = HomeTrashPath();
    if (Root.isEmpty())
        return ENOENT;
    if (const int Error = MakePath(ParentOf(Root)))
        return Error;
    if (const int Error = MakeFolder(Root))
        return Error;
    ATrash.Root = Root;
    return MakeTrashFolders(ATrash);
}

// The trash on AFile's own file system, its folders made where they are missing: the home trash where it lies on
// the same mount, else the trash at the mount's top folder.
int FindTrashFolder(const QByteArray &AFile, TTrashFolder &ATrash)
{
    ATrash = TTrashFolder();
    const QByteArray FileMount = MountOf(ParentOf(AFile));
    const QByteArray Home = HomeTrashPath();
    if (!Home.isEmpty() && MountOf(Home) == FileMount)
        return FindHomeTrash(ATrash);
    if (const int Error = MakeTopDirTrash(FileMount, ATrash.Root))
        return Error;
    ATrash.TopDir = FileMount;
    return MakeTrashFolders(ATrash);
}

// Claims a name in ATrash for AFile, from the number ANumber on: one that neither "files" nor "info" holds. The
// note is written and synced under it; on failure nothing of the note is left. ANumber is the next one to try
// afterwards.
int WriteTrashInfo(const TTrashFolder &ATrash, const QByteArray &AFile, int &ANumber, TTrashEntry &AEntry)
{
    const QByteArray Name = NameOf(AFile);
    const QByteArray Text = InfoText(ATrash, AFile);
    const qsizetype Limit = NameLimit(Join(ATrash.Root, "info"));
    for (; ANumber <= CFreeNameTries; ++ANumber) {
        const QByteArray InTrash = TrashName(Name, ANumber, Limit);
        const QByteArray FilesPath = Join(ATrash.Root, "files/" + InTrash);
        const QByteArray InfoPath = Join(ATrash.Root, "info/" + InTrash + CInfoSuffix);
        struct stat St;
        if (::lstat(FilesPath.constData(), &St) == 0)
            continue;
        if (errno != ENOENT)
            return errno;
        // Creating the note claims the name: two programs that trash at the same moment take two names.
        const int Fd = ::open(InfoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (Fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        int Error = WriteAll(Fd, Text.constData(), Text.size());
        if (!Error && ::fdatasync(Fd) != 0)
            Error = errno;
        if (::close(Fd) != 0 && !Error && errno != EINTR)
            Error = errno;
        if (Error) {
            ::unlink(InfoPath.constData());
            return Error;
        }
        AEntry.FilesPath = FilesPath;
        AEntry.InfoPath = InfoPath;
        ++ANumber;
        return 0;
    }
    return EEXIST;
}

void DropTrashInfo(const TTrashEntry &AEntry)
{
    if (!AEntry.InfoPath.isEmpty())
        ::unlink(AEntry.InfoPath.constData());
}

// What is known of the open file AFd: with AFresh asked of the file system itself, not taken from what the kernel
// keeps of it. Only the fields the copy needs are filled in.
int LookAt(int AFd, bool AFresh, struct stat &AStat)
{
    struct statx Found;
    const int Flags = AT_EMPTY_PATH | (AFresh ? AT_STATX_FORCE_SYNC : AT_STATX_SYNC_AS_STAT);
    if (::statx(AFd, "", Flags, STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_MTIME, &Found) != 0)
        return errno == ENOSYS && ::fstat(AFd, &AStat) == 0 ? 0 : errno;
    AStat.st_mode = Found.stx_mode;
    AStat.st_uid = Found.stx_uid;
    AStat.st_size = off_t(Found.stx_size);
    AStat.st_mtim.tv_sec = Found.stx_mtime.tv_sec;
    AStat.st_mtim.tv_nsec = Found.stx_mtime.tv_nsec;
    return 0;
}

bool SameTime(const struct timespec &A, const struct timespec &B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// A descriptor that is closed with the object.
class TDescriptor final {
public:
    explicit TDescriptor(int AFd = -1) : FFd(AFd) {}
    ~TDescriptor() { Reset(); }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    int Get() const { return FFd; }
    void Reset(int AFd = -1)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = AFd;
    }

private:
    int FFd;
};

// Copies the regular file open as AIn into AOut, as it is now: to its very end, and only while it does not change.
// Where one file may be reached by several names, each with a cache of its own (AFresh: FUSE, SMB), the copy asks the
// file system what the file is and reads around the kernel's page cache, since that cache may hold what another
// spelling of the name last saw, of another size too. The copy counts only when it is as long as the file is at its
// end, and the file's modification time did not change meanwhile: else EBUSY. ASource receives what the file is at
// its end.
int CopyContent(int AIn, bool AFresh, int AOut, struct stat &ASource)
{
    struct stat Start;
    if (const int Error = LookAt(AIn, AFresh, Start))
        return Error;
    const QByteArray Reopen = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(AIn);
    TDescriptor Reader;
    // Around the cache: the file opened anew with O_DIRECT, or where the file system refuses that, its cached pages
    // dropped and the file opened anew (which makes FUSE look at it again), or read as it is open where it cannot be
    // opened anew. Answers whether the reads go around the page cache.
    const auto ReadAround = [&](bool ADirect) {
        if (!ADirect)
            ::posix_fadvise(AIn, 0, 0, POSIX_FADV_DONTNEED);
        Reader.Reset(::open(Reopen.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (ADirect ? O_DIRECT : 0)));
        return ADirect && Reader.Get() >= 0;
    };
    bool Direct = AFresh && (ReadAround(true) || ReadAround(false));
    const auto Reading = [&] { return Reader.Get() >= 0 ? Reader.Get() : AIn; };
    // Aligned, as reads around the page cache may need.
    constexpr size_t CAlign = 4096;
    constexpr size_t CChunk = 256 * 1024;
    const std::unique_ptr<char, decltype(&std::free)> Buffer(static_cast<char *>(std::aligned_alloc(CAlign, CChunk)),
                                                             &std::free);
    if (!Buffer)
        return ENOMEM;
    int Fd = Reading();
    off_t Copied = 0;
    off_t EndReadAt = -1;
    for (;;) {
        const ssize_t Read = ::pread(Fd, Buffer.get(), CChunk, Copied);
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0 && errno == EINVAL && Direct) {
            // O_DIRECT taken at the open but not for this read (an offset or length the file system cannot serve).
            Direct = ReadAround(false);
            Fd = Reading();
            continue;
        }
        if (Read < 0)
            return errno;
        if (Read > 0) {
            if (const int Error = WriteAll(AOut, Buffer.get(), Read))
                return Error;
            Copied += Read;
            continue;
        }
        // The end as this read sees it: the file may be longer than the kernel knew when the read began.
        struct stat End;
        if (const int Error = LookAt(AIn, AFresh, End))
            return Error;
        if (!SameTime(End.st_mtim, Start.st_mtim))
            return EBUSY;
        // Read on, once for each end: a file that keeps saying it is longer than what can be read of it is not
        // copied.
        if (End.st_size > Copied && EndReadAt != Copied) {
            EndReadAt = Copied;
            continue;
        }
        if (End.st_size != Copied)
            return EBUSY;
        ASource = End;
        return 0;
    }
}

// Copies the file or link AFile, the one ASeen describes, into AFolder under a hidden name (ACopy): its bytes, synced
// before anything names it, and its permissions and times where the file system takes them (FAT through FUSE takes
// neither; the bytes are what counts). A file of another user's loses its set-user-ID and set-group-ID bits: a copy
// is the user's own, and would let anyone run that program with the user's rights. ACopied receives what the copy
// is, and ASeen the size and modification time the file had as it was copied. On failure nothing of the copy is left.
int CopyIntoTrash(const QByteArray &AFile, struct stat &ASeen, const QByteArray &AFolder, QByteArray &ACopy,
                  struct stat &ACopied)
{
    const QByteArray Model = Join(AFolder, NameOf(AFile));
    struct stat &Copy = ACopied;
    if (S_ISLNK(ASeen.st_mode)) {
        // A link goes as a link: a new one that leads where the old one leads.
        const struct timespec Times[2] = {ASeen.st_atim, ASeen.st_mtim};
        QByteArray Target(qsizetype(ASeen.st_size) + 1, Qt::Uninitialized);
        const ssize_t Length = ::readlink(AFile.constData(), Target.data(), size_t(Target.size()));
        if (Length < 0)
            return errno;
        if (Length >= Target.size())
            return ENOENT; // another link took its place since it was looked at
        Target.truncate(Length);
        if (const int Error = ClaimWorkName(
                Model,
                [&Target](const QByteArray &AName) {
                    return ::symlink(Target.constData(), AName.constData()) == 0 ? 0 : errno;
                },
                ACopy))
            return Error;
        NativeCalls().SetTimes(-1, ACopy.constData(), Times);
        const int Error = ::lstat(ACopy.constData(), &Copy) != 0 ? errno : S_ISLNK(Copy.st_mode) ? 0 : EIO;
        if (Error) {
            ::unlink(ACopy.constData());
            ACopy.clear();
            return Error;
        }
        return 0;
    }
    // Read through a descriptor of the very file seen at the target, never one that took its name since.
    const TDescriptor In(::open(AFile.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (In.Get() < 0)
        return errno == ELOOP ? ENOENT : errno;
    struct stat Source;
    if (::fstat(In.Get(), &Source) != 0 || !SameFile(Source, ASeen) || !S_ISREG(Source.st_mode))
        return ENOENT;
    int Out = -1;
    int Error = ClaimWorkName(
        Model,
        [&Out](const QByteArray &AName) {
            Out = ::open(AName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return Out < 0 ? errno : 0;
        },
        ACopy);
    struct stat Now = Source;
    if (!Error)
        Error = CopyContent(In.Get(), NumbersFollowPaths(In.Get()), Out, Now);
    if (!Error) {
        // Owner and rights from the one look that the copy was checked against.
        const mode_t Keep = Now.st_uid == ::geteuid() ? 07777 : 07777 & ~mode_t(S_ISUID | S_ISGID);
        const struct timespec Times[2] = {ASeen.st_atim, Now.st_mtim};
        NativeCalls().Fchmod(Out, Now.st_mode & Keep);
        NativeCalls().SetTimes(Out, nullptr, Times);
        if (::fsync(Out) != 0 || ::fstat(Out, &Copy) != 0)
            Error = errno;
    }
    if (Out >= 0 && ::close(Out) != 0 && !Error && errno != EINTR)
        Error = errno;
    if (Error) {
        if (!ACopy.isEmpty())
            ::unlink(ACopy.constData());
        ACopy.clear();
        return Error;
    }
    ASeen.st_size = Now.st_size;
    ASeen.st_mtim = Now.st_mtim;
    return 0;
}

// Puts AFile into the trash as the file of AOrigin: the note names AOrigin, and the name in the trash is AOrigin's.
int TrashFile(const QByteArray &AFile, const QByteArray &AOrigin, bool AKeep, TTrashEntry &AEntry,
              const TTrashStepHook &AHook, const struct stat *ASeen)
{
    AEntry = TTrashEntry();
    const auto Ask = [&AHook](TTrashStep AStep) { return AHook ? AHook(AStep) : 0; };
    TNativeCalls &Calls = NativeCalls();
    struct stat Seen;
    if (ASeen)
        Seen = *ASeen;
    else if (const int Error = Calls.Lstat(AFile.constData(), Seen))
        return Error;
    // Only a file or a link can be copied, into a trash on another file system or where there are no hard links.
    const bool Copyable = S_ISREG(Seen.st_mode) || S_ISLNK(Seen.st_mode);
    TTrashFolder Trash;
    TTrashedHow How = AKeep ? thLinked : thMoved;
    // Where the trash of the file's own file system cannot serve (a mount top that the user may not write to, or a
    // trash reached across file systems, as from a btrfs subvolume), the home trash takes a copy: a file that is to
    // stay stays, and one that is to go goes once its copy is in the trash.
    bool Across = false;
    const auto GoAcross = [&](int AError) {
        Across = true;
        How = AKeep ? thCopied : thCopiedAway;
        return Copyable ? FindHomeTrash(Trash) : AError;
    };
    int Error = Ask(tsNote);
    if (!Error)
        if (const int Refused = FindTrashFolder(AFile, Trash))
            Error = GoAcross(Refused);
    QByteArray Copy; // the copy's hidden name until it takes its name in the trash
    struct stat Copied = {};
    for (int Number = 1; !Error;) {
        TTrashEntry Entry;
        Entry.Origin = AOrigin;
        if ((Error = WriteTrashInfo(Trash, AOrigin, Number, Entry)))
            break;
        if (How == thLinked || How == thMoved)
            Error = Ask(tsFile);
        if (How == thLinked) {
            if (!Error)
                Error = LinkNoReplace(AFile, Entry.FilesPath);
            // A file system without hard links: a file or link that is to stay is copied into the trash, so that
            // its place is never empty. (Anything else is moved.)
            if (HardLinksRefused(Error)) {
                How = Copyable ? thCopied : thMoved;
                Error = 0;
            }
        }
        if (!Error && How == thMoved)
            Error = RenameNoReplace(AFile, Entry.FilesPath);
        if (Error == EXDEV && !Across) {
            DropTrashInfo(Entry);
            Error = GoAcross(Error);
            Number = 1;
            continue;
        }
        const bool Copying = How == thCopied || How == thCopiedAway;
        if (Copying && Copy.isEmpty() && !Error) {
            Error = Ask(tsCopy);
            if (!Error)
                Error = CopyIntoTrash(AFile, Seen, Join(Trash.Root, "files"), Copy, Copied);
        }
        if (Copying && !Error)
            Error = RenameNoReplace(Copy, Entry.FilesPath);
        if (!Error && How == thCopiedAway) {
            // The file leaves its place only while it is still the one copied.
            struct stat Now;
            Error = Calls.Lstat(AFile.constData(), Now);
            if (!Error && !SameFile(Now, Seen))
                Error = ENOENT;
            if (!Error)
                Error = Calls.Unlink(AFile.constData());
            if (Error) {
                Calls.Unlink(Entry.FilesPath.constData());
                Copy.clear();
                DropTrashInfo(Entry);
                return Error;
            }
        }
        Entry.How = How;
        if (!Error) {
            if (Copying) {
                Entry.Trashed = Seen;
                Entry.CopyDevice = Copied.st_dev;
                Entry.CopyInode = Copied.st_ino;
                Copy.clear();
            } else if (Calls.Lstat(Entry.FilesPath.constData(), Entry.Trashed) != 0) {
                Entry.Trashed = Seen;
            }
            AEntry = Entry;
            return 0;
        }
        DropTrashInfo(Entry);
        // Another program put a file under that name meanwhile: the next name.
        if (Error == EEXIST || Error == ENOTEMPTY)
            Error = 0;
    }
    if (!Copy.isEmpty())
        ::unlink(Copy.constData());
    return Error;
}

} // namespace

QByteArray HomeTrashPath()
{
    const auto Clean = [](const QByteArray &APath) {
        return QFile::encodeName(QDir::cleanPath(QFile::decodeName(APath)));
    };
    const QByteArray DataHome = qgetenv("XDG_DATA_HOME");
    if (DataHome.startsWith('/'))
        return Clean(DataHome + "/Trash");
    const QByteArray Home = qgetenv("HOME");
    if (Home.startsWith('/'))
        return Clean(Home + "/.local/share/Trash");
    const QByteArray Own = PasswordDatabaseHome();
    return Own.isEmpty() ? QByteArray() : Clean(Own + "/.local/share/Trash");
}

int PutIntoTrash(const QByteArray &AFile, bool AKeep, TTrashEntry &AEntry, const TTrashStepHook &AHook,
                 const struct stat *ASeen)
{
    return TrashFile(AFile, AFile, AKeep, AEntry, AHook, ASeen);
}

int PutIntoTrashAs(const QByteArray &AFile, const QByteArray &AOrigin, TTrashEntry &AEntry)
{
    return TrashFile(AFile, AOrigin, false, AEntry, {}, nullptr);
}

void TakeBackFromTrash(TTrashEntry &AEntry)
{
    if (AEntry.IsEmpty())
        return;
    TNativeCalls &Calls = NativeCalls();
    switch (AEntry.How) {
    case thLinked:
    case thCopied: {
        // A link or copy goes only while the file it stands for is still at its place: one that has been replaced
        // since is kept in the trash.
        struct stat AtOrigin, InTrash;
        if (Calls.Lstat(AEntry.Origin.constData(), AtOrigin) != 0 || !AEntry.IsTrashedFile(AtOrigin) ||
            Calls.Lstat(AEntry.FilesPath.constData(), InTrash) != 0)
            break;
        const bool Ours = AEntry.How == thLinked
                              ? SameFile(AtOrigin, InTrash)
                              : InTrash.st_dev == AEntry.CopyDevice && InTrash.st_ino == AEntry.CopyInode;
        if (Ours) {
            Calls.Unlink(AEntry.FilesPath.constData());
            DropTrashInfo(AEntry);
        }
        break;
    }
    case thMoved:
        if (RenameNoReplace(AEntry.FilesPath, AEntry.Origin) == 0)
            DropTrashInfo(AEntry);
        break;
    case thCopiedAway:
        // Only a copy is left, on another file system than the file's place: it stays in the trash.
        break;
    }
    AEntry = TTrashEntry();
}
