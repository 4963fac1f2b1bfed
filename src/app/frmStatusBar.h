#pragma once

// The bar at the bottom of the main window, from the left: the page warning (only while the columns do not fit
// the page or the margins leave no room for a line, and not while a scan runs or a hint shows that it would cut short),
// the status (Cancel while a scan runs, the progress animation and the text line), the number of entries the filters
// and exclusions removed, and the real-time preview switch at the right end. The text line shows control hints, the
// running action's progress and the current profile's name (THintDisplay). Outside command mode the bar follows the
// scheduler; in command mode it has no text line and hints are ignored.

#include "frxExportFile.h"
#include "uActionHandler.h"
#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

#include <memory>

class QLabel;
class THintDisplay;
class TZYQButton;
class TZYQDropDownButton;
class TZYQImageList;
class TZYQLabel;
class TZYQPanel;

class TFormStatusBar : public TRegisteredForm<QWidget>, public IReceiveMessages, public IReadStateInfo {
    Q_OBJECT
public:
    explicit TFormStatusBar(QWidget *AParent = nullptr);
    ~TFormStatusBar() override;

    // msgFilterApplied and msgLanguageChanged: the filter count; msgColumnsTooWide / msgColumnsFit: the
    // warning, also whether the page has room for a line (every change of the page, the columns, the options
    // or the export type sends one of them); msgTypeUnitChanged: the room's reason in the new unit;
    // msgProfileLoaded: the default text; msgSettingsLoaded: the preview switch follows the setting.
    void OnMessage(const TMsgInfo &AMsg) override;
    // The progress text follows the offered action; Cancel shows exactly while a scan is offered.
    void OnStateChanged() override;

    // The hint of the control under the mouse (the main window sets it); passed on to the text line.
    void SetHintText(const QString &AValue);
    // What an export tells about its turn: a wait shows while it lasts, then the line shows what it showed
    // before; a commit without a turn stays on the line until the next hint or progress text replaces it. Painted at
    // once: the main thread does not return to its event loop while the export waits.
    void ShowExportNotice(TExportNotice AKind, const QString &AText);
    // Null in command mode and until the bar is first shown.
    THintDisplay *HintDisplay() const { return FHintDisplay.get(); }

    // The image indexes of the preview items in imgl16.
    static constexpr int CImagePreviewOn = 8;
    static constexpr int CImagePreviewOff = 9;

    TZYQPanel *pnlStatus = nullptr;
    QLabel *imgProgress = nullptr;
    TZYQLabel *lblDescr = nullptr;
    TZYQButton *btnCancel = nullptr;
    TZYQPanel *pnlFilter = nullptr;
    QLabel *imgFilterCount = nullptr;
    TZYQLabel *lblFilterCount = nullptr;
    TZYQPanel *pnlWarnings = nullptr;
    QLabel *imgWarning = nullptr;
    TZYQLabel *lblWarnings = nullptr;
    TZYQDropDownButton *dbtnPreview = nullptr;
    TZYQImageList *imgl16 = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;
    // A line along the top edge parts the bar from the page above it.
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void btnCancelClick();
    void dbtnPreviewClick(int AID);
    void lblWarningsClick();
    void UpdateFilterCount();
    // Whether the page has room for a line; the warning's caption and its click tell which warning is due.
    void UpdatePageRoom();
    // The warning shows while the columns are too wide or the page has no room, except while a scan runs and while
    // the line shows a hint that fits only without it.
    void UpdateWarning();
    void ShowWarning(bool AShow);
    // Builds the two preview items in the current language; AFollowSetting shows the stored setting,
    // else the shown item stays.
    void FillPreviewMenu(bool AFollowSetting);
    QString DefaultText() const;
    // Sizes a panel to its icon and label.
    void FitPanel(TZYQPanel *APanel, QLabel *AImage, TZYQLabel *ALabel);

    std::unique_ptr<THintDisplay> FHintDisplay;
    bool FCommandMode = false;
    // What the text line showed before an export's wait took it.
    QString FBeforeWait;
    bool FHiddenBeforeWait = false;
    bool FColumnsTooWide = false;
    // Why the page cannot hold a line; empty while it can.
    QString FPageWithoutRoom;
    bool FJoinedScheduler = false;
};

extern TFormStatusBar *FormStatusBar;

// Registers the bar's German texts.
void RegisterStatusBarTexts();
