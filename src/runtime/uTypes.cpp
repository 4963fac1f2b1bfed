/*
 * Keeps a folder's file, folder and byte totals in relaxed atomic counters that a scan adds to,
 * and returns their difference from other totals in one kept object.
 */
#include "uTypes.h"

TContentInfo::TContentInfo() = default;

TContentInfo::~TContentInfo() = default;

void TContentInfo::Reset()
{
    FFileCount = 0;
    FFolderCount = 0;
    FSize = 0;
}

void TContentInfo::AddFolder() { FFolderCount.fetch_add(1, std::memory_order_relaxed); }

void TContentInfo::AddFile(int64_t ASize)
{
    FFileCount.fetch_add(1, std::memory_order_relaxed);
    FSize.fetch_add(ASize, std::memory_order_relaxed);
}

TContentInfo *TContentInfo::Decrease(const TContentInfo &AInfo)
{
    // The result object is made once and then overwritten on each call, so 10 files minus 4 gives
    // 6.
    if (!FInfo)
        FInfo = std::make_unique<TContentInfo>();
    FInfo->FFileCount = FileCount() - AInfo.FileCount();
    FInfo->FFolderCount = FolderCount() - AInfo.FolderCount();
    FInfo->FSize = Size() - AInfo.Size();
    return FInfo.get();
}
