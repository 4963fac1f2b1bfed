#pragma once

// The tool bar at the top of the main window: the profile menu (load, save, default profile, templates,
// recently used profiles), print, export to a file, copy to the clipboard, the main menu (help, options,
// batch-script generator, update check, about) and, once a newer version is known, the button that opens
// the maker's download page. Print is offered for PDF profiles only, the clipboard for CSV and text.

#include "QEM.RTL.FastReport.Types.h"
#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QString>
#include <QWidget>

class THttpFileDownloader;
class TZYQButton;
class TZYQDropDownButton;
class TZYQImageList;
class TZYQPanel;

class TFormHeader : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    // The profile menu's items; recent profile j is pmRecentFirst + j, template i is pmTemplateFirst + i.
    enum : int {
        pmLoad = 0,
        pmSave = 1,
        pmLoadDefault = 2,
        pmSaveAsDefault = 3,
        pmRecentFirst = 1000,
        pmRecentLast = 1015,
        pmTemplateFirst = 2000,
        pmTemplateLast = 2100
    };
    // The main menu's items.
    enum : int { mmHelp = 0, mmOptions = 1, mmCheckForUpdates = 2, mmAbout = 4, mmBatchScript = 5 };

    explicit TFormHeader(QWidget *AParent = nullptr);
    ~TFormHeader() override;

    // msgProfileLoaded, msgExportTypeChanged: which buttons the export type offers; msgUpdateAvailable: the
    // update button appears after "Exportieren..."; msgLanguageChanged: the bar's colour.
    void OnMessage(const TMsgInfo &AMsg) override;

    TZYQPanel *pnlMain = nullptr;
    TZYQDropDownButton *dbtnProfile = nullptr;
    TZYQButton *btnPrint = nullptr;
    TZYQButton *btnSave = nullptr;
    TZYQButton *btnClipboard = nullptr;
    TZYQDropDownButton *dbtnMainMenu = nullptr;
    TZYQButton *btnUpdate = nullptr;
    // The icons of the buttons and the menu items.
    TZYQImageList *imgl16 = nullptr;

    // The handlers, as the controls call them.
    void btnPrintClick();
    void btnSaveClick();
    void btnClipboardClick();
    void btnUpdateClick();
    void dbtnProfileBeforePopup();
    void dbtnProfileClick(int AID);
    void dbtnMainMenuBeforePopup();
    void dbtnMainMenuClick(int AID);

    // Print only for PDF, the clipboard only for CSV and text (written only when they change).
    void UpdateButtonStates();
    // The downloader of the manual update check.
    THttpFileDownloader *HttpFile() const { return FHttpFile; }

    // The save dialog's name filter and default suffix of an export type, from its translated filter text
    // ("CSV file (*.csv)|*.csv" gives "CSV file (*.csv)" and "csv"). False for no export type.
    static bool ExportFileFilter(TExportType AType, QString &AFilter, QString &ASuffix);
    // Splits a filter text "<description>|<pattern>" into Qt's name filter and the pattern's suffix.
    static void SplitFilterText(const QString &AText, QString &AFilter, QString &ASuffix);
    // The maker's download page for the language of the options; empty when no web site is known.
    static QString DownloadPageAddress();

private:
    void LoadProfileDialog();
    void SaveProfileDialog();
    void LoadProfile(const QString &AFileName, bool AAddToRecent);
    void SaveProfile(const QString &AFileName, bool AAddToRecent);
    void UpdateCheckFinished(THttpFileDownloader *ASender);
    void ShowUpdateButton();
    void UpdateColors();

    THttpFileDownloader *FHttpFile = nullptr;
};

extern TFormHeader *FormHeader;

// Registers the page's German texts (made with the form).
void RegisterHeaderTexts();
