/*
 * Builds the read-error dialog and shows it when a posted message reports that adding has finished
 * or that read errors were added. OnPostedMessage sends both messages to OnAddingFinishedMessage,
 * which does one of three things: it refills the list if the dialog is open, prints the entries to
 * standard error in no-display mode, or runs the dialog modally. When the dialog runs, showEvent
 * fills the rows. The entries live in IOReader, not in the dialog: FillRows copies them on every
 * show or refill, and btnOKClick empties both the list and the reader.
 */
#include "frmExceptionInfo.h"

#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "frmMain.h"
#include "private/PageLooks.h"
#include "uIOInfo.h"
#include "uMessages.h"
#include "uStyler.h"

#include "ZYQCmdButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "uDesignSize.h"
#include "uIconSet.h"
#include "uVclAlignLayout.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <cstdio>

TFormExceptionInfo *FormExceptionInfo = nullptr;

namespace {

using PageLooks::MakePanel;

// These are the column header keys. RegisterTexts adds them and FillRows looks them up by the same
// text, so both places must keep using these constants.
const char *const CPath = "Pfad";
const char *const CMessage = "Fehlermeldung";

// Lets the constructor give the top and bottom bands their two-colour gradient in one call.
void SetGradient(TZYQPanel *APanel, TColor AStart, TColor AEnd)
{
    APanel->SetGradient(PageLooks::MakeGradient(AStart, AEnd));
}

} // namespace

// Static, so the keys can be added without creating a dialog; the constructor calls it as well.
void TFormExceptionInfo::RegisterTexts()
{
    LanguageManager->Add(QString::fromUtf8(CPath));
    LanguageManager->Add(QString::fromUtf8(CMessage));
}

