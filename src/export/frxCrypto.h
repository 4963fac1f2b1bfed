#pragma once

// Block hashes fed piece by piece, from single bytes up to whole streams, and MD5 (RFC 1321) on top of them.
// The PDF writer recognises pictures it has written already by their MD5.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

class QIODevice;

class TCryptoHash {
public:
    explicit TCryptoHash(size_t AChunkSize);
    virtual ~TCryptoHash() = default;
    TCryptoHash(const TCryptoHash &) = delete;
    TCryptoHash &operator=(const TCryptoHash &) = delete;

    void Push(uint8_t AByte);
    void Push(const void *AData, size_t ASize);
    void Push(const QByteArray &AData) { Push(AData.constData(), size_t(AData.size())); }
    // Hashes the stream from its start to its end, read in pieces of ChunkSize bytes; the stream's position is
    // left at its end.
    void Push(QIODevice &AStream);

    // Starts over (the block buffer's content no longer counts).
    virtual void Reset();
    // Finishes the digest into ADest; ASize must be DigestSize. The object must be reset before further use.
    virtual void GetDigest(void *ADest, size_t ASize) = 0;
    virtual size_t DigestSize() const = 0;
    size_t ChunkSize() const { return FChunk.size(); }
    // The number of bytes pushed since the last reset.
    uint64_t Length() const { return FLength; }

protected:
    // Processes the full block buffer.
    virtual void HashBlock() = 0;
    // Appends 0x80, zeros, and the bit count as a field of ALengthSize bytes at the block's end, in the given
    // byte order, and processes the last block.
    virtual void FinishPadding(size_t ALengthSize, bool ABigEndian);
    const uint8_t *Chunk() const { return FChunk.data(); }

private:
    std::vector<uint8_t> FChunk;
    // Bytes pushed so far. 64 bits wide: a 32-bit count gives wrong digests from 512 MiB on, because the
    // length field holds the count of bits.
    uint64_t FLength = 0;
};

class TCryptoMD5 final : public TCryptoHash {
public:
    TCryptoMD5();

    void Reset() override;
    void GetDigest(void *ADest, size_t ASize) override;
    size_t DigestSize() const override { return 16; }
    // The 16 digest bytes of everything pushed; the object is reset afterwards.
    QByteArray Digest();

protected:
    void HashBlock() override;

private:
    uint32_t FState[4];
};
