/*
 * Computes MD5 digests step by step. Init sets the four state words and clears the bit count and
 * the buffer. Update hashes each full 64-byte block through Transform and keeps the leftover bytes
 * in the buffer. Finalize pads the message, appends its bit length and writes the 16-byte digest.
 * MD5HexOfText runs this whole sequence on one byte array.
 */
#include "frxmd5.h"

#include <cstring>

namespace {

// Callers pass shifts from 4 to 23 only, so neither shift here reaches 32.
inline uint32_t RotateLeft(uint32_t AValue, int AShift) { return (AValue << AShift) | (AValue >> (32 - AShift)); }

inline uint32_t F(uint32_t X, uint32_t Y, uint32_t Z) { return (X & Y) | (~X & Z); }
inline uint32_t G(uint32_t X, uint32_t Y, uint32_t Z) { return (X & Z) | (Y & ~Z); }
inline uint32_t H(uint32_t X, uint32_t Y, uint32_t Z) { return X ^ Y ^ Z; }
inline uint32_t I(uint32_t X, uint32_t Y, uint32_t Z) { return Y ^ (X | ~Z); }

// Each call is one of Transform's 64 operations, and only A changes; the callers rotate which
// variable plays A.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t &A, uint32_t B, uint32_t C, uint32_t D, uint32_t X, int S, uint32_t T)
{
    A = B + RotateLeft(A + Fn(B, C, D) + X + T, S);
}

} // namespace

TfrxMD5::TfrxMD5() { Init(); }

void TfrxMD5::Init()
{
    m_Count = {0, 0};
    m_State = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    m_Buffer.fill(0);
}

void TfrxMD5::Update(const void *AData, size_t ACount)
{
    const auto *Input = static_cast<const uint8_t *>(AData);
    // Bytes already waiting in the buffer: the bit count divided by 8, modulo 64.
    size_t Index = (m_Count[0] >> 3) & 0x3F;
    // The bit count is 64 bits wide: the low half carries into the high half.
    const uint64_t Bits = uint64_t(ACount) << 3;
    const uint32_t Low = uint32_t(Bits);
    m_Count[0] += Low;
    if (m_Count[0] < Low)
        ++m_Count[1];
    m_Count[1] += uint32_t(Bits >> 32);

    // For example, with 10 bytes buffered and ACount 100, PartLen is 54. Those 54 bytes complete
    // the buffered block and hash it. The loop then stops at once because 54 + 63 is not below
    // 100, and the remaining 46 bytes go to the start of the buffer.
    const size_t PartLen = 64 - Index;
    size_t i = 0;
    if (ACount >= PartLen) {
        std::memcpy(&m_Buffer[Index], Input, PartLen);
        Transform(m_Buffer.data());
        // Full blocks are hashed straight from the input without copying; the loop ends when fewer
        // than 64 bytes remain.
        for (i = PartLen; i + 63 < ACount; i += 64)
            Transform(Input + i);
        Index = 0;
    }
    // The tail, shorter than a block, waits in the buffer for the next Update or for Finalize.
    if (ACount > i)
        std::memcpy(&m_Buffer[Index], Input + i, ACount - i);
}

void TfrxMD5::Finalize()
{
    // The length is captured before padding because both Update calls below advance m_Count; it is
    // stored low byte first, low word first.
    uint8_t Bits[8];
    for (int i = 0; i < 8; ++i)
        Bits[i] = uint8_t(m_Count[size_t(i / 4)] >> ((i % 4) * 8));
    const size_t Index = (m_Count[0] >> 3) & 0x3F;
    // This pads to 56 bytes modulo 64, so the 8 length bytes end a block exactly. For example,
    // Index 60 gives PadLen 60, and 60 + 60 + 8 = 128 bytes, two full blocks.
    const size_t PadLen = Index < 56 ? 56 - Index : 120 - Index;
    // One set bit followed by zero bytes; the elements after the first are zero-initialised.
    static const uint8_t Padding[64] = {0x80};
    Update(Padding, PadLen);
    Update(Bits, 8);
    // Each state word is written low byte first.
    for (int i = 0; i < 16; ++i)
        m_Digest[size_t(i)] = uint8_t(m_State[size_t(i / 4)] >> ((i % 4) * 8));
    // With the state zeroed, a second digest needs Init before its first Update.
    m_State.fill(0);
    m_Count.fill(0);
    m_Buffer.fill(0);
}

