/*
 * Tests a band-based report engine: a TfrxReport holding a data page and a report page of bands
 * and memo views, fed rows through TfrxUserDataSet callbacks. TScriptedData serves a list of rows
 * through those callbacks and logs each first and next into a shared list; TReportFixture builds a
 * folder list whose detail data set refills itself from the current folder row on each first. Each
 * test changes the fixture, runs PrepareReport, and then reads the prepared pages through
 * PreviewPages or passes them to Export with a recording filter. The checks cover callback order,
 * hidden bands, page breaks and layout, page macros, stopping, refused calls during a run,
 * ownership, naming and paper sizes.
 */
#include "ReportEngine.h"
#include "ReportTextLayout.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A data set over a list of rows, logging every callback.
struct TScriptedData {
    // The callbacks set below capture this, so a TScriptedData must stay where it was built;
    // copying or moving it would leave them pointing at the old object.
    TfrxUserDataSet Set;
    QList<QStringList> Rows; // first cell: field "Name"
    // Current row; once it reaches Rows.size(), OnCheckEOF reports the end.
    int Index = 0;
    QStringList *Log = nullptr;
    // Prefix of each log entry, e.g. "M.first" for tag "M".
    QString Tag;

    explicit TScriptedData(const QString &ATag, QStringList *ALog) : Log(ALog), Tag(ATag)
    {
        Set.Name = ATag;
        Set.Fields = {QStringLiteral("Name")};
        Set.OnFirst = [this] {
            Index = 0;
            Note(QStringLiteral("first"));
        };
        Set.OnNext = [this] {
            ++Index;
            Note(QStringLiteral("next"));
        };
        // An empty Rows reports the end straight after first, so the band prints no row.
        Set.OnCheckEOF = [this](bool &AEof) { AEof = Index >= Rows.size(); };
        // Any other field, or a row index past the end, leaves AValue as it was.
        Set.OnGetValue = [this](const QString &AField, QVariant &AValue) {
            if (AField == QLatin1String("Name") && Index < Rows.size())
                AValue = Rows[Index].value(0);
        };
    }
    void Note(const QString &AWhat)
    {
        if (Log)
            *Log << Tag + QLatin1Char('.') + AWhat;
    }
};

// Texts of a prepared page's memos, band by band, "|"-joined per band.
QStringList PageTexts(const TfrxReportPage *APage)
{
    // E.g. the footer of a one-page run gives "Footer1:Foot|Seite 1 von 1"; views that are not
    // memos are skipped, and a band with no memo gives just "Name:".
    QStringList Result;
    for (TfrxBand *Band : APage->Bands()) {
        QStringList Cells;
        for (const auto &Obj : Band->Objects())
            if (auto *Memo = dynamic_cast<TfrxMemoView *>(Obj.get()))
                Cells << Memo->Text();
        Result << Band->Name + QLatin1Char(':') + Cells.join(QLatin1Char('|'));
    }
    return Result;
}

QStringList AllTexts(TfrxReport &AReport)
{
    QStringList Result;
    // Pages are appended in order, so one list shows the whole run top to bottom.
    for (int i = 0; i < AReport.PreviewPages()->Count(); ++i)
        Result << PageTexts(AReport.PreviewPages()->Page(i));
    return Result;
}

// A report shaped like the folder list: title, column header, page header and footer, a master band on
// folders and a detail band on files.
struct TReportFixture {
    QStringList Log;
    TScriptedData Folders{QStringLiteral("M"), &Log};
    TScriptedData Files{QStringLiteral("D"), &Log};
    // Declared after the data sets whose Set it holds, so members are destroyed in reverse order
    // and the report never outlives them.
    TfrxReport Report;
    TfrxReportPage *Page = nullptr;
    TfrxReportTitle *Title = nullptr;
    TfrxColumnHeader *ColumnHeader = nullptr;
    TfrxMasterData *Master = nullptr;
    TfrxDetailData *Detail = nullptr;
    TfrxPageHeader *Header = nullptr;
    TfrxPageFooter *Footer = nullptr;
    // One file list per folder, indexed by the folder's row.
    QList<QStringList> FilesPerFolder;

    TReportFixture()
    {
        // R has no files, A has two and B one, so the run covers an empty detail, several details
        // and a single detail.
        Folders.Rows = {{QStringLiteral("R")}, {QStringLiteral("A")}, {QStringLiteral("B")}};
        FilesPerFolder = {{}, {QStringLiteral("a1"), QStringLiteral("a2")}, {QStringLiteral("b1")}};
        // Details follow the current folder.
        Files.Set.OnFirst = [this] {
            Files.Index = 0;
            Files.Rows.clear();
            // value() gives an empty list for an index past the end, so folders without an entry
            // get no files.
            for (const QString &Name : FilesPerFolder.value(Folders.Index))
                Files.Rows << QStringList{Name};
            Files.Note(QStringLiteral("first"));
        };
        Report.AddDataSet(&Folders.Set);
        Report.AddDataSet(&Files.Set);
        Report.EngineOptions.ProcessEventsInterval = 0;
        Build();
    }

