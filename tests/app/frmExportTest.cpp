/*
 * Tests the export pages: the FormExport pager, and the CSV, PDF, HTML, spreadsheet and XML
 * settings pages on it. The fixture starts the pages and offers helpers. SavedSettings writes
 * Settings.xml and returns it with whitespace between tags removed. The Planned checks ask
 * ActionStates whether an action has been scheduled. Quiet resets those stamps and the recorded
 * bus messages. Each test calls Quiet just before the widget change it checks, then compares the
 * stored setting or profile value, the saved XML, and which follow-up work was planned: report,
 * filter or icon renewal, report abort or display change.
 */
#include "frmExport.h"

#include "PageTestKit.h"
#include "QEM.RTL.CSV.h"
#include "QEM.RTL.FastReport.Export.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "frmExportCsv.h"
#include "frmExportHtml.h"
#include "frmExportPdf.h"
#include "frmExportXls.h"
#include "frmExportXml.h"
#include "frmOutputType.h"
#include "uPeInfo.h"
#include "uSerialization.h"
#include "uStartUpSteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

class ExportPagesTest : public PageTest {
protected:
    // Every test starts with the pages already built.
    void SetUp() override { StartPages(); }

    // Settings.xml as the program writes it, without the white space between elements.
    static QString SavedSettings()
    {
        // The settings are saved first, so the file reflects the values in memory.
        SaveSettingsAndOptions();
        QFile File(TSettings::FileName());
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        // Removing the whitespace between elements lets one contains call match nested tags
        // however they are indented.
        return QString::fromUtf8(File.readAll())
            .replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    }

    // NeedsUpdate reports that the action was scheduled since the last ResetStamps.
    static bool ReportPlanned() { return ActionStates->GenerateReport.NeedsUpdate(); }
    static bool FilterPlanned() { return ActionStates->UpdateFilter.NeedsUpdate(); }
    static bool IconsPlanned() { return ActionStates->UpdateFileIcons.NeedsUpdate(); }

    // Clears earlier effects, so a check sees only what the next change caused.
    void Quiet()
    {
        ActionStates->ResetStamps();
        Bus.Messages.clear();
    }

    // These are the profile's layout rows for files and for folders, where icon display and icon
    // size live.
    static TFileInfo *FileRows() { return Profile->PeInfoDict().PeInfoFileInfo(); }
    static TFolderInfo *FolderRows() { return Profile->PeInfoDict().PeInfoFolderInfo(); }
};

