#pragma once

// A form with one of each panel and label look, built the way every form builder builds its form:
// named controls, designed lengths through the design-size helper, aligns instead of geometry code,
// finishLoading at the end. The control tests check it; the gallery program shows it and writes a
// screenshot of it.

class QWidget;
class TZYQLabel;

struct TControlGallery {
    QWidget *Form = nullptr;
    TZYQLabel *HoverLink = nullptr;    // the link the screenshot shows under the pointer
    TZYQLabel *TrimmedLabel = nullptr; // the label too narrow for its caption
};

TControlGallery CreateControlGallery();
