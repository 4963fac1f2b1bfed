/*
 * Fills a document reader from one of two sources. Binary files go through the compound file's
 * summary-information stream into a property set, whose strings, integers and file times become
 * part texts and dates. Zip packages are searched for their core, application and OpenDocument
 * parts, whose elements and attributes are taken as text. Each load starts with Reset and ends
 * with UpdateHasTagInfo, and every date is kept both as a TDateTime field and as a formatted part
 * text. The unit only registers texts and keeps no lock.
 */
#include "QEM.RTL.Meta.Document.h"

#include "NativeNames.h"

#include "CompoundFile.h"
#include "PropertySet.h"
#include "QEM.RTL.TextEncoding.h"
#include "QEM.RTL.Translation.h"
#include "ZipArchive.h"
#include "private/DocumentPackageText.h"

#include <QFileInfo>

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

// Summary-information property identifiers.
enum : uint32_t {
    PIDSI_TITLE = 2,
    PIDSI_SUBJECT = 3,
    PIDSI_AUTHOR = 4,
    PIDSI_KEYWORDS = 5,
    PIDSI_COMMENTS = 6,
    PIDSI_TEMPLATE = 7,
    PIDSI_LASTAUTHOR = 8,
    PIDSI_REVNUMBER = 9,
    PIDSI_LASTPRINTED = 11,
    PIDSI_CREATE_DTM = 12,
    PIDSI_LASTSAVE_DTM = 13,
    PIDSI_PAGECOUNT = 14,
    PIDSI_WORDCOUNT = 15,
    PIDSI_CHARCOUNT = 16,
    PIDSI_APPNAME = 18
};
// The identifiers asked for; a set holding none of them gives no values.
constexpr uint32_t CFirstPid = 2;
// LoadFromSummaryInformation tests every identifier from CFirstPid to CLastPid inclusive. A set
// holding only identifiers in that range that are not mapped below therefore still passes the
// check.
constexpr uint32_t CLastPid = 19;

// The stream name starts with the control character 0x05, as the summary-information stream is
// named in compound files.
const QString CSummaryInformation = QStringLiteral("\005SummaryInformation");

// File times: 100-nanosecond intervals from 1 January 1601 (UTC), 109205 days before 30 December 1899.
constexpr int64_t CFileTimeDayOffset = 109205;
constexpr uint64_t CFileTimeTicksPerMSec = 10000;
// The last file time of 31 December 9999.
constexpr uint64_t CMaxFileTime = 2650467743999999999ull;

// Only 8-bit strings count, decoded by the code page the set declares.
QString PropertyText(const TPropertySet &ASet, uint32_t AId)
{
    const TPropertyValue Value = ASet.Value(AId);
    if (Value.Type != ptString8)
        return QString();
    QString Text;
    // For UTF-16 the byte count is halved, so an odd last byte is dropped. Any code page other
    // than UTF-8 and UTF-16 is decoded as Windows-1252.
    if (ASet.CodePage() == CCodePageUtf8)
        Text = QString::fromUtf8(Value.Bytes);
    else if (ASet.CodePage() == CCodePageUtf16)
        Text = QString::fromUtf16(reinterpret_cast<const char16_t *>(Value.Bytes.constData()), Value.Bytes.size() / 2);
    else
        Text = DecodeWindows1252(Value.Bytes);
    return TMetaBase::TrimBlanks(Text);
}

// An integer's decimal text; "0" for an absent one.
QString PropertyNumber(const TPropertySet &ASet, uint32_t AId)
{
    const TPropertyValue Value = ASet.Value(AId);
    // A missing property and one of another type both give "0", so this text is never empty.
    return QString::number(Value.Type == ptInteger ? Value.Integer : 0);
}

// A file time as local date-time; the no-date value when it lies beyond the calendar.
TDateTime FileTimeToLocal(uint64_t AFileTime)
{
    // The limit is checked before dividing, so the day count stays inside the calendar
    // ComposeDateTime takes.
    if (AFileTime > CMaxFileTime)
        return NoDateTime;
    // Ticks become milliseconds, then a day number shifted by the 1601 offset plus the
    // milliseconds of that day. One day of ticks, 864000000000, gives 86400000 ms, which is day 1
    // - 109205 = -109204 at time 0. That is 2 January 1601 UTC, before conversion to local time.
    const uint64_t MSecs = AFileTime / CFileTimeTicksPerMSec;
    const TDateTime Utc =
        ComposeDateTime(int64_t(MSecs / MSecsPerDay) - CFileTimeDayOffset, int32_t(MSecs % MSecsPerDay));
    return UtcToLocalDateTime(Utc);
}

