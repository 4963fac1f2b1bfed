/*
 * Implements the drop-down choice button and link label. Each holds a tree of TPmItemData, builds
 * a fresh QMenu from it on every click, and on a choice stores the item's ID as TextId and emits
 * itemClicked. The button shows the chosen item's text (or a fixed caption from TCaptionSettings)
 * with an icon and a chevron, picks its gradient per state in PrePaint and can size itself to its
 * text. A press on the button while its menu is open both closes the menu and reaches the button,
 * so eventFilter, MenuHidden, mousePressEvent and Click share FMenuOpen, FClosingPress and
 * FClosingPressTime to close the menu without opening it again.
 */
#include "ZYQDropDownButton.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "ZYQ_CompUtils.h"
#include "ZYQ_DesignUtils.h"
#include "ZYQ_ImageList.h"
#include "uVclAlignLayout.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Caption and chevron colour of the disabled button.
const TColor CGray = 8421504;

// Adds the items of one menu level; radio items of a level are exclusive among themselves.
void AddMenuItems(QMenu *AMenu, const TPmItemDataList &AItems, TCustomImageList *AImages,
                  const std::function<void(int)> &AHandler)
{
    // One exclusive group per level, created at the first radio item; separators and submenus do
    // not split it, so every radio item of a level is in the same group.
    QActionGroup *Radio = nullptr;
    for (int I = 0; I < AItems.Count(); ++I) {
        const TPmItemData &Item = AItems.Items(I);
        const QString Caption = TranslatedText(Item.Caption);
        const QIcon Icon = AImages && Item.Kind == itkStandard ? AImages->Icon(Item.ImageIndex) : QIcon();
        // An item with children becomes a submenu; its own ID, kind and checked flag are not used,
        // and the recursion gives the submenu its own radio group.
        if (Item.List.Count() > 0) {
            QMenu *Sub = AMenu->addMenu(Icon, Caption);
            Sub->menuAction()->setEnabled(Item.Enabled);
            AddMenuItems(Sub, Item.List, AImages, AHandler);
            continue;
        }
        // The comparison uses the translated caption; a caption of exactly "-" becomes a separator
        // with no ID or handler.
        if (Caption == QLatin1String("-")) {
            AMenu->addSeparator();
            continue;
        }
        QAction *Action = AMenu->addAction(Icon, Caption);
        Action->setData(Item.ID);
        Action->setEnabled(Item.Enabled);
        // Check and radio items are checkable; only standard items get an icon.
        if (Item.Kind != itkStandard) {
            Action->setCheckable(true);
            Action->setChecked(Item.Checked);
        }
        if (Item.Kind == itkRadio) {
            if (!Radio) {
                Radio = new QActionGroup(AMenu);
                Radio->setExclusive(true);
            }
            Radio->addAction(Action);
        }
        const int ID = Item.ID;
        // The handler and ID are captured by value; the menu is the connection's context, so the
        // connection ends with the menu.
        QObject::connect(Action, &QAction::triggered, AMenu, [AHandler, ID] { AHandler(ID); });
    }
}

// The menu of a choice button or label, built anew for every popup.
QMenu *BuildItemMenu(QWidget *AOwner, const TPmItemDataList &AItems, const QString &ATitle, TCustomImageList *AImages,
                     const std::function<void(int)> &AHandler)
{
    // The menu is parented to AOwner; the callers delete the previous menu before building the
    // next one.
    auto *Menu = new QMenu(AOwner);
    // An optional title: a disabled, bold first entry made the default action.
    if (!ATitle.isEmpty()) {
        QAction *Title = Menu->addAction(TranslatedText(ATitle));
        Title->setEnabled(false);
        QFont Bold = Title->font();
        Bold.setBold(true);
        Title->setFont(Bold);
        Menu->setDefaultAction(Title);
    }
    AddMenuItems(Menu, AItems, AImages, AHandler);
    return Menu;
}

} // namespace

// ---- TPmItemDataList

TPmItemDataList::TPmItemDataList() = default;

TPmItemDataList::~TPmItemDataList() = default;

TPmItemData &TPmItemDataList::Add()
{
    // Items live behind unique_ptr, so a reference returned by Add stays valid while more items
    // are added.
    FItems.push_back(std::make_unique<TPmItemData>());
    return *FItems.back();
}

TPmItemData &TPmItemDataList::Add(int AID, const QString &ACaption, const QString &ACbText)
{
    TPmItemData &Item = Add();
    Item.ID = AID;
    Item.Caption = ACaption;
    Item.CbText = ACbText;
    return Item;
}

