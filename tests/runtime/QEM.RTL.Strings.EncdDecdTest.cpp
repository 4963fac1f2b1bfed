/*
 * Tests the Base64 coders for streams and for text: encoding breaks lines with CR LF after every
 * 76 characters, decoding skips characters outside the alphabet, and text goes through UTF-8.
 * Coded runs a stream coder over in-memory buffers so byte arrays can be compared directly.
 */
#include "QEM.RTL.Strings.EncdDecd.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// ABytes is taken by value because QBuffer needs a pointer to a non-const byte array.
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

QByteArray EncodeBytes(const QByteArray &ABytes) { return Coded(ABytes, Base64EncodeStream); }
QByteArray DecodeBytes(const QByteArray &AText) { return Coded(AText, Base64DecodeStream); }

// Plain Base64 cut into lines of 76 characters, each ended by CR LF, a last full line included.
QByteArray WithLineBreaks(const QByteArray &APlain)
{
    QByteArray Result;
    for (qsizetype I = 0; I < APlain.size(); I += 76) {
        const QByteArray Line = APlain.mid(I, 76);
        Result += Line;
        // A short last line gets no CR LF and a full one does, so 57 input bytes end with a break
        // and 58 do not.
        if (Line.size() == 76)
            Result += "\r\n";
    }
    return Result;
}

QByteArray Pattern(int ASize)
{
    QByteArray Bytes;
    for (int I = 0; I < ASize; ++I)
        Bytes += static_cast<char>((I * 37 + 11) & 0xFF);
    return Bytes;
}

} // namespace

TEST(Base64, EncodesTheStandardVectors)
{
    const struct {
        const char *Plain;
        const char *Encoded;
    } Cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto &Case : Cases) {
        EXPECT_EQ(EncodeBytes(Case.Plain), QByteArray(Case.Encoded)) << Case.Plain;
        EXPECT_EQ(DecodeBytes(Case.Encoded), QByteArray(Case.Plain)) << Case.Encoded;
    }
}

TEST(Base64, BreaksLinesAfterEvery76Characters)
{
    // 55 and 56 bytes fill exactly one line with padding, 57 one line without, 58 run over into a second
    // line; 570 bytes cross the encoder's 510-byte read block.
    const struct {
        int Size;
        int LineBreaks;
        bool EndsWithBreak;
    } Cases[] = {
        {54, 0, false}, {55, 1, true},  {56, 1, true},   {57, 1, true},
        {58, 1, false}, {114, 2, true}, {115, 2, false}, {570, 10, true},
    };
    // Every 3 bytes become 4 characters: 54 bytes give 72, 58 give 80 and so run past one line,
    // and 570 bytes give 760 characters, exactly 10 full lines.
    for (const auto &Case : Cases) {
        const QByteArray Bytes = Pattern(Case.Size);
        const QByteArray Encoded = EncodeBytes(Bytes);
        EXPECT_EQ(Encoded, WithLineBreaks(Bytes.toBase64())) << Case.Size;
        EXPECT_EQ(Encoded.count("\r\n"), Case.LineBreaks) << Case.Size;
        EXPECT_EQ(Encoded.endsWith("\r\n"), Case.EndsWithBreak) << Case.Size;
        if (Case.LineBreaks > 0) {
            EXPECT_EQ(Encoded.indexOf("\r\n"), 76) << Case.Size;
        }
        EXPECT_EQ(DecodeBytes(Encoded), Bytes) << Case.Size;
    }
}

TEST(Base64, TextOf57AsciiCharactersGetsALineBreakAfterThe76thCharacter)
{
    const QString Text(57, QLatin1Char('a'));
    const QString Encoded = EncodeBase64(Text);
    // 57 ASCII characters are 57 UTF-8 bytes, giving 76 characters plus CR LF.
    ASSERT_EQ(Encoded.size(), 78);
    EXPECT_EQ(Encoded.mid(76), QStringLiteral("\r\n"));
    EXPECT_EQ(DecodeBase64(Encoded), Text);
}

TEST(Base64, DecodingSkipsStrayCharacters)
{
    const QByteArray Bytes = Pattern(200);
    const QByteArray Clean = Bytes.toBase64();
    QByteArray Noisy;
    for (qsizetype I = 0; I < Clean.size(); ++I) {
        Noisy += Clean[I];
        if (I % 7 == 0)
            Noisy += " \r\n\t";
        if (I % 11 == 0)
            Noisy += "#ä-";
    }
    EXPECT_EQ(DecodeBytes(Noisy), Bytes);
    EXPECT_EQ(DecodeBase64(QStringLiteral(" Zm9v\r\nYmFy ")), QStringLiteral("foobar"));
    // Text with nothing from the alphabet decodes to an empty string.
    EXPECT_EQ(DecodeBase64(QStringLiteral("€€€")), QString());
}

TEST(Base64, EqualsSignEndsAGroupEarly)
{
    // Two encoded texts one after the other: the padding of the first ends its group.
    EXPECT_EQ(DecodeBytes("Zg==Zm8="), QByteArray("ffo"));
    // Missing padding still yields the whole bytes the characters hold.
    EXPECT_EQ(DecodeBytes("Zm8"), QByteArray("fo"));
    // One character carries only 6 bits, less than a byte, so nothing comes out.
    EXPECT_EQ(DecodeBytes("Z"), QByteArray());
}

TEST(Base64, TextsRoundTripThroughUtf8)
{
    const QString Texts[] = {
        QString(),
        QStringLiteral("/home/u/Straße\r\n/home/u/Äpfel"),
        QString::fromUtf8("\xF0\x9F\x98\x80 \xE2\x82\xAC"),
        QString(300, QChar(0x00FC)),
    };
    for (const QString &Text : Texts) {
        const QString Encoded = EncodeBase64(Text);
        // The 300 characters of U+00FC take 600 UTF-8 bytes, 800 Base64 characters: ten full lines
        // with breaks and 40 left over.
        EXPECT_EQ(Encoded.toLatin1(), WithLineBreaks(Text.toUtf8().toBase64()));
        EXPECT_EQ(DecodeBase64(Encoded), Text);
    }
}
