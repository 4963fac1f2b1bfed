/*
 * Checks that four routes to an MD5 hex digest agree: MD5HexOfText, TfrxMD5 fed in 7-byte pieces,
 * TCryptoMD5 fed one byte at a time, and TCryptoMD5 fed a QBuffer. Expected values come from a
 * fixed list of known texts, and from QCryptographicHash for lengths around the 64-byte block
 * border. Further tests check that both hash objects can be reused after a digest and that
 * GetDigest refuses a buffer too small for it. The last test checks that an input past 512 MiB
 * keeps its full bit count.
 */
#include "frxmd5.h"
#include "frxCrypto.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

QByteArray HexOf(const QByteArray &ABytes) { return ABytes.toHex(); }

// 7 does not divide 64, so block borders fall inside pieces; for example, 63 bytes arrive as nine
// pieces, and mid returns the shorter last piece.
QByteArray ViaTfrxMD5(const QByteArray &AText)
{
    TfrxMD5 MD5;
    // In uneven pieces, so buffered rests are carried between updates.
    for (qsizetype i = 0; i < AText.size(); i += 7)
        MD5.Update(AText.mid(i, 7));
    MD5.Finalize();
    // Digest() is read as 16 raw bytes and turned to lowercase hex, the form the expected strings
    // use.
    return HexOf(QByteArray(reinterpret_cast<const char *>(MD5.Digest().data()), 16));
}

QByteArray ViaCryptoBytes(const QByteArray &AText)
{
    TCryptoMD5 MD5;
    for (char C : AText)
        MD5.Push(uint8_t(C));
    return HexOf(MD5.Digest());
}

QByteArray ViaCryptoStream(const QByteArray &AText)
{
    // QBuffer takes a non-const QByteArray pointer, so the const input is copied first.
    QByteArray Data = AText;
    QBuffer Stream(&Data);
    Stream.open(QIODevice::ReadOnly);
    Stream.seek(Data.size()); // the stream is hashed from its start whatever its position
    TCryptoMD5 MD5;
    MD5.Push(Stream);
    return HexOf(MD5.Digest());
}

TEST(MD5Test, RfcSuiteThroughEveryEntry)
{
    const struct {
        const char *Text, *Digest;
    } Cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Text);
        const QByteArray Text(C.Text);
        EXPECT_EQ(MD5HexOfText(Text), QByteArray(C.Digest));
        EXPECT_EQ(ViaTfrxMD5(Text), QByteArray(C.Digest));
        EXPECT_EQ(ViaCryptoBytes(Text), QByteArray(C.Digest));
        EXPECT_EQ(ViaCryptoStream(Text), QByteArray(C.Digest));
    }
}

TEST(MD5Test, PaddingIntoOneOrTwoExtraBlocks)
{
    // 55 bytes plus the 0x80 byte and the 8-byte length fill one 64-byte block exactly; 56 pushes
    // the length into a second block. 64/65 and 119/120/128 probe the same borders one and two
    // blocks later.
    for (int Size : {55, 56, 63, 64, 65, 119, 120, 128}) {
        SCOPED_TRACE(Size);
        QByteArray Text;
        for (int i = 0; i < Size; ++i)
            Text += char('A' + i % 26);
        // The Qt hash serves as the reference, because these texts have no fixed digest in the
        // list above.
        const QByteArray Expected = QCryptographicHash::hash(Text, QCryptographicHash::Md5).toHex();
        EXPECT_EQ(MD5HexOfText(Text), Expected);
        EXPECT_EQ(ViaTfrxMD5(Text), Expected);
        EXPECT_EQ(ViaCryptoBytes(Text), Expected);
        EXPECT_EQ(ViaCryptoStream(Text), Expected);
        // A fifth route hands the whole array to TCryptoMD5 in one Push.
        TCryptoMD5 Whole;
        Whole.Push(Text);
        EXPECT_EQ(HexOf(Whole.Digest()), Expected);
    }
}

TEST(MD5Test, ObjectsCanBeUsedAgainAfterADigest)
{
    TCryptoMD5 MD5;
    // The first text is hashed and its digest dropped; the later "abc" digest matches only if
    // Digest() left no state behind.
    MD5.Push(QByteArray("something else"));
    (void)MD5.Digest();
    MD5.Push(QByteArray("abc"));
    EXPECT_EQ(HexOf(MD5.Digest()), QByteArray("900150983cd24fb0d6963f7d28e17f72"));

    TfrxMD5 Direct;
    Direct.Update(QByteArray("xyz"));
    Direct.Finalize();
    // TfrxMD5 needs an explicit Init between Finalize and the next Update, unlike TCryptoMD5
    // above.
    Direct.Init();
    Direct.Update(QByteArray("abc"));
    Direct.Finalize();
    EXPECT_EQ(HexOf(QByteArray(reinterpret_cast<const char *>(Direct.Digest().data()), 16)),
              QByteArray("900150983cd24fb0d6963f7d28e17f72"));

    char Small[8];
    // Eight bytes cannot hold the 16-byte digest, so GetDigest is expected to throw
    // invalid_argument.
    EXPECT_THROW(MD5.GetDigest(Small, sizeof Small), std::invalid_argument);
}

// Above 512 MiB the count of bits no longer fits 32 bits; the digest must still be the real one.
TEST(MD5Test, InputsBeyond512MiBKeepTheirFullLength)
{
    // 512 pieces of 2^20 bytes are 2^29 bytes, which is 2^32 bits. A 32-bit bit counter would wrap
    // to exactly 0 here, and then hold only the 32 bits of the tail.
    const QByteArray Piece(1 << 20, '\x5a');
    const int Pieces = 512;
    TfrxMD5 Direct;
    TCryptoMD5 Chunked;
    QCryptographicHash Reference(QCryptographicHash::Md5);
    for (int i = 0; i < Pieces; ++i) {
        Direct.Update(Piece);
        Chunked.Push(Piece);
        Reference.addData(Piece);
    }
    const QByteArray Tail("tail");
    Direct.Update(Tail);
    Chunked.Push(Tail);
    Reference.addData(Tail);
    Direct.Finalize();
    // Length counts bytes: 512 × 1048576 + 4 = 536870916.
    EXPECT_EQ(Chunked.Length(), uint64_t(Pieces) * Piece.size() + 4);
    const QByteArray Expected = Reference.result().toHex();
    EXPECT_EQ(HexOf(QByteArray(reinterpret_cast<const char *>(Direct.Digest().data()), 16)), Expected);
    EXPECT_EQ(HexOf(Chunked.Digest()), Expected);
}

} // namespace
