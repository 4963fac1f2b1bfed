#pragma once

// What the folder filter page and the file filter page share: a header with the filter's state as a link
// ("<Aktiviert>" / "<Deaktiviert>") and a button that empties the criteria, above the editable list of
// criteria. Every change is written into the profile's folder or file criteria at once, under the
// profile's lock, and a filter run is planned; the pages never filter themselves.
//
// The state follows the criteria: the filter is on while one active criterion can filter (a number or
// date comparison, a test item, or a text comparison with a text). A click on the link switches it by
// hand; while the user has switched it off, edits stay in the list and reach the profile only when the
// link is clicked again. A loaded profile is shown with the state its criteria give.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class TDisplayFilter;
class TZYQFilter;
class TZYQImageButton;
class TZYQImageList;
class TZYQLabel;
class TZYQPanel;

class TFormFilterPage : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    // msgProfileLoaded: the profile's criteria; msgSettingsLoaded: a fresh list with the property menu;
    // msgLanguageChanged: the property menu and the texts in the new language.
    void OnMessage(const TMsgInfo &AMsg) override;

    TZYQPanel *pnlHeader = nullptr;
    TZYQLabel *lblFilter = nullptr;
    TZYQLabel *lblFilterStatus = nullptr;
    TZYQImageButton *btnClearFilter = nullptr;
    TZYQPanel *pnlFilter = nullptr;
    TZYQFilter *propFilter = nullptr;
    TZYQImageList *imglTbtn16 = nullptr;

    // The list changed: unless the user switched the filter off, the state follows the criteria and
    // both reach the profile.
    void propFilterChange();
    // Switches the state. ASender is the clicked label for a user's click, null when the page switches
    // it itself; only a user's click switching it off stops further edits from reaching the profile.
    void lblFilterStatusClick(QObject *ASender);
    // One fresh row, the filter off.
    void btnClearFilterClick();

    // Shows the state on the link; ApplyFilterToProfile writes it.
    void SetFilterActive(bool AValue);
    // True at the first active criterion that can filter: a comparison other than a text comparison
    // (numbers, dates, test items), a test for an empty or a non-empty value, or any other text
    // comparison with a text.
    bool HasEffectiveCriterion();
    // Shows the profile's criteria with the state they give, writes that state back and plans a filter run.
    void LoadFilterFromProfile();
    // Under the profile's lock: the state and a copy of the criteria into the profile; then a filter run
    // is planned and msgFilterStateChanged sent. Nothing while the page is filling its list.
    void ApplyFilterToProfile();
    // Builds the list's property menu in the current language.
    virtual void FillPropertyMenu() = 0;

    bool FilterActive() const { return FFilterActive; }
    bool FilterDisabledByUser() const { return FFilterDisabledByUser; }

protected:
    // AName is the form's name, ADefaultTextId the property of a new row; AFolders chooses the profile's
    // folder criteria instead of its file criteria.
    TFormFilterPage(const QString &AName, int ADefaultTextId, bool AFolders, QWidget *AParent);

    // The edited criteria of the current profile (fetched afresh: a profile load replaces them).
    TDisplayFilter &ProfileFilter() const;

private:
    bool FFolders;
    bool FLoading = false;
    bool FFilterDisabledByUser = false;
    bool FFilterActive = false;
};

// Registers the German texts both pages use.
void RegisterFilterPageTexts();
