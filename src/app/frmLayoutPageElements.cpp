/*
 * Shows and edits which page elements a report outputs and their options: title, header and footer
 * with their texts, column head, summary, file and folder rows, folder and file settings, and
 * numbering. ShowProfile copies the profile into the controls under FLoading; any change to a
 * checkbox or edit runs ControlChanged, which writes every control back into the profile's element
 * infos and other settings, plans a filter update and requests a new report. Header and footer
 * controls are disabled for CSV and text exports. The page listens on the bus for a loaded profile
 * and a changed export type.
 */
#include "frmLayoutPageElements.h"

#include "ZyqEdit.h"
#include "private/PageWidgets.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uModelRequests.h"
#include "uOtherSettings.h"
#include "uProfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Handed to Register in the constructor.
TFormLayoutPageElements *FormLayoutPageElements = nullptr;

namespace {

using PageWidgets::NewCheckBox;
using PageWidgets::NewLabel;

TZYQEdit *NewEdit(QWidget *AParent, const char *AName)
{
    auto *Edit = new TZYQEdit(AParent);
    Edit->setObjectName(QString::fromLatin1(AName));
    // Room for a long title; on a wide window the rest of the width stays right of the options.
    Edit->setMinimumWidth(DesignValue(360));
    return Edit;
}

} // namespace

