#pragma once

// Turns for processes of one user that give files names in one folder: a lock per folder, held as a flock on a file
// of its own in each private place of the user's that can serve. The key is the folder as the file system knows it
// (its device and inode), whatever path or spelling leads there, so every name in it shares one turn, whatever letter
// case or short form the file system maps to one file. The folder is held open from the moment it gives the key until
// the turn is given up: a file system that numbers a folder when it reads it in (kernel FAT and exFAT, an overlay
// over two file systems without xino) would give a folder the kernel forgot meanwhile a new number, and another run
// another key. On FUSE and SMB mounts, whose inode numbers follow the path and not the file (a folder reached by
// another spelling, or forgotten by the kernel and looked up again, gets another number), the key is the mount alone.
//
// A turn takes the lock in every place that serves, in the places' order, and holds them all: runs that find
// different places serving (another user made "/tmp/quillon-<uid>" first, then removed it) still meet in every
// place both can use, and the home place, which no other user can take, is one of them wherever it serves. An account
// whose home place cannot serve (a home on NFS without its lock service) keeps only the "/tmp" place: another user who
// takes that name first leaves its runs without a turn, which they say.
//
// Every run of the program on this machine takes part, whatever its environment (a desktop session, cron, env -i,
// sudo -u), since the places depend on the effective user alone. A killed process gives its turn up with its
// descriptors. Processes on other machines that write to the same network folder, or that reach it through another
// mount of the same share, are not seen.
//
// The lock files are never removed: a process that removed one while another waited on it would let a third one
// take a new file of the same name at once. Nothing is ever put beside the named file itself.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <functional>

// How long a turn is waited for, and where the locks may lie.
struct TNameLockSettings {
    QByteArrayList Places;     // each one that serves is locked, in this order; empty: DefaultNameLockPlaces()
    int NoticeAfterMs = 1000;  // a wait this long is told once
    int GiveUpAfterMs = 60000; // a turn that does not come within this is given up
};

// The places of the effective user's locks: "/tmp/quillon-<euid>", then "<home>/.cache/quillon/locks" with the home
// folder from the password database (never from the environment, so that every run of the user meets the others).
QByteArrayList DefaultNameLockPlaces();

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

// One turn at a folder; given up when the object goes.
class TNameLock final {
public:
    enum TResult {
        nlHeld,        // the turn is ours
        nlTimedOut,    // another process held it for longer than the settings allow; nothing is held
        nlUnavailable, // no place serves (Refusals() tells why); the caller goes on without a turn
    };

    // Why a place, or the folder to be locked, could not serve.
    enum TRefusalKind {
        rkSystemError,      // a call failed with Error
        rkNotPrivateFolder, // not a real folder of the user's own with no rights for others
        rkNotOwnFile,       // the lock file is not a regular file of the user's own
    };
    struct TRefusal {
        QByteArray Path;
        TRefusalKind Kind = rkSystemError;
        int Error = 0;
    };

    TNameLock() = default;
    ~TNameLock();
    TNameLock(const TNameLock &) = delete;
    TNameLock &operator=(const TNameLock &) = delete;

    // Waits for the turn at the folder AFolder, in each place of the settings that serves. AWaiting is called once
    // when the turn has not come after the settings' notice time. Never blocks for longer than the settings' limit,
    // all places together.
    TResult Take(const QByteArray &AFolder, const std::function<void()> &AWaiting = {});
    // Gives the turn up: the locks first, then the folder.
    void Release();
    bool Held() const { return !FFds.isEmpty(); }
    // The lock files of the last turn taken or waited for, one per place that served, in the places' order.
    const QByteArrayList &Paths() const { return FPaths; }
    // Each place that was passed over, in order; with nlUnavailable, why no turn was taken.
    const QList<TRefusal> &Refusals() const { return FRefusals; }

private:
    int FFolder = -1; // the folder that gave the key, open so that it keeps its number
    QList<int> FFds;  // the lock files of a turn that is held
    QByteArrayList FPaths;
    QList<TRefusal> FRefusals;
};
