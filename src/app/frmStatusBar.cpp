/*
 * Builds and runs the status bar at the foot of the main window: a warning panel, a status panel
 * with Cancel, animation and text line, a filter-count panel and a preview drop-down, all placed
 * by a VCL-style align layout. Messages from the bus and scheduler state changes drive it: they
 * update the filter count, the room check for the page and the warning's visibility. The text line
 * is handed to a THintDisplay, which is made on the first show outside command mode; later hints
 * and notices pass through it. Export waits take the line over directly and give it back
 * afterwards.
 */
#include "frmStatusBar.h"

#include "QEM.RTL.MessageDialog.h"
#include "QEM.RTL.Strings.Utils.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQButton.h"
#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQ_ImageList.h"
#include "frxExportFile.h"
#include "private/PageLooks.h"
#include "uDesignSize.h"
#include "uFilter.h"
#include "uFormDocking.h"
#include "uHintDisplay.h"
#include "uModelRequests.h"
#include "uParamManager.h"
#include "uProfile.h"
#include "uProfileHistory.h"
#include "uReportGenerator.h"
#include "uUser.h"
#include "uVclAlignLayout.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

TFormStatusBar *FormStatusBar = nullptr;

namespace {

using PageLooks::NewChoiceButton;

// The German texts are the language manager's keys: RegisterStatusBarTexts adds them, and Text
// looks up their version in the current language.
const char *const CFilter = "Filter";
const char *const CPageTooNarrow = "Seitenbreite unzureichend";
const char *const CPageTooNarrowLong =
    "Die zur Verfügung stehende Seitenbreite reicht nicht aus, um alle Spalten komplett darzustellen. Versuchen "
    "Sie, die Anzahl der Spalten bzw. die Spaltenbreite zu verringern, um alle Informationen korrekt anzuzeigen.";
// The page warning's caption while the margins leave no room for a line; a click shows why, with the paper and
// margins.
const char *const CNoRoom = "Kein Platz für eine Zeile";
const char *const CPreviewOn = "Vorschau (An)";
const char *const CPreviewOff = "Vorschau (Aus)";
const char *const CCurrentProfile = "Aktuelles Profil";
const char *const CCancel = "Abbrechen";

// The identifiers of the preview items.
constexpr int CIdPreviewOn = 0;
constexpr int CIdPreviewOff = 1;

// The icons of imgl16; the preview items name 8 and 9, the places between stay empty.
constexpr int CImageFilter = 0;
constexpr int CImageWarning = 1;
constexpr int CImageCancel = 2;

// Designed sizes and the bar's colours.
constexpr int BarHeight = 33;
constexpr int ButtonHeight = 25;
constexpr int PanelGap = 10;
constexpr TColor CBarColor = 16513784;
constexpr TColor CLineColor = 14208972;
constexpr TColor CWarningColor = 2438321;
constexpr TColor CWarningHoverColor = 1450124;

// Looks up a German key in the current language; used for every caption that must follow a
// language change.
QString Text(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

// The bar's panels are in the bar colour.
TZYQPanel *MakePanel(QWidget *AParent, const char *AName, TAlign AAlign)
{
    return PageLooks::MakePanel(AParent, AName, AAlign, CBarColor);
}

// A fixed 20-wide icon cell, as tall as the bar and aligned left in its panel; without an image
// list it stays empty.
QLabel *MakeImage(QWidget *AParent, const char *AName, const TZYQImageList *AImages, int AIndex)
{
    auto *Image = new QLabel(AParent);
    Image->setObjectName(QString::fromLatin1(AName));
    Image->setAlignment(Qt::AlignCenter);
    if (AImages)
        Image->setPixmap(AImages->GetIcon(AIndex));
    Image->resize(DesignValue(20), DesignValue(BarHeight));
    SetAlign(Image, alLeft);
    return Image;
}

// 65 is only a starting width; FitPanel later resizes the label to its caption.
TZYQLabel *MakeLabel(QWidget *AParent, const char *AName, const char *ACaption)
{
    auto *Label = new TZYQLabel(AParent);
    Label->setObjectName(QString::fromLatin1(AName));
    Label->SetCaption(QString::fromUtf8(ACaption));
    Label->SetAutoHint(false);
    // The bar sizes the label and its panel to the caption (FitPanel).
    Label->SetAutoSize(false);
    Label->SetVertTextPadding(0);
    Label->resize(DesignValue(65), DesignValue(BarHeight));
    SetAlign(Label, alLeft);
    return Label;
}

} // namespace

// Also registers THintDisplay's texts, so the text line's own messages can be translated too.
void RegisterStatusBarTexts()
{
    for (const char *Text :
         {CFilter, CPageTooNarrow, CPageTooNarrowLong, CNoRoom, CPreviewOn, CPreviewOff, CCurrentProfile, CCancel})
        LanguageManager->Add(QString::fromUtf8(Text));
    RegisterHintDisplayTexts();
}

TFormStatusBar::TFormStatusBar(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormStatusBar"));
    RegisterStatusBarTexts();
    Register(FormStatusBar);
    // Command mode holds only when a parameter manager exists and reports ptCmdMode; without one
    // the bar runs in normal mode.
    FCommandMode = ParamManager && ParamManager->ParamType() == ptCmdMode;

    imgl16 = new TZYQImageList(16, 16, this);
    imgl16->setObjectName(QStringLiteral("imgl16"));
    imgl16->AddIcons({QStringLiteral("filter"), QStringLiteral("warning"), QStringLiteral("cancel")});
    // Empty icons fill the list after filter, warning and cancel (indexes 0 to 2), so 3 to 7 stay
    // blank and preview-on and preview-off land at 8 and 9.
    while (imgl16->Count() < CImagePreviewOn)
        imgl16->Add(QIcon());
    imgl16->AddIcons({QStringLiteral("preview-on"), QStringLiteral("preview-off")});

    new TVclAlignLayout(this);
    resize(DesignSize(1132, BarHeight));
    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(CBarColor));
    setPalette(Palette);
    // The top pixel stays free of child widgets so that the line paintEvent draws there is not
    // covered.
    setContentsMargins(0, 1, 0, 0);

