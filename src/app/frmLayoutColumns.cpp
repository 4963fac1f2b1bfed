/*
 * Edits the current profile's column list. A three-column tree shows each column's caption,
 * alignment and width, and the footer controls under it write width, automatic width, alignment
 * and caption back into every selected column. Refill rebuilds the rows from the profile and
 * reselects the indexes kept in FSelArray; ShowSelection loads the footer from the selection, and
 * UpdateActions enables the list actions and the footer. FLoading stops the change handlers from
 * writing back while the page sets its own controls, and FDeleting mutes selection handling while
 * rows are removed. Bus messages trigger the refreshes, and each edit ends with
 * RequestReportUpdate.
 */
#include "frmLayoutColumns.h"

#include "ProfileLimits.h"
#include "QEM.RTL.FastReport.Types.h"
#include "QEM.RTL.Metrics.h"
#include "QEM.RTL.Translation.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "ZYQSpinEdit.h"
#include "ZYQ_GraphicTypes.h"
#include "ZYQ_ImageList.h"
#include "ZyqEdit.h"
#include "private/PageLooks.h"
#include "private/PageWidgets.h"
#include "uActionHandler.h"
#include "uColumns.h"
#include "uDesignSize.h"
#include "uFPListItem.h"
#include "uModelRequests.h"
#include "uPeInfo.h"
#include "uProfile.h"
#include "uUser.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Handed to Register in the constructor.
TFormLayoutColumns *FormLayoutColumns = nullptr;

namespace {

using PageLooks::MakeGradient;
using PageLooks::NewChoiceButton;
using PageWidgets::NewLabel;

constexpr TColor CPageColor = 16513784;
// Shared height of the alignment button, the width field and the caption edit, before design
// scaling.
constexpr int ButtonHeight = 25;
// Side of each of the four square list buttons, scaled through DesignSize.
constexpr int ImageButtonSize = 27;
// Fixed width of the available-columns panel on the right, scaled through DesignValue.
constexpr int AvailableWidth = 400;

// A footer panel: its label above its controls.
QWidget *MakeFooterPanel(QWidget *AParent, const char *AName, const char *ALabelName, const QString &ACaption,
                         QHBoxLayout *&AControls)
{
    auto *Panel = new QWidget(AParent);
    Panel->setObjectName(QString::fromLatin1(AName));
    auto *Column = new QVBoxLayout(Panel);
    // The right margin keeps each footer panel apart from its right neighbour; the panel itself is
    // added to the footer by the caller.
    Column->setContentsMargins(0, 0, DesignValue(12), 0);
    Column->setSpacing(DesignValue(3));
    Column->addWidget(NewLabel(Panel, QString::fromLatin1(ALabelName), ACaption));
    // Handed back through AControls so the caller can fill the row under the label; the same out
    // variable is reused for each panel.
    AControls = new QHBoxLayout;
    AControls->setSpacing(DesignValue(6));
    Column->addLayout(AControls);
    return Panel;
}

QString RowCaption(const TColumnInfo &AColumn)
{
    // The white-space column always shows its default caption, whatever Caption() holds;
    // UpdateActions likewise keeps its caption edit empty and disabled.
    return AColumn.Kind() == sokWhiteSpace ? TColumnInfo::GetDefaultCaption(sokWhiteSpace) : AColumn.Caption();
}

// Null without a profile; every handler checks the result before touching the list.
TColumnInfoList *Columns() { return Profile ? &Profile->Columns() : nullptr; }

} // namespace

