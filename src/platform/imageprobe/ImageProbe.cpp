/*
 * Reads just enough of a picture held in a seekable QIODevice to fill a TImageHeader with its
 * format, size, bit depth, sample count, resolution and image count, without decoding any pixels.
 * Probe compares up to the first 12 bytes with the known signatures and hands off to one format
 * prober. TGA and plain WMF are tried only by the file name hint. Every prober reads through
 * TProbeStream, which checks each read against the device size. TTiff lets TIFF files and the EXIF
 * block of a JPEG share the same IFD code. JpegHeadLength separately measures how many leading
 * bytes of a JPEG reach past its first scan header.
 */
#include "ImageProbe.h"

#include "NativeNames.h"

#include <QBuffer>
#include <QFile>

#include <cmath>
#include <cstring>
#include <unordered_set>

namespace {

// Longest IFD chain and most chunks, boxes, markers or records walked in one file: far above what real
// pictures hold, low enough that a crafted file cannot keep the probe busy.
constexpr int CMaxIfds = 10000;
constexpr int CMaxSteps = 100000;

// Bounds-checked reads at absolute positions of the device.
class TProbeStream {
public:
    // The size is taken once here, and every later read is checked against this value rather than
    // asking the device again.
    explicit TProbeStream(QIODevice &ADevice) : FDevice(ADevice), FSize(ADevice.size()) {}

    qint64 Size() const { return FSize; }

