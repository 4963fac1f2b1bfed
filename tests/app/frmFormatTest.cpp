/*
 * Checks the format options page against the profile's size, date, numbering and duration
 * settings, with format settings built from a German locale so that the captions and the locale
 * date format are predictable. Most tests drive a control on the page and then read back what was
 * stored in the profile's other settings, and how many report messages and planned actions
 * followed. Other tests go the opposite way: they send profile-loaded or language-changed messages
 * and check what the page shows. The layout tests resize the page, call UpdateLayoutAndMenus and
 * compare panel geometries. TearDown rebuilds the format settings from the system locale, so the
 * German settings end with each test.
 */
#include "frmFormat.h"

#include "AppTestFixture.h"
#include "QEM.RTL.FormatSettings.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "uDesignSize.h"
#include "uOtherSettings.h"
#include "uProfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Fixture that starts the application with the format page built. It exposes the page and the
// settings object that the page writes to.
class FormatPageTest : public AppTest {
protected:
    void SetUp() override
    {
        // Must run before Start so the page is filled from de_DE settings. The "dd.mm.yyyy
        // hh:nn:ss" format and the German separator names the tests expect come from this.
        InitFormatSettings(QLocale(QStringLiteral("de_DE")));
        Start();
        ASSERT_NE(FormFormat, nullptr);
        Page = FormFormat;
    }
    void TearDown() override
    {
        // The base teardown runs first. Only then are the format settings rebuilt from the system
        // locale, so the German ones do not carry into later code.
        AppTest::TearDown();
        InitFormatSettings(QLocale::system());
    }

    // The settings the page reads and writes. Each call goes through the current Profile, so it
    // follows a profile that has been replaced or reloaded.
    TOtherSettings &Other() { return Profile->OtherSettings(); }
    // Set only in SetUp, after the assertion that the form exists, so tests can dereference it
    // without a check.
    TFormFormat *Page = nullptr;
};

