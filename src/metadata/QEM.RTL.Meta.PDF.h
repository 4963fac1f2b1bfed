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

inline constexpr const char *CPdfPartNames[] = {"pdfNone",      "pdfVersion",     "pdfAuthor",          "pdfTitle",
                                                "pdfSubject",   "pdfKeywords",    "pdfCreator",         "pdfProducer",
                                                "pdfPageCount", "pdfCreatedTime", "pdfLastModifiedTime"};
static_assert(std::size(CPdfPartNames) == pdfLastModifiedTime + 1);

class TPDFInfo : public TMetaReader<TPDFPart, CPdfPartNames> {
public:
    void Reset() override;
    void LoadFromFile(const QString &AFileName);
    void CopyValuesTo(TPDFInfo &AInfo) const;

    const QString &Version() const { return Value(pdfVersion); }
    const QString &Author() const { return Value(pdfAuthor); }
    const QString &Title() const { return Value(pdfTitle); }
    const QString &Subject() const { return Value(pdfSubject); }
    const QString &Keywords() const { return Value(pdfKeywords); }
    const QString &Creator() const { return Value(pdfCreator); }
    const QString &Producer() const { return Value(pdfProducer); }
    const QString &PageCount() const { return Value(pdfPageCount); }
    const QString &CreatedTime() const { return Value(pdfCreatedTime); }
    const QString &LastModifiedTime() const { return Value(pdfLastModifiedTime); }
    TDateTime CreatedDate() const { return FCreatedDate; }
    TDateTime LastModifiedDate() const { return FLastModifiedDate; }

protected:
    QString PartValue(int APart, bool AEnsureValidChars) const override;

    TDateTime FCreatedDate = NoDateTime;
    TDateTime FLastModifiedDate = NoDateTime;
};

// The date-time a PDF date text stands for ("D:20200115103000+01'00'"), in local time; the no-date
// value when the text holds no valid date. A date without a zone is taken as local time as written.
TDateTime PdfDateToDateTime(const QString &AText);

// Serialises the reads of PDF files across threads.
std::mutex &PdfInfoLock();

// Unit start-up and shut-down (global start-up table).
void CreatePDFInfoUnit();
void FreePDFInfoUnit();
