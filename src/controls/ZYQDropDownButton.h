#pragma once

// The choice buttons. TZYQDropDownButton shows the text of the chosen item (or a fixed caption), an
// optional icon and a down arrow; a click (or Enter while it has the focus) opens a menu built from its
// items, and choosing an item stores the item's identifier as TextId and raises itemClicked(ID).
// TBasicLabel offers the same menu from a link label. Pages switch on the identifier, never on the text.
//
// Using one on a page:
// - fill Items (Add, AddDelimiter, sub-items in an item's List) with texts already in the current
//   language: the button shows CbText (or Caption) of the chosen item as it stands, while the menu
//   passes every Caption and the Title through the language manager when it is built;
// - refresh the items in a slot on beforePopup(): the menu is built anew for every click, so items,
//   their Checked marks and the language may change between two popups. The button never changes the
//   items itself (not even Checked);
// - handle itemClicked(int ID); writing TextId shows an item without raising it;
// - CaptionSettings: AllowChange false shows CaptionSettings.Caption whatever is chosen (menu buttons
//   such as "Profil"); CaptionSettings.Images with ImageIndex give a fixed icon; without them the
//   chosen item's ImageIndex in Images is shown. The language manager translates the button as a
//   label: its CaptionSettings.Caption, keyed by the object name.
//
// The menu opens below the button's bottom-left corner; when it does not fit below, at the button's
// left edge half-way down, and upwards from there when it does not fit below that point either. A
// click on the button while its menu is open only closes the menu.

#include "ZYQLabel.h"
#include "ZYQMouseEventPanel.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "ZYQ_ImageList.h"

enum TPMItemKind { itkStandard, itkCheckbox, itkRadio };

class TPmItemData;

// A list of menu items that owns its items.
class TPmItemDataList {
public:
    TPmItemDataList();
    ~TPmItemDataList();
    TPmItemDataList(const TPmItemDataList &) = delete;
    TPmItemDataList &operator=(const TPmItemDataList &) = delete;

    int Count() const { return int(FItems.size()); }
    TPmItemData &Items(int AIndex) { return *FItems[size_t(AIndex)]; }
    const TPmItemData &Items(int AIndex) const { return *FItems[size_t(AIndex)]; }
    // Appends a new item (ID -1, empty captions, standard, enabled) and answers it.
    TPmItemData &Add();
    TPmItemData &Add(int AID, const QString &ACaption, const QString &ACbText = QString());
    // Appends a separator: Caption "-", ID -1.
    TPmItemData &AddDelimiter();
    void Delete(int AIndex);
    void Clear();
    // Empties the list, then appends a deep copy of every item of ASource.
    void Assign(const TPmItemDataList &ASource);
    // Depth first in list order, into the sub-items; only items without sub-items are found, and
    // never for ID -1.
    TPmItemData *GetItemDataById(int AID);
    const TPmItemData *GetItemDataById(int AID) const;
    // The found item's CbText, or its Caption when CbText is empty; empty when none is found.
    QString GetText(int AID) const;

private:
    std::vector<std::unique_ptr<TPmItemData>> FItems;
};

// One menu item.
class TPmItemData {
public:
    TPmItemData() = default;
    TPmItemData(const TPmItemData &) = delete;
    TPmItemData &operator=(const TPmItemData &) = delete;

    // Reported when the item is chosen; -1 for headers and separators.
    int ID = -1;
    // The menu text (German; translated when the menu is built).
    QString Caption;
    // The text the button or label shows while the item is the chosen one; Caption when empty.
    QString CbText;
    // The check mark of check-box and radio items.
    bool Checked = false;
    // The icon of a standard item in the button's Images.
    int ImageIndex = -1;
    TPMItemKind Kind = itkStandard;
    bool Enabled = true;
    // Sub-items: an item with sub-items opens a sub-menu.
    TPmItemDataList List;

    // Copies every field and the sub-items deeply.
    void Assign(const TPmItemData &ASource);
};

// What a choice button shows besides the chosen item.
class TCaptionSettings {
public:
    TCaptionSettings() = default;
    TCaptionSettings(const TCaptionSettings &ASource);
    TCaptionSettings &operator=(const TCaptionSettings &) = delete;

    // True: the chosen item's text is shown; false: always Caption.
    bool AllowChange() const { return FAllowChange; }
    void SetAllowChange(bool AValue);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    // A fixed icon: ImageIndex in Images (not owned, cleared when deleted).
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    TCustomImageList *Images() const { return FImages; }
    // Raises OnChange also when the list stays the same.
    void SetImages(TCustomImageList *AValue);

    TNotifyEvent OnChange;

    void Assign(const TCaptionSettings &ASource);

private:
    void Changed();

    bool FAllowChange = true;
    QString FCaption;
    int FImageIndex = -1;
    QPointer<TCustomImageList> FImages;
};

