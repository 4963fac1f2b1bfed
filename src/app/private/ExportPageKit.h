#pragma once

// What the export settings pages share: their controls made the same way, and the report layout values
// that the PDF and the HTML page both edit (icons, indentation of levels, space between folders).

#include "PageWidgets.h"

#include <QString>

class QCheckBox;
class QLabel;
class QWidget;
class TZYQDropDownButton;
class TZYQEdit;
class TZYQSpinEdit;

namespace ExportPageKit {

using PageWidgets::NewCheckBox;
using PageWidgets::NewLabel;
TZYQEdit *NewEdit(QWidget *AParent, const char *AName, int ADesignWidth);
TZYQSpinEdit *NewSpinEdit(QWidget *AParent, const char *AName, int AMin, int AMax);
// Widens AButton (never below its designed width ADesignWidth) so that each choice of its menu shows whole
// beside the button's icon, when it has icons.
void FitButtonToItems(TZYQDropDownButton *AButton, int ADesignWidth);

// The layout controls of a page: a switch for the icons, and a switch with a number each for the
// indentation of levels and the space between folders (0 in the profile while switched off; the number
// keeps its value).
struct TLayoutControls {
    QCheckBox *ShowIcon = nullptr;
    QCheckBox *Indent = nullptr;
    TZYQSpinEdit *IndentValue = nullptr;
    QCheckBox *VSpace = nullptr;
    TZYQSpinEdit *VSpaceValue = nullptr;

    // The profile's values into the controls.
    void Read() const;
    // The controls into the profile: both rows' icons from the one switch.
    void Write() const;
    // The numbers are editable only while their switch is on.
    void UpdateEnabled() const;
};

// The icon sizes of the file rows and the folder rows when a page last read or wrote them.
struct TIconSizes {
    int File = -1;
    int Folder = -1;

    void Remember();
    // After a layout change: new file icons when the file rows' size differs, msgDisplayChanged when the
    // folder rows' does; then both are remembered, the filter planned and a new preview requested.
    void LayoutChanged();
};

} // namespace ExportPageKit
