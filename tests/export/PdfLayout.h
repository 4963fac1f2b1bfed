#pragma once

// Where the words of a PDF file lie, as poppler's tools read them: page size in points and each word's box.

#include <QSizeF>
#include <QString>

#include <vector>

struct TPdfWord {
    int Page = 0; // from 0
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0; // points from the page's top left corner
};

struct TPdfLayout {
    QSizeF PageSize; // of the first page, in points; empty when the file could not be read
    std::vector<TPdfWord> Words;

    // The smallest XMin and YMin of all words (a huge value without words).
    double Left() const;
    double Top() const;
};

TPdfLayout ReadPdfLayout(const QString &AFileName);