// Delimiters get ID -1, which GetItemDataById never finds.
TPmItemData &TPmItemDataList::AddDelimiter() { return Add(-1, QStringLiteral("-")); }

void TPmItemDataList::Delete(int AIndex) { FItems.erase(FItems.begin() + AIndex); }

void TPmItemDataList::Clear() { FItems.clear(); }

void TPmItemDataList::Assign(const TPmItemDataList &ASource)
{
    // Without this guard, clearing the list would destroy the source items before copying them.
    if (&ASource == this)
        return;
    FItems.clear();
    for (const auto &Item : ASource.FItems)
        Add().Assign(*Item);
}

const TPmItemData *TPmItemDataList::GetItemDataById(int AID) const
{
    if (AID == -1)
        return nullptr;
    // Depth-first search: an item with children is never matched itself, only its descendants;
    // with duplicate IDs the first in order wins. ID -1 always gives null, so "no choice" and
    // delimiters are both unfound.
    for (const auto &Item : FItems) {
        if (Item->List.Count() > 0) {
            if (const TPmItemData *Found = Item->List.GetItemDataById(AID))
                return Found;
        } else if (Item->ID == AID) {
            return Item.get();
        }
    }
    return nullptr;
}

TPmItemData *TPmItemDataList::GetItemDataById(int AID)
{
    // The non-const overload reuses the const search.
    return const_cast<TPmItemData *>(std::as_const(*this).GetItemDataById(AID));
}

QString TPmItemDataList::GetText(int AID) const
{
    const TPmItemData *Item = GetItemDataById(AID);
    if (!Item)
        return {};
    // The combo text is preferred; an empty CbText falls back to the caption, and an unknown ID
    // gives an empty string.
    return Item->CbText.isEmpty() ? Item->Caption : Item->CbText;
}

// ---- TPmItemData

void TPmItemData::Assign(const TPmItemData &ASource)
{
    if (&ASource == this)
        return;
    ID = ASource.ID;
    Caption = ASource.Caption;
    CbText = ASource.CbText;
    Checked = ASource.Checked;
    ImageIndex = ASource.ImageIndex;
    Kind = ASource.Kind;
    Enabled = ASource.Enabled;
    // The child list is copied deeply through TPmItemDataList::Assign.
    List.Assign(ASource.List);
}

// ---- TCaptionSettings

TCaptionSettings::TCaptionSettings(const TCaptionSettings &ASource)
    : FAllowChange(ASource.FAllowChange), FCaption(ASource.FCaption), FImageIndex(ASource.FImageIndex),
      FImages(ASource.FImages)
{
}

void TCaptionSettings::Changed()
{
    if (OnChange)
        OnChange();
}

void TCaptionSettings::SetAllowChange(bool AValue)
{
    // The setters notify only on a real change, except SetImages, which always notifies.
    if (FAllowChange == AValue)
        return;
    FAllowChange = AValue;
    Changed();
}

void TCaptionSettings::SetCaption(const QString &AValue)
{
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    Changed();
}

void TCaptionSettings::SetImageIndex(int AValue)
{
    if (FImageIndex == AValue)
        return;
    FImageIndex = AValue;
    Changed();
}

void TCaptionSettings::SetImages(TCustomImageList *AValue)
{
    FImages = AValue;
    Changed();
}

void TCaptionSettings::Assign(const TCaptionSettings &ASource)
{
    // Goes through the setters, so OnChange fires once for each changed field and at least once
    // for the images.
    SetAllowChange(ASource.FAllowChange);
    SetCaption(ASource.FCaption);
    SetImageIndex(ASource.FImageIndex);
    SetImages(ASource.FImages);
}

// ---- TBasicButton

TBasicButton::TBasicButton(QWidget *AParent) : TMouseEventPanel(AParent)
{
    resize(100, 25);
    setMinimumWidth(20);
    SetTabStop(false);
    Border().SetColor(15394523);
    Border().SetRounded(true);
    Border().SetEnabled(true);
    Border().SetWidth(1);
    Gradient().SetStartColor(16315889);
    Gradient().SetEndColor(16118251);
    Gradient().SetHeightPerc(90);
    Gradient().SetEnabled(true);
    // The base gradient is copied into all three state gradients, then hover and pressed get
    // colours of their own; the inactive one stays equal to the base.
    FGradientActive.Assign(Gradient());
    FGradientInactive.Assign(Gradient());
    FGradientDown.Assign(Gradient());
    FGradientActive.SetStartColor(16314857);
    FGradientActive.SetEndColor(15919065);
    FGradientDown.SetStartColor(16512496);
    FGradientDown.SetEndColor(16249064);
    FGradientActive.OnChange = [this] { Invalidate(); };
    FGradientInactive.OnChange = [this] { Invalidate(); };
    FGradientDown.OnChange = [this] { Invalidate(); };
    FCaptionSettings.OnChange = [this] { Invalidate(); };
}

