#pragma once

#include "QEM.RTL.DateTime.h"

#include <QString>

#include <cstdint>

enum TFileType { ftPartition, ftFolder, ftFile, ftUnknown };
enum TSubDirType { sdtSubsIncluded, sdtSubsExcluded };
// The extended-length prefix a path carries or gets.
enum TLongPathPrefixType { lppNone, lppPlain, lppUNC };

inline constexpr QChar PathDelimiter = QLatin1Char('/');

// Size in bytes of the file at exactly this path (symbolic links followed); 0 for a folder, a
// missing path or anything that cannot be read. "*" and "?" are ordinary characters.
int64_t GetFileSize(const QString &AFileName);
// Files in a folder (everything that is not a folder, dot-files included), with all sub-folders or
// the folder alone. Linked folders are neither counted as files nor descended into; folders that
// cannot be listed count 0.
int64_t CountFolderFiles(const QString &AFolder, TSubDirType ASubDirType);

// What a folder holds: files (everything that is not a folder, dangling links included), the bytes of
// its regular files and its sub-folders, counted below it as far as ASubDirType says. Linked folders
// are counted but never entered; a folder that cannot be listed counts nothing.
struct TFolderContent {
    uint64_t Size = 0;
    int64_t FileCount = 0;
    int64_t FolderCount = 0;
};
TFolderContent ReadFolderContent(const QString &AFolder, TSubDirType ASubDirType);
bool FileOrFolderExists(const QString &APath);

// The folder holding a path, with trailing delimiter; a path without any delimiter (after dropping
// a trailing one) answers itself with a delimiter, so "/" stays "/".
QString ExtractParentFolder(const QString &APath);
// The last file or folder name of a path, without delimiter.
QString ExtractLastPathPart(const QString &APath);
// From the last "." of the whole text to its end; empty without a "." or when the text ends in one.
QString ExtractExtension(const QString &AText);
// Every character can stand in a file name that also travels to other systems: no control
// characters, no wildcards, none of  " * / : < > ? \ |
bool IsValidFileName(const QString &AName);

// Extended-length prefixes have no meaning for POSIX paths, which pass unchanged. Windows-shaped
// paths (a drive letter, or "\\" in front) get or lose them as their home system would spell them.
QString AddLongPathPrefix(const QString &APath);
QString RemoveLongPathPrefix(const QString &APath);
// The path RemoveLongPathPrefix made APath from, given the prefix that path had.
QString RestoreLongPathPrefix(const QString &APath, TLongPathPrefixType APrefixType);
QString ApplyLongPathPrefix(const QString &APath, TLongPathPrefixType APrefixType);
TLongPathPrefixType GetLongPathPrefixType(const QString &APath);

// Moves a file or folder into the desktop's trash, silently (a symbolic link goes itself, not what it
// leads to). False when it could not be moved; the file is then left where it was (never deleted for
// good). APathInTrash, when given, receives where it went.
bool DeleteToRecycleBin(const QString &APath, QString *APathInTrash = nullptr);

// A file time: UTC seconds since the epoch and the nanoseconds within that second.
struct TFileTime {
    int64_t Seconds = 0;
    uint32_t NanoSeconds = 0;
};
// Local time under the zone rules of the file time's own date; NoDateTime when it cannot be had.
TDateTime FileTimeToLocalDateTime(const TFileTime &AFileTime);

// File times in local time (symbolic links followed), NoDateTime on failure. The creation time is
// the file system's birth time; where the file system keeps none the answer is NoDateTime.
TDateTime GetFileLastWriteTime(const QString &AFileName);
TDateTime GetFileCreationTime(const QString &AFileName);
TDateTime GetFileLastAccessTime(const QString &AFileName);
