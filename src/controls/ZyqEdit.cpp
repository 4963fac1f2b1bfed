/*
 * Builds the bordered edit from a gradient panel with a rounded border and a paneled edit filling
 * it, and passes on the inner edit's signals. stateChanged switches the border between the active
 * and the inactive colour; changed and keyUp go on unchanged. The panel never keeps the focus: it
 * hands it to the inner edit, and a click on the border focuses the edit too.
 */
#include "ZyqEdit.h"

#include "uVclAlignLayout.h"

#include <QPalette>

namespace {

const TColor CActiveBorderColor = 15451550;
const TColor CInactiveBorderColor = 14603725;

} // namespace

TBorderedEdit::TBorderedEdit(QWidget *AParent) : TGradientPanel(AParent)
{
    resize(121, 24);
    Gradient().SetEnabled(false);
    SetUseParentColor(false);
    SetInitialBgColor(0xFFFFFF);
    Border().SetEnabled(true);
    Border().SetWidth(1);
    Border().SetRounded(true);
    Border().SetColor(CInactiveBorderColor);
    SetBorderWidth(1);
    SetPadding(QMargins(1, 1, 1, 1));
    setCursor(Qt::IBeamCursor);
    FPaneledEdit = new TPaneledEdit(this);
    SetAlign(FPaneledEdit, alClient);
    // Focus given to the panel lands on the inner edit.
    setFocusProxy(Edit());
    SetTabStop(true);
    connect(Edit(), &TBasicEdit::stateChanged, this, &TBorderedEdit::EditStateChanged);
    connect(Edit(), &TBasicEdit::changed, this, &TBorderedEdit::changed);
    connect(Edit(), &TBasicEdit::keyUp, this, &TBorderedEdit::keyUp);
}

TBorderedEdit::~TBorderedEdit()
{
    // The inner edit loses the focus while it goes; nothing is left to show it.
    disconnect(Edit(), nullptr, this, nullptr);
}

int TBorderedEdit::FittingHeight() const
{
    // Adds both widgets' margins to the edit's own height: an edit 18 high with margins of 2 + 2
    // and 1 + 1 gives 24.
    const QMargins Frame = contentsMargins() + FPaneledEdit->contentsMargins();
    return Edit()->height() + Frame.top() + Frame.bottom();
}

Qt::Alignment TBorderedEdit::Alignment() const { return Edit()->alignment(); }

void TBorderedEdit::SetAlignment(Qt::Alignment AValue) { Edit()->setAlignment(AValue); }

void TBorderedEdit::SetBorderColor(TColor AValue)
{
    FInactiveBorderColor = AValue;
    // Writing the inactive colour also resets the active one to its default.
    FActiveBorderColor = CActiveBorderColor;
    Border().SetColor(AValue);
    Invalidate();
}

void TBorderedEdit::SetColor(TColor AValue)
{
    QPalette Palette = Edit()->palette();
    Palette.setColor(QPalette::Base, ColorToQColor(AValue));
    Edit()->setPalette(Palette);
    // The palette's Base colours the edit's own area; the paneled edit and the outer panel get the
    // same colour so the whole field looks uniform.
    FPaneledEdit->SetBgColor(AValue);
    SetBgColor(AValue);
    Invalidate();
}

void TBorderedEdit::SetTabStop(bool AValue)
{
    TGradientPanel::SetTabStop(AValue);
    // The outer panel never takes the focus itself: it hands it to the edit.
    setFocusPolicy(Qt::NoFocus);
    // ClickFocus keeps the edit reachable by the mouse when Tab is to skip it.
    Edit()->setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus);
}

void TBorderedEdit::SetText(const QString &AValue)
{
    if (Edit()->text() != AValue)
        Edit()->setText(AValue);
}

void TBorderedEdit::EditStateChanged(bool AActive)
{
    Border().SetColor(AActive ? FActiveBorderColor : FInactiveBorderColor);
    Invalidate();
}

void TBorderedEdit::mousePressEvent(QMouseEvent *AEvent)
{
    TGradientPanel::mousePressEvent(AEvent);
    // After the panel's own handling the click puts the focus into the edit.
    FPaneledEdit->FocusEdit();
}