    template <class TBand> TBand *AddBand(const QString &AName, double AHeight)
    {
        // The band is handed to the page, which owns it; the fixture keeps only the raw pointer.
        auto *Band = new TBand(Page);
        Band->Name = AName;
        Band->Height = AHeight;
        return Band;
    }

    TfrxMemoView *AddMemo(TfrxBand *ABand, const QString &AName, const QString &AText, TfrxDataSet *AData = nullptr)
    {
        auto *Memo = new TfrxMemoView(ABand);
        Memo->Name = AName;
        // Spans the band's height, so the band's Height must be set before its memos are added, as
        // AddBand does.
        Memo->SetBounds(0, 0, 100, ABand->Height);
        Memo->SetText(AText);
        if (AData) {
            // A data-bound memo gets its text from the Name field of the current row, not from
            // AText.
            Memo->DataSet = AData;
            Memo->DataField = QStringLiteral("Name");
        }
        return Memo;
    }

    void Build()
    {
        new TfrxDataPage(&Report);
        Page = new TfrxReportPage(&Report);
        Page->Name = QStringLiteral("ReportPage1");
        Page->SetDefaults();
        // With this false the page header comes before the title on page one, as in "Header1:Head
        // 1", "ReportTitle1:Title".
        Page->TitleBeforeHeader = false;
        Title = AddBand<TfrxReportTitle>(QStringLiteral("ReportTitle1"), 40);
        AddMemo(Title, QStringLiteral("memoTitle"), QStringLiteral("Title"))->Align = baWidth;
        ColumnHeader = AddBand<TfrxColumnHeader>(QStringLiteral("ColumnHeader1"), 20);
        AddMemo(ColumnHeader, QStringLiteral("memoCaption"), QStringLiteral("Name"));
        Master = AddBand<TfrxMasterData>(QStringLiteral("MasterData1"), 20);
        Master->DataSet = &Folders.Set;
        // Keeps folder R, which has no files, in the output as "MasterData1:R".
        Master->PrintIfDetailEmpty = true;
        AddMemo(Master, QStringLiteral("memoMaster1"), QString(), &Folders.Set);
        Detail = AddBand<TfrxDetailData>(QStringLiteral("DetailData1"), 20);
        Detail->DataSet = &Files.Set;
        Detail->PrintIfDetailEmpty = true;
        AddMemo(Detail, QStringLiteral("memoDetails1"), QString(), &Files.Set);
        // Header and footer are added after the data bands; the output still puts them first and
        // last, so creation order does not decide their place.
        Header = AddBand<TfrxPageHeader>(QStringLiteral("Header1"), 20);
        AddMemo(Header, QStringLiteral("memoHeader"), QStringLiteral("Head [Page#]"))->Align = baWidth;
        Footer = AddBand<TfrxPageFooter>(QStringLiteral("Footer1"), 20);
        AddMemo(Footer, QStringLiteral("memoFooterA"), QStringLiteral("Foot"))->Align = baLeft;
        AddMemo(Footer, QStringLiteral("memoFooterB"), QStringLiteral("Seite [Page#] von [TotalPages#]"))->Align =
            baRight;
    }
};

} // namespace

TEST(ReportEngineTest, MasterRowsAreOutputBeforeTheirDetailsStart)
{
    TReportFixture F;
    QStringList Events;
    F.Report.OnBeforePrint = [&](TfrxComponent *ASender) {
        // Reads Rows[Index] before the data set moves on, so the logged name is the row this band
        // prints.
        if (ASender->Name == QLatin1String("MasterData1"))
            F.Log << QStringLiteral("band M ") + F.Folders.Rows[F.Folders.Index][0];
        else if (ASender->Name == QLatin1String("DetailData1"))
            F.Log << QStringLiteral("band D ") + F.Files.Rows[F.Files.Index][0];
    };
    ASSERT_TRUE(F.Report.PrepareReport());
    // Traced: R prints, D.first finds no rows, M.next; A prints, D.first, a1, D.next, a2, D.next
    // reaches the end; B likewise with b1; the last M.next reaches the end at index 3.
    const QStringList Expected = {
        "M.first",   "band M R", "D.first", "M.next",   "band M A", "D.first",   "band D a1", "D.next",
        "band D a2", "D.next",   "M.next",  "band M B", "D.first",  "band D b1", "D.next",    "M.next",
    };
    EXPECT_EQ(F.Log, Expected);
    EXPECT_EQ(AllTexts(F.Report), QStringList({"Header1:Head 1", "ReportTitle1:Title", "ColumnHeader1:Name",
                                               "MasterData1:R", "MasterData1:A", "DetailData1:a1", "DetailData1:a2",
                                               "MasterData1:B", "DetailData1:b1", "Footer1:Foot|Seite 1 von 1"}));
}

