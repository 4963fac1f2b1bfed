/*
 * Parses one section of a property-set stream into a table of TStored entries and serves values
 * from it by identifier. Parse checks the header, picks the first section whose format id matches,
 * and walks that section's identifier/offset pairs. It records integers and file times directly,
 * but strings only as an offset and length into the kept copy of the stream. Value later cuts each
 * string out and stops it at its first NUL. TReader does every little-endian read, and a Has check
 * precedes each one. Any failed check makes Parse return false with the set left empty. Find needs
 * FProperties sorted by identifier, with no duplicates.
 */
#include "PropertySet.h"

#include <algorithm>
#include <cstring>

namespace {

// Stored value types.
enum : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_UI2 = 0x12,
    VT_UI4 = 0x13,
    VT_INT = 0x16,
    VT_UINT = 0x17,
    VT_LPSTR = 0x1E,
    VT_LPWSTR = 0x1F,
    VT_FILETIME = 0x40
};

// Read as a little-endian word, so the stream's first two bytes must be FE FF.
constexpr uint16_t CByteOrderMark = 0xFFFE;
// Byte order mark, version, system, class id and the count of sections.
constexpr int64_t CHeaderSize = 28;
// A section's format id and offset.
constexpr int64_t CSectionEntrySize = 20;
constexpr uint32_t CPidDictionary = 0;

// Little-endian reads over the stream, each checked against its end.
class TReader {
public:
    explicit TReader(const QByteArray &AData) : FData(AData) {}

    bool Has(int64_t AOffset, int64_t ALength) const
    {
        // Written as a subtraction so Offset plus Length cannot overflow; with 100 bytes of
        // stream, Has(96, 4) holds and Has(97, 4) fails.
        return AOffset >= 0 && ALength >= 0 && AOffset <= FData.size() && ALength <= FData.size() - AOffset;
    }
    // No bounds check of its own: each caller has passed Has for every byte it reads.
    uint16_t U16(int64_t AOffset) const { return uint16_t(Byte(AOffset) | Byte(AOffset + 1) << 8); }
    uint32_t U32(int64_t AOffset) const { return uint32_t(U16(AOffset)) | uint32_t(U16(AOffset + 2)) << 16; }
    uint64_t U64(int64_t AOffset) const { return uint64_t(U32(AOffset)) | uint64_t(U32(AOffset + 4)) << 32; }
    QByteArray Bytes(int64_t AOffset, int64_t ALength) const { return FData.mid(AOffset, ALength); }

private:
    uint32_t Byte(int64_t AOffset) const { return uint8_t(FData.at(AOffset)); }

    const QByteArray &FData;
};

// The bytes before the first NUL character, of one or two bytes.
QByteArray CutAtNul(const QByteArray &ABytes, bool AWide)
{
    if (!AWide) {
        // An 8-bit string ends at its first zero byte, or runs to the end when it has none.
        const qsizetype End = ABytes.indexOf('\0');
        return End < 0 ? ABytes : ABytes.left(End);
    }
    // Characters are tested only at even offsets, and an odd trailing byte is dropped: 5 bytes
    // with no zero pair give the first 4.
    const qsizetype Even = ABytes.size() & ~qsizetype(1);
    for (qsizetype I = 0; I < Even; I += 2)
        if (ABytes.at(I) == 0 && ABytes.at(I + 1) == 0)
            return ABytes.left(I);
    return ABytes.left(Even);
}

} // namespace

