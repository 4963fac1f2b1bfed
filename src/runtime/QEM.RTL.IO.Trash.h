#pragma once

// The user's trash in the freedesktop.org Trash layout: a trashed file lies in "files" under a
// name of its own, and "info" holds a note NAME.trashinfo of where it came from and when, by which a file manager
// puts it back. The home trash (see HomeTrashPath) takes the files of its own file system; a file on another
// file system goes into the trash of that file system's top folder (".Trash/$uid" where the administrator made a
// shared ".Trash" with its sticky bit, else ".Trash-$uid"). Where neither can serve there (a mount top the user may
// not write to, say) or the file cannot reach it without crossing file systems (from a btrfs subvolume), the home
// trash takes a copy of a file or link: its note holds the absolute path.
//
// Paths are native bytes (absolute, without "." or ".." parts); every function answers 0 or the system's error
// number.

#include <QByteArray>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// How a file went into the trash.
enum TTrashedHow {
    thLinked,     // a hard link in the trash; the file still stands at its place
    thMoved,      // the file left its place for the trash
    thCopied,     // a copy in the trash, a file of its own; the file still stands at its place
    thCopiedAway, // a copy in the trash on another file system; the file was removed from its place
};

// A file's place in a trash.
struct TTrashEntry {
    QByteArray Origin;    // where the file was
    QByteArray FilesPath; // <trash>/files/NAME
    QByteArray InfoPath;  // <trash>/info/NAME.trashinfo
    TTrashedHow How = thLinked;
    struct stat Trashed = {}; // the file that was trashed, as it stood at its place
    dev_t CopyDevice = 0;     // thCopied: the copy in the trash
    ino_t CopyInode = 0;

    bool IsEmpty() const { return FilesPath.isEmpty(); }
    // Whether the file left its place.
    bool Moved() const { return How == thMoved || How == thCopiedAway; }
    // Whether AStat describes the file that was trashed (not its copy). Once only copied, that file may be removed and
    // its inode number given to a new file at once: its size and time of change must match as well.
    bool IsTrashedFile(const struct stat &AStat) const
    {
        return AStat.st_dev == Trashed.st_dev && AStat.st_ino == Trashed.st_ino &&
               (How != thCopied ||
                (AStat.st_size == Trashed.st_size && AStat.st_mtim.tv_sec == Trashed.st_mtim.tv_sec &&
                 AStat.st_mtim.tv_nsec == Trashed.st_mtim.tv_nsec));
    }
};

// The steps of putting a file into the trash, for a caller that watches them.
enum TTrashStep {
    tsNote, // the note is written and synced
    tsFile, // the file goes into the trash: linked or moved
    tsCopy, // where hard links are refused, or the trash lies on another file system, a file is copied into it
};
// Asked before each step: 0 to take it, else an error number the step fails with.
using TTrashStepHook = std::function<int(TTrashStep)>;

// The home trash: "$XDG_DATA_HOME/Trash" where that is an absolute path, else "$HOME/.local/share/Trash" where HOME
// is, else that folder in the home the password database gives (a run under env -i). Empty without any of them.
QByteArray HomeTrashPath();

// Puts the file, link or folder AFile into its trash: the note first, so a file in the trash always has one that
// can be read, then the file under a name nothing holds. With AKeep the file also stays at its place: a hard link
// in the trash, or where its file system has no hard links or the trash lies on another one, a copy of a file or
// link (its bytes as they are now and its times, written under a hidden name, synced, then named); without AKeep it
// is moved, and where the trash lies on another file system, copied and then removed from its place. ASeen, when
// given, is the file the caller saw at AFile: a copy is made only of that file, else the answer is ENOENT; one that
// changes while it is copied is not copied (EBUSY). On failure nothing of it is in the trash and the file is where
// it was. AEntry receives where it went.
int PutIntoTrash(const QByteArray &AFile, bool AKeep, TTrashEntry &AEntry, const TTrashStepHook &AHook = {},
                 const struct stat *ASeen = nullptr);

// Moves AFile into the trash as the file that stood at AOrigin, for a file that has just been moved aside from
// there on the same file system: the note names AOrigin, and the file takes AOrigin's name in the trash.
int PutIntoTrashAs(const QByteArray &AFile, const QByteArray &AOrigin, TTrashEntry &AEntry);

// Takes back what PutIntoTrash did: a link in the trash goes while the file still stands at its place; a copy goes
// while it is the one made; a moved file goes back to its place unless another file has taken that place meanwhile.
// A file that cannot go back, or that is only a copy on another file system now, stays in the trash, with its note.
// AEntry is empty afterwards.
void TakeBackFromTrash(TTrashEntry &AEntry);
