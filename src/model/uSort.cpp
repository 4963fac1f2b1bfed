#include "uSort.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Strings.Utils.h"
#include "uFilePropertyGroups.h"
#include "uSourceInfo.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

const char *const SortDirectionNames[] = {"sodUp", "sodDown"};

QString SortableDate(TDateTime ADateTime) { return FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"), ADateTime); }

// Compares entries by one group of keys; made once per sort, with one collator for the whole sort.
class TEntryComparer {
public:
    TEntryComparer(const TSortSettings &ASettings, const TSortGroup &AGroup, TFileProperty ATieKind)
        : FSettings(ASettings), FGroup(AGroup), FTieKind(ATieKind), FCollator(QLocale::system())
    {
        FCollator.setCaseSensitivity(Qt::CaseSensitive);
    }

    // Below 0 when A goes before B.
    int Compare(const TFMInfo &A, const TFMInfo &B) const
    {
        int Result = 0;
        for (int I = 1; I <= 4 && Result == 0; ++I) {
            const TSortSet &Key = FGroup.SortSet(I);
            if (Key.Kind() != sokNone)
                Result = CompareByKey(A, B, Key);
        }
        if (Result == 0)
            Result = FCollator.compare(A.GetData(FTieKind), B.GetData(FTieKind));
        return Result;
    }

private:
    int CompareByKey(const TFMInfo &A, const TFMInfo &B, const TSortSet &AKey) const
    {
        const QString TextA = GetSortText(A, AKey.Kind());
        const QString TextB = GetSortText(B, AKey.Kind());
        int Result;
        const TPropertyValueKind ValueKind = GetPropertyValueKind(AKey.Kind());
        if (ValueKind == pvkInteger || ValueKind == pvkSize)
            Result = CompareNatural(TextA, TextB, true);
        else if (FSettings.NumbersByValue())
            Result = CompareNatural(TextA, TextB, FSettings.IgnoreLeadingZeros());
        else
            Result = FCollator.compare(TextA, TextB);
        return AKey.Direction() == sodDown ? -Result : Result;
    }

    const TSortSettings &FSettings;
    const TSortGroup &FGroup;
    TFileProperty FTieKind;
    QCollator FCollator;
};

// Places AItem into the sorted AList by binary search; an equal item is placed at the probe that met
// it, so equal items do not keep their input order.
template <class T, class Less> void BinaryInsert(QList<T> &AList, const T &AItem, Less ACompare)
{
    qsizetype Low = 0;
    qsizetype High = AList.size() - 1;
    while (Low <= High) {
        const qsizetype Middle = (Low + High) / 2;
        const int Result = ACompare(AItem, AList.at(Middle));
        if (Result < 0)
            High = Middle - 1;
        else if (Result > 0)
            Low = Middle + 1;
        else {
            AList.insert(Middle, AItem);
            return;
        }
    }
    AList.insert(Low, AItem);
}

// Whether every item of AItems goes strictly before the next.
template <class T, class Less> bool StrictlyAscending(const QList<T> &AItems, Less ACompare)
{
    for (qsizetype I = 1; I < AItems.size(); ++I)
        if (ACompare(AItems.at(I - 1), AItems.at(I)) >= 0)
            return false;
    return true;
}

// AItems in the order that inserting them one by one with BinaryInsert gives, without its cost: every
// insertion moves the items behind it, so a large folder sorted against the scan's order took time in
// the square of its size. Items that already come in strictly ascending order (the scan lists a folder's
// files by name, the usual sort) would each go to the end, so they stay as they are. Otherwise, when no
// two items are equal there is only one sorted order, whichever way it is found; only equal items need
// the insertions, which place them where the search met them.
template <class T, class Less> QList<T> InsertedInOrder(const QList<T> &AItems, Less ACompare)
{
    if (StrictlyAscending(AItems, ACompare))
        return AItems;
    QList<T> Sorted = AItems;
    std::stable_sort(Sorted.begin(), Sorted.end(), [&](const T &A, const T &B) { return ACompare(A, B) < 0; });
    if (StrictlyAscending(Sorted, ACompare))
        return Sorted;
    QList<T> Result;
    Result.reserve(AItems.size());
    for (const T &Item : AItems)
        BinaryInsert(Result, Item, ACompare);
    return Result;
}

QString WithDelimiter(const QString &APath) { return APath.endsWith(PathDelimiter) ? APath : APath + PathDelimiter; }

// The groups of folder indexes by key, walked in the order the keys were created.
class TFolderGroups {
public:
    QList<int> *Find(const QString &AKey)
    {
        const auto It = FIndex.constFind(AKey);
        return It == FIndex.constEnd() ? nullptr : &FGroups[size_t(*It)].second;
    }
    QList<int> &Get(const QString &AKey)
    {
        if (QList<int> *Group = Find(AKey))
            return *Group;
        FIndex.insert(AKey, int(FGroups.size()));
        FGroups.emplace_back(AKey, QList<int>());
        return FGroups.back().second;
    }
    int Count() const { return int(FGroups.size()); }
    const QString &KeyAt(int AIndex) const { return FGroups[size_t(AIndex)].first; }

private:
    std::vector<std::pair<QString, QList<int>>> FGroups;
    QHash<QString, int> FIndex;
};

class TFolderLayout {
public:
    TFolderLayout(const QList<TFMInfo *> &AList, QHash<int, int> &AIndexDict, TFolderGroups &AGroups)
        : FList(AList), FIndexDict(AIndexDict), FGroups(AGroups), FPlaced(AList.size(), false)
    {
    }

    void LayOut(const QString &AGroupKey)
    {
        QList<int> *Group = FGroups.Find(AGroupKey);
        if (!Group)
            return;
        // A group already on the way down is not entered again, whatever odd paths the list holds.
        if (FActive.contains(AGroupKey))
            return;
        FActive.insert(AGroupKey);
        const QList<int> Indexes = *Group;
        for (int K : Indexes) {
            if (!FPlaced[K]) {
                FIndexDict.insert(FRow++, K);
                FPlaced[K] = true;
            }
            const QString Children = WithDelimiter(FList.at(K)->FifoInfo().FullPath());
            if (Children != AGroupKey)
                LayOut(Children);
        }
        FActive.remove(AGroupKey);
    }

    void LayOut(const QList<int> &AIndexes)
    {
        for (int K : AIndexes)
            if (!FPlaced[K]) {
                FIndexDict.insert(FRow++, K);
                FPlaced[K] = true;
            }
    }

private:
    const QList<TFMInfo *> &FList;
    QHash<int, int> &FIndexDict;
    TFolderGroups &FGroups;
    std::vector<bool> FPlaced;
    QSet<QString> FActive;
    int FRow = 0;
};

// The group a folder belongs to (the folder holding it) and the group of that folder's own parent.
// A root has no name: its group is marked with "|" so that it can never be taken for a real path.
void FolderGroupKeys(const TFMInfo &AFolder, QString &AParentKey, QString &AGrandParentKey)
{
    AParentKey = WithDelimiter(AFolder.FifoInfo().Path());
    AGrandParentKey = ExtractParentFolder(AParentKey);
    if (AFolder.FifoInfo().Name().isEmpty()) {
        AParentKey = QLatin1Char('|') + AParentKey;
        AGrandParentKey = AParentKey;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TSortSet

TSortSet::TSortSet() = default;

TSortSet::TSortSet(TFileProperty AKind, TSortDirection ADirection) : FKind(AKind), FDirection(ADirection) {}

void TSortSet::Reset()
{
    FKind = sokNone;
    FDirection = sodUp;
}

void TSortSet::Assign(const TSortSet &ASource) { *this = ASource; }

// ---------------------------------------------------------------------------------------------
// TSortGroup

TSortGroup::TSortGroup() = default;

void TSortGroup::Reset()
{
    for (TSortSet &Set : FSortSets)
        Set.Reset();
}

void TSortGroup::Assign(const TSortGroup &ASource)
{
    for (int I = 0; I < 4; ++I)
        FSortSets[I].Assign(ASource.FSortSets[I]);
}

TSortSet &TSortGroup::SortSet(int AIndex) { return FSortSets[qBound(1, AIndex, 4) - 1]; }

const TSortSet &TSortGroup::SortSet(int AIndex) const { return FSortSets[qBound(1, AIndex, 4) - 1]; }

// ---------------------------------------------------------------------------------------------
// TSortSettings

TSortSettings::TSortSettings()
{
    RegisterSortTextForms();
    Reset();
}

void TSortSettings::Reset()
{
    FKind = sokNone;
    FDirection = sodUp;
    FFolderSortGroup.Reset();
    FFolderSortGroup.SortSet1() = TSortSet(sokFullPath, sodUp);
    FFileSortGroup.Reset();
    FFileSortGroup.SortSet1() = TSortSet(sokName, sodUp);
    FNumbersByValue = false;
    FIgnoreLeadingZeros = false;
    FIgnoreFolderDepth = false;
}

void TSortSettings::Assign(const TSortSettings &ASource)
{
    if (&ASource == this)
        return;
    AssignPublishedProperties(*this, ASource);
    FFolderSortGroup.Assign(ASource.FFolderSortGroup);
    FFileSortGroup.Assign(ASource.FFileSortGroup);
    if (FKind == sokNone)
        return;
    // A folder has no name of its own in the folder rows: its full path stands for it.
    const bool Sortable = FilePropertyGroups && FilePropertyGroups->SortGeneralList().contains(FKind);
    if (Sortable)
        FFolderSortGroup.SortSet1() = TSortSet(FKind == sokName ? sokFullPath : FKind, FDirection);
    else
        FFolderSortGroup.SortSet1() = TSortSet(sokFullPath, sodUp);
    FFileSortGroup.SortSet1() = TSortSet(FKind, FDirection);
    FKind = sokNone;
    FDirection = sodUp;
}

QString GetSortDirectionName(TSortDirection ADirection)
{
    return QString::fromLatin1(SortDirectionNames[ADirection == sodDown ? 1 : 0]);
}

void RegisterSortTextForms()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterEnumTextForm<TSortDirection>(SortDirectionNames, 2);
        RegisterPropertyTextForm(QMetaType::fromType<TFileProperty>(),
                                 {[](const QVariant &AValue) { return GetPropertyName(AValue.value<TFileProperty>()); },
                                  [](const QString &AText, QVariant &AValue) {
                                      const QString Name = AText.trimmed();
                                      const TFileProperty Kind = PropertyFromName(Name);
                                      if (Kind == sokNone && !SameEnumName(Name, "sokNone"))
                                          return false;
                                      AValue = QVariant::fromValue(Kind);
                                      return true;
                                  }});
    });
}

