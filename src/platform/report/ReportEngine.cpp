/*
 * Lays a report out into prepared pages and exports those pages through a filter. PrepareReport
 * builds a TRun, which walks each page template. For each one it takes the first band of every
 * kind and starts a page with its headers and title. It then prints master rows with their detail
 * rows and starts a new page when the next data band would pass the footer's limit. Each page ends
 * with its footer. "[TotalPages#]" is filled in only after every page exists. Both runs set the
 * running flag, which refuses a second run or Clear while one is active, and both process
 * application events between rows and pages.
 */
#include "ReportEngine.h"

#include "ReportTextLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <exception>

namespace {

// Placeholders in memo lines: the page number is known when a band is copied, the total only after
// the last page.
const QString PageMacro = QStringLiteral("[Page#]");
const QString TotalPagesMacro = QStringLiteral("[TotalPages#]");

// Milliseconds on a clock started by the first call; only differences between its values are used,
// to pace event processing.
qint64 NowMs()
{
    static QElapsedTimer Clock;
    if (!Clock.isValid())
        Clock.start();
    return Clock.elapsed();
}

// Clears the running flag and closes the progress on every way out of a run.
class TRunningScope {
public:
    TRunningScope(bool &ARunning, const std::function<void()> &AOnStop) : FRunning(ARunning), FOnStop(AOnStop)
    {
        FRunning = true;
    }
    ~TRunningScope()
    {
        FRunning = false;
        if (FOnStop)
            FOnStop();
    }

private:
    bool &FRunning;
    // Held by reference and read only when the scope ends, so the callback called is whatever the
    // report's OnProgressStop holds at that moment.
    const std::function<void()> &FOnStop;
};

} // namespace

// ---- one prepare run -----------------------------------------------------------------------------------------

struct TfrxReport::TRun {
    TfrxReport &R;
    TfrxReportPage *Template = nullptr;
    TfrxReportTitle *Title = nullptr;
    TfrxColumnHeader *ColumnHeader = nullptr;
    TfrxPageHeader *PageHeader = nullptr;
    TfrxPageFooter *PageFooter = nullptr;
    TfrxMasterData *Master = nullptr;
    TfrxDetailData *Detail = nullptr;

    TfrxPreparedPages &Pages;
    int PageNo = 0;
    // Top of the next band on the current page, in layout units, measured from the top edge of the
    // paper.
    double CurY = 0;
    // A page break is allowed only when this is above zero, so a data band taller than the page is
    // printed instead of breaking page after page.
    int DataBandsOnPage = 0;
    // The views whose lines hold "[TotalPages#]": page index and view number.
    std::vector<std::pair<int, int>> TotalPagesViews;
    // A band's visible views with their places, kept between bands so rows do not allocate them anew.
    std::vector<TfrxView *> Views;
    std::vector<double> Lefts, Widths;

    explicit TRun(TfrxReport &AReport) : R(AReport), Pages(AReport.FPreparedPages) { Pages.EndBuild(); }

    bool Stopped() const { return R.FTerminated; }
    // Template paper sizes are in millimetres and are turned into layout units here.
    double PaperWidth() const { return Template->PaperWidth * frUnitsPerMM; }
    double PaperHeight() const { return Template->PaperHeight * frUnitsPerMM; }
    double FooterHeight() const { return PageFooter && PageFooter->Visible ? PageFooter->Height : 0; }
    // The lowest point a band may reach. Example: a paper height of 3000 units, a bottom margin of
    // 100 units and a 200-unit visible footer leave 2700.
    double Limit() const { return PaperHeight() - Template->BottomMargin * frUnitsPerMM - FooterHeight(); }

    // Every band pointer is reset first, so no band of the previous template carries over into
    // this one.
    void TakeTemplate(TfrxReportPage *ATemplate)
    {
        Template = ATemplate;
        Title = nullptr;
        ColumnHeader = nullptr;
        PageHeader = nullptr;
        PageFooter = nullptr;
        Master = nullptr;
        Detail = nullptr;
        for (TfrxBand *Band : ATemplate->Bands()) {
            // The first band of each kind counts; further ones have no place in this layout.
            switch (Band->Kind()) {
            case bkReportTitle:
                Title = Title ? Title : static_cast<TfrxReportTitle *>(Band);
                break;
            case bkColumnHeader:
                ColumnHeader = ColumnHeader ? ColumnHeader : static_cast<TfrxColumnHeader *>(Band);
                break;
            case bkPageHeader:
                PageHeader = PageHeader ? PageHeader : static_cast<TfrxPageHeader *>(Band);
                break;
            case bkPageFooter:
                PageFooter = PageFooter ? PageFooter : static_cast<TfrxPageFooter *>(Band);
                break;
            case bkMasterData:
                Master = Master ? Master : static_cast<TfrxMasterData *>(Band);
                break;
            case bkDetailData:
                Detail = Detail ? Detail : static_cast<TfrxDetailData *>(Band);
                break;
            }
        }
    }

