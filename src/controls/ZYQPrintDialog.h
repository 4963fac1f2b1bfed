#pragma once

// The system print dialog with an extra "Duplex" check box on a page of its own.

#include "uPrintDialogIntf.h"

#include <QObject>

#include <memory>

class QCheckBox;
class QPrintDialog;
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
    bool Duplex() const override { return FDuplex; }
    void SetDuplex(bool AValue) { FDuplex = AValue; }

    // Made on first use: setting up a printer loads the system's print support, which a run that never
    // prints should not wait for.
    QPrinter *Printer() const;

private:
    mutable std::unique_ptr<QPrinter> FPrinter;
    QWidget *FParent = nullptr;
    bool FDuplex = false;
};
