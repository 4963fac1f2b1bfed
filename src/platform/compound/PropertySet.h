#pragma once

// Property-set streams of compound files (the summary information of Office documents and the
// like), read by property identifier. Values come as stored: numbers as numbers, file times as their
// 100-nanosecond count, strings as their bytes with the code page the set declares, so the caller
// decides how to decode them. Every offset and length is checked against the stream; a stream that
// fails a check is not read at all.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

// Value types of the properties this parser hands on; other types are kept as ptOther.
enum TPropertyType {
    ptEmpty,    // absent
    ptInteger,  // 16- and 32-bit integers, signed or not
    ptFileTime, // 100-nanosecond intervals since 1 January 1601, UTC
    ptString8,  // an 8-bit string in the set's code page (UTF-16LE bytes when that is 1200)
    ptString16, // a UTF-16LE string
    ptOther
};

struct TPropertyValue {
    TPropertyType Type = ptEmpty;
    int64_t Integer = 0;
    uint64_t FileTime = 0;
    // The string's bytes without the terminating NUL (and without anything after the first NUL).
    QByteArray Bytes;
};

using TFormatId = std::array<uint8_t, 16>;

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9} in its stored byte order.
inline constexpr TFormatId CFormatIdSummaryInformation = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                                          0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

inline constexpr uint32_t CPidCodePage = 1;
// Code pages with a meaning of their own for 8-bit strings.
inline constexpr int CCodePageUtf16 = 1200;
inline constexpr int CCodePageUtf8 = 65001;

class TPropertySet final {
public:
    // Reads the section of the given format from a property-set stream. False when the stream is no
    // property set, holds no such section, or an offset or length leads outside the stream.
    bool Parse(const QByteArray &AStream, const TFormatId &AFormatId);

    bool Contains(uint32_t AId) const { return Find(AId) != nullptr; }
    // The value stored for the identifier; ptEmpty when the set has none.
    TPropertyValue Value(uint32_t AId) const;
    // The code page the set declares (property 1), 0 when it declares none.
    int CodePage() const { return FCodePage; }

private:
    // Where a value lies; strings are cut out of the stream only when asked for, so a set whose
    // many entries all point at one long string costs no more than the stream itself.
    struct TStored {
        uint32_t Id;
        TPropertyType Type;
        int64_t Integer;
        uint64_t FileTime;
        int64_t Offset;
        int64_t Length;
    };
    const TStored *Find(uint32_t AId) const;

    QByteArray FStream;
    // By identifier, the first entry of each.
    std::vector<TStored> FProperties;
    int FCodePage = 0;
};
