#include "uVclAlignLayout.h"

#include "uDesignSize.h"

#include <QChildEvent>
#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The values live as dynamic properties, so any widget carries them without a subclass; an unset
// property reads as invalid and each getter falls back to its default.
const char *const CAlignProperty = "VclAlign";
const char *const CAnchorsProperty = "VclAnchors";
const char *const CAlignWithMarginsProperty = "VclAlignWithMargins";
const char *const CMarginsProperty = "VclMargins";

TAnchors AnchorsFromBits(int ABits)
{
    TAnchors Result;
    for (TAnchorKind Kind : {akLeft, akTop, akRight, akBottom})
        if (ABits & (1 << Kind))
            Result.Include(Kind);
    return Result;
}

int AnchorBits(TAnchors AAnchors)
{
    int Bits = 0;
    for (TAnchorKind Kind : {akLeft, akTop, akRight, akBottom})
        if (AAnchors.Contains(Kind))
            Bits |= 1 << Kind;
    return Bits;
}

// When AMin exceeds AMax the minimum wins.
int Limit(int AValue, int AMin, int AMax) { return std::max(AMin, std::min(AValue, AMax)); }

// The size a control takes when given ASize: within its minimum and maximum size, never negative.
QSize Constrained(const QWidget *AControl, QSize ASize)
{
    // Negative sizes, as a slot smaller than its margins gives, become 0 before the limits apply.
    return {Limit(std::max(ASize.width(), 0), AControl->minimumWidth(), AControl->maximumWidth()),
            Limit(std::max(ASize.height(), 0), AControl->minimumHeight(), AControl->maximumHeight())};
}

// Null covers a control already destroyed, since Control is a QPointer; windows parented to the
// widget take no part in placement.
bool Takes(const QWidget *AControl) { return AControl && !AControl->isWindow(); }

// MulDiv: the product divided, rounded to the nearest, halves away from zero.
int MulDiv(int ANumber, int ANumerator, int ADenominator)
{
    // Halves round away from zero: 35 * 300 / 200 = 52.5 gives 53.
    return int(std::lround(double(ANumber) * double(ANumerator) / double(ADenominator)));
}

} // namespace

// ---- Per-control values

TAnchors AnchorAlign(TAlign AAlign)
{
    switch (AAlign) {
    case alTop:
        return {akLeft, akTop, akRight};
    case alBottom:
        return {akLeft, akRight, akBottom};
    case alLeft:
        return {akLeft, akTop, akBottom};
    case alRight:
        return {akRight, akTop, akBottom};
    case alClient:
        return {akLeft, akTop, akRight, akBottom};
    case alNone:
    case alCustom:
        break;
    }
    // alNone and alCustom get left and top, which keep the distance to the parent's top-left
    // corner.
    return {akLeft, akTop};
}

TAlign GetAlign(const QWidget *AControl)
{
    const QVariant Value = AControl->property(CAlignProperty);
    return Value.isValid() ? TAlign(Value.toInt()) : alNone;
}

void SetAlign(QWidget *AControl, TAlign AValue)
{
    // The early return keeps anchors that were set after an earlier SetAlign to the same value; a
    // real change always overwrites the anchors with the align's own set.
    if (GetAlign(AControl) == AValue)
        return;
    AControl->setProperty(CAlignProperty, int(AValue));
    AControl->setProperty(CAnchorsProperty, AnchorBits(AnchorAlign(AValue)));
    RequestAlign(AControl);
}

TAnchors GetAnchors(const QWidget *AControl)
{
    const QVariant Value = AControl->property(CAnchorsProperty);
    return Value.isValid() ? AnchorsFromBits(Value.toInt()) : AnchorAlign(alNone);
}

void SetAnchors(QWidget *AControl, TAnchors AValue)
{
    AControl->setProperty(CAnchorsProperty, AnchorBits(AValue));
    RequestAlign(AControl);
}

// An unset property reads as false, so margins are off unless switched on.
bool GetAlignWithMargins(const QWidget *AControl) { return AControl->property(CAlignWithMarginsProperty).toBool(); }

void SetAlignWithMargins(QWidget *AControl, bool AValue)
{
    AControl->setProperty(CAlignWithMarginsProperty, AValue);
    RequestAlign(AControl);
}

QMargins GetMargins(const QWidget *AControl)
{
    const QVariant Value = AControl->property(CMarginsProperty);
    return Value.isValid() ? Value.value<QMargins>() : DesignMargins(3, 3, 3, 3);
}

void SetMargins(QWidget *AControl, const QMargins &AValue)
{
    AControl->setProperty(CMarginsProperty, QVariant::fromValue(AValue));
    RequestAlign(AControl);
}

