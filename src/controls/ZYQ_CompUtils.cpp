/*
 * Reports a control's hover state from the pointer's position, picks and adjusts colours, and runs
 * the loaded() pass over a form built in code.
 */
#include "ZYQ_CompUtils.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <algorithm>

bool IsMouseOverControl(const QWidget *AControl)
{
    if (!AControl || !AControl->isVisible())
        return false;
    return AControl->rect().contains(AControl->mapFromGlobal(QCursor::pos()));
}

TControlHoverState GetHoverState(const QWidget *AControl)
{
    // A disabled control is chsDisabled even with the pointer over it.
    if (!AControl->isEnabled())
        return chsDisabled;
    return IsMouseOverControl(AControl) ? chsActive : chsInactive;
}

TColor PickStateColor(TColor AActive, TColor AInactive, TColor ADisabled, TControlHoverState AState)
{
    switch (AState) {
    case chsActive:
        return AActive;
    case chsDisabled:
        return ADisabled;
    case chsInactive:
        break;
    }
    return AInactive;
}

int GetPopupMenuHeight(QMenu *AMenu) { return AMenu ? AMenu->sizeHint().height() : 0; }

TColor LightenColor(TColor AColor, int ARed, int AGreen, int ABlue)
{
    const auto Channel = [AColor](int AShift, int AAmount) {
        // Red sits in the low byte and blue in the high one. For example, a red of 250 plus 10
        // gives 255, and negative amounts darken down to 0.
        return std::clamp(((AColor >> AShift) & 0xFF) + AAmount, 0, 255) << AShift;
    };
    return TColor(Channel(0, ARed) | Channel(8, AGreen) | Channel(16, ABlue));
}

TColor LightenColor(TColor AColor, int AAmount) { return LightenColor(AColor, AAmount, AAmount, AAmount); }

TColor GetControlColor(const QWidget *AControl)
{
    if (!AControl)
        return 0;
    return QColorToColor(AControl->palette().color(AControl->backgroundRole()));
}

void finishLoading(QWidget *AForm)
{
    if (!AForm)
        return;
    if (auto *Control = dynamic_cast<IControlLoading *>(AForm))
        Control->loaded();
    const QObjectList Children = AForm->children();
    for (QObject *Child : Children)
        if (auto *Widget = qobject_cast<QWidget *>(Child); Widget && !Widget->isWindow())
            finishLoading(Widget);
}
