/*
 * Implements the colour conversions and the change-notifying style objects. Each writer goes
 * through Store, so OnChange fires only when a value really differs. TGradients and TBorders bind
 * their three members' OnChange to their own Changed, so an edit made through Active(), Inactive()
 * or Down() reaches the set's OnChange. THoverEffect is plain data copied field by field.
 */
#include "ZYQ_GraphicTypes.h"

// Unpacks 0x00BBGGRR; for example, 0x0000FF gives red 255, green 0, blue 0.
QColor ColorToQColor(TColor AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

TColor QColorToColor(const QColor &AColor)
{
    const QColor Rgb = AColor.toRgb();
    // toRgb converts colours held in other specs before packing; any alpha is dropped.
    return TColor(Rgb.red() | (Rgb.green() << 8) | (Rgb.blue() << 16));
}

// Stores AValue in AField and tells whether it changed.
template <typename T> static bool Store(T &AField, const T &AValue)
{
    // Needs operator== on T; TSmallSet and TColor both provide it.
    if (AField == AValue)
        return false;
    AField = AValue;
    return true;
}

// ---- THoverEffect

void THoverEffect::Assign(const THoverEffect &ASource)
{
    FEnabled = ASource.FEnabled;
    FColor = ASource.FColor;
    FSavedColor = ASource.FSavedColor;
}

// ---- TBorder

TBorder::TBorder(const TBorder &ASource)
    : FColor(ASource.FColor), FRounded(ASource.FRounded), FEnabled(ASource.FEnabled), FWidth(ASource.FWidth),
      FLengthInPercent(ASource.FLengthInPercent), FEnabledLines(ASource.FEnabledLines), FLineStyle(ASource.FLineStyle),
      FHoverEffect(ASource.FHoverEffect)
{
}

void TBorder::Changed()
{
    if (OnChange)
        OnChange();
}

void TBorder::SetColor(TColor AValue)
{
    // This pattern repeats in every writer: OnChange only on a real change.
    if (Store(FColor, AValue))
        Changed();
}

void TBorder::SetRounded(bool AValue)
{
    if (Store(FRounded, AValue))
        Changed();
}

void TBorder::SetEnabled(bool AValue)
{
    if (Store(FEnabled, AValue))
        Changed();
}

void TBorder::SetWidth(int AValue)
{
    if (Store(FWidth, AValue))
        Changed();
}

void TBorder::SetLengthInPercent(int AValue)
{
    if (Store(FLengthInPercent, AValue))
        Changed();
}

void TBorder::SetEnabledLines(TEnabledLines AValue)
{
    if (Store(FEnabledLines, AValue))
        Changed();
}

void TBorder::SetLineStyle(TLineStyle AValue)
{
    if (Store(FLineStyle, AValue))
        Changed();
}

// Unlike the other writers this does not compare, so OnChange fires even when the effect is the
// same.
void TBorder::SetHoverEffect(const THoverEffect &AValue)
{
    FHoverEffect.Assign(AValue);
    Changed();
}

void TBorder::Assign(const TBorder &ASource)
{
    // Guards self-assignment before any writer runs.
    if (&ASource == this)
        return;
    SetColor(ASource.FColor);
    SetRounded(ASource.FRounded);
    SetEnabled(ASource.FEnabled);
    SetWidth(ASource.FWidth);
    SetLengthInPercent(ASource.FLengthInPercent);
    SetEnabledLines(ASource.FEnabledLines);
    SetLineStyle(ASource.FLineStyle);
    // The hover effect is copied directly, so a change to it alone raises no OnChange.
    FHoverEffect.Assign(ASource.FHoverEffect);
}

// Left and Top are the border width or 0, not offsets from ARect.Left and ARect.Top. For example,
// all lines enabled, width 1 and {0,0,50,20} give {1,1,49,19}.
TRect TBorder::GetClientRect(const TRect &ARect) const
{
    if (!FEnabled)
        return ARect;
    TRect Result;
    Result.Left = FEnabledLines.Contains(elLeft) ? FWidth : 0;
    Result.Top = FEnabledLines.Contains(elTop) ? FWidth : 0;
    Result.Right = FEnabledLines.Contains(elRight) ? ARect.Right - FWidth : ARect.Right;
    Result.Bottom = FEnabledLines.Contains(elBottom) ? ARect.Bottom - FWidth : ARect.Bottom;
    return Result;
}

// ---- TGradient

TGradient::TGradient(const TGradient &ASource)
    : FStartColor(ASource.FStartColor), FEndColor(ASource.FEndColor), FHeightPerc(ASource.FHeightPerc),
      FEnabled(ASource.FEnabled), FBorderWidth(ASource.FBorderWidth)
{
}

void TGradient::Changed()
{
    if (OnChange)
        OnChange();
}

void TGradient::SetStartColor(TColor AValue)
{
    if (Store(FStartColor, AValue))
        Changed();
}

void TGradient::SetEndColor(TColor AValue)
{
    if (Store(FEndColor, AValue))
        Changed();
}

void TGradient::SetHeightPerc(int AValue)
{
    if (Store(FHeightPerc, AValue))
        Changed();
}

// Each part goes through its writer, so up to three OnChange calls follow.
void TGradient::SetRun(TColor AStart, TColor AEnd, int AHeightPerc)
{
    SetStartColor(AStart);
    SetEndColor(AEnd);
    SetHeightPerc(AHeightPerc);
}

void TGradient::SetEnabled(bool AValue)
{
    if (Store(FEnabled, AValue))
        Changed();
}

void TGradient::SetBorderWidth(int AValue)
{
    if (Store(FBorderWidth, AValue))
        Changed();
}

void TGradient::Assign(const TGradient &ASource)
{
    // Plain field copies: no OnChange, and the target keeps its own handler.
    FStartColor = ASource.FStartColor;
    FEndColor = ASource.FEndColor;
    FHeightPerc = ASource.FHeightPerc;
    FEnabled = ASource.FEnabled;
    FBorderWidth = ASource.FBorderWidth;
}

// ---- TGradients

TGradients::TGradients()
{
    // These writes happen before Bind, so they reach no set-level handler.
    FActive.SetEnabled(true);
    FInactive.SetEnabled(true);
    FDown.SetEnabled(true);
    Bind();
}

// Copied members carry no OnChange, so Bind must run again here. Otherwise member changes would
// not reach this object, and handlers would point at the source.
TGradients::TGradients(const TGradients &ASource)
    : FActive(ASource.FActive), FInactive(ASource.FInactive), FDown(ASource.FDown)
{
    Bind();
}

void TGradients::Bind()
{
    // The lambdas capture this, so the members must stay inside this object.
    FActive.OnChange = [this] { Changed(); };
    FInactive.OnChange = [this] { Changed(); };
    FDown.OnChange = [this] { Changed(); };
}

void TGradients::Changed()
{
    if (OnChange)
        OnChange();
}

void TGradients::SetActive(const TGradient &AValue)
{
    // TGradient::Assign is silent, so this single Changed is the only notification.
    FActive.Assign(AValue);
    Changed();
}

void TGradients::SetInactive(const TGradient &AValue)
{
    FInactive.Assign(AValue);
    Changed();
}

void TGradients::SetDown(const TGradient &AValue)
{
    FDown.Assign(AValue);
    Changed();
}

// Raises nothing, because TGradient::Assign is silent.
void TGradients::Assign(const TGradients &ASource)
{
    FActive.Assign(ASource.FActive);
    FInactive.Assign(ASource.FInactive);
    FDown.Assign(ASource.FDown);
}

// ---- TBorders

TBorders::TBorders() { Bind(); }

TBorders::TBorders(const TBorders &ASource)
    : FActive(ASource.FActive), FInactive(ASource.FInactive), FDown(ASource.FDown)
{
    Bind();
}

void TBorders::Bind()
{
    FActive.OnChange = [this] { Changed(); };
    FInactive.OnChange = [this] { Changed(); };
    FDown.OnChange = [this] { Changed(); };
}

void TBorders::Changed()
{
    if (OnChange)
        OnChange();
}

void TBorders::SetActive(const TBorder &AValue)
{
    // TBorder::Assign's writers may already have raised OnChange through the member binding;
    // Changed then fires once more.
    FActive.Assign(AValue);
    Changed();
}

void TBorders::SetInactive(const TBorder &AValue)
{
    FInactive.Assign(AValue);
    Changed();
}

void TBorders::SetDown(const TBorder &AValue)
{
    FDown.Assign(AValue);
    Changed();
}

// Each changed value raises OnChange once through the member bindings.
void TBorders::Assign(const TBorders &ASource)
{
    FActive.Assign(ASource.FActive);
    FInactive.Assign(ASource.FInactive);
    FDown.Assign(ASource.FDown);
}