// Data texts of one byte per character and of two, one after the other (a wide text after an odd number of
// bytes among them), repeated and empty, read back as they were given.
TEST(ReportEngineTest, DataTextsOfAnyCharactersReadBackAsGiven)
{
    TReportFixture F;
    const QStringList Names = {QString::fromUtf8("abc"),
                               QString::fromUtf8("\u65e5\u672c\u8a9e"),
                               QString::fromUtf8("Gr\u00f6\u00dfe \u00ff"),
                               QString::fromUtf8("x\U0001F600y"),
                               QString(),
                               QString::fromUtf8("\u65e5\u672c\u8a9e"),
                               QString::fromUtf8("abc"),
                               QString::fromUtf8("\u0100")};
    // Folder A, at index 1, gets every name; R and B get none.
    F.FilesPerFolder = {{}, Names, {}};
    ASSERT_TRUE(F.Report.PrepareReport());
    QStringList Details;
    for (const QString &Band : AllTexts(F.Report))
        if (Band.startsWith(QLatin1String("DetailData1:")))
            Details << Band.mid(12);
    EXPECT_EQ(Details, Names);
}

TEST(ReportEngineTest, HiddenDataBandsStillIterateButAreNeitherOutputNorAnnounced)
{
    struct TCase {
        bool MasterVisible, DetailVisible;
        QStringList Bands;
    };
    const TCase Cases[] = {
        {false, true, {"DetailData1:a1", "DetailData1:a2", "DetailData1:b1"}},
        {true, false, {"MasterData1:R", "MasterData1:A", "MasterData1:B"}},
        {false, false, {}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(std::to_string(C.MasterVisible) + std::to_string(C.DetailVisible));
        TReportFixture F;
        F.Master->Visible = C.MasterVisible;
        F.Detail->Visible = C.DetailVisible;
        // Only the data bands remain able to print, so the expected lists hold nothing else.
        F.Title->Visible = F.ColumnHeader->Visible = F.Header->Visible = F.Footer->Visible = false;
        QStringList Announced;
        F.Report.OnBeforePrint = [&](TfrxComponent *ASender) {
            if (dynamic_cast<TfrxBand *>(ASender))
                Announced << ASender->Name;
        };
        ASSERT_TRUE(F.Report.PrepareReport());
        EXPECT_EQ(AllTexts(F.Report), C.Bands);
        // OnBeforePrint is not raised for a hidden band.
        EXPECT_EQ(Announced.size(), C.Bands.size());
        // Both data sets were walked to their ends whatever was visible.
        EXPECT_EQ(F.Log.count(QStringLiteral("M.next")), 3);
        EXPECT_EQ(F.Log.count(QStringLiteral("D.first")), 3);
        EXPECT_EQ(F.Log.count(QStringLiteral("D.next")), 3);
    }
}

TEST(ReportEngineTest, BeforePrintChangesLandInTheCopiedRowOnly)
{
    TReportFixture F;
    int Row = 0;
    F.Report.OnBeforePrint = [&](TfrxComponent *ASender) {
        if (auto *Band = dynamic_cast<TfrxDetailData *>(ASender)) {
            ++Row;
            // Object(0) is memoDetails1, the only view on the detail band.
            auto *Memo = static_cast<TfrxMemoView *>(Band->Object(0));
            // The template memo ends with the last row's values, so each prepared row must have
            // taken its own copy when it was output.
            Memo->Color = Row % 2 ? 0x0000FF : 0x00FF00;
            Memo->Left = 10 * Row;
            Memo->Width = 100 - 10 * Row;
        }
    };
    ASSERT_TRUE(F.Report.PrepareReport());
    std::vector<TfrxMemoView *> Rows;
    for (TfrxBand *Band : F.Report.PreviewPages()->Page(0)->Bands())
        if (Band->Kind() == bkDetailData)
            Rows.push_back(static_cast<TfrxMemoView *>(Band->Object(0)));
    // One detail row each for a1, a2 and b1.
    ASSERT_EQ(Rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Rows[size_t(i)]->Color, (i + 1) % 2 ? 0x0000FF : 0x00FF00);
        EXPECT_DOUBLE_EQ(Rows[size_t(i)]->Left, 10.0 * (i + 1));
        EXPECT_DOUBLE_EQ(Rows[size_t(i)]->Width, 100.0 - 10 * (i + 1));
        // Positions count from the paper's corner: left margin 10 mm.
        EXPECT_NEAR(Rows[size_t(i)]->AbsLeft(), 10 * frUnitsPerMM + 10.0 * (i + 1), 1e-9);
    }
}

