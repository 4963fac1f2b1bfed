/*
 * Paints a report page, or one page of prepared pages, onto a QPainter at a given scale and
 * offset, and turns print-option page ranges into page lists. BeginPage saves the canvas, sets
 * smooth rendering, fills the paper (white when the page has no colour) and clips to it. Each draw
 * function then paints the visible views of the bands and restores the canvas, so every BeginPage
 * has exactly one matching restore. Prepared pages are handed the clip as a span of report units
 * and call back for each band they give.
 */
#include "ReportRender.h"

#include "ReportModel.h"
#include "ReportPrepared.h"

#include <QPainter>

namespace {

// Sets the canvas up for a page and fills the paper; the caller restores the canvas.
void BeginPage(QPainter *ACanvas, const TfrxReportPage &APage, double AScale, QPointF AOffset)
{
    ACanvas->save();
    ACanvas->setRenderHint(QPainter::Antialiasing, true);
    ACanvas->setRenderHint(QPainter::TextAntialiasing, true);
    ACanvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF Paper(AOffset, QSizeF(APage.Width * AScale, APage.Height * AScale));
    ACanvas->fillRect(Paper, APage.Color == frxClNone ? QColor(Qt::white) : frxToQColor(APage.Color));
    ACanvas->setClipRect(Paper, Qt::IntersectClip);
}

void DrawBand(QPainter *ACanvas, const TfrxBand &ABand, double AScale, QPointF AOffset)
{
    for (const auto &Obj : ABand.Objects())
        if (auto *View = dynamic_cast<TfrxView *>(Obj.get()); View && View->Visible)
            View->Draw(ACanvas, AScale, AScale, AOffset.x(), AOffset.y());
}

} // namespace

void frxDrawPage(QPainter *ACanvas, const TfrxReportPage &APage, double AScale, QPointF AOffset)
{
    BeginPage(ACanvas, APage, AScale, AOffset);
    for (TfrxBand *Band : APage.Bands())
        DrawBand(ACanvas, *Band, AScale, AOffset);
    ACanvas->restore();
}

void frxDrawPreparedPage(QPainter *ACanvas, const TfrxPreparedPages &APages, int AIndex, double AScale, QPointF AOffset,
                         const QRectF &AClip)
{
    const TfrxReportPage *Page = APages.PageProperties(AIndex);
    // Returning here comes before BeginPage, so nothing was saved and no restore is owed.
    if (!Page || AScale <= 0)
        return;
    BeginPage(ACanvas, *Page, AScale, AOffset);
    double Top = 0, Bottom = 0;
    // Without a valid clip, Top and Bottom stay 0 and are passed on as they are.
    if (AClip.isValid()) {
        // Frame lines reach a little beyond their views.
        constexpr double CFrameReach = 8;
        // The clip is mapped back into report units and widened, e.g. clip top 300, offset y 100,
        // scale 2 gives (300 - 100) / 2 - 8 = 92.
        Top = (AClip.top() - AOffset.y()) / AScale - CFrameReach;
        Bottom = (AClip.bottom() - AOffset.y()) / AScale + CFrameReach;
    }
    APages.ForEachBand(
        AIndex, [&](TfrxBand &ABand) { DrawBand(ACanvas, ABand, AScale, AOffset); }, Top, Bottom);
    ACanvas->restore();
}

bool frxParsePageRange(const QString &ARange, int APageCount, QList<int> &APages)
{
    APages.clear();
    const QString Range = ARange.trimmed();
    // A blank range means every page; with a page count of 0 the list stays empty and the answer
    // is still true.
    if (Range.isEmpty()) {
        for (int i = 1; i <= APageCount; ++i)
            APages << i;
        return true;
    }
    for (const QString &Part : Range.split(QLatin1Char(','))) {
        const QStringList Ends = Part.trimmed().split(QLatin1Char('-'));
        // "1--2" splits into three ends and fails; "-3" has an empty first end, so toInt fails on
        // it.
        if (Ends.size() > 2)
            return false;
        bool OkFrom = false, OkTo = true;
        const int From = Ends[0].trimmed().toInt(&OkFrom);
        // "n-" runs to the last page.
        const int To =
            Ends.size() == 2 ? (Ends[1].trimmed().isEmpty() ? APageCount : Ends[1].trimmed().toInt(&OkTo)) : From;
        // Rejects page 0, unreadable numbers and reversed ranges such as "2-1"; an empty part such
        // as in "1,,2" fails here too.
        if (!OkFrom || !OkTo || From < 1 || To < From)
            return false;
        // Pages past the count are dropped without failing, and repeats are skipped, so "3-4,1,4"
        // with 5 pages gives 3, 4, 1 in the order given; "7" with 5 pages answers true with an
        // empty list.
        for (int i = From; i <= std::min(To, APageCount); ++i)
            if (!APages.contains(i))
                APages << i;
    }
    return true;
}