    bool Read(qint64 APos, void *AData, qint64 ALength)
    {
        // Written as ALength > FSize - APos instead of APos + ALength > FSize so the test cannot
        // overflow. A read ending exactly at the end passes: size 10, position 8, length 2 is
        // accepted, but length 3 fails.
        if (APos < 0 || ALength < 0 || APos > FSize || ALength > FSize - APos)
            return false;
        // Seeks only when the device is not already at APos, so back-to-back reads skip the seek.
        // A short read counts as failure, so callers never see a partly filled buffer as success.
        if (FDevice.pos() != APos && !FDevice.seek(APos))
            return false;
        return FDevice.read(static_cast<char *>(AData), ALength) == ALength;
    }
    bool U8(qint64 APos, uint8_t &AValue) { return Read(APos, &AValue, 1); }
    bool U16(qint64 APos, bool ABigEndian, uint16_t &AValue)
    {
        uint8_t B[2];
        if (!Read(APos, B, 2))
            return false;
        // Bytes are combined by hand, so the result does not depend on the host's byte order. For
        // example, bytes 0x12 0x34 give 0x1234 big-endian and 0x3412 little-endian.
        AValue = ABigEndian ? uint16_t(B[0] << 8 | B[1]) : uint16_t(B[1] << 8 | B[0]);
        return true;
    }
    bool U32(qint64 APos, bool ABigEndian, uint32_t &AValue)
    {
        uint8_t B[4];
        if (!Read(APos, B, 4))
            return false;
        AValue = ABigEndian ? uint32_t(B[0]) << 24 | uint32_t(B[1]) << 16 | uint32_t(B[2]) << 8 | B[3]
                            : uint32_t(B[3]) << 24 | uint32_t(B[2]) << 16 | uint32_t(B[1]) << 8 | B[0];
        return true;
    }
    bool U64(qint64 APos, bool ABigEndian, uint64_t &AValue)
    {
        uint32_t A = 0, B = 0;
        if (!U32(APos, ABigEndian, A) || !U32(APos + 4, ABigEndian, B))
            return false;
        // In little-endian data the first four bytes are the low half, so the two 32-bit halves
        // swap roles compared with big-endian.
        AValue = ABigEndian ? uint64_t(A) << 32 | B : uint64_t(B) << 32 | A;
        return true;
    }
    bool Matches(qint64 APos, const char *ABytes, qint64 ALength)
    {
        // Only patterns of up to 16 bytes can match, and any longer ALength returns false. The
        // signatures passed in this file are at most 8 bytes.
        char Buffer[16];
        return ALength <= qint64(sizeof Buffer) && Read(APos, Buffer, ALength) &&
               std::memcmp(Buffer, ABytes, ALength) == 0;
    }

private:
    QIODevice &FDevice;
    qint64 FSize;
};

// Whole dots per inch; 0 for a value that is missing, not a number or absurd.
uint32_t ToDpi(double AValue)
{
    // Writing !(AValue > 0) rejects NaN as well as zero and negatives, because every comparison
    // with NaN is false. The upper bound keeps the rounded value within uint32_t.
    if (!(AValue > 0) || AValue >= 1e9)
        return 0;
    return static_cast<uint32_t>(std::lround(AValue));
}

// 0.0254 metres per inch: 2835 pixels per metre becomes 72.009, which rounds to 72.
uint32_t PerMetreToDpi(double APerMetre) { return ToDpi(APerMetre * 0.0254); }

// Depth of a format that stores one number per pixel: whole bytes per sample where the count is a
// multiple of 8 bits over several samples, else one sample of the given bits.
void SetPixelBits(TImageHeader &AHeader, uint32_t ABits)
{
    // For example, 24 gives 8 bits × 3 samples and 64 gives 16 × 4. A 16-bit or 8-bit pixel stays
    // one sample of 16 or 8 bits, and 0 gives 0 bits with 1 sample.
    switch (ABits) {
    case 24:
    case 32:
        AHeader.BitsPerSample = 8;
        AHeader.SamplesPerPixel = ABits / 8;
        break;
    case 48:
    case 64:
        AHeader.BitsPerSample = 16;
        AHeader.SamplesPerPixel = ABits / 16;
        break;
    default:
        AHeader.BitsPerSample = ABits;
        AHeader.SamplesPerPixel = 1;
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TIFF structures, inside a TIFF file or inside a JPEG's EXIF block: offsets count from Base, and
// nothing at or after Limit belongs to the structure.

struct TTiff {
    TProbeStream &S;
    qint64 Base;
    qint64 Limit;
    // Set by ReadTiffHeader, and every U16 and U32 below follows it, so the header must be read
    // before any IFD.
    bool BigEndian = false;

    bool Inside(qint64 AOffset, qint64 ALength) const
    {
        // Offsets are relative to Base. The subtractions keep the test from overflowing. With Base
        // 30 and Limit 100, offset 66 with length 4 passes because it ends at 100, while offset 67
        // fails.
        return AOffset >= 0 && ALength >= 0 && AOffset <= Limit - Base && ALength <= Limit - Base - AOffset;
    }
    bool U8(qint64 AOffset, uint8_t &AValue) const { return Inside(AOffset, 1) && S.U8(Base + AOffset, AValue); }
    bool U16(qint64 AOffset, uint16_t &AValue) const
    {
        return Inside(AOffset, 2) && S.U16(Base + AOffset, BigEndian, AValue);
    }
    bool U32(qint64 AOffset, uint32_t &AValue) const
    {
        return Inside(AOffset, 4) && S.U32(Base + AOffset, BigEndian, AValue);
    }
};

// The byte order and the offset of the first IFD.
bool ReadTiffHeader(TTiff &ATiff, uint32_t &AFirstIfd)
{
    char Order[2];
    // All 8 header bytes must lie inside the structure before the byte order is even looked at.
    if (!ATiff.Inside(0, 8) || !ATiff.S.Read(ATiff.Base, Order, 2))
        return false;
    if (Order[0] == 'I' && Order[1] == 'I')
        ATiff.BigEndian = false;
    else if (Order[0] == 'M' && Order[1] == 'M')
        ATiff.BigEndian = true;
    else
        return false;
    uint16_t Magic = 0;
    // After the byte order comes the number 42 in that order, then the offset of the first IFD,
    // counted from Base like every other offset.
    return ATiff.U16(2, Magic) && Magic == 42 && ATiff.U32(4, AFirstIfd);
}

// Byte size of one value of each field type. An unknown type gives 0, which makes TiffEntryNumber
// reject the entry.
int TiffTypeSize(uint16_t AType)
{
    switch (AType) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
        return 8;
    }
    return 0;
}

// The first value of the IFD entry at AEntry as a number.
bool TiffEntryNumber(const TTiff &ATiff, qint64 AEntry, double &AValue)
{
    uint16_t Type = 0;
    uint32_t Count = 0;
    // An entry is 12 bytes: tag (2), type (2), count (4), then 4 bytes of value or offset. A count
    // of 0 leaves nothing to read.
    if (!ATiff.U16(AEntry + 2, Type) || !ATiff.U32(AEntry + 4, Count) || Count == 0)
        return false;
    const int Size = TiffTypeSize(Type);
    if (Size == 0)
        return false;
    qint64 Value = AEntry + 8;
    // Values that fit in four bytes sit in the entry itself; otherwise those four bytes give an
    // offset from Base. One SHORT (2 bytes) is read inline, while one RATIONAL (8 bytes) is read
    // through the offset. The 64-bit product cannot overflow for any count.
    if (uint64_t(Count) * uint64_t(Size) > 4) {
        uint32_t Offset = 0;
        if (!ATiff.U32(AEntry + 8, Offset))
            return false;
        Value = Offset;
    }
    uint8_t B = 0;
    uint16_t W = 0;
    uint32_t L = 0, D = 0;
    switch (Type) {
    case 1:
    case 7:
        if (!ATiff.U8(Value, B))
            return false;
        AValue = B;
        return true;
    case 6:
        if (!ATiff.U8(Value, B))
            return false;
        AValue = int8_t(B);
        return true;
    case 3:
        if (!ATiff.U16(Value, W))
            return false;
        AValue = W;
        return true;
    case 8:
        if (!ATiff.U16(Value, W))
            return false;
        AValue = int16_t(W);
        return true;
    case 4:
        if (!ATiff.U32(Value, L))
            return false;
        AValue = L;
        return true;
    case 9:
        if (!ATiff.U32(Value, L))
            return false;
        AValue = int32_t(L);
        return true;
    case 5:
        // A rational is a numerator followed by a denominator, so 300/1 gives 300. A zero
        // denominator rejects the entry rather than dividing.
        if (!ATiff.U32(Value, L) || !ATiff.U32(Value + 4, D) || D == 0)
            return false;
        AValue = double(L) / double(D);
        return true;
    case 10:
        if (!ATiff.U32(Value, L) || !ATiff.U32(Value + 4, D) || D == 0)
            return false;
        AValue = double(int32_t(L)) / double(int32_t(D));
        return true;
    case 11: {
        if (!ATiff.U32(Value, L))
            return false;
        float F;
        // The 32 bits are reinterpreted as a float. Infinite or NaN results fail, and AValue then
        // holds a value the caller must not use.
        std::memcpy(&F, &L, sizeof F);
        AValue = F;
        return std::isfinite(AValue);
    }
    case 12: {
        uint64_t Q = 0;
        // The 64-bit read has no TTiff wrapper, so the bounds check against Limit is done here by
        // hand.
        if (!ATiff.Inside(Value, 8) || !ATiff.S.U64(ATiff.Base + Value, ATiff.BigEndian, Q))
            return false;
        double F;
        std::memcpy(&F, &Q, sizeof F);
        AValue = F;
        return std::isfinite(AValue);
    }
    }
    return false;
}

// The defaults stand whenever a tag is absent or unreadable. Resolutions of 0 later give 0 dpi.
struct TIfdValues {
    double Width = 0;
    double Height = 0;
    double BitsPerSample = 1;
    double SamplesPerPixel = 1;
    double XResolution = 0;
    double YResolution = 0;
    double ResolutionUnit = 2; // inch
    uint32_t Next = 0;
};

// The values of one IFD that a picture header needs, and the offset of the next IFD (0 at the end).
bool ReadIfd(const TTiff &ATiff, uint32_t AOffset, TIfdValues &AValues)
{
    uint16_t Count = 0;
    if (!ATiff.U16(AOffset, Count))
        return false;
    for (uint32_t I = 0; I < Count; ++I) {
        // Entries follow the 2-byte count at 12 bytes each: from offset 8, entry 3 starts at 8 + 2
        // + 36 = 46.
        const qint64 Entry = qint64(AOffset) + 2 + 12 * qint64(I);
        uint16_t Tag = 0;
        if (!ATiff.U16(Entry, Tag))
            return false;
        double Value = 0;
        switch (Tag) {
        case 256:
            // A failed read is ignored, because TiffEntryNumber assigns only on success and the
            // default stays. A later entry with the same tag overwrites an earlier one.
            TiffEntryNumber(ATiff, Entry, AValues.Width);
            break;
        case 257:
            TiffEntryNumber(ATiff, Entry, AValues.Height);
            break;
        case 258:
            // Only the first value is read, so a bits-per-sample list of 8, 8, 8 yields 8.
            if (TiffEntryNumber(ATiff, Entry, Value))
                AValues.BitsPerSample = Value;
            break;
        case 277:
            if (TiffEntryNumber(ATiff, Entry, Value))
                AValues.SamplesPerPixel = Value;
            break;
        case 282:
            TiffEntryNumber(ATiff, Entry, AValues.XResolution);
            break;
        case 283:
            TiffEntryNumber(ATiff, Entry, AValues.YResolution);
            break;
        case 296:
            if (TiffEntryNumber(ATiff, Entry, Value))
                AValues.ResolutionUnit = Value;
            break;
        }
    }
    // The next-IFD offset follows the last entry. If it cannot be read, the chain is treated as
    // ended, but this IFD still counts as read.
    if (!ATiff.U32(qint64(AOffset) + 2 + 12 * qint64(Count), AValues.Next))
        AValues.Next = 0;
    return true;
}

// Resolution in dots per inch by the TIFF resolution unit (2 inch, 3 centimetre; 1 states none).
uint32_t TiffDpi(double AResolution, double AUnit)
{
    // With unit 3, 118.11 dots per centimetre × 2.54 gives 300. Any unit other than 2 or 3 gives
    // 0.
    if (AUnit == 2)
        return ToDpi(AResolution);
    if (AUnit == 3)
        return ToDpi(AResolution * 2.54);
    return 0;
}

// Counts the IFDs of the chain after the first; a loop or an offset outside the data ends it.
uint32_t CountFollowingIfds(const TTiff &ATiff, uint32_t AFirst, uint32_t ANext)
{
    // The first IFD is put in the set up front, so a chain leading back to it stops. Revisiting
    // any offset makes insert() report false and ends the loop. An IFD counts once its entry count
    // can be read, even if its next offset cannot.
    std::unordered_set<uint32_t> Seen{AFirst};
    uint32_t Count = 0;
    uint32_t Offset = ANext;
    while (Offset != 0 && Count < CMaxIfds && Seen.insert(Offset).second) {
        uint16_t Entries = 0;
        if (!ATiff.U16(Offset, Entries))
            break;
        ++Count;
        uint32_t Next = 0;
        if (!ATiff.U32(qint64(Offset) + 2 + 12 * qint64(Entries), Next))
            break;
        Offset = Next;
    }
    return Count;
}

// Fractions are truncated. Anything below 1, NaN or beyond uint32_t gives 0.
uint32_t ToCount(double AValue) { return AValue >= 1 && AValue < 4294967296.0 ? static_cast<uint32_t>(AValue) : 0; }

bool ProbeTiff(TProbeStream &S, TImageHeader &AHeader)
{
    // Base 0 and the file size as Limit make every offset absolute within the file.
    TTiff Tiff{S, 0, S.Size()};
    uint32_t First = 0;
    TIfdValues Values;
    if (!ReadTiffHeader(Tiff, First) || !ReadIfd(Tiff, First, Values))
        return false;
    AHeader.Width = ToCount(Values.Width);
    AHeader.Height = ToCount(Values.Height);
    // Only width and height are required. Bits and samples may come out 0 through ToCount if their
    // tags held 0.
    if (AHeader.Width == 0 || AHeader.Height == 0)
        return false;
    AHeader.BitsPerSample = ToCount(Values.BitsPerSample);
    AHeader.SamplesPerPixel = ToCount(Values.SamplesPerPixel);
    AHeader.DpiX = TiffDpi(Values.XResolution, Values.ResolutionUnit);
    AHeader.DpiY = TiffDpi(Values.YResolution, Values.ResolutionUnit);
    // Every IFD in the chain counts as one more image.
    AHeader.ImageCount = 1 + CountFollowingIfds(Tiff, First, Values.Next);
    return true;
}

// ---------------------------------------------------------------------------------------------

bool IsJpegFrameMarker(uint8_t AMarker)
{
    // A marker in this range, other than the three excluded values, ends ProbeJpeg's walk as a
    // frame header. The excluded values are passed over like other segments.
    return AMarker >= 0xC0 && AMarker <= 0xCF && AMarker != 0xC4 && AMarker != 0xC8 && AMarker != 0xCC;
}

bool ProbeJpeg(TProbeStream &S, TImageHeader &AHeader)
{
    // Starts after the two-byte start marker, which Probe has already matched.
    qint64 Pos = 2;
    bool HaveDensity = false;
    uint32_t ExifDpiX = 0, ExifDpiY = 0;
    for (int Step = 0; Step < CMaxSteps; ++Step) {
        uint8_t Byte = 0, Marker = 0;
        if (!S.U8(Pos, Byte) || Byte != 0xFF)
            return false;
        // Repeated 0xFF fill bytes before a marker code are skipped. Pos ends on the code, and the
        // following increment moves past it.
        do {
            ++Pos;
            if (!S.U8(Pos, Marker))
                return false;
        } while (Marker == 0xFF);
        ++Pos;
        // These markers have no length field, so the walk moves straight on to the next 0xFF.
        if (Marker == 0xD8 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD7))
            continue; // markers without a segment
        if (Marker == 0xD9 || Marker == 0xDA)
            return false; // end of image or scan data before any frame header
        uint16_t Length = 0;
        // The big-endian length counts its own two bytes, so it is at least 2. With length 16 read
        // at Pos 20, the data starts at 22 and the next marker at 36.
        if (!S.U16(Pos, true, Length) || Length < 2)
            return false;
        const qint64 Data = Pos + 2;
        const qint64 End = Pos + Length;
        if (IsJpegFrameMarker(Marker)) {
            uint8_t Precision = 0, Components = 0;
            uint16_t Height = 0, Width = 0;
            // Precision (1), height (2), width (2) and component count (1), plus the 2-byte
            // length, make the minimum of 8.
            if (Length < 8 || !S.U8(Data, Precision) || !S.U16(Data + 1, true, Height) ||
                !S.U16(Data + 3, true, Width) || !S.U8(Data + 5, Components))
                return false;
            AHeader.Width = Width;
            AHeader.Height = Height;
            AHeader.BitsPerSample = Precision;
            AHeader.SamplesPerPixel = Components;
            AHeader.ImageCount = 1;
            // JFIF density wins over EXIF even when the EXIF segment comes first, because EXIF
            // values are held aside until the frame header. With neither present, both dpi values
            // stay 0.
            if (!HaveDensity) {
                AHeader.DpiX = ExifDpiX;
                AHeader.DpiY = ExifDpiY;
            }
            return true;
        }
        // Units sit at +7 and densities at +8 and +10. Units 1 is per inch and 2 per centimetre;
        // any other unit gives Factor 0 and records nothing. With units 2 and 118, the result is
        // 299.72, which rounds to 300.
        if (Marker == 0xE0 && Length >= 16 && S.Matches(Data, "JFIF\0", 5)) {
            uint8_t Units = 0;
            uint16_t X = 0, Y = 0;
            if (S.U8(Data + 7, Units) && S.U16(Data + 8, true, X) && S.U16(Data + 10, true, Y) && X > 0 && Y > 0) {
                const double Factor = Units == 1 ? 1.0 : Units == 2 ? 2.54 : 0.0;
                if (Factor > 0) {
                    AHeader.DpiX = ToDpi(X * Factor);
                    AHeader.DpiY = ToDpi(Y * Factor);
                    HaveDensity = true;
                }
            }
        } else if (Marker == 0xE1 && Length >= 16 && S.Matches(Data, "Exif\0\0", 6)) {
            // The TIFF data starts after the 6-byte identifier and may not reach past this
            // segment's end.
            TTiff Tiff{S, Data + 6, End};
            uint32_t First = 0;
            TIfdValues Values;
            if (ReadTiffHeader(Tiff, First) && ReadIfd(Tiff, First, Values)) {
                ExifDpiX = TiffDpi(Values.XResolution, Values.ResolutionUnit);
                ExifDpiY = TiffDpi(Values.YResolution, Values.ResolutionUnit);
            }
        }
        // Any other segment is skipped whole by jumping to its end.
        Pos = End;
    }
    // Reached only after CMaxSteps segments without a frame header.
    return false;
}

// ---------------------------------------------------------------------------------------------

bool ProbePng(TProbeStream &S, TImageHeader &AHeader)
{
    uint32_t Length = 0, Width = 0, Height = 0;
    uint8_t Depth = 0, ColourType = 0;
    // After the 8-byte signature, the first chunk must be IHDR: length at 8, type at 12, width and
    // height at 16 and 20, depth at 24, colour type at 25. Zero width or height rejects the file.
    if (!S.U32(8, true, Length) || Length < 13 || !S.Matches(12, "IHDR", 4) || !S.U32(16, true, Width) ||
        !S.U32(20, true, Height) || !S.U8(24, Depth) || !S.U8(25, ColourType) || Width == 0 || Height == 0)
        return false;
    uint32_t Channels = 0;
    // Colour type decides the samples per pixel, with a palette counting as one index sample. Any
    // undefined type rejects the file.
    switch (ColourType) {
    case 0: // grey
    case 3: // palette
        Channels = 1;
        break;
    case 2:
        Channels = 3;
        break;
    case 4:
        Channels = 2;
        break;
    case 6:
        Channels = 4;
        break;
    default:
        return false;
    }
    AHeader.Width = Width;
    AHeader.Height = Height;
    AHeader.BitsPerSample = Depth;
    AHeader.SamplesPerPixel = Channels;
    AHeader.ImageCount = 1;
    // The physical size comes before the image data.
    qint64 Pos = 8 + 12 + qint64(Length);
    for (int Step = 0; Step < CMaxSteps; ++Step) {
        uint32_t ChunkLength = 0;
        char Type[4];
        // A length above 0x7FFFFFFF, or a truncated chunk header, ends the search. The IHDR values
        // are already set, so the probe still succeeds.
        if (!S.U32(Pos, true, ChunkLength) || ChunkLength > 0x7FFFFFFF || !S.Read(Pos + 4, Type, 4))
            break;
        if (std::memcmp(Type, "IDAT", 4) == 0 || std::memcmp(Type, "IEND", 4) == 0)
            break;
        // pHYs holds X (4), Y (4) and a unit byte, where 1 means per metre; any other unit leaves
        // dpi at 0. The search stops at the first pHYs either way.
        if (std::memcmp(Type, "pHYs", 4) == 0 && ChunkLength >= 9) {
            uint32_t X = 0, Y = 0;
            uint8_t Unit = 0;
            if (S.U32(Pos + 8, true, X) && S.U32(Pos + 12, true, Y) && S.U8(Pos + 16, Unit) && Unit == 1) {
                AHeader.DpiX = PerMetreToDpi(X);
                AHeader.DpiY = PerMetreToDpi(Y);
            }
            break;
        }
        // 12 bytes of length, type and CRC surround each chunk's data.
        Pos += 12 + qint64(ChunkLength);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

// Skips a chain of GIF data sub-blocks; false when the data ends inside it.
bool SkipGifSubBlocks(TProbeStream &S, qint64 &APos)
{
    // Each sub-block is a size byte followed by that many bytes, and a zero size ends the chain
    // with APos just past it. Sizes 3 then 0 advance APos by 4 + 1 = 5.
    for (;;) {
        uint8_t Size = 0;
        if (!S.U8(APos, Size))
            return false;
        APos += 1 + qint64(Size);
        if (Size == 0)
            return true;
    }
}

bool ProbeGif(TProbeStream &S, TImageHeader &AHeader)
{
    uint16_t Width = 0, Height = 0;
    uint8_t Packed = 0;
    // Logical screen width and height are little-endian at 6 and 8, followed by the packed flags
    // byte.
    if (!S.U16(6, false, Width) || !S.U16(8, false, Height) || !S.U8(10, Packed))
        return false;
    qint64 Pos = 13;
    uint32_t TableBits = 0;
    // The top flag bit marks a global colour table of 2^(n+1) three-byte entries: low bits 7 give
    // 256 entries, or 768 bytes. TableBits also serves as the bits per sample.
    if (Packed & 0x80) {
        TableBits = (Packed & 7) + 1;
        Pos += 3 * (qint64(1) << TableBits);
    }
    uint32_t Images = 0;
    for (;;) {
        uint8_t Introducer = 0;
        if (!S.U8(Pos, Introducer))
            break;
        // The descriptor is 10 bytes: introducer, left and top, then width at +5, height at +7 and
        // packed flags at +9.
        if (Introducer == 0x2C) { // image descriptor
            uint16_t ImageWidth = 0, ImageHeight = 0;
            uint8_t ImagePacked = 0;
            if (!S.U16(Pos + 5, false, ImageWidth) || !S.U16(Pos + 7, false, ImageHeight) ||
                !S.U8(Pos + 9, ImagePacked))
                break;
            // The first image supplies the size only when the screen size is zero, and its local
            // table's bits only when no global table gave them.
            if (Images == 0) {
                if (Width == 0 || Height == 0) {
                    Width = ImageWidth;
                    Height = ImageHeight;
                }
                if (TableBits == 0 && (ImagePacked & 0x80))
                    TableBits = (ImagePacked & 7) + 1;
            }
            ++Images;
            Pos += 10;
            if (ImagePacked & 0x80)
                Pos += 3 * (qint64(1) << ((ImagePacked & 7) + 1));
            Pos += 1; // LZW minimum code size
            if (!SkipGifSubBlocks(S, Pos))
                break;
        } else if (Introducer == 0x21) { // extension: label, then sub-blocks
            // Skips the introducer and the label byte before the sub-blocks.
            Pos += 2;
            if (!SkipGifSubBlocks(S, Pos))
                break;
        } else {
            // The walk also stops on truncated data. Images counted so far stand.
            break; // trailer, or data that is no GIF block
        }
    }
    if (Width == 0 || Height == 0)
        return false;
    AHeader.Width = Width;
    AHeader.Height = Height;
    // 8 when no colour table was found at all.
    AHeader.BitsPerSample = TableBits ? TableBits : 8;
    AHeader.SamplesPerPixel = 1;
    // ImageCount is 0 when the screen size is set but no image descriptor was reached.
    AHeader.ImageCount = Images;
    return true;
}

// ---------------------------------------------------------------------------------------------

bool ProbeBmp(TProbeStream &S, TImageHeader &AHeader)
{
    // The info header size at 14, right after the 14-byte file header, decides which layout
    // follows.
    uint32_t InfoSize = 0;
    if (!S.U32(14, false, InfoSize))
        return false;
    int64_t Width = 0, Height = 0;
    uint16_t Bits = 0;
    // The 12-byte header holds 16-bit width and height. Larger headers hold signed 32-bit values
    // at 18 and 22 and the bit count at 28.
    if (InfoSize == 12) { // OS/2 core header
        uint16_t W = 0, H = 0;
        if (!S.U16(18, false, W) || !S.U16(20, false, H) || !S.U16(24, false, Bits))
            return false;
        Width = W;
        Height = H;
    } else if (InfoSize >= 16) {
        uint32_t W = 0, H = 0;
        if (!S.U32(18, false, W) || !S.U32(22, false, H) || !S.U16(28, false, Bits))
            return false;
        Width = int32_t(W);
        Height = int32_t(H);
        uint32_t X = 0, Y = 0;
        // Pixels per metre at 38 and 42 exist only in headers of at least 40 bytes. They are read
        // as signed, so negative values end up as 0 dpi through ToDpi.
        if (InfoSize >= 40 && S.U32(38, false, X) && S.U32(42, false, Y)) {
            AHeader.DpiX = PerMetreToDpi(int32_t(X));
            AHeader.DpiY = PerMetreToDpi(int32_t(Y));
        }
    } else {
        return false;
    }
    // A negative height is turned positive here. Width must be positive.
    Height = Height < 0 ? -Height : Height; // top-down rows
    if (Width <= 0 || Height == 0)
        return false;
    AHeader.Width = uint32_t(Width);
    AHeader.Height = uint32_t(Height);
    SetPixelBits(AHeader, Bits);
    AHeader.ImageCount = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------

bool ProbeIco(TProbeStream &S, TImageHeader &AHeader, bool ACursor)
{
    uint16_t Count = 0;
    uint8_t W = 0, H = 0;
    uint16_t DirBits = 0;
    uint32_t Bytes = 0, Offset = 0;
    // The first directory entry starts at 6: width and height bytes, the bits field at 12, the
    // resource size at 14 and its offset at 18.
    if (!S.U16(4, false, Count) || Count == 0 || !S.U8(6, W) || !S.U8(7, H) || !S.U16(12, false, DirBits) ||
        !S.U32(14, false, Bytes) || !S.U32(18, false, Offset))
        return false;
    // The first image lies behind the directory and inside the file.
    if (Bytes == 0 || Offset < 6 + 16 * uint32_t(Count) || Offset >= S.Size())
        return false;
    // The format is set here because Probe returns a successful ICO or CUR result without going
    // through Use.
    AHeader.Format = ACursor ? ifCur : ifIco;
    // A zero byte stands for 256.
    AHeader.Width = W ? W : 256;
    AHeader.Height = H ? H : 256;
    AHeader.ImageCount = Count;
    uint32_t Bits = 0;
    uint32_t HeaderSize = 0;
    // For an embedded PNG, depth and colour type come from its IHDR at +24 and +25. The Channels
    // table gives 0 for undefined types, so Bits becomes 0. Colour type 6 at depth 8 gives 32,
    // which SetPixelBits splits into 8 × 4.
    if (S.Matches(Offset, "\x89PNG\r\n\x1a\n", 8)) {
        uint8_t Depth = 0, ColourType = 0;
        if (S.U8(Offset + 24, Depth) && S.U8(Offset + 25, ColourType)) {
            const uint32_t Channels[] = {1, 0, 3, 1, 2, 0, 4};
            Bits = ColourType < 7 ? Depth * Channels[ColourType] : 0;
        }
    } else if (S.U32(Offset, false, HeaderSize) && HeaderSize >= 16) {
        uint16_t DibBits = 0;
        if (S.U16(qint64(Offset) + 14, false, DibBits))
            Bits = DibBits;
    }
    // The directory field is a fallback for icons only.
    if (Bits == 0 && !ACursor)
        Bits = DirBits; // cursors keep their hot spot there
    SetPixelBits(AHeader, Bits);
    return true;
}

// ---------------------------------------------------------------------------------------------

bool ProbeTga(TProbeStream &S, TImageHeader &AHeader)
{
    uint8_t MapType = 0, ImageType = 0, Depth = 0;
    uint16_t Width = 0, Height = 0;
    if (!S.U8(1, MapType) || !S.U8(2, ImageType) || !S.U16(12, false, Width) || !S.U16(14, false, Height) ||
        !S.U8(16, Depth))
        return false;
    // This probe runs only on a file name hint, so these type, depth, map and size checks are all
    // that turn away other data.
    const bool KnownType = ImageType == 1 || ImageType == 2 || ImageType == 3 || ImageType == 9 || ImageType == 10 ||
                           ImageType == 11 || ImageType == 32 || ImageType == 33;
    const bool KnownDepth = Depth == 1 || Depth == 8 || Depth == 15 || Depth == 16 || Depth == 24 || Depth == 32;
    if (MapType > 1 || !KnownType || !KnownDepth || Width == 0 || Height == 0)
        return false;
    AHeader.Width = Width;
    AHeader.Height = Height;
    SetPixelBits(AHeader, Depth);
    AHeader.ImageCount = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------

// Reads the netpbm header tokens: blanks and "#" comments to the line end separate them.
class TPnmTokens {
public:
    // APos is where token reading starts; ProbePnm passes 2 to skip the magic.
    TPnmTokens(TProbeStream &AStream, qint64 APos) : S(AStream), Pos(APos) {}

    bool Next(QByteArray &AToken)
    {
        AToken.clear();
        uint8_t C = 0;
        for (;;) {
            // Nothing past CMaxHeader is read, so the whole header must lie within the first 4096
            // bytes or so.
            if (Pos > CMaxHeader || !S.U8(Pos, C))
                return false;
            // A comment runs to the line end. Pos stays on the line break, which the next pass
            // skips as a blank.
            if (C == '#') {
                while (Pos <= CMaxHeader && S.U8(Pos, C) && C != '\n' && C != '\r')
                    ++Pos;
            } else if (C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f') {
                ++Pos;
            } else {
                break;
            }
        }
        while (Pos <= CMaxHeader && S.U8(Pos, C) &&
               !(C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f' || C == '#')) {
            // A token longer than 32 bytes fails the whole header.
            if (AToken.size() >= 32)
                return false;
            AToken.append(char(C));
            ++Pos;
        }
        // An empty token means the data ended before any token character.
        return !AToken.isEmpty();
    }
    bool Number(uint32_t &AValue)
    {
        QByteArray Token;
        if (!Next(Token))
            return false;
        bool Ok = false;
        const qulonglong Value = Token.toULongLong(&Ok);
        // A leading '+' is refused, and the value must fit in 32 bits.
        if (!Ok || Value > 0xFFFFFFFFu || Token.startsWith('+'))
            return false;
        AValue = uint32_t(Value);
        return true;
    }

private:
    static constexpr qint64 CMaxHeader = 4096;
    TProbeStream &S;
    qint64 Pos;
};

bool ProbePnm(TProbeStream &S, TImageHeader &AHeader, char AKind)
{
    // Reading starts at 2, after the 'P' and the digit.
    TPnmTokens Tokens(S, 2);
    uint32_t Width = 0, Height = 0, MaxValue = 1, Depth = 1;
    // Kind 7 is a list of key and value pairs. TUPLTYPE's value is skipped, and any unknown key
    // rejects the file. After 64 keys without ENDHDR, the values read so far are still checked
    // below.
    if (AKind == '7') {
        QByteArray Key;
        for (int Step = 0; Step < 64; ++Step) {
            if (!Tokens.Next(Key))
                return false;
            if (Key == "ENDHDR")
                break;
            if (Key == "TUPLTYPE") {
                QByteArray Ignored;
                if (!Tokens.Next(Ignored))
                    return false;
                continue;
            }
            uint32_t *Target = Key == "WIDTH"    ? &Width
                               : Key == "HEIGHT" ? &Height
                               : Key == "DEPTH"  ? &Depth
                               : Key == "MAXVAL" ? &MaxValue
                                                 : nullptr;
            if (!Target || !Tokens.Number(*Target))
                return false;
        }
    } else {
        if (!Tokens.Number(Width) || !Tokens.Number(Height))
            return false;
        // Kinds 1 and 4 have no maximum value, so MaxValue stays 1.
        if (AKind != '1' && AKind != '4' && !Tokens.Number(MaxValue))
            return false;
        Depth = AKind == '3' || AKind == '6' ? 3 : 1;
    }
    if (Width == 0 || Height == 0 || MaxValue == 0 || MaxValue > 65535 || Depth == 0)
        return false;
    AHeader.Width = Width;
    AHeader.Height = Height;
    // MaxValue 255 gives 8 bits and 1023 gives 16. Kinds 1 and 4 give 1. A kind 7 header with
    // MAXVAL 1 gives 8, because only kinds 1 and 4 take the 1-bit case.
    AHeader.BitsPerSample = MaxValue == 1 && (AKind == '1' || AKind == '4') ? 1 : MaxValue < 256 ? 8 : 16;
    AHeader.SamplesPerPixel = Depth;
    AHeader.ImageCount = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------

// The SIZ marker segment of a JPEG 2000 code stream starting at APos.
bool ReadJ2kSiz(TProbeStream &S, qint64 APos, TImageHeader &AHeader)
{
    uint32_t XSize = 0, YSize = 0, XOffset = 0, YOffset = 0;
    uint16_t Components = 0;
    uint8_t Precision = 0;
    // After the 4 matched bytes come sizes and offsets at +8 to +20, the component count at +40
    // and the first component's precision byte at +42.
    if (!S.Matches(APos, "\xFF\x4F\xFF\x51", 4) || !S.U32(APos + 8, true, XSize) || !S.U32(APos + 12, true, YSize) ||
        !S.U32(APos + 16, true, XOffset) || !S.U32(APos + 20, true, YOffset) || !S.U16(APos + 40, true, Components) ||
        !S.U8(APos + 42, Precision))
        return false;
    // The picture spans size minus offset, so XSize 1024 with XOffset 24 gives 1000. Sizes not
    // beyond their offsets, or no components, reject the stream.
    if (XSize <= XOffset || YSize <= YOffset || Components == 0)
        return false;
    AHeader.Width = XSize - XOffset;
    AHeader.Height = YSize - YOffset;
    // The low 7 bits hold the depth minus one, so 0x07 gives 8. The top bit is dropped.
    AHeader.BitsPerSample = (Precision & 0x7F) + 1u;
    AHeader.SamplesPerPixel = Components;
    AHeader.ImageCount = 1;
    return true;
}

struct TBox {
    qint64 Data = 0; // first byte of the content
    qint64 End = 0;  // first byte after the box
    char Type[4] = {};
};

// The box at APos inside a parent ending at AEnd.
bool ReadBox(TProbeStream &S, qint64 APos, qint64 AEnd, TBox &ABox)
{
    uint32_t Length = 0;
    // A box starts with a 32-bit length and a 4-byte type. Failing when fewer than 8 bytes remain
    // before AEnd is what ends each walk at its parent's end.
    if (APos + 8 > AEnd || !S.U32(APos, true, Length) || !S.Read(APos + 4, ABox.Type, 4))
        return false;
    ABox.Data = APos + 8;
    if (Length == 1) {
        uint64_t Large = 0;
        // Length 1 means a 64-bit length follows. It must cover its own 16-byte header and stay
        // inside the parent.
        if (!S.U64(APos + 8, true, Large) || Large < 16 || Large > uint64_t(AEnd - APos))
            return false;
        ABox.Data = APos + 16;
        ABox.End = APos + qint64(Large);
    } else if (Length == 0) {
        // Length 0 means the box runs to the parent's end.
        ABox.End = AEnd;
    } else {
        if (Length < 8 || Length > uint64_t(AEnd - APos))
            return false;
        ABox.End = APos + Length;
    }
    return true;
}

// Pixels per metre of a resc or resd box, as dots per inch.
void ReadJp2Resolution(TProbeStream &S, const TBox &ABox, TImageHeader &AHeader)
{
    uint16_t VN = 0, VD = 0, HN = 0, HD = 0;
    uint8_t VE = 0, HE = 0;
    if (ABox.End - ABox.Data < 10 || !S.U16(ABox.Data, true, VN) || !S.U16(ABox.Data + 2, true, VD) ||
        !S.U16(ABox.Data + 4, true, HN) || !S.U16(ABox.Data + 6, true, HD) || !S.U8(ABox.Data + 8, VE) ||
        !S.U8(ABox.Data + 9, HE) || VD == 0 || HD == 0)
        return;
    // Each value is numerator / denominator × 10^exponent pixels per metre, with a signed
    // exponent, and the vertical value comes first. 2835/1 × 10^0 gives 72 dpi.
    AHeader.DpiY = PerMetreToDpi(double(VN) / VD * std::pow(10.0, int8_t(VE)));
    AHeader.DpiX = PerMetreToDpi(double(HN) / HD * std::pow(10.0, int8_t(HE)));
}

bool ProbeJp2(TProbeStream &S, TImageHeader &AHeader)
{
    bool HaveHeader = false;
    qint64 CodeStream = -1;
    int Steps = 0;
    TBox Box;
    // Pos 12 skips the 12-byte signature box that Probe matched. Steps is shared by all three
    // nesting levels, so CMaxSteps caps the total number of boxes.
    for (qint64 Pos = 12; Steps < CMaxSteps && ReadBox(S, Pos, S.Size(), Box); Pos = Box.End, ++Steps) {
        // The first code stream is kept as a fallback for when no jp2h box yields an ihdr.
        if (std::memcmp(Box.Type, "jp2c", 4) == 0 && CodeStream < 0)
            CodeStream = Box.Data;
        if (std::memcmp(Box.Type, "jp2h", 4) != 0)
            continue;
        TBox Child;
        // Capture resolution wins: resd is ignored once resc has been seen, while a later resc
        // overwrites an earlier resd.
        bool HaveCapture = false;
        for (qint64 ChildPos = Box.Data; Steps < CMaxSteps && ReadBox(S, ChildPos, Box.End, Child);
             ChildPos = Child.End, ++Steps) {
            if (std::memcmp(Child.Type, "ihdr", 4) == 0) {
                uint32_t Height = 0, Width = 0;
                uint16_t Components = 0;
                uint8_t Bits = 0;
                if (!S.U32(Child.Data, true, Height) || !S.U32(Child.Data + 4, true, Width) ||
                    !S.U16(Child.Data + 8, true, Components) || !S.U8(Child.Data + 10, Bits) || Width == 0 ||
                    Height == 0 || Components == 0)
                    return false;
                AHeader.Width = Width;
                AHeader.Height = Height;
                AHeader.SamplesPerPixel = Components;
                AHeader.BitsPerSample = (Bits & 0x7F) + 1u;
                // 0xFF marks components of differing depth, and the first byte of a later bpcc box
                // then supplies the depth of the first component.
                if (Bits == 0xFF) // per component: the bpcc box follows
                    AHeader.BitsPerSample = 0;
                AHeader.ImageCount = 1;
                HaveHeader = true;
            } else if (std::memcmp(Child.Type, "bpcc", 4) == 0 && HaveHeader && AHeader.BitsPerSample == 0) {
                uint8_t Bits = 0;
                if (S.U8(Child.Data, Bits))
                    AHeader.BitsPerSample = (Bits & 0x7F) + 1u;
            } else if (std::memcmp(Child.Type, "res ", 4) == 0) {
                TBox Res;
                for (qint64 ResPos = Child.Data; Steps < CMaxSteps && ReadBox(S, ResPos, Child.End, Res);
                     ResPos = Res.End, ++Steps) {
                    if (std::memcmp(Res.Type, "resc", 4) == 0) {
                        ReadJp2Resolution(S, Res, AHeader);
                        HaveCapture = true;
                    } else if (std::memcmp(Res.Type, "resd", 4) == 0 && !HaveCapture) {
                        ReadJp2Resolution(S, Res, AHeader);
                    }
                }
            }
        }
        // Ends at the first jp2h that held an ihdr. Otherwise the walk goes on and may fall back
        // to the code stream.
        if (HaveHeader)
            return true;
    }
    return CodeStream >= 0 && ReadJ2kSiz(S, CodeStream, AHeader);
}

// ---------------------------------------------------------------------------------------------

bool ProbeEmf(TProbeStream &S, TImageHeader &AHeader)
{
    uint32_t Size = 0, Values[4] = {}, Device[2] = {}, Millimetres[2] = {};
    // The header record's size at 4 must be at least 88 bytes, enough to reach the fields read
    // below.
    if (!S.U32(4, false, Size) || Size < 88)
        return false;
    for (int I = 0; I < 4; ++I)
        if (!S.U32(8 + 4 * I, false, Values[I]))
            return false;
    // The four values are signed and inclusive: left 0 and right 99 give width 100.
    const int64_t Width = int64_t(int32_t(Values[2])) - int32_t(Values[0]) + 1;
    const int64_t Height = int64_t(int32_t(Values[3])) - int32_t(Values[1]) + 1;
    if (Width <= 0 || Height <= 0 || Width > 0xFFFFFFFF || Height > 0xFFFFFFFF)
        return false;
    AHeader.Width = uint32_t(Width);
    AHeader.Height = uint32_t(Height);
    if (S.U32(72, false, Device[0]) && S.U32(76, false, Device[1]) && S.U32(80, false, Millimetres[0]) &&
        S.U32(84, false, Millimetres[1]) && int32_t(Millimetres[0]) > 0 && int32_t(Millimetres[1]) > 0) {
        // Dots per inch are the Device values over the Millimetres values × 25.4: 1920 over 508
        // gives 96.
        AHeader.DpiX = ToDpi(double(int32_t(Device[0])) / int32_t(Millimetres[0]) * 25.4);
        AHeader.DpiY = ToDpi(double(int32_t(Device[1])) / int32_t(Millimetres[1]) * 25.4);
    }
    // These are fixed values, not read from the file.
    AHeader.BitsPerSample = 8;
    AHeader.SamplesPerPixel = 3;
    AHeader.ImageCount = 1;
    return true;
}

bool ProbePlaceableWmf(TProbeStream &S, TImageHeader &AHeader)
{
    uint16_t Box[4] = {}, UnitsPerInch = 0;
    for (int I = 0; I < 4; ++I)
        if (!S.U16(6 + 2 * I, false, Box[I]))
            return false;
    if (!S.U16(14, false, UnitsPerInch) || UnitsPerInch == 0)
        return false;
    // The box is four signed 16-bit values at 6 to 12. Its sides are taken as absolute
    // differences, so reversed corners give the same size.
    const int64_t Width = std::abs(int64_t(int16_t(Box[2])) - int16_t(Box[0]));
    const int64_t Height = std::abs(int64_t(int16_t(Box[3])) - int16_t(Box[1]));
    // The size is scaled to 96 dpi: a box 1440 units wide at 1440 units per inch gives 96 pixels.
    AHeader.Width = uint32_t(std::lround(double(Width) * 96 / UnitsPerInch));
    AHeader.Height = uint32_t(std::lround(double(Height) * 96 / UnitsPerInch));
    if (AHeader.Width == 0 || AHeader.Height == 0)
        return false;
    AHeader.DpiX = AHeader.DpiY = 96;
    AHeader.BitsPerSample = 8;
    AHeader.SamplesPerPixel = 3;
    AHeader.ImageCount = 1;
    return true;
}

// A metafile without the placeable header states its size only in its SetWindowExt record.
bool ProbePlainWmf(TProbeStream &S, TImageHeader &AHeader)
{
    uint16_t Type = 0, HeaderWords = 0, Version = 0;
    // Type, a header size of 9 words and one of two versions must all match. Records then start at
    // byte 18, the end of those 9 words.
    if (!S.U16(0, false, Type) || !S.U16(2, false, HeaderWords) || !S.U16(4, false, Version) ||
        (Type != 1 && Type != 2) || HeaderWords != 9 || (Version != 0x0100 && Version != 0x0300))
        return false;
    qint64 Pos = 18;
    for (int Step = 0; Step < CMaxSteps; ++Step) {
        uint32_t Words = 0;
        uint16_t Function = 0;
        // Each record holds its size in 16-bit words and a function number. A size below 3 or a
        // function of 0 ends the walk with failure.
        if (!S.U32(Pos, false, Words) || !S.U16(Pos + 4, false, Function) || Words < 3 || Function == 0)
            return false;
        if (Function == 0x020C) { // META_SETWINDOWEXT: height, then width
            uint16_t Y = 0, X = 0;
            if (!S.U16(Pos + 6, false, Y) || !S.U16(Pos + 8, false, X))
                return false;
            // The extents are signed, so their absolute values are used.
            AHeader.Width = uint32_t(std::abs(int(int16_t(X))));
            AHeader.Height = uint32_t(std::abs(int(int16_t(Y))));
            if (AHeader.Width == 0 || AHeader.Height == 0)
                return false;
            AHeader.BitsPerSample = 8;
            AHeader.SamplesPerPixel = 3;
            AHeader.ImageCount = 1;
            return true;
        }
        // Words count 16-bit words, so a record of 5 words advances 10 bytes.
        Pos += 2 * qint64(Words);
    }
    return false;
}

bool HasHint(const QString &AFileName, const char *AExtension)
{
    // Matches only the end of the name, ignoring case.
    return AFileName.endsWith(QLatin1String(AExtension), Qt::CaseInsensitive);
}

bool Probe(TProbeStream &S, const QString &AHint, TImageHeader &AHeader)
{
    uint8_t Head[12] = {};
    // Files shorter than 12 bytes are compared on what they have. Starts fails whenever the file
    // is shorter than the pattern.
    const qint64 HeadLength = std::min<qint64>(S.Size(), sizeof Head);
    if (HeadLength < 2 || !S.Read(0, Head, HeadLength))
        return false;
    auto Starts = [&](const char *ABytes, qint64 ALength) {
        return HeadLength >= ALength && std::memcmp(Head, ABytes, ALength) == 0;
    };
    // Records the format only on success, so a failed probe leaves ifUnknown.
    auto Use = [&](TImageFormat AFormat, bool AOk) {
        AHeader.Format = AOk ? AFormat : ifUnknown;
        return AOk;
    };
    // Signatures are tried in this order, and the first match decides with no fallback, except for
    // ICO and CUR.
    if (Starts("\xFF\xD8\xFF", 3))
        return Use(ifJpeg, ProbeJpeg(S, AHeader));
    if (Starts("\x89PNG\r\n\x1a\n", 8))
        return Use(ifPng, ProbePng(S, AHeader));
    if (Starts("GIF87a", 6) || Starts("GIF89a", 6))
        return Use(ifGif, ProbeGif(S, AHeader));
    if (Starts("BM", 2))
        return Use(ifBmp, ProbeBmp(S, AHeader));
    if (Starts("II*\0", 4) || Starts("MM\0*", 4))
        return Use(ifTiff, ProbeTiff(S, AHeader));
    if (Starts("\0\0\0\x0CjP  \r\n\x87\n", 12))
        return Use(ifJp2, ProbeJp2(S, AHeader));
    if (Starts("\xFF\x4F\xFF\x51", 4))
        return Use(ifJ2k, ReadJ2kSiz(S, 0, AHeader));
    // EMF also needs " EMF" at offset 40, not just the 4 leading bytes.
    if (Starts("\x01\0\0\0", 4) && S.Matches(40, " EMF", 4))
        return Use(ifEmf, ProbeEmf(S, AHeader));
    if (Starts("\xD7\xCD\xC6\x9A", 4))
        return Use(ifWmf, ProbePlaceableWmf(S, AHeader));
    // A 'P', a digit from 1 to 7, then a blank. The digit becomes the kind.
    if (HeadLength >= 3 && Head[0] == 'P' && Head[1] >= '1' && Head[1] <= '7' &&
        (Head[2] == ' ' || Head[2] == '\t' || Head[2] == '\n' || Head[2] == '\r'))
        return Use(ifPnm, ProbePnm(S, AHeader, char(Head[1])));
    // A failed ICO or CUR probe clears any partly written header and falls through to the name
    // hints. Head[2] being 2 selects a cursor.
    if (Starts("\0\0\1\0", 4) || Starts("\0\0\2\0", 4)) {
        if (ProbeIco(S, AHeader, Head[2] == 2))
            return true;
        AHeader = TImageHeader();
    }
    // These two formats are tried only when the hint name ends with the extension.
    if (HasHint(AHint, ".tga"))
        return Use(ifTga, ProbeTga(S, AHeader));
    if (HasHint(AHint, ".wmf"))
        return Use(ifWmf, ProbePlainWmf(S, AHeader));
    return false;
}

} // namespace

bool ProbeImage(QIODevice &ADevice, const QString &AFileNameHint, TImageHeader &AHeader)
{
    AHeader = TImageHeader();
    // Sequential devices are refused because every probe seeks to absolute positions.
    if (!ADevice.isOpen() || ADevice.isSequential())
        return false;
    TProbeStream Stream(ADevice);
    if (Probe(Stream, AFileNameHint, AHeader))
        return true;
    // Clears any fields a failed prober wrote before giving up.
    AHeader = TImageHeader();
    return false;
}

bool ProbeImageBytes(const QByteArray &AData, const QString &AFileNameHint, TImageHeader &AHeader)
{
    QBuffer Buffer;
    Buffer.setData(AData);
    if (!Buffer.open(QIODevice::ReadOnly)) {
        AHeader = TImageHeader();
        return false;
    }
    return ProbeImage(Buffer, AFileNameHint, AHeader);
}

bool ProbeImageFile(const QString &AFileName, TImageHeader &AHeader)
{
    QFile File;
    // When opening fails, the header is cleared as ProbeImage would. The file name also serves as
    // the hint.
    if (!OpenNativeFile(File, AFileName)) {
        AHeader = TImageHeader();
        return false;
    }
    return ProbeImage(File, AFileName, AHeader);
}

// Returns -1 when the data cannot be a JPEG that reaches a scan, 0 when more bytes are needed to
// decide, and otherwise the byte count through the first scan header. Empty data returns 0.
qint64 JpegHeadLength(const QByteArray &AData)
{
    const auto Byte = [&AData](qint64 APos) { return uint8_t(AData[APos]); };
    // Only the bytes present are checked, so a lone 0xFF can still turn out to be a JPEG.
    if ((AData.size() >= 1 && Byte(0) != 0xFF) || (AData.size() >= 2 && Byte(1) != 0xD8))
        return -1;
    qint64 Pos = 2;
    for (;;) {
        if (Pos >= AData.size())
            return 0;
        if (Byte(Pos) != 0xFF)
            return -1;
        // Fill bytes are skipped. Running out of data returns 0 rather than -1, so a caller can
        // retry with more bytes.
        while (Pos < AData.size() && Byte(Pos) == 0xFF)
            ++Pos;
        if (Pos >= AData.size())
            return 0;
        const uint8_t Marker = Byte(Pos++);
        if (Marker == 0xD8 || Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD7))
            continue;
        if (Marker == 0xD9)
            return -1; // the image ends without a scan
        if (Pos + 2 > AData.size())
            return 0;
        const qint64 Length = qint64(Byte(Pos)) << 8 | Byte(Pos + 1);
        if (Length < 2)
            return -1;
        // The length is counted from its own field, so Pos + Length is the first byte after the
        // scan header. A header at Pos 100 with length 12 gives 112, or 0 if fewer bytes are
        // present.
        if (Marker == 0xDA)
            return Pos + Length <= AData.size() ? Pos + Length : 0;
        Pos += Length;
    }
}
