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

// One trash: the folder that holds "files" and "info", and the top folder that the notes' paths are relative to
// (empty for the home trash, whose notes hold absolute paths).
struct TTrashFolder {
    QByteArray Root;
    QByteArray TopDir;
};

// A file's place in a trash.
struct TTrashEntry {
    QByteArray FilesPath; // <trash>/files/NAME
    QByteArray InfoPath;  // <trash>/info/NAME.trashinfo
};

// The trash that takes AFile, its folders made where they are missing.
int FindTrashFolder(const QByteArray &AFile, TTrashFolder &ATrash);

// Claims a name in ATrash for AFile (the file's own name, else "stem.2.ext", "stem.3.ext", ...: one that neither
// "files" nor "info" holds), writes the note and syncs it to the disk. A note comes first: a file in the trash
// always has one that can be read. On failure nothing of the note is left.
int WriteTrashInfo(const TTrashFolder &ATrash, const QByteArray &AFile, TTrashEntry &AEntry);

// Removes a note whose file did not go into the trash after all.
void DropTrashInfo(const TTrashEntry &AEntry);

// Moves a file, link or folder into its trash: the note first, then the file itself. AEntry receives where it went.
int MoveToTrash(const QByteArray &AFile, TTrashEntry &AEntry);
