#pragma once

// The document information and the page count of a PDF file.

#include "QEM.RTL.Meta.Base.h"
#include "QEM.RTL.Meta.Date.h"

#include <mutex>

enum TPDFPart {
    pdfNone,
    pdfVersion,
    pdfAuthor,
    pdfTitle,
    pdfSubject,
    pdfKeywords,
    pdfCreator,
    pdfProducer,
    pdfPageCount,
    pdfCreatedTime,
    pdfLastModifiedTime
};

class TPDFInfo : public TMetaBase {
public:
    TPDFInfo();

    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void CopyValuesTo(TPDFInfo &AInfo) const;

    static QString GetEnumName(TPDFPart APart);
    static TPDFPart GetEnumValue(const QString &AName, TPDFPart ADefault);
    static bool IsEnumName(const QString &AName);
    // The value a part names (the template value without clean-up).
    QString GetValue(TPDFPart APart) const;

    const QString &Version() const { return FVersion; }
    const QString &Author() const { return FAuthor; }
    const QString &Title() const { return FTitle; }
    const QString &Subject() const { return FSubject; }
    const QString &Keywords() const { return FKeywords; }
    const QString &Creator() const { return FCreator; }
    const QString &Producer() const { return FProducer; }
    const QString &PageCount() const { return FPageCount; }
    const QString &CreatedTime() const { return FCreatedTime; }
    const QString &LastModifiedTime() const { return FLastModifiedTime; }
    TDateTime CreatedDate() const { return FCreatedDate; }
    TDateTime LastModifiedDate() const { return FLastModifiedDate; }

protected:
    const char *const *PartNames(int &ACount) const override;
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    QString FVersion;
    QString FAuthor;
    QString FTitle;
    QString FSubject;
    QString FKeywords;
    QString FCreator;
    QString FProducer;
    QString FPageCount;
    QString FCreatedTime;
    QString FLastModifiedTime;
    TDateTime FCreatedDate = NoDateTime;
    TDateTime FLastModifiedDate = NoDateTime;
};

// Serialises the reads of PDF files across threads.
std::mutex &PdfInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreatePDFInfoUnit();
void FreePDFInfoUnit();
