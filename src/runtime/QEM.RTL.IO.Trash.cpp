#include "QEM.RTL.IO.Trash.h"

#include "QEM.RTL.IO.NativeFiles.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// The trash that takes AFile, its folders made where they are missing.
int FindTrashFolder(const QByteArray &AFile, TTrashFolder &ATrash)
{
    ATrash = TTrashFolder();
    const QByteArray FileMount = MountOf(ParentOf(AFile));
    const QByteArray DataHome =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!DataHome.isEmpty() && MountOf(Join(DataHome, QByteArrayLiteral("Trash"))) == FileMount) {
        const QByteArray Root = Join(DataHome, QByteArrayLiteral("Trash"));
        if (const int Error = MakePath(DataHome))
            return Error;
        if (const int Error = MakeFolder(Root))
            return Error;
        ATrash.Root = Root;
    } else if (const int Error = MakeTopDirTrash(FileMount, ATrash.Root)) {
        return Error;
    } else {
        ATrash.TopDir = FileMount;
    }
    for (const char *Folder : {"files", "info"})
        if (const int Error = MakeFolder(Join(ATrash.Root, Folder)))
            return Error;
    return 0;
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

// Copies the file or link AFile, the one ASeen describes, into AFolder under a hidden name (ACopy): its bytes, synced
// before anything names it, and its permissions and times where the file system takes them (FAT through FUSE takes
// neither; the bytes are what counts). ACopied receives what the copy is. On failure nothing of the copy is left.
int CopyIntoTrash(const QByteArray &AFile, const struct stat &ASeen, const QByteArray &AFolder, QByteArray &ACopy,
                  struct stat &ACopied)
{
    const QByteArray Model = Join(AFolder, NameOf(AFile));
    const struct timespec Times[2] = {ASeen.st_atim, ASeen.st_mtim};
    struct stat &Copy = ACopied;
    if (S_ISLNK(ASeen.st_mode)) {
        // A link goes as a link: a new one that leads where the old one leads.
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
    } else {
        // Read through a descriptor of the very file seen at the target, never one that took its name since.
        const int In = ::open(AFile.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (In < 0)
            return errno == ELOOP ? ENOENT : errno;
        struct stat Source;
        if (::fstat(In, &Source) != 0 || !SameFile(Source, ASeen)) {
            ::close(In);
            return ENOENT;
        }
        int Out = -1;
        int Error = ClaimWorkName(
            Model,
            [&Out](const QByteArray &AName) {
                Out = ::open(AName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                return Out < 0 ? errno : 0;
            },
            ACopy);
        QByteArray Buffer(64 * 1024, Qt::Uninitialized);
        while (!Error) {
            const ssize_t Read = ::read(In, Buffer.data(), size_t(Buffer.size()));
            if (Read < 0 && errno == EINTR)
                continue;
            if (Read <= 0) {
                Error = Read < 0 ? errno : 0;
                break;
            }
            Error = WriteAll(Out, Buffer.constData(), Read);
        }
        ::close(In);
        if (!Error) {
            NativeCalls().Fchmod(Out, Source.st_mode & 07777);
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
    }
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
    TTrashFolder Trash;
    int Error = Ask(tsNote);
    if (!Error)
        Error = FindTrashFolder(AFile, Trash);
    TTrashedHow How = AKeep ? thLinked : thMoved;
    QByteArray Copy; // the copy's hidden name until it takes its name in the trash
    struct stat Copied = {};
    for (int Number = 1; !Error;) {
        TTrashEntry Entry;
        Entry.Origin = AOrigin;
        if ((Error = WriteTrashInfo(Trash, AOrigin, Number, Entry)))
            break;
        if (How != thCopied)
            Error = Ask(tsFile);
        if (How == thLinked) {
            if (!Error)
                Error = LinkNoReplace(AFile, Entry.FilesPath);
            // A file system without hard links: a file or link that is to stay is copied into the trash, so that
            // its place is never empty. (Anything else is moved.)
            if (HardLinksRefused(Error)) {
                How = S_ISREG(Seen.st_mode) || S_ISLNK(Seen.st_mode) ? thCopied : thMoved;
                Error = 0;
            }
        }
        if (How == thCopied && Copy.isEmpty() && !Error) {
            Error = Ask(tsCopy);
            if (!Error)
                Error = CopyIntoTrash(AFile, Seen, Join(Trash.Root, "files"), Copy, Copied);
        }
        Entry.How = How;
        if (!Error && How != thLinked)
            Error = RenameNoReplace(How == thCopied ? Copy : AFile, Entry.FilesPath);
        if (!Error) {
            if (How == thCopied) {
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
    }
    AEntry = TTrashEntry();
}