// Without a parent, the main form becomes the owner.
TFormExceptionInfo::TFormExceptionInfo(QWidget *AParent) : TRegisteredForm(AParent ? AParent : FormMain)
{
    setObjectName(QStringLiteral("FormExceptionInfo"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont Font = font();
    AssignSystemFont(Font);
    setFont(Font);

    new TVclAlignLayout(this);
    resize(DesignSize(760, 430));

    pnlDialogTop = MakePanel(this, "pnlDialogTop", alTop, CDialogTopColor);
    pnlDialogTop->resize(width(), DesignValue(60));
    pnlDialogTop->Border().SetEnabled(true);
    pnlDialogTop->Border().SetColor(CDialogTopBorder);
    pnlDialogTop->Border().SetEnabledLines({TBorder::elBottom});
    SetGradient(pnlDialogTop, CDialogTopGradientStart, CDialogTopGradientEnd);
    pnlDialogTop->SetPadding(DesignMargins(12, 0, 12, 0));
    imgDialog = new QLabel(pnlDialogTop);
    imgDialog->setObjectName(QStringLiteral("imgDialog"));
    // The icon is a fixed 32×32 pixmap, centred in a label 44 design units wide and as high as the
    // band.
    imgDialog->setPixmap(GetIconSetIcon(QStringLiteral("warning")).pixmap(QSize(32, 32)));
    imgDialog->setAlignment(Qt::AlignCenter);
    imgDialog->resize(DesignValue(44), pnlDialogTop->height());
    SetAlign(imgDialog, alLeft);
    lblDialogStatus = new TZYQLabel(pnlDialogTop);
    lblDialogStatus->setObjectName(QStringLiteral("lblDialogStatus"));
    lblDialogStatus->SetAutoSize(false);
    lblDialogStatus->SetKind(TCustomZYQLabel::lkCustom);
    lblDialogStatus->SetFontColor(16777215);
    QFont StatusFont = lblDialogStatus->font();
    AssignSystemFont(StatusFont);
    // The status text is two points larger than the system font.
    StatusFont.setPointSize(StatusFont.pointSize() + 2);
    lblDialogStatus->setFont(StatusFont);
    lblDialogStatus->SetCaption(QStringLiteral("Fehler beim Einlesen "));
    SetAlign(lblDialogStatus, alClient);

    pnlDialogBottom = MakePanel(this, "pnlDialogBottom", alBottom, CDialogBottomColor);
    pnlDialogBottom->resize(width(), DesignValue(52));
    SetGradient(pnlDialogBottom, CDialogBottomGradientStart, CDialogBottomGradientEnd);
    pnlDialogBottom->SetPadding(DesignMargins(10, 9, 10, 9));
    btnOK = new TZYQSingleCmdButton(pnlDialogBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->SetCaption(QStringLiteral("Schließen"));
    btnOK->SetDescription(QString());
    btnOK->resize(DesignValue(120), DesignValue(33));
    btnOK->SetTabStop(true);
    SetAlign(btnOK, alRight);
    connect(btnOK, &TZYQSingleCmdButton::clicked, this, &TFormExceptionInfo::btnOKClick);
    // The line above the button band.
    auto *BottomLine = MakePanel(this, "pnlDialogBottomLine", alBottom, CDialogBottomLineColor);
    BottomLine->resize(width(), DesignValue(3));

    pnlDialogCenter = MakePanel(this, "pnlDialogCenter", alClient, CDialogCenterColor);
    pnlDialogCenter->SetPadding(DesignMargins(12, 8, 12, 8));
    ZYQLabel1 = new TZYQLabel(pnlDialogCenter);
    ZYQLabel1->setObjectName(QStringLiteral("ZYQLabel1"));
    ZYQLabel1->SetAutoSize(false);
    ZYQLabel1->SetWordWrap(true);
    ZYQLabel1->SetHorzTextPadding(0);
    ZYQLabel1->SetCaption(QStringLiteral("Folgende Dateien bzw. Ordner konnten nicht gelesen werden."));
    ZYQLabel1->resize(width(), DesignValue(30));
    SetAlign(ZYQLabel1, alTop);
    lvInfo = new QTreeWidget(pnlDialogCenter);
    lvInfo->setObjectName(QStringLiteral("lvInfo"));
    lvInfo->setRootIsDecorated(false);
    lvInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvInfo->setFrameShape(QFrame::NoFrame);
    lvInfo->setUniformRowHeights(true);
    QPalette ListPalette = lvInfo->palette();
    ListPalette.setColor(QPalette::Base, Qt::white);
    lvInfo->setPalette(ListPalette);
    // Two columns, path then message, in the same order FillRows passes to each row.
    lvInfo->setColumnCount(2);
    lvInfo->setColumnWidth(0, DesignValue(300));
    lvInfo->setColumnWidth(1, DesignValue(295));
    SetAlign(lvInfo, alClient);
    finishLoading(this);

    // Subscribing comes last, so any handler that runs finds ZYQLabel1 and lvInfo already built.
    RegisterTexts();
    Register(FormExceptionInfo);
    JoinPostedMessage(msgAddingFinished);
    JoinPostedMessage(msgReadErrorsAdded);
}

void TFormExceptionInfo::OnPostedMessage(int32_t AMsg)
{
    // Both messages take the same path, whether they follow a scan or a filter run that added
    // entries.
    if (AMsg == msgAddingFinished || AMsg == msgReadErrorsAdded)
        OnAddingFinishedMessage();
}

void TFormExceptionInfo::OnAddingFinishedMessage()
{
    // With no reader, or a reader with no entries, nothing is shown, so a run without read errors
    // opens no dialog. After btnOKClick has cleared the reader, this stays true until new entries
    // arrive.
    if (!IOReader || IOReader->Count() == 0)
        return;
    // Entries added while the list shows (a filter run after the scan) join it.
    if (isVisible()) {
        // While the dialog shows, no second exec is started; the rows are rebuilt in place.
        FillRows();
        return;
    }
    if (NoDisplayMode()) {
        // Nobody could close the dialog: the list goes to standard error and the run goes on.
        std::fprintf(stderr, "%s\n", qUtf8Printable(ZYQLabel1->Caption()));
        // Entries with no item are skipped, and each line reads "name: message".
        for (int I = 0; I < IOReader->Count(); ++I)
            if (const TExceptionInfo *Info = IOReader->Items(I))
                std::fprintf(stderr, "%s: %s\n", qUtf8Printable(Info->Name()), qUtf8Printable(Info->ExceptionMsg()));
        // Flushed so the whole list is out before the run goes on.
        std::fflush(stderr);
        return;
    }
    // Blocks until the dialog closes. The rows are filled by showEvent, not here.
    exec();
}

void TFormExceptionInfo::showEvent(QShowEvent *AEvent)
{
    // Filled before the base show so the first frame painted already holds the rows.
    FillRows();
    QDialog::showEvent(AEvent);
}

void TFormExceptionInfo::FillRows()
{
    // The headers are set on every fill, so a language change since the last show appears.
    lvInfo->setHeaderLabels(
        {LanguageManager->Get(QString::fromUtf8(CPath)), LanguageManager->Get(QString::fromUtf8(CMessage))});
    // Cleared first because IOReader still holds the earlier entries; without this, a refill while
    // visible would add each of them again.
    lvInfo->clear();
    if (!IOReader)
        return;
    // Every entry of the reader is listed, not only the new ones.
    for (int I = 0; I < IOReader->Count(); ++I)
        if (const TExceptionInfo *Info = IOReader->Items(I))
            new QTreeWidgetItem(lvInfo, {Info->Name(), Info->ExceptionMsg()});
}

void TFormExceptionInfo::btnOKClick()
{
    // Clearing the reader as well means the next message without new errors finds Count() at 0 and
    // returns early.
    lvInfo->clear();
    if (IOReader)
        IOReader->Clear();
    // Ends the exec started in OnAddingFinishedMessage.
    accept();
}
