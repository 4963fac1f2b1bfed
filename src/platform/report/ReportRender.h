#pragma once

// Drawing of prepared pages: the same code serves the preview, printing and writers that need a bitmap.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class TfrxReportPage;

// Paints a prepared page with its top-left corner at AOffset, report units multiplied by AScale: the page's fill,
// then every view of its bands in print order.
void frxDrawPage(QPainter *ACanvas, const TfrxReportPage &APage, double AScale, QPointF AOffset = QPointF());

class TfrxPreparedPages;

// The same for a page of prepared pages, built band by band; with a clip rectangle (in the canvas's
// coordinates) only the bands that reach into it are built and painted.
void frxDrawPreparedPage(QPainter *ACanvas, const TfrxPreparedPages &APages, int AIndex, double AScale,
                         QPointF AOffset = QPointF(), const QRectF &AClip = QRectF());

// Parses a page range as the print options give it ("" all, "n", "n-m", also lists like "1,3-4"); page numbers
// count from 1. Answers false for text that is not a range.
bool frxParsePageRange(const QString &ARange, int APageCount, QList<int> &APages);
