#pragma once

// The sort settings page: four sort keys (criterion and direction) for the folder rows, four for the file
// rows, and three switches. Every change writes all keys and switches into the current profile at once and
// plans a filter run, which in turn plans a new report. The page shows the profile's values whenever it is
// shown and whenever a profile is loaded.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class TZYQDropDownButton;

class TFormSortSettings : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormSortSettings(QWidget *AParent = nullptr);

    // msgProfileLoaded: the loaded profile's keys and switches; msgLanguageChanged: the menus in the new
    // language.
    void OnMessage(const TMsgInfo &AMsg) override;

    // Index 0..3 stands for the keys "1." to "4.".
    TZYQDropDownButton *dbtnFolderSorting[4] = {};
    TZYQDropDownButton *dbtnFolderDir[4] = {};
    TZYQDropDownButton *dbtnFileSorting[4] = {};
    TZYQDropDownButton *dbtnFileDir[4] = {};
    QCheckBox *chkIgnoreLdZeros = nullptr;
    QCheckBox *chkNumbersByValue = nullptr;
    QCheckBox *chkIgnoreFolderDepth = nullptr;

    // Builds the criterion and direction menus, then shows the profile's values.
    void ShowSettings();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void BuildMenus();
    void ShowProfile();
    // Any change of a control: the profile takes every key and switch the page shows.
    void StoreSettings();

    bool FLoading = false;
};

extern TFormSortSettings *FormSortSettings;

// Registers the page's German texts.
void RegisterSortSettingsTexts();
