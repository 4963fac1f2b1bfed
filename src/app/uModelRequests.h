#pragma once

// What the window asks of the model and the report: load a profile, book folders for the scan, build the
// report again or export it, real-time preview on or off.

#include "uReportGenerator.h"

#include <QString>
#include <QStringList>

// Stops a report build under way and plans a new one.
void RequestReportUpdate();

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
