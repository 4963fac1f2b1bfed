#pragma once

// The plain-text writer: every page is laid onto the export grid, its objects are drawn as characters onto a
// character matrix whose cell size follows from the texts, runs of blank columns are shortened, and the matrix
// is written line by line as UTF-8 without a byte-order mark and with CR LF line ends.

#include "frxExportGrid.h"

#include <memory>

class TfrxSimpleTextExport : public TfrxGridExport {
public:
    TfrxSimpleTextExport() : TfrxGridExport(gsPage) {}

    bool PageBreaks = true; // a form feed after each page
    bool Frames = false;    // frame sides drawn with "|" and "-"
    bool EmptyLines = false;
    // There is no OEM code page on Linux; the switch is kept for the settings' sake and changes nothing.
    bool OEMCodepage = false;
    bool DeleteEmptyColumns = true; // runs of blank columns shortened to two

protected:
    void WritePage(TfrxReportPage *APage) override;
};

// The writer the export driver uses for plain-text profiles: frames on, empty lines off, page breaks off, the
// open-after-export switch set, the dialog off.
std::unique_ptr<TfrxCustomExportFilter> CreateTextExportFilter(bool AOpenAfterExport);
