/*
 * Shows and edits the profile's display formats: file sizes, numbering, date, duration and audio
 * track numbers. The constructor builds five panels and connects every control to StoreAll, which
 * writes all controls back into the profile's other settings and asks for a report update.
 * ShowProfile fills the controls from the profile with FLoading set, so the signals its setters
 * fire do not write back. The size panel sits at the left; PlacePanels puts the other four to its
 * right, stacking one below its neighbour when the page is too narrow.
 */
#include "frmFormat.h"

#include "QEM.RTL.Format.h"
#include "QEM.RTL.Meta.Size.h"
#include "QEM.RTL.Strings.Utils.h"
#include "QEM.RTL.Translation.h"
#include "ZYQDropDownButton.h"
#include "ZYQLabel.h"
#include "ZYQSpinEdit.h"
#include "ZyqEdit.h"
#include "private/PageWidgets.h"
#include "uDesignSize.h"
#include "uModelRequests.h"
#include "uOtherSettings.h"
#include "uProfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

TFormFormat *FormFormat = nullptr;

namespace {

using PageWidgets::NewCheckBox;
using PageWidgets::NewLabel;
using PageWidgets::NewPanel;
using PageWidgets::NewRadio;

// The captions of the separator menus, registered in the constructor so that TranslatedText in
// BuildMenus can find them.
const char *const CTexts[] = {"Komma", "Punkt", "Leerzeichen", "Apostroph", "Keins"};

// Every panel gets a column with the same design-scaled margins and 4-unit spacing; the size
// panel's left column overrides the margins afterwards.
QVBoxLayout *NewColumn(QWidget *APanel)
{
    auto *Layout = new QVBoxLayout(APanel);
    Layout->setContentsMargins(DesignMargins(0, 10, 10, 0));
    Layout->setSpacing(DesignValue(4));
    return Layout;
}

// A shared height in design units for the size labels and the drop-down buttons, so each label
// lines up with its button row by row.
const int CRowHeight = 25;

} // namespace

