/*
 * Path, size, time and folder helpers over POSIX calls. Queries pass the path's native bytes to
 * statx, and the classic stat is the fallback for the write and access times. ReadFolderContent
 * walks a tree with fstatat relative to one open directory at a time. The long-path prefix
 * functions only reshape text: GetLongPathPrefixType detects a prefix, Remove and Restore undo
 * each other, and Apply adds one only to Windows-shaped paths. DeleteToRecycleBin hands an
 * absolute, cleaned path to PutIntoTrash with AKeep false, so the file leaves its place.
 */
#include "QEM.RTL.IO.Utils.h"

#include "NativeNames.h"
#include "QEM.RTL.IO.Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString PlainPrefix = QStringLiteral("\\\\?\\");
const QString UNCPrefix = QStringLiteral("\\\\?\\UNC\\");
const QString NetworkStart = QStringLiteral("\\\\");

// An empty path answers false before any system call. True only tells that statx succeeded;
// callers still check stx_mask, since a file system may leave fields of AMask unfilled.
bool StatxPath(const QString &APath, unsigned AMask, struct statx &AResult)
{
    if (APath.isEmpty())
        return false;
    const QByteArray Name = TextToNativeName(APath);
    // Without AT_SYMLINK_NOFOLLOW a symbolic link is followed, so a dangling link fails here.
    return statx(AT_FDCWD, Name.constData(), AT_STATX_SYNC_AS_STAT, AMask, &AResult) == 0;
}

// Rejects control characters below 32 and " < > |, and lets * and ? pass only with AWildcards;
// slash, backslash and colon pass, so IsValidFileName refuses those itself.
bool IsPathChar(QChar C, bool AWildcards)
{
    if (C.unicode() < 32)
        return false;
    switch (C.unicode()) {
    case '"':
    case '<':
    case '>':
    case '|':
        return false;
    case '*':
    case '?':
        return AWildcards;
    default:
        return true;
    }
}

// "\\server\share": the network form, every character one a path may hold (wildcards allowed).
bool IsNetworkPath(const QString &APath)
{
    // Example: "\\srv\share" passes; "\\" alone fails on length, and "\\a|b" fails in the loop on
    // '|'.
    if (APath.size() < 3 || !APath.startsWith(NetworkStart) || !IsPathChar(APath.at(2), true))
        return false;
    for (QChar C : APath)
        if (!IsPathChar(C, true))
            return false;
    return true;
}

bool HasDriveLetter(const QString &APath)
{
    // Only ASCII letters count: "C:" and "c:\x" qualify, while a non-ASCII letter before ':' is
    // refused, which isLetter alone would accept.
    return APath.size() >= 2 && APath.at(1) == QLatin1Char(':') && APath.at(0).unicode() < 128 &&
           APath.at(0).isLetter();
}

// Only paths written the Windows way take part in the prefix rules.
bool IsWindowsShaped(const QString &APath) { return APath.startsWith(NetworkStart) || HasDriveLetter(APath); }

TDateTime StatxTimeToDateTime(const struct statx_timestamp &ATime)
{
    return FileTimeToLocalDateTime(TFileTime{ATime.tv_sec, ATime.tv_nsec});
}

enum TFileTimeKind { ftkLastWrite, ftkCreation, ftkLastAccess };

// Asks statx for all three times at once and picks the wanted one; an exception from the
// conversion becomes NoDateTime.
TDateTime GetFileTime(const QString &AFileName, TFileTimeKind AKind)
{
    try {
        struct statx Info {};
        if (StatxPath(AFileName, STATX_MTIME | STATX_ATIME | STATX_BTIME, Info)) {
            switch (AKind) {
            case ftkLastWrite:
                if (Info.stx_mask & STATX_MTIME)
                    return StatxTimeToDateTime(Info.stx_mtime);
                break;
            case ftkLastAccess:
                if (Info.stx_mask & STATX_ATIME)
                    return StatxTimeToDateTime(Info.stx_atime);
                break;
            case ftkCreation:
                // No stand-in from another time: a file system without birth times has no creation date.
                if (Info.stx_mask & STATX_BTIME)
                    return StatxTimeToDateTime(Info.stx_btime);
                return NoDateTime;
            }
        }
        // Reached when statx failed or lacked the wanted field; creation time has no classic
        // counterpart, and an empty name would only fail again.
        if (AKind == ftkCreation || AFileName.isEmpty())
            return NoDateTime;
        // A kernel or file system without statx: the classic query still knows the other two times.
        struct stat Classic {};
        if (stat(TextToNativeName(AFileName).constData(), &Classic) != 0)
            return NoDateTime;
        const struct timespec &T = AKind == ftkLastWrite ? Classic.st_mtim : Classic.st_atim;
        // A valid tv_nsec lies in 0..999999999, so the cast to uint32_t keeps its value.
        return FileTimeToLocalDateTime(TFileTime{T.tv_sec, uint32_t(T.tv_nsec)});
    } catch (...) {
        return NoDateTime;
    }
}

} // namespace

