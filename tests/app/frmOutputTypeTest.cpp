/*
 * Tests the output type page. Choosing an export type must set the profile, show or hide the page
 * settings and the design tab, and switch the export settings page. It must also reach the saved
 * file, announce itself in a fixed order and plan one preview. Further tests check the menus, the
 * fallback when Excel is missing, the custom paper size, every spin edit and the orientation,
 * loading a profile, and units and language. The fixture saves the profile into a temporary folder
 * with the white space between elements removed, so tests can search for whole element runs.
 */
#include "frmOutputType.h"

#include "PageTestKit.h"
#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.FastReport.Page.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "frmExport.h"
#include "frmOutput.h"
#include "uSerialization.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class OutputTypePageTest : public PageTest {
protected:
    void TearDown() override
    {
        // The Excel probe is cleared before the base teardown, so a probe set by one test does not
        // reach the next; gtest runs TearDown after failed assertions too.
        TFRExport::SetExcelProbe(nullptr);
        PageTest::TearDown();
    }

    // The current profile as saved on disk, without the white space between elements.
    QString SavedProfile()
    {
        // A fixed name in the fixture's folder, so each call overwrites the last save.
        const QString FileName = Dir.filePath(QStringLiteral("saved.qnlp"));
        // EXPECT, since ASSERT cannot be used in a function returning a value; a failed save is
        // still reported and the test goes on with whatever was read.
        EXPECT_TRUE(Serializer->Save(FileName));
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        // Only white space between a closing and an opening bracket is removed, so "<Set2>\n
        // <Kind>" becomes "<Set2><Kind>" while element text stays as written.
        return QString::fromUtf8(File.readAll())
            .replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    }

    // A report counts as planned when the GenerateReport action state needs an update.
    static bool ReportPlanned() { return ActionStates->GenerateReport.NeedsUpdate(); }

    // Separators appear in the result as "-" items, as the expected lists below show.
    static QStringList Captions(const TPmItemDataList &AItems)
    {
        QStringList Result;
        for (int I = 0; I < AItems.Count(); ++I)
            Result << AItems.Items(I).Caption;
        return Result;
    }

    // The six fields that carry a length unit; spedtVSpace is left out because the test expects it
    // to have no suffix.
    static QList<TZYQSpinEdit *> LengthEdits()
    {
        TFormOutputType *P = FormOutputType;
        return {P->spedtPaperWidth,  P->spedtPaperHeight, P->spedtLeftMargin,
                P->spedtRightMargin, P->spedtTopMargin,   P->spedtBottomMargin};
    }

    // A fresh folder for each test, removed when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(OutputTypePageTest, TheOutputTypeDecidesThePageSettingsTheDesignTabAndTheSettingsShown)
{
    StartPages();
    ASSERT_NE(FormOutputType, nullptr);
    // The output type page must be docked in the output tab, and the export settings inside its
    // settings panel.
    EXPECT_EQ(FormOutputType->parentWidget(), FormOutput->tbsOutPut);
    EXPECT_EQ(FormExport->parentWidget(), FormOutputType->pnlOutputSettings);
    QTabWidget *Tabs = FormOutput->pcSettings;
    const int Design = Tabs->indexOf(FormOutput->tbsDesign);
    // PageSettings is whether pnlPage shows, DesignTab whether the design tab shows, Settings the
    // export page expected current, and Stored the enum name written to the file.
    struct TCase {
        TExportType Type;
        bool PageSettings;
        bool DesignTab;
        QWidget *Settings;
        const char *Stored;
    };
    // The two flags vary independently: expHtml has a design tab but no page settings, while
    // expXml, expXls and expPdf have both.
    const TCase Cases[] = {
        {expCsv, false, false, FormExport->tbsCsv, "expCsv"}, {expPdf, true, true, FormExport->tbsPdf, "expPdf"},
        {expTxt, false, false, FormExport->tbsTxt, "expTxt"}, {expHtml, false, true, FormExport->tbsHtml, "expHtml"},
        {expXml, true, true, FormExport->tbsXml, "expXml"},   {expXls, true, true, FormExport->tbsXls, "expXls"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Stored);
        // chooseItem takes the enum value as the item id, as a pick from the menu would.
        FormOutputType->dbtnOutputType->chooseItem(int(Case.Type));
        EXPECT_EQ(Profile->ExportType(), Case.Type);
        // isVisibleTo(FormOutputType) does not depend on the window being shown, unlike isVisible.
        EXPECT_EQ(FormOutputType->pnlPage->isVisibleTo(FormOutputType), Case.PageSettings);
        EXPECT_EQ(Tabs->isTabVisible(Design), Case.DesignTab);
        EXPECT_EQ(FormExport->pcExport->currentWidget(), Case.Settings);
        // The profile is saved after every choice, to show that each type reaches the file under
        // its own name.
        EXPECT_TRUE(SavedProfile().contains(QStringLiteral("<ExportType>%1</ExportType>").arg(Case.Stored)));
    }
}

