#pragma once

#include <cstdint>
#include <memory>

// Which files of a folder are listed: all, none, the first ten or the last ten.
enum TFileKind { flkAllFiles, flkNoFiles, flkFirst10, flkLast10 };

// Running totals of a folder's contents.
class TContentInfo {
public:
    TContentInfo();
    ~TContentInfo();
    TContentInfo(const TContentInfo &) = delete;
    TContentInfo &operator=(const TContentInfo &) = delete;

    int32_t FileCount() const { return FFileCount; }
    int32_t FolderCount() const { return FFolderCount; }
    int64_t Size() const { return FSize; }
    int32_t Count() const { return FFolderCount + FFileCount; }

    void Reset();
    void AddFolder();
    void AddFile(int64_t ASize);
    // This object's totals minus those of AInfo, field by field. The result is an object owned by
    // this one and overwritten by the next call.
    TContentInfo *Decrease(const TContentInfo &AInfo);

private:
    int32_t FFileCount = 0;
    int32_t FFolderCount = 0;
    int64_t FSize = 0;
    std::unique_ptr<TContentInfo> FInfo;
};
