/*
 * Ties the program's forms together. A static table of form, host and owner names and a registry
 * of QPointer entries keyed by object name let GetFormHost and DockForm place each page into a
 * panel or tab of its owner, which must be registered first. The other routines are thin bridges
 * from the pages to global objects, and most check their target for null and do nothing without
 * it. InitApplication loads options and the language before broadcasting, and
 * LoadSettingsAndDefaultProfile loads the settings before the default profile.
 */
#include "uFormAccess.h"

#include "QEM.RTL.Meta.Utils.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ReportPreview.h"
#include "frmExceptionInfo.h"
#include "frmExport.h"
#include "frmFolderSelection.h"
#include "frmMain.h"
#include "frmPreviewFR.h"
#include "frmStatusBar.h"
#include "modData.h"
#include "uActionHandler.h"
#include "uMessages.h"
#include "uParamManager.h"
#include "uPaths.h"
#include "uProfileHistory.h"
#include "uSerialization.h"
#include "uSources.h"
#include "uStyler.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One docking row: the page's object name, the host widget's object name, and the registered form
// that owns the host.
struct THostEntry {
    const char *Form;
    const char *Host;
    const char *Owner;
};

// Which host each page docks into, and the form that owns the host (two owners have a host of the same
// name, so the owner is part of the lookup).
const THostEntry GHosts[] = {
    {"FormPreviewFR", "pnlPreview", "FormMain"},
    {"FormStatusBar", "pnlStatusBar", "FormMain"},
    {"FormOutput", "pnlOutputSettings", "FormMain"},
    {"FormHeader", "pnlHeader", "FormMain"},
    {"FormFileFilter", "tbsFiles", "FormFolderSelection"},
    {"FormFolderFilter", "tbsFolders", "FormFolderSelection"},
    {"FormLayoutPageElements", "tbsPageElements", "FormOutput"},
    {"FormFormat", "tbsFormat", "FormOutput"},
    {"FormLayoutColumns", "tbsColumns", "FormOutput"},
    {"FormFolderSelection", "tbsFolders", "FormOutput"},
    {"FormAvailableColumns", "pnlAvailable", "FormLayoutColumns"},
    {"FormSortSettings", "tbsSorting", "FormOutput"},
    {"FormDesign", "tbsDesign", "FormOutput"},
    {"FormOutputType", "tbsOutPut", "FormOutput"},
    {"FormExport", "pnlOutputSettings", "FormOutputType"},
    {"FormExportCsv", "tbsCsv", "FormExport"},
    {"FormExportPdf", "tbsPdf", "FormExport"},
    {"FormExportXls", "tbsXls", "FormExport"},
    {"FormExportHtml", "tbsHtml", "FormExport"},
    {"FormExportXml", "tbsXml", "FormExport"},
};

// A function-local static, so the registry exists on first use; QPointer entries turn null when a
// form is destroyed without unregistering.
QHash<QString, QPointer<QWidget>> &Forms()
{
    static QHash<QString, QPointer<QWidget>> Registry;
    return Registry;
}

} // namespace

QWidget *GetFormHost(const QString &AFormName)
{
    // Linear search where only the first matching form name counts. For example,
    // FormFolderSelection finds tbsFolders inside FormOutput, while FormFolderFilter's row names
    // FormFolderSelection as its owner.
    for (const THostEntry &Entry : GHosts) {
        if (AFormName != QLatin1String(Entry.Form))
            continue;
        QWidget *Owner = FindForm(QString::fromLatin1(Entry.Owner));
        if (!Owner)
            return nullptr;
        const QString HostName = QString::fromLatin1(Entry.Host);
        // The owner itself is the host when its own name matches, since findChild searches only
        // its descendants.
        if (Owner->objectName() == HostName)
            return Owner;
        return Owner->findChild<QWidget *>(HostName);
    }
    return nullptr;
}

