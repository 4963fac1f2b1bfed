/*
 * Checks that the master and detail navigators feed a report engine the right rows. A temporary
 * folder tree is made on disk, and each folder becomes a TFMInfo entry with its files as children.
 * Run then links a TMasterNavigator over those entries, and a TDetailsNavigator bound to it, to a
 * page with a master band and a detail band. The preview bands are turned into strings, so each
 * test can compare whole row sequences after changing profile settings. The global Profile is
 * reset before and after each test, so settings never carry over between tests.
 */
#include "uReportNavigator.h"

#include "ReportEngine.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uSourceInfo.h"
#include "uUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Folders made on disk, their entries as the filter would list them, and a report with a folder band and a file
// band whose cells are the profile's columns, run through the engine.
class ReportNavigatorTest : public ::testing::Test {
protected:
    // Profile is one shared global object, so it is reset on both ends of every test.
    void SetUp() override { ResetProfile(); }
    void TearDown() override { ResetProfile(); }
    static void ResetProfile()
    {
        // Assigning a default-built profile puts every setting back at once, columns and
        // page-element switches included.
        const TProfile Fresh;
        Profile->Assign(Fresh);
    }

    // AFiles: folder name -> file names with their sizes in bytes.
    void MakeTree(const QList<std::pair<QString, QList<std::pair<QString, int>>>> &AFolders)
    {
        // Every folder exists before any entry is read, so the sub-folder counts are complete.
        for (const auto &[Folder, Files] : AFolders)
            QDir().mkpath(Dir.path() + "/" + Folder);
        // Entries are pushed in the order given, which is the order the master navigator receives
        // them and so the order of the folder rows.
        for (const auto &[Folder, Files] : AFolders) {
            const QString FolderPath = Dir.path() + "/" + Folder;
            // Folder entries carry a trailing "/" on their path, while file entries use the plain
            // file name QFile reports.
            auto Entry = std::make_unique<TFMInfo>(FolderPath + "/", ftFolder);
            for (const auto &[Name, Size] : Files) {
                QFile File(FolderPath + "/" + Name);
                EXPECT_TRUE(File.open(QIODevice::WriteOnly));
                File.write(QByteArray(Size, 'x'));
                File.close();
                Entry->ChildDict().Add(File.fileName(), std::make_unique<TFMInfo>(File.fileName(), ftFile));
            }
            Folders.push_back(std::move(Entry));
        }
    }

    void SetColumns(std::initializer_list<TFileProperty> AKinds)
    {
        Profile->Columns().Clear();
        for (TFileProperty Kind : AKinds)
            Profile->Columns().Add(Kind);
    }

