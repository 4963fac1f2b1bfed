#pragma once

// MD5 message digests (RFC 1321) in the form of the RFC's reference code, and the hexadecimal digest of a text.
// The PDF writer names its documents with them.

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

class TfrxMD5 final {
public:
    TfrxMD5();

    // Starts a new digest.
    void Init();
    void Update(const void *AData, size_t ACount);
    void Update(const QByteArray &AData) { Update(AData.constData(), size_t(AData.size())); }
    // Pads, writes the digest and clears the working state.
    void Finalize();
    // The 16 digest bytes (valid after Finalize).
    const std::array<uint8_t, 16> &Digest() const { return m_Digest; }

private:
    void Transform(const uint8_t *ABlock);

    std::array<uint32_t, 4> m_State{};
    std::array<uint32_t, 2> m_Count{}; // bits, low half first
    std::array<uint8_t, 64> m_Buffer{};
    std::array<uint8_t, 16> m_Digest{};
};

// The MD5 of the bytes as 32 lower-case hexadecimal digits.
QByteArray MD5HexOfText(const QByteArray &AText);