int64_t GetFileSize(const QString &AFileName)
{
    struct statx Info {};
    // Without STATX_TYPE in the mask the kind is unknown and the size is not trusted; a link to a
    // regular file answers its target's size.
    if (!StatxPath(AFileName, STATX_TYPE | STATX_SIZE, Info) || !(Info.stx_mask & STATX_TYPE))
        return 0;
    if (!S_ISREG(Info.stx_mode))
        return 0;
    return int64_t(Info.stx_size);
}

TFolderContent ReadFolderContent(const QString &AFolder, TSubDirType ASubDirType)
{
    TFolderContent Content;
    if (AFolder.isEmpty())
        return Content;
    // Folders still to list; one directory is open at a time, however deep the tree.
    std::vector<QByteArray> Pending{TextToNativeName(AFolder)};
    // Only the first folder taken from Pending is the one the caller named; every later one came
    // from a directory entry.
    bool IsRoot = true;
    while (!Pending.empty()) {
        QByteArray Folder = std::move(Pending.back());
        Pending.pop_back();
        // The folder asked for may itself be a link; folders found below are never followed.
        const int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (IsRoot ? 0 : O_NOFOLLOW);
        IsRoot = false;
        const int Fd = open(Folder.constData(), Flags);
        if (Fd < 0)
            continue;
        // On success the DIR owns Fd and closedir closes it; on failure the descriptor is still
        // ours, hence the close.
        DIR *Dir = fdopendir(Fd);
        if (!Dir) {
            close(Fd);
            continue;
        }
        // Lets names be appended directly: "/home" becomes "/home/", while "/" stays "/".
        if (!Folder.endsWith('/'))
            Folder.append('/');
        while (const dirent *Entry = readdir(Dir)) {
            const char *Name = Entry->d_name;
            if (Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0)))
                continue;
            struct stat Target {};
            // Flags 0 follows links, so a link counts as what it leads to: a link to a file adds
            // its target's bytes, a link to a folder counts as a folder.
            if (fstatat(Fd, Name, &Target, 0) != 0) {
                // Vanished meanwhile, or a link whose target is gone: a link still is an entry.
                struct stat Own {};
                if (fstatat(Fd, Name, &Own, AT_SYMLINK_NOFOLLOW) == 0)
                    ++Content.FileCount;
                continue;
            }
            // Devices, pipes and sockets count as files but add no bytes; only a regular file's
            // st_size is summed.
            if (!S_ISDIR(Target.st_mode)) {
                ++Content.FileCount;
                if (S_ISREG(Target.st_mode))
                    Content.Size += uint64_t(Target.st_size);
                continue;
            }
            // Counted whether or not it is entered, linked folders included.
            ++Content.FolderCount;
            if (ASubDirType != sdtSubsIncluded)
                continue;
            struct stat Own {};
            // This check without following links keeps links to folders off the stack; should one
            // be swapped in before its turn, the O_NOFOLLOW open refuses it.
            if (fstatat(Fd, Name, &Own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(Own.st_mode))
                Pending.push_back(Folder + Name);
        }
        closedir(Dir);
    }
    return Content;
}

int64_t CountFolderFiles(const QString &AFolder, TSubDirType ASubDirType)
{
    // Walks the whole tree and keeps only the file count; size and folder count are dropped.
    return ReadFolderContent(AFolder, ASubDirType).FileCount;
}

bool FileOrFolderExists(const QString &APath)
{
    struct statx Info {};
    return StatxPath(APath, STATX_TYPE, Info);
}

TLongPathPrefixType GetLongPathPrefixType(const QString &APath)
{
    // Example: "\\?\UNC\srv\s" gives lppUNC and "\\?\C:\x" gives lppPlain; the UNC test goes
    // first, since both start with the plain prefix.
    if (APath.startsWith(UNCPrefix))
        return lppUNC;
    if (APath.startsWith(PlainPrefix))
        return lppPlain;
    return lppNone;
}

QString RemoveLongPathPrefix(const QString &APath)
{
    switch (GetLongPathPrefixType(APath)) {
    case lppUNC:
        // Example: "\\?\UNC\srv\share" loses "\\?\UNC\" and gets the two backslashes back, giving
        // "\\srv\share".
        return NetworkStart + APath.mid(UNCPrefix.size());
    case lppPlain:
        return APath.mid(PlainPrefix.size());
    case lppNone:
        break;
    }
    return APath;
}

QString RestoreLongPathPrefix(const QString &APath, TLongPathPrefixType APrefixType)
{
    switch (APrefixType) {
    case lppUNC:
        // APath is expected to begin with the two backslashes, which are replaced: "\\srv\share"
        // becomes "\\?\UNC\srv\share".
        return UNCPrefix + APath.mid(NetworkStart.size());
    case lppPlain:
        return PlainPrefix + APath;
    case lppNone:
        break;
    }
    return APath;
}