    void BeforePrint(TfrxComponent *AComponent)
    {
        if (R.OnBeforePrint)
            R.OnBeforePrint(AComponent);
    }

    void StartPage()
    {
        // PageNo keeps counting across templates, so the PageNo == 1 checks below hold only on the
        // report's first page.
        ++PageNo;
        DataBandsOnPage = 0;
        Pages.BeginPage(*Template, PaperWidth(), PaperHeight());
        CurY = Template->TopMargin * frUnitsPerMM;

        auto Header = [this] {
            if (PageHeader && PageHeader->Visible && (PageNo > 1 || PageHeader->PrintOnFirstPage))
                OutputBand(PageHeader, false);
        };
        auto ReportTitle = [this] {
            if (PageNo == 1 && Title && Title->Visible)
                OutputBand(Title, false);
        };
        // TitleBeforeHeader decides the order of title and page header; the column header comes
        // after both.
        if (Template->TitleBeforeHeader) {
            ReportTitle();
            Header();
        } else {
            Header();
            ReportTitle();
        }
        if (ColumnHeader && ColumnHeader->Visible)
            OutputBand(ColumnHeader, false);
    }

    void EndPage(bool ALast)
    {
        // The footer is skipped on page 1 unless PrintOnFirstPage is set, and on the last page
        // unless PrintOnLastPage is set, so a one-page report needs both flags.
        if (PageFooter && PageFooter->Visible && (PageNo > 1 || PageFooter->PrintOnFirstPage) &&
            (!ALast || PageFooter->PrintOnLastPage)) {
            BeforePrintBand(PageFooter);
            // On a fixed-height page the footer sits at Limit(), just above the bottom margin; on
            // an endless page it follows the last band.
            const double Y = Template->EndlessHeight ? CurY : Limit();
            CopyBand(PageFooter, Y);
            if (Template->EndlessHeight)
                CurY += PageFooter->Height;
        }
        if (Template->EndlessHeight) {
            TfrxReportPage &Page = Pages.CurrentPage();
            // The endless page takes the height it used plus its bottom margin, the paper height
            // in millimetres is derived back from that, and the background picture is stretched to
            // the same height.
            Page.Height = CurY + Template->BottomMargin * frUnitsPerMM;
            Page.PaperHeight = Page.Height / frUnitsPerMM;
            if (TfrxPictureView *Background = Page.Background())
                Background->Height = Page.Height;
        }
        if (R.OnProgress)
            R.OnProgress(PageNo);
        R.ProcessEventsIfDue();
    }

    void BeforePrintBand(TfrxBand *ABand)
    {
        BeforePrint(ABand);
        // The list may not change under the walk; a callback that adds views affects the next row.
        const int Count = ABand->ObjectCount();
        // The second bound stops the walk early if a callback removes views, so Object(i) never
        // runs past the end.
        for (int i = 0; i < Count && i < ABand->ObjectCount(); ++i)
            BeforePrint(ABand->Object(i));
    }

    void OutputBand(TfrxBand *ABand, bool ACanBreak)
    {
        BeforePrintBand(ABand);
        // The callbacks run before the test, so a height they change counts. A break happens only
        // for a breakable band on a fixed-height page that already holds a data band; 1e-6 absorbs
        // rounding. Example: CurY 2650, band 60, Limit 2700: 2710 passes it, so the band goes to a
        // new page.
        if (ACanBreak && !Template->EndlessHeight && DataBandsOnPage > 0 && CurY + ABand->Height > Limit() + 1e-6) {
            EndPage(false);
            StartPage();
        }
        CopyBand(ABand, CurY);
        CurY += ABand->Height;
        if (ABand->IsDataBand())
            ++DataBandsOnPage;
    }

