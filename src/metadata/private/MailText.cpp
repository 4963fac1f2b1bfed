#include "MailText.h"

#include "QEM.RTL.TextEncoding.h"

#include <array>

char Windows1252Byte(QChar AChar)
{
    // The code page's upper half differs from Latin-1 only in 0x80 to 0x9F.
    static const std::array<char16_t, 32> CHigh = [] {
        std::array<char16_t, 32> Chars{};
        QByteArray Bytes;
        for (int B = 0x80; B < 0xA0; ++B)
            Bytes.append(char(B));
        const QString Text = DecodeWindows1252(Bytes);
        for (int I = 0; I < 32; ++I)
            Chars[std::size_t(I)] = Text.at(I).unicode();
        return Chars;
    }();
    const char16_t U = AChar.unicode();
    if (U < 0x80 || (U >= 0xA0 && U <= 0xFF))
        return char(U);
    for (std::size_t I = 0; I < CHigh.size(); ++I)
        if (CHigh[I] == U)
            return char(0x80 + I);
    return '?';
}

QByteArray EncodeWindows1252(QStringView AText)
{
    QByteArray Bytes;
    Bytes.reserve(AText.size());
    for (QChar C : AText)
        Bytes.append(Windows1252Byte(C));
    return Bytes;
}

namespace {

int HexValue(QChar AChar)
{
    const char16_t U = AChar.unicode();
    if (U >= u'0' && U <= u'9')
        return U - u'0';
    if (U >= u'A' && U <= u'F')
        return U - u'A' + 10;
    if (U >= u'a' && U <= u'f')
        return U - u'a' + 10;
    return -1;
}

bool IsLineBreak(QChar AChar) { return AChar == u'\r' || AChar == u'\n'; }

int Base64Value(QChar AChar)
{
    const char16_t U = AChar.unicode();
    if (U >= u'A' && U <= u'Z')
        return U - u'A';
    if (U >= u'a' && U <= u'z')
        return U - u'a' + 26;
    if (U >= u'0' && U <= u'9')
        return U - u'0' + 52;
    if (U == u'+')
        return 62;
    if (U == u'/')
        return 63;
    // Characters outside the alphabet count as zero bits.
    return 0;
}

} // namespace

QByteArray DecodeQuotedPrintable(QStringView AText, bool AUnderscoreIsBlank)
{
    qsizetype End = AText.size();
    while (End > 0 && (AText.at(End - 1) == u' ' || AText.at(End - 1) == u'\t'))
        --End;
    QByteArray Bytes;
    Bytes.reserve(End);
    qsizetype I = 0;
    while (I < End) {
        const QChar C = AText.at(I);
        if (C != u'=') {
            if (AUnderscoreIsBlank && C == u'_')
                Bytes.append(' ');
            else
                Bytes.append(Windows1252Byte(C));
            ++I;
            continue;
        }
        ++I;
        int Value = I < End ? HexValue(AText.at(I)) : -1;
        if (Value < 0) {
            // A soft line break.
            for (int Dropped = 0; Dropped < 2 && I < End && IsLineBreak(AText.at(I)); ++Dropped)
                ++I;
            continue;
        }
        ++I;
        if (I < End && HexValue(AText.at(I)) >= 0)
            Value = Value * 16 + HexValue(AText.at(I++));
        if (Value == 0x20 && I < End && IsLineBreak(AText.at(I))) {
            Bytes.append(" \r\n");
            for (int Dropped = 0; Dropped < 2 && I < End && IsLineBreak(AText.at(I)); ++Dropped)
                ++I;
            continue;
        }
        Bytes.append(char(Value));
    }
    return Bytes;
}

QByteArray DecodeBase64(QStringView AText)
{
    QString Text;
    Text.reserve(AText.size());
    for (QChar C : AText)
        if (!IsLineBreak(C))
            Text.append(C);
    QByteArray Bytes;
    Bytes.reserve(Text.size() / 4 * 3);
    for (qsizetype I = 0; I + 4 <= Text.size(); I += 4) {
        if (Text.at(I) == u'=')
            continue;
        const uint32_t Group = (uint32_t(Base64Value(Text.at(I))) << 18) |
                               (uint32_t(Base64Value(Text.at(I + 1))) << 12) |
                               (uint32_t(Base64Value(Text.at(I + 2))) << 6) | uint32_t(Base64Value(Text.at(I + 3)));
        Bytes.append(char(Group >> 16));
        if (Text.at(I + 2) == u'=')
            continue;
        Bytes.append(char((Group >> 8) & 0xFF));
        if (Text.at(I + 3) == u'=')
            continue;
        Bytes.append(char(Group & 0xFF));
    }
    return Bytes;
}
