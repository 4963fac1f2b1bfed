/*
 * Scales widgets laid out at 115 design pixels per inch to the screen's logical resolution.
 * PixelsPerInch picks that resolution: a positive override first, then the primary screen's, then
 * 96. ScaleControl walks a widget tree depth first. For each widget it scales the size limits,
 * then the geometry, then the contents margins, and then it recurses into each direct child that
 * is not a window. ScaleApplicationForms runs this over every top-level widget, so every form it
 * reaches is scaled once per call.
 */
#include "QEM.RTL.App.Dpi.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Zero or less means no override. It is atomic, so a store and a load on different threads do not
// race.
std::atomic<int> GPixelsPerInchOverride{0};

constexpr int DesignPixelsPerInch = 115;

// Searches the layout and the layouts nested in it, recursively, for an item that holds the widget
// itself.
bool LayoutHolds(const QLayout *ALayout, const QWidget *AWidget)
{
    for (int I = 0; I < ALayout->count(); ++I) {
        QLayoutItem *Item = ALayout->itemAt(I);
        if (Item->widget() == AWidget)
            return true;
        if (QLayout *Inner = Item->layout(); Inner && LayoutHolds(Inner, AWidget))
            return true;
    }
    return false;
}

// Counts as managed only when the parent's own layout, or a layout nested in it, holds the widget.
// A widget placed by hand inside a laid-out parent is not managed, so its geometry is scaled
// directly.
bool ManagedByLayout(const QWidget *AWidget)
{
    const QWidget *Parent = AWidget->parentWidget();
    return Parent && Parent->layout() && LayoutHolds(Parent->layout(), AWidget);
}

// A limit of QWIDGETSIZE_MAX (maximum) or 0 (minimum) means "no limit" and stays as it is.
int ScaleLimit(int AValue, int ANoLimit) { return AValue == ANoLimit ? AValue : ScaleValue(AValue); }

} // namespace

// Example at 144 pixels per inch: 100 * 144 / 115 = 125.2, which becomes 125. At 96 the same 100
// gives 83.5 and becomes 83.
int ScaleValue(int AValue, int APixelsPerInch)
{
    // With whole numbers an exact half cannot occur (115 is odd); nearbyint keeps the rule anyway.
    return int(std::nearbyint(double(AValue) * double(APixelsPerInch) / double(DesignPixelsPerInch)));
}

int ScaleValue(int AValue) { return ScaleValue(AValue, PixelsPerInch()); }

// The override wins whenever it is positive. The qobject_cast fails for a plain QCoreApplication
// or for no application, and then the screen is never asked and 96 applies.
int PixelsPerInch()
{
    if (const int Override = GPixelsPerInchOverride.load(); Override > 0)
        return Override;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *Screen = QGuiApplication::primaryScreen())
            return int(std::nearbyint(Screen->logicalDotsPerInchY()));
    return 96;
}

void SetPixelsPerInchOverride(int APixelsPerInch) { GPixelsPerInchOverride.store(APixelsPerInch); }

void ScaleControl(QWidget *AControl)
{
    if (!AControl)
        return;
    const bool IsWindow = AControl->isWindow();
    // The limits are scaled before the geometry, so that the clamp below compares the scaled size
    // against scaled limits rather than design-time ones.
    if (IsWindow || AControl->inherits("TZYQPanel")) {
        AControl->setMaximumWidth(ScaleLimit(AControl->maximumWidth(), QWIDGETSIZE_MAX));
        AControl->setMinimumWidth(ScaleLimit(AControl->minimumWidth(), 0));
        AControl->setMaximumHeight(ScaleLimit(AControl->maximumHeight(), QWIDGETSIZE_MAX));
        AControl->setMinimumHeight(ScaleLimit(AControl->minimumHeight(), 0));
    }
    if (!ManagedByLayout(AControl)) {
        const QRect Old = AControl->geometry();
        const int Width = std::clamp(ScaleValue(Old.width()), AControl->minimumWidth(), AControl->maximumWidth());
        const int Height = std::clamp(ScaleValue(Old.height()), AControl->minimumHeight(), AControl->maximumHeight());
        // Windows only resize and keep their position. Child widgets also move, their left and top
        // scaled by the same factor as the size.
        if (IsWindow)
            AControl->resize(Width, Height);
        else
            AControl->setGeometry(ScaleValue(Old.left()), ScaleValue(Old.top()), Width, Height);
    }
    const QMargins M = AControl->contentsMargins();
    AControl->setContentsMargins(ScaleValue(M.left()), ScaleValue(M.top()), ScaleValue(M.right()),
                                 ScaleValue(M.bottom()));
    // Only direct children are taken, because the recursive call reaches the grandchildren.
    // Children that are windows, such as dialogs parented here, are skipped.
    const auto Children = AControl->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *Child : Children)
        if (!Child->isWindow())
            ScaleControl(Child);
}

void ScaleApplicationForms()
{
    // Widgets exist only under a QApplication. Under a plain QCoreApplication, or with no
    // application, this does nothing.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const auto Windows = QApplication::topLevelWidgets();
    for (QWidget *Window : Windows)
        ScaleControl(Window);
}
