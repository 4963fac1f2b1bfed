/*
 * Edits a list of file filter rules as a vertical stack of rows inside a scroll area. Each
 * TFilterListItem row has an active check box, a link that picks the file property, a compare link
 * and a value area; UpdateEditors shows the one editor that fits the property's value kind and the
 * chosen comparison. A row turns into a TFilterItem through FilterItem and is loaded from one
 * through SetFilterItem, which sets FIsLoading so that loading raises no changed().
 * TFilterListView builds its rows from its owned TFilterItemList (Clear, then BuildRows) and
 * rebuilds that list from the rows on each FilterItemList call. A row's plus and minus buttons
 * insert or delete rows through queued calls.
 */
#include "ZYQFilter.h"

#include "QEM.RTL.App.Dpi.h"
#include "QEM.RTL.DateTime.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Meta.Size.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"
#include "uControlTexts.h"
#include "uVclAlignLayout.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLocale>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimeEdit>

#include <iterator>

namespace {

// The character classes a row offers, in the order of TCharType (the three group classes are not).
const char *const CCharTypeCaptions[] = {
    "Ziffer",
    "Buchstabe",
    "Kleinbuchstabe",
    "Großbuchstabe",
    "Buchstabe oder Ziffer",
    "Satzzeichen",
    "Satzzeichen ohne Apostroph",
    "Leerzeichen",
};
// The two entries of the compare-type link; they are translated by Tr when the items are filled
// and registered by RegisterFilterTexts.
const char *const CTextCaption = "Text";
const char *const CCharTypeCaption = "Zeichentyp";

// The compare-type link: whether a contains, starts or ends comparison takes a text or a class.
const int CCompareText = 0;
// These IDs are the item identifiers of the compare-type link and are tested against its TextId in
// UpdateEditors, FilterItem and SetFilterItem.
const int CCompareCharType = 1;

// A row's designed height, before scaling.
const int CRowHeight = 89;

// The sizes a row offers: "B" to "TB".
const int COfferedSizeUnits = 5;

// The day a day count of TDateTime starts from.
const QDate CDayZero(1899, 12, 30);
// The no-date value's day: the date pickers must be able to show it.
const QDate CMinimumDate(100, 1, 1);

// The captions are UTF-8 literals with non-ASCII letters, so they are decoded as UTF-8 before they
// go to the translation lookup.
QString Tr(const char *AText) { return TranslatedText(QString::fromUtf8(AText)); }

// An inclusive range: it covers the six class comparisons from cmpContainsType through
// cmpEndsNotType.
bool IsCharTypeCompare(int ACompare) { return ACompare >= cmpContainsType && ACompare <= cmpEndsNotType; }

// 17 to 22 (the class comparisons) are shown as 1 to 6 with the "Zeichentyp" link.
int ShownCompare(int ACompare) { return IsCharTypeCompare(ACompare) ? ACompare - (cmpContainsType - 1) : ACompare; }

// UpdateEditors and SetFilterItem test this before IsTextCompare, so the two regex comparisons
// always get the plain text editor.
bool IsRegexCompare(int ACompare) { return ACompare == cmpMatchesRegex || ACompare == cmpDoesNotContainRegex; }

// The comparisons of texts (and the two empty tests): 1 to 8, 11 and 12.
bool IsTextCompare(int ACompare)
{
    // This does not include the regex comparisons, which are handled on their own before it.
    return (ACompare >= cmpContainsStr && ACompare <= cmpIsUnequalToStr) || ACompare == cmpIsEmpty ||
           ACompare == cmpIsNotEmpty;
}

// These two kinds get the spin edit; the size kind also gets the unit button.
bool IsSizeOrInteger(TPropertyValueKind AKind) { return AKind == pvkInteger || AKind == pvkSize; }

// Sets the gradient to run from AStart to AEnd, enables it and draws it with no border.
void SetupGradient(TGradient &AGradient, TColor AStart, TColor AEnd)
{
    AGradient.SetRun(AStart, AEnd, 90);
    AGradient.SetEnabled(true);
    AGradient.SetBorderWidth(0);
}

// A strip of the row: a panel of its own colour with only its bottom line drawn.
TGradientPanel *CreateStrip(QWidget *AParent, const TItemSettings &ASettings, TColor AColor, int ATopMargin)
{
    // Each strip starts at its parent's width and a scaled 25 high. Because strips are
    // top-aligned, they stack from the top in the order they are created.
    auto *Strip = new TGradientPanel(AParent);
    Strip->resize(AParent->width(), ScaleValue(25));
    SetAlign(Strip, alTop);
    SetMargins(Strip, QMargins(1, ATopMargin, 1, 0));
    SetAlignWithMargins(Strip, true);
    Strip->Border().SetColor(ASettings.InnerBorder());
    // Only the bottom line is drawn, which separates this strip from whatever stands below it.
    Strip->Border().SetEnabledLines(TBorder::TEnabledLines{TBorder::elBottom});
    Strip->SetBgColor(AColor);
    Strip->SetUseParentColor(false);
    return Strip;
}

// Custom link colours are set only when the two colours differ. The criteria label passes 0 and 0
// and so keeps the label's own link colours.
TBasicLabel *CreateLinkLabel(QWidget *AParent, TColor AInactive, TColor AActive)
{
    auto *Label = new TBasicLabel(AParent);
    SetAlign(Label, alLeft);
    Label->SetTrim(true);
    Label->SetAutoSize(false);
    if (AInactive != AActive) {
        Label->CustomLinkColors().SetInactive(AInactive);
        Label->CustomLinkColors().SetActive(AActive);
        Label->CustomLinkColors().SetEnabled(true);
    }
    return Label;
}

// Copies the three drop-down states from the settings' DBtnGradients into the button.
void CopyDropDownGradients(TZYQDropDownButton *AButton, const TItemSettings &ASettings)
{
    AButton->SetGradientInactive(ASettings.DBtnGradients().Inactive());
    AButton->SetGradientActive(ASettings.DBtnGradients().Active());
    AButton->SetGradientDown(ASettings.DBtnGradients().Down());
}

// The locale's short date with the year written out in four digits.
QString DatePickerFormat()
{
    // For example, a short format of "dd.MM.yy" becomes "dd.MM.yyyy". A format that already
    // contains "yyyy" is left as it is, so it never ends up with eight y's.
    QString Format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!Format.contains(QStringLiteral("yyyy")))
        Format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return Format;
}

} // namespace