QString DateText(TDateTime ADate)
{
    // The no-date value gives the empty text, not a formatted placeholder.
    return IsNoDateTime(ADate) ? QString() : FormatDateTime(QStringLiteral("c"), ADate);
}

// A zip part as text: UTF-8, a byte-order mark skipped.
QString PartText(const QByteArray &ABytes)
{
    // EF BB BF is the UTF-8 byte-order mark. Dropping it keeps the mark out of the text of the
    // first element.
    return QString::fromUtf8(ABytes.startsWith("\xEF\xBB\xBF") ? ABytes.mid(3) : ABytes);
}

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
    if (!IsNativeFile(AFileName))
        return;
    // Not a compound file, no summary information, or a stream that breaks off: no values.
    const TCompoundEntry Stream = OpenCompoundFile(AFileName).ChildByName(CSummaryInformation);
    QByteArray Bytes;
    if (Stream.ReadAll(Bytes, CMaxPartSize))
        LoadFromSummaryInformation(Bytes);
}

void TDocumentInfo::LoadFromSummaryInformation(const QByteArray &AStream)
{
    // Reset is repeated because this method is also called directly. A failed parse leaves every
    // part empty and HasTagInfo false.
    Reset();
    TPropertySet Set;
    if (!Set.Parse(AStream, CFormatIdSummaryInformation))
        return;
    bool Any = false;
    for (uint32_t Id = CFirstPid; Id <= CLastPid && !Any; ++Id)
        Any = Set.Contains(Id);
    if (!Any)
        return;

    const std::pair<uint32_t, TDocumentPart> Texts[] = {{PIDSI_TITLE, docTitle},
                                                        {PIDSI_SUBJECT, docSubject},
                                                        {PIDSI_AUTHOR, docAuthor},
                                                        {PIDSI_KEYWORDS, docKeywords},
                                                        {PIDSI_COMMENTS, docDescription},
                                                        {PIDSI_TEMPLATE, docTemplate},
                                                        {PIDSI_LASTAUTHOR, docLastModifiedBy},
                                                        {PIDSI_REVNUMBER, docRevision},
                                                        {PIDSI_APPNAME, docApplication}};
    for (const auto &[Id, Part] : Texts)
        Value(Part) = PropertyText(Set, Id);
    SetFileTime(docLastPrintedTime, FLastPrintedDate, Set.Value(PIDSI_LASTPRINTED));
    SetFileTime(docCreatedTime, FCreatedDate, Set.Value(PIDSI_CREATE_DTM));
    SetFileTime(docLastModifiedTime, FLastModifiedDate, Set.Value(PIDSI_LASTSAVE_DTM));
    Value(docPageCount) = PropertyNumber(Set, PIDSI_PAGECOUNT);
    Value(docWordCount) = PropertyNumber(Set, PIDSI_WORDCOUNT);
    Value(docCharacterCount) = PropertyNumber(Set, PIDSI_CHARCOUNT);
    // In this path the three counts are always at least "0", so HasTagInfo becomes true whenever
    // the set passed the identifier check above.
    UpdateHasTagInfo();
}

void TDocumentInfo::SetFileTime(TDocumentPart APart, TDateTime &ADate, const TPropertyValue &AValue)
{
    // Any other property type leaves both the date field and the text as Reset set them.
    if (AValue.Type != ptFileTime)
        return;
    // PartValue's clean-up later turns the "-" set here into the empty text.
    ADate = FileTimeToLocal(AValue.FileTime);
    // A stored 0 means "never" (a document not yet printed): "-", with the date of 1601.
    Value(APart) = AValue.FileTime == 0 ? QStringLiteral("-") : DateText(ADate);
}

void TDocumentInfo::LoadFromFileX(const QString &AFileName)
{
    Reset();
    if (!IsNativeFile(AFileName))
        return;
    TZipArchive Archive;
    Archive.OpenFile(AFileName);
    LoadFromPackage(Archive);
}

void TDocumentInfo::LoadFromPackage(const TZipArchive &AArchive)
{
    // Reset is repeated because this method is public. After LoadFromFileX it finds the state
    // already reset.
    Reset();
    // The parts are read in this order. When a package holds both kinds, meta.xml comes last and
    // its assignments replace those made from core.xml and app.xml.
    const std::pair<const char *, TPackagePart> Parts[] = {
        {"docProps/core.xml", ppCore}, {"docProps/app.xml", ppApp}, {"meta.xml", ppMeta}};
    for (const auto &[Name, Part] : Parts) {
        QByteArray Bytes;
        const TZipReadResult Result = AArchive.Read(QLatin1String(Name), Bytes, CMaxPartSize);
        // A damaged or encrypted part ends the read; what was found so far stays. A part that is
        // too large is passed over like a missing one.
        if (Result == zrFailed)
            break;
        if (Result == zrRead)
            ReadPackagePart(Part, PartText(Bytes));
    }
    // HasTagInfo is decided before the counts default to "0", so those defaults alone never mark a
    // package as having values.
    UpdateHasTagInfo();
    for (TDocumentPart Part : {docPageCount, docWordCount, docCharacterCount})
        if (Value(Part).isEmpty())
            Value(Part) = QStringLiteral("0");
}