TEST_F(ExportPagesTest, EachTypeHasItsPageAndNoTypeChangesNothing)
{
    ASSERT_NE(FormExport, nullptr);
    EXPECT_EQ(FormExport->pcExport->count(), 7);
    const std::pair<TExportType, QWidget *> Cases[] = {
        {expCsv, FormExport->tbsCsv},   {expTxt, FormExport->tbsTxt}, {expXls, FormExport->tbsXls},
        {expHtml, FormExport->tbsHtml}, {expXml, FormExport->tbsXml}, {expPdf, FormExport->tbsPdf},
    };
    for (const auto &[Type, Page] : Cases) {
        FormExport->SetActivePage(Type);
        EXPECT_EQ(FormExport->pcExport->currentWidget(), Page) << Type;
    }
    // With expNone the pager keeps its last page, the PDF one.
    FormExport->SetActivePage(expNone);
    EXPECT_EQ(FormExport->pcExport->currentWidget(), FormExport->tbsPdf);
    // Each settings page sits on its own page of the pager; plain text has none.
    EXPECT_EQ(FormExportCsv->parentWidget(), FormExport->tbsCsv);
    EXPECT_EQ(FormExportPdf->parentWidget(), FormExport->tbsPdf);
    EXPECT_EQ(FormExportXls->parentWidget(), FormExport->tbsXls);
    EXPECT_EQ(FormExportHtml->parentWidget(), FormExport->tbsHtml);
    EXPECT_EQ(FormExportXml->parentWidget(), FormExport->tbsXml);
    // The plain text page has no child widgets because it has no settings.
    EXPECT_TRUE(FormExport->tbsTxt->findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(FormExportPdf->pcPdf->count(), 4);
    EXPECT_EQ(FormExportPdf->pcPdf->currentWidget(), FormExportPdf->tbsSettings);
    QStringList Tabs;
    for (int I = 0; I < FormExportPdf->pcPdf->count(); ++I)
        Tabs << FormExportPdf->pcPdf->tabText(I);
    // The tab captions are in German, the language active during tests.
    EXPECT_EQ(Tabs, QStringList({"Einstellungen", "Beschreibung", "Seitenanzeige", "Erweitert"}));
}

TEST_F(ExportPagesTest, CsvDelimiterAndQuotesReachSettingsXmlWithoutAPreview)
{
    TFormExportCsv *Page = FormExportCsv;
    QStringList Menu;
    for (int I = 0; I < Page->dbtnDelim->Items().Count(); ++I)
        Menu << QString::number(Page->dbtnDelim->Items().Items(I).ID) + QLatin1Char('=') +
                    Page->dbtnDelim->Items().Items(I).Caption;
    // Each menu item's ID is used as the delimiter type, so chooseItem(cdtComma) picks item 1.
    EXPECT_EQ(Menu, QStringList({"1=Komma", "2=Tab", "3=Doppelpunkt", "4=Semikolon", "5=Benutzerdefiniert"}));
    Quiet();

    Page->dbtnDelim->chooseItem(cdtComma);
    // The custom delimiter field is shown only for cdtOther.
    EXPECT_TRUE(Page->edtDelim->isHidden());
    Page->dbtnDelim->chooseItem(cdtSemicolon);
    EXPECT_EQ(Settings->FrExport().CSVInfo().DelimType(), cdtSemicolon);
    EXPECT_TRUE(SavedSettings().contains(QStringLiteral("<CSV><DelimType>cdtSemicolon</DelimType>")));

    Page->dbtnDelim->chooseItem(cdtOther);
    EXPECT_FALSE(Page->edtDelim->isHidden());
    Page->edtDelim->SetText(QStringLiteral("#"));
    Page->chkForcedQuotes->setChecked(true);
    const TCSVInfo &Info = Settings->FrExport().CSVInfo();
    EXPECT_EQ(Info.DelimType(), cdtOther);
    EXPECT_EQ(Info.Delimiter(), QStringLiteral("#"));
    EXPECT_TRUE(Info.ForcedQuotes());
    const QString Saved = SavedSettings();
    EXPECT_TRUE(Saved.contains(QStringLiteral("<DelimType>cdtOther</DelimType><Delimiter>#</Delimiter>"
                                              "<ForcedQuotes>True</ForcedQuotes>")))
        << Saved.toStdString();

    // CSV options neither rebuild the preview nor abort a running report.
    EXPECT_FALSE(ReportPlanned());
    EXPECT_FALSE(Bus.Messages.contains(msgAbortReport));

    // The menu speaks the new language and keeps the choice.
    LanguageManager->Load(QStringLiteral(QUILLON_BINARY_DIR "/languages.xml"));
    LanguageManager->SetLanguage(lngEn);
    Messenger->InformReceivers(msgLanguageChanged);
    // After retranslation the menu still shows cdtOther as chosen.
    EXPECT_EQ(Page->dbtnDelim->TextId(), int(cdtOther));
    EXPECT_EQ(Page->dbtnDelim->Items().GetText(cdtSemicolon), QStringLiteral("Semicolon"));
    EXPECT_EQ(Page->chkForcedQuotes->text(), QStringLiteral("Always use quotation marks"));
    LanguageManager->SetLanguage(lngDe);

    // Shown again, the page reads what the settings hold.
    Settings->FrExport().CSVInfo().SetDelimType(cdtTab);
    // ReadValues refreshes the page from the settings, which here were changed outside the page.
    Page->ReadValues();
    EXPECT_EQ(Page->dbtnDelim->TextId(), int(cdtTab));
    EXPECT_TRUE(Page->edtDelim->isHidden());
    EXPECT_EQ(Settings->FrExport().CSVInfo().DelimType(), cdtTab);
}

TEST_F(ExportPagesTest, PdfIndentAndSpacingAreZeroWhileSwitchedOffAndKeepTheirNumber)
{
    TFormExportPdf *Page = FormExportPdf;
    struct TCase {
        QCheckBox *Box;
        TZYQSpinEdit *Edit;
        std::function<int()> Stored;
        const char *Element;
    };
    // Both cases follow one rule: a checkbox switches the value on, and a spin edit holds the
    // number.
    const TCase Cases[] = {
        {Page->chkIndentFolderContent, Page->spedtIndent, [] { return Profile->Indent(); }, "Indent"},
        {Page->chkVSpaceBetweenFolders, Page->spedtVSpaceBetweenFolders, [] { return Profile->VSpaceBetweenFolders(); },
         "VSpaceBetweenFolders"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Element);
        Case.Box->setChecked(true);
        Case.Edit->SetValue(5);
        // While the box is on, the profile stores the edit's number.
        EXPECT_EQ(Case.Stored(), 5);
        Quiet();
        Case.Box->setChecked(false);
        // Switched off, the profile stores 0 but the edit keeps 5 and is disabled, so switching on
        // again brings back 5.
        EXPECT_EQ(Case.Stored(), 0);
        EXPECT_EQ(Case.Edit->Value(), 5);
        EXPECT_FALSE(Case.Edit->isEnabled());
        // Switching off plans both a filter update and a report, and posts exactly one report
        // abort.
        EXPECT_TRUE(FilterPlanned());
        EXPECT_TRUE(ReportPlanned());
        EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
        Case.Box->setChecked(true);
        EXPECT_EQ(Case.Stored(), 5);
        Case.Box->setChecked(false);
        // Read back from the profile, the switch is off and the number stays.
        Page->ReadValues();
        EXPECT_FALSE(Case.Box->isChecked());
        EXPECT_EQ(Case.Edit->Value(), 5);
    }
    // The profile is written to a temporary file through Serializer to check that the restored 5
    // is saved.
    const QString FileName = QDir::temp().filePath(QStringLiteral("indent.qnlp"));
    Page->chkIndentFolderContent->setChecked(true);
    ASSERT_TRUE(Serializer->Save(FileName));
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Saved =
        QString::fromUtf8(File.readAll()).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    EXPECT_TRUE(Saved.contains(QStringLiteral("<Indent>5</Indent>"))) << Saved.toStdString();
    File.remove();
}

TEST_F(ExportPagesTest, PdfDescriptionViewerAndCompressionOnlyShapeTheFile)
{
    TFormExportPdf *Page = FormExportPdf;
    Quiet();
    Page->edtTitle->SetText(QStringLiteral("Inventar"));
    Page->edtCreator->SetText(QStringLiteral("Ada"));
    Page->edtSubject->SetText(QStringLiteral("Fotos"));
    Page->edtKeywords->SetText(QStringLiteral("Urlaub"));
    Page->chkFitWindow->setChecked(true);
    Page->chkHideToolbar->setChecked(true);
    Page->chkCompressed->setChecked(false);
    // Description, viewer and compression settings plan no work and post no message.
    EXPECT_FALSE(ReportPlanned());
    EXPECT_FALSE(FilterPlanned());
    EXPECT_TRUE(Bus.Messages.isEmpty());
    const TPdfInfo &Info = Settings->FrExport().PdfInfo();
    EXPECT_EQ(Info.Description().Title, QStringLiteral("Inventar"));
    EXPECT_EQ(Info.Description().Creator, QStringLiteral("Ada"));
    EXPECT_EQ(Info.Description().Subject, QStringLiteral("Fotos"));
    EXPECT_EQ(Info.Description().Keywords, QStringLiteral("Urlaub"));
    EXPECT_TRUE(Info.Display().FitWindow);
    EXPECT_TRUE(Info.Display().HideToolbar);
    EXPECT_FALSE(Info.Display().CenterWindow);
    const QString Saved = SavedSettings();
    // Compression is stored under OtherSettings.
    EXPECT_TRUE(Saved.contains(QStringLiteral("<OtherSettings><Compressed>False</Compressed></OtherSettings>")))
        << Saved.toStdString();
    EXPECT_TRUE(Saved.contains(QStringLiteral("<Title>Inventar</Title>")));
    EXPECT_TRUE(Saved.contains(QStringLiteral("<FitWindow>True</FitWindow>")));
}

TEST_F(ExportPagesTest, ALayoutChangeRenewsIconsOrFolderRowsOnlyWhenTheirSizeChangedElsewhere)
{
    // The same checks run for the icon box on the PDF page and on the HTML page.
    for (auto *Icon : {FormExportPdf->chkShowIcon, FormExportHtml->chkShowIcon}) {
        SCOPED_TRACE(Icon->parent()->objectName().toStdString());
        // Sent before each round, as when the export type changes, so the page starts from the
        // current profile values.
        Messenger->InformReceivers(msgExportTypeChanged);
        Quiet();
        Icon->setChecked(!Icon->isChecked());
        // One box sets ShowIcon for both the file rows and the folder rows.
        EXPECT_EQ(FileRows()->ShowIcon(), Icon->isChecked());
        EXPECT_EQ(FolderRows()->ShowIcon(), Icon->isChecked());
        // With icon sizes unchanged, toggling plans a filter update and one abort, but no icon
        // renewal.
        EXPECT_FALSE(IconsPlanned());
        EXPECT_FALSE(Bus.Messages.contains(msgDisplayChanged));
        EXPECT_TRUE(FilterPlanned());
        EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);

        // The design page changes the file rows' icon size: the next change renews the icons, once.
        FileRows()->SetIconSize(FileRows()->IconSize() + 10);
        Quiet();
        Icon->setChecked(!Icon->isChecked());
        EXPECT_TRUE(IconsPlanned());
        EXPECT_FALSE(Bus.Messages.contains(msgDisplayChanged));
        Quiet();
        Icon->setChecked(!Icon->isChecked());
        // The second toggle renews nothing, so the renewal happens once per size change.
        EXPECT_FALSE(IconsPlanned());

        // The folder rows' size: the folder rows are told instead.
        FolderRows()->SetIconSize(FolderRows()->IconSize() + 10);
        Quiet();
        Icon->setChecked(!Icon->isChecked());
        EXPECT_FALSE(IconsPlanned());
        EXPECT_EQ(Bus.Messages.count(msgDisplayChanged), 1);
    }
}

