#include "frmLayoutPageElements.h"

#include "AppTestFixture.h"
#include "QEM.RTL.Translation.h"
#include "ZyqEdit.h"
#include "uOtherSettings.h"
#include "uProfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QVariantList>

#include <functional>

namespace {

class LayoutPageElementsTest : public AppTest {
protected:
    void SetUp() override
    {
        Start();
        // An assertion in SetUp ends the test before Page is used as null.
        ASSERT_NE(FormLayoutPageElements, nullptr);
        Page = FormLayoutPageElements;
    }

    // The 23 profile values the page edits, in the page's order.
    static QVariantList ProfileValues()
    {
        const TPeInfoDict &D = Profile->PeInfoDict();
        const TOtherSettings &O = Profile->OtherSettings();
        // The order must match Controls() entry for entry; comparing whole lists then catches any
        // control that also writes a neighbouring value.
        return {D.PeInfoTitle()->Checked(),
                D.PeInfoHeader()->Checked(),
                D.PeInfoFooter()->Checked(),
                D.PeInfoColumnHeader()->Checked(),
                D.PeInfoFolderSummary()->Checked(),
                D.PeInfoFileInfo()->Checked(),
                D.PeInfoFolderInfo()->Checked(),
                D.PeInfoTitle()->HeadLine(),
                D.PeInfoTitle()->Prefix(),
                D.PeInfoTitle()->ShowDate(),
                D.PeInfoTitle()->ShowSummary(),
                D.PeInfoHeader()->HeaderText(),
                D.PeInfoHeader()->PrintOnFirstPage(),
                D.PeInfoFooter()->FooterText(),
                D.PeInfoFooter()->ShowPageCount(),
                D.PeInfoFolderInfo()->ShowFileCount(),
                D.PeInfoFolderInfo()->ShowEmptyLines(),
                O.ShowTrailingPathDelim(),
                O.ShowPathInclComputername(),
                D.PeInfoFolderInfo()->TotalSizeIncludesSubFolders(),
                D.PeInfoFileInfo()->ShowEmptyLines(),
                D.PeInfoFileInfo()->RemoveDuplicates(),
                D.PeInfoNumbering()->SeparatNumbering()};
    }

    // Every entry that is not a QCheckBox is cast to TZYQEdit by the first test, so only those two
    // kinds may be listed.
    QList<QWidget *> Controls() const
    {
        TFormLayoutPageElements *P = Page;
        return {P->chkOutputTitle,
                P->chkOutputHeader,
                P->chkOutputFooter,
                P->chkOutputColumnHead,
                P->chkOutputSummary,
                P->chkOutputFileInfo,
                P->chkOutputFolderInfo,
                P->edtHeadLine,
                P->edtTitlePrefix,
                P->chkShowDate,
                P->chkShowTitleSummary,
                P->edtHeader,
                P->chkPrintOnFirstPage,
                P->edtFooter,
                P->chkShowPageCount,
                P->chkShowFileCount,
                P->chkShowEmptyFolderLines,
                P->chkShowTrailingPathDelim,
                P->chkShowPathInclComputername,
                P->chkTotalSizeIncludesSubFolders,
                P->chkShowEmptyFileLines,
                P->chkRemoveDuplicates,
                P->chkSeparatNumbering};
    }

    TFormLayoutPageElements *Page = nullptr;
};

TEST_F(LayoutPageElementsTest, EachControlChangesExactlyItsValueAndRequestsFilterAndReport)
{
    const QList<QWidget *> All = Controls();
    // Keeps the two lists in step; a value added to only one of them fails here.
    ASSERT_EQ(All.size(), 23);
    for (int I = 0; I < All.size(); ++I) {
        SCOPED_TRACE(All[I]->objectName().toStdString());
        // The snapshot and the plan counters are taken fresh for each control, so every step is
        // judged on its own change.
        const QVariantList Before = ProfileValues();
        const int64_t FilterBefore = ActionStates->UpdateFilter.Planned();
        const int64_t ReportBefore = ActionStates->GenerateReport.Planned();
        Bus.Messages.clear();
        QVariant Expected;
        if (auto *Box = qobject_cast<QCheckBox *>(All[I])) {
            // The expected value is the inverse of the current state, read before the click, so
            // the test works from any starting value.
            Expected = !Box->isChecked();
            Box->click();
        } else {
            auto *Edit = static_cast<TZYQEdit *>(All[I]);
            // Select-all first, so the typed text replaces the old value and the result is exactly
            // "Inventar".
            Edit->Edit()->selectAll();
            QTest::keyClicks(Edit->Edit(), QStringLiteral("Inventar"));
            Expected = QStringLiteral("Inventar");
        }
        QVariantList After = ProfileValues();
        EXPECT_EQ(After[I], Expected);
        QVariantList Want = Before;
        Want[I] = Expected;
        EXPECT_EQ(After, Want);
        // Planned() is compared as a growing counter, so any new plan made during this step
        // counts.
        EXPECT_GT(ActionStates->UpdateFilter.Planned(), FilterBefore);
        EXPECT_GT(ActionStates->GenerateReport.Planned(), ReportBefore);
        EXPECT_TRUE(Bus.Messages.contains(msgAbortReport));
    }
}

TEST_F(LayoutPageElementsTest, TypingInTheHeadlineStoresEveryKeystroke)
{
    Page->edtHeadLine->Edit()->selectAll();
    // Empties the edit first; the bus is cleared only afterwards, so the deletion's own messages
    // are not counted.
    QTest::keyClick(Page->edtHeadLine->Edit(), Qt::Key_Delete);
    Bus.Messages.clear();
    QTest::keyClicks(Page->edtHeadLine->Edit(), QStringLiteral("Inv"));
    EXPECT_EQ(Profile->PeInfoDict().PeInfoTitle()->HeadLine(), QStringLiteral("Inv"));
    // Three keystrokes give three stored states and three report aborts, one per key.
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 3);
}