QString ApplyLongPathPrefix(const QString &APath, TLongPathPrefixType APrefixType)
{
    // POSIX paths such as "/home/x" come back unchanged whatever the prefix type.
    if (!IsWindowsShaped(APath))
        return APath;
    switch (APrefixType) {
    case lppPlain:
        return PlainPrefix + APath;
    case lppUNC:
        // A drive-letter path asked for the UNC form stays as it is, since only a network path has
        // a UNC spelling.
        if (APath.startsWith(NetworkStart))
            return UNCPrefix + APath.mid(NetworkStart.size());
        return APath;
    case lppNone:
        break;
    }
    return APath;
}

QString AddLongPathPrefix(const QString &APath)
{
    // Network paths get the UNC form, all others the plain one: "C:\x" becomes "\\?\C:\x", while
    // "/tmp" passes unchanged through ApplyLongPathPrefix.
    return ApplyLongPathPrefix(APath, IsNetworkPath(APath) ? lppUNC : lppPlain);
}

QString ExtractParentFolder(const QString &APath)
{
    // Read before the prefix is stripped, so the same kind can be put back on the parent.
    const TLongPathPrefixType Kind = GetLongPathPrefixType(APath);
    QString Rest = APath;
    // Dropping a trailing delimiter makes "/a/b/" answer "/a/" instead of "/a/b/".
    if (Rest.endsWith(PathDelimiter))
        Rest.chop(1);
    Rest = RemoveLongPathPrefix(Rest);
    const qsizetype Last = Rest.lastIndexOf(PathDelimiter);
    if (Rest.isEmpty() || Last < 0)
        return APath.endsWith(PathDelimiter) ? APath : APath + PathDelimiter;
    // Keeps the delimiter: for "/a/b" Last is 2 and Parent is "/a/"; for "/a" Last is 0 and Parent
    // is "/".
    const QString Parent = Rest.left(Last + 1);
    switch (Kind) {
    case lppPlain:
        return PlainPrefix + Parent;
    case lppUNC:
        // Parent was cut from the "\\srv\..." form, so its two backslashes give way to the UNC
        // prefix.
        return UNCPrefix + Parent.mid(NetworkStart.size());
    case lppNone:
        break;
    }
    return Parent;
}

QString ExtractLastPathPart(const QString &APath)
{
    QString Result = APath;
    const QString Parent = ExtractParentFolder(APath);
    // Removes the first occurrence of the parent text: "/a/b/" has parent "/a/", leaving "b/",
    // then "b".
    if (const qsizetype At = Result.indexOf(Parent); At >= 0)
        Result.remove(At, Parent.size());
    if (Result.endsWith(PathDelimiter))
        Result.chop(1);
    return Result;
}

QString ExtractExtension(const QString &AText)
{
    const qsizetype Dot = AText.lastIndexOf(QLatin1Char('.'));
    // Example: "archive.tar.gz" gives ".gz" with its dot; "name." and "name" give empty; ".bashrc"
    // gives all of ".bashrc".
    if (Dot < 0 || Dot == AText.size() - 1)
        return {};
    return AText.mid(Dot);
}

bool IsValidFileName(const QString &AName)
{
    for (QChar C : AName) {
        if (!IsPathChar(C, false))
            return false;
        if (C == QLatin1Char('/') || C == QLatin1Char('\\') || C == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool DeleteToRecycleBin(const QString &APath, QString *APathInTrash)
{
    if (APath.isEmpty())
        return false;
    // Made absolute against the current folder and cleaned of "." and ".." parts, the form
    // PutIntoTrash needs.
    const QString Path = QDir::cleanPath(QFileInfo(APath).absoluteFilePath());
    TTrashEntry Entry;
    // AKeep false moves the file, or copies it and removes the original when the trash lies on
    // another file system; only success or failure is passed on, not the error number.
    if (PutIntoTrash(TextToNativeName(Path), false, Entry) != 0)
        return false;
    if (APathInTrash)
        *APathInTrash = NativeNameToText(Entry.FilesPath.constData(), Entry.FilesPath.size());
    return true;
}

TDateTime FileTimeToLocalDateTime(const TFileTime &AFileTime)
{
    // Nanoseconds of a whole second or more are refused rather than carried into the seconds.
    if (AFileTime.NanoSeconds >= 1000000000u)
        return NoDateTime;
    // Rounds down to milliseconds: 1700000000 s and 999999999 ns give 1700000000999 ms.
    const int64_t MSecs = AFileTime.Seconds * 1000 + AFileTime.NanoSeconds / 1000000;
    const QDateTime Local = QDateTime::fromMSecsSinceEpoch(MSecs, Qt::LocalTime);
    // An instant Qt cannot represent gives an invalid QDateTime, answered as NoDateTime.
    if (!Local.isValid())
        return NoDateTime;
    return QDateTimeToDateTime(Local);
}

TDateTime GetFileLastWriteTime(const QString &AFileName) { return GetFileTime(AFileName, ftkLastWrite); }

TDateTime GetFileCreationTime(const QString &AFileName) { return GetFileTime(AFileName, ftkCreation); }

TDateTime GetFileLastAccessTime(const QString &AFileName) { return GetFileTime(AFileName, ftkLastAccess); }
