#pragma once

// The filter of a profile: the file and folder criteria with the level limit, the exclusion lists
// of the options, and the result of the last filter run.

#include "QEM.RTL.FileProperties.Filter.h"
#include "uActionHandler.h"
#include "uMessages.h"
#include "uTypes.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QTimer;
class TFifo;
class TFMInfo;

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
    // Fills the three lists from the options: each active kind's text, one part a line.
    void LoadFromOptions();
    // Whether the entry passes the exclusions (IsValid means "matches", here: is not excluded).
    // False when a path part is contained in the entry's parent path, a name part in its name or an
    // extension part in its extension (letter case ignored; empty parts never match). Counts nothing:
    // the filter run counts what it removes.
    bool IsValid(const TFifo &AFifo) const;

    QStringList &ExcludedPaths() { return FExcludedPaths; }
    const QStringList &ExcludedPaths() const { return FExcludedPaths; }
    QStringList &ExcludedNames() { return FExcludedNames; }
    const QStringList &ExcludedNames() const { return FExcludedNames; }
    QStringList &ExcludedExtensions() { return FExcludedExtensions; }
    const QStringList &ExcludedExtensions() const { return FExcludedExtensions; }
    // What the exclusions removed in the last filter run beyond the scanned entries: the files on disk
    // (FileCount) of every excluded folder that the scan did not list under it (the file kind lists
    // ten or none; owner files are skipped). The scanned entries removed are in the filter result's
    // ContentInfo, so the two add up to an excluded folder's FileCount plus 1.
    int32_t FilteredOutCount() const { return FFilteredOutCount; }
    void SetFilteredOutCount(int32_t AValue) { FFilteredOutCount = AValue; }

private:
    QStringList FExcludedPaths;
    QStringList FExcludedNames;
    QStringList FExcludedExtensions;
    int32_t FFilteredOutCount = 0;
};

// The result of the last filter run: copies of the listed folder entries, each holding copies of its
// listed files, and what the run removed. Empty until the filter runs.
class TFilterInfo {
public:
    TFilterInfo();
    ~TFilterInfo();
    TFilterInfo(const TFilterInfo &) = delete;
    TFilterInfo &operator=(const TFilterInfo &) = delete;

    // The listed folders in tree order (sorting reorders them in place).
    std::vector<std::unique_ptr<TFMInfo>> &ValidItems() { return FValidItems; }
    const std::vector<std::unique_ptr<TFMInfo>> &ValidItems() const { return FValidItems; }
    // Every scanned folder and file the run removed, each once, whatever removed it (exclusions, level
    // limit, rules, empty rows), with the removed files' sizes: the scanned totals minus these are
    // exactly what ValidItems holds.
    TContentInfo &ContentInfo() { return FContentInfo; }
    const TContentInfo &ContentInfo() const { return FContentInfo; }

    // Empties the result and the counters.
    void Clear();
    // Counts a removed folder together with each of its scanned files and their sizes.
    void AddRemovedFolder(const TFMInfo &AFolder);

private:
    std::vector<std::unique_ptr<TFMInfo>> FValidItems;
    TContentInfo FContentInfo;
};

// A profile's filter. Only the current profile's filter (the global Profile) is attached: it then
// serves UpdateFilter and reloads the exclusions on msgOptionsChanged.
class TFilter final : public IReadStateInfo, public IReceiveMessages {
public:
    // How long the criteria must stay unchanged before the window lists an invalid expression.
    static constexpr int CSayInvalidDelayMs = 2000;

    TFilter();
    ~TFilter();
    TFilter(const TFilter &) = delete;
    TFilter &operator=(const TFilter &) = delete;

    // Copies the file filter, the folder filter and the exclusion lists; the result stays as it is.
    // The attached filter takes its exclusion lists from the options instead: they are not part of
    // a profile, and a profile load must not replace them.
    void Assign(const TFilter &ASource);

    TDisplayFilter &FileFilter() { return *FFileFilter; }
    const TDisplayFilter &FileFilter() const { return *FFileFilter; }
    TDisplayFilter &FolderFilter() { return *FFolderFilter; }
    const TDisplayFilter &FolderFilter() const { return *FFolderFilter; }
    TExclusionFilter &ExclusionFilter() { return *FExclusionFilter; }
    const TExclusionFilter &ExclusionFilter() const { return *FExclusionFilter; }
    TFilterInfo &FilterInfo() { return *FFilterInfo; }
    const TFilterInfo &FilterInfo() const { return *FFilterInfo; }

    // Joins (or leaves) the scheduler and the message bus.
    void Attach();
    void Detach();

    void OnStateChanged() override;
    void OnMessage(const TMsgInfo &AMsg) override;

    // Whether the entry passes the filter (IsValid means "matches"). False when the exclusions refuse the
    // entry; otherwise the folder rules (for a folder) or the file rules (for a file) decide while they are
    // switched on.
    bool IsValid(IAmFilterable &AFilterable, const TFifo &AFifo) const;
    // One filter run over the scanned tree; then msgFilterApplied is sent. A criterion whose regular
    // expression gave up on entries (they count as not matching) is said once: on the read-error list
    // (msgReadErrorsAdded is posted), in command mode on standard error; the next run says it again
    // only when its count has changed. An expression that does not compile (it matches no entry) is
    // said the same way with PCRE2's reason, once while the runs keep testing it; in the window only
    // when no run has changed the criteria for CSayInvalidDelayMs, since one is often invalid half-typed.
    void Update();
    // The count the status bar shows after "Filter": what the last run removed, each entry once: the
    // result's ContentInfo count plus the exclusions' FilteredOutCount. An excluded folder counts 1
    // plus its files on disk; a folder the level limit or the rules refused counts 1 plus its scanned
    // files; a removed file counts 1.
    int32_t FilteredCount() const;

private:
    bool RulesAccept(IAmFilterable &AFilterable, const TFifo &AFifo) const;
    void ReportExpressionLimits();
    // Lists the invalid expressions of the last run that were not said yet.
    void SayInvalidExpressions();

    bool FAttached = false;
    std::unique_ptr<TDisplayFilter> FFileFilter;
    std::unique_ptr<TDisplayFilter> FFolderFilter;
    std::unique_ptr<TExclusionFilter> FExclusionFilter;
    std::unique_ptr<TFilterInfo> FFilterInfo;
    // The counts of the last run per expression ("D" or "F" for the folder or file rules, then the expression).
    QHash<QString, int> FSaidLimitHits;
    // An invalid expression of the last run, not said yet: its key (as above), the expression and PCRE2's reason.
    struct TPendingExpression {
        QString Key;
        QString Text;
        QString Reason;
    };
    std::vector<TPendingExpression> FPendingInvalid;
    // The invalid expressions said, by key, while the runs keep testing them.
    QSet<QString> FSaidInvalid;
    std::unique_ptr<QTimer> FSayTimer;
};