TEST_F(LayoutPageElementsTest, ALoadedProfileFillsTheControlsWithoutPlanningAnything)
{
    TPeInfoDict &D = Profile->PeInfoDict();
    // The values are set on the profile directly, so no control has seen them yet.
    D.PeInfoTitle()->SetHeadLine(QStringLiteral("Inventar"));
    D.PeInfoTitle()->SetChecked(false);
    D.PeInfoFooter()->SetFooterText(QStringLiteral("Seite"));
    D.PeInfoFileInfo()->SetRemoveDuplicates(true);
    D.PeInfoNumbering()->SetSeparatNumbering(false);
    Profile->OtherSettings().SetShowTrailingPathDelim(true);
    const QVariantList Loaded = ProfileValues();
    const int64_t FilterBefore = ActionStates->UpdateFilter.Planned();
    Bus.Messages.clear();

    // To this page alone first: the filter pages answer a load with a filter run of their own.
    Page->OnMessage(TMsgInfo{msgProfileLoaded, {}});

    EXPECT_EQ(Page->edtHeadLine->Text(), QStringLiteral("Inventar"));
    EXPECT_FALSE(Page->chkOutputTitle->isChecked());
    EXPECT_EQ(Page->edtFooter->Text(), QStringLiteral("Seite"));
    EXPECT_TRUE(Page->chkRemoveDuplicates->isChecked());
    EXPECT_FALSE(Page->chkSeparatNumbering->isChecked());
    EXPECT_TRUE(Page->chkShowTrailingPathDelim->isChecked());
    // Filling the controls must not write back into the profile, which would change it or plan a
    // run.
    EXPECT_EQ(ProfileValues(), Loaded);
    EXPECT_EQ(ActionStates->UpdateFilter.Planned(), FilterBefore);
    EXPECT_TRUE(Bus.Messages.isEmpty());
    // A loaded profile gets one new preview, through the output type; this page asks for none of its own.
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_EQ(ProfileValues(), Loaded);
    // After the broadcast, exactly one report abort is seen on the bus.
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
}

TEST_F(LayoutPageElementsTest, CsvAndTextDisableHeaderAndFooterButKeepTheirTexts)
{
    const QList<QWidget *> HeaderFooter = {Page->edtHeader, Page->chkPrintOnFirstPage, Page->edtFooter,
                                           Page->chkShowPageCount};
    Profile->PeInfoDict().PeInfoHeader()->SetHeaderText(QStringLiteral("Kopf"));
    // The load broadcast makes edtHeader show "Kopf" before the export types are switched.
    Messenger->InformReceivers(msgProfileLoaded);
    struct TCase {
        TExportType Type;
        bool Enabled;
    };
    for (const TCase &C :
         {TCase{expCsv, false}, TCase{expPdf, true}, TCase{expTxt, false}, TCase{expXls, true}, TCase{expHtml, true}}) {
        SCOPED_TRACE(int(C.Type));
        Profile->SetExportType(C.Type);
        Messenger->InformReceivers(msgExportTypeChanged);
        for (QWidget *W : HeaderFooter)
            EXPECT_EQ(W->isEnabled(), C.Enabled) << W->objectName().toStdString();
        // Only the editors are disabled; the output switches for header and footer stay usable.
        EXPECT_TRUE(Page->chkOutputHeader->isEnabled());
        EXPECT_TRUE(Page->chkOutputFooter->isEnabled());
        EXPECT_EQ(Page->edtHeader->Text(), QStringLiteral("Kopf"));
        // Disabling must keep the text both in the edit and in the profile.
        EXPECT_EQ(Profile->PeInfoDict().PeInfoHeader()->HeaderText(), QStringLiteral("Kopf"));
    }
    // A profile loaded with CSV disables them as well.
    Profile->SetExportType(expCsv);
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_FALSE(Page->edtFooter->isEnabled());
}

TEST_F(LayoutPageElementsTest, CaptionsFollowTheLanguage)
{
    // The language file is read from the build directory before switching to English.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    EXPECT_EQ(Page->lblOutput->text(), QStringLiteral("Show:"));
    EXPECT_EQ(Page->chkOutputFolderInfo->text(), QStringLiteral("Folder rows"));
    EXPECT_EQ(Page->chkSeparatNumbering->text(), QStringLiteral("Restart file numbering for each folder"));
    // The headline edit keeps the profile's text and is not replaced by a translation.
    EXPECT_EQ(Page->edtHeadLine->Text(), Profile->PeInfoDict().PeInfoTitle()->HeadLine());
    LanguageManager->SetLanguage(lngDe);
    EXPECT_EQ(Page->lblOutput->text(), QStringLiteral("Ausgeben:"));
}

} // namespace
