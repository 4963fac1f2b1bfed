#pragma once

// The document properties of binary Office files (property sets) and of zip-package documents
// (Office Open XML, XPS, OpenDocument). Reads share nothing between files, so there is no lock.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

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

class TDocumentInfo : public TMetaBase {
public:
    TDocumentInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void LoadFromFileX(const QString &AFileName);
    void CopyValuesTo(TDocumentInfo &AInfo) const;

    static QString GetEnumName(TDocumentPart APart);
    static TDocumentPart GetEnumValue(const QString &AName, TDocumentPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the template value without clean-up).
    QString GetValue(TDocumentPart APart) const;

    const QString &Author() const { return FAuthor; }
    const QString &Title() const { return FTitle; }
    const QString &Subject() const { return FSubject; }
    const QString &Description() const { return FDescription; }
    const QString &Keywords() const { return FKeywords; }
    const QString &Category() const { return FCategory; }
    const QString &LastModifiedBy() const { return FLastModifiedBy; }
    // "1" when no revision was read.
    QString Revision() const { return FRevision.isEmpty() ? QStringLiteral("1") : FRevision; }
    const QString &Template() const { return FTemplate; }
    const QString &CreatedTime() const { return FCreatedTime; }
    const QString &LastModifiedTime() const { return FLastModifiedTime; }
    const QString &LastPrintedTime() const { return FLastPrintedTime; }
    const QString &Application() const { return FApplication; }
    const QString &PageCount() const { return FPageCount; }
    const QString &WordCount() const { return FWordCount; }
    const QString &CharacterCount() const { return FCharacterCount; }
    TDateTime CreatedDate() const { return FCreatedDate; }
    TDateTime LastModifiedDate() const { return FLastModifiedDate; }
    TDateTime LastPrintedDate() const { return FLastPrintedDate; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FAuthor;
    QString FTitle;
    QString FSubject;
    QString FDescription;
    QString FKeywords;
    QString FCategory;
    QString FLastModifiedBy;
    QString FRevision;
    QString FTemplate;
    QString FCreatedTime;
    QString FLastModifiedTime;
    QString FLastPrintedTime;
    QString FApplication;
    QString FPageCount;
    QString FWordCount;
    QString FCharacterCount;
    TDateTime FCreatedDate = NoDateTime;
    TDateTime FLastModifiedDate = NoDateTime;
    TDateTime FLastPrintedDate = NoDateTime;
};

// Unit start-up and shut-down (global start-up table).
void CreateDocumentInfoUnit();
void FreeDocumentInfoUnit();