TEST(ReportEngineTest, PageBreaksRepeatHeadersAndPlaceFootersAtTheBottom)
{
    TReportFixture F;
    // 40 folders without files on A5: every page holds as many rows as fit above the footer.
    F.Folders.Rows.clear();
    F.FilesPerFolder.clear();
    // Forty rows of height 20 do not fit on one A5 page, so the run breaks pages.
    for (int i = 0; i < 40; ++i)
        F.Folders.Rows << QStringList{QString::number(i + 1)};
    F.Page->SetPaperSize(11); // 148 × 210 mm
    F.Header->PrintOnFirstPage = false;
    QList<int> Progress;
    int Starts = 0, Stops = 0;
    F.Report.OnProgressStart = [&] { ++Starts; };
    F.Report.OnProgress = [&](int APage) { Progress << APage; };
    F.Report.OnProgressStop = [&] { ++Stops; };
    ASSERT_TRUE(F.Report.PrepareReport());

    const TfrxPreparedPages *Pages = F.Report.PreviewPages();
    ASSERT_GE(Pages->Count(), 2);
    EXPECT_EQ(Starts, 1);
    EXPECT_EQ(Stops, 1);
    // OnProgress is called once per page with its 1-based number, between one start and one stop.
    ASSERT_EQ(Progress.size(), Pages->Count());
    // Bottom is the paper height less a 10 mm bottom margin; the footer's lower edge must sit on
    // it.
    const double PaperHeight = 210 * frUnitsPerMM, Bottom = PaperHeight - 10 * frUnitsPerMM;
    int Rows = 0;
    for (int p = 0; p < Pages->Count(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Progress[p], p + 1);
        const TfrxReportPage *Page = Pages->Page(p);
        EXPECT_NEAR(Page->Width, 148 * frUnitsPerMM, 1e-9);
        EXPECT_NEAR(Page->Height, PaperHeight, 1e-9);
        ASSERT_TRUE(Page->Background());
        EXPECT_TRUE(Page->Background()->Printable);
        const std::vector<TfrxBand *> Bands = Page->Bands();
        QStringList Kinds;
        for (TfrxBand *Band : Bands)
            if (!Band->IsDataBand())
                Kinds << Band->Name;
        // No page header on the first page; the title only there; the column header on each page.
        EXPECT_EQ(Kinds, p == 0 ? QStringList({"ReportTitle1", "ColumnHeader1", "Footer1"})
                                : QStringList({"Header1", "ColumnHeader1", "Footer1"}));
        EXPECT_NEAR(Bands.back()->Top + Bands.back()->Height, Bottom, 1e-9);
        // Bands other than the footer are stacked from the top margin down without gaps.
        double Y = 10 * frUnitsPerMM;
        for (size_t b = 0; b + 1 < Bands.size(); ++b) {
            EXPECT_NEAR(Bands[b]->Top, Y, 1e-9);
            Y += Bands[b]->Height;
            Rows += Bands[b]->IsDataBand();
        }
        // The last band before the footer ends no lower than the footer's top.
        EXPECT_LE(Y, Bottom - F.Footer->Height + 1e-9);
        const QStringList Texts = PageTexts(Page);
        EXPECT_EQ(Texts.last(), QStringLiteral("Footer1:Foot|Seite %1 von %2").arg(p + 1).arg(Pages->Count()));
    }
    // Counted over all pages, every one of the 40 rows is output exactly once.
    EXPECT_EQ(Rows, 40);
}

TEST(ReportEngineTest, EndlessHeightMakesOnePageAsTallAsItsContent)
{
    TReportFixture F;
    F.Folders.Rows.clear();
    F.FilesPerFolder.clear();
    for (int i = 0; i < 100; ++i)
        F.Folders.Rows << QStringList{QString::number(i)};
    F.Page->EndlessHeight = true;
    ASSERT_TRUE(F.Report.PrepareReport());
    ASSERT_EQ(F.Report.PreviewPages()->Count(), 1);
    const TfrxReportPage *Page = F.Report.PreviewPages()->Page(0);
    // Page header, title, column header, 100 rows and the footer right after the last row.
    const double Content = 20 + 40 + 20 + 100 * 20 + 20;
    EXPECT_NEAR(Page->Height, Content + 20 * frUnitsPerMM, 1e-9);
    EXPECT_NEAR(Page->Background()->Height, Page->Height, 1e-9);
    const std::vector<TfrxBand *> Bands = Page->Bands();
    EXPECT_EQ(Bands.back()->Kind(), bkPageFooter);
    EXPECT_NEAR(Bands.back()->Top, 10 * frUnitsPerMM + Content - 20, 1e-9);
}

TEST(ReportEngineTest, OnlyThePageMacrosOfStaticTextsAreExpanded)
{
    TReportFixture F;
    // Row texts that look like macros must come out unchanged.
    F.Folders.Rows = {{QStringLiteral("[Page#] of [TotalPages#]")}, {QStringLiteral("[Date]")}};
    F.FilesPerFolder.clear();
    F.Title->Objects()[0]->Name = QStringLiteral("memoTitle");
    static_cast<TfrxMemoView *>(F.Title->Object(0))->SetText(QStringLiteral("[Page#]/[TotalPages#] [Time] [Page]"));
    ASSERT_TRUE(F.Report.PrepareReport());
    const QStringList Texts = AllTexts(F.Report);
    // Only [Page#] and [TotalPages#] are replaced; [Time] and [Page] stay as typed.
    EXPECT_TRUE(Texts.contains(QStringLiteral("ReportTitle1:1/1 [Time] [Page]")));
    EXPECT_TRUE(Texts.contains(QStringLiteral("MasterData1:[Page#] of [TotalPages#]")));
    EXPECT_TRUE(Texts.contains(QStringLiteral("MasterData1:[Date]")));
    // The template keeps its macros for the next run.
    EXPECT_EQ(static_cast<TfrxMemoView *>(F.Title->Object(0))->Text(),
              QStringLiteral("[Page#]/[TotalPages#] [Time] [Page]"));
}

