#pragma once

// The document properties of binary Office files (property sets) and of zip-package documents
// (Office Open XML, XPS, OpenDocument). Reads share nothing between files, so there is no lock.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <QByteArray>

class TZipArchive;
struct TPropertyValue;

enum TDocumentPart {
    docNone,
    docAuthor,
    docTitle,
    docSubject,
    docDescription,
    docKeywords,
    docCategory,
    docLastModifiedBy,
    docRevision,
    docTemplate,
    docCreatedTime,
    docLastModifiedTime,
    docLastPrintedTime,
    docApplication,
    docPageCount,
    docWordCount,
    docCharacterCount
};

inline constexpr const char *CDocumentPartNames[] = {
    "docNone",        "docAuthor",           "docTitle",           "docSubject",     "docDescription",
    "docKeywords",    "docCategory",         "docLastModifiedBy",  "docRevision",    "docTemplate",
    "docCreatedTime", "docLastModifiedTime", "docLastPrintedTime", "docApplication", "docPageCount",
    "docWordCount",   "docCharacterCount"};
static_assert(std::size(CDocumentPartNames) == docCharacterCount + 1);

class TDocumentInfo : public TMetaReader<TDocumentPart, CDocumentPartNames> {
public:
    void Reset() override;
    // A binary Office document: its summary-information property set.
    void LoadFromFile(const QString &AFileName);
    // A zip-package document: its core, application and OpenDocument property parts.
    void LoadFromFileX(const QString &AFileName);
    // The values of a summary-information property-set stream, as LoadFromFile reads them.
    void LoadFromSummaryInformation(const QByteArray &AStream);
    // The values of an open zip package, as LoadFromFileX reads them.
    void LoadFromPackage(const TZipArchive &AArchive);
    void CopyValuesTo(TDocumentInfo &AInfo) const;

    const QString &Author() const { return Value(docAuthor); }
    const QString &Title() const { return Value(docTitle); }
    const QString &Subject() const { return Value(docSubject); }
    const QString &Description() const { return Value(docDescription); }
    const QString &Keywords() const { return Value(docKeywords); }
    const QString &Category() const { return Value(docCategory); }
    const QString &LastModifiedBy() const { return Value(docLastModifiedBy); }
    // "1" when no revision was read.
    QString Revision() const { return Value(docRevision).isEmpty() ? QStringLiteral("1") : Value(docRevision); }
    const QString &Template() const { return Value(docTemplate); }
    const QString &CreatedTime() const { return Value(docCreatedTime); }
    const QString &LastModifiedTime() const { return Value(docLastModifiedTime); }
    const QString &LastPrintedTime() const { return Value(docLastPrintedTime); }
    const QString &Application() const { return Value(docApplication); }
    const QString &PageCount() const { return Value(docPageCount); }
    const QString &WordCount() const { return Value(docWordCount); }
    const QString &CharacterCount() const { return Value(docCharacterCount); }
    TDateTime CreatedDate() const { return FCreatedDate; }
    TDateTime LastModifiedDate() const { return FLastModifiedDate; }
    TDateTime LastPrintedDate() const { return FLastPrintedDate; }

    // Parts larger than this are not read (a zip bomb would otherwise fill the memory).
    static constexpr qint64 CMaxPartSize = 16 * 1024 * 1024;

protected:
    QString PartValue(int APart, bool AEnsureValidChars) const override;

private:
    enum TPackagePart { ppCore, ppApp, ppMeta };
    void ReadPackagePart(TPackagePart APart, const QString &AText);
    void SetFileTime(TDocumentPart APart, TDateTime &ADate, const TPropertyValue &AValue);
    void SetPackageDate(TDocumentPart APart, TDateTime &ADate, const QString &AValue);
    void UpdateHasTagInfo();

    TDateTime FCreatedDate = NoDateTime;
    TDateTime FLastModifiedDate = NoDateTime;
    TDateTime FLastPrintedDate = NoDateTime;
};

// Unit start-up and shut-down (global start-up table).
void CreateDocumentInfoUnit();
void FreeDocumentInfoUnit();
