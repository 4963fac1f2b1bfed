#pragma once

// The general file-system values of one path: names, path forms, type, dates, size, counts and
// attributes, read once with statx. Symbolic links show their target's values (and the letter L);
// FIFOs, sockets and devices count as files with their file-system values only and are never opened.

#include "QEM.RTL.DateTime.h"
#include "QEM.RTL.FileProperties.h"
#include "QEM.RTL.IO.Utils.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>

enum TFolderSizeOption { fsoEmptyStr, fsoZero, fsoSize };

enum TFileAttribute : int {
    faReadOnly,
    faHidden,
    faSystem,
    faDirectory,
    faArchive,
    faDevice,
    faNormal,
    faTemporary,
    faSparseFile,
    faReparsePoint,
    faCompressed,
    faOffline,
    faNotContentIndexed,
    faEncrypted,
};

// A set of TFileAttribute, one bit per ordinal.
class TFileAttributes {
public:
    constexpr TFileAttributes() = default;
    constexpr bool Contains(TFileAttribute AMember) const { return (FBits & Bit(AMember)) != 0; }
    constexpr void Include(TFileAttribute AMember) { FBits |= Bit(AMember); }
    constexpr void Exclude(TFileAttribute AMember) { FBits &= uint16_t(~Bit(AMember)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TFileAttributes &) const = default;

private:
    static constexpr uint16_t Bit(TFileAttribute AMember) { return uint16_t(1u << unsigned(AMember)); }
    uint16_t FBits = 0;
};

// What one stat of a path (symbolic links followed) tells an entry. The folder walk reads it for every
// listed file while it lists the folder, so the entry and the folder's totals need no stat of their own.
struct TStatValues {
    // The stat succeeded (for a link: its target exists).
    bool Exists = false;
    // The name itself is a symbolic link.
    bool IsLink = false;
    bool IsFolder = false;
    // Not a folder, FIFO, socket or device: the only kind with a content size.
    bool IsRegular = false;
    // The errno of the stat; 0 when it succeeded.
    int Error = 0;
    // The attributes the stat itself shows (read-only, directory, sparse, compressed, encrypted).
    TFileAttributes Attributes;
    TDateTime CreationTime = NoDateTime;
    TDateTime LastWriteTime = NoDateTime;
    TDateTime LastAccessTime = NoDateTime;
    uint64_t Size = 0;
};

// FileTimeToLocalDateTime with the same result, fast enough to run three times for every scanned file.
// It takes the zone as the C library last loaded it (tzset).
TDateTime FileTimeToLocal(const TFileTime &AFileTime);

// The local day and time of the second last converted: one who converts many times in a row (the files of a
// folder, often written in the same second) keeps it, and a time in that second is not converted again.
struct TLocalSecond {
    int64_t Seconds = -1;
    int64_t Days = 0;
    int32_t MSecs = 0;
};

// Stats AName relative to the folder ADirFd (AT_FDCWD: relative to the working folder), following
// links. IsLink is left to the caller, who knows it from the listing. ALast: see TLocalSecond.
TStatValues ReadStatValues(int ADirFd, const char *AName);
TStatValues ReadStatValues(int ADirFd, const char *AName, TLocalSecond &ALast);

// A path that cannot name anything: empty, holding a NUL character, or too long for the system.
class EFifoPathError : public std::runtime_error {
public:
    explicit EFifoPathError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}
};

// The file-system values of one path, as the scan lists it (the name does not mean a queue).
class TFifo {
public:
    // Only resets.
    TFifo();
    // Resets, then keeps the path and the two options; reads nothing.
    TFifo(const QString &AFullPath, TSubDirType ASubDirType, TFolderSizeOption AFolderSizeOption);
    ~TFifo();
    TFifo(const TFifo &) = delete;
    TFifo &operator=(const TFifo &) = delete;

