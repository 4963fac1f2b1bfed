#pragma once

// Builds FLAC files byte by byte for the tests: "fLaC", metadata blocks and a stretch of bytes standing
// in for the audio frames (the readers never decode them).

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace FlacFixture {

enum TBlock { fbStreamInfo = 0, fbPadding = 1, fbVorbisComment = 4, fbPicture = 6 };

// The 34 bytes of a stream information block (block and frame sizes, the packed stream values, an MD5
// signature of 0x01, 0x02 ... 0x10).
QByteArray StreamInfo(uint32_t ASampleRate, int AChannels, int ABitsPerSample, uint64_t ASamples);
// A Vorbis comment: the vendor string, the count (as given, or the number of comments) and the comments.
QByteArray VorbisComment(const QByteArray &AVendor, const QList<QByteArray> &AComments, int64_t ACount = -1);
// A picture block's data with ADataLength bytes of picture.
QByteArray Picture(uint32_t AType, const QByteArray &AMime, const QByteArray &ADescription, uint32_t AWidth,
                   uint32_t AHeight, uint32_t ADepth, uint32_t AColors, uint32_t ADataLength);
// A block: its header (last flag, type, the length of the data unless one is given) and the data.
QByteArray Block(int AType, const QByteArray &AData, bool ALast, int64_t ALength = -1);
// "fLaC", the blocks and AAudioBytes bytes of audio.
QByteArray File(const QList<QByteArray> &ABlocks, int64_t AAudioBytes);
// A file with only stream information (44100 Hz, stereo, 16 bits, 441000 samples: 10 s) and 10,000
// bytes of audio.
QByteArray TenSeconds(const QList<QByteArray> &AMoreBlocks = {});

} // namespace FlacFixture