bool TPropertySet::Parse(const QByteArray &AStream, const TFormatId &AFormatId)
{
    FStream.clear();
    FProperties.clear();
    FCodePage = 0;
    const TReader R(AStream);
    if (!R.Has(0, CHeaderSize) || R.U16(0) != CByteOrderMark)
        return false;
    // The section count sits in the header's last four bytes.
    const int64_t SectionCount = R.U32(24);
    // A count of at most 2^32-1 times 20 fits in int64, so this check cannot overflow; a count of
    // zero means no property set.
    if (SectionCount < 1 || !R.Has(CHeaderSize, SectionCount * CSectionEntrySize))
        return false;
    int64_t Section = -1;
    // The loop stops at the first matching section; its offset follows the 16-byte format id in
    // the 20-byte entry.
    for (int64_t I = 0; I < SectionCount && Section < 0; ++I) {
        const int64_t Entry = CHeaderSize + I * CSectionEntrySize;
        // The 16 bytes compared lie inside the entry table already checked above.
        if (std::memcmp(AStream.constData() + Entry, AFormatId.data(), AFormatId.size()) == 0)
            Section = R.U32(Entry + 16);
    }
    // The section: its size, the count of properties, and an identifier and offset per property.
    if (Section < 0 || !R.Has(Section, 8))
        return false;
    // The section's own size, at its first four bytes, is not used.
    const int64_t Count = R.U32(Section + 4);
    // This check proves that all the pairs lie in the stream, which also bounds the reserve below
    // by the stream's size divided by 8.
    if (!R.Has(Section + 8, Count * 8))
        return false;

    std::vector<TStored> Properties;
    Properties.reserve(size_t(Count));
    for (int64_t I = 0; I < Count; ++I) {
        const int64_t Entry = Section + 8 + I * 8;
        const uint32_t Id = R.U32(Entry);
        // The dictionary of property names has no type of its own; it is not needed.
        if (Id == CPidDictionary)
            continue;
        // Offsets are relative to the section: a section at 48 with offset 24 puts the type at 72
        // and the value at 76.
        const int64_t At = Section + int64_t(R.U32(Entry + 4));
        if (!R.Has(At, 4))
            return false;
        // Only the low two bytes of the four-byte type field are read; the value starts after all
        // four.
        const uint16_t Type = R.U16(At);
        const int64_t Data = At + 4;
        TStored Value{Id, ptOther, 0, 0, 0, 0};
        switch (Type) {
        // Empty and null entries are not kept, so Contains is false and Value gives ptEmpty for
        // them.
        case VT_EMPTY:
        case VT_NULL:
            continue;
        case VT_I2:
        case VT_UI2:
            if (!R.Has(Data, 2))
                return false;
            Value.Type = ptInteger;
            // VT_I2 is sign-extended and VT_UI2 is not: stored FFFF gives -1 and 65535.
            Value.Integer = Type == VT_I2 ? int64_t(int16_t(R.U16(Data))) : int64_t(R.U16(Data));
            break;
        case VT_I4:
        case VT_INT:
        case VT_UI4:
        case VT_UINT:
            if (!R.Has(Data, 4))
                return false;
            Value.Type = ptInteger;
            // The same rule at 32 bits: stored FFFFFFFF gives -1 for VT_I4 and VT_INT, and
            // 4294967295 for VT_UI4 and VT_UINT.
            Value.Integer = Type == VT_I4 || Type == VT_INT ? int64_t(int32_t(R.U32(Data))) : int64_t(R.U32(Data));
            break;
        case VT_FILETIME:
            if (!R.Has(Data, 8))
                return false;
            Value.Type = ptFileTime;
            Value.FileTime = R.U64(Data);
            break;
        case VT_LPSTR:
        case VT_LPWSTR:
            if (!R.Has(Data, 4))
                return false;
            // An 8-bit string counts bytes, a 16-bit one characters.
            Value.Type = Type == VT_LPSTR ? ptString8 : ptString16;
            Value.Offset = Data + 4;
            // A VT_LPWSTR count of 5 means 10 bytes.
            Value.Length = int64_t(R.U32(Data)) * (Type == VT_LPWSTR ? 2 : 1);
            // The whole string must lie in the stream before the entry is kept.
            if (!R.Has(Value.Offset, Value.Length))
                return false;
            break;
        // Other types are kept as ptOther with zero values, so Contains still reports them.
        default:
            break;
        }
        Properties.push_back(Value);
    }
    // The first of two entries with the same identifier holds.
    std::stable_sort(Properties.begin(), Properties.end(),
                     [](const TStored &A, const TStored &B) { return A.Id < B.Id; });
    // stable_sort keeps stream order among equal identifiers and unique keeps the first of each
    // run, so the earliest entry wins.
    Properties.erase(std::unique(Properties.begin(), Properties.end(),
                                 [](const TStored &A, const TStored &B) { return A.Id == B.Id; }),
                     Properties.end());
    // Results are stored only after every check has passed; each failure path returns with the
    // containers still empty from the clears above.
    FProperties = std::move(Properties);
    // The stream is kept because string values are cut from it only when asked for.
    FStream = AStream;
    const TStored *CodePage = Find(CPidCodePage);
    if (CodePage && CodePage->Type == ptInteger)
        FCodePage = int(CodePage->Integer & 0xFFFF);
    return true;
}

const TPropertySet::TStored *TPropertySet::Find(uint32_t AId) const
{
    // A binary search, valid only because Parse left the table sorted and free of duplicates.
    const auto Found = std::lower_bound(FProperties.begin(), FProperties.end(), AId,
                                        [](const TStored &A, uint32_t B) { return A.Id < B; });
    return Found != FProperties.end() && Found->Id == AId ? &*Found : nullptr;
}

TPropertyValue TPropertySet::Value(uint32_t AId) const
{
    TPropertyValue Value;
    const TStored *Stored = Find(AId);
    if (!Stored)
        return Value;
    Value.Type = Stored->Type;
    Value.Integer = Stored->Integer;
    Value.FileTime = Stored->FileTime;
    // A string ends at its first NUL, which is two bytes wide in UTF-16.
    if (Stored->Type == ptString8 || Stored->Type == ptString16)
        Value.Bytes = CutAtNul(FStream.mid(Stored->Offset, Stored->Length),
                               Stored->Type == ptString16 || FCodePage == CCodePageUtf16);
    return Value;
}