TFormLayoutColumns::TFormLayoutColumns(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormLayoutColumns"));
    Register(FormLayoutColumns);

    // autoFill is needed for the palette's Window colour to be painted behind the page.
    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(CPageColor));
    setPalette(Palette);

    FSymbols = new TZYQImageList(16, 16, this);
    const QStringList Names{QStringLiteral("move-up"), QStringLiteral("move-down"), QStringLiteral("remove"),
                            QStringLiteral("clear-list")};
    FSymbols->AddIcons(Names);
    for (const QString &Name : Names)
        FSymbols->AddIcon(Name, QIcon::Disabled);

    auto MakeAction = [this](const char *AName, const QString &ACaption) {
        auto *Action = new QAction(ACaption, this);
        Action->setObjectName(QString::fromLatin1(AName));
        return Action;
    };
    acMoveUp = MakeAction("acMoveUp", QStringLiteral("Nach oben"));
    acMoveDown = MakeAction("acMoveDown", QStringLiteral("Nach unten"));
    acDelete = MakeAction("acDelete", QStringLiteral("Entfernen"));
    acClear = MakeAction("acClear", QStringLiteral("Liste leeren"));

    // The list stack on the left takes all extra width; the available-columns panel on the right
    // keeps its fixed width.
    auto *Row = new QHBoxLayout(this);
    Row->setContentsMargins(DesignValue(8), DesignValue(4), 0, DesignValue(6));
    Row->setSpacing(0);
    auto *Left = new QVBoxLayout;
    Left->setSpacing(DesignValue(4));
    Row->addLayout(Left, 1);

    // Above the list: its title and the four list buttons.
    pnlHeader = new QWidget(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto *Header = new QHBoxLayout(pnlHeader);
    Header->setContentsMargins(0, 0, 0, 0);
    Header->setSpacing(DesignValue(5));
    Header->addWidget(NewLabel(pnlHeader, QStringLiteral("lblDisplayed"), QStringLiteral("Angezeigte Spalten:"), true));
    Header->addStretch(1);
    const char *const ButtonNames[] = {"btnMoveUp", "btnMoveDown", "btnRemoveColumn", "btnClearColumnList"};
    QAction *const Actions[] = {acMoveUp, acMoveDown, acDelete, acClear};
    TZYQImageButton *Buttons[4] = {};
    for (int I = 0; I < 4; ++I) {
        auto *Button = new TZYQImageButton(pnlHeader);
        Button->setObjectName(QString::fromLatin1(ButtonNames[I]));
        Button->setFixedSize(DesignSize(ImageButtonSize, ImageButtonSize));
        Button->Border().SetColor(15914941);
        Button->SetGradientActive(MakeGradient(16777213, 16710121, 50));
        Button->SetGradientInactive(MakeGradient(16316664, 16118513, 50));
        Button->SetSymbols(FSymbols);
        Button->SetImageIndex(I);
        Button->SetDisabledImageIndex(4 + I);
        Button->setAction(Actions[I]);
        Header->addWidget(Button);
        Buttons[I] = Button;
    }
    btnMoveUp = Buttons[0];
    btnMoveDown = Buttons[1];
    btnRemoveColumn = Buttons[2];
    btnClearColumnList = Buttons[3];
    Left->addWidget(pnlHeader);

    lvDisplayed = new QTreeWidget(this);
    lvDisplayed->setObjectName(QStringLiteral("lvDisplayed"));
    lvDisplayed->setColumnCount(3);
    lvDisplayed->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Ausrichtung"), QStringLiteral("Breite")});
    lvDisplayed->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvDisplayed->setRootIsDecorated(false);
    lvDisplayed->setUniformRowHeights(true);
    // Several rows can be selected, and the footer handlers apply a change to every selected row.
    lvDisplayed->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvDisplayed->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited in place; all edits go through the footer controls.
    lvDisplayed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The section widths are set only by ResizeListColumns, so the header neither stretches nor
    // reorders them.
    lvDisplayed->header()->setStretchLastSection(false);
    lvDisplayed->header()->setSectionsMovable(false);
    Left->addWidget(lvDisplayed, 1);

    // Under the list: width, alignment and caption of the selected columns.
    pnlFooter = new QWidget(this);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    auto *Footer = new QHBoxLayout(pnlFooter);
    Footer->setContentsMargins(0, DesignValue(2), 0, 0);
    Footer->setSpacing(0);
    QHBoxLayout *Controls = nullptr;
    pnlHAlign = MakeFooterPanel(pnlFooter, "pnlHAlign", "lblHAlign", QStringLiteral("Ausrichtung:"), Controls);
    dbtnColumnHAlign = NewChoiceButton(pnlHAlign, QStringLiteral("dbtnColumnHAlign"));
    dbtnColumnHAlign->setFixedSize(DesignSize(110, ButtonHeight));
    Controls->addWidget(dbtnColumnHAlign);

    pnlWidth = MakeFooterPanel(pnlFooter, "pnlWidth", "lblWidth", QStringLiteral("Spaltenbreite:"), Controls);
    spedtColumnWidth = new TZYQSpinEdit(pnlWidth);
    spedtColumnWidth->setObjectName(QStringLiteral("spedtColumnWidth"));
    // The range in the options' unit follows with the suffix (UpdateWidthSuffix).
    spedtColumnWidth->SetMinValue(ProfileLimits::ColumnWidth.In(typMillimeter).Min);
    spedtColumnWidth->SetMaxValue(ProfileLimits::ColumnWidth.In(typMillimeter).Max);
    spedtColumnWidth->SetSuffix(QStringLiteral(" mm"));
    spedtColumnWidth->SetTabStop(true);
    spedtColumnWidth->setFixedSize(DesignSize(90, ButtonHeight));
    chkColumnAutoWidth = new QCheckBox(QStringLiteral("Auto"), pnlWidth);
    chkColumnAutoWidth->setObjectName(QStringLiteral("chkColumnAutoWidth"));
    Controls->addWidget(spedtColumnWidth);
    Controls->addWidget(chkColumnAutoWidth);

    pnlCaption = MakeFooterPanel(pnlFooter, "pnlCaption", "lblCaption", QStringLiteral("Beschriftung:"), Controls);
    edtColumnCaption = new TZYQEdit(pnlCaption);
    edtColumnCaption->setObjectName(QStringLiteral("edtColumnCaption"));
    edtColumnCaption->SetTabStop(true);
    edtColumnCaption->setMinimumWidth(DesignValue(120));
    edtColumnCaption->setFixedHeight(DesignValue(ButtonHeight));
    Controls->addWidget(edtColumnCaption, 1);

    // The alignment panel stands left of the width panel, also after either was hidden and shown again.
    Footer->addWidget(pnlHAlign);
    Footer->addWidget(pnlWidth);
    Footer->addWidget(pnlCaption, 1);
    Left->addWidget(pnlFooter);

    pnlAvailable = new QWidget(this);
    pnlAvailable->setObjectName(QStringLiteral("pnlAvailable"));
    pnlAvailable->setFixedWidth(DesignValue(AvailableWidth));
    Row->addWidget(pnlAvailable);

    // While DeleteSelected or ClearColumns removes rows, the tree and the profile list are briefly
    // out of step, so the footer is not read then; both methods refresh it themselves afterwards.
    connect(lvDisplayed, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FDeleting)
            return;
        ShowSelection();
        UpdateActions();
    });
    connect(spedtColumnWidth, &TZYQSpinEdit::changed, this, &TFormLayoutColumns::WidthChanged);
    connect(chkColumnAutoWidth, &QCheckBox::toggled, this, &TFormLayoutColumns::AutoWidthClicked);
    connect(dbtnColumnHAlign, &TZYQDropDownButton::itemClicked, this, &TFormLayoutColumns::AlignmentClicked);
    connect(edtColumnCaption, &TZYQEdit::changed, this, &TFormLayoutColumns::CaptionChanged);
    connect(acMoveUp, &QAction::triggered, this, &TFormLayoutColumns::MoveUp);
    connect(acMoveDown, &QAction::triggered, this, &TFormLayoutColumns::MoveDown);
    connect(acDelete, &QAction::triggered, this, &TFormLayoutColumns::DeleteSelected);
    connect(acClear, &QAction::triggered, this, &TFormLayoutColumns::ClearColumns);

    // The align menu and the unit's range are set up before Refill, so the first ShowSelection
    // fills controls that already have their items and range.
    DockAndJoinBus(this);
    BuildAlignMenu();
    UpdateWidthSuffix();
    Refill();
}