TSizeConstraints GetConstraints(const QWidget *AControl)
{
    TSizeConstraints Result;
    Result.MinWidth = AControl->minimumWidth();
    Result.MinHeight = AControl->minimumHeight();
    Result.MaxWidth = AControl->maximumWidth() >= QWIDGETSIZE_MAX ? 0 : AControl->maximumWidth();
    Result.MaxHeight = AControl->maximumHeight() >= QWIDGETSIZE_MAX ? 0 : AControl->maximumHeight();
    return Result;
}

void SetConstraints(QWidget *AControl, const TSizeConstraints &AValue)
{
    // A negative minimum is stored as 0.
    AControl->setMinimumSize(std::max(AValue.MinWidth, 0), std::max(AValue.MinHeight, 0));
    AControl->setMaximumSize(AValue.MaxWidth > 0 ? AValue.MaxWidth : QWIDGETSIZE_MAX,
                             AValue.MaxHeight > 0 ? AValue.MaxHeight : QWIDGETSIZE_MAX);
    RequestAlign(AControl);
}

void RequestAlign(QWidget *AControl)
{
    // Does nothing for a null control, a parentless one, or a parent without a layout; invalidate
    // only marks the layout dirty, so the placement runs again on the layout's next activation.
    if (QWidget *Parent = AControl ? AControl->parentWidget() : nullptr)
        if (QLayout *Layout = Parent->layout())
            Layout->invalidate();
}

// ---- TVclAlignLayout

TVclAlignLayout::TVclAlignLayout(QWidget *AParent) : QLayout(AParent)
{
    // No margins or spacing of its own: gaps between children come only from each child's Margins.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The parent keeps the size it is given; the children never set it.
    setSizeConstraint(QLayout::SetNoConstraint);
    // Without a parent nothing is adopted or watched, and eventFilter then never sees ChildAdded.
    if (!AParent)
        return;
    // Children that exist before the layout join in child-list order, which becomes their first
    // align order.
    for (QObject *Child : AParent->children())
        if (Child->isWidgetType())
            Adopt(static_cast<QWidget *>(Child));
    AParent->installEventFilter(this);
}

TVclAlignLayout::~TVclAlignLayout()
{
    // The layout owns each QWidgetItem but not the widgets; a null Control means the widget is
    // already gone and has no filter left to remove.
    for (TItem &Item : FItems) {
        if (Item.Control)
            Item.Control->removeEventFilter(this);
        delete Item.Item;
    }
}

void TVclAlignLayout::Adopt(QWidget *AControl)
{
    // The constructor, ChildAdded and addItem can all report the same child, so a second Adopt is
    // a no-op.
    if (IndexOf(AControl) >= 0)
        return;
    TItem Item;
    Item.Item = new QWidgetItem(AControl);
    Item.Control = AControl;
    // Raw keeps the plain pointer, so the child can still be found after the QPointer has been
    // cleared.
    Item.Raw = AControl;
    FItems.push_back(Item);
    AControl->installEventFilter(this);
}

int TVclAlignLayout::IndexOf(const QObject *AControl) const
{
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].Raw == AControl)
            return int(I);
    return -1;
}

int TVclAlignLayout::ControlIndex(const QWidget *AControl) const { return IndexOf(AControl); }

void TVclAlignLayout::SetControlIndex(QWidget *AControl, int AIndex)
{
    const int From = IndexOf(AControl);
    if (From < 0)
        return;
    // The index is clamped to the list: -5 moves the control to the front; with 4 items, 9 becomes
    // 3, the end of the list once the item is erased.
    const int To = std::clamp(AIndex, 0, int(FItems.size()) - 1);
    if (From == To)
        return;
    TItem Item = FItems[size_t(From)];
    FItems.erase(FItems.begin() + From);
    FItems.insert(FItems.begin() + To, Item);
    invalidate();
}

void TVclAlignLayout::addItem(QLayoutItem *AItem)
{
    // Children join by parenthood; an item handed in only confirms one (spacers and nested layouts
    // have no place among controls).
    if (QWidget *Control = AItem ? AItem->widget() : nullptr; Control && Control->parentWidget() == parentWidget())
        Adopt(Control);
    // The handed-in item is deleted in every case; the layout uses only the QWidgetItem made in
    // Adopt.
    delete AItem;
}

int TVclAlignLayout::count() const { return int(FItems.size()); }

QLayoutItem *TVclAlignLayout::itemAt(int AIndex) const
{
    return AIndex >= 0 && AIndex < count() ? FItems[size_t(AIndex)].Item : nullptr;
}

