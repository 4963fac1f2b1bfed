#include "QEM.RTL.IO.NativeFiles.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

int Answer(int AResult) { return AResult == 0 ? 0 : errno; }

TNativeCalls &SystemCalls()
{
    static TNativeCalls Calls;
    return Calls;
}

std::atomic<TNativeCalls *> CurrentCalls{nullptr};

} // namespace

// ---- the system calls ----------------------------------------------------------------------------------------

TNativeCalls::~TNativeCalls() = default;

int TNativeCalls::RenameNoReplaceFlag(const char *AFrom, const char *ATo)
{
    return Answer(::renameat2(AT_FDCWD, AFrom, AT_FDCWD, ATo, RENAME_NOREPLACE));
}

int TNativeCalls::Rename(const char *AFrom, const char *ATo) { return Answer(::rename(AFrom, ATo)); }

int TNativeCalls::Exchange(const char *AOne, const char *AOther)
{
    return Answer(::renameat2(AT_FDCWD, AOne, AT_FDCWD, AOther, RENAME_EXCHANGE));
}

int TNativeCalls::Link(const char *AFrom, const char *ATo)
{
    return Answer(::linkat(AT_FDCWD, AFrom, AT_FDCWD, ATo, 0));
}

int TNativeCalls::LinkUnnamed(int AFd, const char *ATo)
{
    // A file without a name is reached through its descriptor's entry in /proc.
    const QByteArray Source = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(AFd);
    return Answer(::linkat(AT_FDCWD, Source.constData(), AT_FDCWD, ATo, AT_SYMLINK_FOLLOW));
}

int TNativeCalls::Lstat(const char *APath, struct stat &AStat) { return Answer(::lstat(APath, &AStat)); }

int TNativeCalls::Unlink(const char *APath) { return Answer(::unlink(APath)); }

int TNativeCalls::OpenUnnamed(const char *AFolder, mode_t AMode, int &AFd)
{
    AFd = ::open(AFolder, O_TMPFILE | O_WRONLY | O_CLOEXEC, AMode);
    return AFd < 0 ? errno : 0;
}

int TNativeCalls::Fchmod(int AFd, mode_t AMode) { return Answer(::fchmod(AFd, AMode)); }

int TNativeCalls::SetTimes(int AFd, const char *APath, const struct timespec ATimes[2])
{
    return Answer(AFd >= 0 ? ::futimens(AFd, ATimes) : ::utimensat(AT_FDCWD, APath, ATimes, AT_SYMLINK_NOFOLLOW));
}

int TNativeCalls::Flock(int AFd, int AOperation) { return Answer(::flock(AFd, AOperation)); }

TNativeCalls &NativeCalls()
{
    TNativeCalls *Calls = CurrentCalls.load();
    return Calls ? *Calls : SystemCalls();
}

TNativeCallsOverride::TNativeCallsOverride(TNativeCalls &ACalls) : FPrevious(CurrentCalls.exchange(&ACalls)) {}

TNativeCallsOverride::~TNativeCallsOverride() { CurrentCalls.store(FPrevious); }

// ---- file systems and the user ------------------------------------------------------------------------------

bool NumbersFollowPaths(int AFd)
{
    // fuse and fuseblk, cifs and smb2.
    struct statfs FileSystem;
    if (::fstatfs(AFd, &FileSystem) != 0)
        return false;
    const auto Type = quint32(FileSystem.f_type);
    return Type == 0x65735546u || Type == 0xFF534D42u || Type == 0xFE534D42u;
}

namespace {

std::optional<QByteArray> &HomeOverride()
{
    static std::optional<QByteArray> Home;
    return Home;
}

} // namespace

QByteArray PasswordDatabaseHome()
{
    if (HomeOverride())
        return *HomeOverride();
    const long Suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray Buffer(Suggested > 0 ? Suggested : 16384, Qt::Uninitialized);
    struct passwd Entry;
    struct passwd *Found = nullptr;
    int Error;
    while ((Error = ::getpwuid_r(::geteuid(), &Entry, Buffer.data(), size_t(Buffer.size()), &Found)) == ERANGE &&
           Buffer.size() < 1024 * 1024)
        Buffer.resize(Buffer.size() * 2);
    if (Error != 0 || !Found || !Found->pw_dir || Found->pw_dir[0] != '/')
        return QByteArray();
    QByteArray Home(Found->pw_dir);
    while (Home.size() > 1 && Home.endsWith('/'))
        Home.chop(1);
    return Home;
}

TPasswordDatabaseHomeOverride::TPasswordDatabaseHomeOverride(const QByteArray &AHome) : FPrevious(HomeOverride())
{
    HomeOverride() = AHome;
}

TPasswordDatabaseHomeOverride::~TPasswordDatabaseHomeOverride() { HomeOverride() = FPrevious; }

// ---- paths and names -----------------------------------------------------------------------------------------

QByteArray ParentOf(const QByteArray &APath)
{
    const qsizetype Slash = APath.lastIndexOf('/');
    if (Slash < 0)
        return QByteArrayLiteral(".");
    return Slash == 0 ? QByteArrayLiteral("/") : APath.left(Slash);
}

int WriteAll(int AFd, const char *AData, qint64 ASize)
{
    for (qint64 Done = 0; Done < ASize;) {
        const ssize_t Written = ::write(AFd, AData + Done, size_t(ASize - Done));
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        Done += Written;
    }
    return 0;
}

qsizetype NameLimit(const QByteArray &AFolder)
{
    const long Limit = ::pathconf(AFolder.constData(), _PC_NAME_MAX);
    return Limit > 0 ? qsizetype(Limit) : qsizetype(NAME_MAX);
}

