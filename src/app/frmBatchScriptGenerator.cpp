/*
 * Builds a dialog that writes a one-line shell script running this program over a list of folders,
 * with a chosen profile and output file. The constructor lays out three sections, binds the Save
 * and Preview buttons to actions, and routes every edit to aclUpdate. aclUpdate enables both
 * actions only when folders, an existing profile file and an output name are given. BuildLine
 * drops blank folder lines, writes the cleaned list back to the editor and builds the line through
 * ScriptLine and QuoteForShell. acSaveExecute writes the line with WriteScript and closes the
 * dialog; acPreviewExecute opens it from a temporary file. showEvent places the fields and their
 * "..." buttons by hand.
 */
#include "frmBatchScriptGenerator.h"

#include "FileDialogService.h"
#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZyqEdit.h"
#include "frmMain.h"
#include "uDesignSize.h"
#include "uDialogFrame.h"
#include "uStyler.h"
#include "uVclAlignLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextBlock>

TFormBatchScriptGenerator *FormBatchScriptGenerator = nullptr;

namespace {

// Each filter reads "description|pattern". It is translated through Tr and converted with
// QtFileFilter before it reaches the file dialog.
const char *const CProfileFilter = "Quillon Profildateien|*.qnlp";
const char *const CScriptFilter = "Stapelverarbeitungsdateien|*.cmd";
const char *const CAllFilesFilter = "Dateien|*.*";
// GetWithParam puts the file name in place of %s1.
const char *const CNotOpened = "Die Datei %s1 konnte nicht geöffnet werden.";

QString Tr(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

// A section is a borderless, top-aligned panel in its parent's colour, AHeight design units high.
// The constructor may change its alignment afterwards.
TZYQPanel *NewSection(QWidget *AParent, const char *AName, int AHeight)
{
    auto *Panel = new TZYQPanel(AParent);
    Panel->setObjectName(QString::fromLatin1(AName));
    Panel->Border().SetEnabled(false);
    Panel->SetUseParentColor(true);
    Panel->resize(AParent->width(), DesignValue(AHeight));
    SetAlign(Panel, alTop);
    return Panel;
}

QLabel *NewCaption(QWidget *AParent, const char *AName, const char *ACaption)
{
    auto *Label = new QLabel(QString::fromUtf8(ACaption), AParent);
    Label->setObjectName(QString::fromLatin1(AName));
    // The 400-unit width is only a start; showEvent stretches fields up to their buttons, but
    // captions keep it.
    Label->setGeometry(0, DesignValue(6), DesignValue(400), DesignValue(18));
    return Label;
}

TZYQSingleCmdButton *NewEllipsis(QWidget *AParent, const char *AName)
{
    auto *Button = new TZYQSingleCmdButton(AParent);
    Button->setObjectName(QString::fromLatin1(AName));
    Button->SetCaption(QStringLiteral("..."));
    Button->SetDescription(QString());
    Button->SetTabStop(true);
    Button->resize(DesignValue(34), DesignValue(25));
    return Button;
}

TZYQEdit *NewEdit(QWidget *AParent, const char *AName)
{
    auto *Edit = new TZYQEdit(AParent);
    Edit->setObjectName(QString::fromLatin1(AName));
    Edit->setGeometry(0, DesignValue(28), DesignValue(400), DesignValue(25));
    return Edit;
}

} // namespace

// Without a parent, the main form owns the dialog.
TFormBatchScriptGenerator::TFormBatchScriptGenerator(QWidget *AParent) : TRegisteredForm(AParent ? AParent : FormMain)
{
    setObjectName(QStringLiteral("FormBatchScriptGenerator"));
    setWindowTitle(QStringLiteral("Batch-Skript-Generator"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    for (const char *Text : {CProfileFilter, CScriptFilter, CAllFilesFilter, CNotOpened})
        LanguageManager->Add(QString::fromUtf8(Text));
    // The module path is the program that every generated line starts with.
    FProgramPath = GetModulePath();

    resize(DesignSize(620, 520));
    const TDialogFrame Frame =
        MakeDialogFrame(this, QStringLiteral("script"), QStringLiteral("Stapelverarbeitungsdateien erzeugen"));
    AssignDialogFrame(*this, Frame);
    // Right to left: "Abbrechen" at the right edge, "Vorschau..." at the left of the three.
    btnAbort = AddDialogButton(Frame, "btnAbort", QStringLiteral("Abbrechen"), 110);
    btnOk = AddDialogButton(Frame, "btnOk", QStringLiteral("Speichern..."), 110);
    btnPreview = AddDialogButton(Frame, "btnPreview", QStringLiteral("Vorschau..."), 110);
    acSave = new QAction(QStringLiteral("Speichern unter..."), this);
    acSave->setObjectName(QStringLiteral("acSave"));
    acPreview = new QAction(QStringLiteral("Vorschau"), this);
    acPreview->setObjectName(QStringLiteral("acPreview"));
    connect(acSave, &QAction::triggered, this, &TFormBatchScriptGenerator::acSaveExecute);
    connect(acPreview, &QAction::triggered, this, &TFormBatchScriptGenerator::acPreviewExecute);
    // The buttons keep their own captions; the actions give them their state and their work.
    btnOk->setAction(acSave);
    btnPreview->setAction(acPreview);
    connect(btnAbort, &TZYQSingleCmdButton::clicked, this, &TFormBatchScriptGenerator::btnAbortClick);

    pnlDialogCenter->SetPadding(DesignMargins(16, 8, 0, 8));
    // The folder list on top takes the height the profile and export sections below it leave.
    pnlExportFileName = NewSection(pnlDialogCenter, "pnlExportFileName", 90);
    SetAlign(pnlExportFileName, alBottom);
    pnlProfile = NewSection(pnlDialogCenter, "pnlProfile", 62);
    SetAlign(pnlProfile, alBottom);
    pnlSource = NewSection(pnlDialogCenter, "pnlSource", 0);
    // The client-aligned folder section gets whatever height the two bottom sections leave, so its
    // 0 height is never used.
    SetAlign(pnlSource, alClient);

    lblSource = NewCaption(pnlSource, "lblSource", "Einzulesende Ordner festlegen:");
    mmoSource = new QPlainTextEdit(pnlSource);
    mmoSource->setObjectName(QStringLiteral("mmoSource"));
    mmoSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoSource->setGeometry(0, DesignValue(28), DesignValue(400), DesignValue(100));
    btnSelectFolders = NewEllipsis(pnlSource, "btnSelectFolders");

    lblProfile = NewCaption(pnlProfile, "lblProfile", "Profil festlegen:");
    edtProfile = NewEdit(pnlProfile, "edtProfile");
    btnSelectProfile = NewEllipsis(pnlProfile, "btnSelectProfile");

    lblExportFileName = NewCaption(pnlExportFileName, "lblExportFileName", "Pfad der Ausgabedatei festlegen:");
    edtExportFileName = NewEdit(pnlExportFileName, "edtExportFileName");
    btnSelectExportFileName = NewEllipsis(pnlExportFileName, "btnSelectExportFileName");
    chkAddNumbering = new QCheckBox(QStringLiteral("Falls die Ausgabedatei bereits existiert, eine Nummer anfügen"),
                                    pnlExportFileName);
    chkAddNumbering->setObjectName(QStringLiteral("chkAddNumbering"));
    chkAddNumbering->setGeometry(0, DesignValue(60), DesignValue(500), DesignValue(22));

    connect(btnSelectFolders, &TZYQSingleCmdButton::clicked, this, &TFormBatchScriptGenerator::btnSelectFoldersClick);
    connect(btnSelectProfile, &TZYQSingleCmdButton::clicked, this, &TFormBatchScriptGenerator::btnSelectProfileClick);
    connect(btnSelectExportFileName, &TZYQSingleCmdButton::clicked, this,
            &TFormBatchScriptGenerator::btnSelectExportFileNameClick);
    // Every edit re-checks readiness, so the actions track the fields as the user types.
    connect(mmoSource, &QPlainTextEdit::textChanged, this, &TFormBatchScriptGenerator::aclUpdate);
    connect(edtProfile, &TZYQEdit::changed, this, &TFormBatchScriptGenerator::aclUpdate);
    connect(edtExportFileName, &TZYQEdit::changed, this, &TFormBatchScriptGenerator::aclUpdate);
    finishLoading(this);

    Register(FormBatchScriptGenerator);
    // With all fields empty this starts both actions disabled.
    aclUpdate();
}

void TFormBatchScriptGenerator::showEvent(QShowEvent *AEvent)
{
    // The base runs first; the geometry below uses the panels' sizes as they are by then.
    QDialog::showEvent(AEvent);
    // Each "..." button beside its field (same top and height), 15 pixels from the right edge of its panel;
    // the fields and the list reach up to the button.
    const int Gap = DesignValue(6), Right = DesignValue(15);
    const struct {
        TZYQPanel *Panel;
        QWidget *Field;
        TZYQSingleCmdButton *Button;
    } Rows[] = {{pnlSource, mmoSource, btnSelectFolders},
                {pnlProfile, edtProfile, btnSelectProfile},
                {pnlExportFileName, edtExportFileName, btnSelectExportFileName}};
    for (const auto &Row : Rows) {
        // For example, a panel 500 wide with a button 34 wide and a right gap of 15 gives
        // ButtonLeft = 451. The field then ends 6 before it, at 445.
        const int ButtonLeft = Row.Panel->width() - Right - Row.Button->width();
        int FieldHeight = Row.Field->height();
        // A field is never lower than its text line (the designed height, scaled to the screen, can cut the
        // letters' descenders).
        if (auto *Edit = qobject_cast<TZYQEdit *>(Row.Field))
            FieldHeight = std::max(DesignValue(25), Edit->FittingHeight());
        // The folder list fills its panel down to 4 units above the bottom, but is never lower
        // than 40.
        if (Row.Field == mmoSource)
            FieldHeight = std::max(DesignValue(40), Row.Panel->height() - Row.Field->y() - DesignValue(4));
        Row.Field->setGeometry(Row.Field->x(), Row.Field->y(), ButtonLeft - Gap - Row.Field->x(), FieldHeight);
        // Beside the folder list the button keeps one edit line's height; beside an edit it
        // matches the edit's new height.
        Row.Button->setGeometry(ButtonLeft, Row.Field->y(), Row.Button->width(),
                                Row.Field == mmoSource ? DesignValue(25) : Row.Field->height());
    }
    // The profile file may have appeared or vanished since the last check, so readiness is checked
    // again.
    aclUpdate();
}

void TFormBatchScriptGenerator::btnSelectFoldersClick()
{
    TFileDialogRequest Request;
    Request.Kind = fdkFolders;
    Request.Owner = this;
    const QStringList Chosen = ShowFileDialog(Request);
    // Chosen folders are appended one per line after those already listed; cancelling adds
    // nothing.
    for (const QString &Folder : Chosen)
        mmoSource->appendPlainText(Folder);
}

void TFormBatchScriptGenerator::btnSelectProfileClick()
{
    TFileDialogRequest Request;
    Request.Kind = fdkOpenFile;
    Request.Owner = this;
    Request.Filter = QtFileFilter(Tr(CProfileFilter));
    Request.DefaultSuffix = QStringLiteral("qnlp");
    const QStringList Chosen = ShowFileDialog(Request);
    if (!Chosen.isEmpty())
        edtProfile->SetText(Chosen.first());
}

void TFormBatchScriptGenerator::btnSelectExportFileNameClick()
{
    TFileDialogRequest Request;
    Request.Kind = fdkOpenFile;
    Request.Owner = this;
    // Any existing file can be picked as the output; typing a new name into the field works as
    // well.
    Request.Filter = QtFileFilter(Tr(CAllFilesFilter));
    const QStringList Chosen = ShowFileDialog(Request);
    if (!Chosen.isEmpty())
        edtExportFileName->SetText(Chosen.first());
}

void TFormBatchScriptGenerator::aclUpdate()
{
    const QString Profile = edtProfile->Text();
    // A list of blank lines holds no folder: the script would start no scan.
    const bool Ready = !mmoSource->toPlainText().trimmed().isEmpty() && !Profile.isEmpty() &&
                       QFileInfo(Profile).isFile() && !edtExportFileName->Text().isEmpty();
    acSave->setEnabled(Ready);
    // Preview and save always share the same state.
    acPreview->setEnabled(acSave->isEnabled());
}

QString TFormBatchScriptGenerator::QuoteForShell(const QString &AText)
{
    QString Quoted;
    Quoted.reserve(AText.size() + 2);
    Quoted += QLatin1Char('"');
    // Each character is copied in order, with a backslash added before the four special ones.
    // a"b$c becomes "a\"b\$c", and C:\x becomes "C:\\x".
    for (const QChar C : AText) {
        // Inside double quotes the shell still gives these four a meaning; a backslash takes it away.
        if (C == QLatin1Char('\\') || C == QLatin1Char('"') || C == QLatin1Char('$') || C == QLatin1Char('`'))
            Quoted += QLatin1Char('\\');
        Quoted += C;
    }
    Quoted += QLatin1Char('"');
    return Quoted;
}

QString TFormBatchScriptGenerator::ScriptLine(const QString &AProgram, const QStringList &AFolders,
                                              const QString &AProfile, const QString &AExportFileName,
                                              bool AAddNumbering)
{
    // Example: program /usr/bin/q, folders /a and /b, profile p.qnlp and output out.csv give
    // /usr/bin/q in quotes, then /"/a|/b", then the two options with their quoted values. The "|"
    // joining the folders sits inside quotes, so the shell does not treat it as a pipe.
    QString Line = QuoteForShell(AProgram) + QStringLiteral(" /") + QuoteForShell(AFolders.join(QLatin1Char('|'))) +
                   QStringLiteral(" /profilefilename ") + QuoteForShell(AProfile) +
                   QStringLiteral(" /exportfilename ") + QuoteForShell(AExportFileName);
    if (AAddNumbering)
        Line += QStringLiteral(" /exportfileexistsoption feAddNumbering");
    return Line;
}

QString TFormBatchScriptGenerator::BuildLine()
{
    // The split uses "\n" only, since toPlainText separates its blocks with it. Lines holding just
    // spaces are removed; the other lines are kept exactly as typed.
    QStringList Lines = mmoSource->toPlainText().split(QLatin1Char('\n'));
    // The loop walks backwards so that removeAt does not shift the indexes still to be visited.
    for (qsizetype I = Lines.size() - 1; I >= 0; --I)
        if (Lines.at(I).trimmed().isEmpty())
            Lines.removeAt(I);
    // The text is written back only when something was removed, because setPlainText fires
    // textChanged and clears the editor's undo history.
    if (Lines.join(QLatin1Char('\n')) != mmoSource->toPlainText())
        mmoSource->setPlainText(Lines.join(QLatin1Char('\n')));
    return ScriptLine(FProgramPath, Lines, edtProfile->Text(), edtExportFileName->Text(), chkAddNumbering->isChecked());
}

bool TFormBatchScriptGenerator::WriteScript(const QString &AFileName, const QString &ALine, QString &AError)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(ALine.toUtf8()) < 0 || !File.commit()) {
        AError = File.errorString();
        return false;
    }
    // Runnable by whoever may read it.
    QFileDevice::Permissions Permissions = QFile::permissions(AFileName);
    // Each class that may read the file may also run it: rw-r--r-- becomes rwxr-xr-x.
    if (Permissions & QFileDevice::ReadOwner)
        Permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (Permissions & QFileDevice::ReadGroup)
        Permissions |= QFileDevice::ExeGroup;
    if (Permissions & QFileDevice::ReadOther)
        Permissions |= QFileDevice::ExeOther;
    QFile Script(AFileName);
    // If this fails, the script file has already been written and stays, without the added execute
    // bits.
    if (!Script.setPermissions(Permissions)) {
        AError = Script.errorString();
        return false;
    }
    return true;
}

void TFormBatchScriptGenerator::acPreviewExecute()
{
    const QString Line = BuildLine();
    // The XXXXXX part is replaced by a unique string; the .txt ending lets the system open the
    // file as text.
    QTemporaryFile File(QDir::tempPath() + QStringLiteral("/tmpXXXXXX.txt"));
    // The editor reads the file after this returns: it stays.
    File.setAutoRemove(false);
    // Flushing before close makes sure the line is on disk before the editor reads it.
    if (!File.open() || File.write(Line.toUtf8()) < 0 || !File.flush()) {
        ShowMessageDlg(File.errorString(), mtError);
        return;
    }
    const QString FileName = File.fileName();
    // The file is closed before it is handed to the system, and its name stays available after
    // closing.
    File.close();
    if (!ExecuteFile(FileName))
        ShowMessageDlg(LanguageManager->GetWithParam(QString::fromUtf8(CNotOpened), FileName), mtError);
}

void TFormBatchScriptGenerator::acSaveExecute()
{
    TFileDialogRequest Request;
    Request.Kind = fdkSaveFile;
    Request.Owner = this;
    Request.Filter = QtFileFilter(Tr(CScriptFilter));
    Request.DefaultSuffix = QStringLiteral("cmd");
    const QStringList Chosen = ShowFileDialog(Request);
    // Cancelling the save dialog keeps this dialog open.
    if (Chosen.isEmpty())
        return;
    QString Error;
    // BuildLine runs only once a target is chosen, so a cancelled save leaves any blank folder
    // lines in the editor.
    if (!WriteScript(Chosen.first(), BuildLine(), Error)) {
        ShowMessageDlg(Error, mtError);
        return;
    }
    // The dialog closes only after a successful write; on an error the entries stay for another
    // attempt.
    accept();
}

// Closes the dialog with nothing written.
void TFormBatchScriptGenerator::btnAbortClick() { reject(); }
