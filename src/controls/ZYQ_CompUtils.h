#pragma once

// Control-state helpers of the owner-drawn controls, and the loading pass that stands in for reading a
// form definition.

#include "ZYQ_GraphicTypes.h"

class QMenu;
class QWidget;

// chsActive: enabled and the pointer inside the client rectangle; chsInactive: enabled, pointer
// elsewhere; chsDisabled: not enabled.
enum TControlHoverState { chsActive, chsInactive, chsDisabled };

// Whether the mouse pointer lies in the control's client rectangle (a hidden control never has it).
bool IsMouseOverControl(const QWidget *AControl);
TControlHoverState GetHoverState(const QWidget *AControl);
TColor PickStateColor(TColor AActive, TColor AInactive, TColor ADisabled, TControlHoverState AState);
// The height the menu takes on the screen, in pixels.
int GetPopupMenuHeight(QMenu *AMenu);
// Adds the amounts to the red, green and blue channels; a channel stops at 255 (and at 0).
TColor LightenColor(TColor AColor, int ARed, int AGreen, int ABlue);
TColor LightenColor(TColor AColor, int AAmount);

// The colour of a control as its children see it: its palette's background colour (the owner-drawn
// controls keep their control colour there).
TColor GetControlColor(const QWidget *AControl);

// Forms are built in code, not read from a definition. A control that must act once all of a form's
// values are set (as after reading a definition) implements loaded(); a form builder ends with
// finishLoading(form).
class IControlLoading {
public:
    virtual ~IControlLoading() = default;
    virtual void loaded() = 0;
};

// Calls loaded() on AForm and every widget below it that implements it, depth-first, parents before
// their children and children in creation order.
void finishLoading(QWidget *AForm);
