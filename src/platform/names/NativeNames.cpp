#include "NativeNames.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t CFirstStandIn = 0xDC80;
constexpr char16_t CLastStandIn = 0xDCFF;

// The length of the valid UTF-8 sequence at AData[0], or 0 (overlong forms, surrogates and code points
// above U+10FFFF are not valid).
int Utf8SequenceLength(const uchar *AData, qsizetype ALeft)
{
    const uchar Lead = AData[0];
    int Length = 0;
    uchar Low = 0x80, High = 0xBF; // the range of the second byte
    if (Lead < 0x80)
        return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Length = 2;
    else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0)
            Low = 0xA0;
        else if (Lead == 0xED)
            High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0)
            Low = 0x90;
        else if (Lead == 0xF4)
            High = 0x8F;
    } else
        return 0;
    if (ALeft < Length || AData[1] < Low || AData[1] > High)
        return 0;
    for (int I = 2; I < Length; ++I)
        if ((AData[I] & 0xC0) != 0x80)
            return 0;
    return Length;
}

// Where the first byte that is not valid UTF-8 stands; ASize when there is none.
qsizetype FirstInvalidByte(const uchar *AData, qsizetype ASize)
{
    for (qsizetype I = 0; I < ASize;) {
        if (AData[I] < 0x80) {
            ++I;
            continue;
        }
        const int Length = Utf8SequenceLength(AData + I, ASize - I);
        if (Length == 0)
            return I;
        I += Length;
    }
    return ASize;
}

// The stand-in at AAt, when there is one there: a low surrogate of the byte range that does not close a
// pair.
bool IsStandInAt(QStringView AText, qsizetype AAt)
{
    const char16_t C = AText[AAt].unicode();
    return C >= CFirstStandIn && C <= CLastStandIn && (AAt == 0 || !QChar::isHighSurrogate(AText[AAt - 1].unicode()));
}

// Valid UTF-8 as text. Qt's decoder drops a byte-order mark at the start, which in a name is a character
// like any other.
QString DecodeValid(const char *AData, qsizetype ASize)
{
    QString Result;
    while (ASize >= 3 && memcmp(AData, "\xef\xbb\xbf", 3) == 0) {
        Result += QChar(0xFEFF);
        AData += 3;
        ASize -= 3;
    }
    return Result.isEmpty() ? QString::fromUtf8(AData, ASize) : Result + QString::fromUtf8(AData, ASize);
}

} // namespace

QString NativeNameToText(const char *AData, qsizetype ASize)
{
    const auto *Data = reinterpret_cast<const uchar *>(AData);
    qsizetype Bad = FirstInvalidByte(Data, ASize);
    if (Bad == ASize)
        return DecodeValid(AData, ASize);
    QString Result;
    Result.reserve(ASize);
    qsizetype Start = 0;
    while (Bad < ASize) {
        Result += DecodeValid(AData + Start, Bad - Start);
        Result += QChar(char16_t(0xDC00 + Data[Bad]));
        Start = Bad + 1;
        Bad = Start + FirstInvalidByte(Data + Start, ASize - Start);
    }
    Result += DecodeValid(AData + Start, ASize - Start);
    return Result;
}

bool HoldsNativeBytes(QStringView AText)
{
    for (qsizetype I = 0; I < AText.size(); ++I)
        if (IsStandInAt(AText, I))
            return true;
    return false;
}

bool IsNativeNameText(QStringView AText)
{
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const char16_t C = AText[I].unicode();
        if (QChar::isHighSurrogate(C)) {
            if (I + 1 == AText.size() || !QChar::isLowSurrogate(AText[I + 1].unicode()))
                return false;
            ++I;
        } else if (QChar::isLowSurrogate(C) && !IsStandInAt(AText, I))
            return false;
    }
    return true;
}

QByteArray TextToNativeName(QStringView AText)
{
    qsizetype At = 0;
    while (At < AText.size() && !IsStandInAt(AText, At))
        ++At;
    if (At == AText.size())
        return AText.toUtf8();
    QByteArray Result;
    Result.reserve(AText.size() * 3);
    qsizetype Start = 0;
    for (; At < AText.size(); ++At) {
        if (!IsStandInAt(AText, At))
            continue;
        Result += AText.mid(Start, At - Start).toUtf8();
        Result += char(AText[At].unicode() - 0xDC00);
        Start = At + 1;
    }
    Result += AText.mid(Start).toUtf8();
    return Result;
}

QString NativeNameShown(const QString &AText)
{
    if (!HoldsNativeBytes(AText))
        return AText;
    QString Result;
    Result.reserve(AText.size() + 16);
    for (qsizetype I = 0; I < AText.size(); ++I) {
        if (IsStandInAt(AText, I))
            Result += QStringLiteral("\\x%1").arg(uint(AText[I].unicode() - 0xDC00), 2, 16, QLatin1Char('0'));
        else
            Result += AText[I];
    }
    return Result;
}

bool IsNativeFile(const QString &AText)
{
    struct stat Info;
    return !AText.isEmpty() && !AText.contains(QChar(0)) && ::stat(TextToNativeName(AText).constData(), &Info) == 0 &&
           S_ISREG(Info.st_mode);
}

bool OpenNativeFile(QFile &AFile, const QString &AText)
{
    if (!HoldsNativeBytes(AText)) {
        AFile.setFileName(AText);
        return AFile.open(QIODevice::ReadOnly);
    }
    // Qt names files by their UTF-8 text only: the file is opened here, and Qt reads from it.
    if (AText.contains(QChar(0)))
        return false;
    const int Fd = ::open(TextToNativeName(AText).constData(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    if (AFile.open(Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(Fd);
    return false;
}
