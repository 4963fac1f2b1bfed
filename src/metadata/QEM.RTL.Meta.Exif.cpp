#include "QEM.RTL.Meta.Exif.h"

#include "QEM.RTL.Translation.h"

namespace {

TMetaReaderUnit GUnit;

struct TCodeText {
    int Code;
    const char *Text;
};

constexpr TCodeText CFlashModes[] = {
    {0, "Ohne Blitzlicht"},
    {1, "Blitzlicht"},
    {5, "Blitz, ohne Stroboskop"},
    {7, "Blitz, mit Stroboskop"},
    {9, "Blitz, obligatorisch"},
    {13, "Blitz, obligatorisch, kein Stroboskop"},
    {15, "Blitz, obligatorisch, Stroboskop"},
    {16, "Kein Blitz, obligatorisch"},
    {24, "Kein Blitz, automatisch"},
    {25, "Blitz, automatisch"},
    {29, "Blitz, automatisch, kein Stroboskop"},
    {31, "Blitz, automatisch, Stroboskop"},
    {32, "Keine Blitzfunktion"},
    {65, "Blitz, Rote-Augen-Reduzierung"},
    {69, "Blitz, Rote-Augen-Reduzierung, kein Stroboskop"},
    {71, "Blitz, Rote-Augen-Reduzierung, Stroboskop"},
    {73, "Blitz, obligatorisch, Rote-Augen-Reduzierung"},
    {77, "Blitz, obligatorisch, Rote-Augen-Reduzierung, kein Stroboskop"},
    {79, "Blitz, obligatorisch, Rote-Augen-Reduzierung, Stroboskop"},
    {89, "Blitz, automatisch, Rote-Augen-Reduzierung"},
    {93, "Blitz, automatisch, kein Stroboskop, Rote-Augen-Reduzierung"},
    {95, "Blitz, automatisch, Stroboskop, Rote-Augen-Reduzierung"},
};

constexpr TCodeText CMeteringModes[] = {
    {0, "Unbekannt"}, {1, "Integral"}, {2, "Mittenbetont"}, {3, "Einpunkt"},
    {4, "Mehrpunkt"}, {5, "Mehrfeld"}, {6, "Teilbereich"},  {255, "Sonstig"},
};

constexpr const char *COtherTexts[] = {"Blitz verwendet", "Blitz nicht verwendet", "Urheberrecht"};

template <std::size_t N> const char *FindCode(const TCodeText (&ATable)[N], int ACode)
{
    for (const TCodeText &Entry : ATable)
        if (Entry.Code == ACode)
            return Entry.Text;
    return nullptr;
}

} // namespace

TExifInfo::TExifInfo() { TExifInfo::Reset(); }

void TExifInfo::Reset()
{
    TMetaReader::Reset();
    Value(epMeteringMode) = MetaText("Unbekannt");
    Value(epXPRating) = QStringLiteral("0");
    FFlashFired = false;
    FWidth = 0;
    FHeight = 0;
    FDateInfo = NoDateTime;
    FHasDateInfo = false;
}

void TExifInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

QString TExifInfo::FlashFiredAsString() const
{
    return MetaText(FFlashFired ? "Blitz verwendet" : "Blitz nicht verwendet");
}

void TExifInfo::CopyValuesTo(TExifInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FFlashFired = FFlashFired;
    AInfo.FWidth = FWidth;
    AInfo.FHeight = FHeight;
    AInfo.FDateInfo = FDateInfo;
    AInfo.FHasDateInfo = FHasDateInfo;
}

QString TExifInfo::GetValue(TExifPart APart) const
{
    return APart == epFlashFired ? FlashFiredAsString() : TMetaReader::GetValue(APart);
}

QString TExifInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    QString Text = GetValue(static_cast<TExifPart>(APart));
    if (!AEnsureValidChars)
        return Text;
    if (APart == epApertureValue)
        Text.remove(u'/');
    return EnsureValidChars(Text);
}

std::mutex &ExifInfoLock() { return GUnit.Lock(); }

void CreateExifInfoUnit()
{
    GUnit.Create();
    for (const TCodeText &Entry : CMeteringModes)
        LanguageManager->Add(QString::fromUtf8(Entry.Text));
    RegisterTexts(COtherTexts);
    for (const TCodeText &Entry : CFlashModes)
        LanguageManager->Add(QString::fromUtf8(Entry.Text));
}

void FreeExifInfoUnit() { GUnit.Free(); }

QString ExifFlashModeText(int ACode)
{
    const char *Text = FindCode(CFlashModes, ACode);
    return Text ? MetaText(Text) : QString();
}

bool ExifFlashFired(int ACode) { return ACode != 0 && ACode != 16 && ACode != 24 && ACode != 32; }

QString ExifMeteringModeText(int ACode)
{
    const char *Text = FindCode(CMeteringModes, ACode);
    return MetaText(Text ? Text : "Unbekannt");
}
