#pragma once

// The sort settings of a profile and the two sorts the report uses: the order of the folder rows
// (each folder followed by its listed sub-folders, or one flat list) and the order of the file rows.

#include "QEM.RTL.FileProperties.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <mutex>

class TFMInfo;

enum TSortDirection : int { sodUp, sodDown };

// One sort key; a key whose kind is sokNone is not used.
class TSortSet {
    Q_GADGET
    Q_PROPERTY(TFileProperty Kind READ Kind WRITE SetKind)
    Q_PROPERTY(TSortDirection Direction READ Direction WRITE SetDirection)

public:
    TSortSet();
    TSortSet(TFileProperty AKind, TSortDirection ADirection);

    void Reset();
    void Assign(const TSortSet &ASource);

    TFileProperty Kind() const { return FKind; }
    void SetKind(TFileProperty AValue) { FKind = AValue; }
    TSortDirection Direction() const { return FDirection; }
    void SetDirection(TSortDirection AValue) { FDirection = AValue; }

    bool operator==(const TSortSet &) const = default;

private:
    TFileProperty FKind = sokNone;
    TSortDirection FDirection = sodUp;
};

// Four keys, consulted in order.
class TSortGroup {
public:
    TSortGroup();

    void Reset();
    void Assign(const TSortGroup &ASource);

    // AIndex 1..4.
    TSortSet &SortSet(int AIndex);
    const TSortSet &SortSet(int AIndex) const;
    TSortSet &SortSet1() { return FSortSets[0]; }
    TSortSet &SortSet2() { return FSortSets[1]; }
    TSortSet &SortSet3() { return FSortSets[2]; }
    TSortSet &SortSet4() { return FSortSets[3]; }
    const TSortSet &SortSet1() const { return FSortSets[0]; }
    const TSortSet &SortSet2() const { return FSortSets[1]; }
    const TSortSet &SortSet3() const { return FSortSets[2]; }
    const TSortSet &SortSet4() const { return FSortSets[3]; }
    // The setters copy the given key into the owned one.
    void SetSortSet1(const TSortSet &AValue) { FSortSets[0].Assign(AValue); }
    void SetSortSet2(const TSortSet &AValue) { FSortSets[1].Assign(AValue); }
    void SetSortSet3(const TSortSet &AValue) { FSortSets[2].Assign(AValue); }
    void SetSortSet4(const TSortSet &AValue) { FSortSets[3].Assign(AValue); }

    bool operator==(const TSortGroup &) const = default;

private:
    TSortSet FSortSets[4];
};

// A profile's sort settings. The scalar values are published (the profile file stores them by name);
// the two key groups are reached through FolderSortGroup and FileSortGroup. The object is its own
// lock (std::lock_guard<TSortSettings> works on it): the sort settings page holds it while it writes.
class TSortSettings {
    Q_GADGET
    Q_PROPERTY(TFileProperty Kind READ Kind WRITE SetKind)
    Q_PROPERTY(TSortDirection Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(bool NumbersByValue READ NumbersByValue WRITE SetNumbersByValue)
    Q_PROPERTY(bool IgnoreLeadingZeros READ IgnoreLeadingZeros WRITE SetIgnoreLeadingZeros)
    Q_PROPERTY(bool IgnoreFolderDepth READ IgnoreFolderDepth WRITE SetIgnoreFolderDepth)

public:
    TSortSettings();
    TSortSettings(const TSortSettings &) = delete;
    TSortSettings &operator=(const TSortSettings &) = delete;

    void Reset();
    // Copies everything; a one-key form (Kind not sokNone, as profiles of version 1 and older hold it)
    // becomes file key 1 and folder key 1, and Kind and Direction are reset afterwards.
    void Assign(const TSortSettings &ASource);

    void lock() const { FLock.lock(); }
    void unlock() const { FLock.unlock(); }

    // The one-key form of old profiles; never used for sorting.
    TFileProperty Kind() const { return FKind; }
    void SetKind(TFileProperty AValue) { FKind = AValue; }
    TSortDirection Direction() const { return FDirection; }
    void SetDirection(TSortDirection AValue) { FDirection = AValue; }

    TSortGroup &FolderSortGroup() { return FFolderSortGroup; }
    const TSortGroup &FolderSortGroup() const { return FFolderSortGroup; }
    void SetFolderSortGroup(const TSortGroup &AValue) { FFolderSortGroup.Assign(AValue); }
    TSortGroup &FileSortGroup() { return FFileSortGroup; }
    const TSortGroup &FileSortGroup() const { return FFileSortGroup; }
    void SetFileSortGroup(const TSortGroup &AValue) { FFileSortGroup.Assign(AValue); }

    bool NumbersByValue() const { return FNumbersByValue; }
    void SetNumbersByValue(bool AValue) { FNumbersByValue = AValue; }
    bool IgnoreLeadingZeros() const { return FIgnoreLeadingZeros; }
    void SetIgnoreLeadingZeros(bool AValue) { FIgnoreLeadingZeros = AValue; }
    bool IgnoreFolderDepth() const { return FIgnoreFolderDepth; }
    void SetIgnoreFolderDepth(bool AValue) { FIgnoreFolderDepth = AValue; }

private:
    TSortGroup FFolderSortGroup;
    TSortGroup FFileSortGroup;
    TSortDirection FDirection = sodUp;
    bool FIgnoreLeadingZeros = false;
    TFileProperty FKind = sokNone;
    bool FNumbersByValue = false;
    bool FIgnoreFolderDepth = false;
    mutable std::recursive_mutex FLock;
};

// The text an entry sorts by for a property: dates as 17 digits (yyyymmddhhnnsszzz) so that the texts
// sort like the dates, the extension from the file-system values, everything else its cell text.
QString GetSortText(const TFMInfo &AEntry, TFileProperty AKind);

// Fills AIndexDict (row number -> index into AList) with the order of the folder rows: each folder
// followed by its listed sub-folders, depth first, siblings in the order of the folder keys; with
// IgnoreFolderDepth one flat list in the order of the folder keys.
void SortFolderList(const TSortSettings &ASortSettings, const QList<TFMInfo *> &AList, QHash<int, int> &AIndexDict);
// Sorts file entries in place by the file keys; entries equal by every key go by name.
void SortFileList(const TSortSettings &ASortSettings, QList<TFMInfo *> &AList);

// The value names stored in profiles ("sodUp", "sodDown").
QString GetSortDirectionName(TSortDirection ADirection);
// Lets the published-property store write TFileProperty and TSortDirection values by name.
void RegisterSortTextForms();
