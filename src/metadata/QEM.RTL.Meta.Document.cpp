#include "QEM.RTL.Meta.Document.h"

#include "QEM.RTL.Translation.h"

#include <iterator>

namespace {

constexpr const char *CPartNames[] = {
    "docNone",        "docAuthor",           "docTitle",           "docSubject",     "docDescription",
    "docKeywords",    "docCategory",         "docLastModifiedBy",  "docRevision",    "docTemplate",
    "docCreatedTime", "docLastModifiedTime", "docLastPrintedTime", "docApplication", "docPageCount",
    "docWordCount",   "docCharacterCount"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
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

TDocumentInfo::TDocumentInfo() { TDocumentInfo::Reset(); }

void TDocumentInfo::Reset()
{
    TMetaBase::Reset();
    FAuthor.clear();
    FTitle.clear();
    FSubject.clear();
    FDescription.clear();
    FKeywords.clear();
    FCategory.clear();
    FLastModifiedBy.clear();
    FRevision.clear();
    FTemplate.clear();
    FCreatedTime.clear();
    FLastModifiedTime.clear();
    FLastPrintedTime.clear();
    FApplication.clear();
    FPageCount.clear();
    FWordCount.clear();
    FCharacterCount.clear();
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
    AInfo.FAuthor = FAuthor;
    AInfo.FTitle = FTitle;
    AInfo.FSubject = FSubject;
    AInfo.FDescription = FDescription;
    AInfo.FKeywords = FKeywords;
    AInfo.FCategory = FCategory;
    AInfo.FLastModifiedBy = FLastModifiedBy;
    AInfo.FRevision = FRevision;
    AInfo.FTemplate = FTemplate;
    AInfo.FCreatedTime = FCreatedTime;
    AInfo.FLastModifiedTime = FLastModifiedTime;
    AInfo.FLastPrintedTime = FLastPrintedTime;
    AInfo.FApplication = FApplication;
    AInfo.FPageCount = FPageCount;
    AInfo.FWordCount = FWordCount;
    AInfo.FCharacterCount = FCharacterCount;
    AInfo.FCreatedDate = FCreatedDate;
    AInfo.FLastModifiedDate = FLastModifiedDate;
    AInfo.FLastPrintedDate = FLastPrintedDate;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TDocumentInfo::GetEnumName(TDocumentPart APart) { return PartName(APart, CPartNames, CPartCount); }

TDocumentPart TDocumentInfo::GetEnumValue(const QString &AName, TDocumentPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TDocumentInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TDocumentInfo::GetValue(TDocumentPart APart) const
{
    switch (APart) {
    case docAuthor:
        return FAuthor;
    case docTitle:
        return FTitle;
    case docSubject:
        return FSubject;
    case docDescription:
        return FDescription;
    case docKeywords:
        return FKeywords;
    case docCategory:
        return FCategory;
    case docLastModifiedBy:
        return FLastModifiedBy;
    case docRevision:
        return FRevision;
    case docTemplate:
        return FTemplate;
    case docCreatedTime:
        return FCreatedTime;
    case docLastModifiedTime:
        return FLastModifiedTime;
    case docLastPrintedTime:
        return FLastPrintedTime;
    case docApplication:
        return FApplication;
    case docPageCount:
        return FPageCount;
    case docWordCount:
        return FWordCount;
    case docCharacterCount:
        return FCharacterCount;
    case docNone:
        break;
    }
    return QString();
}

const char *const *TDocumentInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TDocumentInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    QString Value = GetValue(static_cast<TDocumentPart>(APart));
    if (!AEnsureValidChars)
        return Value;
    if (APart == docCreatedTime || APart == docLastModifiedTime || APart == docLastPrintedTime)
        Value = GetValidDateTime(Value);
    return EnsureValidChars(Value);
}

void CreateDocumentInfoUnit()
{
    for (const char *Text : CTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
}

void FreeDocumentInfoUnit() {}
