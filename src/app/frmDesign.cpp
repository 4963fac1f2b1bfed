/*
 * The design page of a profile: the page elements are listed on the left, and font, frame and
 * background controls sit beside them. Selecting rows loads into the controls the values the
 * selected elements' displays share, and changing a control writes into every selected element's
 * display in the profile. FLoading is true while ShowSelection fills the controls, so the handlers
 * that run then write nothing back. Each write ends in ReportRequest, directly or through
 * DisplayChanged, which also notifies the bus or plans the file-icon update for folder and file
 * rows. Bus messages show or hide the page, reset the selection after a profile load and
 * retranslate the captions.
 */
#include "frmDesign.h"

#include "ProfileLimits.h"
#include "QEM.RTL.Translation.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQ_GraphicTypes.h"
#include "private/PageWidgets.h"
#include "uActionHandler.h"
#include "uDesignSize.h"
#include "uModelRequests.h"
#include "uPeInfo.h"
#include "uProfile.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

TFormDesign *FormDesign = nullptr;

namespace {

using PageWidgets::NewCheckBox;
using PageWidgets::NewLabel;
using PageWidgets::NewPanel;

// These are the same strings UpdateTexts passes to TranslatedText, so both places have to change
// together.
const char *const CTexts[] = {"Farbe wählen", "2. Farbe wählen"};

// The list's rows, top to bottom.
const TPageElement CListOrder[] = {peHeader,        peTitle,    peColumnHeader, peFolderInfo,
                                   peFolderSummary, peFileInfo, peFooter};

// The elements that share one frame: switching the frame on or off for one of them does it for all.
const TPageElements CTableElements{peColumnHeader, peFolderInfo, peFolderSummary, peFileInfo};

// These are only the sizes offered in the list. Any size from CMinFontSize to CMaxFontSize can be
// typed, but a shared size not in this list (13, say) shows as empty text in ShowSelection because
// findText returns -1.
const int CFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const int CMinFontSize = ProfileLimits::FontSize.Min;
const int CMaxFontSize = ProfileLimits::FontSize.Max;

// The border of the colour swatches: mid grey, so that a white swatch shows on the white page.
const TColor CSwatchBorder = 10526880;

// The swatch starts white at a fixed 22 by 22 design size. ShowSelection recolours it, and its
// clicked signal opens ChooseColor.
TZYQPanel *NewSwatch(QWidget *AParent, const char *AName)
{
    auto *Swatch = new TZYQPanel(AParent);
    Swatch->setObjectName(QString::fromLatin1(AName));
    Swatch->SetBgColor(clWhite);
    Swatch->SetUseParentColor(false);
    Swatch->Border().SetColor(CSwatchBorder);
    Swatch->setFixedSize(DesignSize(22, 22));
    Swatch->setCursor(Qt::PointingHandCursor);
    return Swatch;
}

// The caption stays empty until UpdateTexts sets the translated one. The height matches the swatch
// so the row lines up.
TZYQLabel *NewLink(QWidget *AParent, const char *AName)
{
    auto *Link = new TZYQLabel(AParent);
    Link->setObjectName(QString::fromLatin1(AName));
    Link->SetKind(TCustomZYQLabel::lkLink);
    Link->SetCaption(QString());
    Link->setFixedHeight(DesignValue(22));
    return Link;
}

// A swatch with its link beside it.
QHBoxLayout *NewColorRow(TZYQPanel *ASwatch, TZYQLabel *ALink)
{
    auto *Row = new QHBoxLayout();
    Row->setSpacing(DesignValue(4));
    Row->addWidget(ASwatch);
    Row->addWidget(ALink);
    Row->addStretch(1);
    return Row;
}

QVBoxLayout *NewColumn(QWidget *APanel)
{
    auto *Column = new QVBoxLayout(APanel);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(DesignValue(4));
    return Column;
}

// The value every display in ADisplays has, or nothing when they differ or there are none.
template <typename T, typename F> std::optional<T> Shared(const std::vector<const TDisplay *> &ADisplays, F AValue)
{
    if (ADisplays.empty())
        return std::nullopt;
    const T First = AValue(*ADisplays.front());
    for (const TDisplay *Display : ADisplays)
        if (!(AValue(*Display) == First))
            return std::nullopt;
    return First;
}

} // namespace

