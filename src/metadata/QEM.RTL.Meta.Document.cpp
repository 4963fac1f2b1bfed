#include "QEM.RTL.Meta.Document.h"

#include "CompoundFile.h"
#include "QEM.RTL.Translation.h"

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Autoren",
                                  "Titel",
                                  "Betreff",
                                  "Kommentare",
                                  "Markierungen",
                                  "Kategorie",
                                  "Zuletzt gespeichert von",
                                  "Revisionsnummer",
                                  "Vorlage",
                                  "Inhalt erstellt",
                                  "Letzte Speicherung",
                                  "Zuletzt gedruckt",
                                  "Programmname",
                                  "Seiten",
                                  "Wortanzahl",
                                  "Zeichenanzahl"};

} // namespace

void TDocumentInfo::Reset()
{
    TMetaReader::Reset();
    FCreatedDate = NoDateTime;
    FLastModifiedDate = NoDateTime;
    FLastPrintedDate = NoDateTime;
}

void TDocumentInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TDocumentInfo::LoadFromFileX(const QString &AFileName)
{
    Reset();
    Q_UNUSED(AFileName);
}

void TDocumentInfo::CopyValuesTo(TDocumentInfo &AInfo) const
{
    TMetaReader::CopyValuesTo(AInfo);
    AInfo.FCreatedDate = FCreatedDate;
    AInfo.FLastModifiedDate = FLastModifiedDate;
    AInfo.FLastPrintedDate = FLastPrintedDate;
}

QString TDocumentInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    QString Text = GetValue(static_cast<TDocumentPart>(APart));
    if (!AEnsureValidChars)
        return Text;
    if (APart == docCreatedTime || APart == docLastModifiedTime || APart == docLastPrintedTime)
        Text = GetValidDateTime(Text);
    return EnsureValidChars(Text);
}

void CreateDocumentInfoUnit()
{
    RegisterTexts(CTexts);
    InitCompoundFiles();
}

void FreeDocumentInfoUnit() {}