void TFormLayoutColumns::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgColumnsAdded:
        // FSelArray is kept here, so the rows selected by the last move are selected again at the
        // same indexes.
        Refill();
        break;
    case msgProfileLoaded:
        // Selection indexes from the old profile must not carry over to the new profile's columns.
        FSelArray.clear();
        Refill();
        break;
    case msgTypeUnitChanged:
        // The widths were converted: the field and the rows show the new numbers.
        UpdateWidthSuffix();
        UpdateWidthCells();
        // Needed after the suffix change so the field shows the selected column's converted width.
        ShowSelection();
        break;
    case msgLanguageChanged:
        // The language message comes at every start, after the options are read: a stored unit shows
        // from the start, and the rows, filled when the profile came before the language was set, take
        // the language's captions and alignments.
        UpdateWidthSuffix();
        Refill();
        break;
    case msgColumnWidthsCalculated:
        UpdateWidthCells();
        break;
    case msgExportTypeChanged:
        UpdateExportTypePanels();
        break;
    default:
        break;
    }
}

void TFormLayoutColumns::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Only shows caused by the application, such as switching to this page, rebuild the list; a
    // show from the window system, such as restoring the window, is skipped.
    if (AEvent->spontaneous())
        return;
    Refill();
    BuildAlignMenu();
    // The viewport has its final width only once shown, so the column widths are set after Refill.
    ResizeListColumns();
}

