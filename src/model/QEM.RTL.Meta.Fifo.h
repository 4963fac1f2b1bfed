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

// A path that cannot name anything: empty, holding a NUL character, or too long for the system.
class EFifoPathError : public std::runtime_error {
public:
    explicit EFifoPathError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}
};

class TFifo {
public:
    // Only resets.
    TFifo();
    // Resets, then keeps the path and the two options; reads nothing.
    TFifo(const QString &AFullPath, TSubDirType ASubDirType, TFolderSizeOption AFolderSizeOption);
    virtual ~TFifo();
    TFifo(const TFifo &) = delete;
    TFifo &operator=(const TFifo &) = delete;

    // Reads every value. AListedType is the kind the path was listed as (ftFile or ftFolder): when the
    // path has vanished meanwhile the entry keeps that kind with empty values. Without a listed kind a
    // vanished path counts as a folder when it ends in a delimiter, else as a file.
    // Raises EFifoPathError for a path that cannot name anything.
    void ReadValues(TFileType AListedType = ftUnknown);
    // Size and counts of a folder: its own files and sub-folders, or all levels below with
    // sdtSubsIncluded. A folder that cannot be listed gives 0.
    void RefreshFolderValues();

    void Assign(const TFifo &ASource);
    std::unique_ptr<TFifo> GetCopy() const;

    QString GetData(TFileProperty AKind) const;
    // GetData of sokPath and sokFullPath with the two display options. The root keeps its "/".
    QString GetPathData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const;

    QString ExtendedPath() const { return FExtendedPath; }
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
    QString DomainName() const { return FDomainName; }
    QString Owner() const { return FOwner; }
    TSubDirType SubDirType() const { return FSubDirType; }
    TFolderSizeOption FolderSizeOption() const { return FFolderSizeOption; }

private:
    void Reset();

    QString FExtendedPath;
    QString FFullPath;
    QString FPath;
    QString FName;
    TFileType FFileType = ftUnknown;
    bool FIsSpecialFile = false;
    TDateTime FCreationTime = NoDateTime;
    TDateTime FLastWriteTime = NoDateTime;
    TDateTime FLastAccessTime = NoDateTime;
    uint64_t FSize = 0;
    int32_t FFileCount = 0;
    int32_t FFolderCount = 0;
    TFileAttributes FFileAttributes;
    QString FDomainName;
    QString FOwner;
    TSubDirType FSubDirType = sdtSubsIncluded;
    TFolderSizeOption FFolderSizeOption = fsoEmptyStr;
};

// A file time as a cell text ("ddddd tt"); the empty text for an unknown time.
QString FileTimeToText(TDateTime ADateTime);

// Registers "Ordner" and the path error texts with the language manager.
void RegisterFifoTexts();