QString GetSortText(const TFMInfo &AEntry, TFileProperty AKind)
{
    switch (AKind) {
    case sokExtension:
        return AEntry.FifoInfo().Extension();
    case sokCreationDate:
        return SortableDate(AEntry.FifoInfo().CreationTime());
    case sokModificationDate:
        return SortableDate(AEntry.FifoInfo().LastWriteTime());
    case sokAccessDate:
        return SortableDate(AEntry.FifoInfo().LastAccessTime());
    case sokExifDate:
        return SortableDate(AEntry.MetaInfo().PhotoDate().Value());
    default:
        return AEntry.GetData(AKind);
    }
}

void SortFolderList(const TSortSettings &ASortSettings, const QList<TFMInfo *> &AList, QHash<int, int> &AIndexDict)
{
    AIndexDict.clear();
    const TEntryComparer Comparer(ASortSettings, ASortSettings.FolderSortGroup(), sokFullPath);
    const auto Compare = [&](int A, int B) { return Comparer.Compare(*AList.at(A), *AList.at(B)); };
    TFolderGroups Groups;
    TFolderLayout Layout(AList, AIndexDict, Groups);

    if (ASortSettings.IgnoreFolderDepth()) {
        QList<int> Listed(AList.size());
        std::iota(Listed.begin(), Listed.end(), 0);
        Layout.LayOut(InsertedInOrder(Listed, Compare));
        return;
    }

    const QString TopKey = QStringLiteral("#");
    Groups.Get(TopKey);
    for (int I = 0; I < AList.size(); ++I) {
        QString ParentKey, GrandParentKey;
        FolderGroupKeys(*AList.at(I), ParentKey, GrandParentKey);
        if (!Groups.Find(GrandParentKey) && !Groups.Find(QLatin1Char('|') + GrandParentKey))
            BinaryInsert(Groups.Get(TopKey), I, Compare);
        BinaryInsert(Groups.Get(ParentKey), I, Compare);
    }
    const QList<int> TopLevel = *Groups.Find(TopKey);
    for (int K : TopLevel) {
        QString ParentKey, GrandParentKey;
        FolderGroupKeys(*AList.at(K), ParentKey, GrandParentKey);
        Layout.LayOut(ParentKey);
    }
    // Folders whose parent is not listed while a sibling of the parent is: after all top-level blocks.
    for (int G = 0; G < Groups.Count(); ++G)
        Layout.LayOut(Groups.KeyAt(G));
}

void SortFileList(const TSortSettings &ASortSettings, QList<TFMInfo *> &AList)
{
    const TEntryComparer Comparer(ASortSettings, ASortSettings.FileSortGroup(), sokName);
    AList = InsertedInOrder(AList, [&](TFMInfo *A, TFMInfo *B) { return Comparer.Compare(*A, *B); });
}