TBasicButton::~TBasicButton()
{
    FGradientActive.OnChange = nullptr;
    FGradientInactive.OnChange = nullptr;
    FGradientDown.OnChange = nullptr;
    FCaptionSettings.OnChange = nullptr;
}

// Only stored; the width follows at the next PrePaint.
void TBasicButton::SetAutosize(bool AValue) { FAutosize = AValue; }

void TBasicButton::SetGradientActive(const TGradient &AValue) { FGradientActive.Assign(AValue); }

void TBasicButton::SetGradientInactive(const TGradient &AValue)
{
    FGradientInactive.Assign(AValue);
    Invalidate();
}

void TBasicButton::SetGradientDown(const TGradient &AValue) { FGradientDown.Assign(AValue); }

void TBasicButton::SetImages(TCustomImageList *AValue)
{
    FImages = AValue;
    Invalidate();
}

void TBasicButton::SetCaptionSettings(const TCaptionSettings &AValue)
{
    FCaptionSettings.Assign(AValue);
    Invalidate();
}

void TBasicButton::SetArrowColor(TColor AValue)
{
    FArrowColor = AValue;
    Invalidate();
}

void TBasicButton::SetTextId(int AValue)
{
    if (FTextId == AValue)
        return;
    FTextId = AValue;
    Invalidate();
}

void TBasicButton::chooseItem(int AID)
{
    SetTextId(AID);
    // The choice closed the menu, so the flag is cleared and the next click opens it again.
    FMenuOpen = false;
    emit itemClicked(AID);
}

void TBasicButton::Click()
{
    // The pointer guard catches handlers of the base Click or of beforePopup that delete the
    // button.
    const QPointer<TBasicButton> Self = this;
    TMouseEventPanel::Click();
    if (!Self)
        return;
    // A click while the button's own menu is open only closes it.
    if (FMenuOpen) {
        FMenuOpen = false;
        if (FMenu && FMenu->isVisible())
            FMenu->hide();
        return;
    }
    // Emitted before the menu is built, so items changed by its receivers appear in this popup.
    emit beforePopup();
    if (Self)
        Popup();
}

void TBasicButton::mousePressEvent(QMouseEvent *AEvent)
{
    // Only the press that closed the menu, handed to the button again, may find the flag set; any other
    // press (the window system did not hand that one on) starts afresh.
    if (FMenuOpen && !(FMenu && FMenu->isVisible()) && AEvent->timestamp() != FClosingPressTime)
        FMenuOpen = false;
    TMouseEventPanel::mousePressEvent(AEvent);
}

void TBasicButton::Popup()
{
    // deleteLater leaves the old menu alive until control returns to the event loop.
    if (FMenu)
        FMenu->deleteLater();
    const QPointer<TBasicButton> Self = this;
    FMenu = BuildItemMenu(this, FItems, FTitle, FImages, [Self](int AID) {
        if (Self)
            Self->chooseItem(AID);
    });
    connect(FMenu, &QMenu::aboutToHide, this, &TBasicButton::MenuHidden);
    // The filter on the menu and on every submenu lets eventFilter see presses that land outside
    // all of them.
    FMenu->installEventFilter(this);
    for (QMenu *Sub : FMenu->findChildren<QMenu *>())
        Sub->installEventFilter(this);

    const int Height = GetPopupMenuHeight(FMenu);
    const QRect Area = screen()->availableGeometry();
    const int AreaBottom = Area.y() + Area.height();
    QPoint Anchor = mapToGlobal(QPoint(0, height()));
    // Example: area bottom 1000, a 25-high button with its bottom at 900, menu height 200: 100 <
    // 200, so the anchor moves to the button's middle, y 887; 887 + 200 > 1000, so the menu opens
    // at y 687.
    if (AreaBottom - Anchor.y() < Height)
        Anchor = mapToGlobal(QPoint(0, height() / 2));
    FLastPopupAnchor = Anchor;
    // Still no room below: the menu opens upwards from the anchor, as the system's menus do.
    QPoint At = Anchor;
    if (At.y() + Height > AreaBottom)
        At.ry() -= Height;
    // FClosingPress is reset so a value left from an earlier menu cannot keep FMenuOpen set.
    FMenuOpen = true;
    FClosingPress = false;
    FMenu->popup(At);
}