    // The printed rows, "M:" for folder rows and "D:" for file rows, cells joined by "|".
    QStringList Run(bool AWithSummary = false)
    {
        TfrxReport Report;
        Report.EngineOptions.ProcessEventsInterval = 0;
        TfrxUserDataSet MasterDs, DetailDs;
        Report.AddDataSet(&MasterDs);
        Report.AddDataSet(&DetailDs);
        QList<TFMInfo *> List;
        for (const auto &F : Folders)
            List << F.get();
        // The detail navigator is handed the master navigator, so its file rows come from
        // whichever folder entry the master is on.
        TMasterNavigator Master(&MasterDs, List);
        TDetailsNavigator Details(&DetailDs, &Master);

        auto *Page = new TfrxReportPage(&Report);
        Page->SetDefaults();
        Page->EndlessHeight = true;
        auto *MasterBand = new TfrxMasterData(Page);
        MasterBand->Name = "MasterData1";
        MasterBand->Height = 20;
        MasterBand->DataSet = &MasterDs;
        // Without this, a folder with no files, such as "C" below, would print no master row at
        // all.
        MasterBand->PrintIfDetailEmpty = true;
        // The master band is hidden unless folder rows are switched on. A summary run forces it
        // visible because the summary cell sits only on the master band.
        MasterBand->Visible = Profile->GetPeInfo(peFolderInfo)->Checked() || AWithSummary;
        auto *DetailBand = new TfrxDetailData(Page);
        DetailBand->Name = "DetailData1";
        DetailBand->Height = 20;
        DetailBand->DataSet = &DetailDs;
        // One memo per profile column is put on each band, bound to that band's dataset. A summary
        // run replaces them with a single "Summary" memo on the master band only.
        QStringList Fields;
        for (int I = 0; I < Profile->Columns().Count(); ++I)
            Fields << GetPropertyName(Profile->Columns().Items(I)->Kind());
        if (AWithSummary)
            Fields = QStringList{"Summary"};
        for (const QString &Field : Fields)
            for (auto [Band, Ds] : {std::pair<TfrxBand *, TfrxDataSet *>{MasterBand, &MasterDs},
                                    std::pair<TfrxBand *, TfrxDataSet *>{DetailBand, &DetailDs}}) {
                if (AWithSummary && Band == DetailBand)
                    continue;
                auto *Memo = new TfrxMemoView(Band);
                Memo->SetBounds(0, 0, 50, 20);
                Memo->DataSet = Ds;
                Memo->DataField = Field;
            }
        EXPECT_TRUE(Report.PrepareReport());
        QStringList Rows;
        // Each printed band becomes one string. For example, a folder row with an empty
        // file-number cell reads "M:1||A".
        for (int P = 0; P < Report.PreviewPages()->Count(); ++P)
            for (TfrxBand *Band : Report.PreviewPages()->Page(P)->Bands()) {
                QStringList Cells;
                for (const auto &Obj : Band->Objects())
                    if (auto *Memo = dynamic_cast<TfrxMemoView *>(Obj.get()))
                        Cells << Memo->Text();
                Rows << QString(Band->Kind() == bkMasterData ? "M:" : "D:") + Cells.join('|');
            }
        return Rows;
    }

    // These accessors cast the profile's page-element entries to their concrete types, keyed by
    // the pe constants.
    static TNumberingInfo &Numbering() { return *static_cast<TNumberingInfo *>(Profile->GetPeInfo(peNumbering)); }
    static TFolderInfo &Folder() { return *static_cast<TFolderInfo *>(Profile->GetPeInfo(peFolderInfo)); }
    static TFileInfo &FileRows() { return *static_cast<TFileInfo *>(Profile->GetPeInfo(peFileInfo)); }

    QTemporaryDir Dir;
    std::vector<std::unique_ptr<TFMInfo>> Folders;
};

} // namespace

// Column one is the overall number, which counts folder and file rows together. Column two is the
// file number, and column three is the name.
TEST_F(ReportNavigatorTest, NumberingSequences)
{
    MakeTree({{"A", {{"a1.txt", 1}, {"a2.txt", 1}}}, {"B", {{"b1.txt", 1}}}, {"C", {}}});
    SetColumns({sokNumbering, sokFileNumbering, sokName});
    struct TCase {
        const char *Name;
        bool FolderRows, Separate, IgnoreDepth;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"folder rows, separate numbering",
         true,
         true,
         false,
         {"M:1||A", "D:2|1|a1.txt", "D:3|2|a2.txt", "M:4||B", "D:5|1|b1.txt", "M:6||C"}},
        {"folder rows, overall file numbering",
         true,
         false,
         false,
         {"M:1||A", "D:2|1|a1.txt", "D:3|2|a2.txt", "M:4||B", "D:5|3|b1.txt", "M:6||C"}},
        // Hidden folder rows still take their overall number.
        {"folder rows off", false, true, false, {"D:2|1|a1.txt", "D:3|2|a2.txt", "D:5|1|b1.txt"}},
        // One hidden master row carries every file, sorted together.
        {"flat file list", false, true, true, {"D:2|1|a1.txt", "D:3|2|a2.txt", "D:4|3|b1.txt"}},
        // The depth switch means nothing while folder rows are shown.
        {"depth ignored with folder rows",
         true,
         true,
         true,
         {"M:1||A", "D:2|1|a1.txt", "D:3|2|a2.txt", "M:4||B", "D:5|1|b1.txt", "M:6||C"}},
    };
    // All cases share one fixture run, so each case sets all three switches itself rather than
    // relying on the previous case.
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        Folder().SetChecked(C.FolderRows);
        Numbering().SetSeparatNumbering(C.Separate);
        Profile->Sort().SetIgnoreFolderDepth(C.IgnoreDepth);
        EXPECT_EQ(Run(), C.Expected);
    }
}

