#pragma once

// The display format of a page element: font, frame lines, frame colour, background and the
// background of every second row. Colours are TColor integers (blue × 65536 + green × 256 + red).

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>

using TColor = int32_t;
inline constexpr TColor clNone = 536870911; // transparent
inline constexpr TColor clBlack = 0;
inline constexpr TColor clWhite = 16777215;
inline constexpr TColor clGray = 8421504;

// Light grey (212, 212, 212): the frame colour of every new display format.
inline constexpr TColor DefaultFrameColor = 13948116;

enum TLine : int { linLeft, linTop, linRight, linBottom };

// A set of TLine: the frame lines drawn around each cell.
class TFrame {
public:
    constexpr TFrame() = default;
    constexpr TFrame(std::initializer_list<TLine> ALines)
    {
        for (TLine L : ALines)
            Include(L);
    }
    static constexpr TFrame All() { return {linLeft, linTop, linRight, linBottom}; }

    constexpr bool Contains(TLine ALine) const { return (FBits & Bit(ALine)) != 0; }
    constexpr void Include(TLine ALine) { FBits |= Bit(ALine); }
    constexpr void Exclude(TLine ALine) { FBits &= uint8_t(~Bit(ALine)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TFrame &) const = default;

private:
    static constexpr uint8_t Bit(TLine ALine) { return uint8_t(1u << unsigned(ALine)); }
    uint8_t FBits = 0;
};

// A font as the report uses it: family name, size in points, style and colour.
class TFont {
    Q_GADGET
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(TFont::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };

    class TFontStyles {
    public:
        constexpr TFontStyles() = default;
        constexpr TFontStyles(std::initializer_list<TFontStyle> AStyles)
        {
            for (TFontStyle S : AStyles)
                Include(S);
        }
        constexpr bool Contains(TFontStyle AStyle) const { return (FBits & Bit(AStyle)) != 0; }
        constexpr void Include(TFontStyle AStyle) { FBits |= Bit(AStyle); }
        constexpr void Exclude(TFontStyle AStyle) { FBits &= uint8_t(~Bit(AStyle)); }
        constexpr bool IsEmpty() const { return FBits == 0; }
        constexpr bool operator==(const TFontStyles &) const = default;

    private:
        static constexpr uint8_t Bit(TFontStyle AStyle) { return uint8_t(1u << unsigned(AStyle)); }
        uint8_t FBits = 0;
    };

    TFont();

    // Copies every attribute.
    void Assign(const TFont &ASource);
    bool operator==(const TFont &) const = default;

    QString Name() const { return FName; }
    void SetName(const QString &AValue) { FName = AValue; }
    int Size() const { return FSize; }
    void SetSize(int AValue) { FSize = AValue; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles AValue) { FStyle = AValue; }
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue) { FColor = AValue; }

private:
    QString FName;
    int FSize = 10;
    TFontStyles FStyle;
    TColor FColor = clBlack;
};

class TDisplay {
    Q_GADGET
    Q_PROPERTY(TFrame Frame READ Frame WRITE SetFrame)
    Q_PROPERTY(int FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
    Q_PROPERTY(int AlternateBgColor READ AlternateBgColor WRITE SetAlternateBgColor)

public:
    // The system font at 10 points, all four frame lines, light grey frame, white backgrounds.
    TDisplay();
    ~TDisplay();
    TDisplay(const TDisplay &) = delete;
    TDisplay &operator=(const TDisplay &) = delete;

    void Assign(const TDisplay &ASource);

    // The owned font; writing copies the given font's attributes into it.
    TFont &Font() { return *FFont; }
    const TFont &Font() const { return *FFont; }
    void SetFont(const TFont &AValue) { FFont->Assign(AValue); }
    TFrame Frame() const { return FFrame; }
    void SetFrame(TFrame AValue) { FFrame = AValue; }
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor AValue) { FFrameColor = AValue; }
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor AValue) { FBgColor = AValue; }
    TColor AlternateBgColor() const { return FAlternateBgColor; }
    void SetAlternateBgColor(TColor AValue) { FAlternateBgColor = AValue; }

    // The translated names of the font's styles ("Fett, Kursiv"), or the translated "Normal".
    QString FontStyleNames() const;

private:
    std::unique_ptr<TFont> FFont;
    TFrame FFrame;
    TColor FBgColor = clWhite;
    TColor FFrameColor = DefaultFrameColor;
    TColor FAlternateBgColor = clWhite;
};

// A one-slot copy buffer for a display format ("Design kopieren" / "Kopiertes Design verwenden").
class TDisplayFormatter {
public:
    TDisplayFormatter();
    ~TDisplayFormatter();
    TDisplayFormatter(const TDisplayFormatter &) = delete;
    TDisplayFormatter &operator=(const TDisplayFormatter &) = delete;

    bool HasFormat() const { return FHasFormat; }
    void SetFormat(const TDisplay &ADisplay);
    void CopyFormatTo(TDisplay &ADisplay) const;

private:
    std::unique_ptr<TDisplay> FDisplay;
    bool FHasFormat = false;
};

extern TDisplayFormatter *DisplayFormatter;

// Registers the unit's texts and creates DisplayFormatter; run at start-up.
void CreateDisplayFormatter();
void FreeDisplayFormatter();

// Value names as stored: "linLeft" ..., "fsBold" ...
QString GetLineName(TLine ALine);
QString GetFontStyleName(TFont::TFontStyle AStyle);
