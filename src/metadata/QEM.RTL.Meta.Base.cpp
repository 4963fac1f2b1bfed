/*
 * Implements the behaviour all readers share: exact-name part lookup for templates, template
 * filling, text clean-up helpers and a reader unit's start-up. GetTaggedStr asks GetTagValue and
 * IsNoneTag about each piece, and both go through the subclass's PartNames and PartValue, so a
 * reader only supplies its name table and its values.
 */
#include "QEM.RTL.Meta.Base.h"

#include "QEM.RTL.EnumNames.h"
#include "QEM.RTL.Meta.Date.h"
#include "QEM.RTL.Translation.h"

#include <QStringList>

namespace {

// The match is case-sensitive, unlike PartIndex, so a template piece "doctitle" or " docTitle"
// stays literal text.
int ExactPartIndex(const QString &AName, const char *const *ANames, int ACount)
{
    for (int I = 0; I < ACount; ++I)
        if (AName == QLatin1String(ANames[I]))
            return I;
    return -1;
}

} // namespace

bool TMetaBase::GetTagValue(const QString &ATagName, QString &AValue, bool AEnsureValidChars) const
{
    int Count = 0;
    const char *const *Names = PartNames(Count);
    const int Part = ExactPartIndex(ATagName, Names, Count);
    // Index 0 is the 'none' part. It counts as a known name but yields empty, so a template can
    // use it without being marked incomplete.
    AValue = Part > 0 ? PartValue(Part, AEnsureValidChars) : QString();
    return Part >= 0;
}

bool TMetaBase::IsNoneTag(const QString &ATagName) const
{
    int Count = 0;
    const char *const *Names = PartNames(Count);
    return Count > 0 && ATagName == QLatin1String(Names[0]);
}

void TMetaBase::Reset() { FHasTagInfo = false; }

QString TMetaBase::GetTaggedStr(const QString &ATemplate, bool AEnsureValidChars) const
{
    QString Result;
    bool Incomplete = false;
    // The template "docAuthor: - :docTitle" splits into "docAuthor", " - " and "docTitle". Author
    // "A" and title "T" give "A - T"; an empty title gives the incomplete marker instead.
    for (const QString &Piece : ATemplate.split(u':')) {
        QString Value;
        if (GetTagValue(Piece, Value, AEnsureValidChars)) {
            if (!IsNoneTag(Piece) && Value.isEmpty())
                Incomplete = true;
            Result += Value;
        } else {
            Result += Piece;
        }
    }
    return Incomplete ? QStringLiteral("###IncompleteMetaData###") : Result;
}

QString TMetaBase::EnsureValidChars(const QString &AText)
{
    QString Result = AText;
    for (QChar &C : Result) {
        const char16_t U = C.unicode();
        if (U < 0x20)
            C = u'_';
        else if (U == u'"' || U == u'*' || U == u'/' || U == u':' || U == u'<' || U == u'>' || U == u'?' ||
                 U == u'\\' || U == u'|')
            C = u'-';
    }
    return Result;
}

QString TMetaBase::EnsureValidNumber(const QString &AText)
{
    qsizetype Start = 0;
    // Skips to the first digit, so "Track 07 of 12" gives "07", with the leading zero kept.
    while (Start < AText.size() && (AText.at(Start) < u'0' || AText.at(Start) > u'9'))
        ++Start;
    qsizetype End = Start;
    while (End < AText.size() && AText.at(End) >= u'0' && AText.at(End) <= u'9')
        ++End;
    return AText.mid(Start, End - Start);
}

QString TMetaBase::TrimBlanks(const QString &AText)
{
    qsizetype Start = 0;
    qsizetype End = AText.size();
    while (Start < End && AText.at(Start).unicode() <= u' ')
        ++Start;
    while (End > Start && AText.at(End - 1).unicode() <= u' ')
        --End;
    return AText.mid(Start, End - Start);
}

QString TMetaBase::GetValidDateTime(const QString &AText)
{
    if (AText == QLatin1String("-"))
        return QString();
    TDateTime Value = 0;
    if (TryStrToDateTime(AText, Value))
        return FormatDateTime(QStringLiteral("yyyy-mm-dd hh-nn-ss"), Value);
    return AText;
}

QString TMetaBase::PartName(int APart, const char *const *ANames, int ACount)
{
    return EnumNameAt(APart, ANames, ACount);
}

int TMetaBase::PartIndex(const QString &AName, const char *const *ANames, int ACount)
{
    return IndexOfEnumName(AName, ANames, ACount);
}

void TMetaReaderUnit::Create()
{
    // The lock exists only from here until Free, so Lock() may only be called between the two.
    FLock = std::make_unique<std::mutex>();
    RegisterTexts(FTexts);
}

QString MetaText(const char *AGerman) { return TranslatedText(QString::fromUtf8(AGerman)); }