void TBasicButton::MenuHidden()
{
    // Closed by a press on the button: the window system hands that press on to the button, and its
    // click then only clears the flag. Any other way of closing (a choice, Esc, a click elsewhere)
    // clears it now.
    if (!FClosingPress)
        FMenuOpen = false;
    FClosingPress = false;
}

bool TBasicButton::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonPress) {
        auto *Menu = qobject_cast<QMenu *>(AWatched);
        if (Menu && FMenu && (Menu == FMenu || FMenu->isAncestorOf(Menu))) {
            auto *Mouse = static_cast<QMouseEvent *>(AEvent);
            const QPoint Global = Mouse->globalPosition().toPoint();
            // A closing press lies outside the menu widget that received it and inside the
            // button's global rectangle; its timestamp is kept so mousePressEvent can recognise
            // that press when it arrives.
            FClosingPress = !Menu->rect().contains(Mouse->position().toPoint()) &&
                            QRect(mapToGlobal(QPoint(0, 0)), size()).contains(Global);
            FClosingPressTime = Mouse->timestamp();
        }
    }
    return TMouseEventPanel::eventFilter(AWatched, AEvent);
}

// With AllowChange the chosen item's text is shown, otherwise the fixed caption.
QString TBasicButton::ShownText() const { return FCaptionSettings.AllowChange() ? Text() : FCaptionSettings.Caption(); }

QFont TBasicButton::CanvasFont() const
{
    QFont Font = font();
    AdjustFontToSystemFont(Font, true, true);
    return Font;
}

void TBasicButton::ApplyAutoSize()
{
    if (!FAutosize)
        return;
    const TAnchors Anchors = GetAnchors(this);
    // A button anchored left and right keeps the width its layout gives it.
    if (Anchors.Contains(akLeft) && Anchors.Contains(akRight))
        return;
    const QString Shown = ShownText();
    // Room for the icon the paint draws: the fixed one, or else the chosen item's.
    int Icon = 0;
    if (FCaptionSettings.Images()) {
        Icon = FCaptionSettings.Images()->Width();
    } else if (FImages && FTextId != -1) {
        const TPmItemData *Item = FItems.GetItemDataById(FTextId);
        if (Item && Item->ImageIndex >= 0 && Item->ImageIndex < FImages->Count())
            Icon = FImages->Width();
    }
    const int Gap = Icon > 0 && !Shown.isEmpty() ? 5 : 0;
    const int TextWidth = QFontMetrics(CanvasFont()).horizontalAdvance(Shown);
    // Examples where ScaleValue returns its argument: text 60 wide with no icon gives 7 + 7 + 60 +
    // 20 = 94; with a 16-pixel icon, 7 + 5 + 16 + 7 + 60 + 20 = 115; no text and no icon gives 27.
    const int Wanted =
        Gap + Icon + TextWidth == 0 ? 27 : ScaleValue(7) + Gap + Icon + ScaleValue(7) + TextWidth + ScaleValue(20);
    // sizeChanged is emitted only when the width really changes.
    if (Wanted == width())
        return;
    resize(Wanted, height());
    emit sizeChanged();
}

void TBasicButton::PrePaint()
{
    TMouseEventPanel::PrePaint();
    const bool Over = IsMouseOverControl(this);
    // Disabled is tested first, then pressed, then the pointer over it.
    if (!isEnabled())
        Gradient().Assign(FGradientInactive);
    else if (CtrlState().Down)
        Gradient().Assign(FGradientDown);
    else if (Over)
        Gradient().Assign(FGradientActive);
    else
        Gradient().Assign(FGradientInactive);
    // A disabled or inactive button has no open menu, unless its menu is showing right now.
    if ((!isEnabled() || !Over) && !(FMenu && FMenu->isVisible()))
        FMenuOpen = false;
    // Runs before every paint, so a changed text or choice resizes the button before it is drawn.
    ApplyAutoSize();
}