QByteArray CutName(const QByteArray &AName, qsizetype AMax)
{
    if (AName.size() <= AMax)
        return AName;
    const auto IsContinuation = [](char AByte) { return (uchar(AByte) & 0xC0) == 0x80; };
    qsizetype Size = std::max<qsizetype>(AMax, 0);
    // A cut before a continuation byte falls inside a character: back to that character's first byte.
    while (Size > 0 && IsContinuation(AName[Size]))
        --Size;
    return AName.left(Size);
}

bool SameFile(const struct stat &A, const struct stat &B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

// ---- names that replace nothing ------------------------------------------------------------------------------

// The kernel refuses rename flags for FUSE servers of the older protocol and for NFS, 9p and ecryptfs.
bool RenameFlagsRefused(int AError) { return AError == EINVAL || AError == ENOSYS || AError == EOPNOTSUPP; }

bool HardLinksRefused(int AError) { return AError == EPERM || AError == EOPNOTSUPP || AError == ENOSYS; }

namespace {

// Whether the name APath is free; 0 when it is, EEXIST when something stands there, else the error of the look.
int NameFree(TNativeCalls &ACalls, const QByteArray &APath)
{
    struct stat St;
    const int Error = ACalls.Lstat(APath.constData(), St);
    return Error == ENOENT ? 0 : Error == 0 ? EEXIST : Error;
}

// A link that answered EEXIST although the name was free just before: NFS sends a request again after the first
// one worked, and then answers that the name exists. The link is ours when the name holds AFile.
int LinkAnsweredTaken(TNativeCalls &ACalls, const struct stat &AFile, const QByteArray &ATo)
{
    struct stat To;
    return ACalls.Lstat(ATo.constData(), To) == 0 && SameFile(AFile, To) ? 0 : EEXIST;
}

} // namespace

int LinkNoReplace(const QByteArray &AFrom, const QByteArray &ATo)
{
    TNativeCalls &Calls = NativeCalls();
    if (const int Error = NameFree(Calls, ATo))
        return Error;
    const int Error = Calls.Link(AFrom.constData(), ATo.constData());
    if (Error != EEXIST)
        return Error;
    struct stat From;
    return Calls.Lstat(AFrom.constData(), From) == 0 ? LinkAnsweredTaken(Calls, From, ATo) : EEXIST;
}

int LinkUnnamedNoReplace(int AFd, const QByteArray &ATo)
{
    TNativeCalls &Calls = NativeCalls();
    if (const int Error = NameFree(Calls, ATo))
        return Error;
    const int Error = Calls.LinkUnnamed(AFd, ATo.constData());
    if (Error != EEXIST)
        return Error;
    struct stat From;
    return ::fstat(AFd, &From) == 0 ? LinkAnsweredTaken(Calls, From, ATo) : EEXIST;
}

int RenameNoReplace(const QByteArray &AFrom, const QByteArray &ATo)
{
    TNativeCalls &Calls = NativeCalls();
    int Error = Calls.RenameNoReplaceFlag(AFrom.constData(), ATo.constData());
    if (!RenameFlagsRefused(Error))
        return Error;
    // A hard link refuses a name that is taken; the old name goes once the new one holds the file.
    Error = LinkNoReplace(AFrom, ATo);
    if (!Error) {
        Error = Calls.Unlink(AFrom.constData());
        if (!Error)
            return 0;
        // The answer may be wrong: NFS answers ENOENT to an unlink it sends again after the first one worked, and
        // sshfs EIO when the reply is lost. The old name is looked at: gone means the move is done. The new name is
        // taken back only while both names still hold the one file, so that the file always keeps a name.
        struct stat From, To;
        const int Look = Calls.Lstat(AFrom.constData(), From);
        if (Look == ENOENT)
            return 0;
        if (Look == 0 && Calls.Lstat(ATo.constData(), To) == 0 && SameFile(From, To))
            Calls.Unlink(ATo.constData());
        return Error;
    }
    if (!HardLinksRefused(Error))
        return Error;
    // Neither the flag nor hard links (vfat, exFAT, some FUSE servers): the name is looked at, then the file is
    // renamed to it. A file that another program puts under that name between the two calls is replaced; such a
    // file system offers no way to prevent that. (Exports of this program to one name take turns, so they cannot
    // meet here.)
    if ((Error = NameFree(Calls, ATo)))
        return Error;
    return Calls.Rename(AFrom.constData(), ATo.constData());
}

int ClaimWorkName(const QByteArray &APath, const std::function<int(const QByteArray &)> &AClaim, QByteArray &AName)
{
    static std::atomic<quint64> Count{0};
    const qsizetype Slash = APath.lastIndexOf('/');
    const QByteArray Folder = APath.left(Slash + 1);
    const QByteArray Name = APath.mid(Slash + 1);
    const qsizetype Limit = NameLimit(Folder.isEmpty() ? QByteArrayLiteral(".") : Folder);
    const QByteArray Tag =
        QByteArrayLiteral(".quillon-") + QByteArray::number(QCoreApplication::applicationPid()) + '-';
    for (int Try = 0; Try < CFreeNameTries; ++Try) {
        const QByteArray Suffix = Tag + QByteArray::number(++Count);
        const QByteArray Candidate = Folder + '.' + CutName(Name, Limit - 1 - Suffix.size()) + Suffix;
        const int Error = AClaim(Candidate);
        if (Error != EEXIST) {
            if (!Error)
                AName = Candidate;
            return Error;
        }
    }
    return EEXIST;
}
