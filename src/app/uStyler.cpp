/*
 * Builds the program's colour scheme. SetColorStyle derives a full TPagerColors set from four base
 * colours through PagerColors and hands it to the main pager styler, which stores it, marks itself
 * styled and emits changed; whoever listens then asks StyleSheet for the QTabWidget rules made
 * from those colours. Separately, UpdateDialogs walks every widget of the application and restyles
 * those whose object names begin with pnlDialog or lblDialog: panels go by exact name through
 * Restyle, and among labels only the status label is touched. MainPagerTabBackground reads the tab
 * background from whichever pager styler it can reach.
 */
#include "uStyler.h"

#include "QEM.RTL.System.h"
#include "ZYQLabel.h"
#include "ZYQPanel.h"
#include "ZYQ_CompUtils.h"
#include "frmMain.h"
#include "modData.h"
#include "uDesignSize.h"
#include "uVclAlignLayout.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

constexpr TColor CNoColor = 536870911;
// The frame of the dialog panels before any style is applied.
constexpr TColor CInitialBorderColor = 8421504;
constexpr TColor CStyledBorderColor = 13682872;
// How much lower the tabs of the pages not shown sit.
constexpr int CLowerTabs = 3;

// The colour as upper-case #RRGGBB text, the form the style sheets below expect.
QString Hex(TColor AColor) { return ColorToQColor(AColor).name(QColor::HexRgb).toUpper(); }

// A vertical run over the tab: the upper half from AFrom to ATo, the lower ("mirror") half from AMirror to
// AMirrorTo.
QString MirroredGradient(TColor AFrom, TColor ATo, TColor AMirror, TColor AMirrorTo)
{
    // The stops at 0.5 and 0.501 make a near-hard edge between the two halves instead of one blend
    // across the whole tab.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:0.5 %2, stop:0.501 %3, stop:1 %4)")
        .arg(Hex(AFrom), Hex(ATo), Hex(AMirror), Hex(AMirrorTo));
}

// An unknown name returns before RequestAlign, so only the four named panels are realigned and
// repainted. The heights go through DesignValue, so they follow the design scale rather than fixed
// pixels.
void Restyle(TGradientPanel *APanel, const QString &AName)
{
    if (AName == QLatin1String("pnlDialogTop")) {
        APanel->resize(APanel->width(), DesignValue(50));
        APanel->Border().SetColor(CDialogTopBorder);
        APanel->SetBgColor(CDialogTopColor);
        APanel->Gradient().SetHeightPerc(90);
        APanel->Gradient().SetStartColor(CDialogTopGradientStart);
        APanel->Gradient().SetEndColor(CDialogTopGradientEnd);
        APanel->Gradient().SetEnabled(true);
    } else if (AName == QLatin1String("pnlDialogCenter")) {
        APanel->SetBgColor(CDialogCenterColor);
        APanel->Gradient().SetEnabled(false);
    } else if (AName == QLatin1String("pnlDialogBottomLine")) {
        APanel->SetBgColor(CDialogBottomLineColor);
        APanel->resize(APanel->width(), DesignValue(3));
        APanel->Gradient().SetEnabled(false);
    } else if (AName == QLatin1String("pnlDialogBottom")) {
        APanel->resize(APanel->width(), DesignValue(49));
        APanel->Border().SetEnabled(false);
        APanel->SetBgColor(CDialogBottomColor);
        APanel->Gradient().SetHeightPerc(90);
        APanel->Gradient().SetStartColor(CDialogBottomGradientStart);
        APanel->Gradient().SetEndColor(CDialogBottomGradientEnd);
        APanel->Gradient().SetEnabled(true);
    } else {
        return;
    }
    // The heights may just have changed, so the alignment layout is asked to place the panel and
    // its siblings again.
    RequestAlign(APanel);
    APanel->update();
}

} // namespace

// ---- TOfficePagerStyler

TOfficePagerStyler::TOfficePagerStyler(QObject *AParent) : QObject(AParent) {}

// Emits changed even when the colours equal the previous set. Nothing clears FStyled again, so
// once coloured, the styler always gives a style sheet.
void TOfficePagerStyler::SetColors(const TPagerColors &AColors)
{
    FColors = AColors;
    FStyled = true;
    emit changed();
}

TColor TOfficePagerStyler::TabBackgroundColor() const { return FStyled ? FColors.TabBackground : CNoColor; }

// Example: ATabHeight 24 gives the unselected tabs a margin of 3px and a height of 21px. std::max
// keeps the height at 0 when ATabHeight is below 3.
QString TOfficePagerStyler::StyleSheet(int ATabHeight) const
{
    if (!FStyled)
        return QString();
    const TPagerColors &C = FColors;
    // The first arg call takes nine values and fills the lowest placeholders, %1 to %9, and every
    // repeat of %5. The second call then fills the remaining %10 to %15 in order.
    return QStringLiteral("QTabWidget::pane { border: 1px solid %1; background: %2; }"
                          "QTabBar { background: %3; }"
                          "QTabBar::tab { color: %4; border: 1px solid %5; border-bottom: none; background: %6; }"
                          "QTabBar::tab:hover { color: %7; border-color: %5; background: qradialgradient(cx:0.5,"
                          " cy:0.5, radius:0.75, fx:0.5, fy:0.5, stop:0 %8, stop:1 %9); }"
                          "QTabBar::tab:selected { color: %10; border-color: %5; background: %11;"
                          " border-top-color: %12; }"
                          "QTabBar::tab:disabled { color: %13; border: none; background: qlineargradient(x1:0, y1:0,"
                          " x2:0, y2:1, stop:0 %14, stop:1 %15); }")
               .arg(Hex(C.PageBorder), Hex(C.Page), Hex(C.TabBackground), Hex(C.Text), Hex(C.TabBorder),
                    MirroredGradient(C.TabColor, C.TabColorTo, C.TabMirror, C.TabMirrorTo), Hex(C.TextHot),
                    Hex(C.HotTo), Hex(C.Hot))
               .arg(Hex(C.TextSelected),
                    MirroredGradient(C.Selected, C.SelectedTo, C.SelectedMirror, C.SelectedMirrorTo),
                    Hex(C.HighlightSelectedHot), Hex(C.TextDisabled), Hex(C.Disabled), Hex(C.DisabledTo)) +
           // The open page's tab stands taller and joins the page; the others sit lower in the same row.
           QStringLiteral("QTabBar::tab:!selected { margin-top: %1px; height: %2px; }")
               .arg(CLowerTabs)
               .arg(std::max(0, ATabHeight - CLowerTabs));
}

