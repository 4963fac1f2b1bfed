#include "frmFilterPage.h"

#include "QEM.RTL.Filter.Utils.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdImage.h"
#include "ZYQFilter.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQ_ImageList.h"
#include "private/PageLooks.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uFilter.h"
#include "uProfile.h"
#include "uVclAlignLayout.h"

#include <mutex>

namespace {

using PageLooks::MakeGradient;

const char *const CChoose = "Wählen...";
const char *const CReset = "Zurücksetzen";
const char *const CContains = "Enthält";
const char *const CContainsNot = "Enthält nicht";
const char *const CEnabled = "Aktiviert";
const char *const CDisabled = "Deaktiviert";

// Designed sizes.
constexpr int HeaderHeight = 32;
constexpr int ClearButtonSize = 24;
constexpr int ListMargin = 13;

// The page's light background and the clear button's look.
constexpr TColor CPageColor = 16513784;
constexpr TColor CButtonBorder = 15914941;

// The link colours of the state: green while the filter is on, grey while it is off (normal, and with the
// pointer over it).
constexpr TColor COnColor = 2723351;
constexpr TColor COnHotColor = 4496139;
constexpr TColor COffColor = 9735817;
constexpr TColor COffHotColor = 10328460;

QString Text(const char *AText) { return LanguageManager->Get(QString::fromUtf8(AText)); }

// The page's panels are in the page colour.
TZYQPanel *MakePanel(QWidget *AParent, const char *AName, TAlign AAlign)
{
    return PageLooks::MakePanel(AParent, AName, AAlign, CPageColor);
}

} // namespace

void RegisterFilterPageTexts()
{
    for (const char *Text : {CChoose, CReset, CContains, CContainsNot, CEnabled, CDisabled})
        LanguageManager->Add(QString::fromUtf8(Text));
}

TFormFilterPage::TFormFilterPage(const QString &AName, int ADefaultTextId, bool AFolders, QWidget *AParent)
    : TRegisteredForm(AParent), FFolders(AFolders)
{
    setObjectName(AName);
    Register();
    RegisterFilterPageTexts();

    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(CPageColor));
    setPalette(Palette);
    new TVclAlignLayout(this);

    imglTbtn16 = new TZYQImageList(16, 16, this);
    imglTbtn16->setObjectName(QStringLiteral("imglTbtn16"));
    imglTbtn16->AddIcon(QStringLiteral("filter-clear"));

    // The header: "Filter:", the state link and the clear button at the right.
    pnlHeader = MakePanel(this, "pnlHeader", alTop);
    pnlHeader->resize(width(), DesignValue(HeaderHeight));
    lblFilter = new TZYQLabel(pnlHeader);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    lblFilter->SetCaption(QStringLiteral("Filter:"));
    lblFilter->SetHorzTextPadding(0);
    SetAlign(lblFilter, alLeft);
    SetAlignWithMargins(lblFilter, true);
    SetMargins(lblFilter, DesignMargins(ListMargin, 0, 4, 0));
    lblFilterStatus = new TZYQLabel(pnlHeader);
    lblFilterStatus->setObjectName(QStringLiteral("lblFilterStatus"));
    lblFilterStatus->SetKind(TCustomZYQLabel::lkLink);
    lblFilterStatus->CustomLinkColors().SetEnabled(true);
    lblFilterStatus->SetCaption(QLatin1Char('<') + QString::fromUtf8(CEnabled) + QLatin1Char('>'));
    lblFilterStatus->SetHorzTextPadding(0);
    SetAlign(lblFilterStatus, alLeft);
    btnClearFilter = new TZYQImageButton(pnlHeader);
    btnClearFilter->setObjectName(QStringLiteral("btnClearFilter"));
    btnClearFilter->resize(DesignSize(ClearButtonSize, ClearButtonSize));
    btnClearFilter->Border().SetColor(CButtonBorder);
    btnClearFilter->SetGradientActive(MakeGradient(16777213, 16710121, 50));
    btnClearFilter->SetGradientInactive(MakeGradient(16316664, 16118513, 50));
    btnClearFilter->SetGradientDown(MakeGradient(16118513, 16316664, 50));
    btnClearFilter->SetSymbols(imglTbtn16);
    btnClearFilter->SetImageIndex(0);
    SetAlign(btnClearFilter, alRight);
    SetAlignWithMargins(btnClearFilter, true);
    const int ButtonGap = (DesignValue(HeaderHeight) - btnClearFilter->height()) / 2;
    SetMargins(btnClearFilter, QMargins(0, ButtonGap, ButtonGap, ButtonGap));

    // The criteria below it.
    pnlFilter = MakePanel(this, "pnlFilter", alClient);
    propFilter = new TZYQFilter(pnlFilter);
    propFilter->setObjectName(QStringLiteral("propFilter"));
    SetAlign(propFilter, alClient);
    SetAlignWithMargins(propFilter, true);
    SetMargins(propFilter, DesignMargins(ListMargin, ListMargin, 0, 0));
    // The rows take their colours and their first property when they are made: set both before any row.
    propFilter->ItemSettings().SetPageColors();
    propFilter->ItemSettings().SetDefaultTextId(ADefaultTextId);

    connect(propFilter, &TFilterListView::changed, this, &TFormFilterPage::propFilterChange);
    connect(lblFilterStatus, &TCustomZYQLabel::clicked, this, [this] { lblFilterStatusClick(lblFilterStatus); });
    connect(btnClearFilter, &TMouseEventPanel::clicked, this, &TFormFilterPage::btnClearFilterClick);

    finishLoading(this);
    DockAndJoinBus(this);
    FFilterDisabledByUser = false;
    // The profile's criteria as they stand; the property menu follows with the settings or the language.
    FLoading = true;
    if (Profile)
        propFilter->SetFilterItemList(ProfileFilter().Items());
    FLoading = false;
}