    void CopyBand(TfrxBand *ABand, double ATop)
    {
        const double BandWidth = Template->PrintableWidth();
        Pages.AddBand(*ABand, Template->LeftMargin * frUnitsPerMM + ABand->Left, ATop, BandWidth);

        // Band alignment: left-aligned views line up from the left edge, right-aligned ones from the right
        // edge, and width-aligned ones take what lies between.
        Views.clear();
        for (const auto &Obj : ABand->Objects())
            if (auto *View = frxAsView(Obj.get()); View && View->Visible)
                Views.push_back(View);
        Lefts.assign(Views.size(), 0.0);
        Widths.assign(Views.size(), 0.0);
        // Left-aligned views stack from the left in list order and right-aligned ones from the
        // right, so the first right-aligned view is rightmost. Example: band 500, A left 100, B
        // right 80, C width: A at 0, B at 420, C at 100 with width 320.
        double LeftEdge = 0, RightEdge = BandWidth;
        for (size_t i = 0; i < Views.size(); ++i) {
            Lefts[i] = Views[i]->Left;
            Widths[i] = Views[i]->Width;
            if (Views[i]->Align == baLeft) {
                Lefts[i] = LeftEdge;
                LeftEdge += Widths[i];
            }
        }
        for (size_t i = 0; i < Views.size(); ++i)
            if (Views[i]->Align == baRight) {
                RightEdge -= Widths[i];
                Lefts[i] = RightEdge;
            }
        for (size_t i = 0; i < Views.size(); ++i)
            if (Views[i]->Align == baWidth) {
                Lefts[i] = LeftEdge;
                // Clamped at zero for the case where left and right views already overlap.
                Widths[i] = std::max(0.0, RightEdge - LeftEdge);
            }

        for (size_t i = 0; i < Views.size(); ++i) {
            // Memos take one of three paths: data fields print the data set's display text, plain
            // memos print their lines unchanged, and expression memos get [Page#] replaced here.
            auto *Memo = frxAs<TfrxMemoView>(Views[i]);
            if (!Memo) {
                Pages.AddView(*Views[i], Lefts[i], Widths[i]);
            } else if (Memo->IsDataField()) {
                // Data values are printed as they are, never expanded.
                Pages.AddDataView(*Memo, Lefts[i], Widths[i], Memo->DataSet->DisplayText(Memo->DataField));
            } else if (!Memo->AllowExpressions) {
                Pages.AddLinesView(*Memo, Lefts[i], Widths[i], Memo->Memo);
            } else {
                QStringList Lines = Memo->Memo;
                bool HasTotal = false;
                for (QString &Line : Lines) {
                    if (Line.contains(PageMacro))
                        Line.replace(PageMacro, QString::number(PageNo));
                    HasTotal = HasTotal || Line.contains(TotalPagesMacro);
                }
                // The index of the page being built and the view number are stored so that Run can
                // replace [TotalPages#] once the page count is known.
                const int View = Pages.AddLinesView(*Memo, Lefts[i], Widths[i], Lines);
                if (HasTotal)
                    TotalPagesViews.emplace_back(Pages.Count() - 1, View);
            }
        }
    }

    // AAlreadyFirst is true when MasterRow has already moved the detail set to its first row to
    // test it for emptiness, so First is not called a second time.
    void RunDetail(bool AAlreadyFirst)
    {
        if (!Detail)
            return;
        TfrxDataSet *Data = Detail->DataSet;
        // A detail band without a data set prints once for each master row.
        if (!Data) {
            if (Detail->Visible && !Stopped())
                OutputBand(Detail, true);
            return;
        }
        if (!AAlreadyFirst)
            Data->First();
        while (!Stopped() && !Data->Eof()) {
            // Event handlers can request a stop, so the flag is checked again after events are
            // processed and before the row is printed.
            R.ProcessEventsIfDue();
            if (Stopped())
                break;
            if (Detail->Visible)
                OutputBand(Detail, true);
            Data->Next();
        }
    }

    void MasterRow()
    {
        // A master row is output before its details start, so numbering callbacks see the rows in print order.
        const bool NeedsDetail = Detail && Detail->DataSet && !Master->PrintIfDetailEmpty;
        if (NeedsDetail) {
            Detail->DataSet->First();
            if (Detail->DataSet->Eof())
                return;
            if (Master->Visible)
                OutputBand(Master, true);
            RunDetail(true);
            return;
        }
        if (Master->Visible)
            OutputBand(Master, true);
        RunDetail(false);
    }

    void RunData()
    {
        if (!Master) {
            RunDetail(false);
            return;
        }
        TfrxDataSet *Data = Master->DataSet;
        // A master band without a data set prints a single row with its details.
        if (!Data) {
            MasterRow();
            return;
        }
        Data->First();
        while (!Stopped() && !Data->Eof()) {
            R.ProcessEventsIfDue();
            if (Stopped())
                break;
            MasterRow();
            Data->Next();
        }
    }

