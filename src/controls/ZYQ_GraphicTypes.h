#pragma once

// The style objects of the owner-drawn controls: borders, gradients and their per-state sets, and the
// text alignments. Forms set them property by property (`Border().SetColor(...)`), so their names and
// defaults are those every form builder relies on.
//
// Copy rules (callers can observe them):
// - every writer stores the value and calls OnChange only when the value really changes;
// - TGradient::Assign copies silently; TBorder::Assign goes through the writers (one OnChange per
//   changed value) and copies the hover effect as it stands;
// - TGradients/TBorders::Assign assign their three members by those rules;
// - copy construction gives a detached value (no OnChange); plain assignment is not offered, use Assign.

#include <QColor>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>

// A colour as the forms and profiles store it: 0x00BBGGRR.
using TColor = int32_t;

QColor ColorToQColor(TColor AColor);
TColor QColorToColor(const QColor &AColor);

using TNotifyEvent = std::function<void()>;

// A set of the values of an unscoped enumeration whose values are small ordinals (0 … 31).
template <typename E> class TSmallSet {
    static_assert(std::is_enum_v<E>);

public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<E> AValues)
    {
        for (E V : AValues)
            Include(V);
    }
    constexpr bool Contains(E AValue) const { return (FBits & Bit(AValue)) != 0; }
    constexpr void Include(E AValue) { FBits |= Bit(AValue); }
    constexpr void Exclude(E AValue) { FBits &= ~Bit(AValue); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TSmallSet &) const = default;

private:
    static constexpr uint32_t Bit(E AValue) { return uint32_t(1) << int(AValue); }
    uint32_t FBits = 0;
};

// A rectangle as the drawing routines take it: Right and Bottom lie just outside (a 10-pixel-wide
// rectangle from 0 has Right 10).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect &) const = default;
};

// Kept and copied with its border; nothing draws it.
class THoverEffect {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) { FEnabled = AValue; }
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue) { FColor = AValue; }
    TColor SavedColor() const { return FSavedColor; }
    void SetSavedColor(TColor AValue) { FSavedColor = AValue; }

    void Assign(const THoverEffect &ASource);

private:
    bool FEnabled = false;
    TColor FColor = 11632444;
    TColor FSavedColor = 0;
};

class TBorder {
public:
    enum TEnabledLine { elLeft, elTop, elRight, elBottom };
    using TEnabledLines = TSmallSet<TEnabledLine>;
    enum TLineStyle { lsDotted, lsSolid };

    TBorder() = default;
    TBorder(const TBorder &ASource);
    TBorder &operator=(const TBorder &) = delete;

    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    bool Rounded() const { return FRounded; }
    void SetRounded(bool AValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    // Narrows the area inside the border (GetClientRect); the drawn line stays one pixel wide.
    int Width() const { return FWidth; }
    void SetWidth(int AValue);
    // Below 100 each enabled side is a centred segment of that share of its length, without corners.
    int LengthInPercent() const { return FLengthInPercent; }
    void SetLengthInPercent(int AValue);
    TEnabledLines EnabledLines() const { return FEnabledLines; }
    void SetEnabledLines(TEnabledLines AValue);
    TLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TLineStyle AValue);
    const THoverEffect &HoverEffect() const { return FHoverEffect; }
    // Copies the given effect and always raises OnChange.
    void SetHoverEffect(const THoverEffect &AValue);

    TNotifyEvent OnChange;

    void Assign(const TBorder &ASource);
    // The area inside the border, taken from the origin as for a client rectangle.
    TRect GetClientRect(const TRect &ARect) const;

private:
    void Changed();

    TColor FColor = 14474460;
    bool FRounded = true;
    bool FEnabled = true;
    int FWidth = 1;
    int FLengthInPercent = 100;
    TEnabledLines FEnabledLines{elLeft, elTop, elRight, elBottom};
    TLineStyle FLineStyle = lsSolid;
    THoverEffect FHoverEffect;
};

class TGradient {
public:
    TGradient() = default;
    TGradient(const TGradient &ASource);
    TGradient &operator=(const TGradient &) = delete;

    TColor StartColor() const { return FStartColor; }
    void SetStartColor(TColor AValue);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor AValue);
    // The share of the area, measured from its top, that the colour run covers; the rest is EndColor.
    int HeightPerc() const { return FHeightPerc; }
    void SetHeightPerc(int AValue);
    // The colour run at once: start colour, end colour and height share, set in that order.
    void SetRun(TColor AStart, TColor AEnd, int AHeightPerc);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    // Stored only; nothing draws it.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int AValue);

    TNotifyEvent OnChange;

    // Copies the five values without raising OnChange.
    void Assign(const TGradient &ASource);

private:
    void Changed();

    TColor FStartColor = 0xFFFFFF;
    TColor FEndColor = 15780518;
    int FHeightPerc = 25;
    bool FEnabled = false;
    int FBorderWidth = 0;
};

// Active (pointer over), Inactive and Down (pressed) gradients; members start enabled.
class TGradients {
public:
    TGradients();
    TGradients(const TGradients &ASource);
    TGradients &operator=(const TGradients &) = delete;

    TGradient &Active() { return FActive; }
    const TGradient &Active() const { return FActive; }
    void SetActive(const TGradient &AValue);
    TGradient &Inactive() { return FInactive; }
    const TGradient &Inactive() const { return FInactive; }
    void SetInactive(const TGradient &AValue);
    TGradient &Down() { return FDown; }
    const TGradient &Down() const { return FDown; }
    void SetDown(const TGradient &AValue);

    // Raised by a change of any member and by every member write.
    TNotifyEvent OnChange;

    void Assign(const TGradients &ASource);

private:
    void Bind();
    void Changed();

    TGradient FActive;
    TGradient FInactive;
    TGradient FDown;
};

class TBorders {
public:
    TBorders();
    TBorders(const TBorders &ASource);
    TBorders &operator=(const TBorders &) = delete;

    TBorder &Active() { return FActive; }
    const TBorder &Active() const { return FActive; }
    void SetActive(const TBorder &AValue);
    TBorder &Inactive() { return FInactive; }
    const TBorder &Inactive() const { return FInactive; }
    void SetInactive(const TBorder &AValue);
    TBorder &Down() { return FDown; }
    const TBorder &Down() const { return FDown; }
    void SetDown(const TBorder &AValue);

    TNotifyEvent OnChange;

    void Assign(const TBorders &ASource);

private:
    void Bind();
    void Changed();

    TBorder FActive;
    TBorder FInactive;
    TBorder FDown;
};

// Text placement of the labels.
enum THAlignment { haLeft, haCenter, haRight };
enum TVAlignment { vaTop, vaCenter, vaBottom };
