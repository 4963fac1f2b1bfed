#pragma once

// The system print dialog. Its own duplex choice answers Duplex.

#include "uPrintDialogIntf.h"

#include <QObject>

#include <memory>

class QPrinter;
class QWidget;

class TZYQPrintDialog : public QObject, public IPrintDialog {
    Q_OBJECT
public:
    explicit TZYQPrintDialog(QWidget *AParent = nullptr);
    ~TZYQPrintDialog() override;

    bool Execute(int AMinPage, int AMaxPage) override;
    QString PrinterName() const override;
    int Copies() const override;
    bool Collate() const override;
    bool PrintRange() const override;
    int FromPage() const override;
    int ToPage() const override;
    // True when the dialog's two-sided choice is anything but one-sided.
    bool Duplex() const override;

    // Made on first use: setting up a printer loads the system's print support, which a run that never
    // prints should not wait for.
    QPrinter *Printer() const override;

private:
    mutable std::unique_ptr<QPrinter> FPrinter;
    QWidget *FParent = nullptr;
};