void TfrxMD5::Transform(const uint8_t *ABlock)
{
    uint32_t X[16];
    // The block is read as sixteen little-endian 32-bit words, whatever the host's byte order.
    for (int i = 0; i < 16; ++i)
        X[i] = uint32_t(ABlock[i * 4]) | (uint32_t(ABlock[i * 4 + 1]) << 8) | (uint32_t(ABlock[i * 4 + 2]) << 16) |
               (uint32_t(ABlock[i * 4 + 3]) << 24);
    // Transform works on copies so that the block's result can be added to the previous state at
    // the end.
    uint32_t A = m_State[0], B = m_State[1], C = m_State[2], D = m_State[3];

    Step<F>(A, B, C, D, X[0], 7, 0xd76aa478);
    Step<F>(D, A, B, C, X[1], 12, 0xe8c7b756);
    Step<F>(C, D, A, B, X[2], 17, 0x242070db);
    Step<F>(B, C, D, A, X[3], 22, 0xc1bdceee);
    Step<F>(A, B, C, D, X[4], 7, 0xf57c0faf);
    Step<F>(D, A, B, C, X[5], 12, 0x4787c62a);
    Step<F>(C, D, A, B, X[6], 17, 0xa8304613);
    Step<F>(B, C, D, A, X[7], 22, 0xfd469501);
    Step<F>(A, B, C, D, X[8], 7, 0x698098d8);
    Step<F>(D, A, B, C, X[9], 12, 0x8b44f7af);
    Step<F>(C, D, A, B, X[10], 17, 0xffff5bb1);
    Step<F>(B, C, D, A, X[11], 22, 0x895cd7be);
    Step<F>(A, B, C, D, X[12], 7, 0x6b901122);
    Step<F>(D, A, B, C, X[13], 12, 0xfd987193);
    Step<F>(C, D, A, B, X[14], 17, 0xa679438e);
    Step<F>(B, C, D, A, X[15], 22, 0x49b40821);

    Step<G>(A, B, C, D, X[1], 5, 0xf61e2562);
    Step<G>(D, A, B, C, X[6], 9, 0xc040b340);
    Step<G>(C, D, A, B, X[11], 14, 0x265e5a51);
    Step<G>(B, C, D, A, X[0], 20, 0xe9b6c7aa);
    Step<G>(A, B, C, D, X[5], 5, 0xd62f105d);
    Step<G>(D, A, B, C, X[10], 9, 0x02441453);
    Step<G>(C, D, A, B, X[15], 14, 0xd8a1e681);
    Step<G>(B, C, D, A, X[4], 20, 0xe7d3fbc8);
    Step<G>(A, B, C, D, X[9], 5, 0x21e1cde6);
    Step<G>(D, A, B, C, X[14], 9, 0xc33707d6);
    Step<G>(C, D, A, B, X[3], 14, 0xf4d50d87);
    Step<G>(B, C, D, A, X[8], 20, 0x455a14ed);
    Step<G>(A, B, C, D, X[13], 5, 0xa9e3e905);
    Step<G>(D, A, B, C, X[2], 9, 0xfcefa3f8);
    Step<G>(C, D, A, B, X[7], 14, 0x676f02d9);
    Step<G>(B, C, D, A, X[12], 20, 0x8d2a4c8a);

    Step<H>(A, B, C, D, X[5], 4, 0xfffa3942);
    Step<H>(D, A, B, C, X[8], 11, 0x8771f681);
    Step<H>(C, D, A, B, X[11], 16, 0x6d9d6122);
    Step<H>(B, C, D, A, X[14], 23, 0xfde5380c);
    Step<H>(A, B, C, D, X[1], 4, 0xa4beea44);
    Step<H>(D, A, B, C, X[4], 11, 0x4bdecfa9);
    Step<H>(C, D, A, B, X[7], 16, 0xf6bb4b60);
    Step<H>(B, C, D, A, X[10], 23, 0xbebfbc70);
    Step<H>(A, B, C, D, X[13], 4, 0x289b7ec6);
    Step<H>(D, A, B, C, X[0], 11, 0xeaa127fa);
    Step<H>(C, D, A, B, X[3], 16, 0xd4ef3085);
    Step<H>(B, C, D, A, X[6], 23, 0x04881d05);
    Step<H>(A, B, C, D, X[9], 4, 0xd9d4d039);
    Step<H>(D, A, B, C, X[12], 11, 0xe6db99e5);
    Step<H>(C, D, A, B, X[15], 16, 0x1fa27cf8);
    Step<H>(B, C, D, A, X[2], 23, 0xc4ac5665);

    Step<I>(A, B, C, D, X[0], 6, 0xf4292244);
    Step<I>(D, A, B, C, X[7], 10, 0x432aff97);
    Step<I>(C, D, A, B, X[14], 15, 0xab9423a7);
    Step<I>(B, C, D, A, X[5], 21, 0xfc93a039);
    Step<I>(A, B, C, D, X[12], 6, 0x655b59c3);
    Step<I>(D, A, B, C, X[3], 10, 0x8f0ccc92);
    Step<I>(C, D, A, B, X[10], 15, 0xffeff47d);
    Step<I>(B, C, D, A, X[1], 21, 0x85845dd1);
    Step<I>(A, B, C, D, X[8], 6, 0x6fa87e4f);
    Step<I>(D, A, B, C, X[15], 10, 0xfe2ce6e0);
    Step<I>(C, D, A, B, X[6], 15, 0xa3014314);
    Step<I>(B, C, D, A, X[13], 21, 0x4e0811a1);
    Step<I>(A, B, C, D, X[4], 6, 0xf7537e82);
    Step<I>(D, A, B, C, X[11], 10, 0xbd3af235);
    Step<I>(C, D, A, B, X[2], 15, 0x2ad7d2bb);
    Step<I>(B, C, D, A, X[9], 21, 0xeb86d391);

    // Adding rather than assigning chains each block's result onto the state left by the blocks
    // before it.
    m_State[0] += A;
    m_State[1] += B;
    m_State[2] += C;
    m_State[3] += D;
}

QByteArray MD5HexOfText(const QByteArray &AText)
{
    TfrxMD5 MD5;
    MD5.Update(AText);
    MD5.Finalize();
    // Each byte gives two digits, high nibble first: 0x3A gives "3" then "a".
    static const char Digits[] = "0123456789abcdef";
    QByteArray Result;
    Result.reserve(32);
    for (uint8_t Byte : MD5.Digest()) {
        Result += Digits[Byte >> 4];
        Result += Digits[Byte & 0x0F];
    }
    return Result;
}