// ---- TItemSettings

TItemSettings::TItemSettings() = default;

// Copies every colour, the default property identifier, and both gradient sets (through their own
// Assign).
void TItemSettings::Assign(const TItemSettings &ASource)
{
    FInnerBorder = ASource.FInnerBorder;
    FOuterBorder = ASource.FOuterBorder;
    FCtrlBorder = ASource.FCtrlBorder;
    FBgColor1 = ASource.FBgColor1;
    FBgColor2 = ASource.FBgColor2;
    FBgColor3 = ASource.FBgColor3;
    FDefaultTextId = ASource.FDefaultTextId;
    FBtnGradients.Assign(ASource.FBtnGradients);
    FDBtnGradients.Assign(ASource.FDBtnGradients);
}

// A fixed palette. Each Down gradient runs its Active colours in reverse; for example, the
// button's Active run is 16445931 to 16048328 and its Down run is 16048328 to 16445931.
void TItemSettings::SetPageColors()
{
    FInnerBorder = 14866379;
    FOuterBorder = 13683396;
    FCtrlBorder = 12497833;
    FBgColor1 = 15592423;
    FBgColor2 = 16316405;
    FBgColor3 = 16316405;
    SetupGradient(FBtnGradients.Active(), 16445931, 16048328);
    SetupGradient(FBtnGradients.Inactive(), 16381426, 16183533);
    SetupGradient(FBtnGradients.Down(), 16048328, 16445931);
    SetupGradient(FDBtnGradients.Active(), 16446183, 16313551);
    SetupGradient(FDBtnGradients.Inactive(), 16314857, 16117210);
    SetupGradient(FDBtnGradients.Down(), 16313551, 16446183);
}

// ---- TFilterListItem

