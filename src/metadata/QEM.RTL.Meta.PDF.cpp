#include "QEM.RTL.Meta.PDF.h"

#include "QEM.RTL.Translation.h"

#include <iterator>
#include <memory>

namespace {

constexpr const char *CPartNames[] = {"pdfNone",      "pdfVersion",     "pdfAuthor",          "pdfTitle",
                                      "pdfSubject",   "pdfKeywords",    "pdfCreator",         "pdfProducer",
                                      "pdfPageCount", "pdfCreatedTime", "pdfLastModifiedTime"};
constexpr int CPartCount = static_cast<int>(std::size(CPartNames));
std::unique_ptr<std::mutex> GLock;
// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Autor",        "Titel",       "Thema",       "Schlüsselwörter", "Erstellt mit",
                                  "Erstellt von", "Erstellt am", "Geändert am", "Version",         "Seitenanzahl"};

} // namespace

TPDFInfo::TPDFInfo() { TPDFInfo::Reset(); }

void TPDFInfo::Reset()
{
    TMetaBase::Reset();
    FVersion.clear();
    FAuthor.clear();
    FTitle.clear();
    FSubject.clear();
    FKeywords.clear();
    FCreator.clear();
    FProducer.clear();
    FPageCount.clear();
    FCreatedTime.clear();
    FLastModifiedTime.clear();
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
    AInfo.FVersion = FVersion;
    AInfo.FAuthor = FAuthor;
    AInfo.FTitle = FTitle;
    AInfo.FSubject = FSubject;
    AInfo.FKeywords = FKeywords;
    AInfo.FCreator = FCreator;
    AInfo.FProducer = FProducer;
    AInfo.FPageCount = FPageCount;
    AInfo.FCreatedTime = FCreatedTime;
    AInfo.FLastModifiedTime = FLastModifiedTime;
    AInfo.FCreatedDate = FCreatedDate;
    AInfo.FLastModifiedDate = FLastModifiedDate;
    AInfo.FHasTagInfo = FHasTagInfo;
}

QString TPDFInfo::GetEnumName(TPDFPart APart) { return PartName(APart, CPartNames, CPartCount); }

TPDFPart TPDFInfo::GetEnumValue(const QString &AName, TPDFPart ADefault)
{
    return PartOfName(AName, ADefault, CPartNames, CPartCount);
}

bool TPDFInfo::IsEnumName(const QString &AName) { return PartIndex(AName, CPartNames, CPartCount) >= 0; }

QString TPDFInfo::GetValue(TPDFPart APart) const
{
    switch (APart) {
    case pdfVersion:
        return FVersion;
    case pdfAuthor:
        return FAuthor;
    case pdfTitle:
        return FTitle;
    case pdfSubject:
        return FSubject;
    case pdfKeywords:
        return FKeywords;
    case pdfCreator:
        return FCreator;
    case pdfProducer:
        return FProducer;
    case pdfPageCount:
        return FPageCount;
    case pdfCreatedTime:
        return FCreatedTime;
    case pdfLastModifiedTime:
        return FLastModifiedTime;
    case pdfNone:
        break;
    }
    return QString();
}

const char *const *TPDFInfo::PartNames(int &ACount) const
{
    ACount = CPartCount;
    return CPartNames;
}

QString TPDFInfo::PartValue(int APart, bool AEnsureValidChars) const
{
    const QString Value = GetValue(static_cast<TPDFPart>(APart));
    if (AEnsureValidChars && (APart == pdfCreatedTime || APart == pdfLastModifiedTime))
        return GetValidDateTime(Value);
    return Value;
}

std::mutex &PdfInfoLock() { return *GLock; }

void CreatePDFInfoUnit()
{
    GLock = std::make_unique<std::mutex>();
    for (const char *Text : CTexts)
        LanguageManager->Add(QString::fromUtf8(Text));
}

void FreePDFInfoUnit() { GLock.reset(); }
