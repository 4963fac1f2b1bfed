/*
 * Tests for TProfile, the settings object behind a report. They cover its defaults for columns,
 * page, export and page elements, the derived flat-list flag, deep copying by Assign, the lock
 * that the scan thread reads under, and reading and writing its published properties by name.
 * Page-element infos can be reached both through GetPeInfo and through PeInfoDict, and the two
 * must return the same object.
 */
#include "uProfile.h"

#include "QEM.RTL.PublishedProperties.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Profile, NewProfileDefaults)
{
    const TProfile P;
    // These are the four default columns in order, each with its kind, width and alignment. None
    // of them uses auto width.
    const struct {
        TFileProperty Kind;
        int Width;
        TAlignment Alignment;
    } Expected[] = {
        {sokName, 110, taLeftJustify},
        {sokExtension, 20, taLeftJustify},
        {sokCreationDate, 40, taRightJustify},
        {sokSize, 20, taRightJustify},
    };
    ASSERT_EQ(P.Columns().Count(), 4);
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(P.Columns().Items(I)->Kind(), Expected[I].Kind);
        EXPECT_EQ(P.Columns().Items(I)->Width(), Expected[I].Width);
        EXPECT_EQ(P.Columns().Items(I)->Alignment(), Expected[I].Alignment);
        EXPECT_FALSE(P.Columns().Items(I)->AutoWidth());
    }
    EXPECT_EQ(P.ExportType(), expPdf);
    EXPECT_EQ(P.VerticalPESpace(), 10);
    EXPECT_EQ(P.Indent(), 0);
    EXPECT_EQ(P.VSpaceBetweenFolders(), 0);
    EXPECT_EQ(P.FileKind(), flkAllFiles);
    EXPECT_EQ(P.Page().PaperSize(), 9);
    EXPECT_EQ(P.Page().Orientation(), poPortrait);
    EXPECT_EQ(P.Page().Margins().Left(), 10);
    for (int E = 0; E < PageElementCount; ++E)
        EXPECT_EQ(P.GetPeInfo(TPageElement(E)), P.PeInfoDict().Items(TPageElement(E))) << E;
    // The folder and numbering entries are created as their own subclasses, and callers reach them
    // through dynamic_cast.
    EXPECT_NE(dynamic_cast<TFolderInfo *>(P.GetPeInfo(peFolderInfo)), nullptr);
    EXPECT_NE(dynamic_cast<TNumberingInfo *>(P.GetPeInfo(peNumbering)), nullptr);
    EXPECT_FALSE(P.Filter().FileFilter().FilterListEnabled());
    EXPECT_EQ(P.Filter().FileFilter().Items().Count(), 0);
    EXPECT_FALSE(P.GetIsFileListWithIgnoredFolderDepth());
}

TEST(Profile, FlatFileListOnlyWithoutFolderRows)
{
    const struct {
        bool IgnoreFolderDepth, FolderRowsShown, Expected;
    } Cases[] = {{false, true, false}, {true, true, false}, {false, false, false}, {true, false, true}};
    for (const auto &C : Cases) {
        TProfile P;
        P.Sort().SetIgnoreFolderDepth(C.IgnoreFolderDepth);
        P.GetPeInfo(peFolderInfo)->SetChecked(C.FolderRowsShown);
        EXPECT_EQ(P.GetIsFileListWithIgnoredFolderDepth(), C.Expected)
            << C.IgnoreFolderDepth << " " << C.FolderRowsShown;
    }
}

