#pragma once

// The template profiles shipped in Languages/<language>/Templates/: one table of the common lists, written
// by the program's own serializer. quillon_make_templates writes them into resources/Languages; the tests
// load and run the written files.

#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.FileProperties.h"

#include <QString>

#include <vector>

struct TTemplateProfile {
    const char *GermanName;  // the file name in lngDe, which is the menu caption
    const char *EnglishName; // the file name in lngEn
    TExportType ExportType;
    std::vector<TFileProperty> Columns;
    // The file rows listed: those with this kind of content (a "contains ..." test item), or, with
    // sokNone, those whose extension is one of Extensions ("pdf|doc|..."), or every file when both are empty.
    TFileProperty Contains;
    const char *Extensions;
    // A plain table: only the column header and the file rows, no title, folder rows or page parts.
    bool Plain;
    bool Landscape;
    // Own captions where two columns would otherwise read alike, or where the property's caption would make
    // its column wider than its values need: property, German and English caption.
    struct TCaption {
        TFileProperty Column;
        const char *German;
        const char *English;
    };
    std::vector<TCaption> Captions;
};

// The five templates: a plain file list, pictures, music, documents and e-mails.
const std::vector<TTemplateProfile> &TemplateProfiles();

// Writes every template for both languages below ALanguagesFolder ("<folder>/lngDe/Templates/<name>.qnlp"
// and the same for lngEn) through the global profile and serializer; the global profile is put back
// afterwards. False, with the reason in AError, when a file could not be written.
bool WriteTemplateProfiles(const QString &ALanguagesFolder, QString *AError = nullptr);