TEST(ReportEngineTest, StopEndsTheRunAtTheNextBandAndKeepsThePagesMade)
{
    // Stopped from a callback, and from a timer that fires while the run processes events.
    for (bool ByTimer : {false, true}) {
        SCOPED_TRACE(ByTimer);
        TReportFixture F;
        F.Folders.Rows.clear();
        F.FilesPerFolder.clear();
        for (int i = 0; i < 50; ++i)
            F.Folders.Rows << QStringList{QString::number(i)};
        int Masters = 0;
        bool StopSeen = false;
        F.Report.OnProgressStop = [&] { StopSeen = true; };
        // Only master bands are counted; the fifth one asks to stop.
        F.Report.OnBeforePrint = [&](TfrxComponent *ASender) {
            if (ASender != F.Master)
                return;
            EXPECT_TRUE(F.Report.IsRunning());
            if (++Masters == 5) {
                // The timer fires only when the run processes events, so a few more rows may print
                // first, which is why up to 7 are allowed.
                if (ByTimer)
                    QTimer::singleShot(0, [&] { F.Report.Stop(); });
                else
                    F.Report.Stop();
            }
        };
        // A stopped run reports failure, yet still calls OnProgressStop and finishes the page it
        // was on, footer included.
        EXPECT_FALSE(F.Report.PrepareReport());
        EXPECT_FALSE(F.Report.IsRunning());
        EXPECT_TRUE(StopSeen);
        EXPECT_LE(Masters, ByTimer ? 7 : 5);
        EXPECT_EQ(F.Report.PreviewPages()->Count(), 1);
        const QStringList Texts = AllTexts(F.Report);
        EXPECT_EQ(Texts.count(QStringLiteral("Footer1:Foot|Seite 1 von 1")), 1);
        // A new run starts afresh.
        F.Report.OnBeforePrint = nullptr;
        // With the callback cleared, the same report prepares again and outputs all 50 rows.
        EXPECT_TRUE(F.Report.PrepareReport());
        EXPECT_EQ(AllTexts(F.Report).filter(QStringLiteral("MasterData1:")).size(), 50);
    }
}

namespace {

// Records each call the export makes. StartAnswer lets Start refuse the export, and an object
// named ThrowAt throws from ExportObject.
class TRecordingFilter : public TfrxCustomExportFilter {
public:
    QStringList Log;
    bool StartAnswer = true;
    QString ThrowAt;

    bool Start() override
    {
        Log << QStringLiteral("Start");
        return StartAnswer;
    }
    void StartPage(TfrxReportPage *, int AIndex) override { Log << QStringLiteral("StartPage %1").arg(AIndex); }
    void ExportObject(TfrxComponent *AObj) override
    {
        Log << AObj->Name;
        if (AObj->Name == ThrowAt)
            throw std::runtime_error("disk full");
    }
    void FinishPage(TfrxReportPage *, int AIndex) override { Log << QStringLiteral("FinishPage %1").arg(AIndex); }
    void Finish() override { Log << QStringLiteral("Finish"); }
};

// A fixture report with two pages: the folder rows split over A5 paper.
void MakeTwoPages(TReportFixture &F)
{
    // Forty rows on A5 with the title and column header hidden make exactly two pages.
    F.Folders.Rows.clear();
    F.FilesPerFolder.clear();
    for (int i = 0; i < 40; ++i)
        F.Folders.Rows << QStringList{QString::number(i)};
    F.Page->SetPaperSize(11);
    F.Title->Visible = false;
    F.ColumnHeader->Visible = false;
    // Hides the page-count memo, leaving memoFooterA as the footer's only visible view.
    F.Footer->Objects()[1]->Visible = false;
    // An ASSERT failing here leaves only this helper; the calling test goes on and fails on its
    // own checks.
    ASSERT_TRUE(F.Report.PrepareReport());
    ASSERT_EQ(F.Report.PreviewPages()->Count(), 2);
}

} // namespace

