/*
 * Checks where the real forms built by Start() are docked. GetFormHost resolves each page name
 * either to a panel of FormMain or to a tab of a page that already exists. FormOutput sits in
 * pnlOutputSettings, FormFolderSelection sits in FormOutput's tbsFolders, and the folder and file
 * filters sit in FormFolderSelection's tabs, so the shared tab name tbsFolders resolves separately
 * for each owner. A hand-made form without a host is registered, docked and unregistered to show
 * that it stays a hidden top-level window.
 */
#include "uFormDocking.h"

#include "AppTestFixture.h"
#include "ZYQPanel.h"
#include "frmFolderSelection.h"
#include "frmMain.h"
#include "frmOutput.h"

#include <QTabWidget>

#include <memory>

namespace {

class DockingTest : public AppTest {};

TEST_F(DockingTest, PagesDockIntoTheHostOfTheirOwnerForm)
{
    Start();
    // The casts give both sides the QWidget * type that GetFormHost returns.
    EXPECT_EQ(GetFormHost(QStringLiteral("FormStatusBar")), static_cast<QWidget *>(FormMain->pnlStatusBar));
    EXPECT_EQ(GetFormHost(QStringLiteral("FormHeader")), static_cast<QWidget *>(FormMain->pnlHeader));
    EXPECT_EQ(GetFormHost(QStringLiteral("FormOutput")), static_cast<QWidget *>(FormMain->pnlOutputSettings));
    EXPECT_EQ(GetFormHost(QStringLiteral("FormPreviewFR")), static_cast<QWidget *>(FormMain->pnlPreview));
    // Names compare exactly; dialogs have no host.
    EXPECT_EQ(GetFormHost(QStringLiteral("formstatusbar")), nullptr);
    EXPECT_EQ(GetFormHost(QStringLiteral("FormAbout")), nullptr);

    // "tbsFolders" is a tab of the output page and of the folder selection page.
    ASSERT_NE(FormOutput, nullptr);
    ASSERT_NE(FormFolderSelection, nullptr);
    EXPECT_EQ(FormOutput->parentWidget(), static_cast<QWidget *>(FormMain->pnlOutputSettings));
    // The selection page's host is the output page's tab, not the selection page's own tab of the
    // same name.
    EXPECT_EQ(GetFormHost(QStringLiteral("FormFolderSelection")), FormOutput->tbsFolders);
    EXPECT_EQ(FormFolderSelection->parentWidget(), FormOutput->tbsFolders);
    QWidget *FilterHost = GetFormHost(QStringLiteral("FormFolderFilter"));
    ASSERT_NE(FilterHost, nullptr);
    EXPECT_EQ(FilterHost, FormFolderSelection->tbsFolders);
    EXPECT_EQ(FormFolderSelection->pcMain->tabText(FormFolderSelection->pcMain->indexOf(FilterHost)),
              QStringLiteral("Ordner"));
    EXPECT_EQ(GetFormHost(QStringLiteral("FormFileFilter")), FormFolderSelection->tbsFiles);
    EXPECT_TRUE(FormOutput->tbsFolders->isAncestorOf(FilterHost));
    EXPECT_EQ(FormOutput->pcSettings->tabText(FormOutput->pcSettings->indexOf(FormOutput->tbsFolders)),
              QStringLiteral("Ordnerauswahl"));
    // The filter's host reaches the main form through both pages and pnlOutputSettings.
    EXPECT_TRUE(FormMain->isAncestorOf(FilterHost));
    // The other pages' hosts wait for their pages.
    EXPECT_EQ(GetFormHost(QStringLiteral("FormOutputType")), FormOutput->tbsOutPut);
    EXPECT_EQ(GetFormHost(QStringLiteral("FormSortSettings")), FormOutput->tbsSorting);
}

TEST_F(DockingTest, AFormWithoutHostStaysAHiddenWindow)
{
    Start();
    auto About = std::make_unique<QWidget>();
    About->setObjectName(QStringLiteral("FormAbout"));
    RegisterForm(About.get());
    DockForm(About.get());
    EXPECT_EQ(About->parentWidget(), nullptr);
    EXPECT_FALSE(About->isVisible());
    // This undoes the registration before the unique_ptr deletes the widget at the end of the
    // scope.
    UnregisterForm(About.get());
}

} // namespace
