#pragma once

#include <QChar>
#include <QString>

// Character classes a filter criterion can test for. The group classes test the same characters as
// their single counterparts.
enum TCharType : int {
    chtDigit,
    chtAlpha,
    chtLower,
    chtUpper,
    chtAlnum,
    chtPunct,
    chtPunctExclAp,
    chtSpace,
    chtAlphaGroup,
    chtDigitGroup,
    chtAlnumGroup,
};
inline constexpr int CharTypeCount = 11;

// Whether the character belongs to the class by its Unicode category; false for any other value.
bool IsCharOfType(QChar AChar, TCharType AType);
// Some, the first or the last character of the text is of the class; false for an empty text.
bool ContainsCharType(const QString &AText, TCharType AType);
bool StartsWithCharType(const QString &AText, TCharType AType);
bool EndsWithCharType(const QString &AText, TCharType AType);

// The value name ("chtDigit", ...); empty for a value outside the type.
QString GetCharTypeName(TCharType AType);
// The value of that name, case ignored; false when the text names none.
bool CharTypeFromName(const QString &AName, TCharType &AType);