TEST_F(OutputTypePageTest, ChoosingATypeWritesAnnouncesItAndThenRequestsOnePreview)
{
    StartPages();
    // The recorder is registered only around the choice, so it holds only messages the choice
    // caused.
    TBusRecorder Sent;
    Messenger->AddReceiver(&Sent);
    FormOutputType->dbtnOutputType->chooseItem(int(expCsv));
    Messenger->RemoveReceiver(&Sent);
    QList<int32_t> Own;
    // Other messages are filtered out, so the comparison below checks only the order of these
    // three: column width, then type, then abort.
    for (int32_t Msg : Sent.Messages)
        if (Msg == msgColumnWidthChanged || Msg == msgExportTypeChanged || Msg == msgAbortReport)
            Own << Msg;
    EXPECT_EQ(Own, QList<int32_t>({msgColumnWidthChanged, msgExportTypeChanged, msgAbortReport}));
    // The choice plans a preview but no filter run.
    EXPECT_TRUE(ActionStates->GenerateReport.NeedsUpdate());
    EXPECT_FALSE(ActionStates->UpdateFilter.NeedsUpdate());
}

TEST_F(OutputTypePageTest, MenusOfferTheTypesWithTheirIconsAndThePapersInCapitals)
{
    StartPages();
    const TPmItemDataList &Types = FormOutputType->dbtnOutputType->Items();
    // German captions in menu order, with two separators grouping PDF, the text formats and the
    // spreadsheet formats.
    EXPECT_EQ(Captions(Types), QStringList({"PDF-Datei", "-", "CSV-Datei", "Textdatei", "-", "XLS-Datei", "HTML-Datei",
                                            "Excel XML-Datei"}));
    // Image index per type: 0 for PDF, 1 for CSV and text, 2 for XLS, HTML and Excel XML.
    const QList<std::pair<TExportType, int>> Images = {{expPdf, 0}, {expCsv, 1},  {expTxt, 1},
                                                       {expXls, 2}, {expHtml, 2}, {expXml, 2}};
    for (const auto &[Type, Image] : Images)
        EXPECT_EQ(Types.GetItemDataById(int(Type))->ImageIndex, Image) << Type;
    // A 36-pixel image list holding exactly the three images those indices use.
    EXPECT_EQ(FormOutputType->imgl36->Width(), 36);
    EXPECT_EQ(FormOutputType->imgl36->Count(), 3);
    EXPECT_FALSE(FormOutputType->imgl36->GetIcon(0).isNull());

    const TPmItemDataList &Papers = FormOutputType->dbtnPaperSize->Items();
    EXPECT_EQ(Captions(Papers), QStringList({"A2", "A3", "A4", "A5", "LETTER", "BENUTZERDEFINIERT"}));
    QList<int> Ids;
    for (int I = 0; I < Papers.Count(); ++I)
        Ids << Papers.Items(I).ID;
    // The ids in menu order; 256 is the custom entry, which the custom paper test chooses to show
    // its size fields.
    EXPECT_EQ(Ids, QList<int>({66, 8, 9, 11, 1, 256}));
    // A4 is the paper shown by default.
    EXPECT_EQ(FormOutputType->dbtnPaperSize->Text(), QStringLiteral("A4"));
}

