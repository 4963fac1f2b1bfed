/*
 * Applies the system font's family and/or size to one widget's font, as two switches say.
 * Switching either on adjusts the font at once through AdjustFontsToSystemFont; switching off
 * leaves the current font untouched.
 */
#include "ZYQ_FontOptions.h"

#include "QEM.RTL.System.h"

#include <QFont>
#include <QWidget>

TFontOptions::TFontOptions(QWidget *AControl) : FControl(AControl) {}

void TFontOptions::SetUseSystemFontName(bool AValue)
{
    FUseSystemFontName = AValue;
    if (AValue)
        AdjustFontsToSystemFont();
}

void TFontOptions::SetUseSystemFontSize(bool AValue)
{
    FUseSystemFontSize = AValue;
    if (AValue)
        AdjustFontsToSystemFont();
}

void TFontOptions::Assign(const TFontOptions &ASource)
{
    // The name switch is applied first. Each switch that is on triggers its own adjustment.
    SetUseSystemFontName(ASource.FUseSystemFontName);
    SetUseSystemFontSize(ASource.FUseSystemFontSize);
}

void TFontOptions::AdjustFontsToSystemFont()
{
    // Nothing to adjust without a control or with both switches off.
    if (!FControl || (!FUseSystemFontName && !FUseSystemFontSize))
        return;
    QFont Font = FControl->font();
    AdjustFontToSystemFont(Font, FUseSystemFontSize, FUseSystemFontName);
    // Comparing first avoids a setFont call, and the change handling that follows it, when the
    // font is already right.
    if (Font != FControl->font())
        FControl->setFont(Font);
}
