/*
 * Runs the available-columns page: an add button on the left, and a grouped tree of catalogue
 * columns with a group menu on the right. FillList rebuilds the tree from ColumnCatalog, fills the
 * group menu, keeps only one group when asked, and removes the columns the profile already shows.
 * AddSelected moves the selected rows into the profile's columns and informs the rest of the
 * program through the messenger. UpdateActions ties the add action and the button's inactive
 * gradient to whether a column row is selected. Messages, non-spontaneous shows and resizes of the
 * button panel trigger a refresh or re-centring.
 */
#include "frmAvailableColumns.h"

#include "QEM.RTL.Translation.h"
#include "ZYQCmdImage.h"
#include "ZYQDropDownButton.h"
#include "ZYQ_GraphicTypes.h"
#include "ZYQ_ImageList.h"
#include "private/PageLooks.h"
#include "uActionHandler.h"
#include "uColumns.h"
#include "uDesignSize.h"
#include "uFPListItem.h"
#include "uModelRequests.h"
#include "uPeInfo.h"
#include "uProfile.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormAvailableColumns *FormAvailableColumns = nullptr;

namespace {

using PageLooks::MakeGradient;
using PageLooks::NewChoiceButton;

const char *const CShowAll = "Alle anzeigen";
const char *const CListCaption = "Verfügbare Spalten";

constexpr TColor CPageColor = 16513784;
constexpr int ButtonHeight = 25;
constexpr int CtrlsWidth = 44;
constexpr int AddButtonSize = 30;

} // namespace

void RegisterAvailableColumnsTexts() { LanguageManager->Add(QString::fromUtf8(CShowAll)); }

TFormAvailableColumns::TFormAvailableColumns(QWidget *AParent) : TRegisteredForm(AParent)
{
    setObjectName(QStringLiteral("FormAvailableColumns"));
    Register(FormAvailableColumns);
    RegisterAvailableColumnsTexts();

    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(CPageColor));
    setPalette(Palette);

    acAdd = new QAction(QStringLiteral("Hinzufügen"), this);
    acAdd->setObjectName(QStringLiteral("acAdd"));
    // Stays disabled until UpdateActions sees a selected column row.
    acAdd->setEnabled(false);

    FSymbols = new TZYQImageList(16, 16, this);
    FSymbols->AddIcon(QStringLiteral("add"));
    // Image 0 is the enabled icon and image 1 the disabled one, matching the indexes set on the
    // button below.
    FSymbols->AddIcon(QStringLiteral("add"), QIcon::Disabled);

    auto *Row = new QHBoxLayout(this);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);

    // Between the displayed columns and this list: the add button, centred vertically.
    pnlCtrls = new QWidget(this);
    pnlCtrls->setObjectName(QStringLiteral("pnlCtrls"));
    pnlCtrls->setFixedWidth(DesignValue(CtrlsWidth));
    // The button is placed by hand rather than by a layout, so the filter re-centres it whenever
    // the panel is resized.
    pnlCtrls->installEventFilter(this);
    btnAddToDisp = new TZYQImageButton(pnlCtrls);
    btnAddToDisp->setObjectName(QStringLiteral("btnAddToDisp"));
    btnAddToDisp->resize(DesignSize(AddButtonSize, AddButtonSize));
    btnAddToDisp->Border().SetColor(15914941);
    btnAddToDisp->SetGradientActive(MakeGradient(16777213, 16710121, 50));
    btnAddToDisp->SetGradientInactive(MakeGradient(16118511, 15855081, 50));
    btnAddToDisp->SetSymbols(FSymbols);
    btnAddToDisp->SetImageIndex(0);
    btnAddToDisp->SetDisabledImageIndex(1);
    // The action gives the button its enabled state and its click.
    btnAddToDisp->setAction(acAdd);
    Row->addWidget(pnlCtrls);

    auto *Right = new QWidget(this);
    Right->setObjectName(QStringLiteral("pnlList"));
    auto *Column = new QVBoxLayout(Right);
    Column->setContentsMargins(0, DesignValue(4), DesignValue(8), DesignValue(6));
    Column->setSpacing(DesignValue(4));
    auto *Header = new QHBoxLayout;
    Header->setSpacing(DesignValue(8));
    lblAvailable = new QLabel(QStringLiteral("Verfügbare Spalten:"), Right);
    lblAvailable->setObjectName(QStringLiteral("lblAvailable"));
    QFont Bold = lblAvailable->font();
    Bold.setBold(true);
    lblAvailable->setFont(Bold);
    lblAvailable->setMinimumWidth(lblAvailable->sizeHint().width());
    dbtnGroups = NewChoiceButton(Right, QStringLiteral("dbtnGroups"));
    dbtnGroups->setFixedSize(DesignSize(140, ButtonHeight));
    Header->addWidget(lblAvailable);
    Header->addStretch(1);
    Header->addWidget(dbtnGroups);
    Column->addLayout(Header);

    lvAvailable = new QTreeWidget(Right);
    lvAvailable->setObjectName(QStringLiteral("lvAvailable"));
    lvAvailable->setColumnCount(1);
    lvAvailable->setHeaderLabels({QString::fromUtf8(CListCaption)});
    lvAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAvailable->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAvailable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAvailable->setUniformRowHeights(true);
    lvAvailable->setExpandsOnDoubleClick(false);
    lvAvailable->header()->setStretchLastSection(true);
    Column->addWidget(lvAvailable, 1);
    Row->addWidget(Right, 1);

    connect(acAdd, &QAction::triggered, this, &TFormAvailableColumns::AddSelected);
    connect(lvAvailable, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *AItem) {
        // Double-clicking a group header does nothing. Double-clicking a column row adds the whole
        // selection, not just that row.
        if (AItem && AItem->type() == TFPListItem::Type && !lvAvailable->selectedItems().isEmpty())
            AddSelected();
    });
    connect(lvAvailable, &QTreeWidget::itemSelectionChanged, this, &TFormAvailableColumns::UpdateActions);
    connect(dbtnGroups, &TZYQDropDownButton::itemClicked, this, [this](int AID) {
        // FillList resets the menu caption to all groups, so SetTextId has to come after it.
        FillList(AID);
        dbtnGroups->SetTextId(AID);
    });

    DockAndJoinBus(this);
    // Filling the list here means it is complete before the first show.
    Refresh();
}