    // The warning: at the left end while it shows.
    pnlWarnings = MakePanel(this, "pnlWarnings", alLeft);
    pnlWarnings->Border().SetEnabled(true);
    pnlWarnings->Border().SetColor(CLineColor);
    pnlWarnings->Border().SetEnabledLines({TBorder::elRight});
    pnlWarnings->SetPadding(DesignMargins(6, 0, 6, 0));
    imgWarning = MakeImage(pnlWarnings, "imgWarning", imgl16, CImageWarning);
    lblWarnings = MakeLabel(pnlWarnings, "lblWarnings", CPageTooNarrow);
    lblWarnings->SetKind(TCustomZYQLabel::lkLink);
    {
        TCustomLinkColors Colors;
        Colors.SetEnabled(true);
        Colors.SetInactive(CWarningColor);
        Colors.SetActive(CWarningHoverColor);
        lblWarnings->SetCustomLinkColors(Colors);
        lblWarnings->SetKind(TCustomZYQLabel::lkLink);
    }
    // Hidden at first; only ShowWarning makes it visible.
    pnlWarnings->setVisible(false);

    // The preview switch at the right end, the filter count left of it.
    dbtnPreview = NewChoiceButton(this, QStringLiteral("dbtnPreview"));
    dbtnPreview->SetImages(imgl16);
    dbtnPreview->resize(DesignValue(150), DesignValue(ButtonHeight));
    dbtnPreview->SetAutosize(true);
    SetAlign(dbtnPreview, alRight);
    SetAlignWithMargins(dbtnPreview, true);
    SetMargins(dbtnPreview, DesignMargins(PanelGap, 4, 6, 4));

    pnlFilter = MakePanel(this, "pnlFilter", alRight);
    pnlFilter->Border().SetEnabled(true);
    pnlFilter->Border().SetColor(CLineColor);
    pnlFilter->Border().SetEnabledLines({TBorder::elLeft});
    pnlFilter->SetPadding(DesignMargins(PanelGap, 0, 0, 0));
    imgFilterCount = MakeImage(pnlFilter, "imgFilterCount", imgl16, CImageFilter);
    lblFilterCount = MakeLabel(pnlFilter, "lblFilterCount", CFilter);

