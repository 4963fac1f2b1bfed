#pragma once

#include <atomic>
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

    // The scan thread counts while the status bar reads: each value is read and written whole.
    int32_t FileCount() const { return FFileCount.load(std::memory_order_relaxed); }
    int32_t FolderCount() const { return FFolderCount.load(std::memory_order_relaxed); }
    int64_t Size() const { return FSize.load(std::memory_order_relaxed); }
    int32_t Count() const { return FolderCount() + FileCount(); }

    void Reset();
    void AddFolder();
    void AddFile(int64_t ASize);
    // This object's totals minus those of AInfo, field by field. The result is an object owned by
    // this one and overwritten by the next call.
    TContentInfo *Decrease(const TContentInfo &AInfo);

private:
    std::atomic<int32_t> FFileCount{0};
    std::atomic<int32_t> FFolderCount{0};
    std::atomic<int64_t> FSize{0};
    std::unique_ptr<TContentInfo> FInfo;
};
