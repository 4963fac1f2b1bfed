#pragma once

// The user's trash in the freedesktop.org Trash layout: a trashed file lies in "files" under a
// name of its own, and "info" holds a note NAME.trashinfo of where it came from and when, by which a file manager
// puts it back. The home trash ($XDG_DATA_HOME/Trash) takes the files of its own file system; a file on another
// file system goes into the trash of that file system's top folder (".Trash/$uid" where the administrator made a
// shared ".Trash" with its sticky bit, else ".Trash-$uid"), so a file never has to be copied to be trashed.
//
// Paths are native bytes (absolute, without "." or ".." parts); every function answers 0 or the system's error
// number.

#include <QByteArray>

#include <functional>

// A file's place in a trash.
struct TTrashEntry {
    QByteArray Origin;    // where the file was
    QByteArray FilesPath; // <trash>/files/NAME
    QByteArray InfoPath;  // <trash>/info/NAME.trashinfo
    bool Moved = false;   // the file left its place; otherwise a hard link in the trash, and the file is still there

    bool IsEmpty() const { return FilesPath.isEmpty(); }
};

// The steps of putting a file into the trash, for a caller that watches them.
enum TTrashStep {
    tsNote, // the note is written and synced
    tsFile, // the file goes into the trash: linked or moved
};
// Asked before each step: 0 to take it, else an error number the step fails with.
using TTrashStepHook = std::function<int(TTrashStep)>;

// Puts the file, link or folder AFile into its trash: the note first, so a file in the trash always has one that
// can be read, then the file under a name nothing holds. With AKeep the file also stays at its place (a hard link
// in the trash) where its file system has hard links; otherwise, and without AKeep, it is moved. On failure nothing
// of it is in the trash and the file is where it was. AEntry receives where it went.
int PutIntoTrash(const QByteArray &AFile, bool AKeep, TTrashEntry &AEntry, const TTrashStepHook &AHook = {});

// Moves AFile into the trash as the file that stood at AOrigin, for a file that has just been moved aside from
// there on the same file system: the note names AOrigin, and the file takes AOrigin's name in the trash.
int PutIntoTrashAs(const QByteArray &AFile, const QByteArray &AOrigin, TTrashEntry &AEntry);

// Takes back what PutIntoTrash did: a link in the trash goes while the file still stands at its place; a moved
// file goes back to its place unless another file has taken that place meanwhile. A file that cannot go back
// stays in the trash, with its note. AEntry is empty afterwards.
void TakeBackFromTrash(TTrashEntry &AEntry);