void TFormAvailableColumns::OnMessage(const TMsgInfo &AMsg)
{
    switch (AMsg.Msg) {
    case msgProfileLoaded:
    case msgColumnsRemoved:
    // The list is first filled before the language is set at start-up.
    case msgLanguageChanged:
        Refresh();
        break;
    case msgAdjustLayout:
        CentreAddButton();
        break;
    default:
        break;
    }
}

void TFormAvailableColumns::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Only shows issued by the program refresh. A show coming from the window system, such as
    // restoring a minimised window, keeps the list and its selection.
    if (!AEvent->spontaneous())
        Refresh();
}

bool TFormAvailableColumns::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == pnlCtrls && AEvent->type() == QEvent::Resize)
        CentreAddButton();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TFormAvailableColumns::CentreAddButton()
{
    // For a panel width of 44 and a button width of 30, the button sits at x = 7. A panel narrower
    // than the button gives a negative offset.
    btnAddToDisp->move((pnlCtrls->width() - btnAddToDisp->width()) / 2,
                       (pnlCtrls->height() - btnAddToDisp->height()) / 2);
}

void TFormAvailableColumns::FillList(int AGroup)
{
    lvAvailable->clear();
    QList<QTreeWidgetItem *> Groups;
    if (ColumnCatalog) {
        for (int I = 0; I < ColumnCatalog->Count(); ++I) {
            const TColumnInfo &Entry = *ColumnCatalog->Items(I);
            // Groups are indexed by CatID. When an entry's id lies beyond the groups made so far,
            // group rows are appended until that index exists, each named after this entry's
            // category. Ids 0, 0, 1 give two groups.
            while (Entry.CatID() >= Groups.size()) {
                auto *Group = new QTreeWidgetItem(lvAvailable);
                Group->setText(0, LanguageManager->Get(Entry.CatName()));
                // Group rows are enabled but not selectable, so the selection holds only column
                // rows.
                Group->setFlags(Qt::ItemIsEnabled);
                QFont Font = Group->font(0);
                Font.setBold(true);
                Group->setFont(0, Font);
                // The untranslated name is kept in UserRole; the group menu translates it again,
                // in upper case.
                Group->setData(0, Qt::UserRole, Entry.CatName());
                Groups << Group;
            }
            auto *Row = new TFPListItem(Groups[Entry.CatID()]);
            // The row carries the column kind, which AddSelected and the profile check read back
            // through RowProperty.
            Row->FileProperty = Entry.Kind();
            Row->setText(0, Entry.Kind() == sokWhiteSpace ? TColumnInfo::GetDefaultCaption(sokWhiteSpace)
                                                          : GetDefaultColumnCaption(Entry.Kind()));
        }
    }

    // The group menu: every group of the list, after "Alle anzeigen".
    TPmItemDataList &Items = dbtnGroups->Items();
    Items.Clear();
    // AllGroups is 1000, which keeps it apart from the group indexes starting at 0 while there are
    // fewer than 1000 groups.
    Items.Add(AllGroups, LanguageManager->GetAsUpCase(QString::fromUtf8(CShowAll)));
    for (int I = 0; I < Groups.size(); ++I)
        Items.Add(I, LanguageManager->GetAsUpCase(Groups[I]->data(0, Qt::UserRole).toString()));
    // The caption shows all groups here; when a group is chosen, the menu handler sets that group
    // after this returns.
    dbtnGroups->SetTextId(AllGroups);

    // The menu is filled before this step because deleting a group row removes it and its children
    // from the tree, after which Groups[I] may no longer be read.
    if (AGroup != AllGroups)
        for (int I = int(Groups.size()) - 1; I >= 0; --I)
            if (I != AGroup)
                delete Groups[I];

    // The profile's columns are not offered again (the white-space column always is).
    if (Profile) {
        const TColumnInfoList &Columns = Profile->Columns();
        for (int C = 0; C < Columns.Count(); ++C) {
            const TFileProperty Kind = Columns.Items(C)->Kind();
            if (Kind == sokWhiteSpace)
                continue;
            // Each profile column removes at most one row, the first match in tree order; the
            // break ends the search at the first group holding it.
            for (int G = 0; G < lvAvailable->topLevelItemCount(); ++G) {
                QTreeWidgetItem *Group = lvAvailable->topLevelItem(G);
                QTreeWidgetItem *Found = nullptr;
                for (int R = 0; R < Group->childCount() && !Found; ++R)
                    if (RowProperty(Group->child(R)) == Kind)
                        Found = Group->child(R);
                if (Found) {
                    delete Found;
                    break;
                }
            }
        }
    }
    // Group rows are not expandable by double-click, so they are opened here.
    lvAvailable->expandAll();
    UpdateActions();
}

