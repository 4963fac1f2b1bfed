/*
 * Pulls values out of package XML text by plain string search, without parsing. The element and
 * attribute lookups both pass what they find through DecodeXmlReferences. That function replaces
 * the five named references and numeric references that name a real code point. PackageDateValue
 * reads a fixed-width timestamp, drops any fraction of seconds and applies a zone suffix through
 * UtcToLocalDateTime.
 */
#include "DocumentPackageText.h"

#include "QEM.RTL.Meta.Date.h"

namespace {

// The longest reference name we look at ("#x10FFFF"); a "&" without a ";" soon after stays as it is,
// which also keeps a text full of "&" from being searched again and again.
constexpr qsizetype CMaxReferenceLength = 8;

// ASCII digits only, so other Unicode digits do not count.
bool IsDigit(QChar AChar) { return AChar >= u'0' && AChar <= u'9'; }

// The code point of a reference name, or 0 when it names none.
char32_t ReferencedCharacter(const QString &AName)
{
    if (AName == QLatin1String("amp"))
        return u'&';
    if (AName == QLatin1String("lt"))
        return u'<';
    if (AName == QLatin1String("gt"))
        return u'>';
    if (AName == QLatin1String("quot"))
        return u'"';
    if (AName == QLatin1String("apos"))
        return u'\'';
    if (AName.size() < 2 || AName.at(0) != u'#')
        return 0;
    // Only a lower-case "x" marks hex. In "#X26", the "X" fails the digit check and the reference
    // stays as written.
    const bool Hex = AName.at(1) == u'x';
    const QString Digits = AName.mid(Hex ? 2 : 1);
    if (Digits.isEmpty())
        return 0;
    // This check runs first, so signs or blanks that toUInt might accept cannot get through.
    for (QChar C : Digits)
        if (!(Hex ? IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F') : IsDigit(C)))
            return 0;
    bool Ok = false;
    const uint Code = Digits.toUInt(&Ok, Hex ? 16 : 10);
    // Zero, values past 0x10FFFF and surrogates name no character, so the reference stays as
    // written.
    if (!Ok || Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        return 0;
    return char32_t(Code);
}

bool TwoDigits(const QString &AText, qsizetype AAt, int &AValue)
{
    if (AAt + 2 > AText.size() || !IsDigit(AText.at(AAt)) || !IsDigit(AText.at(AAt + 1)))
        return false;
    AValue = (AText.at(AAt).unicode() - u'0') * 10 + (AText.at(AAt + 1).unicode() - u'0');
    return true;
}

} // namespace

QString PackageElementValue(const QString &AText, const QString &AOpening)
{
    const qsizetype Start = AText.indexOf(AOpening);
    if (Start < 0 || AOpening.isEmpty())
        return QString();
    // For example, "<dc:title" gives "/dc:title>".
    const QString Closing = QLatin1Char('/') + AOpening.mid(1) + QLatin1Char('>');
    const qsizetype End = AText.indexOf(Closing, Start + AOpening.size());
    if (End < 0)
        return QString();
    // For '<dc:title xml:lang="en">Report</dc:title>', the value starts after the first ">" and
    // yields "Report".
    const qsizetype ValueStart = AText.indexOf(u'>', Start);
    if (ValueStart < 0 || ValueStart >= End)
        return QString();
    // A nested element cuts the value at its "<", so only the text before it is returned.
    const qsizetype ValueEnd = AText.indexOf(u'<', ValueStart + 1);
    if (ValueEnd < 0 || ValueEnd >= End)
        return QString();
    return DecodeXmlReferences(AText.mid(ValueStart + 1, ValueEnd - ValueStart - 1));
}

QString PackageAttributeValue(const QString &AText, const QString &ANameWithQuote)
{
    const qsizetype Start = AText.indexOf(ANameWithQuote);
    if (Start < 0 || ANameWithQuote.isEmpty())
        return QString();
    const qsizetype ValueStart = Start + ANameWithQuote.size();
    // There is no escape handling, so the value ends at the very next double quote.
    const qsizetype End = AText.indexOf(u'"', ValueStart);
    if (End < 0)
        return QString();
    return DecodeXmlReferences(AText.mid(ValueStart, End - ValueStart));
}

QString DecodeXmlReferences(const QString &AText)
{
    // Without an "&", the text is returned unchanged without building a copy.
    if (!AText.contains(u'&'))
        return AText;
    QString Result;
    Result.reserve(AText.size());
    qsizetype I = 0;
    while (I < AText.size()) {
        const QChar C = AText.at(I);
        if (C == u'&') {
            const qsizetype End = AText.indexOf(u';', I + 1);
            // End > I + 1 rejects "&;". The length cap still admits "#x10FFFF", which is eight
            // characters.
            if (End > I + 1 && End - I - 1 <= CMaxReferenceLength) {
                const char32_t Code = ReferencedCharacter(AText.mid(I + 1, End - I - 1));
                if (Code) {
                    // Code points above 0xFFFF become a surrogate pair.
                    Result += QString::fromUcs4(&Code, 1);
                    I = End + 1;
                    continue;
                }
            }
        }
        Result += C;
        ++I;
    }
    return Result;
}

TDateTime PackageDateValue(const QString &AValue)
{
    const TDateTime Written = StrToDateTimeByPatternStart(AValue, QStringLiteral("yyyy-mm-ddThh:nn:ss"));
    if (IsNoDateTime(Written))
        return NoDateTime;
    // What follows the seconds: a fraction, then the zone.
    QString Rest = AValue.mid(19).trimmed();
    if (Rest.startsWith(u'.')) {
        qsizetype Digits = 1;
        while (Digits < Rest.size() && IsDigit(Rest.at(Digits)))
            ++Digits;
        // For example, ".123Z" leaves "Z". The loop starts at 1 to step over the point.
        Rest = Rest.mid(Digits);
    }
    if (Rest == QLatin1String("Z") || Rest == QLatin1String("z"))
        return UtcToLocalDateTime(Written);
    int Hours = 0;
    int Minutes = 0;
    if (Rest.size() == 6 && (Rest.at(0) == u'+' || Rest.at(0) == u'-') && TwoDigits(Rest, 1, Hours) &&
        Rest.at(3) == u':' && TwoDigits(Rest, 4, Minutes) && Hours <= 23 && Minutes <= 59) {
        // Written ahead of UTC (east) by the offset: subtract it to reach UTC; behind it, add it.
        const double Offset = (Hours * 60 + Minutes) / 1440.0;
        return UtcToLocalDateTime(Rest.at(0) == u'-' ? Written + Offset : Written - Offset);
    }
    // A suffix that is not recognised, such as "+0200" without a colon, leaves the time as
    // written.
    return Written;
}