void TDocumentInfo::ReadPackagePart(TPackagePart APart, const QString &AText)
{
    const auto Element = [&AText](const char *AOpening) { return PackageElementValue(AText, QLatin1String(AOpening)); };
    switch (APart) {
    case ppCore:
        Value(docTitle) = Element("<dc:title");
        Value(docSubject) = Element("<dc:subject");
        Value(docAuthor) = Element("<dc:creator");
        Value(docKeywords) = Element("<cp:keywords");
        Value(docCategory) = Element("<cp:category");
        Value(docDescription) = Element("<dc:description");
        Value(docLastModifiedBy) = Element("<cp:lastModifiedBy");
        Value(docRevision) = Element("<cp:revision");
        SetPackageDate(docLastPrintedTime, FLastPrintedDate, Element("<cp:lastPrinted"));
        SetPackageDate(docCreatedTime, FCreatedDate, Element("<dcterms:created"));
        SetPackageDate(docLastModifiedTime, FLastModifiedDate, Element("<dcterms:modified"));
        break;
    case ppApp:
        Value(docTemplate) = Element("<Template");
        Value(docPageCount) = Element("<Pages");
        Value(docWordCount) = Element("<Words");
        Value(docCharacterCount) = Element("<Characters");
        Value(docApplication) = Element("<Application");
        break;
    case ppMeta: {
        Value(docTitle) = Element("<dc:title");
        Value(docSubject) = Element("<dc:subject");
        Value(docAuthor) = Element("<meta:initial-creator");
        Value(docKeywords) = Element("<meta:keyword");
        Value(docDescription) = Element("<dc:description");
        Value(docLastModifiedBy) = Element("<dc:creator");
        Value(docRevision) = Element("<meta:editing-cycles");
        SetPackageDate(docLastPrintedTime, FLastPrintedDate, Element("<meta:print-date"));
        SetPackageDate(docCreatedTime, FCreatedDate, Element("<meta:creation-date"));
        SetPackageDate(docLastModifiedTime, FLastModifiedDate, Element("<dc:date"));
        Value(docTemplate) = Element("<Template");
        const auto Attribute = [&AText](const char *AName) {
            return PackageAttributeValue(AText, QLatin1String(AName));
        };
        // The counts are attribute values here, found by the attribute name together with its
        // '="'.
        Value(docPageCount) = Attribute("meta:page-count=\"");
        Value(docWordCount) = Attribute("meta:word-count=\"");
        Value(docCharacterCount) = Attribute("meta:non-whitespace-character-count=\"");
        // "name/version$platform ..." is shown as name/version.
        const QString Generator = Element("<meta:generator");
        // Without a "$", indexOf gives -1 and left(-1) returns the whole text; "Name/2.1$Platform"
        // gives "Name/2.1".
        Value(docApplication) = Generator.left(Generator.indexOf(u'$'));
        break;
    }
    }
}

void TDocumentInfo::SetPackageDate(TDocumentPart APart, TDateTime &ADate, const QString &AValue)
{
    // Both the field and the text are always overwritten, so a missing element clears a date that
    // an earlier part set.
    ADate = PackageDateValue(AValue);
    Value(APart) = DateText(ADate);
}

void TDocumentInfo::UpdateHasTagInfo()
{
    QString All;
    // The loop starts after docNone. All texts are joined and trimmed once, so values made only of
    // blanks give false.
    for (int Part = docNone + 1; Part < CPartCount; ++Part)
        All += FValues[std::size_t(Part)];
    FHasTagInfo = !TrimBlanks(All).isEmpty();
}

void TDocumentInfo::CopyValuesTo(TDocumentInfo &AInfo) const
{
    // The base copies the texts and HasTagInfo; the three dates belong to this class and are
    // copied here.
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
    // Only the date parts pass through GetValidDateTime, so "-" becomes empty and a formatted date
    // is rewritten before the characters are replaced.
    if (APart == docCreatedTime || APart == docLastModifiedTime || APart == docLastPrintedTime)
        Text = GetValidDateTime(Text);
    return EnsureValidChars(Text);
}

// The unit only registers its texts, so FreeDocumentInfoUnit has nothing to release.
void CreateDocumentInfoUnit() { RegisterTexts(CTexts); }

void FreeDocumentInfoUnit() {}