TFormFormat::TFormFormat(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormFormat"));
    RegisterTexts(CTexts);

    pnlSize = NewPanel(this, "pnlSize");
    pnlSizeLeft = NewPanel(pnlSize, "pnlSizeLeft");
    pnlSizeRight = NewPanel(pnlSize, "pnlSizeRight");
    auto *Left = NewColumn(pnlSizeLeft);
    Left->setContentsMargins(DesignMargins(10, 10, 0, 0));
    auto *Right = NewColumn(pnlSizeRight);
    lblSizeDescr = NewLabel(pnlSizeLeft, "lblSizeDescr", "Größenanzeige:");
    lblDecimalSeparator = NewLabel(pnlSizeLeft, "lblDecimalSeparator", "Dezimaltrennzeichen:");
    lblDigits = NewLabel(pnlSizeLeft, "lblDigits", "Nachkommastellen:");
    lblThousandsSeparator = NewLabel(pnlSizeLeft, "lblThousandsSeparator", "Tausendertrennzeichen:");
    // Each size button has a fixed 110 by 25 design size and stores the whole page when one of its
    // menu items is picked.
    auto NewButton = [this](const char *AName) {
        auto *Button = new TZYQDropDownButton(pnlSizeRight);
        Button->setObjectName(QString::fromLatin1(AName));
        Button->setFixedSize(DesignSize(110, CRowHeight));
        connect(Button, &TZYQDropDownButton::itemClicked, this, [this](int) { StoreAll(); });
        return Button;
    };
    dbtnSizeUnit = NewButton("dbtnSizeUnit");
    dbtnDecimalSeparator = NewButton("dbtnDecimalSeparator");
    dbtnDigits = NewButton("dbtnDigits");
    dbtnThousandsSeparator = NewButton("dbtnThousandsSeparator");
    // The labels take the buttons' row height so that the two columns keep the same rows.
    for (QLabel *Label : {lblSizeDescr, lblDecimalSeparator, lblDigits, lblThousandsSeparator}) {
        Label->setFixedHeight(DesignValue(CRowHeight));
        Left->addWidget(Label);
    }
    for (TZYQDropDownButton *Button : {dbtnSizeUnit, dbtnDecimalSeparator, dbtnDigits, dbtnThousandsSeparator})
        Right->addWidget(Button);
    Left->addStretch(1);
    Right->addStretch(1);
    // Watching pnlSize lets a change of its size move the panels placed to its right.
    pnlSize->installEventFilter(this);

    pnlNumbering = NewPanel(this, "pnlNumbering");
    auto *Numbering = NewColumn(pnlNumbering);
    lblNumbering = NewLabel(pnlNumbering, "lblNumbering", "Format der Nummerierung:", true);
    chkAddLeadingZerosToNumbers = NewCheckBox(pnlNumbering, "chkAddLeadingZerosToNumbers", "mit führenden Nullen");
    rbtnAutomatic = NewRadio(pnlNumbering, "rbtnAutomatic", "Automatisch");
    // The caption is empty because the "Anzahl:" label and the spin edit beside it in the same row
    // act as its text.
    rbtnFixed = NewRadio(pnlNumbering, "rbtnFixed", "");
    lblNumberingDigits = NewLabel(pnlNumbering, "lblNumberingDigits", "Anzahl:");
    spedtNumberingDigits = new TZYQSpinEdit(pnlNumbering);
    spedtNumberingDigits->setObjectName(QStringLiteral("spedtNumberingDigits"));
    // The fixed count of numbering digits is kept between 1 and 100.
    spedtNumberingDigits->SetMaxValue(100);
    spedtNumberingDigits->SetMinValue(1);
    spedtNumberingDigits->setFixedSize(DesignSize(60, 23));
    auto *FixedRow = new QHBoxLayout();
    FixedRow->setSpacing(DesignValue(4));
    FixedRow->addWidget(rbtnFixed);
    FixedRow->addWidget(lblNumberingDigits);
    FixedRow->addWidget(spedtNumberingDigits);
    FixedRow->addStretch(1);
    Numbering->addWidget(lblNumbering);
    Numbering->addWidget(chkAddLeadingZerosToNumbers);
    Numbering->addWidget(rbtnAutomatic);
    Numbering->addLayout(FixedRow);
    Numbering->addStretch(1);
    // The group makes the two radio buttons exclusive and reports them as ids 0 and 1 through
    // idToggled.
    auto *NumberingGroup = new QButtonGroup(this);
    NumberingGroup->addButton(rbtnAutomatic, 0);
    NumberingGroup->addButton(rbtnFixed, 1);

    pnlDate = NewPanel(this, "pnlDate");
    auto *Date = NewColumn(pnlDate);
    lblDate = NewLabel(pnlDate, "lblDate", "Format des Datums:", true);
    edtDateFormat = new TZYQEdit(pnlDate);
    edtDateFormat->setObjectName(QStringLiteral("edtDateFormat"));
    edtDateFormat->setFixedWidth(DesignValue(190));
    lblResetDateFormat = new TZYQLabel(pnlDate);
    lblResetDateFormat->setObjectName(QStringLiteral("lblResetDateFormat"));
    lblResetDateFormat->SetKind(TCustomZYQLabel::lkLink);
    lblResetDateFormat->SetCaption(QStringLiteral("Zurücksetzen"));
    lblResetDateFormat->setFixedHeight(DesignValue(20));
    Date->addWidget(lblDate);
    Date->addWidget(edtDateFormat);
    Date->addWidget(lblResetDateFormat);
    Date->addStretch(1);

    pnlDuration = NewPanel(this, "pnlDuration");
    auto *Duration = NewColumn(pnlDuration);
    lblDuration = NewLabel(pnlDuration, "lblDuration", "Format der Dauer:", true);
    chkAddLeadingZerosToDuration = NewCheckBox(pnlDuration, "chkAddLeadingZerosToDuration", "mit führenden Nullen");
    rbtnDurationInHours = NewRadio(pnlDuration, "rbtnDurationInHours", "Stunden (00:00:00)");
    rbtnDurationInMinutes = NewRadio(pnlDuration, "rbtnDurationInMinutes", "Minuten (00:00)");
    Duration->addWidget(lblDuration);
    Duration->addWidget(chkAddLeadingZerosToDuration);
    Duration->addWidget(rbtnDurationInHours);
    Duration->addWidget(rbtnDurationInMinutes);
    Duration->addStretch(1);
    auto *DurationGroup = new QButtonGroup(this);
    DurationGroup->addButton(rbtnDurationInHours, 0);
    DurationGroup->addButton(rbtnDurationInMinutes, 1);

    pnlOther = NewPanel(this, "pnlOther");
    auto *Other = NewColumn(pnlOther);
    lblOther = NewLabel(pnlOther, "lblOther", "Sonstiges:", true);
    chkAudioTrackWithLeadingZero = NewCheckBox(pnlOther, "chkAudioTrackWithLeadingZero", "Track mit führender Null");
    Other->addWidget(lblOther);
    Other->addWidget(chkAudioTrackWithLeadingZero);
    Other->addStretch(1);

    // A switch between two radio buttons stores once: only the button turned on reports.
    for (QButtonGroup *Group : {NumberingGroup, DurationGroup})
        connect(Group, &QButtonGroup::idToggled, this, [this](int, bool AChecked) {
            if (AChecked)
                StoreAll();
        });
    // Each toggle stores, including those caused by ShowProfile's setChecked calls, which FLoading
    // turns into no-ops.
    for (QCheckBox *Box : {chkAddLeadingZerosToNumbers, chkAddLeadingZerosToDuration, chkAudioTrackWithLeadingZero})
        connect(Box, &QCheckBox::toggled, this, [this] { StoreAll(); });
    connect(spedtNumberingDigits, &TZYQSpinEdit::changed, this, [this] { StoreAll(); });
    connect(edtDateFormat, &TZYQEdit::changed, this, [this] { StoreAll(); });
    connect(lblResetDateFormat, &TZYQLabel::clicked, this, [this] { lblResetDateFormatClick(); });

    Register(FormFormat);
    DockAndJoinBus(this);
    // From here on StoreAll is no longer blocked by FLoading.
    FLoading = false;
    // The menus are built before ShowProfile sets the buttons' shown ids.
    UpdateLayoutAndMenus();
    ShowProfile();
}

