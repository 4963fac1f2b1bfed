/*
 * Binds the PDF export settings to four tabs: report layout (icons, indentation, folder spacing),
 * document description, viewer display options and compression. The layout controls go through
 * FLayout, as on the HTML page. Their changes go through VisibleValuesChanged, which also calls
 * FOldIconSizes.LayoutChanged; all other changes go through ValuesChanged, which only writes.
 * ReadValues loads everything while FLoading is set: on construction, on show and on
 * msgExportTypeChanged.
 */
#include "frmExportPdf.h"

#include "QEM.RTL.FastReport.Export.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "frmOutput.h"
#include "private/PageWidgets.h"
#include "uDesignSize.h"
#include "uFormDocking.h"
#include "uProfile.h"
#include "uUser.h"

#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ExportPageKit;

TFormExportPdf *FormExportPdf = nullptr;

namespace {

// The tab height passed to the pager style sheet.
constexpr int CInnerTabHeight = 24;

// A column with the margins and spacing shared by the Settings and Advanced tabs.
QVBoxLayout *NewPageColumn(QWidget *APage)
{
    auto *Column = new QVBoxLayout(APage);
    Column->setContentsMargins(DesignMargins(10, 8, 10, 8));
    Column->setSpacing(DesignValue(5));
    return Column;
}

// A switch with its number behind it.
QHBoxLayout *SwitchWithNumber(QCheckBox *ABox, TZYQSpinEdit *AEdit)
{
    auto *Row = new QHBoxLayout();
    Row->setSpacing(DesignValue(6));
    Row->addWidget(ABox);
    Row->addWidget(AEdit);
    Row->addStretch(1);
    return Row;
}

} // namespace

TFormExportPdf::TFormExportPdf(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormExportPdf"));
    pcPdf = new QTabWidget(this);
    pcPdf->setObjectName(QStringLiteral("pcPdf"));
    pcPdf->setDocumentMode(true);
    SetPagerStyleSheet(pcPdf, SettingsPagerStyleSheet(CInnerTabHeight, /*AOnPage=*/true));
    tbsSettings = PageWidgets::NewTabPage(pcPdf, "tbsSettings", "Einstellungen");
    tbsDescription = PageWidgets::NewTabPage(pcPdf, "tbsDescription", "Beschreibung");
    tbsDisplay = PageWidgets::NewTabPage(pcPdf, "tbsDisplay", "Seitenanzeige");
    tbsAdvanced = PageWidgets::NewTabPage(pcPdf, "tbsAdvanced", "Erweitert");

    chkShowIcon = NewCheckBox(tbsSettings, "chkShowIcon", "Symbole ausgeben");
    chkIndentFolderContent = NewCheckBox(tbsSettings, "chkIndentFolderContent", "Ebenen einrücken");
    spedtIndent = NewSpinEdit(tbsSettings, "spedtIndent", 1, 999);
    chkVSpaceBetweenFolders =
        NewCheckBox(tbsSettings, "chkVSpaceBetweenFolders", "Vertikaler Abstand zwischen Ordnern");
    spedtVSpaceBetweenFolders = NewSpinEdit(tbsSettings, "spedtVSpaceBetweenFolders", 1, 999);
    auto *SettingsColumn = NewPageColumn(tbsSettings);
    SettingsColumn->addWidget(chkShowIcon);
    SettingsColumn->addLayout(SwitchWithNumber(chkIndentFolderContent, spedtIndent));
    SettingsColumn->addLayout(SwitchWithNumber(chkVSpaceBetweenFolders, spedtVSpaceBetweenFolders));
    SettingsColumn->addStretch(1);
    // The same five controls, in the same order, as FLayout on the HTML page.
    FLayout = {chkShowIcon, chkIndentFolderContent, spedtIndent, chkVSpaceBetweenFolders, spedtVSpaceBetweenFolders};

    lblTitle = NewLabel(tbsDescription, "lblTitle", "Titel:");
    lblCreator = NewLabel(tbsDescription, "lblCreator", "Verfasser:");
    lblSubject = NewLabel(tbsDescription, "lblSubject", "Thema:");
    lblKeywords = NewLabel(tbsDescription, "lblKeywords", "Stichwörter:");
    edtTitle = NewEdit(tbsDescription, "edtTitle", 220);
    edtCreator = NewEdit(tbsDescription, "edtCreator", 220);
    edtSubject = NewEdit(tbsDescription, "edtSubject", 220);
    edtKeywords = NewEdit(tbsDescription, "edtKeywords", 220);
    auto *Description = new QGridLayout(tbsDescription);
    Description->setContentsMargins(DesignMargins(10, 8, 10, 8));
    Description->setHorizontalSpacing(DesignValue(6));
    Description->setVerticalSpacing(DesignValue(5));
    // One field under the other: two side by side do not fit beside the page settings at the window's first size.
    int Row = 0;
    for (const auto &[Label, Edit] : {std::pair<QWidget *, QWidget *>{lblTitle, edtTitle},
                                      {lblCreator, edtCreator},
                                      {lblSubject, edtSubject},
                                      {lblKeywords, edtKeywords}}) {
        // Each pair fills one row, label in column 0 and edit in column 1; Row++ after placing the
        // edit moves on to the next row.
        Description->addWidget(Label, Row, 0);
        Description->addWidget(Edit, Row++, 1);
    }
    // Column 2 and row Row (4 after the loop) take the spare space, keeping the fields top-left at
    // their natural size.
    Description->setColumnStretch(2, 1);
    Description->setRowStretch(Row, 1);

    chkFitWindow = NewCheckBox(tbsDisplay, "chkFitWindow", "Seiten an Fenstergröße anpassen");
    chkCenterWindow = NewCheckBox(tbsDisplay, "chkCenterWindow", "Seiten zentrieren");
    chkHideMenubar = NewCheckBox(tbsDisplay, "chkHideMenubar", "Menüleiste ausblenden");
    chkHideToolbar = NewCheckBox(tbsDisplay, "chkHideToolbar", "Werkzeugleiste ausblenden");
    chkHideWindowUI = NewCheckBox(tbsDisplay, "chkHideWindowUI", "Fenstersteuerelemente ausblenden");
    auto *Display = new QGridLayout(tbsDisplay);
    Display->setContentsMargins(DesignMargins(10, 8, 10, 8));
    Display->setHorizontalSpacing(DesignValue(20));
    Display->setVerticalSpacing(DesignValue(5));
    // Fitting and centring sit in the left column, the hiding options in the right; column 2 and
    // row 3 take the spare space.
    Display->addWidget(chkFitWindow, 0, 0);
    Display->addWidget(chkCenterWindow, 1, 0);
    Display->addWidget(chkHideMenubar, 0, 1);
    Display->addWidget(chkHideToolbar, 1, 1);
    Display->addWidget(chkHideWindowUI, 2, 1);
    Display->setColumnStretch(2, 1);
    Display->setRowStretch(3, 1);

    chkCompressed = NewCheckBox(tbsAdvanced, "chkCompressed", "Dokument komprimieren");
    auto *Advanced = NewPageColumn(tbsAdvanced);
    Advanced->addWidget(chkCompressed);
    Advanced->addStretch(1);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(DesignMargins(0, 6, 10, 6));
    Layout->addWidget(pcPdf);
    // Opens on the Settings tab.
    pcPdf->setCurrentWidget(tbsSettings);

    // The layout controls report to VisibleValuesChanged.
    for (QCheckBox *Box : {chkShowIcon, chkIndentFolderContent, chkVSpaceBetweenFolders})
        connect(Box, &QCheckBox::toggled, this, [this] { VisibleValuesChanged(); });
    for (TZYQSpinEdit *Edit : {spedtIndent, spedtVSpaceBetweenFolders})
        connect(Edit, &TZYQSpinEdit::changed, this, [this] { VisibleValuesChanged(); });
    // Description, display and compression controls report to ValuesChanged, which only writes.
    for (TZYQEdit *Edit : {edtTitle, edtCreator, edtSubject, edtKeywords})
        connect(Edit, &TZYQEdit::changed, this, [this] { ValuesChanged(); });
    for (QCheckBox *Box :
         {chkFitWindow, chkCenterWindow, chkHideMenubar, chkHideToolbar, chkHideWindowUI, chkCompressed})
        connect(Box, &QCheckBox::toggled, this, [this] { ValuesChanged(); });

    Register(FormExportPdf);
    DockForm(this);
    FLoading = false;
    ReadValues();
    // Joining the bus lets OnMessage receive msgExportTypeChanged.
    JoinBus(this);
}

