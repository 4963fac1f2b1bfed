#include "QEM.RTL.IO.NameLock.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TNameLockSettings &CurrentSettings()
{
    static TNameLockSettings Settings;
    return Settings;
}

// How often a lock that another process holds is tried again.
constexpr std::chrono::milliseconds CPollInterval(10);

QByteArray LockFolder()
{
    const QByteArray &Folder = NameLockSettings().Folder;
    return Folder.isEmpty() ? QByteArrayLiteral("/tmp/quillon-") + QByteArray::number(::geteuid()) : Folder;
}

} // namespace

const TNameLockSettings &NameLockSettings() { return CurrentSettings(); }

TNameLockSettingsOverride::TNameLockSettingsOverride(const TNameLockSettings &ASettings) : FPrevious(CurrentSettings())
{
    CurrentSettings() = ASettings;
}

TNameLockSettingsOverride::~TNameLockSettingsOverride() { CurrentSettings() = FPrevious; }

TNameLock::~TNameLock() { Release(); }

void TNameLock::Release()
{
    // Closing the descriptor gives the flock up; the file stays for the next process.
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
}

TNameLock::TResult TNameLock::Take(const QByteArray &AFolder, const QByteArray &AName,
                                   const std::function<void()> &AWaiting)
{
    Release();
    FError = 0;
    FFolderRefused = false;
    FPath = LockFolder();
    const auto Unavailable = [this](int AError) {
        FError = AError;
        return nlUnavailable;
    };
    // The folder is the user's own: made here with no rights for others, or found as a real folder (not a link)
    // that the user owns. Another user's folder under that name could hand out or withhold every lock.
    if (::mkdir(FPath.constData(), 0700) != 0 && errno != EEXIST)
        return Unavailable(errno);
    struct stat Folder;
    if (::lstat(FPath.constData(), &Folder) != 0)
        return Unavailable(errno);
    if (!S_ISDIR(Folder.st_mode) || Folder.st_uid != ::geteuid()) {
        FFolderRefused = true;
        return nlUnavailable;
    }
    // The key: the target folder as the file system knows it, whatever path leads there, and the name.
    struct stat Target;
    if (::stat(AFolder.constData(), &Target) != 0)
        return Unavailable(errno);
    FPath += '/' + QByteArray::number(quint64(Target.st_dev), 16) + '-' +
             QByteArray::number(quint64(Target.st_ino), 16) + '-' +
             QCryptographicHash::hash(AName, QCryptographicHash::Sha1).toHex() + QByteArrayLiteral(".lock");
    const int Fd = ::open(FPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd < 0)
        return Unavailable(errno);
    // Polled, never blocking: the caller may be the main thread, and a stopped process must not hold others for
    // ever.
    QElapsedTimer Waited;
    Waited.start();
    bool Told = false;
    for (;;) {
        if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
            FFd = Fd;
            return nlHeld;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int Error = errno;
            ::close(Fd);
            return Unavailable(Error);
        }
        const qint64 Elapsed = Waited.elapsed();
        if (Elapsed >= NameLockSettings().GiveUpAfterMs) {
            ::close(Fd);
            return nlTimedOut;
        }
        if (!Told && Elapsed >= NameLockSettings().NoticeAfterMs) {
            Told = true;
            if (AWaiting)
                AWaiting();
        }
        std::this_thread::sleep_for(CPollInterval);
    }
}
