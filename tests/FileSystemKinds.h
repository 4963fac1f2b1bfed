#pragma once

// File systems as the program meets them, made of the local disk: each kind answers the calls that name files as
// such a file system does (a rename flag refused, no hard links, no unnamed files, ...). A test installs one with
// TFileSystemKindCalls for as long as the object lives and runs the same case over every kind.

#include "QEM.RTL.IO.NativeFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// Points the user's data folder (and with it the home trash) at a folder of its own while it lives.
class TDataHome {
public:
    explicit TDataHome(const QString &APath) : FSaved(qgetenv("XDG_DATA_HOME"))
    {
        QDir().mkpath(APath);
        qputenv("XDG_DATA_HOME", QFile::encodeName(APath));
    }
    ~TDataHome() { qputenv("XDG_DATA_HOME", FSaved); }
    TDataHome(const TDataHome &) = delete;
    TDataHome &operator=(const TDataHome &) = delete;

private:
    QByteArray FSaved;
};

struct TFileSystemKind {
    const char *Name;
    int RenameFlagError = 0;        // renameat2's answer to RENAME_NOREPLACE and RENAME_EXCHANGE (0: taken)
    int LinkError = 0;              // the answer of a hard link (0: made)
    bool UnnamedFiles = true;       // O_TMPFILE is offered
    bool TakenBeforeRename = false; // another writer puts a file under a name just before it is renamed to
    bool LinkRetried = false;       // a link is made and then answered with EEXIST, as NFS answers a resent request
    int UnlinkAnswer = 0;           // an unlink's answer: after it was done (ENOENT as NFS answers a resent request,
                                    // EIO as sshfs answers when the reply is lost), or when refused (below)
    bool UnlinkRefused = false;     // the unlink of a file's old name after it was linked anew is refused
    int AttributeError = 0;         // the answer of chmod and of setting times (0: done)
    bool TrashAcross = false;       // a link or rename into a trash answers EXDEV, as from a btrfs subvolume below the
                                    // mount's top (and below the home trash's file system)
};

// Whether AError is a real failure, not a file system's way of saying it lacks a feature: an operation that meets
// one must fail with it.
inline bool IsRealError(int AError)
{
    return AError != 0 && AError != EINVAL && AError != ENOSYS && AError != EOPNOTSUPP && AError != EPERM;
}

inline const std::vector<TFileSystemKind> &FileSystemKinds()
{
    static const std::vector<TFileSystemKind> Kinds = {
        {"local disk"},
        {"rename flag refused (EINVAL), no unnamed files: NFS, FUSE", EINVAL, 0, false},
        {"rename flag refused (ENOSYS), no unnamed files", ENOSYS, 0, false},
        {"rename flag refused (EOPNOTSUPP), no unnamed files", EOPNOTSUPP, 0, false},
        {"no rename flag, no hard links (EPERM)", EINVAL, EPERM, false},
        {"no rename flag, no hard links (EOPNOTSUPP)", EINVAL, EOPNOTSUPP, false},
        {"no rename flag, no hard links (ENOSYS from a FUSE server)", ENOSYS, ENOSYS, false},
        {"no unnamed files only: CIFS", 0, 0, false},
        {"no unnamed files, no hard links: vfat, exFAT", 0, EPERM, false},
        {"a name taken between lstat and rename", EINVAL, EPERM, false, true},
        {"a link resent and answered EEXIST (NFS)", EINVAL, 0, false, false, true},
        {"an unnamed file's link answered EEXIST", 0, 0, true, false, true},
        {"renameat2 fails for real (EXDEV), no unnamed files", EXDEV, 0, false},
        {"link fails for real (ENOSPC), no rename flag, no unnamed files", EINVAL, ENOSPC, false},
        {"link fails for real (ENOSPC) on a local disk", 0, ENOSPC, true},
        {"an unlink done and answered ENOENT (NFS)", EINVAL, 0, false, false, false, ENOENT},
        {"an unlink done and answered EIO (sshfs)", EINVAL, 0, false, false, false, EIO},
        {"the old name's unlink refused (EACCES), no rename flag", EINVAL, 0, false, false, false, EACCES, true},
        {"no rename flag, no hard links, no permissions or times (ENOSYS): FAT through FUSE", ENOSYS, ENOSYS, false,
         false, false, 0, false, ENOSYS},
        {"the trash on another file system (EXDEV): a btrfs subvolume", 0, 0, true, false, false, 0, false, 0, true},
    };
    return Kinds;
}

// The calls of one kind, over the local disk, for as long as the object lives.
class TFileSystemKindCalls final : public TNativeCalls {
public:
    explicit TFileSystemKindCalls(const TFileSystemKind &AKind) : FKind(AKind), FOverride(*this) {}

    // The real error this file system gave, if any.
    int RealErrorGiven = 0;
    // The files another writer put under a name just before it was renamed to.
    QByteArrayList Intruders;

