/*
 * Tests the options dialog through the shared page test kit. Each test starts the pages, drives
 * the dialog's widgets and actions, then checks the options file, the in-memory options, the
 * messages collected on the bus and the message boxes recorded. The fixture hands every test the
 * single options form. On teardown it hides the form and resets the language to German, so a
 * switch made by one test does not carry into the next. Dialogs opened modally are driven by
 * zero-delay timers, which fire inside the dialog's own event loop and close it so the opening
 * call can return.
 */
#include "frmOptions.h"

#include "ZYQDropDownButton.h"
#include "frmAbout.h"
#include "frmBatchScriptGenerator.h"
#include "frmHeader.h"

#include "PageTestKit.h"
#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.Strings.EncdDecd.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "uColumns.h"
#include "uPageServices.h"
#include "uProfile.h"
#include "uUser.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

class OptionsDialogTest : public PageTest {
protected:
    // The ASSERT stops the test here if the form was not created, so no test body touches a null
    // Dialog.
    void SetUp() override
    {
        StartPages();
        ASSERT_NE(FormOptions, nullptr);
        Dialog = FormOptions;
    }
    void TearDown() override
    {
        // Hidden before the base teardown runs, so a test that failed midway leaves no dialog
        // open.
        Dialog->hide();
        LanguageManager->SetLanguage(lngDe);
        PageTest::TearDown();
    }

    static QString StoredOptions()
    {
        // If the file cannot be opened this yields an empty string: contains checks then fail, and
        // two failed reads compare equal.
        QFile File(TOptions::FileName());
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }
    // Counts how often a message id was sent on the bus during the current test.
    int Count(int32_t AMsg) const { return int(Bus.Messages.count(AMsg)); }

    TFormOptions *Dialog = nullptr;
};

TEST_F(OptionsDialogTest, OnlyTheUnitConvertsWidthsAndMarginsAndSendsTheUnitMessageAlone)
{
    ASSERT_GT(Profile->Columns().Count(), 0);
    // The width is set in the starting unit, the one the later test returns to with typMillimeter.
    // After the switch to points it must read the rounded conversion.
    Profile->Columns().Items(0)->SetWidth(20);
    Dialog->show();
    Dialog->dbtnTypeUnits->chooseItem(typPoint);
    // Only the unit changed: "Übernehmen" stays off; "OK" stores it all the same.
    EXPECT_FALSE(Dialog->acSave->isEnabled());
    Dialog->btnOkClick();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(StoredOptions().contains(QLatin1String("<TypeUnit>typPoint</TypeUnit>")));
    // The unit switch is announced by its own message only. No general options message is sent and
    // no filter refresh is requested.
    EXPECT_EQ(Count(msgTypeUnitChanged), 1);
    EXPECT_EQ(Count(msgOptionsChanged), 0);
    EXPECT_EQ(Count(msgLanguageChanged), 0);
    EXPECT_FALSE(ActionStates->UpdateFilter.NeedsUpdate());
    // 20 mm = 56.69 pt, 10 mm = 28.35 pt.
    EXPECT_EQ(Profile->Columns().Items(0)->Width(), 57);
    EXPECT_EQ(Profile->Page().Margins().Left(), 28);
    EXPECT_EQ(Profile->Page().Margins().Bottom(), 28);
    // Converting units asks the user nothing.
    EXPECT_TRUE(Boxes.Asked.isEmpty());
}