    // The status: Cancel, the animation and the text line.
    pnlStatus = MakePanel(this, "pnlStatus", alClient);
    pnlStatus->SetPadding(DesignMargins(6, 0, 6, 0));
    btnCancel = new TZYQButton(pnlStatus);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QString::fromUtf8(CCancel));
    btnCancel->ImgInfo().SetImages(imgl16);
    btnCancel->ImgInfo().SetActiveIndex(CImageCancel);
    btnCancel->ImgInfo().SetInactiveIndex(CImageCancel);
    btnCancel->ImgInfo().SetDisabledIndex(CImageCancel);
    btnCancel->resize(DesignValue(100), DesignValue(ButtonHeight));
    btnCancel->SetAutosize(true);
    SetAlign(btnCancel, alLeft);
    SetAlignWithMargins(btnCancel, true);
    SetMargins(btnCancel, DesignMargins(0, 4, 4, 4));
    btnCancel->setVisible(false);
    imgProgress = new QLabel(pnlStatus);
    imgProgress->setObjectName(QStringLiteral("imgProgress"));
    imgProgress->setAlignment(Qt::AlignCenter);
    imgProgress->resize(0, DesignValue(BarHeight));
    SetAlign(imgProgress, alLeft);
    lblDescr = new TZYQLabel(pnlStatus);
    lblDescr->setObjectName(QStringLiteral("lblDescr"));
    // Empty until the first text comes up.
    lblDescr->SetCaption(QString());
    lblDescr->SetAutoSize(false);
    lblDescr->SetHorzTextPadding(0);
    lblDescr->SetVertTextPadding(0);
    SetAlign(lblDescr, alClient);
    SetAlignWithMargins(lblDescr, true);
    // One pixel inside the bar's height; the text line sets the gap to the picture.
    SetMargins(lblDescr, QMargins(0, 1, 0, 1));
    finishLoading(this);

    connect(btnCancel, &TZYQButton::clicked, this, &TFormStatusBar::btnCancelClick);
    connect(dbtnPreview, &TZYQDropDownButton::itemClicked, this, &TFormStatusBar::dbtnPreviewClick);
    // The menu is rebuilt just before it opens; with false, the item now shown stays selected.
    connect(dbtnPreview, &TZYQDropDownButton::beforePopup, this, [this] { FillPreviewMenu(false); });
    connect(lblWarnings, &TZYQLabel::clicked, this, &TFormStatusBar::lblWarningsClick);

    QFont Font = font();
    AssignSystemFont(Font);
    setFont(Font);
    DockForm(this);
    // FJoinedScheduler records the registration, so the destructor removes the bar only from a
    // scheduler it actually joined.
    if (!FCommandMode && ActionHandler) {
        ActionHandler->AddReceiver(this);
        FJoinedScheduler = true;
    }
    // What an export tells about its turn shows here while the window waits with it.
    if (!FCommandMode)
        SetExportWaitNotice([this](TExportNotice AKind, const QString &AText) { ShowExportNotice(AKind, AText); });
    JoinBus(this);
    // The count joins the caption when the bar is shown (the language manager records the caption first).
    FitPanel(pnlWarnings, imgWarning, lblWarnings);
}

TFormStatusBar::~TFormStatusBar()
{
    // Clears the export notice callback, so no export calls into a bar that is being destroyed.
    if (!FCommandMode)
        SetExportWaitNotice({});
    if (FJoinedScheduler && ActionHandler)
        ActionHandler->RemoveReceiver(this);
    LeaveBus();
    // The hint display is released here, while the labels and the button it was given still exist.
    FHintDisplay.reset();
}

void TFormStatusBar::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // The count and the preview item are refreshed on every show; the hint display below is made
    // only once.
    UpdateFilterCount();
    FillPreviewMenu(true);
    if (FCommandMode || FHintDisplay)
        return;
    // Cancel shows from the start if a scan is already offered when the bar first appears.
    btnCancel->setVisible(ActionStates && ActionStates->ActionToExecute() == QLatin1String("AddItems"));
    FHintDisplay = std::make_unique<THintDisplay>(imgProgress, btnCancel, lblDescr);
    FHintDisplay->SetDefaultText(DefaultText());
    // Each change of the shown hint runs UpdateWarning again, because a new hint may not fit
    // beside the warning.
    connect(FHintDisplay.get(), &THintDisplay::shownHintChanged, this, &TFormStatusBar::UpdateWarning);
}

