#pragma once

// The CSV writer: every page is laid onto the export grid and written row by row, one line per grid row and
// one field per grid object, as UTF-8 without a byte-order mark and with CR LF line ends.

#include "frxExportGrid.h"

#include <QString>

#include <memory>

class TfrxCSVExport : public TfrxGridExport {
public:
    // Its lines come from the cells' texts and spans alone, so long pages are written in slices of rows.
    TfrxCSVExport() : TfrxGridExport(gsPage) { WriteInSlices = true; }

    // The field separator; only its first character counts. Empty: the locale's list separator.
    QString Separator;
    bool ForcedQuotes = false;
    bool NoSysSymbols = true;
    // There is no OEM code page on Linux; the switch is kept for the settings' sake and changes nothing.
    bool OEMCodepage = false;

protected:
    void WritePage(TfrxReportPage *APage) override;
};

// The writer the export driver uses for CSV profiles: separator, forced quotes and the open-after-export switch
// set, the dialog off.
std::unique_ptr<TfrxCustomExportFilter> CreateCsvExportFilter(const QString &ASeparator, bool AForcedQuotes,
                                                              bool AOpenAfterExport);