TPEListItem::TPEListItem(QTreeWidget *AList, TPageElement AElement) : QTreeWidgetItem(AList), FPageElement(AElement) {}

TFormDesign::TFormDesign(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormDesign"));
    RegisterTexts(CTexts);

    // The element list on the left, the settings beside it.
    auto *Columns = new QHBoxLayout(this);
    Columns->setContentsMargins(DesignMargins(10, 10, 10, 10));
    Columns->setSpacing(DesignValue(20));

    auto *ListColumn = new QVBoxLayout();
    ListColumn->setSpacing(DesignValue(4));
    lblPageElements = NewLabel(this, "lblPageElements", "Seitenelemente:", true);
    lvPageElements = new QTreeWidget(this);
    lvPageElements->setObjectName(QStringLiteral("lvPageElements"));
    lvPageElements->setColumnCount(1);
    lvPageElements->setHeaderLabels({QStringLiteral("Seitenelemente")});
    lvPageElements->header()->setStretchLastSection(true);
    lvPageElements->header()->setSectionsMovable(false);
    lvPageElements->setRootIsDecorated(false);
    // Several elements can be edited at once. Shared decides what the controls show for a mixed
    // selection, and ForEachDisplay writes to all of them.
    lvPageElements->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvPageElements->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPageElements->setFixedWidth(DesignValue(190));
    ListColumn->addWidget(lblPageElements);
    ListColumn->addWidget(lvPageElements, 1);
    Columns->addLayout(ListColumn);

    pnlSettings = NewPanel(this, "pnlSettings");
    auto *Groups = new QHBoxLayout(pnlSettings);
    Groups->setContentsMargins(0, 0, 0, 0);
    Groups->setSpacing(DesignValue(30));
    Columns->addWidget(pnlSettings, 1);

    pnlFont = NewPanel(pnlSettings, "pnlFont");
    auto *Font = NewColumn(pnlFont);
    lblFont = NewLabel(pnlFont, "lblFont", "Schrift:", true);
    cbFontNames = new QComboBox(pnlFont);
    cbFontNames->setObjectName(QStringLiteral("cbFontNames"));
    cbFontNames->setFixedWidth(DesignValue(190));
    cbFontNames->setMaxVisibleItems(20);
    cbFontSizes = new QComboBox(pnlFont);
    cbFontSizes->setObjectName(QStringLiteral("cbFontSizes"));
    cbFontSizes->setEditable(true);
    // NoInsert keeps typed sizes out of the item list. Without a completer the typed digits are
    // not extended to a listed size.
    cbFontSizes->setInsertPolicy(QComboBox::NoInsert);
    cbFontSizes->setCompleter(nullptr);
    cbFontSizes->setFixedWidth(DesignValue(70));
    for (int Size : CFontSizes)
        cbFontSizes->addItem(QString::number(Size));
    cbFontSizes->setCurrentIndex(-1);
    // The filter in eventFilter drops typed characters that are not digits.
    cbFontSizes->lineEdit()->installEventFilter(this);
    pnlFontColor = NewSwatch(pnlFont, "pnlFontColor");
    lblFontColor = NewLink(pnlFont, "lblFontColor");
    chkBold = NewCheckBox(pnlFont, "chkBold", "Fett");
    chkItalic = NewCheckBox(pnlFont, "chkItalic", "Kursiv");
    Font->addWidget(lblFont);
    Font->addWidget(cbFontNames);
    Font->addWidget(cbFontSizes);
    Font->addLayout(NewColorRow(pnlFontColor, lblFontColor));
    Font->addWidget(chkBold);
    Font->addWidget(chkItalic);
    Font->addStretch(1);

    pnlBorder = NewPanel(pnlSettings, "pnlBorder");
    auto *Border = NewColumn(pnlBorder);
    lblBorder = NewLabel(pnlBorder, "lblBorder", "Rahmen:", true);
    pnlFrameColor = NewSwatch(pnlBorder, "pnlFrameColor");
    lblFrameColor = NewLink(pnlBorder, "lblFrameColor");
    chkFrame = NewCheckBox(pnlBorder, "chkFrame", "Rahmenlinien");
    Border->addWidget(lblBorder);
    Border->addLayout(NewColorRow(pnlFrameColor, lblFrameColor));
    Border->addWidget(chkFrame);
    Border->addStretch(1);

    pnlBg = NewPanel(pnlSettings, "pnlBg");
    auto *Bg = NewColumn(pnlBg);
    lblBg = NewLabel(pnlBg, "lblBg", "Hintergrund:", true);
    pnlBgColor = NewSwatch(pnlBg, "pnlBgColor");
    lblBgColor = NewLink(pnlBg, "lblBgColor");
    pnlAlternateBgColor = NewSwatch(pnlBg, "pnlAlternateBgColor");
    lblAlternateBgColor = NewLink(pnlBg, "lblAlternateBgColor");
    Bg->addWidget(lblBg);
    Bg->addLayout(NewColorRow(pnlBgColor, lblBgColor));
    Bg->addLayout(NewColorRow(pnlAlternateBgColor, lblAlternateBgColor));
    Bg->addStretch(1);

    Groups->addWidget(pnlFont);
    Groups->addWidget(pnlBorder);
    Groups->addWidget(pnlBg);
    Groups->addStretch(1);

    // The info text lies over the settings (not over the list, which must stay usable) while nothing is
    // selected.
    lblInfo = NewLabel(pnlSettings, "lblInfo", "Einstellmöglichkeiten für den ausgewählten Listeneintrag", false);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setWordWrap(true);
    lblInfo->setAutoFillBackground(true);
    lblInfo->raise();
    // The filter on pnlSettings is needed so that lblInfo follows every resize of the panel
    // through PlaceInfo.
    pnlSettings->installEventFilter(this);

    connect(lvPageElements, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // activated fires only on a user choice, not on setCurrentIndex, so loading the list in
    // showEvent or ShowSelection writes no font name.
    connect(cbFontNames, &QComboBox::activated, this, [this] { FontNameChanged(); });
    // This fires on every keystroke, so an in-range size is applied while it is being typed.
    connect(cbFontSizes, &QComboBox::editTextChanged, this, [this] { FontSizeChanged(); });
    // Enter and the focus leaving the field; opening the list takes the focus too.
    connect(cbFontSizes->lineEdit(), &QLineEdit::editingFinished, this, [this] { FontSizeFinished(); });
    connect(cbFontSizes, &QComboBox::activated, this, [this] { FontSizeFinished(); });
    connect(chkBold, &QCheckBox::toggled, this, [this](bool AOn) { FontStyleChanged(TFont::fsBold, AOn); });
    connect(chkItalic, &QCheckBox::toggled, this, [this](bool AOn) { FontStyleChanged(TFont::fsItalic, AOn); });
    connect(chkFrame, &QCheckBox::toggled, this, [this] { FrameChanged(); });
    const struct {
        TZYQPanel *Swatch;
        TZYQLabel *Link;
        TColorTarget Target;
    } ColorControls[] = {{pnlFontColor, lblFontColor, ctFont},
                         {pnlFrameColor, lblFrameColor, ctFrame},
                         {pnlBgColor, lblBgColor, ctBg},
                         {pnlAlternateBgColor, lblAlternateBgColor, ctAlternateBg}};
    for (const auto &C : ColorControls) {
        // Target is copied so that each lambda captures a value. ColorControls is local to the
        // constructor and is gone when the lambdas run.
        const TColorTarget Target = C.Target;
        connect(C.Swatch, &TZYQPanel::clicked, this, [this, Target] { ChooseColor(Target); });
        connect(C.Link, &TZYQLabel::clicked, this, [this, Target] { ChooseColor(Target); });
    }

    Register(FormDesign);
    DockAndJoinBus(this);
    FPageElements = TPageElements();
    FLoading = false;
    // The link captions come with the first showing (in the language of that moment).
    FillList();
}

// An empty picker, the default, makes ChooseColor fall back to QColorDialog. A picker that returns
// nullopt means the choice was cancelled.
void TFormDesign::SetColorPicker(TColorPicker APicker) { FColorPicker = std::move(APicker); }

void TFormDesign::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgExportTypeChanged:
        if (Profile)
            setVisible(HasExportTypeFeature(GetExportTypeFeatures(Profile->ExportType()), efDesign));
        break;
    case msgProfileLoaded:
        // The loaded profile's elements are new objects: show the empty selection, never old values.
        lvPageElements->clearSelection();
        SelectionChanged();
        break;
    case msgLanguageChanged:
        UpdateTexts();
        for (int Row = 0; Row < lvPageElements->topLevelItemCount(); ++Row) {
            auto *Item = static_cast<TPEListItem *>(lvPageElements->topLevelItem(Row));
            // Without a profile the rows keep their old captions.
            if (Profile)
                Item->setText(0, Profile->GetPeInfo(Item->PageElement())->Caption());
        }
        break;
    default:
        break;
    }
}

