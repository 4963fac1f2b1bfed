#pragma once

// The program's colour scheme, kept in this one place: the colour set of the tabbed settings pager (and of
// the window frame around it, which takes the tabs' background), and the look of the standard dialog
// panels that every dialog names alike (pnlDialogTop, pnlDialogCenter, pnlDialogBottomLine,
// pnlDialogBottom, lblDialogStatus). The data module owns the one styler; the main window owns the pager
// styler that the styler colours and that the settings pager takes its look from.

#include "ZYQ_GraphicTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

enum TColorStyle { csDefault };

// The colours of a tabbed pager as a styler sets them ("mirror" is the lower half of a tab).
struct TPagerColors {
    TColor TabBackground = 0;
    TColor TabBackgroundTo = 0;
    TColor TabBorder = 0;
    TColor TabColor = 0;
    TColor TabColorTo = 0;
    TColor TabMirror = 0;
    TColor TabMirrorTo = 0;
    TColor Text = 0;
    TColor TextHot = 0;
    TColor TextSelected = 0;
    TColor TextDisabled = 0;
    TColor Selected = 0;
    TColor SelectedTo = 0;
    TColor SelectedMirror = 0;
    TColor SelectedMirrorTo = 0;
    TColor Disabled = 0;
    TColor DisabledTo = 0;
    TColor Hot = 0;
    TColor HotTo = 0;
    TColor HotMirror = 0;
    TColor HotMirrorTo = 0;
    TColor Shadow = 0;
    TColor Highlight = 0;
    TColor HighlightSelected = 0;
    TColor HighlightSelectedHot = 0;
    TColor HighlightDown = 0;
    TColor HighlightHot = 0;
    TColor PageBorder = 0;
    TColor Page = 0;
    TColor PageTo = 0;
    TColor PageMirror = 0;
    TColor PageMirrorTo = 0;
};

// The look of a tabbed pager: its colours, and the style sheet a QTabWidget takes from them. Until a
// styler has coloured it, it gives no style sheet and its tab background is clNone.
class TOfficePagerStyler : public QObject {
    Q_OBJECT
public:
    explicit TOfficePagerStyler(QObject *AParent = nullptr);

    bool Styled() const { return FStyled; }
    const TPagerColors &Colors() const { return FColors; }
    void SetColors(const TPagerColors &AColors);
    // clNone until styled.
    TColor TabBackgroundColor() const;
    // The rules for a QTabWidget whose tabs are ATabHeight pixels high (bar, tabs per state, page); empty
    // until styled. The tabs' width and spacing are left to the pager.
    QString StyleSheet(int ATabHeight) const;

signals:
    void changed();

private:
    TPagerColors FColors;
    bool FStyled = false;
};

class TStyler {
public:
    TStyler();

    TColorStyle ColorStyle() const { return FColorStyle; }
    // Takes the style's colour set and applies it to the main pager styler when there is one.
    void SetColorStyle(TColorStyle AValue);
    TColor BorderColor() const { return FBorderColor; }
    TOfficePagerStyler *MainPagerStyler() const { return FMainPagerStyler; }
    void SetMainPagerStyler(TOfficePagerStyler *AValue) { FMainPagerStyler = AValue; }

    // Restyles the standard dialog panels and the dialog status label of every form by their names.
    void UpdateDialogs() const;

    // The pager colours of a style's colour set (text, tab background, page, border); AActive false gives
    // the near-black selected tab of an inactive styler.
    static TPagerColors PagerColors(TColor AText, TColor ATabBackground, TColor APage, TColor ABorder, bool AActive);

private:
    TColorStyle FColorStyle = csDefault;
    TColor FBorderColor;
    QPointer<TOfficePagerStyler> FMainPagerStyler;
};

// The colours of csDefault.
inline constexpr TColor CStyleTextColor = 16579836;
inline constexpr TColor CStyleTabBackground = 5524285;
inline constexpr TColor CStylePageColor = 5524285;
inline constexpr TColor CStyleBorderColor = 4537134;

// The colours of the standard dialog panels.
inline constexpr TColor CDialogTopBorder = 9861471;
inline constexpr TColor CDialogTopColor = 11309689;
inline constexpr TColor CDialogTopGradientStart = 9139819;
inline constexpr TColor CDialogTopGradientEnd = 9601142;
inline constexpr TColor CDialogCenterColor = 16513784;
inline constexpr TColor CDialogBottomLineColor = 10456443;
inline constexpr TColor CDialogBottomColor = 15986407;
inline constexpr TColor CDialogBottomGradientStart = 15591650;
inline constexpr TColor CDialogBottomGradientEnd = 16118511;

// The tab background of the main window's pager styler (the window frame and the header take it); the
// csDefault tab background while the styler has not coloured it yet.
TColor MainPagerTabBackground();