TFilterListItem::TFilterListItem(TFilterListView *AList, QWidget *AParent) : TGradientPanel(AParent), FList(AList)
{
    // The starting width is the viewport less 10 and the height is the scaled designed height.
    // Remeasure later sets the real width from the list.
    const TItemSettings &Settings = AList->ItemSettings();
    setGeometry(0, 0, AList->viewport()->width() - 10, ScaleValue(CRowHeight));
    SetBgColor(Settings.BgColor3());
    SetUseParentColor(false);
    Border().SetColor(Settings.OuterBorder());
    Border().SetRounded(true);

    // The top strip: check box, property link, plus and minus.
    FPnlCriteria = CreateStrip(this, Settings, Settings.BgColor1(), 2);
    // Read back after CreateStrip so that the check box and the round buttons size themselves from
    // the scaled strip height.
    const int StripHeight = FPnlCriteria->height();
    FChkActive = new QCheckBox(FPnlCriteria);
    FChkActive->setObjectName(QStringLiteral("chkActive"));
    // A square two pixels smaller than the strip.
    FChkActive->resize(StripHeight - 2, StripHeight - 2);
    SetAlign(FChkActive, alLeft);
    SetMargins(FChkActive, QMargins(5, 1, 1, 1));
    SetAlignWithMargins(FChkActive, true);
    FChkActive->setMinimumWidth(0);
    FChkActive->setFocusPolicy(Qt::ClickFocus);
    // New rows start active. The toggle notification goes through NotifyRowChange, so it stays
    // silent while SetFilterItem is loading.
    FChkActive->setChecked(true);
    connect(FChkActive, &QCheckBox::toggled, this, [this] { NotifyRowChange(); });

    // Passing 0 and 0 keeps the default link colours (see CreateLinkLabel).
    FLblCriteria = CreateLinkLabel(FPnlCriteria, 0, 0);
    FLblCriteria->setObjectName(QStringLiteral("lblCriteria"));
    FLblCriteria->SetHorzTextPadding(0);
    connect(FLblCriteria, &TBasicLabel::itemClicked, this, [this](int AID) { CriteriaChosen(AID); });

    // This geometry only gives the size. PlaceButtons moves both buttons to the right end of the
    // strip whenever the strip is resized or remeasured.
    const auto CreateRoundButton = [&](TLvButtonKind AKind) {
        auto *Button = new TLvButton(AKind, FPnlCriteria);
        Button->setGeometry(1, 1, StripHeight - 4, StripHeight - 4);
        Button->setMinimumWidth(0);
        Button->setFocusPolicy(Qt::NoFocus);
        Button->SetGradients(Settings.BtnGradients());
        Button->Border().SetColor(Settings.CtrlBorder());
        SetAnchors(Button, TAnchors{akLeft, akTop, akBottom});
        return Button;
    };
    FBtnAdd = CreateRoundButton(lbkPlus);
    FBtnAdd->setObjectName(QStringLiteral("btnAdd"));
    FBtnDel = CreateRoundButton(lbkMinus);
    FBtnDel->setObjectName(QStringLiteral("btnDel"));
    // Passed on as the row's own signals; the list view connects them to queued InsertRow and
    // DeleteRow calls.
    connect(FBtnAdd, &TLvButton::clicked, this, &TFilterListItem::addClicked);
    connect(FBtnDel, &TLvButton::clicked, this, &TFilterListItem::delClicked);
    connect(FPnlCriteria, &TGradientPanel::resized, this, [this] { PlaceButtons(); });

    // The middle strip: the compare link, then the text-or-class link.
    FPnlCompare = CreateStrip(this, Settings, Settings.BgColor2(), 1);
    // Both compare links start hidden. FLblCompare is shown for every property that is not
    // boolean, and FLblCompareType only by UpdateEditors and SetFilterItem for the contains,
    // starts and ends comparisons.
    FLblCompare = CreateLinkLabel(FPnlCompare, 3107630, 2528044);
    FLblCompare->setObjectName(QStringLiteral("lblCompare"));
    FLblCompare->hide();
    FLblCompareType = CreateLinkLabel(FPnlCompare, 7892580, 7234650);
    FLblCompareType->setObjectName(QStringLiteral("lblCompareType"));
    FLblCompareType->hide();
    // The chosen ID is ignored because the label has already stored it as its TextId before
    // raising itemClicked, and CompareChosen reads the TextIds.
    connect(FLblCompare, &TBasicLabel::itemClicked, this, [this] { CompareChosen(); });
    connect(FLblCompareType, &TBasicLabel::itemClicked, this, [this] { CompareChosen(); });

    // The value area. The left-aligned editors stand in the order size, number, date, time; the
    // client-aligned ones fill the rest, and only one of them is ever shown.
    FPnlValue = new TGradientPanel(this);
    // Fills what the two top-aligned strips leave below them.
    SetAlign(FPnlValue, alClient);
    SetMargins(FPnlValue, QMargins(1, 0, 1, 2));
    SetAlignWithMargins(FPnlValue, true);
    FPnlValue->Border().SetEnabled(false);
    FPnlValue->SetBgColor(Settings.BgColor3());
    FPnlValue->SetUseParentColor(false);

    FDBtnSize = new TZYQDropDownButton(FPnlValue);
    FDBtnSize->setObjectName(QStringLiteral("dbtnSize"));
    FDBtnSize->resize(ScaleValue(64), FDBtnSize->height());
    SetAlign(FDBtnSize, alLeft);
    CopyDropDownGradients(FDBtnSize, Settings);
    FDBtnSize->Border().SetColor(Settings.CtrlBorder());
    // The item IDs are the unit values from 0 up to COfferedSizeUnits - 1, which FilterItem reads
    // back as a TSizeUnit.
    for (int Unit = 0; Unit < COfferedSizeUnits; ++Unit)
        FDBtnSize->Items().Add(Unit, GetSizeUnitShortName(TSizeUnit(Unit)));
    FDBtnSize->hide();
    connect(FDBtnSize, &TBasicButton::itemClicked, this, [this] { NotifyRowChange(); });

    FSpinEdit = new TZYQSpinEdit(FPnlValue);
    FSpinEdit->setObjectName(QStringLiteral("spedtValue"));
    FSpinEdit->resize(ScaleValue(110), FSpinEdit->height());
    SetAlign(FSpinEdit, alLeft);
    FSpinEdit->Border().SetColor(Settings.CtrlBorder());
    FSpinEdit->SetTabStop(true);
    FSpinEdit->hide();
    connect(FSpinEdit, &TCustomSpinEdit::changed, this, [this] { NotifyRowChange(); });

    FDatePicker = new QDateEdit(FPnlValue);
    FDatePicker->setObjectName(QStringLiteral("dtpDate"));
    FDatePicker->setCalendarPopup(false);
    FDatePicker->setMinimumDate(CMinimumDate);
    // Uses four-digit years so that dates such as the no-date day in year 100 stay unambiguous.
    FDatePicker->setDisplayFormat(DatePickerFormat());
    FDatePicker->resize(ScaleValue(110), FDatePicker->height());
    SetAlign(FDatePicker, alLeft);
    FDatePicker->hide();
    connect(FDatePicker, &QDateEdit::dateChanged, this, [this] { NotifyRowChange(); });

    FTimePicker = new QTimeEdit(FPnlValue);
    FTimePicker->setObjectName(QStringLiteral("dtpTime"));
    // Whole seconds only; SetFilterItem drops the milliseconds to match.
    FTimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    FTimePicker->resize(ScaleValue(90), FTimePicker->height());
    SetAlign(FTimePicker, alLeft);
    FTimePicker->hide();
    connect(FTimePicker, &QTimeEdit::timeChanged, this, [this] { NotifyRowChange(); });

    FLblUnit = new TZYQLabel(FPnlValue);
    FLblUnit->setObjectName(QStringLiteral("lblUnit"));
    SetAlign(FLblUnit, alClient);
    // The caption is set per property by UpdateEditors, for example the unit suffix of a numeric
    // property.
    FLblUnit->SetCaption(QString());
    FLblUnit->SetFontColor(7428160);
    QFont UnitFont = FLblUnit->font();
    UnitFont.setItalic(true);
    FLblUnit->setFont(UnitFont);
    FLblUnit->hide();

    FEdit = new TZYQEdit(FPnlValue);
    FEdit->setObjectName(QStringLiteral("edtValue"));
    SetAlign(FEdit, alClient);
    // FEdit's margins are counted by FittingHeight, which sizes the row from this editor.
    SetAlignWithMargins(FEdit, true);
    FEdit->SetBorderColor(Settings.CtrlBorder());
    FEdit->hide();
    connect(FEdit, &TBorderedEdit::changed, this, [this] { NotifyRowChange(); });

    FDBtnCharType = new TZYQDropDownButton(FPnlValue);
    FDBtnCharType->setObjectName(QStringLiteral("dbtnCharType"));
    SetAlign(FDBtnCharType, alClient);
    // Limits the width to a scaled 300, as Remeasure's criteria limit does, so that a short class
    // name does not stretch across a wide row.
    SetConstraints(FDBtnCharType, TSizeConstraints{0, 0, ScaleValue(300), 0});
    CopyDropDownGradients(FDBtnCharType, Settings);
    FDBtnCharType->Border().SetColor(Settings.CtrlBorder());
    // The class is preselected as ID 0, so the button never shows an empty text when it first
    // appears.
    FillCharTypeItems();
    FDBtnCharType->SetTextId(0);
    FDBtnCharType->hide();
    connect(FDBtnCharType, &TBasicButton::itemClicked, this, [this] { NotifyRowChange(); });

    // Keyboard order inside the value area: the number or date before the unit or time.
    setTabOrder(FSpinEdit, FDBtnSize);
    setTabOrder(FDatePicker, FTimePicker);
}