void DockForm(QWidget *AForm)
{
    QFont Font = AForm->font();
    AssignSystemFont(Font);
    AForm->setFont(Font);
    // Docked pages are keyed like forms by the translation walk although they live inside another form.
    AForm->setProperty(CFormProperty, true);
    QWidget *Host = GetFormHost(AForm->objectName());
    // A page without a table row, or whose owner is not registered yet, is hidden instead of
    // docked.
    if (!Host) {
        AForm->hide();
        return;
    }
    // The page fills its host: client-aligned in a panel's align layout (tab pages get one on first use).
    if (!Host->layout())
        new TVclAlignLayout(Host);
    // Reparenting follows the layout check so the form becomes the host's child before it is
    // aligned; a host with another kind of layout gets the form added to that layout.
    AForm->setParent(Host);
    if (qobject_cast<TVclAlignLayout *>(Host->layout()))
        SetAlign(AForm, alClient);
    else
        Host->layout()->addWidget(AForm);
    AForm->show();
}

// insert replaces an earlier entry of the same name, so the form registered last wins.
void RegisterForm(QWidget *AForm) { Forms().insert(AForm->objectName(), AForm); }

void UnregisterForm(QWidget *AForm)
{
    auto It = Forms().find(AForm->objectName());
    // Erases only when the entry is this form or already dead, so a newer form registered under
    // the same name stays.
    if (It != Forms().end() && (It.value() == AForm || It.value().isNull()))
        Forms().erase(It);
}

// value() gives a null QPointer for an unknown name, so the lookup returns null without inserting
// anything.
QWidget *FindForm(const QString &AFormName) { return Forms().value(AFormName).data(); }

void ShowOptions(int APageIndex)
{
    // The cast gives null for a missing form or one that is no QDialog, and then nothing is shown.
    auto *Dialog = qobject_cast<QDialog *>(FindForm(QStringLiteral("FormOptions")));
    if (!Dialog)
        return;
    // An index of -1 keeps the page the dialog showed last; any other index is passed to pcOptions
    // when that tab widget exists.
    if (APageIndex != -1)
        if (auto *Pages = Dialog->findChild<QTabWidget *>(QStringLiteral("pcOptions")))
            Pages->setCurrentIndex(APageIndex);
    // exec shows the dialog modally and returns only when it closes.
    Dialog->exec();
}

void ShowBatchScriptGenerator()
{
    if (auto *Dialog = qobject_cast<QDialog *>(FindForm(QStringLiteral("FormBatchScriptGenerator"))))
        Dialog->exec();
}

void ShowAbout()
{
    if (auto *Dialog = qobject_cast<QDialog *>(FindForm(QStringLiteral("FormAbout"))))
        Dialog->exec();
}

void InitStyler()
{
    // Without the data module or its styler nothing is styled.
    TStyler *Styler = dmData ? dmData->Styler() : nullptr;
    if (!Styler)
        return;
    Styler->SetMainPagerStyler(FormMain ? FormMain->AdvOfficePagerOfficeStyler1 : nullptr);
    // The colour style is set to its own value after the pager styler is handed over, so the
    // setter runs with the pager known.
    Styler->SetColorStyle(Styler->ColorStyle());
}

void LoadSettingsAndDefaultProfile()
{
    if (dmData && dmData->Styler())
        dmData->Styler()->UpdateDialogs();
    // The forms were built at the screen's scale already.
    Settings->Load();
    TPathes Pathes;
    GetPathes(Pathes);
    // The default profile's path becomes the last profile name before it is loaded; a failed load
    // is not reported here.
    ProfileHistory->SetLastProfileName(Pathes.OfFile.DefaultProfile);
    LoadProfileFile(Pathes.OfFile.DefaultProfile);
}

void SaveSettingsAndOptions()
{
    // In command mode nothing is saved, so the stored layout, settings and options stay as they
    // are.
    if (ParamManager->CheckParams() == ptCmdMode)
        return;
    // The folder selection stores its layout before the settings and options are written.
    if (FormFolderSelection)
        FormFolderSelection->StoreLayout();
    Settings->Save();
    Options->Save();
}

