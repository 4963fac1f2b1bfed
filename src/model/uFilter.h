#pragma once

// The filter of a profile: the file and folder criteria with the level limit, the exclusion lists
// of the options, and the result of the last filter run.

#include "QEM.RTL.FileProperties.Filter.h"
#include "uTypes.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

// The criteria of the file rows or of the folder rows. The folder filter's level fields are unused.
class TDisplayFilter {
    Q_GADGET
    Q_PROPERTY(bool LimitLevel READ LimitLevel WRITE SetLimitLevel)
    Q_PROPERTY(int Level READ Level WRITE SetLevel)

public:
    TDisplayFilter();
    ~TDisplayFilter();
    TDisplayFilter(const TDisplayFilter &) = delete;
    TDisplayFilter &operator=(const TDisplayFilter &) = delete;

    // Copies the level limit and the criteria; the criteria stay off until the filter pages switch
    // them on again.
    void Assign(const TDisplayFilter &ASource);

    TFilterItemList &Items() { return *FItems; }
    const TFilterItemList &Items() const { return *FItems; }
    // Whether the criteria apply. Not stored in profiles.
    bool FilterListEnabled() const { return FFilterListEnabled; }
    void SetFilterListEnabled(bool AValue) { FFilterListEnabled = AValue; }
    bool LimitLevel() const { return FLimitLevel; }
    void SetLimitLevel(bool AValue) { FLimitLevel = AValue; }
    int32_t Level() const { return FLevel; }
    void SetLevel(int32_t AValue) { FLevel = AValue; }

private:
    std::unique_ptr<TFilterItemList> FItems;
    bool FFilterListEnabled = false;
    bool FLimitLevel = false;
    int32_t FLevel = 0;
};

// The parts of paths, names and extensions that are never listed (taken from the options).
class TExclusionFilter {
public:
    // Copies the three lists.
    void Assign(const TExclusionFilter &ASource);
    void Reset() { FFilteredOutCount = 0; }

    QStringList &ExcludedPaths() { return FExcludedPaths; }
    const QStringList &ExcludedPaths() const { return FExcludedPaths; }
    QStringList &ExcludedNames() { return FExcludedNames; }
    const QStringList &ExcludedNames() const { return FExcludedNames; }
    QStringList &ExcludedExtensions() { return FExcludedExtensions; }
    const QStringList &ExcludedExtensions() const { return FExcludedExtensions; }
    // Entries the exclusions removed in the last filter run.
    int32_t FilteredOutCount() const { return FFilteredOutCount; }
    void SetFilteredOutCount(int32_t AValue) { FFilteredOutCount = AValue; }

private:
    QStringList FExcludedPaths;
    QStringList FExcludedNames;
    QStringList FExcludedExtensions;
    int32_t FFilteredOutCount = 0;
};

// The result of the last filter run: what the level limit and the rules removed. Empty until the
// filter runs.
class TFilterInfo {
public:
    TContentInfo &ContentInfo() { return FContentInfo; }
    const TContentInfo &ContentInfo() const { return FContentInfo; }

private:
    TContentInfo FContentInfo;
};

class TFilter {
public:
    TFilter();
    ~TFilter();
    TFilter(const TFilter &) = delete;
    TFilter &operator=(const TFilter &) = delete;

    // Copies the file filter, the folder filter and the exclusion lists; the result stays as it is.
    void Assign(const TFilter &ASource);

    TDisplayFilter &FileFilter() { return *FFileFilter; }
    const TDisplayFilter &FileFilter() const { return *FFileFilter; }
    TDisplayFilter &FolderFilter() { return *FFolderFilter; }
    const TDisplayFilter &FolderFilter() const { return *FFolderFilter; }
    TExclusionFilter &ExclusionFilter() { return *FExclusionFilter; }
    const TExclusionFilter &ExclusionFilter() const { return *FExclusionFilter; }
    const TFilterInfo &FilterInfo() const { return *FFilterInfo; }

private:
    std::unique_ptr<TDisplayFilter> FFileFilter;
    std::unique_ptr<TDisplayFilter> FFolderFilter;
    std::unique_ptr<TExclusionFilter> FExclusionFilter;
    std::unique_ptr<TFilterInfo> FFilterInfo;
};
