#include "ZYQPrintDialog.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

TZYQPrintDialog::TZYQPrintDialog(QWidget *AParent) : QObject(AParent), FParent(AParent) {}

TZYQPrintDialog::~TZYQPrintDialog() = default;

QPrinter *TZYQPrintDialog::Printer() const
{
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>();
    return FPrinter.get();
}

bool TZYQPrintDialog::Execute(int AMinPage, int AMaxPage)
{
    QPrintDialog Dialog(Printer(), FParent);
    Dialog.setMinMax(AMinPage, AMaxPage);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);

    auto *Panel = new QWidget;
    Panel->setObjectName(QStringLiteral("ExtendedPanel"));
    Panel->setWindowTitle(QStringLiteral("Duplex"));
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(6, 6, 6, 6);
    auto *Box = new QCheckBox(QStringLiteral("Duplex"), Panel);
    Box->setObjectName(QStringLiteral("chkDuplex"));
    Box->setChecked(FDuplex);
    Layout->addWidget(Box);
    Layout->addStretch();
    Dialog.setOptionTabs({Panel});

    const bool Accepted = Dialog.exec() == QDialog::Accepted;
    FDuplex = Box->isChecked();
    return Accepted;
}

QString TZYQPrintDialog::PrinterName() const { return Printer()->printerName(); }

int TZYQPrintDialog::Copies() const { return Printer()->copyCount(); }

bool TZYQPrintDialog::Collate() const { return Printer()->collateCopies(); }

bool TZYQPrintDialog::PrintRange() const { return Printer()->printRange() == QPrinter::PageRange; }

int TZYQPrintDialog::FromPage() const { return Printer()->fromPage(); }

int TZYQPrintDialog::ToPage() const { return Printer()->toPage(); }
