/*
 * Computes MD5 over data fed in any portions. TCryptoHash collects bytes in a fixed-size block
 * buffer, calls the subclass's HashBlock each time the buffer fills, and counts every byte in a
 * 64-bit length. FinishPadding appends the end marker, zeros and the bit count, which completes
 * the last block. TCryptoMD5 mixes each 64-byte block into four 32-bit state words in 64 steps and
 * reads the digest from them low byte first. Digest also resets the object for the next input.
 */
#include "frxCrypto.h"

#include <QIODevice>

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The additive constants of the MD5 rounds: the whole part of |sin(i)| × 2^32 for i = 1 to 64, i in radians.
const std::array<uint32_t, 64> &RoundConstants()
{
    // The table is computed on the first call and shared afterwards. For example, i = 0 gives
    // floor(|sin 1| × 2^32).
    static const std::array<uint32_t, 64> Table = [] {
        std::array<uint32_t, 64> T{};
        for (int i = 0; i < 64; ++i)
            T[size_t(i)] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
        return T;
    }();
    return Table;
}

// Rotation amounts per step, four per round.
constexpr int Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Called only with shifts from 4 to 23, so neither shift reaches 32.
inline uint32_t RotateLeft(uint32_t AValue, int AShift) { return (AValue << AShift) | (AValue >> (32 - AShift)); }

} // namespace

// ---- TCryptoHash ---------------------------------------------------------------------------------------------

TCryptoHash::TCryptoHash(size_t AChunkSize) : FChunk(AChunkSize, 0) {}

void TCryptoHash::Push(uint8_t AByte)
{
    // The write position is the length modulo the block size. With 64-byte blocks, the 65th byte
    // goes to index 0 after the first block has been hashed.
    FChunk[FLength % FChunk.size()] = AByte;
    ++FLength;
    if (FLength % FChunk.size() == 0)
        HashBlock();
}

void TCryptoHash::Push(const void *AData, size_t ASize)
{
    const auto *Bytes = static_cast<const uint8_t *>(AData);
    const size_t Size = FChunk.size();
    while (ASize > 0) {
        const size_t Pos = size_t(FLength % Size);
        // Take fills at most the rest of the current block, so a full block is hashed at once and
        // the remaining input starts the next block.
        const size_t Take = std::min(ASize, Size - Pos);
        std::memcpy(FChunk.data() + Pos, Bytes, Take);
        FLength += Take;
        Bytes += Take;
        ASize -= Take;
        if (Pos + Take == Size)
            HashBlock();
    }
}

void TCryptoHash::Push(QIODevice &AStream)
{
    // A random-access device is rewound so that its whole content counts. A sequential one is
    // hashed from where it stands.
    if (!AStream.isSequential())
        AStream.seek(0);
    std::vector<char> Piece(FChunk.size());
    for (;;) {
        const qint64 Read = AStream.read(Piece.data(), qint64(Piece.size()));
        // Zero (end of data) and -1 (error) both stop the loop, leaving the hash of what was read
        // so far.
        if (Read <= 0)
            break;
        Push(Piece.data(), size_t(Read));
    }
}

// Only the count is cleared. Stale buffer bytes are overwritten before a block is hashed again.
void TCryptoHash::Reset() { FLength = 0; }

void TCryptoHash::FinishPadding(size_t ALengthSize, bool ABigEndian)
{
    // The bit count is taken before any padding is pushed, so it covers the message only. For
    // example, 3 bytes give 24.
    const uint64_t Bits = FLength * 8;
    const size_t Size = FChunk.size();
    Push(uint8_t(0x80));
    // Zeros are pushed until only the length field is missing from the block. For example, 56 data
    // bytes need two blocks: the data, 0x80, 63 zeros and the 8-byte length.
    while (FLength % Size != Size - ALengthSize)
        Push(uint8_t(0));
    // The length field fills the block's last bytes; writing it completes the block.
    for (size_t i = 0; i < ALengthSize; ++i) {
        const size_t Shift = ABigEndian ? (ALengthSize - 1 - i) * 8 : i * 8;
        // In a length field longer than eight bytes, the extra bytes are zero because the count
        // has only 64 bits.
        FChunk[Size - ALengthSize + i] = Shift < 64 ? uint8_t(Bits >> Shift) : 0;
    }
    FLength += ALengthSize;
    HashBlock();
}

// ---- TCryptoMD5 ----------------------------------------------------------------------------------------------

TCryptoMD5::TCryptoMD5() : TCryptoHash(64) { Reset(); }

void TCryptoMD5::Reset()
{
    TCryptoHash::Reset();
    FState[0] = 0x67452301u;
    FState[1] = 0xefcdab89u;
    FState[2] = 0x98badcfeu;
    FState[3] = 0x10325476u;
}

void TCryptoMD5::HashBlock()
{
    const uint8_t *Block = Chunk();
    uint32_t X[16];
    // The block is read as sixteen little-endian 32-bit words.
    for (int i = 0; i < 16; ++i)
        X[i] = uint32_t(Block[i * 4]) | (uint32_t(Block[i * 4 + 1]) << 8) | (uint32_t(Block[i * 4 + 2]) << 16) |
               (uint32_t(Block[i * 4 + 3]) << 24);
    const std::array<uint32_t, 64> &K = RoundConstants();
    uint32_t A = FState[0], B = FState[1], C = FState[2], D = FState[3];
    for (int i = 0; i < 64; ++i) {
        const int Round = i / 16;
        uint32_t Fn = 0;
        int Word = 0;
        switch (Round) {
        case 0:
            Fn = (B & C) | (~B & D);
            Word = i;
            break;
        case 1:
            Fn = (B & D) | (C & ~D);
            // Each round visits the sixteen words in its own order. Round 2 starts at word 1 and
            // steps by 5 modulo 16.
            Word = (5 * i + 1) % 16;
            break;
        case 2:
            Fn = B ^ C ^ D;
            Word = (3 * i + 5) % 16;
            break;
        default:
            Fn = C ^ (B | ~D);
            Word = (7 * i) % 16;
            break;
        }
        const uint32_t Next = B + RotateLeft(A + Fn + K[size_t(i)] + X[Word], Shifts[Round][i % 4]);
        // The registers rotate each step, so each of them is replaced in turn.
        A = D;
        D = C;
        C = B;
        B = Next;
    }
    // The block's result is added to the state rather than stored, so every block builds on the
    // ones before it.
    FState[0] += A;
    FState[1] += B;
    FState[2] += C;
    FState[3] += D;
}

void TCryptoMD5::GetDigest(void *ADest, size_t ASize)
{
    if (ASize != DigestSize())
        throw std::invalid_argument("MD5 digests are 16 bytes long");
    // The length is an 8-byte little-endian bit count. Finishing changes the state, so pushing
    // more afterwards would continue from padded data.
    FinishPadding(8, false);
    auto *Out = static_cast<uint8_t *>(ADest);
    for (int i = 0; i < 16; ++i)
        Out[i] = uint8_t(FState[i / 4] >> ((i % 4) * 8));
}

QByteArray TCryptoMD5::Digest()
{
    QByteArray Result(16, '\0');
    GetDigest(Result.data(), 16);
    // The reset readies the object for the next input, which GetDigest alone does not do.
    Reset();
    return Result;
}
