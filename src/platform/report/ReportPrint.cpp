/*
 * Sends prepared pages to a printer and lets the report show them in its bound preview. PrintTo
 * checks that the report is idle and has pages, parses the page range and sets duplex, collation
 * and copies. It then prints each page of a sequence with its own paper size and orientation
 * through frxDrawPreparedPage, scaled from report units to printer dots. Once printing starts, a
 * guard keeps FRunning set and calls the stop callback on every exit; Print makes a
 * high-resolution printer when none is given.
 */
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ReportRender.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

bool TfrxReport::ShowPreparedReport()
{
    if (Preview)
        Preview->RefreshReport();
    return true;
}

namespace {

QPageLayout LayoutOf(const TfrxReportPage &APage)
{
    // Prepared sizes are already turned for landscape; printers want the paper upright plus an orientation.
    const double W = APage.Width / frUnitsPerMM, H = APage.Height / frUnitsPerMM;
    const bool Landscape = W > H;
    const QPageSize Size(QSizeF(std::min(W, H), std::max(W, H)), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(Size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

bool TfrxReport::PrintTo(QPrinter *APrinter)
{
    FPrinterNotStarted = false;
    // Nothing is printed during a running job, without a printer, or without prepared pages.
    if (FRunning || !APrinter || FPreparedPages.Count() == 0)
        return false;
    QList<int> Pages;
    // Range numbers are 1-based, hence Number - 1 below; an unparsable or empty range prints
    // nothing.
    if (!frxParsePageRange(PrintOptions.PageNumbers, FPreparedPages.Count(), Pages) || Pages.isEmpty())
        return false;
    switch (PrintOptions.Duplex) {
    case dmVertical:
        APrinter->setDuplex(QPrinter::DuplexLongSide);
        break;
    case dmHorizontal:
        APrinter->setDuplex(QPrinter::DuplexShortSide);
        break;
    case dmSimplex:
        APrinter->setDuplex(QPrinter::DuplexNone);
        break;
    case dmNone:
        break;
    }
    APrinter->setCollateCopies(PrintOptions.Collate);
    const int Copies = std::max(1, PrintOptions.Copies);
    APrinter->setCopyCount(Copies);
    // Where the printer cannot make the copies itself, they are printed here.
    const int OwnCopies = APrinter->copyCount() == Copies && APrinter->supportsMultipleCopies() ? 1 : Copies;
    APrinter->setFullPage(true);
    // The first page's layout is set before painting begins; later pages switch layout just before
    // each newPage.
    APrinter->setPageLayout(LayoutOf(*FPreparedPages.PageProperties(Pages.first() - 1)));

    // Set up before Painter.begin, so even a failed start clears FRunning and calls
    // OnProgressStop.
    struct TRunning {
        TfrxReport &R;
        explicit TRunning(TfrxReport &AReport) : R(AReport) { R.FRunning = true; }
        ~TRunning()
        {
            R.FRunning = false;
            if (R.OnProgressStop)
                R.OnProgressStop();
        }
    } Running(*this);
    if (OnProgressStart)
        OnProgressStart();
    FTerminated = false;
    QPainter Painter;
    if (!Painter.begin(APrinter)) {
        FPrinterNotStarted = true;
        return false;
    }
    // Printers print the pages in the order they come; the last page first is asked of us.
    if (APrinter->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(Pages.begin(), Pages.end());
    QList<int> Sequence;
    // E.g. pages 1, 2 with 2 own copies: collated this gives 1, 2, 1, 2, uncollated 1, 1, 2, 2.
    if (PrintOptions.Collate || OwnCopies == 1) {
        for (int c = 0; c < OwnCopies; ++c)
            Sequence << Pages;
    } else {
        for (int Page : Pages)
            for (int c = 0; c < OwnCopies; ++c)
                Sequence << Page;
    }
    bool First = true;
    for (int Number : Sequence) {
        if (FTerminated)
            break;
        const TfrxReportPage *Page = FPreparedPages.PageProperties(Number - 1);
        if (!First) {
            APrinter->setPageLayout(LayoutOf(*Page));
            APrinter->newPage();
        }
        First = false;
        // Report units are 1/96 inch; the printer counts its own dots.
        const double Scale = APrinter->resolution() / 96.0;
        frxDrawPreparedPage(&Painter, FPreparedPages, Number - 1, Scale);
        if (OnProgress)
            OnProgress(Number);
        ProcessEventsIfDue();
    }
    Painter.end();
    // True only if at least one page was printed; termination before the first page answers false.
    return !First;
}

bool TfrxReport::Print(QPrinter *APrinter)
{
    if (APrinter)
        return PrintTo(APrinter);
    FPrinterNotStarted = false;
    if (FRunning)
        return false;
    // Without a given printer a high-resolution one is made, named after PrintOptions.Printer when
    // that is set.
    QPrinter Printer(QPrinter::HighResolution);
    if (!PrintOptions.Printer.isEmpty())
        Printer.setPrinterName(PrintOptions.Printer);
    return PrintTo(&Printer);
}
