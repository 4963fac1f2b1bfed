#include "ZyqPaneledEdit.h"

#include "QEM.RTL.App.Dpi.h"
#include "uVclAlignLayout.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

TPaneledEdit::TPaneledEdit(QWidget *AParent) : TGradientPanel(AParent)
{
    Gradient().SetEnabled(false);
    SetUseParentColor(false);
    SetInitialBgColor(0xFFFFFF);
    Border().SetEnabled(false);
    Border().SetRounded(false);
    setCursor(Qt::IBeamCursor);
    FEdit = new TBasicEdit(this);
    // Placed by this panel, not by the align layout.
    SetAlign(FEdit, alCustom);
    FEdit->installEventFilter(this);
    AdjustEditHeight();
    PlaceEdit();
}

TPaneledEdit::~TPaneledEdit() { FEdit->removeEventFilter(this); }

void TPaneledEdit::FocusEdit()
{
    if (FEdit->isEnabled() && FEdit->isVisible() && FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::MouseFocusReason);
    FEdit->setCursorPosition(int(FEdit->text().size()));
}

void TPaneledEdit::AdjustEditHeight()
{
    // The line's height without the space above the capitals the font keeps, as the design measures it;
    // on a screen of more than 115 pixels per inch that is less than the line, and the edit would cut
    // the letters that reach below it, so it is never less than the font's ascent and descent.
    const QFontMetrics Metrics(FEdit->font());
    const int InternalLeading = Metrics.ascent() + Metrics.descent() - QFontInfo(FEdit->font()).pixelSize();
    const double Height =
        double(Metrics.ascent() + std::max(InternalLeading, Metrics.descent())) * 115 / PixelsPerInch();
    FEdit->resize(FEdit->width(), std::max(int(std::nearbyint(Height)), Metrics.ascent() + Metrics.descent()));
}

void TPaneledEdit::PlaceEdit()
{
    const int Top = (height() - FEdit->height() + 1) / 2;
    FEdit->setGeometry(0, std::max(0, Top), width(), FEdit->height());
}

void TPaneledEdit::resizeEvent(QResizeEvent *AEvent)
{
    TGradientPanel::resizeEvent(AEvent);
    PlaceEdit();
}

void TPaneledEdit::mousePressEvent(QMouseEvent *AEvent)
{
    TGradientPanel::mousePressEvent(AEvent);
    FocusEdit();
}

bool TPaneledEdit::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FEdit && AEvent->type() == QEvent::FontChange) {
        AdjustEditHeight();
        PlaceEdit();
    }
    return TGradientPanel::eventFilter(AWatched, AEvent);
}