TEST_F(ExportPagesTest, HtmlCenteredIsSavedAndRebuildsOnceAndPdfReadsWhatHtmlChanged)
{
    // HTML is chosen through the output type button, as a user would.
    FormOutputType->dbtnOutputType->chooseItem(int(expHtml));
    TFormExportHtml *Page = FormExportHtml;
    Quiet();
    Page->chkCentered->setChecked(true);
    EXPECT_TRUE(Settings->FrExport().HTMLInfo().Centered);
    // Centering aborts the running report once and plans a new one.
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
    EXPECT_TRUE(ReportPlanned());
    EXPECT_TRUE(SavedSettings().contains(QStringLiteral("<HTML><Centered>True</Centered>")));
    Quiet();
    Page->chkExportStyles->setChecked(false);
    EXPECT_FALSE(Settings->FrExport().HTMLInfo().ExportStyles);
    EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);

    // Layout values changed on the HTML page (and elsewhere) show on the PDF page once PDF is chosen.
    ASSERT_FALSE(FormExportPdf->chkShowIcon->isChecked());
    Page->chkShowIcon->setChecked(true);
    Page->chkVSpaceBetweenFolders->setChecked(true);
    Page->spedtVSpaceBetweenFolders->SetValue(7);
    Profile->SetIndent(3);
    // Choosing PDF makes its page show the shared profile values, including the indent 3 set
    // directly on the profile.
    FormOutputType->dbtnOutputType->chooseItem(int(expPdf));
    EXPECT_TRUE(FormExportPdf->chkShowIcon->isChecked());
    EXPECT_TRUE(FormExportPdf->chkVSpaceBetweenFolders->isChecked());
    EXPECT_EQ(FormExportPdf->spedtVSpaceBetweenFolders->Value(), 7);
    EXPECT_TRUE(FormExportPdf->chkIndentFolderContent->isChecked());
    EXPECT_EQ(FormExportPdf->spedtIndent->Value(), 3);
}