    void Run()
    {
        // Each page template runs in turn with one page start, its rows and one final page end;
        // objects that are not pages, and every template after a stop, are skipped.
        for (int i = 0; i < R.PagesCount(); ++i) {
            auto *PageTemplate = dynamic_cast<TfrxReportPage *>(R.Pages(i));
            if (!PageTemplate || Stopped())
                continue;
            TakeTemplate(PageTemplate);
            StartPage();
            RunData();
            EndPage(true);
        }
        // The text of the total is computed once for all views that were recorded.
        const QString Total = QString::number(Pages.Count());
        for (const auto &[PageIndex, View] : TotalPagesViews) {
            QStringList Lines = Pages.Lines(PageIndex, View);
            for (QString &Line : Lines)
                Line.replace(TotalPagesMacro, Total);
            Pages.SetLines(PageIndex, View, Lines);
        }
        Pages.EndBuild();
    }
};

// ---- progress and texts --------------------------------------------------------------------------------------

void TfrxProgress::Execute(int AMaxValue, const QString &AMessage, bool ADialog, bool AForce)
{
    (void)ADialog;
    (void)AForce;
    // ADialog and AForce have no effect here; the call only resets the state for a new run.
    FMaxValue = AMaxValue;
    FMessage = AMessage;
    FPosition = 0;
    FTerminated = false;
    FVisible = true;
}

void TfrxProgress::Tick()
{
    ++FPosition;
    // Events are processed on ticks 64, 128 and so on, and only when an application object exists.
    if (QCoreApplication::instance() && FPosition % 64 == 0)
        QCoreApplication::processEvents();
}

void TfrxProgress::Hide() { FVisible = false; }

// Looks up a user-interface text by its id; an unknown id is returned unchanged, so callers get
// printable text in every case.
QString frxGet(const QString &AId)
{
    struct TText {
        const char *Id;
        const char *Text;
    };
    static const TText Texts[] = {
        {"ProgressWait", "Bitte warten..."},
        {"ProgressRows", "Zeilen werden eingerichtet..."},
        {"ProgressColumns", "Spalten werden eingerichtet..."},
        {"ProgressStyles", "Formate werden eingerichtet..."},
        {"ProgressObjects", "Objekte werden exportiert..."},
        {"XlsOLEexport", "Excel-Tabelle (OLE)"},
    };
    for (const TText &T : Texts)
        if (AId == QLatin1String(T.Id))
            return QString::fromUtf8(T.Text);
    return AId;
}

// ---- report --------------------------------------------------------------------------------------------------

TfrxReport::TfrxReport() : TfrxComponent(nullptr), FProgress(std::make_unique<TfrxProgress>()) {}

void TfrxReport::SetProgress(std::unique_ptr<TfrxProgress> AProgress)
{
    // A null argument is replaced by a fresh default progress, so FProgress is never null.
    FProgress = AProgress ? std::move(AProgress) : std::make_unique<TfrxProgress>();
}

TfrxReport::~TfrxReport()
{
    FPreparedPages.Clear();
    ClearObjects();
}

void TfrxReport::AddDataSet(TfrxDataSet *ADataSet)
{
    // Null and duplicate pointers are ignored; the list holds the pointer only, and RemoveDataSet
    // only drops it again.
    if (ADataSet && std::find(FDataSets.begin(), FDataSets.end(), ADataSet) == FDataSets.end())
        FDataSets.push_back(ADataSet);
}

void TfrxReport::RemoveDataSet(TfrxDataSet *ADataSet)
{
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), ADataSet), FDataSets.end());
}

TfrxPage *TfrxReport::Pages(int AIndex) const
{
    // An index out of range, or a child that is not a page, gives nullptr.
    return AIndex >= 0 && AIndex < ObjectCount() ? dynamic_cast<TfrxPage *>(Object(AIndex)) : nullptr;
}

void TfrxReport::ProcessEventsIfDue()
{
    if (!QCoreApplication::instance())
        return;
    const qint64 Now = NowMs();
    // With an interval of zero or less, events are processed on every call. Otherwise they run at
    // most once per interval in milliseconds. Example: interval 200, last run at 1000: a call at
    // 1150 returns, one at 1210 processes.
    if (EngineOptions.ProcessEventsInterval > 0 && Now - FLastEvents < EngineOptions.ProcessEventsInterval)
        return;
    FLastEvents = Now;
    QCoreApplication::processEvents();
}