TDisplayFilter &TFormFilterPage::ProfileFilter() const
{
    return FFolders ? Profile->Filter().FolderFilter() : Profile->Filter().FileFilter();
}

void TFormFilterPage::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgProfileLoaded:
        LoadFilterFromProfile();
        break;
    case msgSettingsLoaded:
        propFilter->Clear();
        FillPropertyMenu();
        propFilter->UpdateLanguage();
        break;
    case msgLanguageChanged:
        FillPropertyMenu();
        propFilter->UpdateLanguage();
        // The state in the new language.
        SetFilterActive(FFilterActive);
        break;
    default:
        break;
    }
}

void TFormFilterPage::propFilterChange()
{
    if (FFilterDisabledByUser)
        return;
    SetFilterActive(HasEffectiveCriterion());
    ApplyFilterToProfile();
}

void TFormFilterPage::lblFilterStatusClick(QObject *ASender)
{
    SetFilterActive(!FFilterActive);
    if (ASender)
        FFilterDisabledByUser = !FFilterActive;
    ApplyFilterToProfile();
}

void TFormFilterPage::btnClearFilterClick()
{
    propFilter->Clear();
    SetFilterActive(true);
    // Switched off as the page's own switch: a user's switch-off stays as it is.
    lblFilterStatusClick(nullptr);
}

void TFormFilterPage::SetFilterActive(bool AValue)
{
    FFilterActive = AValue;
    lblFilterStatus->SetCaption(QLatin1Char('<') + Text(AValue ? CEnabled : CDisabled) + QLatin1Char('>'));
    TCustomLinkColors &Colors = lblFilterStatus->CustomLinkColors();
    Colors.SetInactive(AValue ? COnColor : COffColor);
    Colors.SetActive(AValue ? COnHotColor : COffHotColor);
}

bool TFormFilterPage::HasEffectiveCriterion()
{
    const TCompareTypes TextCompares = GetCompareTypesOfKind(pvkText);
    const TFilterItemList &Items = propFilter->FilterItemList();
    for (int I = 0; I < Items.Count(); ++I) {
        const TFilterItem *Item = Items.Items(I);
        if (!Item->Active())
            continue;
        // "Ist leer" and "Ist nicht leer" test the value itself and need no text to filter.
        const TCompareType Compare = Item->CompareType();
        if (!TextCompares.Contains(Compare) || Compare == cmpIsEmpty || Compare == cmpIsNotEmpty ||
            !Item->Text().isEmpty())
            return true;
    }
    return false;
}

void TFormFilterPage::LoadFilterFromProfile()
{
    if (!Profile)
        return;
    FLoading = true;
    // A loaded profile starts from its own criteria: a switch-off by hand belonged to the criteria shown
    // before, and kept on it would leave every later edit out of the profile while the link shows the
    // filter on.
    FFilterDisabledByUser = false;
    propFilter->SetFilterItemList(ProfileFilter().Items());
    SetFilterActive(HasEffectiveCriterion());
    FLoading = false;
    ApplyFilterToProfile();
}

void TFormFilterPage::ApplyFilterToProfile()
{
    if (FLoading || !Profile)
        return;
    const TFilterItemList &Shown = propFilter->FilterItemList();
    {
        std::lock_guard<std::recursive_mutex> Guard(Profile->Lock());
        TDisplayFilter &Filter = ProfileFilter();
        Filter.SetFilterListEnabled(FFilterActive);
        Filter.Items().Assign(Shown);
    }
    ActionStates->UpdateFilter.MarkAsPlanned();
    Messenger->InformReceivers(msgFilterStateChanged);
}
