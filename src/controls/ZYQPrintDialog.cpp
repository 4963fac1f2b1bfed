#include "ZYQPrintDialog.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

TZYQPrintDialog::TZYQPrintDialog(QWidget *AParent)
    : QObject(AParent), FPrinter(std::make_unique<QPrinter>()), FParent(AParent)
{
}

TZYQPrintDialog::~TZYQPrintDialog() = default;

bool TZYQPrintDialog::Execute(int AMinPage, int AMaxPage)
{
    QPrintDialog Dialog(FPrinter.get(), FParent);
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

QString TZYQPrintDialog::PrinterName() const { return FPrinter->printerName(); }

int TZYQPrintDialog::Copies() const { return FPrinter->copyCount(); }

bool TZYQPrintDialog::Collate() const { return FPrinter->collateCopies(); }

bool TZYQPrintDialog::PrintRange() const { return FPrinter->printRange() == QPrinter::PageRange; }

int TZYQPrintDialog::FromPage() const { return FPrinter->fromPage(); }

int TZYQPrintDialog::ToPage() const { return FPrinter->toPage(); }