void TFormLayoutColumns::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    ResizeListColumns();
}

void TFormLayoutColumns::ResizeListColumns()
{
    // A scroll bar's width and two frame widths are always reserved, so the three columns still
    // fit when the vertical scroll bar appears.
    const int ScrollBar =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int Width = std::max(0, lvDisplayed->viewport()->width() - ScrollBar);
    // Splits the rest 50/25/25: a 400-pixel viewport with a 17-pixel bar and 1-pixel frames leaves
    // 381, giving 191 (190.5 rounded), 95 and 95.
    lvDisplayed->setColumnWidth(0, int(std::lround(Width * 0.5)));
    lvDisplayed->setColumnWidth(1, int(std::lround(Width * 0.25)));
    lvDisplayed->setColumnWidth(2, int(std::lround(Width * 0.25)));
}

void TFormLayoutColumns::BuildAlignMenu()
{
    // The shown id is saved and restored around the rebuild, so a language change keeps the
    // selected alignment; -1 shows none.
    const int Shown = dbtnColumnHAlign->TextId();
    TPmItemDataList &Items = dbtnColumnHAlign->Items();
    Items.Clear();
    // Item ids are TAlignment values, which AlignmentClicked casts straight back.
    Items.Add(int(taLeftJustify), LanguageManager->GetAsUpCase(QStringLiteral("Links")));
    Items.Add(int(taCenter), LanguageManager->GetAsUpCase(QStringLiteral("Zentriert")));
    Items.Add(int(taRightJustify), LanguageManager->GetAsUpCase(QStringLiteral("Rechts")));
    dbtnColumnHAlign->SetTextId(Shown);
}

void TFormLayoutColumns::UpdateWidthSuffix()
{
    // Without options the field keeps the millimetre suffix and range set in the constructor.
    if (!Options)
        return;
    spedtColumnWidth->SetSuffix(QStringLiteral(" ") + GetTypeUnitName(Options->TypeUnit(), true));
    const TValueRange Range = ProfileLimits::ColumnWidth.In(Options->TypeUnit());
    // A width the new range moves is not written into the columns.
    const bool WasLoading = FLoading;
    FLoading = true;
    spedtColumnWidth->SetMinValue(Range.Min);
    spedtColumnWidth->SetMaxValue(Range.Max);
    FLoading = WasLoading;
}

void TFormLayoutColumns::UpdateWidthCells()
{
    TColumnInfoList *List = Columns();
    if (!List)
        return;
    // Stops at the shorter of the tree and the list, in case the two differ in length.
    for (int I = 0; I < lvDisplayed->topLevelItemCount() && I < List->Count(); ++I)
        lvDisplayed->topLevelItem(I)->setText(2, List->Items(I)->GetWidthColumnCaption());
}

