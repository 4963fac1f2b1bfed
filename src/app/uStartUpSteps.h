#pragma once

// The steps of start-up and shut-down that the data module and the main window take in their order:
// styles, options and languages, settings and the default profile, and storing them again at the end.

class QWidget;

void InitStyler();
void LoadSettingsAndDefaultProfile();
void SaveSettingsAndOptions();
void InitApplication();
// The column captions the window shows but no unit registers.
void RegisterColumnCaptionTexts();
// Hands the main window's placement to the settings before they are saved.
void StoreMainWindowPlacement(QWidget *AWindow);