TEST(ReportEngineTest, ExportRunsStartPagesAndFinishWithTheBackgroundFirst)
{
    for (bool Suppress : {false, true}) {
        SCOPED_TRACE(Suppress);
        TReportFixture F;
        MakeTwoPages(F);
        TRecordingFilter Filter;
        Filter.SuppressPageHeadersFooters = Suppress;
        // Export sets the filter's Report to the report being exported.
        EXPECT_TRUE(F.Report.Export(&Filter));
        EXPECT_EQ(Filter.Report, &F.Report);
        const qsizetype Page2 = Filter.Log.indexOf(QStringLiteral("StartPage 1"));
        ASSERT_GT(Page2, 0);
        const QStringList First = Filter.Log.mid(0, Page2), Second = Filter.Log.mid(Page2);
        // On each page, the page background is exported before any band.
        EXPECT_EQ(First.mid(0, 3), QStringList({"Start", "StartPage 0", "_pagebackground"}));
        EXPECT_EQ(First.last(), QStringLiteral("FinishPage 0"));
        EXPECT_EQ(Second.mid(0, 2), QStringList({"StartPage 1", "_pagebackground"}));
        EXPECT_EQ(Second.mid(Second.size() - 2), QStringList({"FinishPage 1", "Finish"}));
        // The page header is on both pages (not on the first when suppressed after it), the footer likewise.
        EXPECT_EQ(First.count(QStringLiteral("memoHeader")), 1);
        EXPECT_EQ(Second.count(QStringLiteral("memoHeader")), Suppress ? 0 : 1);
        EXPECT_EQ(First.count(QStringLiteral("memoFooterA")), Suppress ? 0 : 1);
        EXPECT_EQ(Second.count(QStringLiteral("memoFooterA")), 1);
        // Each of the 40 rows is exported once across both pages.
        EXPECT_EQ(First.count(QStringLiteral("memoMaster1")) + Second.count(QStringLiteral("memoMaster1")), 40);
        EXPECT_TRUE(F.Report.Errors.isEmpty());
    }
}

TEST(ReportEngineTest, ExportGathersWriterErrorsAndStillFinishes)
{
    TReportFixture F;
    MakeTwoPages(F);
    TRecordingFilter Filter;
    // memoHeader is on the first page, so the export fails before page two.
    Filter.ThrowAt = QStringLiteral("memoHeader");
    EXPECT_FALSE(F.Report.Export(&Filter));
    // The message of the thrown exception is gathered in Errors instead of escaping Export.
    EXPECT_EQ(F.Report.Errors, QStringList{QStringLiteral("disk full")});
    // The page with the error is finished, no further page starts, and the writer is finished.
    EXPECT_EQ(Filter.Log.mid(Filter.Log.size() - 2), QStringList({"FinishPage 0", "Finish"}));
    EXPECT_FALSE(Filter.Log.contains(QStringLiteral("StartPage 1")));
    EXPECT_FALSE(F.Report.IsRunning());

    TRecordingFilter Refusing;
    Refusing.StartAnswer = false;
    // When Start refuses, no page is started, Finish is not called, and Export returns false.
    EXPECT_FALSE(F.Report.Export(&Refusing));
    EXPECT_EQ(Refusing.Log, QStringList{QStringLiteral("Start")});
}

TEST(ReportEngineTest, CallsDuringARunAreRefused)
{
    TReportFixture F;
    TRecordingFilter Filter;
    int Checked = 0;
    F.Report.OnBeforePrint = [&](TfrxComponent *ASender) {
        // Non-master senders return before Checked++; the first master checks and each later
        // master only counts, so three folders leave Checked at 3.
        if (ASender != F.Master || Checked++)
            return;
        EXPECT_TRUE(F.Report.IsRunning());
        EXPECT_FALSE(F.Report.PrepareReport());
        EXPECT_FALSE(F.Report.Export(&Filter));
        EXPECT_FALSE(F.Report.Clear());
        EXPECT_FALSE(F.Report.Print());
        EXPECT_TRUE(F.Report.IsRunning());
    };
    EXPECT_TRUE(F.Report.PrepareReport());
    EXPECT_EQ(Checked, 3);
    // The refused Export never reached the filter, not even its Start.
    EXPECT_TRUE(Filter.Log.isEmpty());
    // The refused calls did not disturb the run: all three folders were output.
    EXPECT_EQ(AllTexts(F.Report).filter(QStringLiteral("MasterData1:")).size(), 3);

    // A writer that asks for a prepare during the export is refused as well.
    class TNested : public TRecordingFilter {
    public:
        bool Refused = false;
        void ExportObject(TfrxComponent *AObj) override
        {
            TRecordingFilter::ExportObject(AObj);
            // Set once a nested prepare and a nested clear have both been refused while the export
            // is still running.
            Refused = Refused || (!Report->PrepareReport() && !Report->Clear() && Report->IsRunning());
        }
    } Nested;
    F.Report.OnBeforePrint = nullptr;
    EXPECT_TRUE(F.Report.Export(&Nested));
    EXPECT_TRUE(Nested.Refused);
    // Once the export is over, Clear is allowed and removes the prepared pages as well as the
    // report's own pages.
    EXPECT_TRUE(F.Report.Clear());
    EXPECT_EQ(F.Report.PagesCount(), 0);
    EXPECT_EQ(F.Report.PreviewPages()->Count(), 0);
    // An empty report prepares to no pages.
    EXPECT_TRUE(F.Report.PrepareReport());
    EXPECT_EQ(F.Report.PreviewPages()->Count(), 0);
}

