#include "ZYQMouseEventPanel.h"

#include <QKeyEvent>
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

bool TMouseEventPanel::ClickConnected() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TGradientPanel::clicked));
}

void TMouseEventPanel::Click()
{
    UpdateState();
    emit clicked();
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
    if (WasLeft)
        emit leftMouseBtnUp();
    else if (WasRight && Inside)
        emit rightClick();
}

void TMouseEventPanel::keyReleaseEvent(QKeyEvent *AEvent)
{
    AEvent->accept();
    // A held key repeats presses only; its release is the one at the end.
    if (AEvent->isAutoRepeat())
        return;
    const bool Enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    if (hasFocus() && Enter) {
        if (ClickConnected())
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
