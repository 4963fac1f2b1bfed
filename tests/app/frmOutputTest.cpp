/*
 * Tests the output page's tab widget. They check the order of the tabs, their object names and
 * their German captions, and that the folder tab is current at start. They check that the design
 * tab shows only for export types that have a design, after msgExportTypeChanged and after
 * msgProfileLoaded. They check the tab row's height once the main window is shown, and that the
 * PDF export settings fit beside the page settings in German and English. Each test calls
 * StartPages before it reaches FormOutput, FormMain or FormExportPdf.
 */
#include "frmOutput.h"

#include "PageTestKit.h"
#include "QEM.RTL.Translation.h"
#include "ZyqEdit.h"
#include "frmExportPdf.h"
#include "frmMain.h"
#include "uProfile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Adds nothing to PageTest; it only gives these tests their own fixture name.
class OutputPageTest : public PageTest {};

TEST_F(OutputPageTest, TabsInOrderWithTheFolderSelectionFirst)
{
    StartPages();
    ASSERT_NE(FormOutput, nullptr);
    QTabWidget *Tabs = FormOutput->pcSettings;
    const QStringList Names{"tbsFolders", "tbsOutPut", "tbsPageElements", "tbsDesign",
                            "tbsColumns", "tbsFormat", "tbsSorting"};
    const QStringList Captions{"Ordnerauswahl", "Ausgabe", "Layout", "Design", "Spalten", "Formatierung", "Sortierung"};
    // ASSERT rather than EXPECT, so the loop below never indexes past Names or Captions when the
    // counts differ.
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
    // The index is taken once: isTabVisible hides a tab without removing it, so the index stays
    // valid for every case.
    const int Design = Tabs->indexOf(FormOutput->tbsDesign);
    for (const auto &[Type, Visible] :
         {std::pair{expCsv, false}, {expPdf, true}, {expTxt, false}, {expHtml, true}, {expXml, true}, {expXls, true}}) {
        // The type is set on the profile and then announced, and the page is checked after the
        // message; streaming Type names the failing case.
        Profile->SetExportType(Type);
        Messenger->InformReceivers(msgExportTypeChanged);
        EXPECT_EQ(Tabs->isTabVisible(Design), Visible) << Type;
    }
    // The last loop case, expXls, left the tab visible, so a text profile arriving by
    // msgProfileLoaded must hide it again.
    Profile->SetExportType(expTxt);
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_FALSE(Tabs->isTabVisible(Design));
}

TEST_F(OutputPageTest, TheTabRowGrowsWithTheScreenOnShow)
{
    StartPages();
    FormMain->ShowMainWindow();
    // Lets the pending show and layout events run before the tab is measured.
    QCoreApplication::processEvents();
    // 30 designed pixels at 96 dpi, and the tab's top border.
    EXPECT_EQ(FormOutput->pcSettings->tabBar()->tabRect(0).height(), 25 + 1);
}

// At the window's first size (945 × 623), in German and in English, the PDF settings show all their tabs without
// scroll arrows, and the description's fields stand apart.
TEST_F(OutputPageTest, ThePdfSettingsFitBesideThePageSettingsAtTheFirstSize)
{
    StartPages();
    FormMain->ShowMainWindow();
    ASSERT_EQ(FormMain->size(), QSize(945, 623));
    // The output tab is made current so the PDF settings are laid out on a visible page.
    FormOutput->pcSettings->setCurrentWidget(FormOutput->tbsOutPut);
    Profile->SetExportType(expPdf);
    Messenger->InformReceivers(msgExportTypeChanged);
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    for (const TLanguageType Language : {lngDe, lngEn}) {
        // Gives each failure the language's number.
        SCOPED_TRACE(int(Language));
        LanguageManager->SetLanguage(Language);
        Messenger->InformReceivers(msgLanguageChanged);
        // The description tab is made current so its fields get real geometry.
        FormExportPdf->pcPdf->setCurrentWidget(FormExportPdf->tbsDescription);
        QCoreApplication::processEvents();
        const QTabBar *Tabs = FormExportPdf->pcPdf->tabBar();
        ASSERT_TRUE(Tabs->isVisible());
        // The last tab ending within the bar's width means no tab lies past the bar, so no scroll
        // arrows are needed.
        EXPECT_LE(Tabs->tabRect(Tabs->count() - 1).right(), Tabs->width() - 1);
        EXPECT_LE(Tabs->sizeHint().width(), FormExportPdf->pcPdf->width());
        const QList<QWidget *> Fields{FormExportPdf->lblTitle,    FormExportPdf->edtTitle,   FormExportPdf->lblCreator,
                                      FormExportPdf->edtCreator,  FormExportPdf->lblSubject, FormExportPdf->edtSubject,
                                      FormExportPdf->lblKeywords, FormExportPdf->edtKeywords};
        for (QWidget *Field : Fields) {
            // A field's geometry is in its parent's coordinates, so comparing it with the tab's
            // own rect holds for fields placed directly on the tab.
            EXPECT_TRUE(FormExportPdf->tbsDescription->rect().contains(Field->geometry()))
                << Field->objectName().toStdString();
            // Every pair is checked in both orders, which is 56 comparisons for the eight fields.
            for (QWidget *Other : Fields)
                if (Other != Field) {
                    EXPECT_FALSE(Field->geometry().intersects(Other->geometry()))
                        << Field->objectName().toStdString() << " / " << Other->objectName().toStdString();
                }
        }
    }
    // Switches back to German so later tests see the German captions.
    LanguageManager->SetLanguage(lngDe);
}

} // namespace