void TFormFormat::OnMessage(const TMsgInfo &AMsg)
{
    // A new profile refills the controls; a language change rebuilds the translated menus and
    // redoes the layout, because the label widths change.
    if (AMsg.Msg == msgProfileLoaded)
        ShowProfile();
    else if (AMsg.Msg == msgLanguageChanged)
        UpdateLayoutAndMenus();
}

void TFormFormat::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // The layout is redone on show because the label widths are measured with the labels' current
    // fonts.
    UpdateLayoutAndMenus();
}

void TFormFormat::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    PlacePanels();
}

bool TFormFormat::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == pnlSize && AEvent->type() == QEvent::Resize)
        PlacePanels();
    // The event is always passed on, so the filter never swallows pnlSize's resize.
    return QWidget::eventFilter(AWatched, AEvent);
}

// The left column is as wide as the widest label plus its left margin plus 20, and the right
// column is as wide as the size unit button. For example, a widest label of 150, a margin of 10
// and a button of 110 give 180, 110 and a pnlSize width of 310. Heights are kept at 1 or more
// while the page has no height yet.
void TFormFormat::UpdateLayoutAndMenus()
{
    int Widest = 0;
    for (QLabel *Label : {lblSizeDescr, lblDecimalSeparator, lblDigits, lblThousandsSeparator})
        Widest = std::max(Widest, GetTextWidth(Label->font(), Label->text()));
    const int LeftWidth = Widest + pnlSizeLeft->contentsMargins().left() + 20;
    const int RightWidth = dbtnSizeUnit->width();
    pnlSizeLeft->setGeometry(0, 0, LeftWidth, std::max(height(), 1));
    pnlSizeRight->setGeometry(LeftWidth, 0, RightWidth, std::max(height(), 1));
    pnlSize->setGeometry(0, 0, LeftWidth + RightWidth + 20, std::max(height(), 1));
    PlacePanels();
    BuildMenus();
}

