#pragma once

// The push button of the dialogs and pages: a caption with an optional icon, a gradient and a border
// colour per state (pressed, pointer over, otherwise; a focused button keeps its focus border), its
// own flat disabled look, and an optional automatic width.
//
// Caption is the text the language manager translates (by object name). The icon comes from ImgInfo
// (an icon per state); without an icon the caption is centred, with one it starts 12 pixels right of
// the icon's width. With Autosize the width follows the caption (caption width + 14, plus icon width
// + 5 with an icon) and sizeChanged() reports every change; this runs before the first paint and
// whenever the caption or the font changes.

#include "ZYQMouseEventPanel.h"
#include "ZYQ_FontOptions.h"
#include "ZYQ_HoverImages.h"

// A push button's border colour per state.
class TBorderColors {
public:
    TBorderColors() = default;
    TBorderColors(const TBorderColors &ASource);
    TBorderColors &operator=(const TBorderColors &) = delete;

    // Pointer over the button.
    TColor Active() const { return FActive; }
    void SetActive(TColor AValue);
    // Focused or pressed.
    TColor Focused() const { return FFocused; }
    void SetFocused(TColor AValue);
    TColor Disabled() const { return FDisabled; }
    void SetDisabled(TColor AValue);
    TColor Inactive() const { return FInactive; }
    void SetInactive(TColor AValue);

    TNotifyEvent OnChange;

    void Assign(const TBorderColors &ASource);

private:
    void Set(TColor &AField, TColor AValue);

    TColor FActive = 15381630;
    TColor FFocused = 15048022;
    TColor FDisabled = 12961221;
    TColor FInactive = 12102304;
};

class TStandardButton : public TMouseEventPanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    // 185 × 28, minimum width 16, rounded border, a light blue-grey gradient per state.
    explicit TStandardButton(QWidget *AParent = nullptr);
    ~TStandardButton() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool AValue);
    TBorderColors &BorderColors() { return FBorderColors; }
    void SetBorderColors(const TBorderColors &AValue);
    // The caption colour and the flat background of the disabled button.
    TColor DisabledFontColor() const { return FDisabledFontColor; }
    void SetDisabledFontColor(TColor AValue);
    TColor DisabledBgColor() const { return FDisabledBgColor; }
    void SetDisabledBgColor(TColor AValue);
    TFontOptions &FontOptions() { return FFontOptions; }
    void SetFontOptions(const TFontOptions &AValue);
    TGradients &Gradients() { return FGradients; }
    void SetGradients(const TGradients &AValue);
    // The icon per state (Images not owned, cleared when deleted).
    THoverImages &ImgInfo() { return FImgInfo; }
    void SetImgInfo(const THoverImages &AValue);

signals:
    void sizeChanged();

protected:
    // The look of the state, the font options and the automatic width.
    void PrePaint() override;
    void Paint(TCanvas &ACanvas) override;
    void changeEvent(QEvent *AEvent) override;

private:
    // The width of the icon the caption makes room for: that of ImgInfo's list when it shows an icon
    // while the pointer is elsewhere, else 0.
    int IconSpace() const;
    void ApplyAutoWidth();

    QString FCaption;
    bool FAutosize = false;
    TBorderColors FBorderColors;
    TColor FDisabledFontColor = 7500402;
    TColor FDisabledBgColor = 15789804;
    TFontOptions FFontOptions;
    TGradients FGradients;
    THoverImages FImgInfo;
};

class TZYQButton : public TStandardButton {
    Q_OBJECT
public:
    using TStandardButton::TStandardButton;
};
