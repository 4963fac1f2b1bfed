#pragma once

// The PDF settings on four inner pages: the report's layout (icons, indentation of levels, space between
// folders), the document's description, how a viewer opens it, and compression. Layout changes are
// written into the profile and rebuild the preview; the others only shape the file.

#include "private/ExportPageKit.h"
#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTabWidget;
class TZYQEdit;
class TZYQSpinEdit;

class TFormExportPdf : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormExportPdf(QWidget *AParent = nullptr);

    // msgExportTypeChanged: the values again (another page may have changed the layout values).
    void OnMessage(const TMsgInfo &AMsg) override;

    void ReadValues();
    void WriteValues();

    QTabWidget *pcPdf = nullptr;
    QWidget *tbsSettings = nullptr;
    QWidget *tbsDescription = nullptr;
    QWidget *tbsDisplay = nullptr;
    QWidget *tbsAdvanced = nullptr;

    QCheckBox *chkShowIcon = nullptr;
    QCheckBox *chkIndentFolderContent = nullptr;
    TZYQSpinEdit *spedtIndent = nullptr;
    QCheckBox *chkVSpaceBetweenFolders = nullptr;
    TZYQSpinEdit *spedtVSpaceBetweenFolders = nullptr;

    QLabel *lblTitle = nullptr;
    QLabel *lblCreator = nullptr;
    QLabel *lblSubject = nullptr;
    QLabel *lblKeywords = nullptr;
    TZYQEdit *edtTitle = nullptr;
    TZYQEdit *edtCreator = nullptr;
    TZYQEdit *edtSubject = nullptr;
    TZYQEdit *edtKeywords = nullptr;

    QCheckBox *chkFitWindow = nullptr;
    QCheckBox *chkCenterWindow = nullptr;
    QCheckBox *chkHideMenubar = nullptr;
    QCheckBox *chkHideToolbar = nullptr;
    QCheckBox *chkHideWindowUI = nullptr;

    QCheckBox *chkCompressed = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    // Description, viewer and compression: only written.
    void ValuesChanged();
    // The layout: written, then the preview follows.
    void VisibleValuesChanged();

    ExportPageKit::TLayoutControls FLayout;
    ExportPageKit::TIconSizes FOldIconSizes;
    bool FLoading = false;
};

extern TFormExportPdf *FormExportPdf;
