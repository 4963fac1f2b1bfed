#include "uSort.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.PublishedProperties.h"
#include "uFilePropertyGroups.h"

#include <mutex>

namespace {

const char *const SortDirectionNames[] = {"sodUp", "sodDown"};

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

void TSortSet::Assign(const TSortSet &ASource)
{
    FKind = ASource.FKind;
    FDirection = ASource.FDirection;
}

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
    FKind = ASource.FKind;
    FDirection = ASource.FDirection;
    FNumbersByValue = ASource.FNumbersByValue;
    FIgnoreLeadingZeros = ASource.FIgnoreLeadingZeros;
    FIgnoreFolderDepth = ASource.FIgnoreFolderDepth;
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
