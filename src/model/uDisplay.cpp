/*
 * Builds display formats that start with the system font family at 10 points, all four frame lines
 * and white backgrounds. TDisplay::Assign copies the owned font separately, then every published
 * property. TDisplayFormatter is a one-slot buffer: SetFormat fills it and CopyFormatTo applies it
 * to another display. The text forms for frame and style sets are registered once, on the first
 * TDisplay construction.
 */
#include "uDisplay.h"

#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.System.h"
#include "QEM.RTL.Translation.h"

#include <QFont>

#include <mutex>

TDisplayFormatter *DisplayFormatter = nullptr;

namespace {

// The index equals the TLine value, so this order must match the enum.
const char *const GLineNames[] = {"linLeft", "linTop", "linRight", "linBottom"};
const char *const GFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// Parallel to GFontStyleNames; these are German source texts, translated when shown.
const char *const GFontStyleCaptions[] = {"Fett", "Kursiv", "Unterstrichen", "Durchgestrichen"};

// Registered with the language manager in CreateDisplayFormatter.
const char *const GDisplayTexts[] = {
    "Design kopieren",
    "Kopiertes Design verwenden",
    "Normal",
    "Fett",
    "Kursiv",
    "Unterstrichen",
    "Durchgestrichen",
    "Rahmenlinie rechts",
    "Rahmenlinie links",
    "Rahmenlinie oben",
    "Rahmenlinie unten",
};

void RegisterDisplayTextForms()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        RegisterSetTextForm<TFrame, TLine>(GLineNames, 4);
        RegisterSetTextForm<TFont::TFontStyles, TFont::TFontStyle>(GFontStyleNames, 4);
    });
}

QString Translated(const char *AText) { return TranslatedText(QString::fromUtf8(AText)); }

} // namespace

TFont::TFont()
{
    // Only the system font's family is kept; size and colour come from the member defaults.
    QFont System;
    AssignSystemFont(System);
    FName = System.family();
}

void TFont::Assign(const TFont &ASource) { *this = ASource; }

TDisplay::TDisplay() : FFont(std::make_unique<TFont>()), FFrame(TFrame::All())
{
    RegisterDisplayTextForms();
    FFont->SetSize(10);
}

TDisplay::~TDisplay() = default;

void TDisplay::Assign(const TDisplay &ASource)
{
    if (&ASource == this)
        return;
    FFont->Assign(*ASource.FFont);
    // The font is an owned pointer and needs its own copy; the published properties cover the
    // frame and the colours.
    AssignPublishedProperties(*this, ASource);
}

QString TDisplay::FontStyleNames() const
{
    QStringList Names;
    // Style bits are tested in enum order, so the names follow that order.
    for (int I = 0; I < 4; ++I)
        if (FFont->Style().Contains(TFont::TFontStyle(I)))
            Names << Translated(GFontStyleCaptions[I]);
    return Names.isEmpty() ? Translated("Normal") : Names.join(QStringLiteral(", "));
}

TDisplayFormatter::TDisplayFormatter() : FDisplay(std::make_unique<TDisplay>()) {}

TDisplayFormatter::~TDisplayFormatter() = default;

void TDisplayFormatter::SetFormat(const TDisplay &ADisplay)
{
    FDisplay->Assign(ADisplay);
    FHasFormat = true;
}

void TDisplayFormatter::CopyFormatTo(TDisplay &ADisplay) const { ADisplay.Assign(*FDisplay); }

void CreateDisplayFormatter()
{
    for (const char *Text : GDisplayTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
    // Any earlier formatter is deleted here, and with it a buffered format.
    delete DisplayFormatter;
    DisplayFormatter = new TDisplayFormatter();
}

void FreeDisplayFormatter()
{
    delete DisplayFormatter;
    DisplayFormatter = nullptr;
}

QString GetLineName(TLine ALine)
{
    const int Index = static_cast<int>(ALine);
    // Out-of-range values give an empty name.
    return Index >= 0 && Index < 4 ? QString::fromLatin1(GLineNames[Index]) : QString();
}

QString GetFontStyleName(TFont::TFontStyle AStyle)
{
    const int Index = static_cast<int>(AStyle);
    return Index >= 0 && Index < 4 ? QString::fromLatin1(GFontStyleNames[Index]) : QString();
}
