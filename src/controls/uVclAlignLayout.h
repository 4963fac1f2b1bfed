#pragma once

// The layout every form and panel uses: each child keeps its own position and size, and the
// parent places its children by their Align, margins, anchors and size constraints.
//
// - Align: alTop, alBottom, alLeft, alRight and alClient children are placed in that order, each kind
//   in creation order, into what is left of the parent's contents rectangle (the parent's
//   contentsMargins; a TGradientPanel sets them to its BorderWidth plus Padding). alTop/alBottom keep
//   their own height, alLeft/alRight their own width; alClient takes the rest. Hidden children take
//   no room. SetControlIndex changes the order.
// - AlignWithMargins: the child keeps its Margins (default 3 design pixels) to the neighbours.
// - Constraints: the child's minimum and maximum size; a child that cannot take the size it is given
//   keeps the rest of its slot free.
// - Anchors (alNone children): akLeft+akRight stretches with the parent, akRight alone moves with the
//   right edge, neither keeps the centre at its share of the width; the same vertically. Setting Align
//   sets the anchors that belong to it. alCustom children are left where they are.
// - Own size: a child's own size is its current geometry. Resizing an aligned child (for example a
//   label that sizes itself to its caption) realigns its siblings.
// Children join the layout when they are created with (or moved to) its parent widget. Set the
// parent's size before placing anchored children: anchors keep the distances of that moment.

#include "ZYQ_GraphicTypes.h"

#include <QLayout>
#include <QMargins>
#include <QPointer>

#include <vector>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSmallSet<TAnchorKind>;

// Size limits of a control; 0 means no limit. Stored as the widget's minimum and maximum size.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

// The anchors that belong to an align (alTop: left, top and right, …).
TAnchors AnchorAlign(TAlign AAlign);

TAlign GetAlign(const QWidget *AControl);
// Also sets the anchors of that align.
void SetAlign(QWidget *AControl, TAlign AValue);
TAnchors GetAnchors(const QWidget *AControl);
void SetAnchors(QWidget *AControl, TAnchors AValue);
bool GetAlignWithMargins(const QWidget *AControl);
void SetAlignWithMargins(QWidget *AControl, bool AValue);
// Default: 3 design pixels on every side.
QMargins GetMargins(const QWidget *AControl);
void SetMargins(QWidget *AControl, const QMargins &AValue);
TSizeConstraints GetConstraints(const QWidget *AControl);
void SetConstraints(QWidget *AControl, const TSizeConstraints &AValue);
// Realigns the children of AControl's parent (after a change of AControl's own size or of a value
// above; the setters call it themselves).
void RequestAlign(QWidget *AControl);

class TVclAlignLayout final : public QLayout {
    Q_OBJECT
public:
    // Becomes AParent's layout and takes in the children AParent already has.
    explicit TVclAlignLayout(QWidget *AParent);
    ~TVclAlignLayout() override;

    // The position of AControl in the align order (creation order unless changed); -1 when it is no
    // child of this layout's widget.
    int ControlIndex(const QWidget *AControl) const;
    // Moves AControl to AIndex in the align order (clamped to the list) and realigns.
    void SetControlIndex(QWidget *AControl, int AIndex);

    void addItem(QLayoutItem *AItem) override;
    int count() const override;
    QLayoutItem *itemAt(int AIndex) const override;
    QLayoutItem *takeAt(int AIndex) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &ARect) override;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct TItem {
        QLayoutItem *Item = nullptr;
        QPointer<QWidget> Control;
        const QObject *Raw = nullptr; // identity, also while the control is being destroyed
        QRect LastSet;                // geometry this layout gave the control last
        QRect Base;                   // geometry the anchors keep distances from
        QSize BaseParent;             // parent size at that moment
        TAnchors BaseAnchors;
        bool HasBase = false;
    };

    void Adopt(QWidget *AControl);
    int IndexOf(const QObject *AControl) const;
    void AlignKind(TAlign AAlign, QRect &ARect);
    void Anchor(TItem &AItem, const QSize &AParentSize);
    void Place(TItem &AItem, const QRect &AGeometry);

    std::vector<TItem> FItems;
    QSize FLastSize;
    bool FPlacing = false;
};