// ---- TStyler

TStyler::TStyler() : FBorderColor(CInitialBorderColor) {}

// Every tab, hover and highlight colour is the tab background lightened by a fixed percentage; the
// selected tab derives from the page colour. Example: when active, the upper half of the selected
// tab runs from P lightened 35 to P lightened 15, and the mirror half runs back from 15 to 35.
TPagerColors TStyler::PagerColors(TColor AText, TColor ATabBackground, TColor APage, TColor ABorder, bool AActive)
{
    const TColor B = ATabBackground, T = AText, P = APage;
    TPagerColors C;
    C.TabBackground = B;
    C.TabBackgroundTo = B;
    C.TabBorder = ABorder;
    C.TabColor = C.TabColorTo = C.TabMirror = C.TabMirrorTo = LightenColor(B, 30);
    C.Text = C.TextHot = C.TextSelected = T;
    C.TextDisabled = LightenColor(T, 50);
    if (AActive) {
        C.Selected = LightenColor(P, 35);
        C.SelectedTo = LightenColor(P, 15);
        C.SelectedMirror = LightenColor(P, 15);
        C.SelectedMirrorTo = LightenColor(P, 35);
    } else {
        C.Selected = LightenColor(P, 5);
        C.SelectedTo = LightenColor(P, 0);
        C.SelectedMirror = LightenColor(P, 0);
        C.SelectedMirrorTo = LightenColor(P, 5);
    }
    // The disabled tab colours are fixed and do not follow the style's base colours.
    C.Disabled = 16777215;
    C.DisabledTo = 12632256;
    C.Hot = LightenColor(B, 20);
    C.HotTo = LightenColor(B, 0);
    C.HotMirror = LightenColor(B, 0);
    C.HotMirrorTo = LightenColor(B, 20);
    C.Shadow = LightenColor(B, 30);
    C.Highlight = LightenColor(B, 10);
    C.HighlightSelected = LightenColor(B, 30);
    C.HighlightSelectedHot = LightenColor(B, 50);
    C.HighlightDown = LightenColor(B, 30);
    C.HighlightHot = LightenColor(B, 50);
    C.PageBorder = ABorder;
    C.Page = C.PageTo = C.PageMirror = C.PageMirrorTo = P;
    return C;
}

// The border colour switches from the initial to the styled value on any call, whatever AValue is.
// FMainPagerStyler is a QPointer, so a destroyed pager reads as null here and is skipped.
void TStyler::SetColorStyle(TColorStyle AValue)
{
    FColorStyle = AValue;
    FBorderColor = CStyledBorderColor;
    // csDefault is the only style.
    if (FMainPagerStyler)
        FMainPagerStyler->SetColors(
            PagerColors(CStyleTextColor, CStyleTabBackground, CStylePageColor, CStyleBorderColor, true));
}

// The main window's font sets the status label's size. Before FormMain exists, the system font
// stands in for it.
void TStyler::UpdateDialogs() const
{
    QFont MainFont;
    if (FormMain)
        MainFont = FormMain->font();
    else
        AssignSystemFont(MainFont);
    // Only widgets that exist at this moment are reached; a dialog built later keeps its own look
    // until this runs again.
    for (QWidget *Widget : QApplication::allWidgets()) {
        const QString Name = Widget->objectName();
        if (!Name.startsWith(QLatin1String("pnlDialog")) && !Name.startsWith(QLatin1String("lblDialog")))
            continue;
        if (auto *Panel = qobject_cast<TGradientPanel *>(Widget)) {
            Restyle(Panel, Name);
        } else if (auto *Label = qobject_cast<TCustomZYQLabel *>(Widget);
                   Label && Name == QLatin1String("lblDialogStatus")) {
            Label->SetFontColor(16777215);
            // The main window's size plus two, plain, and no longer following the system font.
            QFont Font = Label->font();
            // Example: a 9-point main font gives an 11-point status label.
            Font.setPointSize(MainFont.pointSize() + 2);
            Font.setBold(false);
            Font.setItalic(false);
            Font.setUnderline(false);
            Font.setStrikeOut(false);
            Label->setFont(Font);
            Label->update();
        }
    }
}

// Prefers the pager styler registered with the data module and falls back to the main window's
// own. Unlike TabBackgroundColor, which gives clNone while unstyled, this answers the csDefault
// tab background.
TColor MainPagerTabBackground()
{
    const TOfficePagerStyler *Pager = dmData && dmData->Styler() ? dmData->Styler()->MainPagerStyler() : nullptr;
    if (!Pager && FormMain)
        Pager = FormMain->AdvOfficePagerOfficeStyler1;
    return Pager && Pager->Styled() ? Pager->TabBackgroundColor() : CStyleTabBackground;
}