void TFormLayoutColumns::UpdateExportTypePanels()
{
    if (!Profile)
        return;
    const TExportTypeFeatures Features = GetExportTypeFeatures(Profile->ExportType());
    // The caption panel is not touched here; UpdateActions shows it by the number of selected
    // rows.
    pnlHAlign->setVisible(HasExportTypeFeature(Features, efColumnAlignment));
    pnlWidth->setVisible(HasExportTypeFeature(Features, efColumnWidth));
}

QList<int> TFormLayoutColumns::SelectedRows() const
{
    QList<int> Rows;
    // Rows come out in ascending order; MoveUp, MoveDown and DeleteSelected depend on that order.
    for (int I = 0; I < lvDisplayed->topLevelItemCount(); ++I)
        if (lvDisplayed->topLevelItem(I)->isSelected())
            Rows << I;
    return Rows;
}

void TFormLayoutColumns::Refill()
{
    // FLoading stays set until all rows exist, so control updates fired along the way never write
    // into the profile.
    FLoading = true;
    {
        // Blocking the signals keeps clear() from running the selection handler on rows that are
        // going away; ShowSelection then blanks the footer for the empty tree.
        const QSignalBlocker Quiet(lvDisplayed);
        lvDisplayed->clear();
    }
    ShowSelection();
    // The automatic widths are brought up to date before the rows show them.
    Messenger->InformReceivers(msgCalcColumnWidths);
    if (TColumnInfoList *List = Columns()) {
        for (int I = 0; I < List->Count(); ++I) {
            const TColumnInfo &Column = *List->Items(I);
            auto *Row = new TFPListItem(lvDisplayed);
            // The column kind is stored on the row, where UpdateActions reads it back through
            // RowProperty.
            Row->FileProperty = Column.Kind();
            Row->setText(0, RowCaption(Column));
            Row->setText(1, Column.GetHAlignAsString());
            Row->setText(2, Column.GetWidthColumnCaption());
            Row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            if (FSelArray.contains(I))
                Row->setSelected(true);
        }
    }
    FLoading = false;
    ShowSelection();
    UpdateActions();
    lvDisplayed->viewport()->update();
}

// Combines all selected columns: alignment and width show only when every selected column shares
// them, else -1 and 0; the auto box is checked only when all are automatic; the caption only for a
// single row. For two columns both 30 wide but aligned left and right, the field shows 30 and the
// alignment stays blank.
void TFormLayoutColumns::ShowSelection()
{
    TColumnInfoList *List = Columns();
    // Without a profile no rows are read, so the controls are cleared.
    const QList<int> Rows = List ? SelectedRows() : QList<int>();
    const bool WasLoading = FLoading;
    // The controls' change signals fire below and must not write these values back into the
    // columns.
    FLoading = true;
    int Alignment = -1;
    int64_t Width = 0;
    bool AutoWidth = false;
    QString Caption;
    if (!Rows.isEmpty()) {
        const TColumnInfo &First = *List->Items(Rows.first());
        bool SameAlignment = true;
        bool SameWidth = true;
        bool SameAuto = true;
        for (int Row : Rows) {
            const TColumnInfo &Column = *List->Items(Row);
            SameAlignment = SameAlignment && Column.Alignment() == First.Alignment();
            SameWidth = SameWidth && Column.Width() == First.Width();
            SameAuto = SameAuto && Column.AutoWidth() == First.AutoWidth();
        }
        Alignment = SameAlignment ? int(First.Alignment()) : -1;
        Width = SameWidth ? First.Width() : 0;
        AutoWidth = SameAuto && First.AutoWidth();
        if (Rows.size() == 1)
            Caption = First.Caption();
    }
    dbtnColumnHAlign->SetTextId(Alignment);
    spedtColumnWidth->SetValue(Width);
    chkColumnAutoWidth->setChecked(AutoWidth);
    edtColumnCaption->SetText(Caption);
    FLoading = WasLoading;
}

