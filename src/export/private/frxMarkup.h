#pragma once

// Pieces the two markup writers (the HTML document and the spreadsheet XML) build their tags from.

#include <QString>
#include <QtGlobal>

class TfrxIEMObject;

// ' name="value"': the value as given; the caller escapes what its document needs escaped.
QString frxAttr(const char *AName, const QString &AValue);
QString frxAttr(const char *AName, qint64 AValue);

// The character reference for one of the four characters markup reserves (" & < >), or null for any other.
const char *frxMarkupReference(char16_t AChar);

// The name a grid style has in the document and in the cells that use it: "s" and its number.
QString frxStyleName(int AStyleIndex);

// The lines of a grid object as one text, without one line end at its end.
QString frxObjectText(const TfrxIEMObject &AObj);