TFilterListItem::~TFilterListItem() = default;

TPmItemDataList &TFilterListItem::CriteriaDataList() { return FLblCriteria->Items(); }

TPmItemDataList &TFilterListItem::CompareDataList() { return FLblCompare->Items(); }

int TFilterListItem::CriteriaTextId() const { return FLblCriteria->TextId(); }

void TFilterListItem::SetCriteriaTextId(int AValue) { FLblCriteria->SetTextId(AValue); }

int TFilterListItem::CompareTextId() const { return FLblCompare->TextId(); }

void TFilterListItem::SetCompareTextId(int AValue) { FLblCompare->SetTextId(AValue); }

// Reads isHidden rather than isVisible so that the answer does not depend on whether the row or
// its parents are shown yet.
bool TFilterListItem::ShowDelBtn() const { return !FBtnDel->isHidden(); }

void TFilterListItem::SetShowDelBtn(bool AValue) { FBtnDel->setVisible(AValue); }

// FIsLoading is set only while SetFilterItem runs, so loading a filter does not look like a user
// edit.
void TFilterListItem::NotifyRowChange()
{
    if (!FIsLoading)
        emit changed();
}

// The menu shows the plain caption, while the link shows CbText in angle brackets. With an
// untranslated caption, for example, the link reads "<Text>".
void TFilterListItem::FillCompareTypeItems()
{
    TPmItemDataList &Items = FLblCompareType->Items();
    Items.Clear();
    const QString TextCaption = Tr(CTextCaption);
    const QString CharTypeCaption = Tr(CCharTypeCaption);
    Items.Add(CCompareText, TextCaption, QLatin1Char('<') + TextCaption + QLatin1Char('>'));
    Items.Add(CCompareCharType, CharTypeCaption, QLatin1Char('<') + CharTypeCaption + QLatin1Char('>'));
}

// The item IDs are the indexes into CCharTypeCaptions, which follow the order of TCharType, so
// FilterItem can cast them directly.
void TFilterListItem::FillCharTypeItems()
{
    TPmItemDataList &Items = FDBtnCharType->Items();
    Items.Clear();
    for (int Type = 0; Type < int(std::size(CCharTypeCaptions)); ++Type)
        Items.Add(Type, Tr(CCharTypeCaptions[Type]));
}

// Rebuilds the compare menu from the comparisons offered for the chosen property's value kind;
// each item's ID is its compare type value. It then selects the first offered comparison, resets
// the compare-type link to text, drops any kept value and refreshes the editors.
void TFilterListItem::UpdateCompareList()
{
    TPmItemDataList &Items = FLblCompare->Items();
    Items.Clear();
    // Relies on CriteriaTextId already holding the new property, so callers must set it first.
    const TCompareTypes Offered = GetCompareTypesOfKind(GetPropertyValueKind(TFileProperty(CriteriaTextId())));
    for (int Type = 0; Type < CompareTypeCount; ++Type)
        if (Offered.Contains(TCompareType(Type))) {
            const QString Caption = GetCompareTypeCaptions(TCompareType(Type));
            Items.Add(Type, Caption, Caption);
        }
    // When nothing is offered, TextId 0 is set; UpdateEditors rejects 0 and shows no editor.
    FLblCompare->SetTextId(Items.Count() > 0 ? Items.Items(0).ID : 0);
    FillCompareTypeItems();
    FLblCompareType->SetTextId(CCompareText);
    // A kept value belongs to the previous property and comparison, so it must not survive a new
    // compare list.
    FKeepValue = false;
    UpdateEditors();
}

