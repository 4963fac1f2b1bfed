#pragma once

// The batch-script generator: writes a one-line script that starts the program in command mode (scan the
// given folders with a profile and export the list to a file), or shows that line in the text editor.

#include "uRegisteredForm.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TZYQEdit;
class TZYQLabel;
class TZYQPanel;
class TZYQSingleCmdButton;

class TFormBatchScriptGenerator : public TRegisteredForm<QDialog> {
    Q_OBJECT
public:
    explicit TFormBatchScriptGenerator(QWidget *AParent = nullptr);

    TZYQPanel *pnlDialogTop = nullptr;
    QLabel *imgDialog = nullptr;
    TZYQLabel *lblDialogStatus = nullptr;
    TZYQPanel *pnlDialogCenter = nullptr;
    TZYQPanel *pnlSource = nullptr;
    QLabel *lblSource = nullptr;
    QPlainTextEdit *mmoSource = nullptr;
    TZYQSingleCmdButton *btnSelectFolders = nullptr;
    TZYQPanel *pnlProfile = nullptr;
    QLabel *lblProfile = nullptr;
    TZYQEdit *edtProfile = nullptr;
    TZYQSingleCmdButton *btnSelectProfile = nullptr;
    TZYQPanel *pnlExportFileName = nullptr;
    QLabel *lblExportFileName = nullptr;
    TZYQEdit *edtExportFileName = nullptr;
    TZYQSingleCmdButton *btnSelectExportFileName = nullptr;
    QCheckBox *chkAddNumbering = nullptr;
    TZYQPanel *pnlDialogBottomLine = nullptr;
    TZYQPanel *pnlDialogBottom = nullptr;
    TZYQSingleCmdButton *btnAbort = nullptr;
    TZYQSingleCmdButton *btnOk = nullptr;
    TZYQSingleCmdButton *btnPreview = nullptr;
    QAction *acSave = nullptr;
    QAction *acPreview = nullptr;

    void btnSelectFoldersClick();
    void btnSelectProfileClick();
    void btnSelectExportFileNameClick();
    // Saving and the preview are offered once folders, an existing profile and an export path are given.
    void aclUpdate();
    void acPreviewExecute();
    void acSaveExecute();
    void btnAbortClick();

    // The script's line; first the memo loses its lines that are empty or blank.
    QString BuildLine();
    // The program the script starts: the running one unless set.
    QString ProgramPath() const { return FProgramPath; }
    void SetProgramPath(const QString &AValue) { FProgramPath = AValue; }

    // The line that starts AProgram on the folders (joined by "|") with the profile and the export file;
    // every field in double quotes, its "\", '"', "$" and "`" escaped for the shell.
    static QString ScriptLine(const QString &AProgram, const QStringList &AFolders, const QString &AProfile,
                              const QString &AExportFileName, bool AAddNumbering);
    // AText inside double quotes as the POSIX shell reads it back unchanged.
    static QString QuoteForShell(const QString &AText);
    // Writes the line as the whole file (UTF-8, no byte-order mark, no line end) with run bits; false with
    // the failed operation's text in AError.
    static bool WriteScript(const QString &AFileName, const QString &ALine, QString &AError);

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QString FProgramPath;
};

extern TFormBatchScriptGenerator *FormBatchScriptGenerator;
