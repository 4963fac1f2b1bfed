/*
 * Tests TContentInfo's running tally of folders, files and bytes, and its Decrease result.
 */
#include "uTypes.h"

#include <gtest/gtest.h>

TEST(ContentInfo, CountsFoldersFilesAndBytes)
{
    TContentInfo Info;
    EXPECT_EQ(Info.Count(), 0);
    Info.AddFolder();
    Info.AddFolder();
    Info.AddFile(100);
    Info.AddFile(20);
    Info.AddFile(3);
    EXPECT_EQ(Info.FolderCount(), 2);
    EXPECT_EQ(Info.FileCount(), 3);
    EXPECT_EQ(Info.Count(), 5);
    // 100 + 20 + 3 = 123.
    EXPECT_EQ(Info.Size(), 123);
    Info.Reset();
    EXPECT_EQ(Info.Count(), 0);
    EXPECT_EQ(Info.Size(), 0);
}

TEST(ContentInfo, DecreaseReturnsOneOwnedObjectThatTheNextCallOverwrites)
{
    TContentInfo Total, Part;
    Total.AddFolder();
    // More than 32 bits, so sizes must be held as 64-bit values.
    Total.AddFile(5000000000LL);
    Total.AddFile(7);
    Part.AddFile(7);

    TContentInfo *First = Total.Decrease(Part);
    EXPECT_EQ(First->FileCount(), 1);
    EXPECT_EQ(First->FolderCount(), 1);
    EXPECT_EQ(First->Size(), 5000000000LL);

    Part.AddFolder();
    Part.AddFolder();
    TContentInfo *Second = Total.Decrease(Part);
    // Decrease hands back the same object on every call, so the second call overwrites the first
    // result.
    EXPECT_EQ(Second, First);
    // 1 − 2 = −1: counts are not clamped at zero.
    EXPECT_EQ(First->FolderCount(), -1);
    EXPECT_EQ(First->Size(), 5000000000LL);
}