TEST(Profile, AssignCopiesDeeplyAndLeavesTheSourceAlone)
{
    TProfile Source;
    Source.Columns().Items(0)->SetWidth(99);
    // This adds a fifth column, so a count of 5 in the copy shows that Assign replaces the column
    // list rather than keeping the target's four columns.
    Source.Columns().Add(sokOwner)->SetCustomCaption(QStringLiteral("Wer"));
    Source.SetExportType(expHtml);
    Source.SetVerticalPESpace(3);
    Source.SetIndent(7);
    Source.SetVSpaceBetweenFolders(5);
    Source.SetFileKind(flkLast10);
    Source.Page().SetPaperSize(8);
    Source.Page().Margins().SetLeft(4);
    Source.Sort().SetIgnoreFolderDepth(true);
    Source.GetPeInfo(peFolderInfo)->SetChecked(false);
    Source.PeInfoDict().PeInfoTitle()->SetHeadLine(QStringLiteral("Bericht"));
    Source.OtherSettings().SetShowTrailingPathDelim(true);
    Source.Filter().FileFilter().SetLimitLevel(true);
    Source.Filter().FileFilter().SetLevel(2);
    Source.Filter().FileFilter().Items().Add()->SetText(QStringLiteral("*.txt"));
    Source.Filter().FolderFilter().Items().Add()->SetText(QStringLiteral("tmp"));
    // Between them, these calls change every part of the profile: columns, page and margins, sort,
    // page elements, other settings and all three filters.
    Source.Filter().ExclusionFilter().ExcludedNames() << QStringLiteral("temp");

    TProfile Target;
    Target.Assign(Source);

    ASSERT_EQ(Target.Columns().Count(), 5);
    EXPECT_EQ(Target.Columns().Items(0)->Width(), 99);
    EXPECT_EQ(Target.Columns().Items(4)->Caption(), "Wer");
    EXPECT_EQ(Target.ExportType(), expHtml);
    EXPECT_EQ(Target.VerticalPESpace(), 3);
    EXPECT_EQ(Target.Indent(), 7);
    EXPECT_EQ(Target.VSpaceBetweenFolders(), 5);
    EXPECT_EQ(Target.FileKind(), flkLast10);
    EXPECT_EQ(Target.Page().PaperSize(), 8);
    EXPECT_EQ(Target.Page().Margins().Left(), 4);
    EXPECT_TRUE(Target.Sort().IgnoreFolderDepth());
    EXPECT_FALSE(Target.GetPeInfo(peFolderInfo)->Checked());
    EXPECT_EQ(Target.PeInfoDict().PeInfoTitle()->HeadLine(), "Bericht");
    // The derived flag is true in the copy because both settings it depends on were copied.
    EXPECT_TRUE(Target.GetIsFileListWithIgnoredFolderDepth());
    EXPECT_TRUE(Target.OtherSettings().ShowTrailingPathDelim());
    EXPECT_TRUE(Target.Filter().FileFilter().LimitLevel());
    EXPECT_EQ(Target.Filter().FileFilter().Level(), 2);
    ASSERT_EQ(Target.Filter().FileFilter().Items().Count(), 1);
    EXPECT_EQ(Target.Filter().FileFilter().Items().Items(0)->Text(), "*.txt");
    ASSERT_EQ(Target.Filter().FolderFilter().Items().Count(), 1);
    EXPECT_EQ(Target.Filter().ExclusionFilter().ExcludedNames(), QStringList{"temp"});

    // The copy's parts are its own: changing one side leaves the other as it was.
    Target.Columns().Items(0)->SetWidth(1);
    Target.Columns().Remove(sokOwner);
    Target.Page().Margins().SetLeft(1);
    Target.GetPeInfo(peFolderInfo)->SetChecked(true);
    Target.PeInfoDict().PeInfoTitle()->SetHeadLine(QStringLiteral("x"));
    Target.OtherSettings().SizeSettings().SetDigits(5);
    Target.Filter().FileFilter().Items().Items(0)->SetText(QStringLiteral("x"));
    EXPECT_EQ(Source.Columns().Items(0)->Width(), 99);
    EXPECT_EQ(Source.Columns().Count(), 5);
    EXPECT_EQ(Source.Page().Margins().Left(), 4);
    EXPECT_FALSE(Source.GetPeInfo(peFolderInfo)->Checked());
    EXPECT_EQ(Source.PeInfoDict().PeInfoTitle()->HeadLine(), "Bericht");
    // Digits was never set on Source, so 2 is its default, and setting 5 on Target must not reach
    // it.
    EXPECT_EQ(Source.OtherSettings().SizeSettings().Digits(), 2);
    EXPECT_EQ(Source.Filter().FileFilter().Items().Items(0)->Text(), "*.txt");
    // The same holds the other way: a change to Source after the copy leaves Target's second
    // column at its copied default of 20.
    Source.Columns().Items(1)->SetWidth(66);
    EXPECT_EQ(Target.Columns().Items(1)->Width(), 20);
}

TEST(Profile, AssignWhileTheCallerHoldsTheProfilesLock)
{
    // The folder selection page holds the profile's lock while it works on the profile; a load in
    // that time must not block itself.
    TProfile Source;
    Source.SetFileKind(flkFirst10);
    TProfile Target;
    // This thread already holds the lock, so Assign can take it again only because the lock can be
    // re-entered by its owner. Without that, the test would hang.
    std::lock_guard Guard(Target.Lock());
    Target.Assign(Source);
    EXPECT_EQ(Target.FileKind(), flkFirst10);
}

TEST(Profile, ScanThreadReadsFileKindUnderTheLock)
{
    TProfile P;
    std::atomic<bool> Read{false};
    // The main thread holds the lock before the scan thread starts. So the thread's FileKind read
    // has to wait, and it can only see the value set below.
    std::unique_lock Held(P.Lock());
    std::thread Scan([&] {
        const TFileKind Kind = P.FileKind(); // waits for the lock
        EXPECT_EQ(Kind, flkNoFiles);
        Read = true;
    });
    P.SetFileKind(flkNoFiles); // same thread: the lock may be taken again
    // The scan thread cannot finish while the lock is held. After the unlock and the join, it has
    // finished.
    EXPECT_FALSE(Read.load());
    Held.unlock();
    Scan.join();
    EXPECT_TRUE(Read.load());
}

TEST(Profile, PublishedValuesByName)
{
    TProfile P;
    const TPublishedObject Published(P);
    EXPECT_EQ(Published.GetText("ExportType"), "expPdf");
    EXPECT_EQ(Published.GetText("FileKind"), "flkAllFiles");
    EXPECT_EQ(Published.GetText("VerticalPESpace"), "10");
    Published.SetText("ExportType", "expCsv");
    // Enum values are matched by name without regard to letter case, as FLKLAST10 shows.
    Published.SetText("FileKind", "FLKLAST10");
    Published.SetText("Indent", "12");
    EXPECT_EQ(P.ExportType(), expCsv);
    EXPECT_EQ(P.FileKind(), flkLast10);
    EXPECT_EQ(P.Indent(), 12);
    // An unknown name throws EPropertyConvertError and leaves the value as it was.
    EXPECT_THROW(Published.SetText("FileKind", "flkSome"), EPropertyConvertError);
    EXPECT_EQ(P.FileKind(), flkLast10);
}

TEST(Profile, GlobalProfileExists)
{
    // Profile is the program-wide current profile.
    ASSERT_NE(Profile, nullptr);
    EXPECT_EQ(Profile->Columns().Count(), 4);
}

} // namespace
