/*
 * Reaches pages and dialogs through the form registry or their global pointers; each call checks
 * that its form exists first.
 */
#include "uPageServices.h"

#include "ReportPreview.h"
#include "frmExceptionInfo.h"
#include "frmExport.h"
#include "frmFolderSelection.h"
#include "frmPreviewFR.h"
#include "frmStatusBar.h"
#include "uFormDocking.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>

void ShowOptions(int APageIndex)
{
    auto *Dialog = qobject_cast<QDialog *>(FindForm(QStringLiteral("FormOptions")));
    if (!Dialog)
        return;
    // -1 keeps the page the dialog last showed; without a tab widget named pcOptions the index is
    // ignored.
    if (APageIndex != -1)
        if (auto *Pages = Dialog->findChild<QTabWidget *>(QStringLiteral("pcOptions")))
            Pages->setCurrentIndex(APageIndex);
    // Modal: returns only when the dialog is closed.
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

// Visible, not just created, since the form exists from start-up on.
bool ReadErrorDialogOpen() { return FormExceptionInfo && FormExceptionInfo->isVisible(); }

void ShowStatusHint(const QString &AText)
{
    if (FormStatusBar)
        FormStatusBar->SetHintText(AText);
}

bool IsPreviewFocused()
{
    // Also false while the preview page has no preview widget.
    if (!FormPreviewFR || !FormPreviewFR->frxPreview1)
        return false;
    const QWidget *Focus = QApplication::focusWidget();
    // Focus anywhere inside the preview widget counts, not only focus on the widget itself.
    return Focus && (Focus == FormPreviewFR->frxPreview1 || FormPreviewFR->frxPreview1->isAncestorOf(Focus));
}

void ShowExportPage(TExportType AExportType)
{
    if (FormExport)
        FormExport->SetActivePage(AExportType);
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
