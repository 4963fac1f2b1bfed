#include "uSourceInfo.h"

#include <utility>

// ---------------------------------------------------------------------------------------------
// TFMInfoDict

TFMInfoDict::TFMInfoDict() = default;

TFMInfoDict::~TFMInfoDict() = default;

void TFMInfoDict::Add(const QString &AKey, std::unique_ptr<TFMInfo> AEntry)
{
    if (const auto It = FIndex.constFind(AKey); It != FIndex.constEnd()) {
        FEntries[size_t(*It)].second = std::move(AEntry);
        return;
    }
    FIndex.insert(AKey, int(FEntries.size()));
    FEntries.emplace_back(AKey, std::move(AEntry));
}

TFMInfo *TFMInfoDict::Find(const QString &AKey) const
{
    const auto It = FIndex.constFind(AKey);
    return It == FIndex.constEnd() ? nullptr : FEntries[size_t(*It)].second.get();
}

bool TFMInfoDict::Remove(const QString &AKey)
{
    const auto It = FIndex.constFind(AKey);
    if (It == FIndex.constEnd())
        return false;
    const int At = *It;
    FEntries.erase(FEntries.begin() + At);
    FIndex.remove(AKey);
    for (auto &Index : FIndex)
        if (Index > At)
            --Index;
    return true;
}

void TFMInfoDict::Clear()
{
    FIndex.clear();
    FEntries.clear();
}

QList<TFMInfo *> TFMInfoDict::Values() const
{
    QList<TFMInfo *> Result;
    Result.reserve(qsizetype(FEntries.size()));
    for (const auto &Entry : FEntries)
        Result.append(Entry.second.get());
    return Result;
}

// ---------------------------------------------------------------------------------------------
// TFMInfo

TFMInfo::TFMInfo(const QString &APath, TFileType AListedType) : FFifoInfo(APath, sdtSubsExcluded, fsoSize)
{
    FFifoInfo.ReadValues(AListedType);
}

TFMInfo::TFMInfo() = default;

TFMInfo::~TFMInfo() = default;

void TFMInfo::Assign(const TFMInfo &ASource)
{
    if (&ASource == this)
        return;
    FFifoInfo.Assign(ASource.FFifoInfo);
}

std::unique_ptr<TFMInfo> TFMInfo::GetCopy() const
{
    auto Copy = std::make_unique<TFMInfo>();
    Copy->Assign(*this);
    return Copy;
}

QString TFMInfo::GetData(TFileProperty AKind) { return std::as_const(*this).GetData(AKind); }

QString TFMInfo::GetData(TFileProperty AKind) const { return GetData(AKind, false, false); }

QString TFMInfo::GetData(TFileProperty AKind, bool AInclTrailingDelimiter, bool AInclComputername) const
{
    if (AKind == sokPath || AKind == sokFullPath)
        return FFifoInfo.GetPathData(AKind, AInclTrailingDelimiter, AInclComputername);
    return FFifoInfo.GetData(AKind);
}