void InitApplication()
{
    // Options come first because the language chosen below is read from them.
    Options->Load();
    LanguageManager->Load(GetExeFolder() + QStringLiteral("languages.xml"));
    LanguageManager->SetLanguage(Options->LanguageType());
    LanguageManager->AddControlProperties();
    // Command mode binds the media library only when a listed file needs it.
    const QString MediaLibrary = GetExeFolder() + QStringLiteral("libmediainfo.so.0");
    // Without a parameter manager the library is loaded at once, as in window mode.
    if (ParamManager && ParamManager->CheckParams() == ptCmdMode)
        TMetaInfo::LoadVideoDLLOnFirstUse(MediaLibrary);
    else
        TMetaInfo::LoadVideoDLL(MediaLibrary);
    // The three messages go out only after the language and options are set, and the action
    // handler's timer starts last.
    Messenger->InformReceivers(msgLanguageChanged);
    Messenger->InformReceivers(msgOptionsChanged);
    Messenger->InformReceivers(msgAdjustLayout);
    ActionHandler->StartTimer();
}

void ShowStatusHint(const QString &AText)
{
    if (FormStatusBar)
        FormStatusBar->SetHintText(AText);
}

void RequestReportUpdate()
{
    // A running report is told to abort first; the new generation is only marked as planned here
    // and runs later.
    Messenger->InformReceivers(msgAbortReport);
    ActionStates->GenerateReport.MarkAsPlanned();
}

bool IsPreviewFocused()
{
    if (!FormPreviewFR || !FormPreviewFR->frxPreview1)
        return false;
    const QWidget *Focus = QApplication::focusWidget();
    // True when the focus is on the preview widget itself or on any widget inside it.
    return Focus && (Focus == FormPreviewFR->frxPreview1 || FormPreviewFR->frxPreview1->isAncestorOf(Focus));
}

void LoadFoldersFromParams(const QStringList &AFolders)
{
    if (FormFolderSelection)
        FormFolderSelection->LoadFromParams(AFolders);
}

void AddFoldersToSelection(const QStringList &AFolders)
{
    if (FormFolderSelection)
        FormFolderSelection->AddFoldersToLv(AFolders);
}

QStringList SelectedFolders() { return FormFolderSelection ? FormFolderSelection->Folders() : QStringList(); }

void RegisterColumnCaptionTexts()
{
    // Registers these German column captions with the language manager as texts to translate.
    LanguageManager->Add(QStringLiteral("Größe"));
    LanguageManager->Add(QStringLiteral("Typ"));
    LanguageManager->Add(QStringLiteral("Name ohne Endung"));
}

void ShowExportPage(TExportType AExportType)
{
    if (FormExport)
        FormExport->SetActivePage(AExportType);
}

bool ExportCurrentReport(const QString &AFileName, TReportGenerator::TOutputTarget ATarget,
                         TExistingExportFile AExisting, const TReportGenerator::TExportDone &ADone)
{
    // Even without a preview or generator, ADone still hears the failure, with a
    // default-constructed second argument.
    if (!FormPreviewFR || !FormPreviewFR->ReportGenerator()) {
        if (ADone)
            ADone(false, {});
        return false;
    }
    return FormPreviewFR->ReportGenerator()->ExportReport(AFileName, ATarget, AExisting, ADone);
}

// False also when no serializer exists.
bool LoadProfileFile(const QString &AFileName) { return Serializer && Serializer->Load(AFileName); }

void BookFolders(const QStringList &AFolders)
{
    if (Planner)
        Planner->BookAddItems(AFolders);
}

void SetRealtimePreview(bool AValue)
{
    if (Settings)
        Settings->SetRealtimePreview(AValue);
}

bool ReadErrorDialogOpen() { return FormExceptionInfo && FormExceptionInfo->isVisible(); }

void StoreMainWindowPlacement(QWidget *AWindow)
{
    if (!Settings || !AWindow)
        return;
    TMainWindowValues &Values = Settings->MainWindow;
    // Maximized is tested first, so a window that reports both states counts as maximized.
    Values.WindowState = AWindow->isMaximized() ? wsMaximized : AWindow->isMinimized() ? wsMinimized : wsNormal;
    // Only a normal window overwrites the stored bounds, so a maximized or minimized window keeps
    // its last normal placement; the bounds include the window frame.
    if (Values.WindowState == wsNormal) {
        const QRect Frame = AWindow->frameGeometry();
        Values.Left = Frame.left();
        Values.Top = Frame.top();
        Values.Width = Frame.width();
        Values.Height = Frame.height();
    }
}
