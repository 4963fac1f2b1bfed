#pragma once

// The German texts the control units register with the language manager at program start. Declared
// apart from the controls, so the start-up table can name them without the widget headers (whose
// alignment names clash with the report engine's).

// "bzw. Präfix" (the list buttons).
void RegisterLvButtonTexts();
// "Unzulässiges Zeichen" and the two balloon descriptions of the edits' input filters.
void RegisterEditTexts();
// The character classes, "Text" and "Zeichentyp" of the filter-criteria rows.
void RegisterFilterTexts();
