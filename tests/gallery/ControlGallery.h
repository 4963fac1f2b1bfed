#pragma once

// A form with one of each control look, built the way every form builder builds its form: named
// controls, designed lengths through the design-size helper, aligns instead of geometry code,
// finishLoading at the end. The control tests check it; the gallery program shows it and writes a
// screenshot of it.

#include <vector>

class QWidget;
class TZYQDropDownButton;
class TZYQEdit;
class TZYQLabel;
class TZYQFilter;
class TZYQSpinEdit;
class TZyqHints;

// A control the screenshot shows in a state the pointer or the keyboard gives it.
struct TGallerySample {
    enum TState { gsHovered, gsPressed, gsFocused };
    QWidget *Control = nullptr;
    TState State = gsHovered;
};

struct TControlGallery {
    QWidget *Form = nullptr;
    TZYQLabel *HoverLink = nullptr;           // the link the screenshot shows under the pointer
    TZYQLabel *TrimmedLabel = nullptr;        // the label too narrow for its caption
    TZYQLabel *ChoiceStatus = nullptr;        // names the last choice of any choice button or link
    TZYQDropDownButton *MenuButton = nullptr; // the choice button the screenshot shows with its menu open
    TZYQEdit *PlaceholderEdit = nullptr;      // empty, showing its placeholder
    TZYQEdit *FocusedEdit = nullptr;          // the screenshot shows it with the focus
    TZYQSpinEdit *SpinEdit = nullptr;         // "25 mm"
    TZYQEdit *FileNameEdit = nullptr;         // file names only; the screenshot types ":" into it
    TZYQLabel *PointerStatus = nullptr;       // names the control under the pointer (the hint component)
    TZyqHints *Hints = nullptr;               // owned by the form, running
    std::vector<TGallerySample> Samples;
};

TControlGallery CreateControlGallery();

// The filter-criteria list on a form of its own: three criteria (a name that contains "foo", a size
// above 5 MB, a modification after a date) in a list tall enough for them, and the same criteria in a
// list too short for them, which shows its scroll bar.
struct TFilterGallery {
    QWidget *Form = nullptr;
    TZYQFilter *List = nullptr;      // all three rows fit
    TZYQFilter *ShortList = nullptr; // scrolls
};

TFilterGallery CreateFilterGallery();
