/*
 * Implements the report settings of each page element. Each element class's constructor sets its
 * name, German caption and display defaults. Each overridden Assign first copies the shared
 * display format and Checked through TPeInfo::Assign, then its own published properties when the
 * source has the same class. CreatePeInfo maps a TPageElement to the matching class, and
 * RegisterPeInfoTexts hands the German captions to the language manager so that Caption can
 * translate them.
 */
#include "uPeInfo.h"

#include "QEM.RTL.PublishedProperties.h"
#include "QEM.RTL.Translation.h"

namespace {

// The same German strings the constructors pass as captions, registered so the language manager
// knows them before Caption looks them up.
const char *const GPeInfoTexts[] = {"Titel",       "Spaltenkopf", "Ordnerzeilen", "Zusammenfassung",
                                    "Dateizeilen", "Kopfzeile",   "Fußzeile",     "Nummerierung"};

// Element colours (TColor, blue × 65536 + green × 256 + red).
constexpr TColor TitleFontColor = 8155237;       // 101, 112, 124
constexpr TColor GreyFontColor = 9671571;        // 147, 147, 147
constexpr TColor ColumnHeaderBgColor = 15394529; // 225, 230, 234
constexpr TColor SummaryBgColor = 16250871;      // 247, 247, 247
constexpr TColor FolderBgColor = 14807284;       // 244, 240, 225

bool SystemIsGerman() { return TLanguageManager::GetSystemLanguageType() == lngDe; }

// The values an element class publishes itself, copied from an element of the same class only: elements
// of two classes share just what every element has.
template <class T> void AssignOwnValues(T &ATarget, const TPeInfo &ASource)
{
    // dynamic_cast yields null when ASource has another class, and then nothing of the subclass is
    // copied; e.g. assigning a TFileInfo to a TFolderInfo leaves ShowFileCount unchanged.
    if (const auto *Source = dynamic_cast<const T *>(&ASource))
        AssignPublishedProperties(ATarget, *Source);
}

} // namespace

TPeInfo::TPeInfo() : FDisplay(std::make_unique<TDisplay>()) {}

TPeInfo::TPeInfo(const char *AName, const char *ACaption)
    : FDisplay(std::make_unique<TDisplay>()), FName(QString::fromUtf8(AName)), FCaption(QString::fromUtf8(ACaption))
{
}

TPeInfo::~TPeInfo() = default;

void TPeInfo::Assign(const TPeInfo &ASource)
{
    // Self-assignment returns at once, so the display is never assigned onto itself.
    if (&ASource == this)
        return;
    FDisplay->Assign(*ASource.FDisplay);
    // Name and caption are plain fields without properties, so they stay this element's own.
    AssignPublishedProperties(*this, ASource);
}

QString TPeInfo::Caption() const
{
    // Empty captions, as in the numbering and a plain element, and a missing language manager both
    // return the stored caption untranslated.
    return LanguageManager && !FCaption.isEmpty() ? LanguageManager->Get(FCaption) : FCaption;
}

void TPeInfo::SetElementDisplayDefaults(TColor AFontColor, TColor ABgColor, bool AItalic)
{
    FDisplay->Font().SetColor(AFontColor);
    // Only italic elements get a style set here; the others keep whatever style their TDisplay
    // font starts with.
    if (AItalic)
        FDisplay->Font().SetStyle({TFont::fsItalic});
    // A default TFrame replaces any frame lines before the frame colour and background are set.
    FDisplay->SetFrame(TFrame());
    FDisplay->SetFrameColor(DefaultFrameColor);
    FDisplay->SetBgColor(ABgColor);
}

TTitleInfo::TTitleInfo() : TPeInfo("Title", "Titel") { SetElementDisplayDefaults(TitleFontColor, clWhite, true); }

void TTitleInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

int32_t TTitleInfo::GetRowCount() const
{
    // E.g. the defaults (summary on, headline "Quillon Report", date on) give 3, and an empty
    // headline with the date off gives 1.
    return (FShowSummary ? 1 : 0) + (FHeadLine.isEmpty() ? 0 : 1) + (FShowDate ? 1 : 0);
}

// Has no own values and no Assign override, so TPeInfo::Assign copies all of its settings.
TColumnHeaderInfo::TColumnHeaderInfo() : TPeInfo("ColumnHeader", "Spaltenkopf")
{
    SetElementDisplayDefaults(clBlack, ColumnHeaderBgColor, false);
}

TFolderSummaryInfo::TFolderSummaryInfo() : TPeInfo("FolderSummary", "Zusammenfassung")
{
    SetElementDisplayDefaults(GreyFontColor, SummaryBgColor, true);
}

void TFolderSummaryInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

TFolderInfo::TFolderInfo() : TPeInfo("FolderInfo", "Ordnerzeilen")
{
    SetElementDisplayDefaults(clBlack, FolderBgColor, false);
}

void TFolderInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

TFileInfo::TFileInfo() : TPeInfo("FileInfo", "Dateizeilen") { SetElementDisplayDefaults(clBlack, clWhite, false); }

void TFileInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

// SystemIsGerman is read when the element is built, so a later language change in the options does
// not alter this default text.
THeaderInfo::THeaderInfo()
    : TPeInfo("Header", "Kopfzeile"),
      FHeaderText(SystemIsGerman() ? QStringLiteral("Kopfzeile") : QStringLiteral("Header"))
{
    SetElementDisplayDefaults(GreyFontColor, clWhite, false);
}

void THeaderInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

TFooterInfo::TFooterInfo()
    : TPeInfo("Footer", "Fußzeile"),
      FFooterText(SystemIsGerman() ? QStringLiteral("Fußzeile") : QStringLiteral("Footer"))
{
    SetElementDisplayDefaults(GreyFontColor, clWhite, false);
}

void TFooterInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

// Calls no SetElementDisplayDefaults, so the numbering keeps the plain TPeInfo display defaults
// along with its empty name and caption.
TNumberingInfo::TNumberingInfo() : TPeInfo("", "") {}

void TNumberingInfo::Assign(const TPeInfo &ASource)
{
    TPeInfo::Assign(ASource);
    AssignOwnValues(*this, ASource);
}

// peNone and any value outside these cases fall through to a plain TPeInfo.
std::unique_ptr<TPeInfo> CreatePeInfo(TPageElement AElement)
{
    switch (AElement) {
    case peTitle:
        return std::make_unique<TTitleInfo>();
    case peColumnHeader:
        return std::make_unique<TColumnHeaderInfo>();
    case peFolderSummary:
        return std::make_unique<TFolderSummaryInfo>();
    case peFolderInfo:
        return std::make_unique<TFolderInfo>();
    case peFileInfo:
        return std::make_unique<TFileInfo>();
    case peHeader:
        return std::make_unique<THeaderInfo>();
    case peFooter:
        return std::make_unique<TFooterInfo>();
    case peNumbering:
        return std::make_unique<TNumberingInfo>();
    case peNone:
        break;
    }
    return std::make_unique<TPeInfo>();
}

void RegisterPeInfoTexts()
{
    // LanguageManager is dereferenced without a check, so this must run after it exists.
    for (const char *Text : GPeInfoTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
}
