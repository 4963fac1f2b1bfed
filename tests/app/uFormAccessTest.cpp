/*
 * Checks how pages find their hosts. GetFormHost maps a form's exact object name to a widget
 * inside another form, and DockForm moves the form into that widget. MakeTabbedForm builds a page
 * the way the program does, in a fixed order: it sets the name, registers the form, then docks it.
 * The docking test nests three such pages, so that the tab name "tbsFolders", which two pages
 * share, has to resolve to the right owner for each guest. It also shows that a form without a
 * host stays a parentless hidden window, and that destroying the owner removes the host of its
 * guest.
 */
#include "uFormAccess.h"

#include "AppTestFixture.h"
#include "frmMain.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

class DockingTest : public AppTest {};

// A page form with tabs, made the way the real pages are: named, registered, then docked.
QWidget *MakeTabbedForm(const QString &AName, const QList<std::pair<QString, QString>> &ATabs)
{
    // The form has no parent here; the caller takes ownership of the returned pointer.
    auto *Form = new QWidget;
    Form->setObjectName(AName);
    auto *Layout = new QVBoxLayout(Form);
    auto *Tabs = new QTabWidget(Form);
    Layout->addWidget(Tabs);
    for (const auto &[Name, Caption] : ATabs) {
        // The tab widget reparents the page when it is added, so no parent is given here.
        auto *Page = new QWidget;
        Page->setObjectName(Name);
        Tabs->addTab(Page, Caption);
    }
    // The name is set before RegisterForm, because host lookups compare object names exactly.
    RegisterForm(Form);
    DockForm(Form);
    return Form;
}

TEST_F(DockingTest, PagesDockIntoTheHostOfTheirOwnerForm)
{
    Start();
    EXPECT_EQ(GetFormHost(QStringLiteral("FormStatusBar")), FormMain->pnlStatusBar);
    EXPECT_EQ(GetFormHost(QStringLiteral("FormHeader")), FormMain->pnlHeader);
    EXPECT_EQ(GetFormHost(QStringLiteral("FormOutput")), FormMain->pnlOutputSettings);
    // Names compare exactly; dialogs have no host; a host whose owner does not exist yet is none.
    EXPECT_EQ(GetFormHost(QStringLiteral("formstatusbar")), nullptr);
    EXPECT_EQ(GetFormHost(QStringLiteral("FormAbout")), nullptr);
    EXPECT_EQ(GetFormHost(QStringLiteral("FormFolderFilter")), nullptr);

    // "tbsFolders" is a tab of the output page and of the folder selection page.
    std::unique_ptr<QWidget> Output(
        MakeTabbedForm(QStringLiteral("FormOutput"), {{QStringLiteral("tbsFolders"), QStringLiteral("Ordnerauswahl")},
                                                      {QStringLiteral("tbsOutPut"), QStringLiteral("Ausgabe")}}));
    EXPECT_EQ(Output->parentWidget(), FormMain->pnlOutputSettings);
    std::unique_ptr<QWidget> Selection(MakeTabbedForm(QStringLiteral("FormFolderSelection"),
                                                      {{QStringLiteral("tbsFiles"), QStringLiteral("Dateien")},
                                                       {QStringLiteral("tbsFolders"), QStringLiteral("Ordner")}}));
    std::unique_ptr<QWidget> Filter(MakeTabbedForm(QStringLiteral("FormFolderFilter"), {}));

    // Filter has docked into the selection page's "tbsFolders" rather than the output page's tab
    // of the same name; the caption "Ordner" below confirms which one.
    QWidget *FilterHost = Filter->parentWidget();
    ASSERT_NE(FilterHost, nullptr);
    EXPECT_EQ(FilterHost, GetFormHost(QStringLiteral("FormFolderFilter")));
    EXPECT_EQ(FilterHost->objectName(), QStringLiteral("tbsFolders"));
    EXPECT_TRUE(Selection->isAncestorOf(FilterHost));
    auto *SelectionTabs = Selection->findChild<QTabWidget *>();
    EXPECT_EQ(SelectionTabs->tabText(SelectionTabs->indexOf(FilterHost)), QStringLiteral("Ordner"));
    // The selection page itself sits in the output page's "tbsFolders" tab, whose caption is
    // "Ordnerauswahl".
    QWidget *SelectionHost = Selection->parentWidget();
    EXPECT_TRUE(Output->isAncestorOf(SelectionHost));
    auto *OutputTabs = Output->findChild<QTabWidget *>();
    EXPECT_EQ(OutputTabs->tabText(OutputTabs->indexOf(SelectionHost)), QStringLiteral("Ordnerauswahl"));
    // The chain Filter, Selection, Output, pnlOutputSettings puts the filter inside the main form.
    EXPECT_TRUE(FormMain->isAncestorOf(Filter.get()));

    // Guests go first, as at shut-down.
    Filter.reset();
    Selection.reset();
    Output.reset();
    // With Output deleted, the tab that hosted the selection page is gone, so the lookup yields no
    // host.
    EXPECT_EQ(GetFormHost(QStringLiteral("FormFolderSelection")), nullptr);
}

TEST_F(DockingTest, AFormWithoutHostStaysAHiddenWindow)
{
    Start();
    std::unique_ptr<QWidget> About(MakeTabbedForm(QStringLiteral("FormAbout"), {}));
    // With no host, DockForm leaves the form parentless and does not show it.
    EXPECT_EQ(About->parentWidget(), nullptr);
    EXPECT_FALSE(About->isVisible());
}

} // namespace