TEST(ReportEngineTest, BandAlignmentSharesTheBandBetweenLeftRightAndWidthViews)
{
    TReportFixture F;
    auto *A = static_cast<TfrxMemoView *>(F.Footer->Object(0));
    auto *B = static_cast<TfrxMemoView *>(F.Footer->Object(1));
    // After SetDefaults the page is A4 with 10 mm side margins, so W is 190 mm in units.
    const double W = F.Page->PrintableWidth();
    A->Width = W * 0.8;
    // B starts at the band's right edge; right alignment moves it back so that it ends there, at
    // Left 0.8 W.
    B->Left = W;
    B->Width = W * 0.2;
    for (bool BVisible : {true, false}) {
        SCOPED_TRACE(BVisible);
        B->Visible = BVisible;
        A->Align = BVisible ? baLeft : baWidth;
        ASSERT_TRUE(F.Report.PrepareReport());
        TfrxBand *Footer = F.Report.PreviewPages()->Page(0)->Bands().back();
        // A hidden view is not copied into the prepared band, which lets A's width alignment fill
        // all of W.
        ASSERT_EQ(Footer->ObjectCount(), BVisible ? 2 : 1);
        EXPECT_NEAR(Footer->Object(0)->Left, 0, 1e-9);
        EXPECT_NEAR(Footer->Object(0)->Width, BVisible ? W * 0.8 : W, 1e-9);
        if (BVisible) {
            EXPECT_NEAR(Footer->Object(1)->Left, W * 0.8, 1e-9);
        }
    }
}