QLayoutItem *TVclAlignLayout::takeAt(int AIndex)
{
    if (AIndex < 0 || AIndex >= count())
        return nullptr;
    // The caller owns the returned item; the child is no longer watched, but its align properties
    // stay on it.
    TItem Item = FItems[size_t(AIndex)];
    FItems.erase(FItems.begin() + AIndex);
    if (Item.Control)
        Item.Control->removeEventFilter(this);
    return Item.Item;
}

QSize TVclAlignLayout::sizeHint() const
{
    // Controls have no preferred size: the parent's own size is the one it wants.
    const QWidget *Parent = parentWidget();
    return Parent ? Parent->contentsRect().size() : QSize();
}

// No minimum and no maximum, so the layout never restricts the parent's size.
QSize TVclAlignLayout::minimumSize() const { return {0, 0}; }

QSize TVclAlignLayout::maximumSize() const { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }

Qt::Orientations TVclAlignLayout::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

void TVclAlignLayout::Place(TItem &AItem, const QRect &AGeometry)
{
    // Only the size is constrained and the top-left corner stays, so a control that cannot grow
    // leaves the rest of its slot, which AlignKind then gives back.
    const QRect Geometry(AGeometry.topLeft(), Constrained(AItem.Control, AGeometry.size()));
    if (AItem.Control->geometry() != Geometry)
        AItem.Control->setGeometry(Geometry);
    // Read back after setGeometry, so LastSet holds what the control actually took; Anchor and
    // eventFilter compare against it to tell this layout's moves from moves made elsewhere.
    AItem.LastSet = AItem.Control->geometry();
}

void TVclAlignLayout::AlignKind(TAlign AAlign, QRect &ARect)
{
    // ARect: the free area as left, top, right and bottom edges (right and bottom just outside).
    int Left = ARect.left();
    int Top = ARect.top();
    // Example: an area at left 10 that is 200 wide has Right 210.
    int Right = ARect.left() + ARect.width();
    int Bottom = ARect.top() + ARect.height();
    for (TItem &Item : FItems) {
        QWidget *Control = Item.Control;
        // Not yet shown counts as visible; only a control hidden on purpose takes no room.
        if (!Takes(Control) || !Control->isVisibleTo(parentWidget()) || GetAlign(Control) != AAlign)
            continue;
        // Dropping the anchor base means that, if the control later becomes alNone, its anchors
        // start from its geometry at that moment.
        Item.HasBase = false;
        const QMargins M = GetAlignWithMargins(Control) ? GetMargins(Control) : QMargins();
        const int OwnWidth = Control->width() + M.left() + M.right();
        const int OwnHeight = Control->height() + M.top() + M.bottom();
        int NewWidth = Right - Left;
        // The side kinds and a used-up area fall back to the control's own size; otherwise the
        // free extent is taken, so in a 200-wide area an alTop child gets width 200.
        if (NewWidth < 0 || AAlign == alLeft || AAlign == alRight)
            NewWidth = OwnWidth;
        int NewHeight = Bottom - Top;
        if (NewHeight < 0 || AAlign == alTop || AAlign == alBottom)
            NewHeight = OwnHeight;
        int NewLeft = Left;
        int NewTop = Top;
        // Only the side kinds consume an edge; alClient gets whatever the side kinds have left.
        switch (AAlign) {
        case alTop:
            Top += NewHeight;
            break;
        case alBottom:
            Bottom -= NewHeight;
            NewTop = Bottom;
            break;
        case alLeft:
            Left += NewWidth;
            break;
        case alRight:
            Right -= NewWidth;
            NewLeft = Right;
            break;
        default:
            break;
        }
        // Margins come off inside the slot: an alTop control 24 high with margins 3 all round has
        // a 30-high slot, and it is placed 24 high at Top + 3, 194 wide in a 200-wide area.
        Place(Item, QRect(NewLeft + M.left(), NewTop + M.top(), NewWidth - M.left() - M.right(),
                          NewHeight - M.top() - M.bottom()));
        // A control held back by its constraints leaves the rest of its slot free.
        const int GotWidth = Control->width() + M.left() + M.right();
        const int GotHeight = Control->height() + M.top() + M.bottom();
        switch (AAlign) {
        case alTop:
            // Example: an alTop slot of 30 whose control stops at a maximum of 20 (no margins)
            // moves Top back by 10, so the next child starts right below the control.
            Top -= NewHeight - GotHeight;
            break;
        case alBottom:
            Bottom += NewHeight - GotHeight;
            break;
        case alLeft:
            Left -= NewWidth - GotWidth;
            break;
        case alRight:
            Right += NewWidth - GotWidth;
            break;
        case alClient:
            Right -= NewWidth - GotWidth;
            Bottom -= NewHeight - GotHeight;
            break;
        default:
            break;
        }
    }
    ARect = QRect(Left, Top, Right - Left, Bottom - Top);
}

