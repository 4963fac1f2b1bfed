#pragma once

// What the report build needs of the print dialog, without the dialog's widgets: the dialog itself lives
// with the controls, and tests answer through their own implementation.

#include <QString>

class QPrinter;

class IPrintDialog {
public:
    virtual ~IPrintDialog() = default;

    // Offers the page range AMinPage..AMaxPage and shows the dialog. True when the user chose to print.
    virtual bool Execute(int AMinPage, int AMaxPage) = 0;
    // The printer as the dialog set it up: the report is printed on it, so every choice made in the dialog
    // holds (output file and format, colour, page order, ...). Null for a dialog without a printer of its own.
    virtual QPrinter *Printer() const = 0;

    virtual QString PrinterName() const = 0;
    virtual int Copies() const = 0;
    virtual bool Collate() const = 0;
    // Whether the user limited the pages; then FromPage..ToPage.
    virtual bool PrintRange() const = 0;
    virtual int FromPage() const = 0;
    virtual int ToPage() const = 0;
    // Whether the pages are printed on both sides.
    virtual bool Duplex() const = 0;
};
