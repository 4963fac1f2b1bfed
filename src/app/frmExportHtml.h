#pragma once

// The HTML settings: centred tables and styles in the file, and the report's layout (icons, indentation
// of levels, space between folders). Every change is written and the preview follows.

#include "private/ExportPageKit.h"
#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;
class TZYQSpinEdit;

class TFormExportHtml : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormExportHtml(QWidget *AParent = nullptr);

    // msgExportTypeChanged: the values again (another page may have changed the layout values).
    void OnMessage(const TMsgInfo &AMsg) override;

    void ReadValues();
    void WriteValues();

    QCheckBox *chkCentered = nullptr;
    QCheckBox *chkExportStyles = nullptr;
    QCheckBox *chkShowIcon = nullptr;
    QCheckBox *chkIndentFolderContent = nullptr;
    TZYQSpinEdit *spedtIndent = nullptr;
    QCheckBox *chkVSpaceBetweenFolders = nullptr;
    TZYQSpinEdit *spedtVSpaceBetweenFolders = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void ValuesChanged();

    ExportPageKit::TLayoutControls FLayout;
    ExportPageKit::TIconSizes FOldIconSizes;
    bool FLoading = false;
};

extern TFormExportHtml *FormExportHtml;