void TFilterListItem::UpdateEditors()
{
    // Everything is hidden first, so at most the editors chosen below remain visible.
    for (QWidget *Editor : std::initializer_list<QWidget *>{FEdit, FSpinEdit, FDBtnSize, FDBtnCharType, FDatePicker,
                                                            FTimePicker, FLblUnit, FLblCompareType})
        Editor->hide();

    const int Compare = CompareTextId();
    const TFileProperty Property = TFileProperty(CriteriaTextId());
    const TPropertyValueKind Kind = GetPropertyValueKind(Property);
    // Rejects 0 and values that are out of range, such as the fallback from UpdateCompareList. In
    // that case the value area stays empty.
    if (Compare <= 0 || Compare >= CompareTypeCount)
        return;
    // A comparison the property does not offer has no fitting editor (see FKeepValue).
    if (!GetCompareTypesOfKind(Kind).Contains(TCompareType(Compare)))
        return;
    if (IsRegexCompare(Compare)) {
        FEdit->show();
    } else if (IsTextCompare(Compare)) {
        // Only the contains, starts and ends comparisons (shown 1 to 6) can compare against a
        // character class, so only they get the compare-type link.
        if (Compare <= cmpEndsNotStr)
            FLblCompareType->show();
        // isHidden reflects the show() just above, even when the row itself is not visible yet.
        const bool CharType = !FLblCompareType->isHidden() && FLblCompareType->TextId() == CCompareCharType;
        if (CharType)
            FDBtnCharType->show();
        // For example, cmpIsEmpty needs no value, so it shows neither the text editor nor the
        // class button.
        if (Compare != cmpIsEmpty && Compare != cmpIsNotEmpty && !CharType)
            FEdit->show();
    } else if (IsSizeOrInteger(Kind)) {
        FSpinEdit->show();
        // Only the size property offers a unit choice; other numbers show a fixed unit suffix
        // instead.
        if (Property == sokSize) {
            FDBtnSize->show();
        } else {
            FLblUnit->SetCaption(GetPropertyUnitSuffix(Property));
            FLblUnit->show();
        }
    } else {
        // Any other value kind gets the date and time pickers side by side.
        FDatePicker->show();
        FTimePicker->show();
    }
}

void TFilterListItem::CriteriaChosen(int AID)
{
    // Set before UpdateCompareList, which reads the property back through CriteriaTextId.
    FLblCriteria->SetTextId(AID);
    FLblCompare->setVisible(!IsBooleanProperty(TFileProperty(AID)));
    UpdateCompareList();
    // The shown editors may change, so the row height and the label limits are measured again.
    Remeasure();
    NotifyRowChange();
}

void TFilterListItem::CompareChosen()
{
    FKeepValue = false;
    UpdateEditors();
    Remeasure();
    NotifyRowChange();
}

// Builds a new item from the visible controls. The char type defaults to chtDigit and is replaced
// only for class comparisons or a kept value.
std::unique_ptr<TFilterItem> TFilterListItem::FilterItem() const
{
    auto Item = std::make_unique<TFilterItem>();
    const TFileProperty Property = TFileProperty(CriteriaTextId());
    Item->SetFileProperty(Property);
    int Compare = CompareTextId();
    Item->SetCompareType(TCompareType(Compare));
    Item->SetCharType(chtDigit);
    Item->SetActive(FChkActive->isChecked());

    // A shown comparison from 1 to 6, with the class link chosen, is stored as a class comparison.
    // With cmpContainsType at 17, as ShownCompare's comment gives, a shown 3 becomes 3 + 16 = 19.
    if (!FLblCompareType->isHidden() && FLblCompareType->TextId() == CCompareCharType && Compare >= cmpContainsStr &&
        Compare <= cmpEndsNotStr) {
        Item->SetCompareType(TCompareType(Compare + (cmpContainsType - 1)));
        const int CharType = FDBtnCharType->TextId();
        // An out-of-range class leaves chtDigit in place.
        if (CharType >= 0 && CharType < CharTypeCount)
            Item->SetCharType(TCharType(CharType));
    }

    // A value that this row could not edit is written back unchanged, including its comparison, so
    // loading and saving such a row loses nothing.
    if (FKeepValue) {
        Item->SetCompareType(FKeptCompare);
        Item->SetText(FKeptText);
        Item->SetSizeUnit(FKeptSizeUnit);
        Item->SetCharType(FKeptCharType);
    } else if (!FEdit->isHidden()) {
        Item->SetText(FEdit->Text());
    } else if (!FSpinEdit->isHidden()) {
        Item->SetText(QString::number(FSpinEdit->Value()));
        if (Property == sokSize) {
            const int Unit = FDBtnSize->TextId();
            // An identifier outside suByte to suPetaByte leaves the item's own unit.
            if (Unit >= suByte && Unit <= suPetaByte)
                Item->SetSizeUnit(TSizeUnit(Unit));
        }
    } else if (!FDatePicker->isHidden()) {
        // Days are counted from 1899-12-30, as TDateTime counts them; for example, 1900-01-01
        // gives 2.
        const int64_t Days = CDayZero.daysTo(FDatePicker->date());
        const int32_t MSecs = FTimePicker->time().msecsSinceStartOfDay();
        Item->SetText(DateTimeToStrIso(ComposeDateTime(Days, MSecs)));
    } else {
        // Reached when no value editor is shown, as for the empty tests or a comparison that was
        // rejected.
        Item->SetText(QString());
    }
    return Item;
}

