#pragma once

// The XLS settings: whether the report's styles go into the workbook (grid lines and page breaks are stored but
// not offered). Every change is written and the preview follows (styles change the report's look).

#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;

class TFormExportXls : public TRegisteredForm<QWidget> {
    Q_OBJECT
public:
    explicit TFormExportXls(QWidget *AParent = nullptr);

    void ReadValues();
    void WriteValues();

    QCheckBox *chkExportStyles = nullptr;
    QCheckBox *chkGridLines = nullptr;
    QCheckBox *chkPageBreaks = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void ValuesChanged();

    bool FLoading = false;
};

extern TFormExportXls *FormExportXls;