void TFormFormat::PlacePanels()
{
    const int Gap = DesignValue(10);
    const int Height = std::max(height(), 1);
    // The size panels keep their widths and take the full page height.
    pnlSize->resize(pnlSize->width(), Height);
    pnlSizeLeft->resize(pnlSizeLeft->width(), Height);
    pnlSizeRight->resize(pnlSizeRight->width(), Height);
    // right() + 1 is the x just past pnlSize. Each later panel starts 10 design units after the
    // running Right.
    int Right = pnlSize->geometry().right() + 1;
    QWidget *Previous = nullptr;
    // Example: the page is 600 by 200 and Right is 310. Numbering, 150 wide, goes to x 320 and
    // Right becomes 470. Date is 200 wide, and 470+10+200 exceeds 600. If numbering's hint height
    // is 90 and date's is 80, numbering shrinks to 90 and date goes to (320, 90) with height 110.
    // Right then becomes 520.
    for (QWidget *Panel : {pnlNumbering, pnlDate, pnlDuration, pnlOther}) {
        const QSize Hint = Panel->sizeHint();
        // A panel that would run past the page's right edge goes below the one before it, where there is room.
        if (Previous && Right + Gap + Hint.width() > width()) {
            const int Top = Previous->y() + Previous->sizeHint().height();
            // Without room below, the panel is still placed to the right, even past the page's
            // edge. The first panel has no Previous and is always placed to the right.
            if (Top + Hint.height() <= Height) {
                Previous->resize(Previous->width(), Top - Previous->y());
                Panel->setGeometry(Previous->x(), Top, Hint.width(), Height - Top);
                Right = std::max(Right, Panel->geometry().right() + 1);
                // The stacked panel becomes Previous, so a further narrow fit can stack below it
                // in turn.
                Previous = Panel;
                continue;
            }
        }
        Right += Gap;
        Panel->setGeometry(Right, 0, Hint.width(), Height);
        Right += Hint.width();
        Previous = Panel;
    }
}

void TFormFormat::BuildMenus()
{
    struct TItem {
        int Id;
        QString Caption;
        QString ButtonText;
    };
    auto Fill = [](TZYQDropDownButton *AButton, const QList<TItem> &AItems) {
        // The shown id is kept across the clear and refill, so rebuilding the items, as on a
        // language change, keeps the current choice.
        const int Shown = AButton->TextId();
        AButton->Items().Clear();
        for (const TItem &Item : AItems)
            AButton->Items().Add(Item.Id, Item.Caption, Item.ButtonText);
        AButton->SetTextId(Shown);
    };
    QList<TItem> Units;
    // The menu lists every unit from suByte to suTeraByte with its long name, and the button shows
    // the short name.
    for (int Unit = suByte; Unit <= suTeraByte; ++Unit)
        Units.append({Unit, GetSizeUnitLongName(TSizeUnit(Unit)), GetSizeUnitShortName(TSizeUnit(Unit))});
    Fill(dbtnSizeUnit, Units);
    Fill(dbtnDecimalSeparator, {{dstComma, TranslatedText(QStringLiteral("Komma")), {}},
                                {dstPoint, TranslatedText(QStringLiteral("Punkt")), {}}});
    Fill(dbtnThousandsSeparator, {{tstPoint, TranslatedText(QStringLiteral("Punkt")), {}},
                                  {tstComma, TranslatedText(QStringLiteral("Komma")), {}},
                                  {tstSpace, TranslatedText(QStringLiteral("Leerzeichen")), {}},
                                  {tstApostrophe, TranslatedText(QStringLiteral("Apostroph")), {}},
                                  {tstNone, TranslatedText(QStringLiteral("Keins")), {}}});
    QList<TItem> Digits;
    // Sizes can be shown with 0 to 4 decimal places.
    for (int Digit = 0; Digit <= 4; ++Digit)
        Digits.append({Digit, QString::number(Digit), {}});
    Fill(dbtnDigits, Digits);
}