bool TfrxReport::PrepareReport(bool AClearLastReport)
{
    // A call made while a run is active, for example from an event handler that the run processes,
    // returns false and changes nothing.
    if (FRunning)
        return false;
    FTerminated = false;
    FLastEvents = NowMs();
    Errors.clear();
    if (AClearLastReport)
        FPreparedPages.Clear();
    if (OnProgressStart)
        OnProgressStart();
    {
        // The inner block destroys Run and then the scope before the result is read, so
        // OnProgressStop has run and FRunning is false by the time PrepareReport returns.
        TRunningScope Running(FRunning, OnProgressStop);
        TRun Run(*this);
        Run.Run();
    }
    // The result is false only when a stop was requested during the run.
    return !FTerminated;
}

bool TfrxReport::Clear()
{
    if (FRunning)
        return false;
    FPreparedPages.Clear();
    ClearObjects();
    return true;
}

namespace {

// Turns a caught exception into a message; exceptions not derived from std::exception get a fixed
// text.
QString ErrorText(std::exception_ptr AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception &E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QStringLiteral("Unknown export error");
    }
}

} // namespace

bool TfrxReport::Export(TfrxCustomExportFilter *AFilter)
{
    if (FRunning || !AFilter)
        return false;
    FTerminated = false;
    AFilter->Report = this;
    // FCurrentPage stays -1 until the first page begins.
    AFilter->FCurrentPage = -1;
    AFilter->FRunFailed = false;
    // Every error of the run is added here and fails it; what others do to the list meanwhile does not count.
    auto Guard = [this, AFilter](auto &&AStep) {
        try {
            AStep();
            return true;
        } catch (...) {
            Errors << ErrorText(std::current_exception());
            AFilter->FRunFailed = true;
            return false;
        }
    };
    if (OnProgressStart)
        OnProgressStart();
    // The scope starts after OnProgressStart and lasts to the end of Export, so OnProgressStop
    // runs on every return below, a failed Start included.
    TRunningScope Running(FRunning, OnProgressStop);

    bool Started = false;
    // A Start that throws or returns false ends the export before the first page, and Finish is
    // not called.
    if (!Guard([&] { Started = AFilter->Start(); }) || !Started)
        return false;
    const int Count = FPreparedPages.Count();
    for (int i = 0; i < Count && !FTerminated; ++i) {
        // The writers get the page's properties; its bands are built one at a time as they are handed over.
        auto *Page = const_cast<TfrxReportPage *>(FPreparedPages.PageProperties(i));
        AFilter->FCurrentPage = i;
        const bool PageDone = Guard([&] {
            AFilter->StartPage(Page, i);
            if (TfrxPictureView *Background = Page->Background())
                AFilter->ExportObject(Background);
            FPreparedPages.ForEachBand(i, [&](TfrxBand &ABand) {
                if (!AFilter->ExportsBand(ABand, i, Count))
                    return;
                for (const auto &Obj : ABand.Objects())
                    AFilter->ExportObject(Obj.get());
            });
        });
        // FinishPage runs even after the page's export failed, so the filter can close what
        // StartPage opened; the loop stops after it.
        const bool Finished = Guard([&] { AFilter->FinishPage(Page, i); });
        if (OnProgress)
            OnProgress(i + 1);
        ProcessEventsIfDue();
        if (!PageDone || !Finished)
            break;
    }
    // A stopped run has not written every page: its file must not be completed.
    if (FTerminated)
        AFilter->FRunFailed = true;
    // Finish runs on every path that got past Start, and errors it throws also fail the run.
    Guard([&] { AFilter->Finish(); });
    return !AFilter->FRunFailed;
}

bool TfrxCustomExportFilter::ExportsBand(const TfrxBand &ABand, int APage, int APageCount) const
{
    // With SuppressPageHeadersFooters set, page headers go out only on the first page and page
    // footers only on the last. Example: with 3 pages, the header on page 0 and the footer on page
    // 2.
    return !SuppressPageHeadersFooters ||
           !((ABand.Kind() == bkPageHeader && APage > 0) || (ABand.Kind() == bkPageFooter && APage < APageCount - 1));
}

bool TfrxReport::FindAnchor(const QString &AName, int &APageIndex, double &ATop) const
{
    // The outputs are reset first, so a failed search leaves -1 and 0.
    APageIndex = -1;
    ATop = 0;
    return FPreparedPages.FindAnchor(AName, APageIndex, ATop);
}
