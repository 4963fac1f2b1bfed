#pragma once

// The HTML writer: every page of the report is stacked on one export grid, and at the end the grid is written
// as an HTML 4.01 document in UTF-8 with CR LF line ends: one table per page whose columns and rows are the
// grid's, a style class per grid style, cells spanning columns and rows, links, and pictures saved as PNG files
// in a folder beside the document ("<document name>.files").

#include "frxExportGrid.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TfrxIEMObject;

class TfrxHTMLExport : public TfrxGridExport {
public:
    TfrxHTMLExport();

    bool FixedWidth = true; // the table gets a fixed pixel width
    // Non-text views become picture files. Off by itself when the target is not a file of its own (a stream, a
    // FIFO or a device): there is no folder beside it for the pictures.
    bool ExportPictures = true;
    bool ExportStyles = true;      // a style sheet with one class per grid style
    bool Background = false;       // the page background view is left out
    bool Centered = false;         // the table is centred
    bool EmptyLines = true;        // empty grid rows are kept
    QStringList HTMLDocumentBegin; // written first
    QStringList HTMLDocumentBody;  // written after the opening body tag
    QStringList HTMLDocumentEnd;   // written last
    QString URLTarget;             // target window of links
    bool Print = false;            // a print script after the head lines

    // The files the last run wrote: the document, then its pictures.
    const QStringList &Files() const { return FFiles; }

    // Also creates the grid with this writer's settings: pictures, frames joined, rotated texts as pictures,
    // texts as the views hold them (tags kept for views that allow them), coordinates closer than half a unit
    // merged, empty rows as EmptyLines says.
    bool Start() override;
    // Text and line views, and with pictures every other view, that are printable (or any with the filter's
    // export-not-printable switch).
    void ExportObject(TfrxComponent *AObj) override;

protected:
    void WriteDocument() override;

private:
    class TDocument;
    QStringList FFiles;
    bool FPictures = false; // pictures go to files in this run
};

// The writer the export driver uses for HTML profiles: centring and styles from the settings, empty lines on,
// the given head lines, the open-after-export switch set, the dialog off.
std::unique_ptr<TfrxCustomExportFilter> CreateHtmlExportFilter(bool ACentered, bool AExportStyles,
                                                               const QStringList &AHeadLines, bool AOpenAfterExport);

// A picture as PNG bytes: 8-bit RGB, the picture drawn over the colour 0x123456 (red 0x56, green 0x34, blue
// 0x12), which the file marks as transparent. Empty for a picture without pixels.
QByteArray frxEncodePicturePNG(const QImage &APicture);

void RegisterHTMLExportTexts();