TFormLayoutPageElements::TFormLayoutPageElements(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormLayoutPageElements"));

    // Three columns: the elements to output; the texts of title, header and footer; the folder, file
    // and numbering options.
    auto *Columns = new QHBoxLayout(this);
    Columns->setContentsMargins(DesignMargins(10, 10, 10, 10));
    Columns->setSpacing(DesignValue(24));

    auto *Output = new QVBoxLayout();
    Output->setSpacing(DesignValue(4));
    lblOutput = NewLabel(this, "lblOutput", "Ausgeben:", true);
    chkOutputTitle = NewCheckBox(this, "chkOutputTitle", "Titel");
    chkOutputHeader = NewCheckBox(this, "chkOutputHeader", "Kopfzeile");
    chkOutputFooter = NewCheckBox(this, "chkOutputFooter", "Fußzeile");
    chkOutputColumnHead = NewCheckBox(this, "chkOutputColumnHead", "Spaltenkopf");
    chkOutputSummary = NewCheckBox(this, "chkOutputSummary", "Zusammenfassung");
    chkOutputFileInfo = NewCheckBox(this, "chkOutputFileInfo", "Dateizeilen");
    chkOutputFolderInfo = NewCheckBox(this, "chkOutputFolderInfo", "Ordnerzeilen");
    // The list order is the top-to-bottom order of the output column.
    for (QWidget *W : {static_cast<QWidget *>(lblOutput), static_cast<QWidget *>(chkOutputTitle),
                       static_cast<QWidget *>(chkOutputHeader), static_cast<QWidget *>(chkOutputFooter),
                       static_cast<QWidget *>(chkOutputColumnHead), static_cast<QWidget *>(chkOutputSummary),
                       static_cast<QWidget *>(chkOutputFileInfo), static_cast<QWidget *>(chkOutputFolderInfo)})
        Output->addWidget(W);
    Output->addStretch(1);
    Columns->addLayout(Output);

    auto *Texts = new QGridLayout();
    Texts->setHorizontalSpacing(DesignValue(6));
    Texts->setVerticalSpacing(DesignValue(4));
    lblHeadLine = NewLabel(this, "lblHeadLine", "Titel:", true);
    edtHeadLine = NewEdit(this, "edtHeadLine");
    // Stays only when no profile exists; ShowProfile otherwise replaces it.
    edtHeadLine->SetText(QStringLiteral("Quillon Report"));
    edtTitlePrefix = NewEdit(this, "edtTitlePrefix");
    chkShowDate = NewCheckBox(this, "chkShowDate", "Aktuelles Datum ausgeben");
    chkShowTitleSummary = NewCheckBox(this, "chkShowTitleSummary", "Zusammenfassung ausgeben");
    lblHeader = NewLabel(this, "lblHeader", "Kopfzeile:", true);
    edtHeader = NewEdit(this, "edtHeader");
    chkPrintOnFirstPage = NewCheckBox(this, "chkPrintOnFirstPage", "Auch auf erster Seite ausgeben");
    lblFooter = NewLabel(this, "lblFooter", "Fußzeile:", true);
    edtFooter = NewEdit(this, "edtFooter");
    chkShowPageCount = NewCheckBox(this, "chkShowPageCount", "Seitennr. und -anzahl ausgeben");
    // Row runs 0 title label, 1 prefix beside headline, 2 date, 3 summary, 4 spacer, 5 to 7
    // header, 8 spacer, 9 to 11 footer, and row 12 takes the spare height.
    int Row = 0;
    Texts->addWidget(lblHeadLine, Row++, 0, 1, 2);
    // The prefix sits in column 0 beside the headline in column 1; every other widget spans both
    // columns.
    Texts->addWidget(edtTitlePrefix, Row, 0);
    Texts->addWidget(edtHeadLine, Row++, 1);
    Texts->addWidget(chkShowDate, Row++, 0, 1, 2);
    Texts->addWidget(chkShowTitleSummary, Row++, 0, 1, 2);
    Texts->setRowMinimumHeight(Row++, DesignValue(6));
    Texts->addWidget(lblHeader, Row++, 0, 1, 2);
    Texts->addWidget(edtHeader, Row++, 0, 1, 2);
    Texts->addWidget(chkPrintOnFirstPage, Row++, 0, 1, 2);
    Texts->setRowMinimumHeight(Row++, DesignValue(6));
    Texts->addWidget(lblFooter, Row++, 0, 1, 2);
    Texts->addWidget(edtFooter, Row++, 0, 1, 2);
    Texts->addWidget(chkShowPageCount, Row++, 0, 1, 2);
    Texts->setRowStretch(Row, 1);
    edtTitlePrefix->setMinimumWidth(DesignValue(60));
    // Column 1 takes the extra width, so the headline edit grows while the prefix keeps at least
    // 60 design units.
    Texts->setColumnStretch(1, 1);
    Columns->addLayout(Texts);

    auto *Options = new QVBoxLayout();
    Options->setSpacing(DesignValue(4));
    lblFolderInfo = NewLabel(this, "lblFolderInfo", "Ordnerinformationen:", true);
    chkShowFileCount = NewCheckBox(this, "chkShowFileCount", "Anzahl enthaltener Dateien an den Pfad anhängen");
    chkShowEmptyFolderLines = NewCheckBox(this, "chkShowEmptyFolderLines", "Ordner ohne Dateien ausgeben");
    chkShowTrailingPathDelim =
        NewCheckBox(this, "chkShowTrailingPathDelim", "Abschließendes Pfadtrennzeichen ausgeben");
    chkShowPathInclComputername = NewCheckBox(this, "chkShowPathInclComputername", "UNC-Pfade inkl. Computername");
    chkTotalSizeIncludesSubFolders =
        NewCheckBox(this, "chkTotalSizeIncludesSubFolders", "Unterordner in Größenberechnung einbeziehen");
    lblFileInfo = NewLabel(this, "lblFileInfo", "Dateiinformationen:", true);
    chkShowEmptyFileLines = NewCheckBox(this, "chkShowEmptyFileLines", "Leere Dateizeilen ausgeben");
    chkRemoveDuplicates = NewCheckBox(this, "chkRemoveDuplicates", "Doppelte Zeilen entfernen");
    lblNumbering = NewLabel(this, "lblNumbering", "Nummerierung:", true);
    chkSeparatNumbering = NewCheckBox(this, "chkSeparatNumbering", "Dateinummerierung für jeden Ordner neu beginnen");
    Options->addWidget(lblFolderInfo);
    for (QCheckBox *Box : {chkShowFileCount, chkShowEmptyFolderLines, chkShowTrailingPathDelim,
                           chkShowPathInclComputername, chkTotalSizeIncludesSubFolders})
        Options->addWidget(Box);
    Options->addSpacing(DesignValue(6));
    Options->addWidget(lblFileInfo);
    Options->addWidget(chkShowEmptyFileLines);
    Options->addWidget(chkRemoveDuplicates);
    Options->addSpacing(DesignValue(6));
    Options->addWidget(lblNumbering);
    Options->addWidget(chkSeparatNumbering);
    Options->addStretch(1);
    Columns->addLayout(Options);
    Columns->addStretch(1);

    // Every checkbox child of the page is connected, including any added above later; the toggled
    // value is not used because ControlChanged reads all controls.
    for (QCheckBox *Box : findChildren<QCheckBox *>())
        connect(Box, &QCheckBox::toggled, this, [this] { ControlChanged(); });
    for (TZYQEdit *Edit : {edtHeadLine, edtTitlePrefix, edtHeader, edtFooter})
        connect(Edit, &TZYQEdit::changed, this, [this] { ControlChanged(); });

    Register(FormLayoutPageElements);
    DockAndJoinBus(this);
    // ShowProfile sets and clears FLoading itself; from here on, changes are written to the
    // profile.
    FLoading = false;
    ShowProfile();
}

