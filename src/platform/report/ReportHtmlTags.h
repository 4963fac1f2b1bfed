#pragma once

// The small set of HTML tags a text view may carry: <b>, <i>, <u>, <s> and <font color=...>, each with its
// closing tag. Anything else that looks like a tag is plain text, so a name holding "<" loses nothing.

#include <QString>
#include <QVector>

#include <cstdint>

struct TfrxHTMLRun {
    QString Text;
    int Style = 0;     // TfrxFontStyle bits
    int32_t Color = 0; // TColor
    bool operator==(const TfrxHTMLRun &) const = default;
};

// Splits a text into runs of one style and colour, starting from the view's own style and colour.
QVector<TfrxHTMLRun> frxSplitHTMLTags(const QString &AText, int ABaseStyle, int32_t ABaseColor);
// The text without the tags the splitter understands.
QString frxStripHTMLTags(const QString &AText);