TEST_F(FormatPageTest, ANewProfileShowsTheDefaultsAndTheLocaleDateFormat)
{
    EXPECT_EQ(Page->dbtnSizeUnit->Text(), QStringLiteral("MB"));
    EXPECT_EQ(Page->dbtnDigits->Text(), QStringLiteral("2"));
    EXPECT_EQ(Page->dbtnDecimalSeparator->Text(), QStringLiteral("Komma"));
    EXPECT_EQ(Page->dbtnThousandsSeparator->Text(), QStringLiteral("Punkt"));
    // The profile stores no custom format yet. The shown text is the de_DE locale's format.
    EXPECT_EQ(Page->edtDateFormat->Text(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    EXPECT_TRUE(Page->rbtnAutomatic->isChecked());
    EXPECT_EQ(Page->spedtNumberingDigits->Value(), 3);
    EXPECT_TRUE(Page->rbtnDurationInHours->isChecked());
    EXPECT_TRUE(Page->chkAddLeadingZerosToDuration->isChecked());
}

TEST_F(FormatPageTest, EachDropDownStoresItsValueFixesTheDateFormatAndRequestsAReportOnly)
{
    // Each case pairs a drop-down, the item id to choose and a getter that returns the stored
    // setting as int, so one EXPECT_EQ compares it with Id. The thousands separator appears twice
    // with different ids, so its second choice must overwrite the first.
    const struct {
        TZYQDropDownButton *Button;
        int Id;
        std::function<int()> Value;
    } Cases[] = {
        {Page->dbtnSizeUnit, suKiloByte, [this] { return int(Other().SizeSettings().SizeUnit()); }},
        {Page->dbtnDigits, 1, [this] { return Other().SizeSettings().Digits(); }},
        {Page->dbtnDecimalSeparator, dstPoint, [this] { return int(Other().SizeSettings().DecSepType()); }},
        {Page->dbtnThousandsSeparator, tstNone, [this] { return int(Other().SizeSettings().ThousSepType()); }},
        {Page->dbtnThousandsSeparator, tstApostrophe, [this] { return int(Other().SizeSettings().ThousSepType()); }},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Button->objectName().toStdString());
        // Put the date settings back to "system format, no custom text" before each choice. Each
        // case then proves again that a drop-down change pins the shown format as the custom one.
        Other().DateTimeSettings().SetUseSystemsFormat(true);
        Other().DateTimeSettings().SetCustomFormat(QString());
        // Snapshots of both planned counters. A drop-down change must plan a new report but must
        // not plan a filter update.
        const int64_t FilterBefore = ActionStates->UpdateFilter.Planned();
        const int64_t ReportBefore = ActionStates->GenerateReport.Planned();
        Bus.Messages.clear();
        C.Button->chooseItem(C.Id);
        EXPECT_EQ(C.Value(), C.Id);
        EXPECT_FALSE(Other().DateTimeSettings().UseSystemsFormat());
        EXPECT_EQ(Other().DateTimeSettings().CustomFormat(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
        // Exactly one report abort per choice, not one per setting that was touched.
        EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
        EXPECT_GT(ActionStates->GenerateReport.Planned(), ReportBefore);
        EXPECT_EQ(ActionStates->UpdateFilter.Planned(), FilterBefore);
    }
    // After all cases, the earlier choices are still stored: later drop-downs did not overwrite
    // the size unit or the digits.
    EXPECT_EQ(Other().SizeSettings().SizeUnit(), suKiloByte);
    EXPECT_EQ(Other().SizeSettings().Digits(), 1);
}

TEST_F(FormatPageTest, NumberingDurationAndTrackSwitches)
{
    Page->chkAddLeadingZerosToNumbers->click();
    EXPECT_TRUE(Other().NumberingSettings().AddLeadingZeros());
    // With "Automatisch" the count is not taken.
    Page->spedtNumberingDigits->SetValue(7);
    EXPECT_TRUE(Other().NumberingSettings().Automatic());
    EXPECT_EQ(Other().NumberingSettings().Digits(), 3);
    Bus.Messages.clear();
    // Switching to fixed takes the value the spin edit already shows, so the 7 set while automatic
    // was on becomes the stored count.
    Page->rbtnFixed->click();
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
    EXPECT_FALSE(Other().NumberingSettings().Automatic());
    EXPECT_EQ(Other().NumberingSettings().Digits(), 7);
    // Once numbering is fixed, a spin edit change is stored straight away.
    Page->spedtNumberingDigits->SetValue(4);
    EXPECT_EQ(Other().NumberingSettings().Digits(), 4);

    Bus.Messages.clear();
    Page->rbtnDurationInMinutes->click();
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
    EXPECT_EQ(Other().DurationSettings().DurationFormat(), TDurationSettings::dfMinutes);
    // Leading zeros for durations start checked (see the defaults test), so this click turns them
    // off.
    Page->chkAddLeadingZerosToDuration->click();
    EXPECT_FALSE(Other().DurationSettings().AddLeadingZeros());
    Page->chkAudioTrackWithLeadingZero->click();
    EXPECT_TRUE(Other().AudioTrackWithLeadingZero());
}

TEST_F(FormatPageTest, TypedDateFormatIsStoredAsCustomFormat)
{
    // Selecting all first makes the typed keys replace the locale format instead of being appended
    // to it.
    Page->edtDateFormat->Edit()->selectAll();
    QTest::keyClicks(Page->edtDateFormat->Edit(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_FALSE(Other().DateTimeSettings().UseSystemsFormat());
    EXPECT_EQ(Other().DateTimeSettings().CustomFormat(), QStringLiteral("yyyy-mm-dd"));
}

TEST_F(FormatPageTest, ResetStoresTheLocaleFormatEvenWhenItIsShownAlready)
{
    // A fresh profile shows the locale's format: the reset must still store it as the custom format.
    Bus.Messages.clear();
    // Calls the label's handler directly rather than sending a mouse click.
    Page->lblResetDateFormatClick();
    EXPECT_EQ(Page->edtDateFormat->Text(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    EXPECT_FALSE(Other().DateTimeSettings().UseSystemsFormat());
    EXPECT_EQ(Other().DateTimeSettings().CustomFormat(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
    // A later change of the locale leaves the stored format alone.
    InitFormatSettings(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(Other().DateTimeSettings().CustomFormat(), QStringLiteral("dd.mm.yyyy hh:nn:ss"));

    // The typed text is not committed through the settings; the reset that follows must replace it
    // with the en_US format now in force.
    Page->edtDateFormat->SetText(QStringLiteral("yyyy-mm-dd"));
    Page->lblResetDateFormatClick();
    EXPECT_EQ(Page->edtDateFormat->Text(), QStringLiteral("m/d/yyyy h:nn:ss AMPM"));
    EXPECT_EQ(Other().DateTimeSettings().CustomFormat(), QStringLiteral("m/d/yyyy h:nn:ss AMPM"));
}

TEST_F(FormatPageTest, ALoadedProfileFillsThePageWithoutStoring)
{
    // These values go straight into the profile, bypassing the page. Only the msgProfileLoaded
    // message below makes the page read them.
    Other().SizeSettings().SetSizeUnit(suKiloByte);
    Other().SizeSettings().SetThousSepType(tstSpace);
    Other().DateTimeSettings().SetUseSystemsFormat(false);
    Other().DateTimeSettings().SetCustomFormat(QStringLiteral("yyyy-mm-dd"));
    Other().NumberingSettings().SetAutomatic(false);
    Other().NumberingSettings().SetDigits(5);
    Other().DurationSettings().SetDurationFormat(TDurationSettings::dfMinutes);
    Bus.Messages.clear();
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_EQ(Page->dbtnSizeUnit->Text(), QStringLiteral("KB"));
    EXPECT_EQ(Page->dbtnThousandsSeparator->Text(), QStringLiteral("Leerzeichen"));
    EXPECT_EQ(Page->edtDateFormat->Text(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_TRUE(Page->rbtnFixed->isChecked());
    EXPECT_EQ(Page->spedtNumberingDigits->Value(), 5);
    EXPECT_TRUE(Page->rbtnDurationInMinutes->isChecked());
    // One new preview comes through the output type; this page asks for none of its own.
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);

    // A unit the page does not offer survives a change elsewhere on the page.
    Other().SizeSettings().SetSizeUnit(suPetaByte);
    // Reloading makes the page hold petabytes, which its size menu does not list. Choosing a digit
    // count afterwards must not write the shown unit back over the stored one.
    Messenger->InformReceivers(msgProfileLoaded);
    Page->dbtnDigits->chooseItem(0);
    EXPECT_EQ(Other().SizeSettings().SizeUnit(), suPetaByte);
}

TEST_F(FormatPageTest, AfterALanguageSwitchTheMenusAreEnglishAndKeepTheirChoice)
{
    // Both choices are made while the captions are German, so the switch has to keep the chosen
    // ids while it replaces the item texts.
    Page->dbtnThousandsSeparator->chooseItem(tstApostrophe);
    Page->dbtnDecimalSeparator->chooseItem(dstPoint);
    // Reads the translations from the build directory so the English captions exist.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    Messenger->InformReceivers(msgLanguageChanged);
    // TextId still names the chosen item after the items were rebuilt in English.
    EXPECT_EQ(Page->dbtnThousandsSeparator->TextId(), int(tstApostrophe));
    EXPECT_EQ(Page->dbtnThousandsSeparator->Text(), QStringLiteral("Apostrophe"));
    EXPECT_EQ(Page->dbtnDecimalSeparator->Text(), QStringLiteral("Point"));
    EXPECT_EQ(Page->dbtnThousandsSeparator->Items().GetText(tstNone), QStringLiteral("None"));
    EXPECT_EQ(Page->lblOther->text(), QStringLiteral("Other:"));
    // Switches back to German, the language the other tests expect their captions in.
    LanguageManager->SetLanguage(lngDe);
}

TEST_F(FormatPageTest, PanelsFollowTheSizePanelInOrderWithGaps)
{
    // Wide enough for every panel to fit in one row, so the pure left-to-right chain is checked.
    Page->resize(1400, 150);
    Page->UpdateLayoutAndMenus();
    int Widest = 0;
    for (QLabel *Label : {Page->lblSizeDescr, Page->lblDecimalSeparator, Page->lblDigits, Page->lblThousandsSeparator})
        Widest = std::max(Widest, QFontMetrics(Label->font()).horizontalAdvance(Label->text()));
    // Left panel width is the widest caption, plus the panel's left content margin, plus 20. For
    // example, a caption 120 wide with a margin of 5 gives 145.
    EXPECT_EQ(Page->pnlSizeLeft->width(), Widest + Page->pnlSizeLeft->contentsMargins().left() + 20);
    // The size panel holds both halves plus a gap of 20.
    EXPECT_EQ(Page->pnlSize->width(), Page->pnlSizeLeft->width() + Page->pnlSizeRight->width() + 20);
    QWidget *Previous = Page->pnlSize;
    for (QWidget *Panel : {Page->pnlNumbering, Page->pnlDate, Page->pnlDuration, Page->pnlOther}) {
        SCOPED_TRACE(Panel->objectName().toStdString());
        // QRect::right() is left + width - 1, so right() + 1 is the first free pixel. A panel at x
        // 0 that is 300 wide leaves the next one at 300 + DesignValue(10).
        EXPECT_EQ(Panel->x(), Previous->geometry().right() + 1 + DesignValue(10));
        Previous = Panel;
    }
}

// At the window's first size, in either language, the last panel that would run past the page's edge goes
// below the one before it: every panel lies on the page, none over another.
TEST_F(FormatPageTest, PanelsThatDoNotFitBesideTheOthersGoBelowThem)
{
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    // Both languages at two widths, because the German and English captions give different panel
    // widths.
    for (const TLanguageType Language : {lngDe, lngEn})
        for (const int Width : {945, 700}) {
            SCOPED_TRACE(std::to_string(int(Language)) + " " + std::to_string(Width));
            LanguageManager->SetLanguage(Language);
            Messenger->InformReceivers(msgLanguageChanged);
            // The page is resized before the relayout, so panels are placed for this width and
            // height.
            Page->resize(Width, 260);
            Page->UpdateLayoutAndMenus();
            const QList<QWidget *> Panels{Page->pnlSize, Page->pnlNumbering, Page->pnlDate, Page->pnlDuration,
                                          Page->pnlOther};
            for (QWidget *Panel : Panels) {
                SCOPED_TRACE(Panel->objectName().toStdString());
                // No panel may reach past the page's own rectangle.
                EXPECT_TRUE(Page->rect().contains(Panel->geometry()));
                // A panel that was moved down must still get at least its preferred height.
                EXPECT_GE(Panel->height(), Panel->sizeHint().height());
                // Overlap is checked only between panels that share a parent, because geometry()
                // is in parent coordinates.
                for (QWidget *Other : Panels)
                    if (Other != Panel && Other->parentWidget() == Panel->parentWidget()) {
                        EXPECT_FALSE(Panel->geometry().intersects(Other->geometry()))
                            << Other->objectName().toStdString();
                    }
            }
        }
    // Leaves the language German for the tests that follow.
    LanguageManager->SetLanguage(lngDe);
}

} // namespace
