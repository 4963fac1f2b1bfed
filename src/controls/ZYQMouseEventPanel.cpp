#include "ZYQMouseEventPanel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>

TMouseEventPanel::TMouseEventPanel(QWidget *AParent) : TGradientPanel(AParent)
{
    resize(185, 87);
    setMinimumWidth(80);
    SetTabStop(true);
    SetUseParentColor(false);
    Border().SetEnabled(false);
    Gradient().SetEnabled(false);
    // Construction values, not a stored colour: the first SetBgColor still counts as the stored one.
    SetInitialBgColor(0xFFFFFF);
}

void TMouseEventPanel::loaded() { UpdateState(); }

void TMouseEventPanel::UpdateState()
{
    FCtrlState.Active = IsMouseOverControl(this);
    FCtrlState.Focused = hasFocus();
    FCtrlState.Enabled = isEnabled();
    FCtrlState.Down = FLeftDown || FRightDown;
    StateChanged();
    Invalidate();
}

void TMouseEventPanel::setAction(QAction *AAction)
{
    if (FAction == AAction)
        return;
    disconnect(FActionConnection);
    FAction = AAction;
    if (AAction) {
        FActionConnection = connect(AAction, &QAction::changed, this, &TMouseEventPanel::ActionChanged);
        ActionChanged();
    }
}

void TMouseEventPanel::ActionChanged()
{
    if (!FAction)
        return;
    if (isEnabled() != FAction->isEnabled())
        setEnabled(FAction->isEnabled());
    // Only a hidden action hides the panel; a visible one shows it where the panel's parent is shown.
    if (isHidden() == FAction->isVisible())
        setVisible(FAction->isVisible());
}

void TMouseEventPanel::SetPopupMenu(QMenu *AMenu) { FPopupMenu = AMenu; }

bool TMouseEventPanel::HasClickHandler() const
{
    return FAction || isSignalConnected(QMetaMethod::fromSignal(&TGradientPanel::clicked));
}

void TMouseEventPanel::Click()
{
    UpdateState();
    // The action may delete this panel's form; keep it only as long as it lives.
    const QPointer<QAction> Action = FAction;
    emit clicked();
    if (Action)
        Action->trigger();
}

void TMouseEventPanel::enterEvent(QEnterEvent *AEvent)
{
    TGradientPanel::enterEvent(AEvent);
    UpdateState();
    emit activate();
}

void TMouseEventPanel::leaveEvent(QEvent *AEvent)
{
    TGradientPanel::leaveEvent(AEvent);
    UpdateState();
    emit deactivate();
}

void TMouseEventPanel::mousePressEvent(QMouseEvent *AEvent)
{
    AEvent->accept();
    emit deactivate();
    emit activated();
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    FLeftDown = AEvent->button() == Qt::LeftButton;
    FRightDown = AEvent->button() == Qt::RightButton;
    UpdateState();
    if (FLeftDown)
        emit leftMouseBtnDown();
}

void TMouseEventPanel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    AEvent->accept();
    const bool Inside = rect().contains(AEvent->position().toPoint());
    // The click comes before the release handling, as the buttons' users expect.
    if (FLeftDown && AEvent->button() == Qt::LeftButton && Inside)
        Click();
    emit activate();
    const bool WasLeft = FLeftDown;
    const bool WasRight = FRightDown;
    FLeftDown = false;
    FRightDown = false;
    UpdateState();
    if (WasLeft) {
        emit leftMouseBtnUp();
    } else if (WasRight && Inside) {
        emit rightClick();
        if (FPopupMenu)
            FPopupMenu->popup(AEvent->globalPosition().toPoint());
    }
}

namespace {

bool IsEnterKey(int AKey) { return AKey == Qt::Key_Return || AKey == Qt::Key_Enter; }

} // namespace

void TMouseEventPanel::keyPressEvent(QKeyEvent *AEvent)
{
    // Only noted: the key goes on to the parents as before (a dialog's default button still hears it).
    if (!AEvent->isAutoRepeat() && hasFocus() && IsEnterKey(AEvent->key()))
        FEnterKeyDown = AEvent->key();
    TGradientPanel::keyPressEvent(AEvent);
}

void TMouseEventPanel::keyReleaseEvent(QKeyEvent *AEvent)
{
    AEvent->accept();
    // A held key repeats presses only; its release is the one at the end.
    if (AEvent->isAutoRepeat())
        return;
    // Only a key pressed here clicks: the release of an Enter that closed a dialog, a box or a menu lands on
    // the control that gets the focus back, and must not open that dialog again.
    const bool Pressed = FEnterKeyDown != 0 && FEnterKeyDown == AEvent->key();
    if (IsEnterKey(AEvent->key()))
        FEnterKeyDown = 0;
    if (Pressed && hasFocus()) {
        if (HasClickHandler())
            Click();
        else
            emit leftMouseBtnUp();
    }
    emit keyUp(AEvent->key(), AEvent->modifiers());
}

void TMouseEventPanel::focusInEvent(QFocusEvent *AEvent)
{
    TGradientPanel::focusInEvent(AEvent);
    UpdateState();
}

void TMouseEventPanel::focusOutEvent(QFocusEvent *AEvent)
{
    TGradientPanel::focusOutEvent(AEvent);
    FEnterKeyDown = 0;
    FLeftDown = false;
    FRightDown = false;
    UpdateState();
}

void TMouseEventPanel::changeEvent(QEvent *AEvent)
{
    TGradientPanel::changeEvent(AEvent);
    if (AEvent->type() == QEvent::EnabledChange)
        UpdateState();
}

void TMouseEventPanel::contextMenuEvent(QContextMenuEvent *AEvent)
{
    // A right click opens the menu when its button comes up (above); the keyboard's menu key here.
    AEvent->accept();
    if (AEvent->reason() == QContextMenuEvent::Keyboard && FPopupMenu)
        FPopupMenu->popup(mapToGlobal(rect().center()));
}