void TVclAlignLayout::Anchor(TItem &AItem, const QSize &AParentSize)
{
    QWidget *Control = AItem.Control;
    const TAnchors Anchors = GetAnchors(Control);
    // The base is taken again when none exists, when someone else moved the control since this
    // layout last placed it, or when the anchors changed.
    if (!AItem.HasBase || Control->geometry() != AItem.LastSet || !(Anchors == AItem.BaseAnchors)) {
        // Placed or re-anchored from outside: the distances of now are the ones to keep.
        AItem.Base = Control->geometry();
        // The geometry just recorded belongs to the parent size of the previous pass, so that size
        // is used when there is one; only the first pass uses the new size.
        AItem.BaseParent = FLastSize.isValid() ? FLastSize : AParentSize;
        AItem.BaseAnchors = Anchors;
        AItem.HasBase = true;
    }
    // Each pass works from the recorded base rather than the current geometry, so rounding in the
    // centred case does not build up over many resizes.
    const QRect B = AItem.Base;
    const QSize P0 = AItem.BaseParent;
    const auto Axis = [](bool ALow, bool AHigh, int APos, int ASize, int AOld, int ANew, int &ANewPos, int &ANewSize) {
        ANewPos = APos;
        ANewSize = ASize;
        // Example, base left 10, width 50, parent 200 grown to 300: both anchors give width 150;
        // the high anchor alone gives left 110; neither anchor keeps the centre 35 at its share,
        // MulDiv(35, 300, 200) = 53, so left is 28; the low anchor alone leaves left at 10. An old
        // size of 0 keeps the position.
        if (ALow && AHigh)
            ANewSize = ASize + ANew - AOld;
        else if (AHigh)
            ANewPos = APos + ANew - AOld;
        else if (!ALow && AOld > 0)
            ANewPos = MulDiv(APos + ASize / 2, ANew, AOld) - ASize / 2;
    };
    int X = 0, W = 0, Y = 0, H = 0;
    Axis(Anchors.Contains(akLeft), Anchors.Contains(akRight), B.left(), B.width(), P0.width(), AParentSize.width(), X,
         W);
    Axis(Anchors.Contains(akTop), Anchors.Contains(akBottom), B.top(), B.height(), P0.height(), AParentSize.height(), Y,
         H);
    Place(AItem, QRect(X, Y, W, H));
}

void TVclAlignLayout::setGeometry(const QRect &ARect)
{
    QLayout::setGeometry(ARect);
    // Set while placing, so the Resize and Move events this pass causes are not taken as changes
    // the children made themselves.
    FPlacing = true;
    QRect Free = ARect;
    for (TAlign Kind : {alTop, alBottom, alLeft, alRight, alClient})
        AlignKind(Kind, Free);
    // Anchored children are placed against the whole rectangle, not the free remainder, and after
    // the aligned ones; alCustom children are never moved here.
    for (TItem &Item : FItems)
        if (Takes(Item.Control) && GetAlign(Item.Control) == alNone)
            Anchor(Item, ARect.size());
    // Stored after the anchor pass, so it becomes the base parent size of the next pass.
    FLastSize = ARect.size();
    FPlacing = false;
}

bool TVclAlignLayout::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == parentWidget()) {
        if (AEvent->type() == QEvent::ChildAdded) {
            QObject *Child = static_cast<QChildEvent *>(AEvent)->child();
            if (Child->isWidgetType()) {
                Adopt(static_cast<QWidget *>(Child));
                invalidate();
            }
        } else if (AEvent->type() == QEvent::ChildRemoved) {
            // A child being destroyed is no widget any more: only its QObject part is left to be found by.
            const int Index = IndexOf(static_cast<QChildEvent *>(AEvent)->child());
            if (Index >= 0) {
                // takeAt drops the item from the list; deleting the returned QWidgetItem leaves
                // the widget itself alone.
                delete takeAt(Index);
                invalidate();
            }
        }
        // The filter only observes and never swallows the parent's events.
        return false;
    }
    switch (AEvent->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        // A child that changes its own size or place moves its aligned siblings.
        if (!FPlacing) {
            const int Index = IndexOf(AWatched);
            if (Index >= 0) {
                const TItem &Item = FItems[size_t(Index)];
                const TAlign Align = GetAlign(Item.Control);
                // Only aligned controls start a realign; a geometry equal to LastSet came from
                // this layout, and an anchored child moved elsewhere gets a new base on the next
                // pass instead.
                if (Align != alNone && Align != alCustom && Item.Control->geometry() != Item.LastSet)
                    invalidate();
            }
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Hidden children take no room, so a change of visibility realigns the siblings.
        invalidate();
        break;
    default:
        break;
    }
    return false;
}