TEST(ReportEngineTest, ComponentsOwnTheirChildrenAndGetUniqueNames)
{
    TfrxReport Report;
    auto *Page = new TfrxReportPage(&Report);
    auto *Band = new TfrxMasterData(Page);
    auto *A = new TfrxMemoView(Band);
    auto *B = new TfrxMemoView(Band);
    auto *Picture = new TfrxPictureView(Band);
    A->CreateUniqueName();
    // Numbers count up per kind of view: Memo1, Memo2, then Picture1 for the first picture.
    B->CreateUniqueName();
    Picture->CreateUniqueName();
    EXPECT_EQ(A->Name, QStringLiteral("Memo1"));
    EXPECT_EQ(B->Name, QStringLiteral("Memo2"));
    EXPECT_EQ(Picture->Name, QStringLiteral("Picture1"));
    EXPECT_EQ(A->Report(), &Report);

    // Deleting a child takes it out of its parent; moving it hands it over.
    delete A;
    ASSERT_EQ(Band->ObjectCount(), 2);
    EXPECT_EQ(Band->Object(0), B);
    auto *Other = new TfrxDetailData(Page);
    B->SetParent(Other);
    EXPECT_EQ(Band->ObjectCount(), 1);
    EXPECT_EQ(Other->Object(0), B);
    auto *C = new TfrxMemoView(Band);
    C->CreateUniqueName();
    // Memo1 is free again after A was deleted, so C gets it while B, now on another band, keeps
    // Memo2.
    EXPECT_EQ(C->Name, QStringLiteral("Memo1"));

    // A component made without a parent belongs to its maker.
    std::unique_ptr<TfrxMemoView> Loose(new TfrxMemoView());
    EXPECT_EQ(Loose->Report(), nullptr);
    EXPECT_EQ(Loose->Font->Name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(Loose->Font->Size, 10);
    // A text key with no entry comes back as the key itself.
    EXPECT_EQ(frxGet(QStringLiteral("NoSuchText")), QStringLiteral("NoSuchText"));
}

TEST(ReportEngineTest, KnownPaperCodesSetTheSizeAndOrientationTurnsIt)
{
    TfrxReportPage Page;
    Page.SetDefaults();
    // Landscape on A4 makes the width 297 mm.
    Page.SetOrientation(poLandscape);
    EXPECT_DOUBLE_EQ(Page.PaperWidth, 297);
    // The paper code keeps the orientation already chosen, so Letter comes out 279.4 wide and
    // 215.9 high.
    Page.SetPaperSize(1); // Letter, turned
    EXPECT_DOUBLE_EQ(Page.PaperWidth, 279.4);
    EXPECT_DOUBLE_EQ(Page.PaperHeight, 215.9);
    Page.PaperWidth = 180;
    Page.PaperHeight = 100;
    Page.SetPaperSize(DMPAPER_USER); // a custom size keeps what was given
    EXPECT_DOUBLE_EQ(Page.PaperWidth, 180);
    EXPECT_DOUBLE_EQ(Page.PaperHeight, 100);
    // 180 mm of paper less 10 mm margins on each side leaves 160 mm.
    EXPECT_NEAR(Page.PrintableWidth(), 160 * frUnitsPerMM, 1e-9);
}

namespace {

// What a band shows: its kind, place and, per view, name, place, fill and text.
QString Describe(const TfrxBand &ABand)
{
    QStringList Parts{QStringLiteral("%1@%2,%3,%4").arg(ABand.Name).arg(ABand.Left).arg(ABand.Top).arg(ABand.Width)};
    for (const auto &Obj : ABand.Objects()) {
        // Every object on a prepared band is taken to be a TfrxView.
        const auto &View = static_cast<const TfrxView &>(*Obj);
        QString Text;
        if (const auto *Memo = dynamic_cast<const TfrxMemoView *>(&View))
            Text = Memo->Memo.join(QLatin1Char('/'));
        // E.g. "memoMaster1@x,y,w,h:255:7", with a memo's lines joined by "/".
        Parts << QStringLiteral("%1@%2,%3,%4,%5:%6:%7")
                     .arg(View.Name)
                     .arg(View.AbsLeft())
                     .arg(View.AbsTop())
                     .arg(View.Width)
                     .arg(View.Height)
                     .arg(View.Color)
                     .arg(Text);
    }
    return Parts.join(QLatin1Char(' '));
}

} // namespace

TEST(ReportEngineTest, BandsBuiltOneByOneMatchTheWholePageAndARangeTakesOnlyItsBands)
{
    // Alternating fills and indents set per row, page numbers, and a second run on the same pages.
    TReportFixture F;
    int Row = 0;
    // Set before MakeTwoPages, so it acts during that prepare; each master row gets its own fill
    // and a Left of Row % 3.
    F.Report.OnBeforePrint = [&](TfrxComponent *ASender) {
        if (ASender != F.Master)
            return;
        ++Row;
        auto *Memo = static_cast<TfrxMemoView *>(F.Master->Object(0));
        Memo->Color = Row % 2 ? 0x0000FF : 0x00FF00;
        Memo->Left = Row % 3;
    };
    MakeTwoPages(F);
    const TfrxPreparedPages &Pages = *F.Report.PreviewPages();
    for (int p = 0; p < Pages.Count(); ++p) {
        SCOPED_TRACE(p);
        QStringList OneByOne;
        // ForEachBand hands over the page's bands one at a time, in the order the whole page holds
        // them.
        Pages.ForEachBand(p, [&](TfrxBand &ABand) { OneByOne << Describe(ABand); });
        // The same page built whole (from then on, everybody reads the whole page).
        QStringList Whole;
        for (TfrxBand *Band : Pages.Page(p)->Bands())
            Whole << Describe(*Band);
        EXPECT_EQ(OneByOne, Whole);
        EXPECT_GT(Whole.size(), 5);
        EXPECT_TRUE(Whole.first().contains(QStringLiteral(":Head %1").arg(p + 1)));
        EXPECT_TRUE(Whole.last().startsWith(QStringLiteral("Footer1@")));
    }
    // Rows keep their own fills and indents: red, green, red, ... from the first row on.
    QStringList Fills;
    for (TfrxBand *Band : Pages.Page(0)->Bands())
        if (Band->Kind() == bkMasterData)
            Fills << QString::number(static_cast<TfrxView *>(Band->Object(0))->Color) + QLatin1Char('@') +
                         QString::number(Band->Object(0)->Left);
    ASSERT_GE(Fills.size(), 4);
    // Rows 1 to 4: fill 255 with Left 1 % 3 = 1, then 65280 with 2, 255 with 0 and 65280 with 1.
    EXPECT_EQ(Fills.mid(0, 4), QStringList({"255@1", "65280@2", "255@0", "65280@1"}));

    // A range takes the bands that reach into it, and no band far from it.
    TReportFixture G;
    MakeTwoPages(G);
    std::vector<double> InRange;
    // From lies five 20-high bands below the top margin; the range is three bands, 60 units, tall.
    const double From = 10 * frUnitsPerMM + 20 * 5, To = From + 20 * 3;
    G.Report.PreviewPages()->ForEachBand(
        0, [&](TfrxBand &ABand) { InRange.push_back(ABand.Top); }, From, To);
    ASSERT_FALSE(InRange.empty());
    EXPECT_LE(InRange.size(), 6);
    // A band that ends where the range begins may be taken too.
    for (double Top : InRange) {
        // A band of height 20 that ends exactly at From still counts as reaching into the range.
        EXPECT_GE(Top + 20 + 1e-6, From);
        EXPECT_LT(Top, To);
    }
}

TEST(ReportEngineTest, APageChangedThroughPageIsWhatTheExportAndTheCountsSee)
{
    TReportFixture F;
    MakeTwoPages(F);
    TfrxReportPage *Page = F.Report.PreviewPages()->Page(1);
    TfrxBand *Last = Page->Bands().back();
    // Renames the footer memo on the prepared page itself, not on the template.
    Last->Objects()[0]->Name = QStringLiteral("changedFooter");
    TRecordingFilter Filter;
    EXPECT_TRUE(F.Report.Export(&Filter));
    // The export sees the renamed memo on page two and the old name only on page one.
    EXPECT_EQ(Filter.Log.count(QStringLiteral("changedFooter")), 1);
    EXPECT_EQ(Filter.Log.count(QStringLiteral("memoFooterA")), 1);
    EXPECT_EQ(F.Report.PreviewPages()->Page(1), Page);
    // Page and PageProperties both return the very page that was changed, not a copy.
    EXPECT_EQ(F.Report.PreviewPages()->PageProperties(1), Page);
}