TEST_F(OptionsDialogTest, ApplyThenOkSendsTheMessagesOnce)
{
    Dialog->show();
    // Opens the exclusion page before its widgets are edited, as a user would.
    Dialog->pcOptions->setCurrentWidget(Dialog->tbsExclusion);
    Dialog->chkExclNames->setChecked(true);
    Dialog->memoNames->setPlainText(QStringLiteral("tmp"));
    EXPECT_TRUE(Dialog->acSave->isEnabled());
    // Apply stores the options and disables itself. OK afterwards must not send the options
    // message a second time.
    Dialog->acSave->trigger();
    EXPECT_FALSE(Dialog->acSave->isEnabled());
    Dialog->btnOkClick();
    EXPECT_EQ(Count(msgOptionsChanged), 1);
    EXPECT_EQ(Count(msgTypeUnitChanged), 0);
    EXPECT_TRUE(ActionStates->UpdateFilter.NeedsUpdate());
    EXPECT_TRUE(Options->ActiveExcls().Contains(aexNames));
    EXPECT_FALSE(Options->ActiveExcls().Contains(aexPaths));
    // The options and the file both hold the encoded form of the memo text, not the plain text.
    EXPECT_EQ(Options->ExclNames(), QStringLiteral("dG1w"));
    const QString Stored = StoredOptions();
    EXPECT_TRUE(Stored.contains(QLatin1String("<ExclNames>dG1w</ExclNames>"))) << Stored.toStdString();
    EXPECT_TRUE(Stored.contains(QLatin1String("<ActiveExcls>aexNames</ActiveExcls>"))) << Stored.toStdString();
}

TEST_F(OptionsDialogTest, EnglishIsStoredSwitchedToAndAnnouncedOnce)
{
    // Loads the translations so the restart notice can be checked in English.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    Dialog->show();
    Dialog->dbtnLanguages->chooseItem(lngEn);
    EXPECT_TRUE(Dialog->acSave->isEnabled());
    Dialog->acSave->trigger();
    Dialog->btnOkClick();
    EXPECT_EQ(Options->LanguageType(), lngEn);
    EXPECT_TRUE(Options->LanguageChosen());
    EXPECT_EQ(LanguageManager->Language(), lngEn);
    EXPECT_EQ(Count(msgLanguageChanged), 1);
    EXPECT_EQ(Count(msgOptionsChanged), 0);
    // Switching the language shows exactly one information box, with the English text.
    ASSERT_EQ(Boxes.Asked.size(), 1);
    EXPECT_EQ(Boxes.Asked.first().Text, QStringLiteral("Changing the language requires a restart of the program!"));
    EXPECT_EQ(Boxes.Asked.first().DlgType, mtInformation);
    const QString Stored = StoredOptions();
    EXPECT_TRUE(Stored.contains(QLatin1String("<LanguageType>lngEn</LanguageType>")));
    EXPECT_TRUE(Stored.contains(QLatin1String("<LanguageChosen>True</LanguageChosen>")));
    // The owner-file switch is in force for this run only: Options.xml never holds it.
    EXPECT_FALSE(Stored.contains(QLatin1String("ReadOwnerFiles")));
}

