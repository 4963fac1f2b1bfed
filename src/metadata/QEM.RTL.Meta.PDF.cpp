#include "QEM.RTL.Meta.PDF.h"

#include "NativeNames.h"

#include "PdfDocumentInfo.h"
#include "QEM.RTL.Translation.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Texts the unit registers for translation.
constexpr const char *CTexts[] = {"Autor",        "Titel",       "Thema",       "Schlüsselwörter", "Erstellt mit",
                                  "Erstellt von", "Erstellt am", "Geändert am", "Version",         "Seitenanzahl"};
TMetaReaderUnit GUnit(CTexts);

bool IsAsciiDigit(QChar AChar) { return AChar >= u'0' && AChar <= u'9'; }

// A written offset piece: an integer, perhaps with a sign.
bool OffsetPiece(const QString &APiece, int &AValue)
{
    bool Ok = false;
    AValue = APiece.toInt(&Ok);
    return Ok;
}

// A zone of hours alone ("+01"): one or two digits.
bool HoursOnly(const QString &APiece, int &AHours)
{
    if (APiece.isEmpty() || APiece.size() > 2 || !IsAsciiDigit(APiece.at(0)) ||
        (APiece.size() == 2 && !IsAsciiDigit(APiece.at(1))))
        return false;
    AHours = APiece.toInt();
    return true;
}

// A UTC moment outside the calendar (a zone of absurd hours) is no date.
TDateTime UtcToLocalChecked(TDateTime AUtc)
{
    const QDateTime Utc = DateTimeToQDateTime(AUtc, Qt::UTC);
    if (!Utc.isValid() || Utc.date().year() < 1 || Utc.date().year() > 9999)
        return NoDateTime;
    return UtcToLocalDateTime(AUtc);
}

// The display text of a read date: empty when there is none.
QString DateText(TDateTime ADate)
{
    return IsNoDateTime(ADate) ? QString() : FormatDateTime(QStringLiteral("c"), ADate);
}

} // namespace

TDateTime PdfDateToDateTime(const QString &AText)
{
    if (AText.isEmpty())
        return NoDateTime;
    QString Text = AText;
    Text.remove(QStringLiteral("D:"), Qt::CaseInsensitive);
    // The digits at the start become exactly fourteen: a longer run keeps its last twelve after "20"
    // (producers that wrote the year 2000 as "19100"), a shorter one is filled with zeros.
    qsizetype Run = 0;
    while (Run < Text.size() && IsAsciiDigit(Text.at(Run)))
        ++Run;
    QString Digits = Text.left(Run);
    if (Run > 14)
        Digits = QStringLiteral("20") + Digits.right(12);
    else if (Run < 14)
        Digits += QString(14 - Run, u'0');
    Text = Digits + Text.mid(Run);
    const TDateTime Written = StrToDateTimeByPatternStart(Text, QStringLiteral("yyyymmddhhnnss"));
    if (IsNoDateTime(Written))
        return NoDateTime;

    const QString Zone = TMetaBase::TrimBlanks(Text.mid(14));
    if (Zone.isEmpty())
        return Written;
    const QChar Sign = Zone.at(0);
    if (Sign == u'Z' || Sign == u'z')
        return UtcToLocalChecked(Written);
    QString Offset = Zone;
    Offset.remove(Sign, Qt::CaseInsensitive);
    QStringList Pieces;
    for (const QString &Piece : Offset.split(u'\'')) {
        const QString Trimmed = TMetaBase::TrimBlanks(Piece);
        if (!Trimmed.isEmpty())
            Pieces.append(Trimmed);
    }
    int Hours = 0;
    int Minutes = 0;
    const bool HasOffset =
        (Pieces.size() == 2 && OffsetPiece(Pieces.at(0), Hours) && OffsetPiece(Pieces.at(1), Minutes)) ||
        (Pieces.size() == 1 && HoursOnly(Pieces.at(0), Hours));
    if (!HasOffset)
        return UtcToLocalChecked(Written);
    // Written east of UTC lies ahead of it: subtract the offset to reach UTC; west of it, add it.
    const double OffsetDays = (double(Hours) * 60 + double(Minutes)) / 1440.0;
    return UtcToLocalChecked(Sign == u'-' ? Written + OffsetDays : Written - OffsetDays);
}

void TPDFInfo::Reset()
{
    TMetaReader::Reset();
    FCreatedDate = NoDateTime;
    FLastModifiedDate = NoDateTime;
}

void TPDFInfo::LoadFromFile(const QString &AFileName)
{
    Reset();
    if (!IsNativeFile(AFileName))
        return;
    const std::lock_guard Lock(PdfInfoLock());
    try {
        TPdfDocumentInfo Document;
        // A file that cannot be opened is read on: it answers empty texts and no pages.
        Document.LoadFromFile(AFileName);
        constexpr TPDFPart CTextParts[] = {pdfVersion,  pdfAuthor,  pdfTitle,   pdfSubject,
                                           pdfKeywords, pdfCreator, pdfProducer};
        for (TPDFPart Part : CTextParts)
            Value(Part) = EnsureValidChars(Document.GetInformation(TPdfInformation(Part - pdfVersion)));
        Value(pdfCreatedTime) = Document.GetInformation(piCreationDate);
        Value(pdfLastModifiedTime) = Document.GetInformation(piModificationDate);
        Value(pdfPageCount) = QString::number(Document.PageCount());

        FCreatedDate = PdfDateToDateTime(CreatedTime());
        FLastModifiedDate = PdfDateToDateTime(LastModifiedTime());
        Value(pdfCreatedTime) = DateText(FCreatedDate);
        Value(pdfLastModifiedTime) = DateText(FLastModifiedDate);

        QString All;
        for (TPDFPart Part : CTextParts)
            All += Value(Part);
        FHasTagInfo = !TrimBlanks(All + CreatedTime() + LastModifiedTime()).isEmpty();
    } catch (...) {
        // A damaged file: what was read so far stays, without HasTagInfo.
    }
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