void TFormAvailableColumns::AddSelected()
{
    if (!Profile)
        return;
    // The selected rows in list order, whatever order they were selected in.
    QList<TFileProperty> Properties;
    QList<QTreeWidgetItem *> Chosen;
    for (int G = 0; G < lvAvailable->topLevelItemCount(); ++G) {
        QTreeWidgetItem *Group = lvAvailable->topLevelItem(G);
        for (int R = 0; R < Group->childCount(); ++R)
            if (Group->child(R)->isSelected() && Group->child(R)->type() == TFPListItem::Type) {
                Properties << RowProperty(Group->child(R));
                Chosen << Group->child(R);
            }
    }
    if (Properties.isEmpty())
        return;
    // White-space rows stay, only deselected, so that column can be added again. Other rows are
    // deleted because the profile now shows them. Their kinds were copied into Properties first.
    for (QTreeWidgetItem *Row : Chosen) {
        if (RowProperty(Row) == sokWhiteSpace)
            Row->setSelected(false);
        else
            delete Row;
    }
    for (TFileProperty Property : Properties)
        Profile->Columns().Add(Property);
    // Other receivers learn about the new columns before the filter or width work below.
    Messenger->InformReceivers(msgColumnsAdded);
    const TPeInfo *FileRows = Profile->GetPeInfo(peFileInfo);
    const auto *FileInfo = dynamic_cast<const TFileInfo *>(FileRows);
    // When the file information entry is checked and empty lines are hidden, a filter update is
    // planned. Otherwise only the column widths are recalculated.
    if (FileInfo && FileInfo->Checked() && !FileInfo->ShowEmptyLines())
        ActionStates->UpdateFilter.MarkAsPlanned();
    else
        Messenger->InformReceivers(msgCalcColumnWidths);
    RequestReportUpdate();
    // After the deletions and deselections nothing is selected, so this turns acAdd off.
    UpdateActions();
}

void TFormAvailableColumns::UpdateActions()
{
    bool Selected = false;
    for (const QTreeWidgetItem *Item : lvAvailable->selectedItems())
        if (Item->type() == TFPListItem::Type)
            Selected = true;
    acAdd->setEnabled(Selected);
    // The unselected pair equals the inactive gradient set in the constructor; the selected pair
    // replaces it while a column row is selected.
    const TColor Start = Selected ? 16381420 : 16118511;
    const TColor End = Selected ? 16312537 : 15855081;
    TGradient &Inactive = btnAddToDisp->GradientInactive();
    // The gradient is replaced only when a colour differs. The copy keeps the gradient's other
    // settings.
    if (Inactive.StartColor() != Start || Inactive.EndColor() != End) {
        TGradient Gradient(Inactive);
        Gradient.SetStartColor(Start);
        Gradient.SetEndColor(End);
        btnAddToDisp->SetGradientInactive(Gradient);
    }
}