void TFormLayoutColumns::UpdateActions()
{
    const QList<int> Rows = SelectedRows();
    const int Count = lvDisplayed->topLevelItemCount();
    const bool Selected = !Rows.isEmpty();
    // With two or more rows selected there is no single caption to edit, so its panel is hidden.
    pnlCaption->setVisible(Rows.size() < 2);
    // Because rows are ascending, Rows.first() is the topmost selected row and Rows.last() the
    // lowest one.
    acMoveUp->setEnabled(Selected && Rows.first() != 0);
    acMoveDown->setEnabled(Selected && Rows.last() != Count - 1);
    acDelete->setEnabled(Selected);
    // Clearing needs only rows, not a selection.
    acClear->setEnabled(Count > 0);

    const bool WasLoading = FLoading;
    FLoading = true;
    for (QWidget *Control :
         std::initializer_list<QWidget *>{edtColumnCaption, dbtnColumnHAlign, chkColumnAutoWidth, spedtColumnWidth})
        Control->setEnabled(Selected);
    if (!Selected) {
        edtColumnCaption->SetText(QString());
        dbtnColumnHAlign->SetTextId(-1);
        chkColumnAutoWidth->setChecked(false);
        spedtColumnWidth->SetValue(0);
    } else if (Rows.size() == 1 && RowProperty(lvDisplayed->topLevelItem(Rows.first())) == sokWhiteSpace) {
        // Emptied while the page fills its controls: the white-space column has no caption to edit, and the
        // change handler must not give it its default caption back.
        edtColumnCaption->setEnabled(false);
        edtColumnCaption->SetText(QString());
    }
    FLoading = WasLoading;
}

void TFormLayoutColumns::MoveUp()
{
    TColumnInfoList *List = Columns();
    if (!List)
        return;
    const QList<int> Rows = SelectedRows();
    if (Rows.isEmpty() || Rows.first() == 0)
        return;
    // Rows move up one at a time in ascending order, so each row's upper neighbour is unselected
    // or already moved. With rows 2 and 3 selected, 2 goes to 1 and then 3 to 2; FSelArray then
    // holds 1 and 2 for Refill to reselect.
    FSelArray.clear();
    for (int Row : Rows) {
        FSelArray << Row - 1;
        List->MoveItem(Row, vdUp);
    }
    Refill();
    RequestReportUpdate();
}

void TFormLayoutColumns::MoveDown()
{
    TColumnInfoList *List = Columns();
    if (!List)
        return;
    const QList<int> Rows = SelectedRows();
    if (Rows.isEmpty() || Rows.last() == lvDisplayed->topLevelItemCount() - 1)
        return;
    FSelArray.clear();
    // The mirror of MoveUp: lowest row first, so with rows 2 and 3 selected, 3 goes to 4 and then
    // 2 to 3.
    for (auto It = Rows.crbegin(); It != Rows.crend(); ++It) {
        FSelArray << *It + 1;
        List->MoveItem(*It, vdDown);
    }
    Refill();
    RequestReportUpdate();
}

void TFormLayoutColumns::PlanFilterForEmptyRows()
{
    const auto *FileRows = Profile ? dynamic_cast<const TFileInfo *>(Profile->GetPeInfo(peFileInfo)) : nullptr;
    // A filter update is planned only when file rows are output and empty file lines are hidden.
    if (FileRows && FileRows->Checked() && !FileRows->ShowEmptyLines())
        ActionStates->UpdateFilter.MarkAsPlanned();
}

void TFormLayoutColumns::DeleteSelected()
{
    TColumnInfoList *List = Columns();
    const QList<int> Rows = SelectedRows();
    if (!List || Rows.isEmpty())
        return;
    FDeleting = true;
    // Deleting from the bottom up keeps the lower indexes valid, and each tree row goes with its
    // column, so row i stays column i.
    for (auto It = Rows.crbegin(); It != Rows.crend(); ++It) {
        List->Delete(*It);
        delete lvDisplayed->takeTopLevelItem(*It);
    }
    Messenger->InformReceivers(msgColumnsRemoved);
    PlanFilterForEmptyRows();
    RequestReportUpdate();
    // Cleared before the new selection is set, so that selection change is handled again.
    FDeleting = false;
    const int Count = lvDisplayed->topLevelItemCount();
    // The row at the first deleted index is selected, clamped to the new end: deleting rows 1 and
    // 3 of 5 selects row 1, deleting row 4 of 5 selects row 3.
    if (Count > 0)
        lvDisplayed->topLevelItem(std::min(Rows.first(), Count - 1))->setSelected(true);
    ShowSelection();
    UpdateActions();
}