    int RenameNoReplaceFlag(const char *AFrom, const char *ATo) override
    {
        if (FKind.RenameFlagError)
            return Give(FKind.RenameFlagError);
        if (IntoTrashAcross(AFrom, ATo))
            return EXDEV;
        return TNativeCalls::RenameNoReplaceFlag(AFrom, ATo);
    }
    int Exchange(const char *AOne, const char *AOther) override
    {
        if (FKind.RenameFlagError)
            return Give(FKind.RenameFlagError);
        return TNativeCalls::Exchange(AOne, AOther);
    }
    int Rename(const char *AFrom, const char *ATo) override
    {
        // A file arrives under the name a file is renamed to.
        struct stat From, To;
        if (FKind.TakenBeforeRename && ::lstat(AFrom, &From) == 0 && S_ISREG(From.st_mode) && ::lstat(ATo, &To) != 0) {
            const int Fd = ::open(ATo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (Fd >= 0) {
                ::close(Fd);
                Intruders.append(ATo);
            }
        }
        if (IntoTrashAcross(AFrom, ATo))
            return EXDEV;
        return TNativeCalls::Rename(AFrom, ATo);
    }
    int Link(const char *AFrom, const char *ATo) override
    {
        if (FKind.LinkError)
            return Give(FKind.LinkError);
        if (IntoTrashAcross(AFrom, ATo))
            return EXDEV;
        const int Error = TNativeCalls::Link(AFrom, ATo);
        if (!Error)
            FLinkedFrom = AFrom;
        return !Error && FKind.LinkRetried ? EEXIST : Error;
    }
    int Unlink(const char *APath) override
    {
        if (FKind.UnlinkRefused && FLinkedFrom == APath)
            return Give(FKind.UnlinkAnswer);
        const int Error = TNativeCalls::Unlink(APath);
        return !Error && !FKind.UnlinkRefused && FKind.UnlinkAnswer ? FKind.UnlinkAnswer : Error;
    }
    int LinkUnnamed(int AFd, const char *ATo) override
    {
        if (FKind.LinkError)
            return Give(FKind.LinkError);
        const int Error = TNativeCalls::LinkUnnamed(AFd, ATo);
        return !Error && FKind.LinkRetried ? EEXIST : Error;
    }
    int OpenUnnamed(const char *AFolder, mode_t AMode, int &AFd) override
    {
        if (!FKind.UnnamedFiles) {
            AFd = -1;
            return EOPNOTSUPP;
        }
        return TNativeCalls::OpenUnnamed(AFolder, AMode, AFd);
    }
    int Fchmod(int AFd, mode_t AMode) override
    {
        return FKind.AttributeError ? Give(FKind.AttributeError) : TNativeCalls::Fchmod(AFd, AMode);
    }
    int SetTimes(int AFd, const char *APath, const struct timespec ATimes[2]) override
    {
        return FKind.AttributeError ? Give(FKind.AttributeError) : TNativeCalls::SetTimes(AFd, APath, ATimes);
    }

private:
    // Whether a link or rename from AFrom to ATo leads into a trash from outside it where the trash lies on another
    // file system. (Not a real error: the trash of another file system is the way out then.)
    bool IntoTrashAcross(const char *AFrom, const char *ATo) const
    {
        const auto InTrash = [](const QByteArray &APath) {
            return APath.contains("/Trash/") || APath.contains("/.Trash");
        };
        return FKind.TrashAcross && InTrash(ATo) && !InTrash(AFrom);
    }
    int Give(int AError)
    {
        if (IsRealError(AError) && !RealErrorGiven)
            RealErrorGiven = AError;
        return AError;
    }

    const TFileSystemKind &FKind;
    QByteArray FLinkedFrom; // the old name of the file last linked anew
    TNativeCallsOverride FOverride;
};

// Calls that pass everything on to AInner (a kind's calls, say) and are in force while the object lives; a test
// overrides the calls it makes behave otherwise, such as those of another program at work in the same folder.
class TPassOnCalls : public TNativeCalls {
public:
    explicit TPassOnCalls(TNativeCalls &AInner) : FInner(AInner), FOverride(*this) {}

    int RenameNoReplaceFlag(const char *AFrom, const char *ATo) override
    {
        return FInner.RenameNoReplaceFlag(AFrom, ATo);
    }
    int Rename(const char *AFrom, const char *ATo) override { return FInner.Rename(AFrom, ATo); }
    int Exchange(const char *AOne, const char *AOther) override { return FInner.Exchange(AOne, AOther); }
    int Link(const char *AFrom, const char *ATo) override { return FInner.Link(AFrom, ATo); }
    int LinkUnnamed(int AFd, const char *ATo) override { return FInner.LinkUnnamed(AFd, ATo); }
    int Lstat(const char *APath, struct stat &AStat) override { return FInner.Lstat(APath, AStat); }
    int Unlink(const char *APath) override { return FInner.Unlink(APath); }
    int OpenUnnamed(const char *AFolder, mode_t AMode, int &AFd) override
    {
        return FInner.OpenUnnamed(AFolder, AMode, AFd);
    }
    int Fchmod(int AFd, mode_t AMode) override { return FInner.Fchmod(AFd, AMode); }
    int SetTimes(int AFd, const char *APath, const struct timespec ATimes[2]) override
    {
        return FInner.SetTimes(AFd, APath, ATimes);
    }
    int Flock(int AFd, int AOperation) override { return FInner.Flock(AFd, AOperation); }

protected:
    TNativeCalls &FInner;

private:
    TNativeCallsOverride FOverride;
};
