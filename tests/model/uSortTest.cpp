#include "uSort.h"

#include "QEM.RTL.PublishedProperties.h"
#include "uSourceInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

namespace {

// Entries made from files and folders the test creates; GetData reads real file-system values.
class SortFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    TFMInfo *File(const QString &AName, int ASize = 0, const QDateTime &AModified = QDateTime())
    {
        const QString Path = Dir.path() + "/" + AName;
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QByteArray(ASize, 'x'));
        if (AModified.isValid()) {
            EXPECT_TRUE(F.setFileTime(AModified, QFileDevice::FileModificationTime));
        }
        F.close();
        return Keep(Path, ftFile);
    }

    TFMInfo *Folder(const QString &ARelative)
    {
        const QString Path = Dir.path() + "/" + ARelative + "/";
        EXPECT_TRUE(QDir().mkpath(Path));
        return Keep(Path, ftFolder);
    }

    TFMInfo *Keep(const QString &APath, TFileType AType)
    {
        Entries.push_back(std::make_unique<TFMInfo>(APath, AType));
        return Entries.back().get();
    }

    static QStringList Names(const QList<TFMInfo *> &AList)
    {
        QStringList Result;
        for (const TFMInfo *Entry : AList)
            Result << Entry->FifoInfo().Name();
        return Result;
    }

    QStringList FolderRows(const TSortSettings &ASettings, const QList<TFMInfo *> &AList) const
    {
        QHash<int, int> IndexDict;
        SortFolderList(ASettings, AList, IndexDict);
        QStringList Rows;
        for (int Row = 0; Row < IndexDict.size(); ++Row)
            Rows << QDir(Dir.path()).relativeFilePath(AList.at(IndexDict.value(Row, 0))->FifoInfo().FullPath());
        EXPECT_EQ(IndexDict.size(), AList.size());
        return Rows;
    }

    QTemporaryDir Dir;
    std::vector<std::unique_ptr<TFMInfo>> Entries;
};

} // namespace

TEST_F(SortFixture, NumbersInNamesByValueOnlyWhenAsked)
{
    const QList<TFMInfo *> Input = {File("f10.txt"), File("f2.txt"), File("f1.txt")};
    TSortSettings S;
    QList<TFMInfo *> List = Input;
    SortFileList(S, List);
    EXPECT_EQ(Names(List), QStringList({"f1.txt", "f10.txt", "f2.txt"}));

    S.SetNumbersByValue(true);
    List = Input;
    SortFileList(S, List);
    EXPECT_EQ(Names(List), QStringList({"f1.txt", "f2.txt", "f10.txt"}));
}

TEST_F(SortFixture, LeadingZerosIgnoredOnlyWithTheSwitch)
{
    const QList<TFMInfo *> Input = {File("f7b"), File("f007a"), File("f10")};
    TSortSettings S;
    S.SetNumbersByValue(true);
    S.SetIgnoreLeadingZeros(true);
    QList<TFMInfo *> List = Input;
    SortFileList(S, List);
    // 007 and 7 are the same number, so the letters after them decide
    EXPECT_EQ(Names(List), QStringList({"f007a", "f7b", "f10"}));
}

// Integer and size properties sort by value whatever the switches say.
TEST_F(SortFixture, SizesAndCountsSortByValue)
{
    TSortSettings S;
    S.FileSortGroup().SortSet1() = TSortSet(sokSize, sodUp);
    QList<TFMInfo *> List = {File("a", 10), File("b", 9), File("c", 100)};
    SortFileList(S, List);
    EXPECT_EQ(Names(List), QStringList({"b", "a", "c"}));

    S.FileSortGroup().SortSet1() = TSortSet(sokNameLength, sodDown);
    List = {File("xx"), File("y"), File("zzzzzzzzzz")};
    SortFileList(S, List);
    EXPECT_EQ(Names(List), QStringList({"zzzzzzzzzz", "xx", "y"}));
}

// Dates compare as dates, not as their display texts ("02.01.2024" would go before "31.12.2023").
TEST_F(SortFixture, DatesSortChronologically)
{
    TSortSettings S;
    S.FileSortGroup().SortSet1() = TSortSet(sokModificationDate, sodUp);
    QList<TFMInfo *> List = {File("new", 0, QDateTime(QDate(2024, 1, 2), QTime(8, 0))),
                             File("old", 0, QDateTime(QDate(2023, 12, 31), QTime(23, 0))),
                             File("newest", 0, QDateTime(QDate(2024, 1, 2), QTime(8, 0, 1)))};
    SortFileList(S, List);
    EXPECT_EQ(Names(List), QStringList({"old", "new", "newest"}));
    EXPECT_EQ(GetSortText(*List.first(), sokModificationDate), "20231231230000000");
}

