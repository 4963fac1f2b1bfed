#include "QEM.RTL.Strings.EncdDecd.h"

#include <QBuffer>
#include <QIODevice>

namespace {

const char GAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int GLineLength = 76;
// A multiple of three, so only the last block of a stream can need padding.
constexpr qint64 GEncodeBlockSize = 510;

int DecodeValue(char AChar)
{
    if (AChar >= 'A' && AChar <= 'Z')
        return AChar - 'A';
    if (AChar >= 'a' && AChar <= 'z')
        return AChar - 'a' + 26;
    if (AChar >= '0' && AChar <= '9')
        return AChar - '0' + 52;
    if (AChar == '+')
        return 62;
    if (AChar == '/')
        return 63;
    return -1;
}

// Collects alphabet characters into groups of four and writes the bytes each group stands for.
class TBase64Decoder {
public:
    explicit TBase64Decoder(QIODevice &AOutput) : FOutput(AOutput) {}

    void Feed(char AChar)
    {
        if (AChar == '=') {
            Flush();
            return;
        }
        const int Value = DecodeValue(AChar);
        if (Value < 0)
            return;
        FGroup[FCount++] = Value;
        if (FCount == 4)
            Flush();
    }

    // Writes what the collected characters hold: four give three bytes, three give two, two give
    // one; a single character holds no whole byte.
    void Flush()
    {
        char Bytes[3];
        int ByteCount = 0;
        if (FCount >= 2)
            Bytes[ByteCount++] = static_cast<char>((FGroup[0] << 2) | (FGroup[1] >> 4));
        if (FCount >= 3)
            Bytes[ByteCount++] = static_cast<char>(((FGroup[1] & 0x0F) << 4) | (FGroup[2] >> 2));
        if (FCount >= 4)
            Bytes[ByteCount++] = static_cast<char>(((FGroup[2] & 0x03) << 6) | FGroup[3]);
        if (ByteCount > 0)
            FOutput.write(Bytes, ByteCount);
        FCount = 0;
    }

private:
    QIODevice &FOutput;
    int FGroup[4] = {0, 0, 0, 0};
    int FCount = 0;
};

} // namespace

void Base64EncodeStream(QIODevice &AInput, QIODevice &AOutput)
{
    int LineFill = 0;
    QByteArray Pending; // bytes read but not yet encoded (a device may return short reads)
    QByteArray Text;
    auto EncodeGroups = [&](bool AFinal) {
        Text.clear();
        const auto *Data = reinterpret_cast<const unsigned char *>(Pending.constData());
        const qsizetype Size = Pending.size();
        qsizetype I = 0;
        for (; I < Size && (AFinal || Size - I >= 3); I += 3) {
            const qsizetype Left = Size - I;
            const unsigned B0 = Data[I];
            const unsigned B1 = Left > 1 ? Data[I + 1] : 0;
            const unsigned B2 = Left > 2 ? Data[I + 2] : 0;
            Text += GAlphabet[B0 >> 2];
            Text += GAlphabet[((B0 & 0x03) << 4) | (B1 >> 4)];
            Text += Left > 1 ? GAlphabet[((B1 & 0x0F) << 2) | (B2 >> 6)] : '=';
            Text += Left > 2 ? GAlphabet[B2 & 0x3F] : '=';
            LineFill += 4;
            if (LineFill == GLineLength) {
                Text += "\r\n";
                LineFill = 0;
            }
        }
        Pending.remove(0, qMin(I, Size));
        if (!Text.isEmpty())
            AOutput.write(Text);
    };
    for (;;) {
        const QByteArray Block = AInput.read(GEncodeBlockSize);
        if (Block.isEmpty())
            break;
        Pending += Block;
        EncodeGroups(false);
    }
    EncodeGroups(true);
}

void Base64DecodeStream(QIODevice &AInput, QIODevice &AOutput)
{
    TBase64Decoder Decoder(AOutput);
    for (;;) {
        const QByteArray Chunk = AInput.read(4096);
        if (Chunk.isEmpty())
            break;
        for (const char C : Chunk)
            Decoder.Feed(C);
    }
    Decoder.Flush();
}

namespace {

// Runs one of the stream coders over bytes held in memory.
QByteArray Coded(QByteArray ABytes, void (*ACoder)(QIODevice &, QIODevice &))
{
    QBuffer Input(&ABytes);
    Input.open(QIODevice::ReadOnly);
    QByteArray Result;
    QBuffer Output(&Result);
    Output.open(QIODevice::WriteOnly);
    ACoder(Input, Output);
    return Result;
}

} // namespace

QString EncodeBase64(const QString &AText) { return QString::fromLatin1(Coded(AText.toUtf8(), Base64EncodeStream)); }

QString DecodeBase64(const QString &AText)
{
    // Anything outside Latin-1 cannot be part of the alphabet; it becomes "?" and is skipped.
    return QString::fromUtf8(Coded(AText.toLatin1(), Base64DecodeStream));
}