// With folder rows shown, B prints x.txt as its first file but drops y.txt. Without folder rows,
// only x, y and z remain.
TEST_F(ReportNavigatorTest, DuplicateRowsAreDroppedAcrossFolders)
{
    MakeTree({{"A", {{"x.txt", 1}, {"y.txt", 1}}}, {"B", {{"x.txt", 1}, {"y.txt", 1}, {"z.txt", 1}}}});
    SetColumns({sokName});
    FileRows().SetRemoveDuplicates(true);

    Folder().SetChecked(true);
    // The first file under a visible folder row is printed even when it repeats an earlier row.
    EXPECT_EQ(Run(), QStringList({"M:A", "D:x.txt", "D:y.txt", "M:B", "D:x.txt", "D:z.txt"}));
    Folder().SetChecked(false);
    EXPECT_EQ(Run(), QStringList({"D:x.txt", "D:y.txt", "D:z.txt"}));

    FileRows().SetRemoveDuplicates(false);
    // Without duplicate removal, all 2 + 3 files print as detail rows.
    EXPECT_EQ(Run().size(), 5);
}

TEST_F(ReportNavigatorTest, RowsWhoseCellsOnlyJoinToTheSameTextAreKept)
{
    // "…/d" + "e.txt" and "…/de" + ".txt" read the same when the cells are simply joined.
    MakeTree({{"d", {{"e.txt", 1}}}, {"de", {{".txt", 1}}}});
    SetColumns({sokPath, sokName});
    FileRows().SetRemoveDuplicates(true);
    Folder().SetChecked(false);
    // Both rows stay because the path cells differ, even though the joined text matches.
    EXPECT_EQ(Run().size(), 2);
}

// With subfolders included, R totals 100 + 20 + 3 + 4000 = 4123 bytes, and S totals 23 + 4000 =
// 4023 bytes. Turning ShowFileCount on appends " (n)" for the folder's own files to the full path.
TEST_F(ReportNavigatorTest, FolderSizesSummaryAndPathTexts)
{
    MakeTree({{"R", {{"r.txt", 100}}},
              {"R/S", {{"s1.txt", 20}, {"s2.txt", 3}}},
              {"R/S/T", {{"t.txt", 4000}}},
              {"RX", {{"x.txt", 50000}}}});
    Profile->OtherSettings().SizeSettings().SetSizeUnit(suByte);
    Profile->OtherSettings().SizeSettings().SetThousSepType(tstPoint);
    SetColumns({sokName, sokSize, sokFullPath});
    Folder().SetShowFileCount(true);

    Folder().SetTotalSizeIncludesSubFolders(true);
    QStringList Rows = Run();
    // "RX" starts with "R" but is no sub-folder of it.
    EXPECT_EQ(Rows.value(0), "M:R|4.123 B|" + Dir.path() + "/R (1)");
    // Row 1 is r.txt, so S is the third row.
    EXPECT_EQ(Rows.value(2), "M:S|4.023 B|" + Dir.path() + "/R/S (2)");
    Folder().SetTotalSizeIncludesSubFolders(false);
    Rows = Run();
    EXPECT_EQ(Rows.value(0), "M:R|100 B|" + Dir.path() + "/R (1)");

    Folder().SetShowFileCount(false);
    Profile->OtherSettings().SetShowTrailingPathDelim(true);
    // With the count off and trailing delimiters on, the full path ends in "/".
    EXPECT_EQ(Run().value(0), "M:R|100 B|" + Dir.path() + "/R/");

    Folder().SetTotalSizeIncludesSubFolders(true);
    // The summary for R counts its one direct subfolder S with 4023 bytes and its own single file
    // with 100 bytes.
    EXPECT_EQ(Run(true).value(0), "M:Inhalt: 1 Unterordner (Gesamtgröße: 4.023 B) und 1 Dateien (Gesamtgröße: 100 B)");
}
