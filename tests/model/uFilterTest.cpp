#include "uFilter.h"

#include "QEM.RTL.PublishedProperties.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayFilter, NewFilterAcceptsEverything)
{
    const TFilter Filter;
    for (const TDisplayFilter *F : {&Filter.FileFilter(), &Filter.FolderFilter()}) {
        EXPECT_FALSE(F->FilterListEnabled());
        EXPECT_FALSE(F->LimitLevel());
        EXPECT_EQ(F->Level(), 0);
        EXPECT_EQ(F->Items().Count(), 0);
    }
    EXPECT_TRUE(Filter.ExclusionFilter().ExcludedPaths().isEmpty());
    EXPECT_EQ(Filter.ExclusionFilter().FilteredOutCount(), 0);
    EXPECT_EQ(Filter.FilterInfo().ContentInfo().Count(), 0);
}

TEST(DisplayFilter, AssignCopiesLevelAndCriteriaButLeavesThemOff)
{
    TDisplayFilter Source;
    Source.SetLimitLevel(true);
    Source.SetLevel(3);
    Source.SetFilterListEnabled(true);
    TFilterItem *Rule = Source.Items().Add();
    Rule->SetFileProperty(sokName);
    Rule->SetText(QStringLiteral("a|b"));
    Rule->SetActive(false);

    TDisplayFilter Target;
    Target.Items().Add();
    Target.Items().Add();
    Target.SetFilterListEnabled(true);
    Target.Assign(Source);
    EXPECT_TRUE(Target.LimitLevel());
    EXPECT_EQ(Target.Level(), 3);
    EXPECT_FALSE(Target.FilterListEnabled());
    EXPECT_TRUE(Source.FilterListEnabled());
    ASSERT_EQ(Target.Items().Count(), 1);
    EXPECT_NE(Target.Items().Items(0), Rule);
    EXPECT_EQ(Target.Items().Items(0)->Text(), "a|b");
    EXPECT_FALSE(Target.Items().Items(0)->Active());
    Rule->SetText(QStringLiteral("changed"));
    EXPECT_EQ(Target.Items().Items(0)->Text(), "a|b");

    Target.Assign(Target); // assigning itself keeps the criteria
    EXPECT_EQ(Target.Items().Count(), 1);
}

TEST(Filter, AssignCopiesBothFiltersAndTheExclusionLists)
{
    TFilter Source;
    Source.FileFilter().SetLevel(2);
    Source.FolderFilter().Items().Add()->SetText(QStringLiteral("tmp"));
    Source.ExclusionFilter().ExcludedPaths() << QStringLiteral("/temp/");
    Source.ExclusionFilter().ExcludedNames() << QStringLiteral("~");
    Source.ExclusionFilter().ExcludedExtensions() << QStringLiteral("bak") << QStringLiteral("tmp");
    Source.ExclusionFilter().SetFilteredOutCount(5);

    TFilter Target;
    Target.ExclusionFilter().ExcludedNames() << QStringLiteral("old");
    Target.Assign(Source);
    EXPECT_EQ(Target.FileFilter().Level(), 2);
    ASSERT_EQ(Target.FolderFilter().Items().Count(), 1);
    EXPECT_EQ(Target.FolderFilter().Items().Items(0)->Text(), "tmp");
    EXPECT_EQ(Target.ExclusionFilter().ExcludedPaths(), QStringList{"/temp/"});
    EXPECT_EQ(Target.ExclusionFilter().ExcludedNames(), QStringList{"~"});
    EXPECT_EQ(Target.ExclusionFilter().ExcludedExtensions(), (QStringList{"bak", "tmp"}));
    EXPECT_EQ(Target.ExclusionFilter().FilteredOutCount(), 0); // a counter of the last run, not a setting

    Source.ExclusionFilter().ExcludedPaths().clear();
    EXPECT_EQ(Target.ExclusionFilter().ExcludedPaths().size(), 1);
    Target.ExclusionFilter().SetFilteredOutCount(9);
    Target.ExclusionFilter().Reset();
    EXPECT_EQ(Target.ExclusionFilter().FilteredOutCount(), 0);
}

TEST(DisplayFilter, LevelValuesArePublished)
{
    TDisplayFilter F;
    const TPublishedObject Published(F);
    Published.SetText("LimitLevel", "True");
    Published.SetText("Level", "4");
    EXPECT_TRUE(F.LimitLevel());
    EXPECT_EQ(Published.GetText("Level"), "4");
    EXPECT_FALSE(Published.HasProperty("FilterListEnabled")); // never stored
}

} // namespace
