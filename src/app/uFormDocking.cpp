#include "uFormDocking.h"

#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "uVclAlignLayout.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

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

QHash<QString, QPointer<QWidget>> &Forms()
{
    static QHash<QString, QPointer<QWidget>> Registry;
    return Registry;
}

} // namespace

QWidget *GetFormHost(const QString &AFormName)
{
    for (const THostEntry &Entry : GHosts) {
        if (AFormName != QLatin1String(Entry.Form))
            continue;
        QWidget *Owner = FindForm(QString::fromLatin1(Entry.Owner));
        if (!Owner)
            return nullptr;
        const QString HostName = QString::fromLatin1(Entry.Host);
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
    if (!Host) {
        AForm->hide();
        return;
    }
    // The page fills its host: client-aligned in a panel's align layout (tab pages get one on first use).
    if (!Host->layout())
        new TVclAlignLayout(Host);
    AForm->setParent(Host);
    if (qobject_cast<TVclAlignLayout *>(Host->layout()))
        SetAlign(AForm, alClient);
    else
        Host->layout()->addWidget(AForm);
    AForm->show();
}

void RegisterForm(QWidget *AForm) { Forms().insert(AForm->objectName(), AForm); }

void UnregisterForm(QWidget *AForm)
{
    auto It = Forms().find(AForm->objectName());
    if (It != Forms().end() && (It.value() == AForm || It.value().isNull()))
        Forms().erase(It);
}

QWidget *FindForm(const QString &AFormName) { return Forms().value(AFormName).data(); }