TEST_F(OutputTypePageTest, WithoutExcelAnXlsProfileShowsExcelXmlAndTheNextWriteStoresIt)
{
    // The probe reports Excel as missing, and it is set before StartPages so the menu is built
    // without the XLS entry.
    TFRExport::SetExcelProbe([] { return false; });
    StartPages();
    ASSERT_FALSE(Settings->FrExport().ExcelInstalled());
    EXPECT_EQ(FormOutputType->dbtnOutputType->Items().GetItemDataById(int(expXls)), nullptr);
    EXPECT_FALSE(Captions(FormOutputType->dbtnOutputType->Items()).contains(QStringLiteral("XLS-Datei")));

    Profile->SetExportType(expXls);
    // A loaded XLS profile is shown as Excel XML, on the button and on the export settings page.
    Messenger->InformReceivers(msgProfileLoaded);
    EXPECT_EQ(FormOutputType->dbtnOutputType->TextId(), int(expXml));
    EXPECT_EQ(FormOutputType->dbtnOutputType->Text(), QStringLiteral("Excel XML-Datei"));
    EXPECT_EQ(FormExport->pcExport->currentWidget(), FormExport->tbsXml);
    // Until the page writes, the profile keeps its type.
    EXPECT_EQ(Profile->ExportType(), expXls);
    // A margin change makes the page write, and that write stores the type shown on the button,
    // expXml.
    FormOutputType->spedtTopMargin->SetValue(15);
    EXPECT_EQ(Profile->ExportType(), expXml);
    EXPECT_TRUE(SavedProfile().contains(QStringLiteral("<ExportType>expXml</ExportType>")));
}

TEST_F(OutputTypePageTest, TheCustomPaperStartsAt130By130AndShowsItsSize)
{
    StartPages();
    TFormOutputType *Page = FormOutputType;
    EXPECT_TRUE(Page->pnlCustomSize->isHidden());
    // 256 is the custom entry; choosing it shows the size fields.
    Page->dbtnPaperSize->chooseItem(256);
    EXPECT_FALSE(Page->pnlCustomSize->isHidden());
    EXPECT_EQ(Page->spedtPaperWidth->Value(), 130);
    EXPECT_EQ(Page->spedtPaperHeight->Value(), 130);
    EXPECT_EQ(Profile->Page().PaperSize(), 256);
    EXPECT_EQ(Profile->Page().PaperWidth(), 130);
    EXPECT_EQ(Profile->Page().PaperHeight(), 130);
    // Choosing a paper plans a preview.
    EXPECT_TRUE(ReportPlanned());
    const QString Saved = SavedProfile();
    for (const char *Element :
         {"<PaperSize>256</PaperSize>", "<PaperWidth>130</PaperWidth>", "<PaperHeight>130</PaperHeight>"})
        EXPECT_TRUE(Saved.contains(QLatin1String(Element))) << Element;

    // The user's own size; nothing below 130 is taken.
    Page->spedtPaperWidth->SetValue(250);
    Page->spedtPaperHeight->SetValue(90);
    EXPECT_EQ(Profile->Page().PaperWidth(), 250);
    EXPECT_EQ(Profile->Page().PaperHeight(), 130);

    // A printer paper brings its own size and hides the fields.
    Page->dbtnPaperSize->chooseItem(11);
    EXPECT_TRUE(Page->pnlCustomSize->isHidden());
    EXPECT_EQ(Profile->Page().PaperSize(), 11);
    // The size comes from the chosen paper, replacing the custom 250 × 130.
    EXPECT_EQ(Profile->Page().PaperWidth(), 560);
    EXPECT_EQ(Profile->Page().PaperHeight(), 794);
}

