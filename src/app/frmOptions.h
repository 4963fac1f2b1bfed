#pragma once

// The options dialog: language, update check, length unit, opening exported files, reading metadata and
// Office owner files, and the three exclusion lists. Showing it reloads Options.xml; "Übernehmen" and "OK"
// write it at once and tell the rest of the program what changed.

#include "QEM.RTL.Metrics.h"
#include "QEM.RTL.Translation.h"
#include "uRegisteredForm.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TZYQDropDownButton;
class TZYQLabel;
class TZYQPanel;
class TZYQSingleCmdButton;

class TFormOptions : public TRegisteredForm<QDialog> {
    Q_OBJECT
public:
    explicit TFormOptions(QWidget *AParent = nullptr);

    TZYQPanel *pnlDialogTop = nullptr;
    QLabel *imgDialog = nullptr;
    TZYQLabel *lblDialogStatus = nullptr;
    TZYQPanel *pnlDialogCenter = nullptr;
    QTabWidget *pcOptions = nullptr;
    QWidget *tbsProgram = nullptr;
    QLabel *lblLanguage = nullptr;
    TZYQDropDownButton *dbtnLanguages = nullptr;
    QCheckBox *chkCheckForUpdates = nullptr;
    QWidget *tbsGeneral = nullptr;
    QLabel *lblTypeUnit = nullptr;
    TZYQDropDownButton *dbtnTypeUnits = nullptr;
    QCheckBox *chkOpenAfterExport = nullptr;
    QCheckBox *chkReadMetadata = nullptr;
    QCheckBox *chkReadOwnerFiles = nullptr;
    QWidget *tbsExclusion = nullptr;
    QLabel *lblExclusionHint = nullptr;
    QCheckBox *chkExclPaths = nullptr;
    QPlainTextEdit *memoPaths = nullptr;
    QCheckBox *chkExclNames = nullptr;
    QPlainTextEdit *memoNames = nullptr;
    QCheckBox *chkExclExts = nullptr;
    QPlainTextEdit *memoExts = nullptr;
    TZYQPanel *pnlDialogBottomLine = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
    TZYQSingleCmdButton *btnSave = nullptr;
    TZYQSingleCmdButton *btnAbort = nullptr;
    TZYQSingleCmdButton *btnOk = nullptr;
    QAction *acSave = nullptr;

    // Whether an exclusion, the metadata switch or the open-after-export switch differs from the options.
    bool OptionsChanged() const;
    // "Übernehmen": stores every choice, writes Options.xml and sends what changed.
    void acSaveExecute();
    void btnOkClick();
    void btnAbortClick();
    // acSave's state from the controls as they stand.
    void aclUpdate();

    // A memo's text as the options hold it: its lines joined by CR LF, as Base64 of the UTF-8 bytes.
    static QString MemoValue(const QPlainTextEdit *AMemo);

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void BuildMenus();
    TLanguageType ChosenLanguage() const;
    TTypeUnit ChosenTypeUnit() const;

    TLanguageType FPrevLanguage = lngDe;
    TTypeUnit FPrevTypeUnit = typMillimeter;
    bool FLoading = false;
};

extern TFormOptions *FormOptions;
