#include "QEM.RTL.Meta.PDF.h"

#include "QEM.RTL.Translation.h"

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Autor",        "Titel",       "Thema",       "Schlüsselwörter", "Erstellt mit",
                                  "Erstellt von", "Erstellt am", "Geändert am", "Version",         "Seitenanzahl"};
TMetaReaderUnit GUnit(CTexts);

} // namespace

void TPDFInfo::Reset()
{
    TMetaReader::Reset();
    FCreatedDate = NoDateTime;
    FLastModifiedDate = NoDateTime;
}

void TPDFInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TPDFInfo::CopyValuesTo(TPDFInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FCreatedDate = FCreatedDate;
    AInfo.FLastModifiedDate = FLastModifiedDate;
}

QString TPDFInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    const QString Text = GetValue(static_cast<TPDFPart>(APart));
    if (AEnsureValidChars && (APart == pdfCreatedTime || APart == pdfLastModifiedTime))
        return GetValidDateTime(Text);
    return Text;
}

std::mutex &PdfInfoLock() { return GUnit.Lock(); }

void CreatePDFInfoUnit() { GUnit.Create(); }

void FreePDFInfoUnit() { GUnit.Free(); }
