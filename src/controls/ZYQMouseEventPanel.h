#pragma once

// The panel that tracks its state (pointer over, focused, enabled, pressed) and reports activation and
// mouse-button events; the base of the owner-drawn buttons.
//
// Signals, in the order they come:
// - pointer enters: activate(); pointer leaves: deactivate();
// - button pressed: deactivate(), activated(), the panel takes the focus, leftMouseBtnDown() for the
//   left button;
// - left button released inside after a left press: clicked() first, then the release sequence;
// - button released: activate(), leftMouseBtnUp() when the left button had been down, otherwise
//   rightClick() when the right one had been down and the pointer is still over the panel;
// - Enter (Return or the keypad's Enter) released while the panel has the focus, after the same key
//   was pressed while it had the focus: a click when something is connected to clicked() or an action
//   is set, else leftMouseBtnUp(); then keyUp(key, modifiers) for every key released.
// Every state update ends in the StateChanged() hook and a repaint.
//
// An action (setAction) works as on any button: the panel is enabled and visible as the action is,
// and every click triggers the action after clicked(). A popup menu (SetPopupMenu) opens at the
// pointer after a right click, or at the panel's centre on the keyboard's menu key.

#include "ZYQPanel.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

// Active: pointer over the control; Down: a mouse button held on it.
struct TControlState {
    bool Active = false;
    bool Focused = false;
    bool Enabled = true;
    bool Down = false;
};

class TMouseEventPanel : public TGradientPanel {
    Q_OBJECT
public:
    // 185 × 87, minimum width 80, a tab stop, white, border and gradient off, not following the parent.
    explicit TMouseEventPanel(QWidget *AParent = nullptr);

    const TControlState &CtrlState() const { return FCtrlState; }
    bool LeftMouseDown() const { return FLeftDown; }

    // Not owned; a deleted action simply drops out (the panel keeps its last state).
    QAction *action() const { return FAction; }
    void setAction(QAction *AAction);
    // Not owned; cleared when the menu is deleted.
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *AMenu);

    void loaded() override;

signals:
    void activate();
    void deactivate();
    void activated();
    void leftMouseBtnDown();
    void leftMouseBtnUp();
    void rightClick();
    void keyUp(int AKey, Qt::KeyboardModifiers AModifiers);

protected:
    // Called after every state update, before the repaint; derived controls choose their look here.
    virtual void StateChanged() {}
    // Reads the state anew, then StateChanged() and a repaint.
    void UpdateState();
    // The click: a state update, then clicked(), then the action.
    virtual void Click();
    // Whether Enter on the focused panel is a click: clicked() is connected or an action is set.
    virtual bool HasClickHandler() const;

    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void keyReleaseEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    void ActionChanged();

    TControlState FCtrlState;
    QPointer<QAction> FAction;
    QMetaObject::Connection FActionConnection;
    QPointer<QMenu> FPopupMenu;
    bool FLeftDown = false;
    bool FRightDown = false;
    // The Enter key (Return or the keypad's) pressed while the panel had the focus and not released
    // since; 0 for none.
    int FEnterKeyDown = 0;
};
