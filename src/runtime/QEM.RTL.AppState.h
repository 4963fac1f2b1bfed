#pragma once

// Process-wide "application is being destroyed" state. The bus and the scheduler stop calling
// their receivers once it is set, so nothing reacts to messages while the program tears down.
bool ApplicationIsDestroying();
void SetApplicationDestroying(bool AValue);