void TFormLayoutPageElements::OnMessage(const TMsgInfo &AMsg)
{
    if (AMsg.Msg == msgProfileLoaded)
        ShowProfile();
    else if (AMsg.Msg == msgExportTypeChanged)
        UpdateHeaderFooterAvailability();
}

// Re-checks the header and footer availability each time the page is shown.
void TFormLayoutPageElements::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    UpdateHeaderFooterAvailability();
}

void TFormLayoutPageElements::ShowProfile()
{
    if (!Profile)
        return;
    // ControlChanged writes every control at once; if it ran after the first setChecked below, the
    // controls not yet loaded would overwrite the new profile with the old values.
    FLoading = true;
    const TPeInfoDict &Dict = Profile->PeInfoDict();
    const TTitleInfo *Title = Dict.PeInfoTitle();
    const THeaderInfo *Header = Dict.PeInfoHeader();
    const TFooterInfo *Footer = Dict.PeInfoFooter();
    const TFolderInfo *Folders = Dict.PeInfoFolderInfo();
    const TFileInfo *Files = Dict.PeInfoFileInfo();
    const TOtherSettings &Other = Profile->OtherSettings();
    chkOutputTitle->setChecked(Title->Checked());
    chkOutputHeader->setChecked(Header->Checked());
    chkOutputFooter->setChecked(Footer->Checked());
    chkOutputColumnHead->setChecked(Dict.PeInfoColumnHeader()->Checked());
    chkOutputSummary->setChecked(Dict.PeInfoFolderSummary()->Checked());
    chkOutputFileInfo->setChecked(Files->Checked());
    chkOutputFolderInfo->setChecked(Folders->Checked());
    edtHeadLine->SetText(Title->HeadLine());
    edtTitlePrefix->SetText(Title->Prefix());
    chkShowDate->setChecked(Title->ShowDate());
    chkShowTitleSummary->setChecked(Title->ShowSummary());
    edtHeader->SetText(Header->HeaderText());
    chkPrintOnFirstPage->setChecked(Header->PrintOnFirstPage());
    edtFooter->SetText(Footer->FooterText());
    chkShowPageCount->setChecked(Footer->ShowPageCount());
    chkShowFileCount->setChecked(Folders->ShowFileCount());
    chkShowEmptyFolderLines->setChecked(Folders->ShowEmptyLines());
    // These two options belong to the profile's other settings, not to its element infos.
    chkShowTrailingPathDelim->setChecked(Other.ShowTrailingPathDelim());
    chkShowPathInclComputername->setChecked(Other.ShowPathInclComputername());
    chkTotalSizeIncludesSubFolders->setChecked(Folders->TotalSizeIncludesSubFolders());
    chkShowEmptyFileLines->setChecked(Files->ShowEmptyLines());
    chkRemoveDuplicates->setChecked(Files->RemoveDuplicates());
    chkSeparatNumbering->setChecked(Dict.PeInfoNumbering()->SeparatNumbering());
    FLoading = false;
    UpdateHeaderFooterAvailability();
}