TEST_F(ExportPagesTest, SpreadsheetStylesAreWrittenAndRebuildThePreview)
{
    // On the spreadsheet page, grid lines and page breaks are hidden, and only styles is offered.
    EXPECT_TRUE(FormExportXls->chkGridLines->isHidden());
    EXPECT_TRUE(FormExportXls->chkPageBreaks->isHidden());
    EXPECT_FALSE(FormExportXls->chkExportStyles->isHidden());
    struct TCase {
        QCheckBox *Box;
        std::function<bool()> Stored;
        const char *Element;
    };
    const TCase Cases[] = {
        {FormExportXls->chkExportStyles, [] { return Settings->FrExport().XLSInfo().ExportStyles; },
         "<XLS><ExportStyles>False</ExportStyles>"},
        {FormExportXml->chkExportStyles, [] { return Settings->FrExport().XMLInfo().ExportStyles; },
         "<XML><ExportStyles>False</ExportStyles>"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Element);
        // Styles export is on at the start, so unchecking it writes False.
        EXPECT_TRUE(Case.Box->isChecked());
        Quiet();
        Case.Box->setChecked(false);
        EXPECT_FALSE(Case.Stored());
        // Turning styles off rebuilds the preview and aborts the current report once.
        EXPECT_TRUE(ReportPlanned());
        EXPECT_EQ(Bus.Messages.count(msgAbortReport), 1);
        EXPECT_TRUE(SavedSettings().contains(QLatin1String(Case.Element)));
    }
}

} // namespace
