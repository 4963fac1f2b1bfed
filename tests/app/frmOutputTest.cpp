#include "frmOutput.h"

#include "PageTestKit.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>

namespace {

class OutputPageTest : public PageTest {};

TEST_F(OutputPageTest, TabsInOrderWithTheFolderSelectionFirst)
{
    StartPages();
    ASSERT_NE(FormOutput, nullptr);
    QTabWidget *Tabs = FormOutput->pcSettings;
    const QStringList Names{"tbsFolders", "tbsOutPut", "tbsPageElements", "tbsDesign",
                            "tbsColumns", "tbsFormat", "tbsSorting"};
    const QStringList Captions{"Ordnerauswahl", "Ausgabe", "Layout", "Design", "Spalten", "Formatierung", "Sortierung"};
    ASSERT_EQ(Tabs->count(), Names.size());
    for (int I = 0; I < Tabs->count(); ++I) {
        EXPECT_EQ(Tabs->widget(I)->objectName(), Names[I]);
        EXPECT_EQ(Tabs->tabText(I), Captions[I]);
    }
    EXPECT_EQ(Tabs->currentWidget(), FormOutput->tbsFolders);
}

TEST_F(OutputPageTest, DesignTabOnlyForExportTypesWithADesign)
{
    StartPages();
    QTabWidget *Tabs = FormOutput->pcSettings;
    const int Design = Tabs->indexOf(FormOutput->tbsDesign);
    for (const auto &[Type, Visible] :
         {std::pair{expCsv, false}, {expPdf, true}, {expTxt, false}, {expHtml, true}, {expXml, true}, {expXls, true}}) {
        Profile->SetExportType(Type);
        Messenger->InformReceivers(msgExportTypeChanged);
        EXPECT_EQ(Tabs->isTabVisible(Design), Visible) << Type;
    }
    Profile->SetExportType(expTxt);
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_FALSE(Tabs->isTabVisible(Design));
}

TEST_F(OutputPageTest, TheTabRowGrowsWithTheScreenOnShow)
{
    StartPages();
    FormMain->ShowMainWindow();
    QCoreApplication::processEvents();
    // 30 designed pixels at 96 dpi, and the tab's top border.
    EXPECT_EQ(FormOutput->pcSettings->tabBar()->tabRect(0).height(), 25 + 1);
}

} // namespace
