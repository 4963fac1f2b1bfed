#pragma once

// The Excel XML settings: whether the report's styles go into the spreadsheet. Every change is written and the preview
// follows (styles change the report's look).

#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;

class TFormExportXml : public TRegisteredForm<QWidget> {
    Q_OBJECT
public:
    explicit TFormExportXml(QWidget *AParent = nullptr);

    void ReadValues();
    void WriteValues();

    QCheckBox *chkExportStyles = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void ValuesChanged();

    bool FLoading = false;
};

extern TFormExportXml *FormExportXml;
