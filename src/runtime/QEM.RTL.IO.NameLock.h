#pragma once

// Turns for processes of one user that give files one name in one folder: a lock per folder (its device and inode)
// and name, held as a flock on a file of its own in a private folder of the user's. Every run of the program on
// this machine takes part, whatever its environment (a desktop session, cron, env -i), since the place depends on
// the user alone. A killed process gives its turn up with its descriptors. Processes on other machines that write
// to the same network folder are not seen.
//
// The lock files are never removed: a process that removed one while another waited on it would let a third one
// take a new file of the same name at once. Nothing is ever put beside the named file itself.

#include <QByteArray>

#include <functional>

// How long a turn is waited for, and where the locks lie.
struct TNameLockSettings {
    QByteArray Folder;         // empty: "/tmp/quillon-<euid>"
    int NoticeAfterMs = 1000;  // a wait this long is told once
    int GiveUpAfterMs = 60000; // a turn that does not come within this is given up
};

// The settings in force: the defaults, or a test's.
const TNameLockSettings &NameLockSettings();

// For tests: ASettings are in force while the object lives.
class TNameLockSettingsOverride final {
public:
    explicit TNameLockSettingsOverride(const TNameLockSettings &ASettings);
    ~TNameLockSettingsOverride();
    TNameLockSettingsOverride(const TNameLockSettingsOverride &) = delete;
    TNameLockSettingsOverride &operator=(const TNameLockSettingsOverride &) = delete;

private:
    TNameLockSettings FPrevious;
};

// One turn at a name; given up when the object goes.
class TNameLock final {
public:
    enum TResult {
        nlHeld,        // the turn is ours
        nlTimedOut,    // another process held it for longer than the settings allow
        nlUnavailable, // no lock can be taken here (Why() tells why); the caller goes on without one
    };

    TNameLock() = default;
    ~TNameLock();
    TNameLock(const TNameLock &) = delete;
    TNameLock &operator=(const TNameLock &) = delete;

    // Waits for the turn at the name AName in the folder AFolder. AWaiting is called once when the turn has not
    // come after the settings' notice time. Never blocks for longer than the settings' limit.
    TResult Take(const QByteArray &AFolder, const QByteArray &AName, const std::function<void()> &AWaiting = {});
    void Release();
    bool Held() const { return FFd >= 0; }
    // Why the lock is unavailable: the folder of the locks or the lock file, and the system's error number.
    QByteArray Path() const { return FPath; }
    int Error() const { return FError; }
    // True when the folder of the locks is not a folder of the user's own (no system error then).
    bool FolderRefused() const { return FFolderRefused; }

private:
    int FFd = -1;
    QByteArray FPath;
    int FError = 0;
    bool FFolderRefused = false;
};