void TFilterListItem::SetFilterItem(const TFilterItem &AValue)
{
    // Set for the whole load and cleared only at the end, so none of the setters below raise
    // changed().
    FIsLoading = true;
    const TFileProperty Property = AValue.FileProperty();
    const TPropertyValueKind Kind = GetPropertyValueKind(Property);
    FLblCriteria->SetTextId(Property);
    FLblCompare->setVisible(!IsBooleanProperty(Property));
    // This resets the comparison to the first offered one, which the item's own comparison then
    // overwrites.
    UpdateCompareList();

    FChkActive->setChecked(AValue.Active());
    // Class comparisons are shown with their text-comparison number; with the offset of 16, 19 is
    // shown as 3.
    const int Compare = ShownCompare(AValue.CompareType());
    FLblCompare->SetTextId(Compare);
    FDBtnSize->SetTextId(AValue.SizeUnit());
    // Puts the editors into their default state for the comparison; the branches below then show
    // or fill them for the stored value.
    UpdateEditors();

    // Unknown comparisons keep the defaults that UpdateEditors just chose.
    if (Compare != -1 && AValue.CompareType() != cmpUnknown) {
        if (!GetCompareTypesOfKind(Kind).Contains(TCompareType(Compare))) {
            // Nothing here can edit such a value: keep it as it came.
            FKeepValue = true;
            FKeptCompare = AValue.CompareType();
            FKeptText = AValue.Text();
            FKeptSizeUnit = AValue.SizeUnit();
            FKeptCharType = AValue.CharType();
        } else if (IsRegexCompare(Compare)) {
            FEdit->show();
            FEdit->SetText(AValue.Text());
        } else if (!IsTextCompare(Compare) && !AValue.ComparesCharType()) {
            if (IsSizeOrInteger(Kind)) {
                bool Ok = false;
                // Text that is not a number loads as 0.
                const qlonglong Number = AValue.Text().toLongLong(&Ok);
                FSpinEdit->SetValue(Ok ? Number : 0);
                FSpinEdit->show();
                if (Property == sokSize)
                    FDBtnSize->show();
            } else {
                int64_t Days = 0;
                int32_t MSecs = 0;
                TDateTime Value = StrToDateTimeIso(AValue.Text());
                // Text that does not decode as a date falls back to the no-date value, whose day
                // the date picker accepts because of CMinimumDate.
                if (!DecodeDateTimeStamp(Value, Days, MSecs)) {
                    Value = NoDateTime;
                    DecodeDateTimeStamp(Value, Days, MSecs);
                }
                FDatePicker->setDate(CDayZero.addDays(Days));
                // The picker shows whole seconds; so does the stored text.
                FTimePicker->setTime(QTime::fromMSecsSinceStartOfDay(MSecs - MSecs % 1000));
                FDatePicker->show();
                FTimePicker->show();
            }
        } else {
            // Text and class comparisons: the text editor is shown unless the comparison is an
            // empty test or a class test, and the class button is shown only for a class test.
            const bool CharType = AValue.ComparesCharType();
            FEdit->setVisible(Compare != cmpIsEmpty && Compare != cmpIsNotEmpty && !CharType);
            FEdit->SetText(AValue.Text());
            // Matches UpdateEditors: the compare-type link exists only for the contains, starts
            // and ends comparisons.
            FLblCompareType->setVisible(Compare >= cmpContainsStr && Compare <= cmpEndsNotStr);
            if (CharType) {
                FLblCompareType->SetTextId(CCompareCharType);
                FDBtnCharType->SetTextId(AValue.CharType());
                FDBtnCharType->show();
            } else {
                FLblCompareType->SetTextId(CCompareText);
            }
        }
    }
    // Measured while FIsLoading is still set, and only then is loading marked as finished.
    Remeasure();
    FIsLoading = false;
}

void TFilterListItem::ResetToDefault()
{
    TFilterItem Item;
    // Goes through SetFilterItem, so resetting a row raises no changed().
    Item.SetFileProperty(TFileProperty(FList->ItemSettings().DefaultTextId()));
    Item.SetCompareType(cmpContainsStr);
    SetFilterItem(Item);
}

// Rewrites the row's own menu texts in the current language. The criteria items are replaced by
// the list view before this call.
void TFilterListItem::UpdateLanguage()
{
    TPmItemDataList &TypeItems = FLblCompareType->Items();
    for (int I = 0; I < TypeItems.Count(); ++I) {
        TPmItemData &Item = TypeItems.Items(I);
        const char *German = Item.ID == CCompareCharType ? CCharTypeCaption : CTextCaption;
        Item.Caption = Tr(German);
        Item.CbText = QLatin1Char('<') + Item.Caption + QLatin1Char('>');
    }
    TPmItemDataList &CharItems = FDBtnCharType->Items();
    for (int I = 0; I < CharItems.Count(); ++I) {
        TPmItemData &Item = CharItems.Items(I);
        // The class items keep an empty CbText, so the button shows their new Caption.
        if (Item.ID >= 0 && Item.ID < int(std::size(CCharTypeCaptions)))
            Item.Caption = Tr(CCharTypeCaptions[Item.ID]);
    }
    TPmItemDataList &CompareItems = FLblCompare->Items();
    for (int I = 0; I < CompareItems.Count(); ++I) {
        TPmItemData &Item = CompareItems.Items(I);
        Item.Caption = GetCompareTypeCaptions(TCompareType(Item.ID));
        Item.CbText = Item.Caption;
    }
    // Show the new texts with the choices kept.
    FLblCompare->SetTextId(FLblCompare->TextId());
    FLblCompareType->SetTextId(FLblCompareType->TextId());
    FLblCriteria->SetTextId(FLblCriteria->TextId());
    FDBtnCharType->SetTextId(FDBtnCharType->TextId());
}

int TFilterListItem::FittingHeight() const
{
    // Gives a control's height with its top and bottom margins.
    const auto Outer = [](const QWidget *AControl) {
        const QMargins Margins = GetMargins(AControl);
        return Margins.top() + AControl->height() + Margins.bottom();
    };
    const QMargins Value = GetMargins(FPnlValue);
    const QMargins Edit = GetMargins(FEdit);
    const QMargins Frame = contentsMargins() + FPnlValue->contentsMargins();
    // Adds the frame, both strips with their margins, the value panel's and the text editor's
    // margins, and the editor's fitting height. The result is the same whichever editor is shown.
    return Frame.top() + Outer(FPnlCriteria) + Outer(FPnlCompare) + Value.top() + Edit.top() + FEdit->FittingHeight() +
           Edit.bottom() + Value.bottom() + Frame.bottom();
}