TEST_F(SortFixture, KeysInOrderWithGapsAndTiesByName)
{
    struct Case {
        const char *Name;
        TSortSet Keys[4];
        QStringList Expected;
    };
    const Case Cases[] = {
        // all equal by every key: by name ascending although the key runs downwards
        {"tie", {{sokSize, sodDown}, {}, {}, {}}, {"a.txt", "b.txt", "c.doc", "d.doc"}},
        // an unused key between two used ones is skipped
        {"gap",
         {{sokExtension, sodUp}, {sokNone, sodDown}, {sokName, sodDown}, {}},
         {"d.doc", "c.doc", "b.txt", "a.txt"}},
        // only the last key is used
        {"last only", {{}, {}, {}, {sokExtension, sodDown}}, {"a.txt", "b.txt", "c.doc", "d.doc"}},
    };
    const QList<TFMInfo *> Input = {File("c.doc", 3), File("a.txt", 3), File("d.doc", 3), File("b.txt", 3)};
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        TSortSettings S;
        for (int I = 0; I < 4; ++I)
            S.FileSortGroup().SortSet(I + 1) = C.Keys[I];
        QList<TFMInfo *> List = Input;
        SortFileList(S, List);
        EXPECT_EQ(Names(List), C.Expected);
    }
}

// A large list against its order comes out sorted; items equal by every key (the same name in two folders)
// take the places the insertion's search gives them, which is not their input order.
TEST_F(SortFixture, LargeListsSortAndEqualItemsKeepTheInsertionsPlaces)
{
    TSortSettings S;
    S.FileSortGroup().SortSet1() = TSortSet(sokSize, sodDown);
    QList<TFMInfo *> List;
    for (int I = 0; I < 300; ++I)
        List << File(QStringLiteral("f%1").arg(I, 3, 10, QLatin1Char('0')), (I * 7) % 300);
    SortFileList(S, List);
    ASSERT_EQ(List.size(), 300);
    for (int I = 0; I < 300; ++I)
        EXPECT_EQ(List.at(I)->FifoInfo().Size(), uint64_t(299 - I)) << I;

    Folder("x");
    Folder("y");
    TFMInfo *InX = File("x/a.txt", 1), *InY = File("y/a.txt", 1), *Big = File("b.txt", 5);
    List = {InX, InY, Big};
    SortFileList(S, List);
    EXPECT_EQ(List, (QList<TFMInfo *>{Big, InY, InX}));
}

TEST_F(SortFixture, FoldersDepthFirstUnderTheirParents)
{
    // scan order is not the row order
    const QList<TFMInfo *> List = {Folder("top"),   Folder("top/b"),   Folder("top/a/y"),
                                   Folder("top/a"), Folder("top/a/x"), Folder("top/a/x/deep")};
    TSortSettings S;
    EXPECT_EQ(FolderRows(S, List), QStringList({"top", "top/a", "top/a/x", "top/a/x/deep", "top/a/y", "top/b"}));

    // siblings follow the folder keys, each still followed by its own sub-folders
    S.FolderSortGroup().SortSet1() = TSortSet(sokFullPath, sodDown);
    EXPECT_EQ(FolderRows(S, List), QStringList({"top", "top/b", "top/a", "top/a/y", "top/a/x", "top/a/x/deep"}));
}

TEST_F(SortFixture, FlatFolderListIgnoresDepth)
{
    const QList<TFMInfo *> List = {Folder("top"),   Folder("top/b"),   Folder("top/a/y"),
                                   Folder("top/a"), Folder("top/a/x"), Folder("top/a/x/deep")};
    TSortSettings S;
    S.SetIgnoreFolderDepth(true);
    S.FolderSortGroup().SortSet1() = TSortSet(sokName, sodDown);
    EXPECT_EQ(FolderRows(S, List), QStringList({"top/a/y", "top/a/x", "top", "top/a/x/deep", "top/b", "top/a"}));
}

// A folder whose parent was filtered out while a sibling of that parent is listed starts no block of
// its own: it comes after all the top-level blocks.
TEST_F(SortFixture, FolderWithoutListedParentComesLast)
{
    // far/away/o: neither its parent nor a sibling of its parent is listed, so it starts a block
    const QList<TFMInfo *> List = {Folder("top"), Folder("top/a"), Folder("top/b/c"), Folder("top/z"),
                                   Folder("far/away/o")};
    TSortSettings S;
    EXPECT_EQ(FolderRows(S, List), QStringList({"far/away/o", "top", "top/a", "top/z", "top/b/c"}));
}

TEST_F(SortFixture, EmptyListsStayEmpty)
{
    TSortSettings S;
    QList<TFMInfo *> Files;
    SortFileList(S, Files);
    EXPECT_TRUE(Files.isEmpty());
    QHash<int, int> IndexDict{{7, 7}};
    SortFolderList(S, {}, IndexDict);
    EXPECT_TRUE(IndexDict.isEmpty());
}