void TFormDesign::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Spontaneous shows come from the window system, for example after restoring the window, and
    // keep the current state. Only a show started by the program refills the fonts and rebuilds
    // the list, which also clears the selection.
    if (AEvent->spontaneous())
        return;
    {
        const QSignalBlocker Blocker(cbFontNames);
        QStringList Families = QFontDatabase::families();
        Families.sort(Qt::CaseInsensitive);
        cbFontNames->clear();
        cbFontNames->addItems(Families);
        // The fallback order is the widget's own font family, then Arial, then the first family.
        // The index stays -1 if the system lists no families.
        int Index = cbFontNames->findText(font().family(), Qt::MatchFixedString);
        if (Index < 0)
            Index = cbFontNames->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
        if (Index < 0 && cbFontNames->count() > 0)
            Index = 0;
        cbFontNames->setCurrentIndex(Index);
    }
    {
        const QSignalBlocker Blocker(cbFontSizes);
        // If the widget's point size is not among CFontSizes, the index becomes -1 and nothing is
        // selected.
        cbFontSizes->setCurrentIndex(cbFontSizes->findText(QString::number(font().pointSize())));
    }
    UpdateTexts();
    FillList();
}

bool TFormDesign::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == pnlSettings && AEvent->type() == QEvent::Resize)
        PlaceInfo();
    if (AWatched == cbFontSizes->lineEdit() && AEvent->type() == QEvent::KeyPress) {
        // Only digits can be typed; editing keys (Backspace, Delete, the arrows, Home, End) and shortcuts
        // still work.
        const QString Text = static_cast<QKeyEvent *>(AEvent)->text();
        // Keys without text (arrows, Delete) and shortcuts that yield control characters pass on,
        // and returning true swallows the key. Pasted text does not come as a KeyPress. If it is
        // not a number, toInt fails and no size is applied.
        if (!Text.isEmpty() && Text.at(0).isPrint() && !Text.at(0).isDigit())
            return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TFormDesign::UpdateTexts()
{
    const QString Choose = TranslatedText(QStringLiteral("Farbe wählen")) + QStringLiteral("...");
    // The three single-colour links share one caption. The alternate background has its own.
    for (TZYQLabel *Link : {lblFontColor, lblFrameColor, lblBgColor})
        Link->SetCaption(Choose);
    lblAlternateBgColor->SetCaption(TranslatedText(QStringLiteral("2. Farbe wählen")) + QStringLiteral("..."));
    // The layout gives each link the room of its whole caption.
    for (TZYQLabel *Link : {lblFontColor, lblFrameColor, lblBgColor, lblAlternateBgColor})
        Link->setMinimumWidth(Link->GetCaptionWidth());
}

void TFormDesign::FillList()
{
    {
        // The blocker keeps clear from emitting itemSelectionChanged halfway through the rebuild.
        // The selection is reset explicitly below instead.
        const QSignalBlocker Blocker(lvPageElements);
        lvPageElements->clear();
        for (TPageElement Element : CListOrder) {
            auto *Item = new TPEListItem(lvPageElements, Element);
            if (Profile)
                Item->setText(0, Profile->GetPeInfo(Element)->Caption());
        }
    }
    FPageElements = TPageElements();
    ShowSelection();
}

void TFormDesign::SelectionChanged()
{
    FPageElements = TPageElements();
    // The set is rebuilt from scratch, so deselected rows drop out. Row order does not matter
    // here.
    for (QTreeWidgetItem *Item : lvPageElements->selectedItems())
        FPageElements.Include(static_cast<TPEListItem *>(Item)->PageElement());
    ShowSelection();
}

void TFormDesign::ShowSelection()
{
    // The setChecked calls below are not blocked and emit toggled. FLoading makes those handlers
    // return, so loading writes nothing back.
    FLoading = true;
    std::vector<const TDisplay *> Displays;
    // Without a profile Displays stays empty, and every control shows its neutral state.
    if (Profile)
        for (TPageElement Element : CListOrder)
            if (FPageElements.Contains(Element))
                Displays.push_back(&Profile->GetPeInfo(Element)->Display());

    {
        const QSignalBlocker Blocker(cbFontNames);
        const auto Name = Shared<QString>(Displays, [](const TDisplay &D) { return D.Font().Name(); });
        // A font the system lacks shows no selection; the profile keeps its name.
        cbFontNames->setCurrentIndex(Name ? cbFontNames->findText(*Name, Qt::MatchFixedString) : -1);
    }
    {
        const QSignalBlocker Blocker(cbFontSizes);
        const auto Size = Shared<int>(Displays, [](const TDisplay &D) { return D.Font().Size(); });
        const int Index = Size ? cbFontSizes->findText(QString::number(*Size)) : -1;
        cbFontSizes->setCurrentIndex(Index);
        // Clearing the text is needed for a mixed size or a size not in the list. Otherwise the
        // previous selection's number would stay visible.
        if (Index < 0)
            cbFontSizes->setEditText(QString());
    }
    const auto Style = Shared<TFont::TFontStyles>(Displays, [](const TDisplay &D) { return D.Font().Style(); });
    // A mixed style leaves the box unchecked. Checking it then sets bold on every selected
    // element.
    chkBold->setChecked(Style && Style->Contains(TFont::fsBold));
    chkItalic->setChecked(Style && Style->Contains(TFont::fsItalic));
    const auto FontColor = Shared<TColor>(Displays, [](const TDisplay &D) { return D.Font().Color(); });
    // A mixed or unset (clNone) font colour shows black.
    pnlFontColor->SetBgColor(FontColor && *FontColor != clNone ? *FontColor : clBlack);
    const auto Frame = Shared<TFrame>(Displays, [](const TDisplay &D) { return D.Frame(); });
    chkFrame->setChecked(Frame && !Frame->IsEmpty());
    const auto FrameColor = Shared<TColor>(Displays, [](const TDisplay &D) { return D.FrameColor(); });
    // A shared clNone frame colour shows grey, to tell it apart from a mixed one, which shows
    // black.
    pnlFrameColor->SetBgColor(FrameColor ? (*FrameColor == clNone ? clGray : *FrameColor) : clBlack);
    const auto Bg = Shared<TColor>(Displays, [](const TDisplay &D) { return D.BgColor(); });
    pnlBgColor->SetBgColor(Bg && *Bg != clNone ? *Bg : clWhite);
    const auto AlternateBg = Shared<TColor>(Displays, [](const TDisplay &D) { return D.AlternateBgColor(); });
    pnlAlternateBgColor->SetBgColor(AlternateBg && *AlternateBg != clNone ? *AlternateBg : clWhite);

    // The alternate background belongs to rows: offered only while nothing but folder and file rows is selected.
    const bool RowsOnly = FPageElements == TPageElements{peFolderInfo} || FPageElements == TPageElements{peFileInfo} ||
                          FPageElements == TPageElements{peFolderInfo, peFileInfo};
    pnlAlternateBgColor->setVisible(RowsOnly);
    lblAlternateBgColor->setVisible(RowsOnly);

    const bool Empty = FPageElements.IsEmpty();
    // Covered controls take no keyboard input either.
    for (QWidget *Panel : {pnlFont, pnlBorder, pnlBg})
        Panel->setEnabled(!Empty);
    lblInfo->setVisible(Empty);
    if (Empty) {
        PlaceInfo();
        // Raising again keeps lblInfo above the groups after PlaceInfo sizes it to the whole
        // panel.
        lblInfo->raise();
    }
    FLoading = false;
}

void TFormDesign::PlaceInfo() { lblInfo->setGeometry(pnlSettings->rect()); }

// The change goes only to the selected elements, in list order. Without a profile nothing is
// changed.
void TFormDesign::ForEachDisplay(const std::function<void(TDisplay &)> &AChange)
{
    if (!Profile)
        return;
    for (TPageElement Element : CListOrder)
        if (FPageElements.Contains(Element))
            AChange(Profile->GetPeInfo(Element)->Display());
}

void TFormDesign::FontNameChanged()
{
    // An index of -1 means no font is chosen, so no name is written.
    if (FLoading || cbFontNames->currentIndex() < 0)
        return;
    const QString Name = cbFontNames->currentText();
    ForEachDisplay([&](TDisplay &D) { D.Font().SetName(Name); });
    DisplayChanged();
}

void TFormDesign::FontSizeChanged()
{
    if (FLoading)
        return;
    bool Ok = false;
    // Text that is not a number, such as an empty field, makes Ok false and changes nothing.
    const int Typed = cbFontSizes->currentText().toInt(&Ok);
    // A size outside the range may be the first digits of one inside it ("1" of "10"): it waits for
    // FontSizeFinished.
    if (!Ok || Typed < CMinFontSize || Typed > CMaxFontSize)
        return;
    ApplyFontSize(Typed);
}

void TFormDesign::FontSizeFinished()
{
    if (FLoading)
        return;
    bool Ok = false;
    const int Typed = cbFontSizes->currentText().toInt(&Ok);
    // For example, a value typed above CMaxFontSize is clamped to it and replaced in the field.
    // Empty or non-numeric text is left alone.
    const int Size = std::clamp(Typed, CMinFontSize, CMaxFontSize);
    // A size inside the range was applied while it was typed.
    if (!Ok || Size == Typed)
        return;
    {
        // The blocker stops editTextChanged, so FontSizeChanged does not apply the clamped size a
        // second time.
        const QSignalBlocker Blocker(cbFontSizes);
        cbFontSizes->setEditText(QString::number(Size));
    }
    ApplyFontSize(Size);
}

void TFormDesign::ApplyFontSize(int ASize)
{
    ForEachDisplay([&](TDisplay &D) { D.Font().SetSize(ASize); });
    DisplayChanged();
}

void TFormDesign::FontStyleChanged(TFont::TFontStyle AStyle, bool AOn)
{
    if (FLoading)
        return;
    ForEachDisplay([&](TDisplay &D) {
        // Only the one flag is toggled on each display's own style. Elements with differing other
        // flags keep them.
        TFont::TFontStyles Style = D.Font().Style();
        if (AOn)
            Style.Include(AStyle);
        else
            Style.Exclude(AStyle);
        D.Font().SetStyle(Style);
    });
    DisplayChanged();
}

void TFormDesign::FrameChanged()
{
    // Profile is checked here because the table loop below uses it directly and not through
    // ForEachDisplay.
    if (FLoading || !Profile)
        return;
    // The box chooses between a full frame and no frame. Partial frames set elsewhere are
    // replaced.
    const TFrame Frame = chkFrame->isChecked() ? TFrame::All() : TFrame();
    ForEachDisplay([&](TDisplay &D) { D.SetFrame(Frame); });
    // The table's rows are framed alike: the column header, folder rows, summary and file rows together.
    bool Table = false;
    for (TPageElement Element : CListOrder)
        Table = Table || (FPageElements.Contains(Element) && CTableElements.Contains(Element));
    // For example, with only peFileInfo selected, checking the box also frames the column header,
    // folder rows and folder summary, which are not selected.
    if (Table)
        for (TPageElement Element : CListOrder)
            if (CTableElements.Contains(Element))
                Profile->GetPeInfo(Element)->Display().SetFrame(Frame);
    // Frame changes only request a report update. The folder notification and the icon update in
    // DisplayChanged do not apply here.
    ReportRequest();
}

void TFormDesign::ChooseColor(TColorTarget ATarget)
{
    if (FLoading)
        return;
    TZYQPanel *const Swatches[] = {pnlFontColor, pnlFrameColor, pnlBgColor, pnlAlternateBgColor};
    // Swatches is indexed by the TColorTarget value, so its order must follow that enum, as the
    // order in the constructor's ColorControls does.
    TZYQPanel *Swatch = Swatches[ATarget];
    std::optional<TColor> Chosen;
    if (FColorPicker) {
        Chosen = FColorPicker(Swatch->BgColor());
    } else {
        const QColor Color = QColorDialog::getColor(ColorToQColor(Swatch->BgColor()), this);
        // A cancelled dialog returns an invalid colour, which leaves Chosen empty, so nothing
        // changes.
        if (Color.isValid())
            Chosen = QColorToColor(Color);
    }
    if (!Chosen)
        return;
    const TColor Color = *Chosen;
    // The swatch shows the new colour at once, even when no element is selected.
    Swatch->SetBgColor(Color);
    switch (ATarget) {
    // Font and frame colours only request a report update. The two background colours go through
    // DisplayChanged, because the folder picture uses the folder rows' colours.
    case ctFont:
        ForEachDisplay([&](TDisplay &D) { D.Font().SetColor(Color); });
        ReportRequest();
        break;
    case ctFrame:
        ForEachDisplay([&](TDisplay &D) { D.SetFrameColor(Color); });
        ReportRequest();
        break;
    case ctBg:
        ForEachDisplay([&](TDisplay &D) { D.SetBgColor(Color); });
        DisplayChanged();
        break;
    case ctAlternateBg:
        ForEachDisplay([&](TDisplay &D) { D.SetAlternateBgColor(Color); });
        DisplayChanged();
        break;
    }
}

void TFormDesign::DisplayChanged()
{
    if (FLoading)
        return;
    // The folder picture is drawn in the folder rows' colours, the file icons in the file rows' size.
    if (FPageElements.Contains(peFolderInfo))
        Messenger->InformReceivers(msgDisplayChanged);
    if (FPageElements.Contains(peFileInfo))
        ActionStates->UpdateFileIcons.MarkAsPlanned();
    ReportRequest();
}

void TFormDesign::ReportRequest()
{
    // This guard also covers FrameChanged and ChooseColor, which call it directly.
    if (!FLoading)
        RequestReportUpdate();
}
