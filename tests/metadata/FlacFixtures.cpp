/*
 * Builds FLAC byte images for the metadata tests. Each helper returns the bytes of one part, Block
 * wraps a part's data in a block header, and File joins "fLaC", the blocks and filler audio.
 * Lengths and counts can be overridden, so tests can write blocks whose headers disagree with
 * their data.
 */
#include "FlacFixtures.h"

#include <QtEndian>

namespace FlacFixture {

namespace {

QByteArray BE32(uint32_t AValue)
{
    char Raw[4];
    qToBigEndian(AValue, Raw);
    return QByteArray(Raw, 4);
}

QByteArray LE32(uint32_t AValue)
{
    char Raw[4];
    qToLittleEndian(AValue, Raw);
    return QByteArray(Raw, 4);
}

} // namespace

QByteArray StreamInfo(uint32_t ASampleRate, int AChannels, int ABitsPerSample, uint64_t ASamples)
{
    // Sample rate 20 bits, channels - 1 3 bits, bits per sample - 1 5 bits, samples 36 bits.
    const uint64_t Packed = uint64_t(ASampleRate) << 44 | uint64_t(AChannels - 1) << 41 |
                            uint64_t(ABitsPerSample - 1) << 36 | (ASamples & 0xFFFFFFFFFULL);
    // The four fields fill exactly 64 bits (20+3+5+36). For 44100 Hz, stereo and 16 bits the
    // stored fields are 44100, 1 and 15. A sample count at or above 2^36 keeps only its low 36
    // bits.
    char Raw[8];
    qToBigEndian(Packed, Raw);
    QByteArray Md5;
    for (char I = 1; I <= 16; ++I)
        Md5.append(I);
    // The 10 leading bytes are fixed, so every stream information block gets the same block and
    // frame sizes whatever the arguments.
    return QByteArray("\x10\x00\x10\x00\x00\x00\x0E\x00\x10\x00", 10) + QByteArray(Raw, 8) + Md5;
}

QByteArray VorbisComment(const QByteArray &AVendor, const QList<QByteArray> &AComments, int64_t ACount)
{
    // A negative ACount writes the real number of comments; any other value is written as is, so
    // the count can disagree with the list. Lengths here are little-endian, unlike the big-endian
    // fields of the picture and block headers.
    QByteArray Data =
        LE32(uint32_t(AVendor.size())) + AVendor + LE32(ACount < 0 ? uint32_t(AComments.size()) : uint32_t(ACount));
    for (const QByteArray &Comment : AComments)
        Data += LE32(uint32_t(Comment.size())) + Comment;
    return Data;
}

QByteArray Picture(uint32_t AType, const QByteArray &AMime, const QByteArray &ADescription, uint32_t AWidth,
                   uint32_t AHeight, uint32_t ADepth, uint32_t AColors, uint32_t ADataLength)
{
    // Each length field is taken from the size of the string it precedes. The picture itself is
    // ADataLength bytes of 0x89.
    return BE32(AType) + BE32(uint32_t(AMime.size())) + AMime + BE32(uint32_t(ADescription.size())) + ADescription +
           BE32(AWidth) + BE32(AHeight) + BE32(ADepth) + BE32(AColors) + BE32(ADataLength) +
           QByteArray(qsizetype(ADataLength), '\x89');
}

QByteArray Block(int AType, const QByteArray &AData, bool ALast, int64_t ALength)
{
    const uint32_t Length = ALength < 0 ? uint32_t(AData.size()) : uint32_t(ALength);
    QByteArray Header = BE32(Length);
    // The length fills the low 24 bits of the header, because the top byte is overwritten with the
    // last flag and the type. For example, a last Vorbis comment block starts with 0x84, and a
    // length of 2^24 or more loses its top byte.
    Header[0] = char((ALast ? 0x80 : 0) | AType);
    return Header + AData;
}

QByteArray File(const QList<QByteArray> &ABlocks, int64_t AAudioBytes)
{
    QByteArray Bytes("fLaC");
    for (const QByteArray &Block : ABlocks)
        Bytes += Block;
    // The audio is AAudioBytes bytes of 0xFF.
    return Bytes + QByteArray(qsizetype(AAudioBytes), '\xFF');
}

QByteArray TenSeconds(const QList<QByteArray> &AMoreBlocks)
{
    // The stream information block is marked last only when no blocks follow, so the caller's
    // blocks must carry their own last flag. 441000 samples at 44100 Hz make the 10 seconds.
    QList<QByteArray> Blocks = {Block(fbStreamInfo, StreamInfo(44100, 2, 16, 441000), AMoreBlocks.isEmpty())};
    return File(Blocks + AMoreBlocks, 10000);
}

} // namespace FlacFixture
