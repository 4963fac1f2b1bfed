#pragma once

#include <QString>

// Enumeration values are stored in files by their value names and read back ignoring case. Only
// ASCII letters fold, so no other character (such as the Kelvin sign) can stand for one of them.
inline bool SameEnumName(const QString &AText, const char *AName)
{
    qsizetype I = 0;
    for (; AName[I]; ++I) {
        if (I >= AText.size())
            return false;
        char16_t C = AText.at(I).unicode();
        char16_t N = char16_t(static_cast<unsigned char>(AName[I]));
        if (C >= u'A' && C <= u'Z')
            C = char16_t(C + 32);
        if (N >= u'A' && N <= u'Z')
            N = char16_t(N + 32);
        if (C != N)
            return false;
    }
    return I == AText.size();
}

// The index of the name that AText equals (case ignored), or -1.
inline int IndexOfEnumName(const QString &AText, const char *const *ANames, int ACount)
{
    for (int I = 0; I < ACount; ++I)
        if (SameEnumName(AText, ANames[I]))
            return I;
    return -1;
}

// The stored name of value AIndex; empty when AIndex is no value of the list.
inline QString EnumNameAt(int AIndex, const char *const *ANames, int ACount)
{
    return AIndex >= 0 && AIndex < ACount ? QString::fromLatin1(ANames[AIndex]) : QString();
}

// Sets AValue to the value AText names (case ignored); false, with AValue untouched, when it names none.
template <class E> bool EnumValueOfName(const QString &AText, const char *const *ANames, int ACount, E &AValue)
{
    const int Index = IndexOfEnumName(AText, ANames, ACount);
    if (Index < 0)
        return false;
    AValue = static_cast<E>(Index);
    return true;
}