TEST_F(OutputTypePageTest, EverySpinEditAndTheOrientationWriteThePageAndRequestAPreview)
{
    StartPages();
    TFormOutputType *Page = FormOutputType;
    struct TCase {
        TZYQSpinEdit *Edit;
        // Stored reads back the profile value that the edit in the same case should have written.
        std::function<int()> Stored;
    };
    const TCase Cases[] = {
        {Page->spedtLeftMargin, [] { return Profile->Page().Margins().Left(); }},
        {Page->spedtRightMargin, [] { return Profile->Page().Margins().Right(); }},
        {Page->spedtTopMargin, [] { return Profile->Page().Margins().Top(); }},
        {Page->spedtBottomMargin, [] { return Profile->Page().Margins().Bottom(); }},
        {Page->spedtVSpace, [] { return Profile->VerticalPESpace(); }},
    };
    // The value rises by one per case: left 21, right 22, top 23, bottom 24, spacing 25, so each
    // field is shown to get its own value; the saved file is later checked for 21 and 24.
    int Value = 21;
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Edit->objectName().toStdString());
        // Stamps and recorded messages are cleared so each case counts only what its own edit
        // caused.
        ActionStates->ResetStamps();
        Bus.Messages.clear();
        Case.Edit->SetValue(Value);
        EXPECT_EQ(Case.Stored(), Value);
        EXPECT_TRUE(ReportPlanned());
        // Each edit sends exactly one column-width message and one abort.
        EXPECT_EQ(Bus.Messages.count(msgColumnWidthChanged), 1);
        EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
        ++Value;
    }

    ActionStates->ResetStamps();
    // A real mouse click a few pixels inside the check box.
    QTest::mouseClick(Page->chkLandscape, Qt::LeftButton, {}, QPoint(5, 5));
    // The two check boxes act as a pair: checking landscape unchecks portrait.
    EXPECT_TRUE(Page->chkLandscape->Checked());
    EXPECT_FALSE(Page->chkPortrait->Checked());
    EXPECT_EQ(Profile->Page().Orientation(), poLandscape);
    EXPECT_TRUE(ReportPlanned());
    QTest::mouseClick(Page->chkPortrait, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Profile->Page().Orientation(), poPortrait);
    const QString Saved = SavedProfile();
    EXPECT_TRUE(Saved.contains(QStringLiteral("<Left>21</Left>"))) << Saved.toStdString();
    EXPECT_TRUE(Saved.contains(QStringLiteral("<Bottom>24</Bottom>")));
}

TEST_F(OutputTypePageTest, LoadingAProfileShowsItAndRebuildsThePreviewExactlyOnce)
{
    StartPages();
    // Every field is given a value that differs from the defaults: CSV, landscape, custom paper
    // 300 × 200, margins 17 and spacing 6.
    Profile->SetExportType(expCsv);
    Profile->Page().SetOrientation(poLandscape);
    Profile->Page().SetPaperSize(256);
    Profile->Page().SetPaperWidth(300);
    Profile->Page().SetPaperHeight(200);
    Profile->Page().Margins().SetAllValuesTo(17);
    Profile->SetVerticalPESpace(6);
    const QString FileName = Dir.filePath(QStringLiteral("load.qnlp"));
    ASSERT_TRUE(Serializer->Save(FileName));
    TProfile Defaults;
    // The profile is reset to defaults after saving, so the load has to change every field the
    // page shows.
    Profile->Assign(Defaults);
    // Cleared just before the load, so the counts below come only from the load.
    ActionStates->ResetStamps();
    Bus.Messages.clear();

    ASSERT_TRUE(Serializer->Load(FileName));

    // One abort and one planned preview; a load sends no column-width message, and the type is
    // announced at least once.
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
    EXPECT_TRUE(ReportPlanned());
    EXPECT_EQ(Bus.Messages.count(msgColumnWidthChanged), 0);
    EXPECT_GE(Bus.Messages.count(msgExportTypeChanged), 1);
    TFormOutputType *Page = FormOutputType;
    EXPECT_EQ(Page->dbtnOutputType->TextId(), int(expCsv));
    EXPECT_EQ(FormExport->pcExport->currentWidget(), FormExport->tbsCsv);
    // CSV hides the page settings, even though the paper and margins were loaded.
    EXPECT_FALSE(Page->pnlPage->isVisibleTo(Page));
    EXPECT_TRUE(Page->chkLandscape->Checked());
    EXPECT_FALSE(Page->chkPortrait->Checked());
    EXPECT_EQ(Page->dbtnPaperSize->TextId(), 256);
    EXPECT_FALSE(Page->pnlCustomSize->isHidden());
    // 300 × 200 is taken as loaded, both values being above the 130 floor.
    EXPECT_EQ(Page->spedtPaperWidth->Value(), 300);
    EXPECT_EQ(Page->spedtPaperHeight->Value(), 200);
    for (TZYQSpinEdit *Edit :
         {Page->spedtLeftMargin, Page->spedtRightMargin, Page->spedtTopMargin, Page->spedtBottomMargin})
        EXPECT_EQ(Edit->Value(), 17) << Edit->objectName().toStdString();
    EXPECT_EQ(Page->spedtVSpace->Value(), 6);
}