void TFormStatusBar::paintEvent(QPaintEvent *AEvent)
{
    QWidget::paintEvent(AEvent);
    QPainter Painter(this);
    Painter.setPen(ColorToQColor(CLineColor));
    Painter.drawLine(0, 0, width() - 1, 0);
}

void TFormStatusBar::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgFilterApplied:
        UpdateFilterCount();
        break;
    case msgLanguageChanged:
        UpdateFilterCount();
        UpdatePageRoom();
        // Items exist only after a show or a popup; before that the menu is left unbuilt, and
        // showEvent builds it later.
        if (dbtnPreview->Items().Count() > 0)
            FillPreviewMenu(false);
        if (FHintDisplay) {
            // The language change rewrote the line's caption: show the current text again.
            FHintDisplay->SetDefaultText(DefaultText());
            FHintDisplay->SetNewProgressEvent();
            FHintDisplay->TextTimerTick();
        }
        break;
    case msgColumnsTooWide:
    case msgColumnsFit:
        // Both messages also recompute the room check for the page, because every change of the
        // page or the columns sends one of them.
        FColumnsTooWide = AMsg.Msg == msgColumnsTooWide;
        UpdatePageRoom();
        UpdateWarning();
        break;
    case msgTypeUnitChanged:
        // The reason names the lengths in the unit.
        UpdatePageRoom();
        break;
    case msgProfileLoaded:
        if (FHintDisplay)
            FHintDisplay->SetDefaultText(DefaultText());
        break;
    case msgSettingsLoaded:
        if (dbtnPreview->Items().Count() > 0)
            FillPreviewMenu(true);
        break;
    default:
        break;
    }
}

void TFormStatusBar::OnStateChanged()
{
    // Command mode has no text line and no Cancel to update.
    if (FCommandMode)
        return;
    if (FHintDisplay)
        FHintDisplay->SetNewProgressEvent();
    // Cancel is visible exactly while the action to execute is "AddItems".
    btnCancel->setVisible(ActionStates->ActionToExecute() == QLatin1String("AddItems"));
    UpdateWarning();
}

void TFormStatusBar::SetHintText(const QString &AValue)
{
    if (!FCommandMode && FHintDisplay)
        FHintDisplay->SetNewHint(AValue);
}

void TFormStatusBar::ShowExportNotice(TExportNotice AKind, const QString &AText)
{
    switch (AKind) {
    case enWaiting:
        // Remembers the caption and whether the line was hidden, so enWaitOver can restore both.
        FBeforeWait = lblDescr->Caption();
        FHiddenBeforeWait = lblDescr->isHidden();
        lblDescr->SetCaption(AText);
        lblDescr->setVisible(true);
        break;
    case enWaitOver:
        // Restores the caption and visibility saved by the last enWaiting.
        lblDescr->SetCaption(FBeforeWait);
        lblDescr->setHidden(FHiddenBeforeWait);
        break;
    case enWithoutTurn:
        // With a hint display, the notice goes through it so that the next hint or progress text
        // replaces it; otherwise it is written straight to the label.
        if (FHintDisplay) {
            FHintDisplay->ShowNotice(AText);
        } else {
            lblDescr->SetCaption(AText);
            lblDescr->setVisible(true);
        }
        break;
    }
    // repaint paints at once, unlike update, which would wait for the event loop.
    lblDescr->repaint();
}

void TFormStatusBar::btnCancelClick() { ActionStates->CancelAddItems.MarkAsPlanned(); }

void TFormStatusBar::dbtnPreviewClick(int AID)
{
    // Switching the preview on asks for a new report; switching it off only stores the setting.
    Settings->SetRealtimePreview(AID == CIdPreviewOn);
    if (AID == CIdPreviewOn)
        RequestReportUpdate();
}

void TFormStatusBar::lblWarningsClick()
{
    // An empty room reason means the warning is about columns that are too wide, so the general
    // long text shows; otherwise the reason itself shows.
    ShowMessageDlg(FPageWithoutRoom.isEmpty() ? Text(CPageTooNarrowLong) : FPageWithoutRoom, mtWarning);
}

