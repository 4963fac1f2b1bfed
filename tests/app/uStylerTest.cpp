/*
 * Tests TStyler's colours. First, PagerColors is checked as a plain calculation from the default
 * style colours, for the active and the inactive state. Then, after starting the application at
 * 115 pixels per inch, the tests check that the dialog panels of the forms are restyled by object
 * name. They also check that the main window, the header and the settings tabs take the pager
 * colours, and when a changed colour set reaches each of them.
 */
#include "uStyler.h"

#include "AppTestFixture.h"
#include "QEM.RTL.App.Dpi.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "frmAbout.h"
#include "frmExceptionInfo.h"
#include "frmHeader.h"
#include "frmMain.h"
#include "frmOutput.h"
#include "modData.h"

#include <QDialog>
#include <QTabWidget>

namespace {

// Compares colours as upper-case "#RRGGBB" text, so that the expected literals do not depend on
// case.
QString Rgb(TColor AColor) { return ColorToQColor(AColor).name().toUpper(); }

TEST(Styler, TheDefaultColourSetGivesThePagerItsTable)
{
    // The last argument selects the active state, true here; the inactive call below passes false.
    const TPagerColors C =
        TStyler::PagerColors(CStyleTextColor, CStyleTabBackground, CStylePageColor, CStyleBorderColor, true);
    const struct {
        const char *Element;
        TColor Value;
        const char *Expected;
    } Cases[] = {
        {"tab background", C.TabBackground, "#3D4B54"},
        {"tab border", C.TabBorder, "#2E3B45"},
        {"tab", C.TabColor, "#5B6972"},
        {"tab mirror to", C.TabMirrorTo, "#5B6972"},
        {"text", C.Text, "#FCFCFC"},
        {"disabled text stops at white", C.TextDisabled, "#FFFFFF"},
        {"selected", C.Selected, "#606E77"},
        {"selected to", C.SelectedTo, "#4C5A63"},
        {"selected mirror to", C.SelectedMirrorTo, "#606E77"},
        {"hot", C.Hot, "#515F68"},
        {"hot to", C.HotTo, "#3D4B54"},
        {"highlight", C.Highlight, "#47555E"},
        {"highlight selected hot", C.HighlightSelectedHot, "#6F7D86"},
        {"disabled", C.Disabled, "#FFFFFF"},
        {"disabled to", C.DisabledTo, "#C0C0C0"},
        {"page", C.Page, "#3D4B54"},
        {"page border", C.PageBorder, "#2E3B45"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Rgb(Case.Value), QLatin1String(Case.Expected)) << Case.Element;
    // Only Selected and SelectedTo are checked for the inactive state. The other entries are
    // covered by the active table only.
    const TPagerColors Inactive =
        TStyler::PagerColors(CStyleTextColor, CStyleTabBackground, CStylePageColor, CStyleBorderColor, false);
    EXPECT_EQ(Rgb(Inactive.Selected), QStringLiteral("#425059"));
    EXPECT_EQ(Rgb(Inactive.SelectedTo), QStringLiteral("#3D4B54"));
}

class StylerTest : public AppTest {
protected:
    void SetUp() override
    {
        // Designed lengths count as given at 115 pixels per inch.
        SetPixelsPerInchOverride(115);
        Start();
        ASSERT_NE(dmData, nullptr);
        // Every test of this fixture uses the data module's styler, so its absence stops the test
        // before any check.
        ASSERT_NE(dmData->Styler(), nullptr);
    }
};

TEST_F(StylerTest, StartUpRestylesTheDialogPanelsOfEveryFormByName)
{
    // Both forms carry the same named dialog panels and must come out styled alike.
    for (QWidget *Form : {static_cast<QWidget *>(FormAbout), static_cast<QWidget *>(FormExceptionInfo)}) {
        SCOPED_TRACE(Form->objectName().toStdString());
        auto *Top = Form->findChild<TZYQPanel *>(QStringLiteral("pnlDialogTop"));
        auto *Bottom = Form->findChild<TZYQPanel *>(QStringLiteral("pnlDialogBottom"));
        auto *Status = Form->findChild<TZYQLabel *>(QStringLiteral("lblDialogStatus"));
        ASSERT_TRUE(Top && Bottom && Status);
        EXPECT_EQ(Top->height(), 50);
        EXPECT_EQ(Rgb(Top->BgColor()), QStringLiteral("#7992AC"));
        EXPECT_EQ(Rgb(Top->Border().Color()), QStringLiteral("#5F7996"));
        EXPECT_TRUE(Top->Gradient().Enabled());
        EXPECT_EQ(Top->Gradient().HeightPerc(), 90);
        EXPECT_EQ(Rgb(Top->Gradient().StartColor()), QStringLiteral("#6B768B"));
        EXPECT_EQ(Rgb(Top->Gradient().EndColor()), QStringLiteral("#768092"));
        EXPECT_EQ(Bottom->height(), 49);
        EXPECT_FALSE(Bottom->Border().Enabled());
        EXPECT_EQ(Rgb(Bottom->BgColor()), QStringLiteral("#E7EEF3"));
        EXPECT_EQ(Rgb(Bottom->Gradient().StartColor()), QStringLiteral("#E2E8ED"));
        EXPECT_EQ(Rgb(Status->FontColor()), QStringLiteral("#FFFFFF"));
        // The status font is two points larger than the main window's and not bold.
        EXPECT_EQ(Status->font().pointSize(), FormMain->font().pointSize() + 2);
        EXPECT_FALSE(Status->font().bold());
    }
    // The bottom line and centre panels are checked on FormAbout only.
    auto *Line = FormAbout->findChild<TZYQPanel *>(QStringLiteral("pnlDialogBottomLine"));
    ASSERT_NE(Line, nullptr);
    EXPECT_EQ(Line->height(), 3);
    EXPECT_EQ(Rgb(Line->BgColor()), QStringLiteral("#7B8D9F"));
    EXPECT_EQ(Rgb(FormAbout->findChild<TZYQPanel *>(QStringLiteral("pnlDialogCenter"))->BgColor()),
              QStringLiteral("#F8FAFB"));

    // A form made later is restyled the next time the dialogs are.
    QDialog Later;
    auto *Top = new TZYQPanel(&Later);
    Top->setObjectName(QStringLiteral("pnlDialogTop"));
    Top->resize(100, 10);
    auto *Other = new TZYQPanel(&Later);
    Other->setObjectName(QStringLiteral("pnlDialogTopHint"));
    Other->resize(100, 10);
    // The dialog is made after Start, so it is only styled by an explicit UpdateDialogs.
    dmData->Styler()->UpdateDialogs();
    EXPECT_EQ(Top->height(), 50);
    // pnlDialogTopHint only begins with a styled name and keeps its height of 10, so the match is
    // on the whole name.
    EXPECT_EQ(Other->height(), 10);
}

TEST_F(StylerTest, TheMainWindowAndTheSettingsTabsTakeTheDefaultColours)
{
    EXPECT_EQ(dmData->Styler()->BorderColor(), 13682872);
    ASSERT_EQ(dmData->Styler()->MainPagerStyler(), FormMain->AdvOfficePagerOfficeStyler1);
    EXPECT_EQ(FormMain->palette().color(QPalette::Window).name().toUpper(), QStringLiteral("#3D4B54"));
    EXPECT_EQ(Rgb(FormMain->pnlLine1->BgColor()), QStringLiteral("#3D4B54"));
    EXPECT_EQ(Rgb(MainPagerTabBackground()), QStringLiteral("#3D4B54"));
    const QString Sheet = FormOutput->pcSettings->styleSheet();
    // These rules carry the same colours as the PagerColors table: the tab background, the text,
    // the tab start colour and the selected gradient.
    for (const char *Rule :
         {"QTabBar { background: #3D4B54; }", "color: #FCFCFC", "stop:0 #5B6972", "stop:0 #606E77, stop:0.5 #4C5A63"})
        EXPECT_TRUE(Sheet.contains(QLatin1String(Rule))) << Rule;

    // Another colour set reaches the window on the next language change and the tabs at once.
    TPagerColors Other = FormMain->AdvOfficePagerOfficeStyler1->Colors();
    // The test expects the TColor value 0x332211 to appear as #112233, so the lowest byte is the
    // red part.
    Other.TabBackground = 0x332211;
    FormMain->AdvOfficePagerOfficeStyler1->SetColors(Other);
    // SetColors restyles the settings tabs at once.
    EXPECT_TRUE(FormOutput->pcSettings->styleSheet().contains(QLatin1String("QTabBar { background: #112233; }")));
    // The header panel keeps the old background until the language change message arrives.
    EXPECT_EQ(Rgb(FormHeader->pnlMain->BgColor()), QStringLiteral("#3D4B54"));
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(FormMain->palette().color(QPalette::Window).name().toUpper(), QStringLiteral("#112233"));
    EXPECT_EQ(Rgb(FormHeader->pnlMain->BgColor()), QStringLiteral("#112233"));
}

} // namespace