void TFormLayoutColumns::ClearColumns()
{
    TColumnInfoList *List = Columns();
    if (!List)
        return;
    // Nothing is asked of the selection; the whole list is emptied, even when already empty.
    FDeleting = true;
    List->Clear();
    lvDisplayed->clear();
    Messenger->InformReceivers(msgColumnsRemoved);
    PlanFilterForEmptyRows();
    RequestReportUpdate();
    FDeleting = false;
    ShowSelection();
    UpdateActions();
}

void TFormLayoutColumns::WidthChanged()
{
    if (FLoading)
        return;
    TColumnInfoList *List = Columns();
    const QList<int> Rows = SelectedRows();
    if (!List || Rows.isEmpty())
        return;
    // The same width goes into every selected column, and each one leaves automatic width.
    const int Width = int(spedtColumnWidth->Value());
    for (int Row : Rows) {
        List->Items(Row)->SetWidth(Width);
        List->Items(Row)->SetAutoWidth(false);
        lvDisplayed->topLevelItem(Row)->setText(2, QString::number(Width));
    }
    // Unticking the box under FLoading keeps AutoWidthClicked from running and recalculating the
    // widths just set.
    FLoading = true;
    chkColumnAutoWidth->setChecked(false);
    FLoading = false;
    Messenger->InformReceivers(msgColumnWidthChanged);
    RequestReportUpdate();
}

void TFormLayoutColumns::AutoWidthClicked()
{
    if (FLoading)
        return;
    TColumnInfoList *List = Columns();
    const QList<int> Rows = SelectedRows();
    if (!List || Rows.isEmpty())
        return;
    // Every selected column takes the box's state, not a toggle of its own state.
    for (int Row : Rows)
        List->Items(Row)->SetAutoWidth(chkColumnAutoWidth->isChecked());
    // The automatic widths are recalculated over the bus before the cells read their captions, so
    // the rows show the computed widths.
    Messenger->InformReceivers(msgCalcColumnWidths);
    for (int Row : Rows)
        lvDisplayed->topLevelItem(Row)->setText(2, List->Items(Row)->GetWidthColumnCaption());
    Messenger->InformReceivers(msgColumnWidthChanged);
    RequestReportUpdate();
}

void TFormLayoutColumns::AlignmentClicked(int AID)
{
    // -1 is the blank entry shown for mixed alignments and never changes a column.
    if (FLoading || AID < 0)
        return;
    TColumnInfoList *List = Columns();
    const QList<int> Rows = SelectedRows();
    if (!List || Rows.isEmpty())
        return;
    for (int Row : Rows) {
        List->Items(Row)->SetAlignment(TAlignment(AID));
        lvDisplayed->topLevelItem(Row)->setText(1, List->Items(Row)->GetHAlignAsString());
    }
    RequestReportUpdate();
}

void TFormLayoutColumns::CaptionChanged()
{
    if (FLoading)
        return;
    TColumnInfoList *List = Columns();
    const QList<int> Rows = SelectedRows();
    // A caption is only edited for exactly one selected row.
    if (!List || Rows.size() != 1)
        return;
    TColumnInfo &Column = *List->Items(Rows.first());
    QTreeWidgetItem *Row = lvDisplayed->topLevelItem(Rows.first());
    const QString Text = edtColumnCaption->Text();
    const QString Default = TColumnInfo::GetDefaultCaption(Column.Kind());
    // A blank text or one equal to the default clears the custom caption; the field then shows the
    // default under FLoading, so this handler does not run again on its own change. Clearing the
    // field, for example, brings the default caption back in both the field and the row.
    if (Text != Default && !Text.trimmed().isEmpty()) {
        Column.SetCustomCaption(Text);
        Row->setText(0, Text);
    } else {
        Column.SetCustomCaption(QString());
        FLoading = true;
        edtColumnCaption->SetText(Default);
        FLoading = false;
        Row->setText(0, Default);
    }
    RequestReportUpdate();
}
