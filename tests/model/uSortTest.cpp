#include "uSort.h"

#include "QEM.RTL.PublishedProperties.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

void ExpectKey(const TSortSet &ASet, TFileProperty AKind, TSortDirection ADirection)
{
    EXPECT_EQ(ASet.Kind(), AKind) << GetPropertyName(ASet.Kind()).toStdString();
    EXPECT_EQ(ASet.Direction(), ADirection);
}

} // namespace

TEST(SortSettings, NewSettingsHoldTheResetValues)
{
    TSortSettings S;
    EXPECT_EQ(S.Kind(), sokNone);
    EXPECT_EQ(S.Direction(), sodUp);
    ExpectKey(S.FolderSortGroup().SortSet1(), sokFullPath, sodUp);
    ExpectKey(S.FileSortGroup().SortSet1(), sokName, sodUp);
    for (int I = 2; I <= 4; ++I) {
        ExpectKey(S.FolderSortGroup().SortSet(I), sokNone, sodUp);
        ExpectKey(S.FileSortGroup().SortSet(I), sokNone, sodUp);
    }
    EXPECT_FALSE(S.NumbersByValue());
    EXPECT_FALSE(S.IgnoreLeadingZeros());
    EXPECT_FALSE(S.IgnoreFolderDepth());
}

TEST(SortSettings, AssignCopiesDeeplyAndResetRestoresDefaults)
{
    TSortSettings Source;
    Source.FileSortGroup().SortSet3() = TSortSet(sokSize, sodDown);
    Source.FolderSortGroup().SetSortSet2(TSortSet(sokModificationDate, sodDown));
    Source.SetNumbersByValue(true);
    Source.SetIgnoreLeadingZeros(true);
    Source.SetIgnoreFolderDepth(true);

    TSortSettings Target;
    Target.Assign(Source);
    Source.FileSortGroup().SortSet3().SetKind(sokExtension);
    ExpectKey(Target.FileSortGroup().SortSet3(), sokSize, sodDown);
    ExpectKey(Target.FolderSortGroup().SortSet2(), sokModificationDate, sodDown);
    EXPECT_TRUE(Target.NumbersByValue());
    EXPECT_TRUE(Target.IgnoreLeadingZeros());
    EXPECT_TRUE(Target.IgnoreFolderDepth());

    Target.Reset();
    TSortSettings Fresh;
    EXPECT_TRUE(Target.FileSortGroup() == Fresh.FileSortGroup());
    EXPECT_TRUE(Target.FolderSortGroup() == Fresh.FolderSortGroup());
    EXPECT_FALSE(Target.NumbersByValue());
}

// Profiles of version 1 and older hold a single key; Assign turns it into the two groups' first keys.
TEST(SortSettings, AssignConvertsTheOneKeyForm)
{
    struct Case {
        TFileProperty Kind;
        TSortDirection Direction;
        TSortSet Folder;
        TSortSet File;
    };
    const Case Cases[] = {
        {sokSize, sodDown, {sokSize, sodDown}, {sokSize, sodDown}},
        // a folder has no name of its own in the folder rows
        {sokName, sodDown, {sokFullPath, sodDown}, {sokName, sodDown}},
        // not in the general sort list: folders keep their path order
        {sokExifCameraMake, sodDown, {sokFullPath, sodUp}, {sokExifCameraMake, sodDown}},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(GetPropertyName(C.Kind).toStdString());
        TSortSettings Old;
        Old.SetKind(C.Kind);
        Old.SetDirection(C.Direction);
        Old.FileSortGroup().SortSet2() = TSortSet(sokExtension, sodDown);
        TSortSettings Current;
        Current.Assign(Old);
        ExpectKey(Current.FolderSortGroup().SortSet1(), C.Folder.Kind(), C.Folder.Direction());
        ExpectKey(Current.FileSortGroup().SortSet1(), C.File.Kind(), C.File.Direction());
        ExpectKey(Current.FileSortGroup().SortSet2(), sokExtension, sodDown);
        EXPECT_EQ(Current.Kind(), sokNone);
        EXPECT_EQ(Current.Direction(), sodUp);
    }
}

TEST(SortSettings, PublishedValuesTravelByName)
{
    TSortSettings S;
    S.SetKind(sokModificationDate);
    S.SetDirection(sodDown);
    const TPublishedObject Published(S);
    EXPECT_EQ(Published.GetText(QStringLiteral("Kind")), "sokModificationDate");
    EXPECT_EQ(Published.GetText(QStringLiteral("Direction")), "sodDown");
    EXPECT_EQ(Published.GetText(QStringLiteral("IgnoreFolderDepth")), "False");

    TSortSet Key;
    const TPublishedObject PublishedKey(Key);
    PublishedKey.SetText(QStringLiteral("Kind"), QStringLiteral("soksize"));
    PublishedKey.SetText(QStringLiteral("Direction"), QStringLiteral("SODDOWN"));
    ExpectKey(Key, sokSize, sodDown);
    EXPECT_THROW(PublishedKey.SetText(QStringLiteral("Kind"), QStringLiteral("sokNoSuchThing")), EPropertyConvertError);
    PublishedKey.SetText(QStringLiteral("Kind"), QStringLiteral("sokNone"));
    ExpectKey(Key, sokNone, sodDown);
}

TEST(SortSettings, IsItsOwnLock)
{
    TSortSettings S;
    std::lock_guard<TSortSettings> Guard(S);
    std::lock_guard<TSortSettings> Again(S); // the page may re-enter while it writes
    S.SetNumbersByValue(true);
    EXPECT_TRUE(S.NumbersByValue());
}
