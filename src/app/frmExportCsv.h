#pragma once

// The CSV settings: the delimiter (a kind, or the user's own text) and whether every value is quoted.
// They only shape the file, so a change asks for no new preview.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class TZYQDropDownButton;
class TZYQEdit;

class TFormExportCsv : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormExportCsv(QWidget *AParent = nullptr);

    // msgLanguageChanged: the delimiter menu anew, keeping the choice.
    void OnMessage(const TMsgInfo &AMsg) override;

    // The export settings into the controls, and back.
    void ReadValues();
    void WriteValues();

    QLabel *lblDelim = nullptr;
    TZYQDropDownButton *dbtnDelim = nullptr;
    TZYQEdit *edtDelim = nullptr;
    QCheckBox *chkForcedQuotes = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void BuildMenu();
    void ValuesChanged();
    void dbtnDelimClick(int AID);

    bool FLoading = false;
};

extern TFormExportCsv *FormExportCsv;
