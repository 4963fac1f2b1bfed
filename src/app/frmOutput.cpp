/*
 * Builds the output page's settings pager with seven tab pages, and keeps its style sheet and its
 * "Design" tab current. The sheet combines SettingsPagerStyleSheet with the main window's pager
 * styler sheet. It is rebuilt at the designed height in the constructor, at the screen-scaled
 * height on each show, and at the last height used whenever the styler changes. SetPagerStyleSheet
 * applies a sheet at once, except in command mode for a pager not yet visible. There a
 * TSheetOnShow child holds the sheet until the pager's first Show event. The Design tab is hidden
 * for CSV and text exports whenever a profile loads or the export type changes.
 */
#include "frmOutput.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.System.h"
#include "frmMain.h"
#include "private/PageWidgets.h"
#include "uFormDocking.h"
#include "uProfile.h"
#include "uStyler.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

TFormOutput *FormOutput = nullptr;

namespace {

// The tab height as designed (scaled to the screen when the page is shown).
constexpr int TabHeight = 30;

// Each page fills its own background instead of leaving the pager's pane to show through.
QWidget *AddPage(QTabWidget *APager, const char *AName, const char *ACaption)
{
    QWidget *Page = PageWidgets::NewTabPage(APager, AName, ACaption);
    Page->setAutoFillBackground(true);
    return Page;
}

} // namespace

QString SettingsPagerStyleSheet(int ATabHeight, bool AOnPage)
{
    // Shared geometry for both kinds of pager; %1 becomes the tab height. For example, 30 gives
    // "height: 30px".
    const QString Common =
        QStringLiteral("QTabWidget::pane { border: none; background: #F8FAFB; top: 0px; }"
                       "QTabWidget::tab-bar { left: 0px; }"
                       "QTabBar { background: transparent; }"
                       "QTabBar::tab { height: %1px; padding: 0px 14px; margin: 0px 1px 0px 0px;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; border-bottom: none; }")
            .arg(ATabHeight);
    if (AOnPage)
        return Common +
               QStringLiteral("QTabWidget::pane { border-top: 1px solid #B8C8D0; }"
                              "QTabBar::tab { color: #2E3B45; border: 1px solid #C8D3DA; border-bottom: none;"
                              " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F2F5F7, stop:1 #E2E8ED); }"
                              "QTabBar::tab:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF,"
                              " stop:1 #EAF0F4); }"
                              "QTabBar::tab:selected { background: #FFFFFF; border-color: #B8C8D0; }");
    // The colours of the output page's tabs come from the main window's pager styler.
    return Common;
}

namespace {

// Holds a pager's style sheet until the pager is first shown, sets it then and goes. A later sheet for the
// same pager replaces the one it holds.
class TSheetOnShow final : public QObject {
public:
    // As the pager's child, the holder is deleted with the pager even if the pager is never shown.
    // The object name is what SetPagerStyleSheet searches for.
    TSheetOnShow(QTabWidget *ATabs, QString ASheet) : QObject(ATabs), FSheet(std::move(ASheet))
    {
        setObjectName(Name());
        ATabs->installEventFilter(this);
    }

    static QString Name() { return QStringLiteral("SheetOnShow"); }
    void SetSheet(const QString &ASheet) { FSheet = ASheet; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Acts on the first Show only. The filter is removed and the name cleared before
        // deleteLater, so until the holder is actually deleted, findChild no longer treats it as
        // pending.
        if (AEvent->type() == QEvent::Show) {
            AWatched->removeEventFilter(this);
            setObjectName(QString());
            static_cast<QTabWidget *>(AWatched)->setStyleSheet(FSheet);
            deleteLater();
        }
        // Returning false lets the show event reach the pager as usual.
        return false;
    }

private:
    QString FSheet;
};

} // namespace

void SetPagerStyleSheet(QTabWidget *ATabs, const QString &ASheet)
{
    // The sheet is set at once when there is no main window yet, outside command mode, or when the
    // pager is already visible.
    if (!FormMain || !FormMain->CommandMode() || ATabs->isVisible()) {
        ATabs->setStyleSheet(ASheet);
        return;
    }
    // A direct child of that name is only ever a TSheetOnShow.
    if (QObject *Pending = ATabs->findChild<QObject *>(TSheetOnShow::Name(), Qt::FindDirectChildrenOnly))
        static_cast<TSheetOnShow *>(Pending)->SetSheet(ASheet);
    else
        new TSheetOnShow(ATabs, ASheet);
}

TFormOutput::TFormOutput(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormOutput"));
    Register(FormOutput);

    pcSettings = new QTabWidget(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    pcSettings->setDocumentMode(true);
    pcSettings->tabBar()->setDrawBase(false);
    // The designed height comes first; showEvent replaces it with the scaled height.
    ApplyPagerStyle(TabHeight);
    // When the styler changes, the sheet is rebuilt at FTabHeight, the height last applied.
    if (FormMain)
        connect(FormMain->AdvOfficePagerOfficeStyler1, &TOfficePagerStyler::changed, this,
                [this] { ApplyPagerStyle(FTabHeight); });
    tbsFolders = AddPage(pcSettings, "tbsFolders", "Ordnerauswahl");
    tbsOutPut = AddPage(pcSettings, "tbsOutPut", "Ausgabe");
    tbsPageElements = AddPage(pcSettings, "tbsPageElements", "Layout");
    tbsDesign = AddPage(pcSettings, "tbsDesign", "Design");
    tbsColumns = AddPage(pcSettings, "tbsColumns", "Spalten");
    tbsFormat = AddPage(pcSettings, "tbsFormat", "Formatierung");
    tbsSorting = AddPage(pcSettings, "tbsSorting", "Sortierung");
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(pcSettings);

    DockForm(this);
    // The tabs' captions in the page's own font (anti-aliased as every text here).
    pcSettings->tabBar()->setFont(font());
    // "Ordnerauswahl" is the tab selected at start.
    pcSettings->setCurrentWidget(tbsFolders);
    JoinBus(this);
}

void TFormOutput::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgProfileLoaded || AMsg.Msg == msgExportTypeChanged)
        UpdateDesignTab();
}

void TFormOutput::UpdateDesignTab()
{
    // With no profile loaded, the tab keeps its current visibility.
    if (!Profile)
        return;
    const TExportType Type = Profile->ExportType();
    // indexOf is looked up each time, so the tab's position does not have to be stored.
    pcSettings->setTabVisible(pcSettings->indexOf(tbsDesign), Type != expCsv && Type != expTxt);
}

void TFormOutput::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // The scaled height is applied after the base show, on every show.
    ApplyPagerStyle(ScaleValue(TabHeight));
}

void TFormOutput::ApplyPagerStyle(int ATabHeight)
{
    FTabHeight = ATabHeight;
    QString Sheet = SettingsPagerStyleSheet(ATabHeight);
    if (FormMain)
        Sheet += FormMain->AdvOfficePagerOfficeStyler1->StyleSheet(ATabHeight);
    SetPagerStyleSheet(pcSettings, Sheet);
}