void TFormLayoutPageElements::UpdateHeaderFooterAvailability()
{
    if (!Profile)
        return;
    // CSV and text files have no pages: header and footer texts have nowhere to go, but keep their values.
    const bool Paged = Profile->ExportType() != expCsv && Profile->ExportType() != expTxt;
    // Only the text and option controls are disabled; the header and footer output boxes stay
    // usable.
    for (QWidget *Control : {static_cast<QWidget *>(edtHeader), static_cast<QWidget *>(chkPrintOnFirstPage),
                             static_cast<QWidget *>(edtFooter), static_cast<QWidget *>(chkShowPageCount)})
        Control->setEnabled(Paged);
}

void TFormLayoutPageElements::ControlChanged()
{
    // Skipped while ShowProfile fills the controls and when no profile exists.
    if (FLoading || !Profile)
        return;
    TPeInfoDict &Dict = Profile->PeInfoDict();
    TTitleInfo *Title = Dict.PeInfoTitle();
    THeaderInfo *Header = Dict.PeInfoHeader();
    TFooterInfo *Footer = Dict.PeInfoFooter();
    TFolderInfo *Folders = Dict.PeInfoFolderInfo();
    TFileInfo *Files = Dict.PeInfoFileInfo();
    TOtherSettings &Other = Profile->OtherSettings();
    // Every control is written back on each change, whichever one changed, so the order of these
    // calls does not matter.
    Title->SetChecked(chkOutputTitle->isChecked());
    Header->SetChecked(chkOutputHeader->isChecked());
    Footer->SetChecked(chkOutputFooter->isChecked());
    Dict.PeInfoColumnHeader()->SetChecked(chkOutputColumnHead->isChecked());
    Dict.PeInfoFolderSummary()->SetChecked(chkOutputSummary->isChecked());
    Files->SetChecked(chkOutputFileInfo->isChecked());
    Folders->SetChecked(chkOutputFolderInfo->isChecked());
    Title->SetHeadLine(edtHeadLine->Text());
    Title->SetPrefix(edtTitlePrefix->Text());
    Title->SetShowDate(chkShowDate->isChecked());
    Title->SetShowSummary(chkShowTitleSummary->isChecked());
    Header->SetHeaderText(edtHeader->Text());
    Header->SetPrintOnFirstPage(chkPrintOnFirstPage->isChecked());
    Footer->SetFooterText(edtFooter->Text());
    Footer->SetShowPageCount(chkShowPageCount->isChecked());
    Folders->SetShowFileCount(chkShowFileCount->isChecked());
    Folders->SetShowEmptyLines(chkShowEmptyFolderLines->isChecked());
    Other.SetShowTrailingPathDelim(chkShowTrailingPathDelim->isChecked());
    Other.SetShowPathInclComputername(chkShowPathInclComputername->isChecked());
    Folders->SetTotalSizeIncludesSubFolders(chkTotalSizeIncludesSubFolders->isChecked());
    Files->SetShowEmptyLines(chkShowEmptyFileLines->isChecked());
    Files->SetRemoveDuplicates(chkRemoveDuplicates->isChecked());
    Dict.PeInfoNumbering()->SetSeparatNumbering(chkSeparatNumbering->isChecked());
    // A filter update is planned on every change, whichever option changed.
    ActionStates->UpdateFilter.MarkAsPlanned();
    RequestReportUpdate();
}
