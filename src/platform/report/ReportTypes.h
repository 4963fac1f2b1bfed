#pragma once

// Small report types shared with the program's page settings without pulling in the whole model.

enum TPrinterOrientation : int { poPortrait, poLandscape };

// Width and height in millimetres of a printer paper number, portrait; false for an unknown number.
bool frxPaperSizeOf(int APaperSize, double &AWidth, double &AHeight);
