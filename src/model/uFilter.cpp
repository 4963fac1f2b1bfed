#include "uFilter.h"

TDisplayFilter::TDisplayFilter() : FItems(std::make_unique<TFilterItemList>()) {}

TDisplayFilter::~TDisplayFilter() = default;

void TDisplayFilter::Assign(const TDisplayFilter &ASource)
{
    FLimitLevel = ASource.FLimitLevel;
    FLevel = ASource.FLevel;
    if (&ASource != this)
        FItems->Assign(*ASource.FItems);
    FFilterListEnabled = false;
}

void TExclusionFilter::Assign(const TExclusionFilter &ASource)
{
    FExcludedPaths = ASource.FExcludedPaths;
    FExcludedNames = ASource.FExcludedNames;
    FExcludedExtensions = ASource.FExcludedExtensions;
}

TFilter::TFilter()
    : FFileFilter(std::make_unique<TDisplayFilter>()), FFolderFilter(std::make_unique<TDisplayFilter>()),
      FExclusionFilter(std::make_unique<TExclusionFilter>()), FFilterInfo(std::make_unique<TFilterInfo>())
{
}

TFilter::~TFilter() = default;

void TFilter::Assign(const TFilter &ASource)
{
    FFileFilter->Assign(*ASource.FFileFilter);
    FFolderFilter->Assign(*ASource.FFolderFilter);
    FExclusionFilter->Assign(*ASource.FExclusionFilter);
}
