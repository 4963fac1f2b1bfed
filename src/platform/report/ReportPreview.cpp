/*
 * Shows a report's prepared pages stacked vertically in a scroll area without a horizontal scroll
 * bar. UpdateLayout works out a zoom that fits the widest page into the viewport, records each
 * page's top in the inner TPagesWidget and sizes that widget. paintEvent then draws only the pages
 * meeting the exposed rectangle through frxDrawPreparedPage. SetReport, RefreshReport and every
 * resize rerun the layout, so Tops follows the report's current pages.
 */
#include "ReportPreview.h"

#include "ReportEngine.h"
#include "ReportRender.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PageGap = 10; // pixels around and between the pages

} // namespace

// Paints only the pages that intersect the exposed area, so long reports stay cheap to show.
class TfrxPreview::TPagesWidget : public QWidget {
public:
    explicit TPagesWidget(TfrxPreview *APreview) : QWidget(APreview), FPreview(APreview) {}

    double Zoom = 1;
    // Filled by UpdateLayout: each top is the previous top plus the previous page's zoomed height
    // plus PageGap.
    std::vector<double> Tops; // page tops in pixels

protected:
    void paintEvent(QPaintEvent *AEvent) override
    {
        QPainter Painter(this);
        Painter.fillRect(AEvent->rect(), QColor(0x80, 0x80, 0x80));
        TfrxReport *Report = FPreview->Report();
        if (!Report)
            return;
        const TfrxPreparedPages *Pages = Report->PreviewPages();
        // Tops bounds the loop as well, in case the pages changed after the last UpdateLayout.
        for (int i = 0; i < Pages->Count() && size_t(i) < Tops.size(); ++i) {
            const TfrxReportPage *Page = Pages->PageProperties(i);
            const QRectF Rect(PageGap, Tops[size_t(i)], Page->Width * Zoom, Page->Height * Zoom);
            if (!Rect.intersects(AEvent->rect()))
                continue;
            // Only the bands in the exposed area are built and painted: a long endless page stays cheap.
            frxDrawPreparedPage(&Painter, *Pages, i, Zoom, Rect.topLeft(), QRectF(AEvent->rect()));
        }
    }

private:
    TfrxPreview *FPreview;
};

TfrxPreview::TfrxPreview(QWidget *AParent) : QScrollArea(AParent)
{
    FPages = new TPagesWidget(this);
    setWidget(FPages);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    UpdateLayout();
}

void TfrxPreview::SetReport(TfrxReport *AReport)
{
    // The previous report is unhooked only if it still points at this preview, so another preview
    // bound to it since then is left alone.
    if (FReport && FReport->Preview == this)
        FReport->Preview = nullptr;
    FReport = AReport;
    if (AReport)
        AReport->Preview = this;
    RefreshReport();
}

void TfrxPreview::RefreshReport()
{
    UpdateLayout();
    FPages->update();
}

void TfrxPreview::MouseWheelScroll(int ADelta)
{
    QScrollBar *Bar = verticalScrollBar();
    // One notch (ADelta 120) moves three single steps; with a step of 20 that is 60 pixels up, and
    // a negative delta scrolls down.
    Bar->setValue(Bar->value() - ADelta * Bar->singleStep() * 3 / 120);
}

int TfrxPreview::PageCount() const { return FReport ? FReport->PreviewPages()->Count() : 0; }

double TfrxPreview::Zoom() const
{
    double Widest = 0;
    if (FReport)
        for (int i = 0; i < FReport->PreviewPages()->Count(); ++i)
            Widest = std::max(Widest, FReport->PreviewPages()->PageProperties(i)->Width);
    if (Widest <= 0)
        return 1;
    // E.g. a viewport 814 pixels wide and a widest page of 794 units give (814 - 20) / 794 = 1.0;
    // with no pages, or no width left, the zoom is 1.
    const int Available = viewport()->width() - 2 * PageGap;
    return Available > 0 ? Available / Widest : 1;
}

QImage TfrxPreview::RenderPage(int AIndex, double AZoom) const
{
    const TfrxReportPage *Page = FReport ? FReport->PreviewPages()->PageProperties(AIndex) : nullptr;
    if (!Page)
        return {};
    // Sizes round up so the last partial pixel row and column still fit; a size the image cannot
    // take gives a null image and an empty result.
    QImage Image(QSize(int(std::ceil(Page->Width * AZoom)), int(std::ceil(Page->Height * AZoom))),
                 QImage::Format_RGB32);
    if (Image.isNull())
        return {};
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    frxDrawPreparedPage(&Painter, *FReport->PreviewPages(), AIndex, AZoom);
    return Image;
}

void TfrxPreview::resizeEvent(QResizeEvent *AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    UpdateLayout();
}

void TfrxPreview::UpdateLayout()
{
    const double Zoom = this->Zoom();
    FPages->Zoom = Zoom;
    FPages->Tops.clear();
    double Y = PageGap, Widest = 0;
    for (int i = 0; i < PageCount(); ++i) {
        const TfrxReportPage *Page = FReport->PreviewPages()->PageProperties(i);
        FPages->Tops.push_back(Y);
        Y += Page->Height * Zoom + PageGap;
        Widest = std::max(Widest, Page->Width * Zoom);
    }
    // The widget is at least as wide as the viewport, and tall enough for the last page plus its
    // trailing gap.
    FPages->resize(std::max(viewport()->width(), int(std::ceil(Widest)) + 2 * PageGap), int(std::ceil(Y)));
}