void TFormExportPdf::OnMessage(const TMsgInfo &AMsg)
{
    // Reloaded because the layout values are shared with the HTML page and may have changed there.
    if (AMsg.Msg == msgExportTypeChanged)
        ReadValues();
}

void TFormExportPdf::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    ReadValues();
}

void TFormExportPdf::ReadValues()
{
    // Both globals are needed; without either, the controls keep their current values.
    if (!Settings || !Profile)
        return;
    FLoading = true;
    FLayout.Read();
    // Remember runs once per load, after FLayout.Read.
    FOldIconSizes.Remember();
    const TPdfInfo &Info = Settings->FrExport().PdfInfo();
    edtTitle->SetText(Info.Description().Title);
    edtCreator->SetText(Info.Description().Creator);
    edtSubject->SetText(Info.Description().Subject);
    edtKeywords->SetText(Info.Description().Keywords);
    chkFitWindow->setChecked(Info.Display().FitWindow);
    chkCenterWindow->setChecked(Info.Display().CenterWindow);
    chkHideMenubar->setChecked(Info.Display().HideMenubar);
    chkHideToolbar->setChecked(Info.Display().HideToolbar);
    chkHideWindowUI->setChecked(Info.Display().HideWindowUI);
    chkCompressed->setChecked(Info.OtherSettings().Compressed);
    FLoading = false;
}

void TFormExportPdf::WriteValues()
{
    if (!Settings || !Profile)
        return;
    // The layout goes first, then the PdfInfo fields.
    FLayout.Write();
    TPdfInfo &Info = Settings->FrExport().PdfInfo();
    Info.Description().Title = edtTitle->Text();
    Info.Description().Creator = edtCreator->Text();
    Info.Description().Subject = edtSubject->Text();
    Info.Description().Keywords = edtKeywords->Text();
    Info.Display().FitWindow = chkFitWindow->isChecked();
    Info.Display().CenterWindow = chkCenterWindow->isChecked();
    Info.Display().HideMenubar = chkHideMenubar->isChecked();
    Info.Display().HideToolbar = chkHideToolbar->isChecked();
    Info.Display().HideWindowUI = chkHideWindowUI->isChecked();
    Info.OtherSettings().Compressed = chkCompressed->isChecked();
}

void TFormExportPdf::ValuesChanged()
{
    // These values do not touch FLayout, so neither UpdateEnabled nor LayoutChanged is called.
    if (FLoading)
        return;
    WriteValues();
}

void TFormExportPdf::VisibleValuesChanged()
{
    // Runs before the FLoading check, so values loaded by ReadValues also update it.
    FLayout.UpdateEnabled();
    if (FLoading)
        return;
    WriteValues();
    // Runs only after the write.
    FOldIconSizes.LayoutChanged();
}