class TBasicButton : public TMouseEventPanel {
    Q_OBJECT
    // The language manager treats the button as a label: its caption (CaptionSettings.Caption) under
    // the button's own name.
    Q_CLASSINFO("QuillonTranslation", "Label")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    // 100 × 25, minimum width 20, not a tab stop, rounded border, a light grey gradient per state.
    explicit TBasicButton(QWidget *AParent = nullptr);
    ~TBasicButton() override;

    // The width follows the shown text (and the fixed icon): see sizeChanged().
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool AValue);
    TGradient &GradientActive() { return FGradientActive; }
    void SetGradientActive(const TGradient &AValue);
    TGradient &GradientInactive() { return FGradientInactive; }
    void SetGradientInactive(const TGradient &AValue);
    TGradient &GradientDown() { return FGradientDown; }
    void SetGradientDown(const TGradient &AValue);
    // The icons of the items (menu and button); not owned, cleared when deleted.
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *AValue);
    TCaptionSettings &CaptionSettings() { return FCaptionSettings; }
    void SetCaptionSettings(const TCaptionSettings &AValue);
    // Shown as a bold, disabled first line of the menu when not empty.
    QString Title() const { return FTitle; }
    void SetTitle(const QString &AValue) { FTitle = AValue; }
    TColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(TColor AValue);
    TPmItemDataList &Items() { return FItems; }
    const TPmItemDataList &Items() const { return FItems; }
    // The identifier of the shown item (-1: none). Writing it raises nothing.
    int TextId() const { return FTextId; }
    void SetTextId(int AValue);
    // The shown item's text (GetText of TextId).
    QString Text() const { return FItems.GetText(FTextId); }

    // CaptionSettings.Caption, as the language manager reads and writes it.
    QString Caption() const { return FCaptionSettings.Caption(); }
    void SetCaption(const QString &AValue) { FCaptionSettings.SetCaption(AValue); }

    // Runs what choosing the menu item with AID does (for tests and callers that choose for the user).
    void chooseItem(int AID);
    // The menu of the last click while the button has it (shown or hidden); for tests.
    QMenu *menu() const { return FMenu; }
    // Where the last menu was anchored, in screen coordinates; for tests.
    QPoint lastPopupAnchor() const { return FLastPopupAnchor; }
    // Set while the menu of the button is open (and by a press on the button that closed it).
    bool MenuOpen() const { return FMenuOpen; }

signals:
    // The user chose the item with AID (also when it was chosen already).
    void itemClicked(int AID);
    // The menu is about to be built: the moment to refresh the items.
    void beforePopup();
    // Autosize changed the width.
    void sizeChanged();

protected:
    void Click() override;
    // Enter on the focused button opens its menu.
    bool HasClickHandler() const override { return true; }
    // The gradient of the state, the menu-open flag, the automatic width.
    void PrePaint() override;
    void Paint(TCanvas &ACanvas) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;

private:
    void Popup();
    void MenuHidden();
    QString ShownText() const;
    QFont CanvasFont() const;
    void ApplyAutoSize();

    bool FAutosize = false;
    TGradient FGradientActive;
    TGradient FGradientInactive;
    TGradient FGradientDown;
    QPointer<TCustomImageList> FImages;
    TCaptionSettings FCaptionSettings;
    QString FTitle;
    TColor FArrowColor = 6316128;
    TPmItemDataList FItems;
    int FTextId = -1;
    QPointer<QMenu> FMenu;
    QPoint FLastPopupAnchor;
    bool FMenuOpen = false;
    // The press on the button that closed its menu, and when it happened: the window system may hand
    // that press to the button once more.
    bool FClosingPress = false;
    quint64 FClosingPressTime = 0;
};

class TZYQDropDownButton : public TBasicButton {
    Q_OBJECT
public:
    using TBasicButton::TBasicButton;
};

// A link label with the choice menu: a click opens the menu at the pointer.
class TBasicLabel : public TCustomZYQLabel {
    Q_OBJECT
public:
    // Minimum width 20, height 25, a link.
    explicit TBasicLabel(QWidget *AParent = nullptr);
    ~TBasicLabel() override;

    TPmItemDataList &Items() { return FItems; }
    const TPmItemDataList &Items() const { return FItems; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString &AValue) { FTitle = AValue; }
    // Writing it always repaints; it raises nothing.
    int TextId() const { return FTextId; }
    void SetTextId(int AValue);
    QString Text() const { return FItems.GetText(FTextId); }
    TCaptionSettings &CaptionSettings() { return FCaptionSettings; }
    // Copies the settings and shows TextId again.
    void SetCaptionSettings(const TCaptionSettings &AValue);

    void chooseItem(int AID);
    QMenu *menu() const { return FMenu; }

signals:
    void itemClicked(int AID);
    void beforePopup();

protected:
    void Click() override;
    // The caption: the chosen item's text, or CaptionSettings.Caption.
    void PrePaint() override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    TPmItemDataList FItems;
    QString FTitle;
    int FTextId = -1;
    TCaptionSettings FCaptionSettings;
    QPointer<QMenu> FMenu;
    QPoint FPopupAt;
};
