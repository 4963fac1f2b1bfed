#pragma once

// The output page: the tabbed settings area under the preview. Its tabs are the hosts of the other
// settings pages (folder selection, output type, layout, design, columns, formatting, sorting); the
// "Design" tab is offered only for export types with a design.

#include "uMessages.h"
#include "uRegisteredForm.h"

#include <QWidget>

class QTabWidget;

class TFormOutput : public TRegisteredForm<QWidget>, public IReceiveMessages {
    Q_OBJECT
public:
    explicit TFormOutput(QWidget *AParent = nullptr);

    // msgProfileLoaded and msgExportTypeChanged: the "Design" tab follows the profile's export type.
    void OnMessage(const TMsgInfo &AMsg) override;

    QTabWidget *pcSettings = nullptr;
    QWidget *tbsFolders = nullptr;
    QWidget *tbsOutPut = nullptr;
    QWidget *tbsPageElements = nullptr;
    QWidget *tbsDesign = nullptr;
    QWidget *tbsColumns = nullptr;
    QWidget *tbsFormat = nullptr;
    QWidget *tbsSorting = nullptr;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void UpdateDesignTab();
    // The tabs ATabHeight pixels high, in the colours of the main window's pager styler.
    void ApplyPagerStyle(int ATabHeight);

    int FTabHeight = 0;
};

extern TFormOutput *FormOutput;

// The look of the settings pagers: tab height ATabHeight pixels. The output page's tabs take their colours
// from the main window's pager styler; an inner pager (AOnPage) sits on a light page, the selected tab in
// the colour of its page.
QString SettingsPagerStyleSheet(int ATabHeight, bool AOnPage = false);

// Gives a pager its style sheet. Command mode never shows the window: there the sheet waits until the
// pager is shown, since a sheet restyles every control on its pages as they are made.
void SetPagerStyleSheet(QTabWidget *ATabs, const QString &ASheet);
