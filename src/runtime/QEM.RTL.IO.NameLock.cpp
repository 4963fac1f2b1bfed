#include "QEM.RTL.IO.NameLock.h"

#include "QEM.RTL.IO.NativeFiles.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

TNameLockSettings &CurrentSettings()
{
    static TNameLockSettings Settings;
    return Settings;
}

// How often a lock that another process holds is tried again.
constexpr std::chrono::milliseconds CPollInterval(10);

// Opens the folder AFolder into AFd (O_PATH needs no right to read it) and names the lock file for it. The key is
// read through that descriptor, so both answers are of the same folder, and the descriptor keeps the folder's number
// for as long as it is open.
int OpenKeyFolder(const QByteArray &AFolder, int &AFd, QByteArray &AName)
{
    AFd = ::open(AFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (AFd < 0)
        return errno;
    struct stat Folder;
    if (::fstat(AFd, &Folder) != 0)
        return errno;
    // On FUSE and SMB a folder's number belongs to the path that leads there: the key is the mount alone.
    const QByteArray Device = QByteArray::number(quint64(Folder.st_dev), 16);
    AName = NumbersFollowPaths(AFd) ? QByteArrayLiteral("mount-") + Device
                                    : Device + '-' + QByteArray::number(quint64(Folder.st_ino), 16);
    AName += QByteArrayLiteral(".lock");
    return 0;
}

// Makes the folder APath, and its missing parents, for the user alone.
int MakeFolders(const QByteArray &APath)
{
    if (::mkdir(APath.constData(), 0700) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const qsizetype Slash = APath.lastIndexOf('/');
    if (Slash <= 0)
        return ENOENT;
    if (const int Error = MakeFolders(APath.left(Slash)))
        return Error;
    return ::mkdir(APath.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Opens the lock file AName in the place APlace: the place must be a real folder of the user's own that no one else
// may enter, list or change, and the lock file a regular file of the user's own, or another user could hand out or
// withhold every turn. AFile is the lock file's status; -1 with ARefusal telling why when the place does not serve.
int OpenLockFile(const QByteArray &APlace, const QByteArray &AName, struct stat &AFile, TNameLock::TRefusal &ARefusal)
{
    const auto Refuse = [&ARefusal](const QByteArray &APath, TNameLock::TRefusalKind AKind, int AError = 0) {
        ARefusal = {APath, AKind, AError};
        return -1;
    };
    if (const int Error = MakeFolders(APlace))
        return Refuse(APlace, TNameLock::rkSystemError, Error);
    // Checked on the open folder itself, and the file opened in it, so that nothing can be swapped in between.
    const int Folder = ::open(APlace.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Folder < 0)
        return errno == ELOOP || errno == ENOTDIR ? Refuse(APlace, TNameLock::rkNotPrivateFolder)
                                                  : Refuse(APlace, TNameLock::rkSystemError, errno);
    struct stat St;
    if (::fstat(Folder, &St) != 0 || !S_ISDIR(St.st_mode) || St.st_uid != ::geteuid() || (St.st_mode & 077) != 0) {
        ::close(Folder);
        return Refuse(APlace, TNameLock::rkNotPrivateFolder);
    }
    const QByteArray Path = APlace + '/' + AName;
    const int Fd = ::openat(Folder, AName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int Error = errno;
    ::close(Folder);
    if (Fd < 0)
        return Error == ELOOP ? Refuse(Path, TNameLock::rkNotOwnFile) : Refuse(Path, TNameLock::rkSystemError, Error);
    if (::fstat(Fd, &AFile) != 0 || !S_ISREG(AFile.st_mode) || AFile.st_uid != ::geteuid()) {
        ::close(Fd);
        return Refuse(Path, TNameLock::rkNotOwnFile);
    }
    return Fd;
}

} // namespace

QByteArrayList DefaultNameLockPlaces()
{
    QByteArrayList Places{QByteArrayLiteral("/tmp/quillon-") + QByteArray::number(::geteuid())};
    const QByteArray Home = PasswordDatabaseHome();
    if (!Home.isEmpty())
        Places << (Home == "/" ? QByteArray() : Home) + QByteArrayLiteral("/.cache/quillon/locks");
    return Places;
}

const TNameLockSettings &NameLockSettings() { return CurrentSettings(); }

TNameLockSettingsOverride::TNameLockSettingsOverride(const TNameLockSettings &ASettings) : FPrevious(CurrentSettings())
{
    CurrentSettings() = ASettings;
}

TNameLockSettingsOverride::~TNameLockSettingsOverride() { CurrentSettings() = FPrevious; }

TNameLock::~TNameLock() { Release(); }

void TNameLock::Release()
{
    // Closing a descriptor gives its flock up; the files stay for the next process. The folder goes last, so that
    // it keeps its number for as long as any lock of its key is held.
    for (const int Fd : std::as_const(FFds))
        ::close(Fd);
    FFds.clear();
    if (FFolder >= 0)
        ::close(FFolder);
    FFolder = -1;
}

TNameLock::TResult TNameLock::Take(const QByteArray &AFolder, const std::function<void()> &AWaiting)
{
    Release();
    FPaths.clear();
    FRefusals.clear();
    QByteArray Name;
    if (const int Error = OpenKeyFolder(AFolder, FFolder, Name)) {
        FRefusals.append({AFolder, rkSystemError, Error});
        Release();
        return nlUnavailable;
    }
    const TNameLockSettings &Settings = NameLockSettings();
    // Fixed for the whole turn and locked in this order by every run, never going back to a place passed over, so that
    // no two runs wait for each other.
    const QByteArrayList Places = Settings.Places.isEmpty() ? DefaultNameLockPlaces() : Settings.Places;
    // The locks taken so far, with their files: they become the turn's once every place had its chance.
    QList<int> Fds;
    QList<struct stat> Files;
    const auto GiveUp = [this, &Fds](TResult AResult) {
        for (const int Fd : std::as_const(Fds))
            ::close(Fd);
        Release();
        return AResult;
    };
    // One wait, and one notice, for all places together. Polled, never blocking: the caller may be the main thread,
    // and a stopped process must not hold others for ever.
    QElapsedTimer Waited;
    Waited.start();
    bool Told = false;
    for (const QByteArray &Place : Places) {
        TRefusal Refusal;
        struct stat File;
        const int Fd = OpenLockFile(Place, Name, File, Refusal);
        if (Fd < 0) {
            FRefusals.append(Refusal);
            continue;
        }
        // Two spellings of one place: its lock is ours already, and a second one would wait for it.
        if (std::any_of(Files.cbegin(), Files.cend(), [&File](const struct stat &AHeld) {
                return AHeld.st_dev == File.st_dev && AHeld.st_ino == File.st_ino;
            })) {
            ::close(Fd);
            continue;
        }
        const QByteArray Path = Place + '/' + Name;
        int Error;
        while ((Error = NativeCalls().Flock(Fd, LOCK_EX | LOCK_NB)) == EWOULDBLOCK || Error == EINTR) {
            const qint64 Elapsed = Waited.elapsed();
            if (!Told && Elapsed >= Settings.NoticeAfterMs) {
                Told = true;
                if (AWaiting)
                    AWaiting();
            }
            if (Elapsed >= Settings.GiveUpAfterMs) {
                ::close(Fd);
                FPaths.append(Path);
                return GiveUp(nlTimedOut);
            }
            std::this_thread::sleep_for(CPollInterval);
        }
        // A place whose file system takes no locks (ENOLCK on an NFS home) is passed over.
        if (Error) {
            FRefusals.append({Path, rkSystemError, Error});
            ::close(Fd);
            continue;
        }
        Fds.append(Fd);
        Files.append(File);
        FPaths.append(Path);
    }
    if (Fds.isEmpty())
        return GiveUp(nlUnavailable);
    FFds = Fds;
    return nlHeld;
}