TEST_F(OutputTypePageTest, LengthFieldsCarryTheUnitAndTheMenusFollowTheLanguage)
{
    StartPages();
    TFormOutputType *Page = FormOutputType;
    // Millimetres are the default unit.
    for (TZYQSpinEdit *Edit : LengthEdits())
        EXPECT_EQ(Edit->Suffix(), QStringLiteral(" mm")) << Edit->objectName().toStdString();
    EXPECT_EQ(Page->spedtVSpace->Suffix(), QString());

    // HTML and the custom paper are chosen so the button texts checked after the language change
    // are ones that get translated.
    Page->dbtnOutputType->chooseItem(int(expHtml));
    Page->dbtnPaperSize->chooseItem(256);
    // The unit is set in the options and then announced; the suffixes must follow.
    Options->SetTypeUnit(typPoint);
    Messenger->InformReceivers(msgTypeUnitChanged);
    for (TZYQSpinEdit *Edit : LengthEdits())
        EXPECT_EQ(Edit->Suffix(), QStringLiteral(" Pkt.")) << Edit->objectName().toStdString();

    // In English the point suffix, the labels, both menus and the button texts change, while the
    // button keeps the HTML id.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    Messenger->InformReceivers(msgLanguageChanged);
    for (TZYQSpinEdit *Edit : LengthEdits())
        EXPECT_EQ(Edit->Suffix(), QStringLiteral(" pt")) << Edit->objectName().toStdString();
    EXPECT_EQ(Page->lblOrientation->text(), QStringLiteral("Orientation:"));
    EXPECT_EQ(Page->lblMargins->text(), QStringLiteral("Margins:"));
    EXPECT_EQ(Page->lblVSpace->text(), QStringLiteral("Vertical spacing:"));
    EXPECT_EQ(Page->dbtnOutputType->TextId(), int(expHtml));
    EXPECT_EQ(Page->dbtnOutputType->Text(), QStringLiteral("HTML file"));
    EXPECT_EQ(Captions(Page->dbtnOutputType->Items()),
              QStringList({"PDF file", "-", "CSV file", "Text file", "-", "XLS file", "HTML file", "Excel XML file"}));
    EXPECT_EQ(Page->dbtnPaperSize->Text(), QStringLiteral("CUSTOM"));

    // Switches back to German so later tests see the German texts.
    LanguageManager->SetLanguage(lngDe);
    Messenger->InformReceivers(msgLanguageChanged);
    EXPECT_EQ(Page->lblOrientation->text(), QStringLiteral("Ausrichtung:"));
    EXPECT_EQ(Page->dbtnPaperSize->Text(), QStringLiteral("BENUTZERDEFINIERT"));
}

} // namespace