void TFormFormat::ShowProfile()
{
    // Without a profile the controls keep whatever they show.
    if (!Profile)
        return;
    FLoading = true;
    const TOtherSettings &Other = Profile->OtherSettings();
    const TSizeSettings &Size = Other.SizeSettings();
    dbtnSizeUnit->SetTextId(Size.SizeUnit());
    dbtnDecimalSeparator->SetTextId(Size.DecSepType());
    dbtnThousandsSeparator->SetTextId(Size.ThousSepType());
    dbtnDigits->SetTextId(Size.Digits());
    edtDateFormat->SetText(Other.DateTimeSettings().CustomFormat());
    const TNumberingSettings &Numbering = Other.NumberingSettings();
    chkAddLeadingZerosToNumbers->setChecked(Numbering.AddLeadingZeros());
    // Both radios are set explicitly, so the group's exclusivity alone does not decide which one
    // is on.
    rbtnAutomatic->setChecked(Numbering.Automatic());
    rbtnFixed->setChecked(!Numbering.Automatic());
    spedtNumberingDigits->SetValue(Numbering.Digits());
    const TDurationSettings &Duration = Other.DurationSettings();
    rbtnDurationInHours->setChecked(Duration.DurationFormat() == TDurationSettings::dfHours);
    rbtnDurationInMinutes->setChecked(Duration.DurationFormat() == TDurationSettings::dfMinutes);
    chkAddLeadingZerosToDuration->setChecked(Duration.AddLeadingZeros());
    chkAudioTrackWithLeadingZero->setChecked(Other.AudioTrackWithLeadingZero());
    FLoading = false;
}

// Every call writes all controls, whatever control changed, and ends with a single report update
// request.
void TFormFormat::StoreAll()
{
    if (FLoading || !Profile)
        return;
    TOtherSettings &Other = Profile->OtherSettings();
    TSizeSettings &Size = Other.SizeSettings();
    // A button that shows no item of its menu (a value this page does not offer) leaves its value alone.
    auto Offered = [](const TZYQDropDownButton *AButton) {
        return AButton->Items().GetItemDataById(AButton->TextId()) != nullptr;
    };
    if (Offered(dbtnSizeUnit))
        Size.SetSizeUnit(TSizeUnit(dbtnSizeUnit->TextId()));
    if (Offered(dbtnDecimalSeparator))
        Size.SetDecSepType(TDecSepType(dbtnDecimalSeparator->TextId()));
    if (Offered(dbtnThousandsSeparator))
        Size.SetThousSepType(TThousSepType(dbtnThousandsSeparator->TextId()));
    if (Offered(dbtnDigits))
        Size.SetDigits(dbtnDigits->TextId());
    TDateTimeSettings &Date = Other.DateTimeSettings();
    Date.SetCustomFormat(edtDateFormat->Text());
    Date.SetUseSystemsFormat(false);
    TNumberingSettings &Numbering = Other.NumberingSettings();
    Numbering.SetAddLeadingZeros(chkAddLeadingZerosToNumbers->isChecked());
    Numbering.SetAutomatic(rbtnAutomatic->isChecked());
    // In automatic mode the stored digit count is left as it was, so it comes back when the user
    // switches to fixed.
    if (rbtnFixed->isChecked())
        Numbering.SetDigits(int32_t(spedtNumberingDigits->Value()));
    TDurationSettings &Duration = Other.DurationSettings();
    Duration.SetAddLeadingZeros(chkAddLeadingZerosToDuration->isChecked());
    // Any state other than hours checked is stored as minutes.
    Duration.SetDurationFormat(rbtnDurationInHours->isChecked() ? TDurationSettings::dfHours
                                                                : TDurationSettings::dfMinutes);
    Other.SetAudioTrackWithLeadingZero(chkAudioTrackWithLeadingZero->isChecked());
    RequestReportUpdate();
}

// Switches the profile's date settings to the system format, shows the profile's custom format in
// the edit, then stores all controls.
void TFormFormat::lblResetDateFormatClick()
{
    if (!Profile)
        return;
    TDateTimeSettings &Date = Profile->OtherSettings().DateTimeSettings();
    Date.SetUseSystemsFormat(true);
    {
        // Shown without storing; the store below runs once, whether or not the text changed.
        const QSignalBlocker Blocker(edtDateFormat);
        edtDateFormat->SetText(Date.CustomFormat());
    }
    StoreAll();
}
