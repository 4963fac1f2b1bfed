#pragma once

// The preview control: the prepared pages of a report one below the other in a scroll area, zoomed to the
// width of the view.

#include <QScrollArea>

class TfrxReport;

class TfrxPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TfrxPreview(QWidget *AParent = nullptr);

    TfrxReport *Report() const { return FReport; }
    // Binds the preview to a report (the report's Preview is set too).
    void SetReport(TfrxReport *AReport);

    // Takes the report's current prepared pages.
    void RefreshReport();
    // Scrolls as one turn of the wheel by ADelta (120 per notch) would.
    void MouseWheelScroll(int ADelta);

    bool OutlineVisible = false;
    bool ThumbnailVisible = false;

    int PageCount() const;
    // Page-width zoom: device-independent pixels per report unit.
    double Zoom() const;
    // Renders a prepared page as the preview shows it, at the given zoom (1 = 96 dpi).
    QImage RenderPage(int AIndex, double AZoom) const;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    class TPagesWidget;
    void UpdateLayout();

    TfrxReport *FReport = nullptr;
    TPagesWidget *FPages = nullptr;
};
