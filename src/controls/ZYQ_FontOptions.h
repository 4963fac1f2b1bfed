#pragma once

// Whether a control's font takes the system font's family and size.

class QWidget;

class TFontOptions {
public:
    // Works on the font of AControl, which it does not own.
    explicit TFontOptions(QWidget *AControl);
    TFontOptions(const TFontOptions &) = delete;
    TFontOptions &operator=(const TFontOptions &) = delete;

    bool UseSystemFontName() const { return FUseSystemFontName; }
    // Stores the switch; switching it on adjusts the font at once.
    void SetUseSystemFontName(bool AValue);
    bool UseSystemFontSize() const { return FUseSystemFontSize; }
    void SetUseSystemFontSize(bool AValue);

    void Assign(const TFontOptions &ASource);
    // Gives the control's font the system font's family and/or size as switched on; the control's font
    // is only written when that changes it.
    void AdjustFontsToSystemFont();

private:
    QWidget *FControl;
    bool FUseSystemFontName = true;
    bool FUseSystemFontSize = true;
};
