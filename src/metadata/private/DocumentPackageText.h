#pragma once

// Plain-text searches in the property parts of zip-package documents (core.xml, app.xml, meta.xml).
// They look for element and attribute texts as written, without parsing the XML: the first match
// counts, and what is found is not trimmed. Character references in the values are decoded.

#include "QEM.RTL.DateTime.h"

#include <QString>

// The value of the first element whose opening text (such as "<dc:title", which also matches longer
// names and an opening tag with attributes) occurs: the text after the first ">" that follows it, up
// to the next "<" before the closing text ("/dc:title>"). Empty when either is missing.
QString PackageElementValue(const QString &AText, const QString &AOpening);

// The value of the first attribute written as the name with '="' (such as 'meta:page-count="'), up to
// the next double quote. Empty when either is missing.
QString PackageAttributeValue(const QString &AText, const QString &ANameWithQuote);

// "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and numeric references ("&#38;", "&#x26;") as their
// characters; anything else, and references to no character, stay as written.
QString DecodeXmlReferences(const QString &AText);

// A date written "yyyy-mm-ddThh:nn:ss", maybe with a fraction of seconds: with a zone suffix ("Z",
// "+hh:mm", "-hh:mm") the moment in local time, without one the date as written. The no-date value
// for any other text.
TDateTime PackageDateValue(const QString &AValue);
