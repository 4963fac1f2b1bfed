#pragma once

// What the report build needs of the print dialog, without the dialog's widgets: the dialog itself lives
// with the controls, and tests answer through their own implementation.

#include <QString>

class IPrintDialog {
public:
    virtual ~IPrintDialog() = default;

    // Offers the page range AMinPage..AMaxPage and shows the dialog. True when the user chose to print;
    // Duplex holds the check box's state afterwards whatever the answer.
    virtual bool Execute(int AMinPage, int AMaxPage) = 0;

    virtual QString PrinterName() const = 0;
    virtual int Copies() const = 0;
    virtual bool Collate() const = 0;
    // Whether the user limited the pages; then FromPage..ToPage.
    virtual bool PrintRange() const = 0;
    virtual int FromPage() const = 0;
    virtual int ToPage() const = 0;
    virtual bool Duplex() const = 0;
};