    // Reads every value. AListedType is the kind the path was listed as (ftFile or ftFolder): when the
    // path has vanished meanwhile the entry keeps that kind with empty values. Without a listed kind a
    // vanished path counts as a folder when it ends in a delimiter, else as a file.
    // Raises EFifoPathError for a path that cannot name anything. AContent, when given, holds what
    // a listing of the folder just counted, so a folder is not listed a second time.
    void ReadValues(TFileType AListedType = ftUnknown, const TFolderContent *AContent = nullptr);
    // Takes values a caller has read already and reads nothing. APath and AName are the parent folder
    // (with delimiter) and the last element of the full path; a walk passes strings it holds anyway,
    // so siblings share one parent text. A folder gets the counts of AContent (none: all 0).
    void SetValues(const QString &APath, const QString &AName, const TStatValues &AValues, TFileType AListedType,
                   const TFolderContent *AContent = nullptr);
    // Size and counts of a folder: its own files and sub-folders, or all levels below with
    // sdtSubsIncluded. A folder that cannot be listed gives 0.
    void RefreshFolderValues();

    void Assign(const TFifo &ASource);
    std::unique_ptr<TFifo> GetCopy() const;

    // Names and paths are shown with the bytes that are not UTF-8 as \xNN; lengths count what is shown.
    QString GetData(TFileProperty AKind) const;
    // GetData of sokPath and sokFullPath with the two display options. The root keeps its "/".
    QString GetPathData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const;

    // The paths and names as texts that keep every byte of the names on disk (NativeNames.h): for the
    // file system, not for showing.
    QString ExtendedPath() const { return RestoreLongPathPrefix(FFullPath, FPathPrefix); }
    QString FullPath() const { return FFullPath; }
    QString Path() const { return FPath; }
    QString Name() const { return FName; }
    TFileType FileType() const { return FFileType; }
    bool IsFile() const { return FFileType == ftFile; }
    bool IsFolder() const { return FFileType == ftFolder || FFileType == ftPartition; }
    // A FIFO, socket or device: a file whose content must never be opened.
    bool IsSpecialFile() const { return FIsSpecialFile; }
    // A folder: "Ordner" in the current language; a file: the extension of its name with the dot.
    QString Extension() const;
    uint64_t Size() const { return FSize; }
    int32_t FileCount() const { return FFileCount; }
    int32_t FolderCount() const { return FFolderCount; }
    TFileAttributes FileAttributes() const { return FFileAttributes; }
    QString FileAttributesAsString() const;
    TDateTime CreationTime() const { return FCreationTime; }
    TDateTime LastWriteTime() const { return FLastWriteTime; }
    TDateTime LastAccessTime() const { return FLastAccessTime; }
    // Nothing reads a file's domain or owner: both stay empty.
    QString DomainName() const { return {}; }
    QString Owner() const { return {}; }
    TSubDirType SubDirType() const { return FSubDirType; }
    TFolderSizeOption FolderSizeOption() const { return FFolderSizeOption; }

private:
    void Reset();
    void ApplyValues(const TStatValues &AValues, TFileType AListedType, const TFolderContent *AContent);
    QString Shown(const QString &AText) const;

    // The path as given is the full path with the prefix it had: a scan holds one of these for every entry, so
    // the prefix is kept rather than a second path.
    QString FFullPath;
    QString FPath;
    QString FName;
    TDateTime FCreationTime = NoDateTime;
    TDateTime FLastWriteTime = NoDateTime;
    TDateTime FLastAccessTime = NoDateTime;
    uint64_t FSize = 0;
    int32_t FFileCount = 0;
    int32_t FFolderCount = 0;
    // The small fields together, a byte each: a scan holds one of these for every entry.
    TFileType FFileType : 8 = ftUnknown;
    TSubDirType FSubDirType : 8 = sdtSubsIncluded;
    TFolderSizeOption FFolderSizeOption : 8 = fsoEmptyStr;
    TLongPathPrefixType FPathPrefix : 8 = lppNone;
    TFileAttributes FFileAttributes;
    bool FIsSpecialFile = false;
    // The path holds bytes that are not UTF-8, so its names are shown escaped.
    bool FHoldsNativeBytes = false;
};

// A file time as a cell text ("ddddd tt"); the empty text for an unknown time.
QString FileTimeToText(TDateTime ADateTime);

// Registers "Ordner" and the path error texts with the language manager.
void RegisterFifoTexts();
