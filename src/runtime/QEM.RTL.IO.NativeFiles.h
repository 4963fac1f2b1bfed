#pragma once

// Operations on native paths that give a file a name without replacing another, on every file system a user
// writes to: local disks, NFS, FUSE mounts (ntfs-3g, sshfs, gvfs), 9p, ecryptfs, vfat. Each answers 0 or the
// system's error number; EEXIST means the name is taken.
//
// The system calls themselves go through TNativeCalls, which a test replaces to make the calls behave as a given
// file system does.

#include <QByteArray>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// Tries of a search for a free name ("name(n).ext", "name.n.ext" in the trash, a work name): a search that meets
// nothing but taken names gives up with EEXIST after that many.
inline constexpr int CFreeNameTries = 100000;

// The system calls the operations below are made of; each answers 0 or the error number.
class TNativeCalls {
public:
    virtual ~TNativeCalls();
    // renameat2 with RENAME_NOREPLACE, as it stands: a file system that takes no flags refuses it.
    virtual int RenameNoReplaceFlag(const char *AFrom, const char *ATo);
    virtual int Rename(const char *AFrom, const char *ATo);
    // renameat2 with RENAME_EXCHANGE: the two names swap their files.
    virtual int Exchange(const char *AOne, const char *AOther);
    // A hard link at ATo to AFrom (a symbolic link itself, not what it leads to).
    virtual int Link(const char *AFrom, const char *ATo);
    // A name at ATo for the open file AFd that has none yet (made by OpenUnnamed).
    virtual int LinkUnnamed(int AFd, const char *ATo);
    virtual int Lstat(const char *APath, struct stat &AStat);
    virtual int Unlink(const char *APath);
    // Opens a file without a name in AFolder for writing (O_TMPFILE).
    virtual int OpenUnnamed(const char *AFolder, mode_t AMode, int &AFd);
    // The permissions of the open file AFd.
    virtual int Fchmod(int AFd, mode_t AMode);
    // The access and modification times of the open file AFd, or where AFd is negative of APath itself (a link, not
    // what it leads to).
    virtual int SetTimes(int AFd, const char *APath, const struct timespec ATimes[2]);
    // flock on the open file AFd.
    virtual int Flock(int AFd, int AOperation);
};

// The calls in force: the system's own, or a test's.
TNativeCalls &NativeCalls();

// For tests: ACalls answer in place of the system's calls while the object lives.
class TNativeCallsOverride final {
public:
    explicit TNativeCallsOverride(TNativeCalls &ACalls);
    ~TNativeCallsOverride();
    TNativeCallsOverride(const TNativeCallsOverride &) = delete;
    TNativeCallsOverride &operator=(const TNativeCallsOverride &) = delete;

private:
    TNativeCalls *FPrevious;
};

// Whether the file system of the open file AFd numbers its files by path and not by file (FUSE: fuse and fuseblk;
// SMB): one file reached by two spellings, or looked up anew after the kernel forgot it, is two files to the kernel,
// each with a number, cached contents and attributes of its own.
bool NumbersFollowPaths(int AFd);

// The effective user's home folder as the password database gives it (never the environment's HOME), without a
// trailing "/" unless it is the root; empty when it gives none that is absolute.
QByteArray PasswordDatabaseHome();

// For tests: PasswordDatabaseHome() answers AHome while the object lives.
class TPasswordDatabaseHomeOverride final {
public:
    explicit TPasswordDatabaseHomeOverride(const QByteArray &AHome);
    ~TPasswordDatabaseHomeOverride();
    TPasswordDatabaseHomeOverride(const TPasswordDatabaseHomeOverride &) = delete;
    TPasswordDatabaseHomeOverride &operator=(const TPasswordDatabaseHomeOverride &) = delete;

private:
    std::optional<QByteArray> FPrevious;
};

// The folder that holds APath: "/" for a name in the root, "." for a bare name.
QByteArray ParentOf(const QByteArray &APath);

// Writes every byte to AFd, going on after an interrupted or partial write.
int WriteAll(int AFd, const char *AData, qint64 ASize);

// The longest file name, in bytes, that the file system of AFolder takes.
qsizetype NameLimit(const QByteArray &AFolder);

// AName cut to at most AMax bytes, never inside a UTF-8 character.
QByteArray CutName(const QByteArray &AName, qsizetype AMax);

// Gives the file, link or folder at AFrom the name ATo unless something stands at ATo; AFrom's name is gone
// afterwards. Where the file system takes no rename flags, the rename is a link and an unlink: the file keeps at
// least one of its names whatever the unlink answers, and a name that stood before the call is never removed.
// Close a file before it is renamed: unlinking an open file on NFS leaves a ".nfs…" file behind.
int RenameNoReplace(const QByteArray &AFrom, const QByteArray &ATo);

// A hard link at ATo to AFrom unless something stands at ATo, whatever file that is (a second link of AFrom too).
// A file system without hard links answers EPERM, EOPNOTSUPP or ENOSYS (see HardLinksRefused).
int LinkNoReplace(const QByteArray &AFrom, const QByteArray &ATo);

// The name ATo for the open file AFd that has none, unless something stands at ATo.
int LinkUnnamedNoReplace(int AFd, const QByteArray &ATo);

// Whether two lstat answers describe one file (the same device and inode).
bool SameFile(const struct stat &A, const struct stat &B);

// Whether AError is how a file system says that it makes no hard links.
bool HardLinksRefused(int AError);

// Whether AError is how a file system says that it takes no flags for a rename (RENAME_NOREPLACE,
// RENAME_EXCHANGE): NFS, FUSE servers, older kernels.
bool RenameFlagsRefused(int AError);

// Takes a hidden name beside APath for a file that takes APath's name later: ".name.quillon-PID-N", the name cut
// so that the whole fits the file system's limit. AClaim makes the file, or gives it, a name (answering 0, EEXIST
// when the name is taken, or another error); it is tried with the next name while it answers EEXIST. AName receives
// the name that was taken.
int ClaimWorkName(const QByteArray &APath, const std::function<int(const QByteArray &)> &AClaim, QByteArray &AName);