void TBasicButton::Paint(TCanvas &ACanvas)
{
    TMouseEventPanel::Paint(ACanvas);
    ACanvas.SetFont(CanvasFont());
    ACanvas.SetFontColor(isEnabled() ? FontColor() : CGray);

    int X = ScaleValue(8);
    TCustomImageList *IconList = nullptr;
    int IconIndex = -1;
    // The fixed caption icon has priority over the chosen item's; either is drawn only with an
    // index inside its list, and the text then moves right by the icon width plus 4.
    if (FCaptionSettings.Images()) {
        IconList = FCaptionSettings.Images();
        IconIndex = FCaptionSettings.ImageIndex();
    } else if (FImages && FItems.Count() > 0 && FTextId != -1) {
        if (const TPmItemData *Item = FItems.GetItemDataById(FTextId)) {
            IconList = FImages;
            IconIndex = Item->ImageIndex;
        }
    }
    if (IconList && IconIndex >= 0 && IconIndex < IconList->Count()) {
        IconList->Draw(ACanvas.Painter(), X, (height() - IconList->Height()) / 2, IconIndex);
        X += IconList->Width() + ScaleValue(4);
    }

    const QString Shown = ShownText();
    // Centres one text line vertically; the right edge stops 20 short of the border to leave room
    // for the chevron. An autosized button draws the text plainly, others fit it to the rectangle.
    const int Top = (height() - ACanvas.TextHeight(QStringLiteral("0"))) / 2;
    const TRect Text{X, Top, width() - ScaleValue(20), height() - Top};
    if (FAutosize)
        DrawTextPlain(ACanvas, Text, Shown);
    else
        DrawTextFitted(ACanvas, Text, Shown);

    // The chevron: n lines thick, each a V whose point is at (ArrowX, Top + k).
    ACanvas.SetBrushColor(FArrowColor);
    ACanvas.SetPenColor(isEnabled() ? FArrowColor : CGray);
    ACanvas.SetPenStyle(TCanvas::psSolid);
    // Where ScaleValue returns its argument, a 100 × 25 button gives ArrowX 86, ArrowTop 13,
    // Thickness 2 (1 / 2 is 0) and Arm 6: two V strokes with their points at (86, 14) and (86, 15)
    // and arms up to x 80 and 92.
    const int ArrowX = width() - ScaleValue(19) + ScaleValue(5);
    const int ArrowTop = height() / 2 - ScaleValue(5) + ScaleValue(6);
    const int Thickness = ScaleValue(2) + ScaleValue(1) / 2;
    const int Arm = ScaleValue(6);
    for (int K = 1; K <= Thickness; ++K) {
        ACanvas.MoveTo(ArrowX, ArrowTop + K);
        ACanvas.LineTo(ArrowX - Arm, ArrowTop + K - Arm);
        ACanvas.MoveTo(ArrowX, ArrowTop + K);
        ACanvas.LineTo(ArrowX + Arm, ArrowTop + K - Arm);
    }
}

// ---- TBasicLabel

TBasicLabel::TBasicLabel(QWidget *AParent) : TCustomZYQLabel(AParent)
{
    setMinimumWidth(20);
    resize(width(), 25);
    // Shown as a link.
    SetKind(lkLink);
    FCaptionSettings.OnChange = [this] { Invalidate(); };
}

TBasicLabel::~TBasicLabel() { FCaptionSettings.OnChange = nullptr; }

void TBasicLabel::SetTextId(int AValue)
{
    FTextId = AValue;
    Invalidate();
}

void TBasicLabel::SetCaptionSettings(const TCaptionSettings &AValue)
{
    FCaptionSettings.Assign(AValue);
    // Setting the same text ID again only repaints.
    SetTextId(FTextId);
}

void TBasicLabel::chooseItem(int AID)
{
    SetTextId(AID);
    // Refreshes the link look and repaints for the new choice before handlers of itemClicked run.
    UpdateLinkState();
    update();
    emit itemClicked(AID);
}

void TBasicLabel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // Click pops the menu up at the release position stored here.
    FPopupAt = AEvent->globalPosition().toPoint();
    TCustomZYQLabel::mouseReleaseEvent(AEvent);
}

// Unlike the button, the label does not track an open menu: each click builds and shows a fresh
// menu, without icons.
void TBasicLabel::Click()
{
    const QPointer<TBasicLabel> Self = this;
    TCustomZYQLabel::Click();
    if (!Self)
        return;
    emit beforePopup();
    if (!Self)
        return;
    if (FMenu)
        FMenu->deleteLater();
    FMenu = BuildItemMenu(this, FItems, FTitle, nullptr, [Self](int AID) {
        if (Self)
            Self->chooseItem(AID);
    });
    FMenu->popup(FPopupAt);
}

void TBasicLabel::PrePaint()
{
    // The caption is set before the base PrePaint, so it works with the current text.
    SetCaption(FCaptionSettings.AllowChange() ? Text() : FCaptionSettings.Caption());
    TCustomZYQLabel::PrePaint();
}
