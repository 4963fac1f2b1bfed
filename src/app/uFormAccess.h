#pragma once

// How the pages reach each other: the docking table, the routines the pages call on the global forms,
// and the registry of the forms made at start-up.

#include "QEM.RTL.FastReport.Types.h"
#include "uReportGenerator.h"

#include <QString>
#include <QStringList>

class QWidget;

// Where a page form docks: the host widget named in the docking table, found inside the form that owns
// it. Null for a name without a host (a dialog) and while the owner does not exist. Names compare
// exactly.
QWidget *GetFormHost(const QString &AFormName);

// The docking contract of a page form: system font, no frame, parent := its host (filled by the page),
// then shown. A form without a host stays a hidden free-standing window (a dialog).
void DockForm(QWidget *AForm);

// Forms register under their object name when they are made and leave when they are destroyed.
void RegisterForm(QWidget *AForm);
void UnregisterForm(QWidget *AForm);
QWidget *FindForm(const QString &AFormName);

void ShowOptions(int APageIndex);
void ShowBatchScriptGenerator();
void ShowAbout();
void InitStyler();
void LoadSettingsAndDefaultProfile();
void SaveSettingsAndOptions();
void InitApplication();
void ShowStatusHint(const QString &AText);
void RequestReportUpdate();

bool IsPreviewFocused();
void LoadFoldersFromParams(const QStringList &AFolders);
void AddFoldersToSelection(const QStringList &AFolders);
void RegisterColumnCaptionTexts();
void ShowExportPage(TExportType AExportType);

// The folders of the folder selection as they stand (rows in list order).
QStringList SelectedFolders();

// Exports the current report through the preview page's report generator; false when nothing was written yet.
// ADone hears the outcome (and why it failed) once the export has ended: at once, or after a report build that
// was running has unwound. AExisting says what becomes of a file already at AFileName.
bool ExportCurrentReport(const QString &AFileName, TReportGenerator::TOutputTarget ATarget,
                         TExistingExportFile AExisting = eefReplace, const TReportGenerator::TExportDone &ADone = {});

// Loads a profile file into the current profile; false when it could not be read.
bool LoadProfileFile(const QString &AFileName);
// Books the folders for a scan (the whole list; the scan starts on the next scheduler tick).
void BookFolders(const QStringList &AFolders);
// Real-time preview on or off for this run (settings).
void SetRealtimePreview(bool AValue);
// True while the read-error dialog is open.
bool ReadErrorDialogOpen();
// Hands the main window's placement to the settings before they are saved.
void StoreMainWindowPlacement(QWidget *AWindow);