TEST_F(OptionsDialogTest, ShowingReplacesUnsavedChangesByTheStoredOptionsAndOnlySomeChangesEnableApply)
{
    // Builds a stored baseline: two paths joined by CRLF, path exclusion on and owner files on.
    Options->SetExclPaths(EncodeBase64(QStringLiteral("/a\r\n/b")));
    Options->SetActiveExcls({aexPaths});
    Options->SetReadOwnerFiles(true);
    ASSERT_TRUE(Options->Save());
    // Changed in memory only, then the dialog opens.
    Options->SetExclPaths(EncodeBase64(QStringLiteral("/elsewhere")));
    Options->SetOpenAfterExport(false);
    // Showing the dialog reloads from the file, so the in-memory path and export changes are
    // dropped.
    Dialog->show();
    // Stored CRLF line breaks appear as plain newlines in the memo.
    EXPECT_EQ(Dialog->memoPaths->toPlainText(), QStringLiteral("/a\n/b"));
    EXPECT_TRUE(Dialog->chkExclPaths->isChecked());
    EXPECT_TRUE(Dialog->chkOpenAfterExport->isChecked());
    // Not stored: the switch shows what this run holds.
    EXPECT_TRUE(Dialog->chkReadOwnerFiles->isChecked());
    // Lines as they were stored count as unchanged.
    EXPECT_FALSE(Dialog->OptionsChanged());
    EXPECT_FALSE(Dialog->acSave->isEnabled());

    // Each case makes one change, checks whether Apply turns on, then undoes it and checks that
    // Apply turns off again. This shows that Apply follows the difference from the stored state,
    // not the mere fact that an edit was made. The owner-file switch and the unit never turn Apply
    // on.
    const struct {
        const char *Change;
        std::function<void()> Do, Undo;
        bool Enables;
    } Cases[] = {
        {"owner files", [&] { Dialog->chkReadOwnerFiles->setChecked(false); },
         [&] { Dialog->chkReadOwnerFiles->setChecked(true); }, false},
        {"unit", [&] { Dialog->dbtnTypeUnits->chooseItem(typPoint); },
         [&] { Dialog->dbtnTypeUnits->chooseItem(typMillimeter); }, false},
        {"update check", [&] { Dialog->chkCheckForUpdates->toggle(); }, [&] { Dialog->chkCheckForUpdates->toggle(); },
         true},
        {"metadata", [&] { Dialog->chkReadMetadata->toggle(); }, [&] { Dialog->chkReadMetadata->toggle(); }, true},
        {"open after export", [&] { Dialog->chkOpenAfterExport->toggle(); },
         [&] { Dialog->chkOpenAfterExport->toggle(); }, true},
        {"extensions box", [&] { Dialog->chkExclExts->toggle(); }, [&] { Dialog->chkExclExts->toggle(); }, true},
        {"paths memo", [&] { Dialog->memoPaths->appendPlainText(QStringLiteral("/c")); },
         [&] { Dialog->memoPaths->setPlainText(QStringLiteral("/a\n/b")); }, true},
    };
    for (const auto &C : Cases) {
        C.Do();
        EXPECT_EQ(Dialog->acSave->isEnabled(), C.Enables) << C.Change;
        C.Undo();
        EXPECT_FALSE(Dialog->acSave->isEnabled()) << C.Change;
    }
}

TEST_F(OptionsDialogTest, ShowOptionsOpensOnTheGivenPageAndAbortStoresNothing)
{
    const QString Before = StoredOptions();
    int ShownPage = -1;
    // ShowOptions runs modally, so this callback runs while the dialog is open. It records the
    // page, checks a box and then aborts.
    QTimer::singleShot(0, [&] {
        ShownPage = Dialog->pcOptions->currentIndex();
        Dialog->chkExclNames->setChecked(true);
        Dialog->btnAbortClick();
    });
    ShowOptions(2);
    EXPECT_EQ(ShownPage, 2);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(StoredOptions(), Before);
    // Aborting leaves the in-memory options untouched as well as the file.
    EXPECT_FALSE(Options->ActiveExcls().Contains(aexNames));
    EXPECT_TRUE(Bus.Messages.isEmpty());
    // -1 keeps the page shown last.
    QTimer::singleShot(0, [&] {
        ShownPage = Dialog->pcOptions->currentIndex();
        Dialog->btnAbortClick();
    });
    ShowOptions(-1);
    EXPECT_EQ(ShownPage, 2);
}

TEST_F(OptionsDialogTest, TheHeadersMainMenuOpensTheThreeDialogs)
{
    ASSERT_NE(FormHeader, nullptr);
    const struct {
        int Item;
        QDialog *Dialog;
    } Cases[] = {{TFormHeader::mmOptions, FormOptions},
                 {TFormHeader::mmAbout, FormAbout},
                 {TFormHeader::mmBatchScript, FormBatchScriptGenerator}};
    // Each main menu item must open its dialog modally. The timer rejects the dialog so chooseItem
    // returns and the loop can go on.
    for (const auto &C : Cases) {
        bool Shown = false;
        QTimer::singleShot(0, [&] {
            Shown = C.Dialog->isVisible() && C.Dialog->isModal();
            C.Dialog->reject();
        });
        FormHeader->dbtnMainMenu->chooseItem(C.Item);
        EXPECT_TRUE(Shown) << C.Dialog->objectName().toStdString();
        EXPECT_FALSE(C.Dialog->isVisible());
    }
}

} // namespace
