/*
 * Decodes text by byte-order mark and by a per-byte UTF-8/Windows-1252 fallback, and writes UTF-8
 * through QSaveFile. TextFromFileBytes picks a decoder from the first bytes. DecodeUtf8Or1252 then
 * walks the data, asking Utf8Sequence whether a well-formed sequence starts at each position. When
 * none does, it maps that single byte with Win1252Char, so a file mixing both encodings still
 * decodes.
 */
#include "QEM.RTL.TextEncoding.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
const char16_t GWin1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar Win1252Char(unsigned char AByte)
{
    // Only the 32 bytes covered by the table differ from Latin-1; every other byte is its own code
    // point.
    if (AByte >= 0x80 && AByte <= 0x9F)
        return QChar(GWin1252High[AByte - 0x80]);
    return QChar(static_cast<char16_t>(AByte));
}

// Length of the well-formed UTF-8 sequence at AData[I] (0 when there is none) and its code point.
int Utf8Sequence(const unsigned char *AData, qsizetype ASize, qsizetype I, char32_t &ACode)
{
    const unsigned char B0 = AData[I];
    int Length;
    char32_t Min;
    if (B0 < 0x80) {
        ACode = B0;
        return 1;
    } else if (B0 >= 0xC2 && B0 <= 0xDF) {
        Length = 2;
        Min = 0x80;
        ACode = B0 & 0x1F;
    } else if (B0 >= 0xE0 && B0 <= 0xEF) {
        Length = 3;
        Min = 0x800;
        ACode = B0 & 0x0F;
    } else if (B0 >= 0xF0 && B0 <= 0xF4) {
        Length = 4;
        Min = 0x10000;
        ACode = B0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is not decoded; its lead byte falls back to
    // Windows-1252.
    if (I + Length > ASize)
        return 0;
    for (int K = 1; K < Length; ++K) {
        const unsigned char B = AData[I + K];
        if ((B & 0xC0) != 0x80)
            return 0;
        ACode = (ACode << 6) | (B & 0x3F);
    }
    // Rejects overlong forms below Min (E0 80 80 gives 0, under 0x800), values past U+10FFFF and
    // surrogate code points, so their bytes also fall back one at a time.
    if (ACode < Min || ACode > 0x10FFFF || (ACode >= 0xD800 && ACode <= 0xDFFF))
        return 0;
    return Length;
}

QString DecodeUtf16(const QByteArray &ABytes, qsizetype AStart, bool ABigEndian)
{
    QString Result;
    Result.reserve((ABytes.size() - AStart) / 2);
    // I + 1 < size stops before an odd trailing byte, which is dropped; each byte pair becomes one
    // code unit as it stands.
    for (qsizetype I = AStart; I + 1 < ABytes.size(); I += 2) {
        const auto Hi = static_cast<unsigned char>(ABytes[ABigEndian ? I : I + 1]);
        const auto Lo = static_cast<unsigned char>(ABytes[ABigEndian ? I + 1 : I]);
        Result.append(QChar(static_cast<char16_t>((Hi << 8) | Lo)));
    }
    return Result;
}

} // namespace

QByteArray TextToFileBytes(const QString &AText) { return AText.toUtf8(); }

QString TextFromFileBytes(const QByteArray &ABytes)
{
    const auto *Data = reinterpret_cast<const unsigned char *>(ABytes.constData());
    const qsizetype Size = ABytes.size();
    // FF FE marks little-endian and FE FF big-endian; decoding starts at 2 to skip the mark.
    if (Size >= 2 && Data[0] == 0xFF && Data[1] == 0xFE)
        return DecodeUtf16(ABytes, 2, false);
    if (Size >= 2 && Data[0] == 0xFE && Data[1] == 0xFF)
        return DecodeUtf16(ABytes, 2, true);
    // The UTF-8 mark is cut off so it does not appear as U+FEFF at the start of the text.
    if (Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF)
        return DecodeUtf8Or1252(ABytes.mid(3));
    return DecodeUtf8Or1252(ABytes);
}

QString DecodeUtf8Or1252(const QByteArray &ABytes)
{
    const auto *Data = reinterpret_cast<const unsigned char *>(ABytes.constData());
    const qsizetype Size = ABytes.size();
    QString Result;
    Result.reserve(Size);
    for (qsizetype I = 0; I < Size;) {
        char32_t Code = 0;
        const int Length = Utf8Sequence(Data, Size, I, Code);
        if (Length == 0) {
            Result.append(Win1252Char(Data[I]));
            ++I;
            continue;
        }
        // Code points above U+FFFF need two UTF-16 units, which fromUcs4 produces.
        if (Code >= 0x10000) {
            const char32_t Ucs4[1] = {Code};
            Result.append(QString::fromUcs4(Ucs4, 1));
        } else {
            Result.append(QChar(static_cast<char16_t>(Code)));
        }
        I += Length;
    }
    return Result;
}

QString DecodeUtf16Bytes(const QByteArray &ABytes, bool ABigEndian) { return DecodeUtf16(ABytes, 0, ABigEndian); }

QString DecodeWindows1252(const QByteArray &ABytes)
{
    QString Result;
    Result.reserve(ABytes.size());
    for (const char C : ABytes)
        Result.append(Win1252Char(static_cast<unsigned char>(C)));
    return Result;
}

bool WriteTextFile(const QString &AFileName, const QString &AText)
{
    QSaveFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly))
        return false;
    const QByteArray Bytes = TextToFileBytes(AText);
    // A short write discards the temporary file and leaves the target untouched; commit moves it
    // into place only when everything was written.
    if (File.write(Bytes) != Bytes.size()) {
        File.cancelWriting();
        return false;
    }
    return File.commit();
}

bool ReadTextFile(const QString &AFileName, QString &AText)
{
    AText.clear();
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Bytes = File.readAll();
    // A read error fails the call even if some bytes arrived, and AText then stays empty from the
    // clear above.
    if (File.error() != QFileDevice::NoError)
        return false;
    AText = TextFromFileBytes(Bytes);
    return true;
}