void TFormStatusBar::UpdatePageRoom()
{
    FPageWithoutRoom = PageWithoutRoomText();
    // The caption names whichever warning is due, and the panel is refitted because the caption's
    // width changes.
    lblWarnings->SetCaption(Text(FPageWithoutRoom.isEmpty() ? CPageTooNarrow : CNoRoom));
    FitPanel(pnlWarnings, imgWarning, lblWarnings);
}

void TFormStatusBar::UpdateFilterCount()
{
    // Without a profile the count is 0, which gives for example "Filter: 0" in German.
    const int32_t Count = Profile ? Profile->Filter().FilteredCount() : 0;
    lblFilterCount->SetCaption(Text(CFilter) + QStringLiteral(": ") + QString::number(Count));
    FitPanel(pnlFilter, imgFilterCount, lblFilterCount);
}

void TFormStatusBar::UpdateWarning()
{
    const bool Due = FColumnsTooWide || !FPageWithoutRoom.isEmpty();
    // A scan's progress line grows with its counts: the warning gives it the room until the scan ends.
    const bool Scanning = ActionStates && ActionStates->ActionToExecute() == QLatin1String("AddItems");
    ShowWarning(Due && !Scanning);
    if (Scanning)
        return;
    const QString Hint = FHintDisplay ? FHintDisplay->ShownHint() : QString();
    if (!Due || Hint.isEmpty())
        return;
    // The line is laid out beside the warning before it is measured; a hint cut short there gets the warning's
    // room until it has faded out.
    layout()->activate();
    pnlStatus->layout()->activate();
    if (lblDescr->ShownText() != Hint)
        ShowWarning(false);
}

void TFormStatusBar::ShowWarning(bool AShow)
{
    // Returns when the panel is already in the wanted state: hidden and AShow false, or shown and
    // AShow true.
    if (pnlWarnings->isHidden() != AShow)
        return;
    pnlWarnings->setVisible(AShow);
    if (AShow) {
        // Moving the panel to index 0 puts it at the bar's left end again; Cancel likewise goes
        // first in the status panel.
        if (auto *Layout = qobject_cast<TVclAlignLayout *>(layout()))
            Layout->SetControlIndex(pnlWarnings, 0);
        if (auto *Layout = qobject_cast<TVclAlignLayout *>(pnlStatus->layout()))
            Layout->SetControlIndex(btnCancel, 0);
    }
}

void TFormStatusBar::FillPreviewMenu(bool AFollowSetting)
{
    // Following the setting, "off" shows only when Settings exists and real-time preview is off;
    // in every other case, including no Settings, "on" shows.
    const int Shown = AFollowSetting ? (Settings && !Settings->RealtimePreview() ? CIdPreviewOff : CIdPreviewOn)
                                     : dbtnPreview->TextId();
    TPmItemDataList &Items = dbtnPreview->Items();
    Items.Clear();
    // Clear and re-adding puts the captions into the current language, in upper case, with the
    // icons at 8 and 9.
    Items.Add(CIdPreviewOn, UpperCaseText(Text(CPreviewOn))).ImageIndex = CImagePreviewOn;
    Items.Add(CIdPreviewOff, UpperCaseText(Text(CPreviewOff))).ImageIndex = CImagePreviewOff;
    dbtnPreview->SetTextId(Shown);
}

QString TFormStatusBar::DefaultText() const
{
    // With no profile history the name part is empty, leaving only the translated "Aktuelles
    // Profil: ".
    return Text(CCurrentProfile) + QStringLiteral(": ") +
           (ProfileHistory ? ProfileHistory->LastProfileName() : QString());
}

void TFormStatusBar::FitPanel(TZYQPanel *APanel, QLabel *AImage, TZYQLabel *ALabel)
{
    // The label takes exactly its caption's width; alignment is requested only when that width
    // actually changed.
    const int LabelWidth = ALabel->GetCaptionWidth();
    if (ALabel->width() != LabelWidth) {
        ALabel->resize(LabelWidth, ALabel->height());
        RequestAlign(ALabel);
    }
    const QMargins Padding = APanel->contentsMargins();
    // The panel's width is its left padding, the icon, the label and its right padding; for
    // example 6 + 20 + 120 + 6 gives 152.
    const int Width = Padding.left() + AImage->width() + LabelWidth + Padding.right();
    if (APanel->width() != Width) {
        APanel->resize(Width, APanel->height());
        RequestAlign(APanel);
    }
}
