#include "uTypes.h"

TContentInfo::TContentInfo() = default;

TContentInfo::~TContentInfo() = default;

void TContentInfo::Reset()
{
    FFileCount = 0;
    FFolderCount = 0;
    FSize = 0;
}

void TContentInfo::AddFolder() { ++FFolderCount; }

void TContentInfo::AddFile(int64_t ASize)
{
    ++FFileCount;
    FSize += ASize;
}

TContentInfo *TContentInfo::Decrease(const TContentInfo &AInfo)
{
    if (!FInfo)
        FInfo = std::make_unique<TContentInfo>();
    FInfo->FFileCount = FFileCount - AInfo.FFileCount;
    FInfo->FFolderCount = FFolderCount - AInfo.FFolderCount;
    FInfo->FSize = FSize - AInfo.FSize;
    return FInfo.get();
}
