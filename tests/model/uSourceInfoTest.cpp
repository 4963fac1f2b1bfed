#include "uSourceInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SourceInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path() + "/d/";
        ASSERT_TRUE(QDir().mkpath(Root));
        for (const char *Name : {"b.txt", "a.txt", "c.txt"}) {
            QFile F(Root + Name);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write("1234");
        }
    }

    QTemporaryDir Dir;
    QString Root;
};

} // namespace

TEST_F(SourceInfo, FolderEntryOwnsItsFilesInTheOrderAdded)
{
    TFMInfo Folder(Root, ftFolder);
    EXPECT_FALSE(Folder.HasChilds());
    for (const char *Name : {"b.txt", "a.txt", "c.txt"})
        Folder.ChildDict().Add(Root + Name, std::make_unique<TFMInfo>(Root + Name, ftFile));
    ASSERT_TRUE(Folder.HasChilds());
    QStringList Names;
    for (const TFMInfo *Child : Folder.ChildDict().Values())
        Names << Child->GetData(sokName);
    EXPECT_EQ(Names, QStringList({"b.txt", "a.txt", "c.txt"}));

    // the same key again replaces the entry in its place
    Folder.ChildDict().Add(Root + "a.txt", std::make_unique<TFMInfo>(Root + "a.txt", ftFile));
    EXPECT_EQ(Folder.ChildDict().Count(), 3);
    EXPECT_EQ(Folder.ChildDict().At(1)->GetData(sokName), "a.txt");
    EXPECT_TRUE(Folder.ChildDict().Remove(Root + "b.txt"));
    EXPECT_FALSE(Folder.ChildDict().Remove(Root + "b.txt"));
    ASSERT_NE(Folder.ChildDict().Find(Root + "c.txt"), nullptr);
    EXPECT_EQ(Folder.ChildDict().Find(Root + "c.txt")->GetData(sokSize), "4");
    EXPECT_EQ(Folder.ChildDict().Find(Root + "b.txt"), nullptr);

    // a copy has the values but no children
    auto Copy = Folder.GetCopy();
    EXPECT_FALSE(Copy->HasChilds());
    EXPECT_EQ(Copy->GetData(sokFileCount), "3");
    EXPECT_EQ(Copy->GetData(sokSize), "12");
    EXPECT_EQ(Copy->GetData(sokExtension), "Ordner");
}

TEST_F(SourceInfo, PathsFollowTheDisplaySwitches)
{
    const TFMInfo Folder(Root, ftFolder);
    EXPECT_EQ(Folder.GetData(sokFullPath, false, false), Dir.path() + "/d");
    EXPECT_EQ(Folder.GetData(sokFullPath, true, false), Root);
    EXPECT_EQ(Folder.GetData(sokPath, true, false), Dir.path() + "/");
    // the switches touch only the two path properties
    EXPECT_EQ(Folder.GetData(sokName, true, true), "d");
}

TEST_F(SourceInfo, EntriesAreFilterable)
{
    TFMInfo File(Root + "a.txt", ftFile);
    IAmFilterable &Filterable = File;
    EXPECT_EQ(Filterable.GetData(sokNameWithoutExt), "a");
    EXPECT_EQ(Filterable.GetData(sokFileAttributes), "N");
    for (TFileProperty Kind : {sokNumbering, sokWhiteSpace, sokData1, sokGeneralData, sokIsFile, sokNone})
        EXPECT_EQ(Filterable.GetData(Kind), "") << GetPropertyName(Kind).toStdString();
}
