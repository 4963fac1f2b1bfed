/*
 * Tests characters and texts against the TCharType classes using Qt's Unicode character
 * properties, and maps class values to and from their names through one table.
 */
#include "QEM.RTL.Strings.Lib.h"

#include "QEM.RTL.EnumNames.h"

namespace {

// Indexed by the enum value, so the names must follow the enum's order, one for each value.
const char *const GCharTypeNames[CharTypeCount] = {
    "chtDigit",       "chtAlpha", "chtLower",      "chtUpper",      "chtAlnum",      "chtPunct",
    "chtPunctExclAp", "chtSpace", "chtAlphaGroup", "chtDigitGroup", "chtAlnumGroup",
};

} // namespace

bool IsCharOfType(QChar AChar, TCharType AType)
{
    // Each group class uses its single class's test; a value outside the enum falls through to
    // false.
    switch (AType) {
    case chtDigit:
    case chtDigitGroup:
        return AChar.isDigit();
    case chtAlpha:
    case chtAlphaGroup:
        return AChar.isLetter();
    case chtLower:
        return AChar.isLower();
    case chtUpper:
        return AChar.isUpper();
    case chtAlnum:
    case chtAlnumGroup:
        return AChar.isLetter() || AChar.isDigit();
    case chtPunct:
        return AChar.isPunct();
    case chtPunctExclAp:
        return AChar.isPunct() && AChar != QLatin1Char('\'');
    case chtSpace:
        return AChar.isSpace();
    }
    return false;
}

bool ContainsCharType(const QString &AText, TCharType AType)
{
    for (const QChar C : AText)
        if (IsCharOfType(C, AType))
            return true;
    return false;
}

bool StartsWithCharType(const QString &AText, TCharType AType)
{
    return !AText.isEmpty() && IsCharOfType(AText.front(), AType);
}

bool EndsWithCharType(const QString &AText, TCharType AType)
{
    return !AText.isEmpty() && IsCharOfType(AText.back(), AType);
}

// Both directions go through the name table, so a name's place in the table is the value it stands
// for.
QString GetCharTypeName(TCharType AType) { return EnumNameAt(static_cast<int>(AType), GCharTypeNames, CharTypeCount); }

bool CharTypeFromName(const QString &AName, TCharType &AType)
{
    return EnumValueOfName(AName, GCharTypeNames, CharTypeCount, AType);
}
