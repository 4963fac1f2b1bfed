#pragma once

// What the rest of the program asks of the pages and dialogs without knowing them: show a dialog or an
// export page, a hint in the status bar, the folders of the folder selection, whether the preview has the
// focus. Each does nothing (or answers empty) while its form does not exist.

#include "QEM.RTL.FastReport.Types.h"

#include <QString>
#include <QStringList>

void ShowOptions(int APageIndex);
void ShowBatchScriptGenerator();
void ShowAbout();
// True while the read-error dialog is open.
bool ReadErrorDialogOpen();

void ShowStatusHint(const QString &AText);
bool IsPreviewFocused();
void ShowExportPage(TExportType AExportType);

void LoadFoldersFromParams(const QStringList &AFolders);
void AddFoldersToSelection(const QStringList &AFolders);
// The folders of the folder selection as they stand (rows in list order).
QStringList SelectedFolders();
