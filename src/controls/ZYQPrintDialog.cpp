/*
 * Wraps the system print dialog around one high-resolution printer that is made on first use.
 * Execute shows the dialog modally on that printer, and the dialog stores the user's choices in
 * it, so each accessor reads them straight back from the printer. An accessor called before
 * Execute creates the printer and reports its starting settings.
 */
#include "ZYQPrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

TZYQPrintDialog::TZYQPrintDialog(QWidget *AParent) : QObject(AParent), FParent(AParent) {}

TZYQPrintDialog::~TZYQPrintDialog() = default;

QPrinter *TZYQPrintDialog::Printer() const
{
    // The printer is created once and then kept; the const accessors can create it because the
    // pointer is mutable.
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return FPrinter.get();
}

bool TZYQPrintDialog::Execute(int AMinPage, int AMaxPage)
{
    QPrintDialog Dialog(Printer(), FParent);
    Dialog.setMinMax(AMinPage, AMaxPage);
    // Offers a page range limited to AMinPage … AMaxPage; PrintRange, FromPage and ToPage report
    // what was chosen.
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return Dialog.exec() == QDialog::Accepted;
}

QString TZYQPrintDialog::PrinterName() const { return Printer()->printerName(); }

int TZYQPrintDialog::Copies() const { return Printer()->copyCount(); }

bool TZYQPrintDialog::Collate() const { return Printer()->collateCopies(); }

bool TZYQPrintDialog::PrintRange() const { return Printer()->printRange() == QPrinter::PageRange; }

int TZYQPrintDialog::FromPage() const { return Printer()->fromPage(); }

int TZYQPrintDialog::ToPage() const { return Printer()->toPage(); }

bool TZYQPrintDialog::Duplex() const { return Printer()->duplex() != QPrinter::DuplexNone; }