void TFilterListItem::Remeasure()
{
    // The row spans the list less the vertical scroll bar. A width of zero or less, as before the
    // list is laid out, keeps the current width.
    const int Width = FList->width() - GetVScrollBarWidth();
    // Never shorter than the scaled designed height.
    const int Height = std::max(ScaleValue(CRowHeight), FittingHeight());
    if ((Width > 0 && Width != width()) || Height != height())
        resize(Width > 0 ? Width : width(), Height);

    PlaceButtons();
    const int StripWidth = width() - 2;
    // For example, a row 400 wide gives a strip of 398. A 23-pixel check box with its 5-pixel
    // margin, two 21-pixel buttons and 6 spare pixels leave 398 - 23 - 5 - 21 - 21 - 6 = 322, and
    // never less than 20.
    const int LabelLimit =
        StripWidth - FChkActive->width() - GetMargins(FChkActive).left() - FBtnDel->width() - FBtnAdd->width() - 6;
    SetConstraints(FLblCriteria, TSizeConstraints{0, 0, std::max(LabelLimit, 20), 0});
    // Autosize is switched on after the limit is set, so the links grow with their text only up to
    // the limit.
    FLblCriteria->SetAutoSize(true);
    FLblCompare->SetAutoSize(true);
    FLblCompareType->SetAutoSize(true);
}

void TFilterListItem::loaded()
{
    TGradientPanel::loaded();
    Remeasure();
}

void TFilterListItem::PlaceButtons()
{
    // The strip spans the row less its one-pixel margins on either side.
    const int StripWidth = width() - 2;
    const int ButtonSize = FPnlCriteria->height() - 4;
    // For example, a 400-wide row with 21-pixel buttons puts the minus button at x 375 and the
    // plus button 1 pixel to its left, at x 353.
    FBtnDel->setGeometry(StripWidth - ButtonSize - 2, 1, ButtonSize, ButtonSize);
    FBtnAdd->setGeometry(FBtnDel->x() - ButtonSize - 1, 1, ButtonSize, ButtonSize);
}

// ---- TFilterListView

TFilterListView::TFilterListView(QWidget *AParent) : QScrollArea(AParent)
{
    setFrameShape(QFrame::NoFrame);
    // Rows take the view's width, so only vertical scrolling is needed. The content is not resized
    // by the area; UpdatePositions sizes it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    // The box shows its parent's colour behind the rows.
    viewport()->setAutoFillBackground(false);
    // Created without a parent; setWidget gives it to the scroll area, and every row is parented
    // to it.
    FContent = new QWidget;
    FContent->setObjectName(QStringLiteral("FilterRows"));
    setWidget(FContent);
    FContent->setAutoFillBackground(false);
}

TFilterListView::~TFilterListView()
{
    // The rows go with the content widget; forget them first so nothing reaches them meanwhile.
    FList.clear();
}

TFilterListItem *TFilterListView::CreateRow()
{
    // The row gets this view as its list, for its settings and width, and the content widget as
    // its parent.
    auto *Row = new TFilterListItem(this, FContent);
    connect(Row, &TFilterListItem::changed, this, &TFilterListView::NotifyRowChange);
    const QPointer<TLvButton> Add = Row->BtnAdd();
    const QPointer<TLvButton> Del = Row->BtnDel();
    // The buttons are held by QPointer and the work is queued, so a row is inserted or deleted
    // only after the click that asked for it has finished. A button that is gone by then makes the
    // call do nothing.
    connect(Row, &TFilterListItem::addClicked, this, [this, Add] {
        QMetaObject::invokeMethod(
            this, [this, Add] { InsertRow(Add, true); }, Qt::QueuedConnection);
    });
    connect(Row, &TFilterListItem::delClicked, this, [this, Del] {
        QMetaObject::invokeMethod(
            this, [this, Del] { DeleteRow(Del); }, Qt::QueuedConnection);
    });
    // Each row keeps its own deep copy of the property items.
    Row->CriteriaDataList().Assign(FDataList);
    Row->SetCriteriaTextId(FItemSettings.DefaultTextId());
    Row->ResetToDefault();
    Row->show();
    return Row;
}

void TFilterListView::NotifyRowChange() { emit changed(); }

// A linear search over the rows that answers -1 when no row owns the button.
int TFilterListView::RowOfButton(const TLvButton *AButton) const
{
    for (size_t I = 0; I < FList.size(); ++I)
        if (FList[I]->BtnAdd() == AButton || FList[I]->BtnDel() == AButton)
            return int(I);
    return -1;
}

void TFilterListView::InsertRow(const QPointer<TLvButton> &AButton, bool AWithButton)
{
    // Without a button the new row goes to the end; with one it goes right after that button's
    // row.
    size_t At = FList.size();
    if (AWithButton) {
        if (AButton.isNull())
            return;
        const int Index = RowOfButton(AButton.data());
        if (Index < 0)
            return;
        At = size_t(Index) + 1;
    }
    FList.insert(FList.begin() + ptrdiff_t(At), CreateRow());
    // As soon as there is more than one row, every row can be deleted.
    for (TFilterListItem *Row : FList)
        Row->SetShowDelBtn(true);
    UpdatePositions();
    emit changed();
}

void TFilterListView::DeleteRow(const QPointer<TLvButton> &AButton)
{
    if (AButton.isNull())
        return;
    const int Index = RowOfButton(AButton.data());
    if (Index < 0)
        return;
    // Deleting the only row replaces it with a fresh default row, so the list is never empty.
    if (FList.size() < 2) {
        Clear();
    } else {
        TFilterListItem *Row = FList[size_t(Index)];
        FList.erase(FList.begin() + Index);
        delete Row;
        // A single remaining row with no property is also reset to a fresh default.
        if (FList.size() == 1 && FList.front()->CriteriaTextId() == sokNone)
            Clear();
    }
    UpdatePositions();
    emit changed();
}

