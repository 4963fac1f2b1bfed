#pragma once

// The control hints: the text the status bar shows while the mouse rests on a control, looked up by the
// control's object name (exactly, letter case included). Several controls share one text; a name without
// a text gives "", and the status bar then shows its default line.

#include <QString>

// The hint of the control named AControlName in the current language; "" for a name without one.
QString GetControlHint(const QString &AControlName);

// Registers every hint text with the language manager (start-up).
void RegisterHintTexts();