void TFilterListView::AddItem() { InsertRow(nullptr, false); }

void TFilterListView::FreeRows()
{
    std::vector<TFilterListItem *> Rows;
    // FList is already empty while the rows are deleted, so nothing that runs meanwhile finds a
    // deleted row in it.
    Rows.swap(FList);
    for (TFilterListItem *Row : Rows)
        delete Row;
}

void TFilterListView::Clear()
{
    // Also empties the owned item list and leaves exactly one default row.
    FreeRows();
    FFilterItemList.Clear();
    FList.push_back(CreateRow());
    UpdatePositions();
}

TFilterItemList &TFilterListView::FilterItemList()
{
    // Rebuilt from the rows on every call. The answered reference stays the view's own list, which
    // the next call or Clear empties.
    FFilterItemList.Clear();
    for (TFilterListItem *Row : FList)
        FFilterItemList.Add(Row->FilterItem());
    return FFilterItemList;
}

void TFilterListView::BuildRows()
{
    // Called right after Clear(), which left one fresh default row: an empty list keeps it (making another
    // just like it costs a whole row of controls); a list of items gets a row for each.
    const int Wanted = FFilterItemList.Count();
    if (Wanted > 0) {
        // Clear left one row, so three items, for example, need two more.
        for (int I = 1; I < Wanted; ++I)
            FList.push_back(CreateRow());
        // If the rows do not match the items, the view falls back to a single default row.
        if (Count() == Wanted) {
            for (int I = 0; I < Wanted; ++I)
                FList[size_t(I)]->SetFilterItem(*FFilterItemList.Items(I));
        } else {
            Clear();
        }
    }
    UpdatePositions();
    emit changed();
}

void TFilterListView::SetFilterItemList(const TFilterItemList &AValue)
{
    if (&AValue == &FFilterItemList) {
        // Writing back what the last read gave: copy it first, Clear empties the owned list.
        TFilterItemList Copy;
        Copy.Assign(AValue);
        SetFilterItemList(Copy);
        return;
    }
    // Clear empties FFilterItemList, so the copy is made only after it.
    Clear();
    FFilterItemList.Assign(AValue);
    BuildRows();
}

void TFilterListView::LoadFromStringList(const QStringList &AList)
{
    Clear();
    FFilterItemList.LoadFromStringList(AList);
    BuildRows();
}

void TFilterListView::SaveToStringList(QStringList &AList, const QStringList &AProps)
{
    // Reads the rows into the owned list first, then writes that list out with AProps.
    FilterItemList().SaveToStringList(AList, AProps);
}

void TFilterListView::UpdateLanguage()
{
    for (TFilterListItem *Row : FList) {
        // Every row gets the current criteria items, then translates its own menus; the widths of
        // the texts change, so the rows are laid out again.
        Row->CriteriaDataList().Assign(FDataList);
        Row->UpdateLanguage();
    }
    UpdatePositions();
}

void TFilterListView::UpdateCaptions()
{
    // Unlike UpdateLanguage, this puts every row back on the default property with that property's
    // comparisons, so the row's choices are not kept.
    for (TFilterListItem *Row : FList) {
        Row->CriteriaDataList().Assign(FDataList);
        Row->SetCriteriaTextId(FItemSettings.DefaultTextId());
        Row->FLblCompare->setVisible(!IsBooleanProperty(TFileProperty(FItemSettings.DefaultTextId())));
        // The compare choices must be those of the new property.
        Row->UpdateCompareList();
    }
}

void TFilterListView::UpdatePositions()
{
    if (FList.empty())
        return;
    // Measured first, because the step between rows comes from the first row's height.
    for (TFilterListItem *Row : FList)
        Row->Remeasure();
    // For example, rows 89 high stand at y 0, 99 and 198, and the content becomes 287 high.
    const int Step = FList.front()->height() + 10;
    int Y = 0;
    QWidget *Previous = nullptr;
    for (size_t I = 0; I < FList.size(); ++I) {
        TFilterListItem *Row = FList[I];
        Row->move(0, Y);
        Row->SetTabOrderIndex(int(I));
        // Chains the keyboard order of the rows in list order.
        if (Previous)
            QWidget::setTabOrder(Previous, Row);
        Previous = Row;
        Y += Step;
    }
    const TFilterListItem *LastRow = FList.back();
    // At least as wide as the viewport, and exactly as tall as the bottom of the last row.
    FContent->resize(std::max(viewport()->width(), LastRow->x() + LastRow->width()), LastRow->y() + LastRow->height());
}

void TFilterListView::loaded()
{
    // Makes sure that a view loaded without rows shows one default row.
    if (FList.empty())
        Clear();
}

void TFilterListView::resizeEvent(QResizeEvent *AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    // Rows follow the new width, and the content is resized to match.
    UpdatePositions();
}

void TFilterListView::changeEvent(QEvent *AEvent)
{
    QScrollArea::changeEvent(AEvent);
    // A new font changes the heights of the rows, so they are measured and stacked again.
    if (AEvent->type() == QEvent::FontChange)
        UpdatePositions();
}

void RegisterFilterTexts()
{
    // Registers the source texts of the character classes and of the two compare-type entries,
    // which Tr translates.
    RegisterTexts(CCharTypeCaptions);
    static const char *const CompareCaptions[] = {CTextCaption, CCharTypeCaption};
    RegisterTexts(CompareCaptions);
}
