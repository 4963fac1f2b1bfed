/*
 * Checks TPropertySet::Parse on property-set streams built with TPropertySetBytes or assembled by
 * hand. The tests cover how each value type is reported, how the code page under identifier 1 is
 * read and how it changes string reading. Any offset or length outside the stream must fail the
 * parse and leave no earlier values behind. Many entries pointing at one value must still parse.
 */
#include "PropertySet.h"

#include "CompoundFixtures.h"

#include <gtest/gtest.h>

namespace {

// Takes the stream by value and overwrites four bytes at AAt with a little-endian number, leaving
// the caller's array unchanged.
QByteArray Patched32(QByteArray ABytes, qsizetype AAt, uint32_t AValue)
{
    ABytes.replace(AAt, 4, LittleEndian32(AValue));
    return ABytes;
}

} // namespace

TEST(PropertySetTest, ReadsValuesByIdentifierAsStored)
{
    // Identifier 0 carries a string the set does not keep, identifier 1 the code page, and
    // identifier 14 appears twice with -3 first.
    const QByteArray Stream = TPropertySetBytes()
                                  .String8(0, "a dictionary is passed over")
                                  .Int16(1, 1252)
                                  .String8(2, QByteArray("Gr\xF6\xDF"
                                                         "e\0after the NUL",
                                                         20))
                                  .String16(4, QStringLiteral("Wide"))
                                  .Typed(5, 0x00, QByteArray())
                                  .Typed(6, 0x0B, LittleEndian16(0xFFFF))
                                  .FileTime(12, 0x01D96F8A12345678ull)
                                  .Int32(14, -3)
                                  .Typed(15, 0x13, LittleEndian32(0xFFFFFFFF))
                                  .Typed(16, 0x12, LittleEndian16(0xFDE9) + QByteArray(2, '\0'))
                                  .Int32(14, 99)
                                  .Bytes();
    TPropertySet Set;
    ASSERT_TRUE(Set.Parse(Stream, CFormatIdSummaryInformation));
    EXPECT_EQ(Set.CodePage(), 1252);
    EXPECT_EQ(Set.Value(2).Type, ptString8);
    // The 8-bit string stores 20 bytes, yet only the 5 before its first NUL are returned.
    EXPECT_EQ(Set.Value(2).Bytes, QByteArray("Gr\xF6\xDF"
                                             "e"));
    EXPECT_EQ(Set.Value(4).Type, ptString16);
    // The 16-bit string comes back as its UTF-16LE bytes without the terminator.
    EXPECT_EQ(Set.Value(4).Bytes, QByteArray("W\0i\0d\0e\0", 8));
    // A stored empty value is no value.
    EXPECT_FALSE(Set.Contains(5));
    EXPECT_EQ(Set.Value(5).Type, ptEmpty);
    // Type 0x0B has no dedicated kind and is reported as ptOther.
    EXPECT_EQ(Set.Value(6).Type, ptOther);
    EXPECT_EQ(Set.Value(12).Type, ptFileTime);
    // The 64-bit file time is kept as the raw number.
    EXPECT_EQ(Set.Value(12).FileTime, 0x01D96F8A12345678ull);
    // The first of two entries for one identifier holds.
    EXPECT_EQ(Set.Value(14).Type, ptInteger);
    EXPECT_EQ(Set.Value(14).Integer, -3);
    // Types 0x13 and 0x12 are read unsigned: all-ones gives 4294967295 rather than -1, and 0xFDE9
    // gives 65001.
    EXPECT_EQ(Set.Value(15).Integer, 4294967295);
    EXPECT_EQ(Set.Value(16).Integer, 65001);
    // Identifier 0 is not kept as a value, though a string was stored under it.
    EXPECT_FALSE(Set.Contains(0));
    EXPECT_FALSE(Set.Contains(3));
    // Identifier 3 was never stored and reads as ptEmpty.
    EXPECT_EQ(Set.Value(3).Type, ptEmpty);
}

TEST(PropertySetTest, CodePagesAreReadUnsignedAndUtf16StringsEndAtAWideNul)
{
    // 65001 is stored in a signed 16-bit value as -535.
    TPropertySet Set;
    ASSERT_TRUE(Set.Parse(TPropertySetBytes().Int16(1, -535).Bytes(), CFormatIdSummaryInformation));
    EXPECT_EQ(Set.CodePage(), CCodePageUtf8);

    // As UTF-16LE code units these bytes are 'A', U+0100, zero, 'Z'; String8 stores length 9 for
    // the eight bytes.
    const QByteArray Utf16 = QByteArray("A\0\0\x01\0\0Z\0", 8);
    ASSERT_TRUE(Set.Parse(TPropertySetBytes().Int16(1, 1200).String8(2, Utf16).Bytes(), CFormatIdSummaryInformation));
    EXPECT_EQ(Set.CodePage(), CCodePageUtf16);
    // The zero byte inside "A" and U+0100 does not end the string; the zero character after it does.
    EXPECT_EQ(Set.Value(2).Bytes, QByteArray("A\0\0\x01", 4));

    // The same set is reused. A stream without identifier 1 resets the code page from 1200 to 0,
    // so Parse carries no state over.
    ASSERT_TRUE(Set.Parse(TPropertySetBytes().Int32(14, 7).Bytes(), CFormatIdSummaryInformation));
    EXPECT_EQ(Set.CodePage(), 0);
}

TEST(PropertySetTest, AnOffsetOrLengthOutsideTheStreamFailsTheWholeRead)
{
    // One 8-bit string: the section at 48, its entry at 56, the value's type at 64 and length at 68.
    const QByteArray Valid = TPropertySetBytes().Int32(14, 5).Bytes();
    // "Title" stores length 6 at 68 and its bytes from 72. The value is padded to 16 bytes, so the
    // stream ends at 80.
    const QByteArray WithString = TPropertySetBytes().String8(2, "Title").Bytes();
    TPropertySet Set;
    // Both streams parse as built, so each case below fails only through its one change.
    ASSERT_TRUE(Set.Parse(Valid, CFormatIdSummaryInformation));
    ASSERT_TRUE(Set.Parse(WithString, CFormatIdSummaryInformation));

    TFormatId Other = CFormatIdSummaryInformation;
    // Flipping one bit of the format id makes the section's format differ from the one asked for.
    Other[0] ^= 1;
    // In these cases, 24 holds the section count, 44 the section offset, 52 the property count
    // (section start 48 plus 4) and 60 the first entry's value offset. Writing 0xFEFF at 0 also
    // overwrites the two zero bytes after the byte-order mark. Cutting two bytes ends the integer
    // at 70 instead of 72. A length of 9 from byte 72 ends at 81, one byte past the 80-byte
    // stream.
    const struct {
        const char *What;
        QByteArray Stream;
        TFormatId FormatId;
    } Cases[] = {
        {"empty", QByteArray(), CFormatIdSummaryInformation},
        {"header cut", Valid.left(40), CFormatIdSummaryInformation},
        {"byte order", Patched32(Valid, 0, 0xFEFF), CFormatIdSummaryInformation},
        {"no sections", Patched32(Valid, 24, 0), CFormatIdSummaryInformation},
        {"absurd section count", Patched32(Valid, 24, 0xFFFFFFFF), CFormatIdSummaryInformation},
        {"other format", Valid, Other},
        {"section beyond the end", Patched32(Valid, 44, uint32_t(Valid.size()) - 4), CFormatIdSummaryInformation},
        {"absurd property count", Patched32(Valid, 52, 0x20000000), CFormatIdSummaryInformation},
        {"property beyond the end", Patched32(Valid, 60, 0xFFFFFFF0), CFormatIdSummaryInformation},
        {"integer cut", Valid.left(Valid.size() - 2), CFormatIdSummaryInformation},
        {"string longer than the stream", Patched32(WithString, 68, 0x7FFFFFFF), CFormatIdSummaryInformation},
        {"string one byte too long", Patched32(WithString, 68, 9), CFormatIdSummaryInformation},
    };
    for (const auto &Case : Cases) {
        EXPECT_FALSE(Set.Parse(Case.Stream, Case.FormatId)) << Case.What;
        // Set last held identifier 2 from WithString; a failed parse must leave neither that nor
        // identifier 14 behind.
        EXPECT_FALSE(Set.Contains(14)) << Case.What;
        EXPECT_FALSE(Set.Contains(2)) << Case.What;
    }
}

TEST(PropertySetTest, ManyEntriesSharingOneLongStringCostNoMoreThanTheStream)
{
    // 50,000 identifiers, all pointing at one 256 KiB string: copied per entry, that would be 13 GB.
    constexpr uint32_t CCount = 50000;
    const QByteArray Text(262144, 'x');
    // Each of the 50,000 table entries takes 8 bytes after the 8-byte size and count. Every entry
    // points at TableSize, the value right after the table.
    const uint32_t TableSize = 8 + 8 * CCount;
    // Section size: the table, 8 bytes of type, padding and length, then the text and its NUL.
    QByteArray Section = LittleEndian32(TableSize + 8 + uint32_t(Text.size()) + 1) + LittleEndian32(CCount);
    // Identifiers start at 2, so none is 0 or the code-page identifier 1.
    for (uint32_t Id = 2; Id < CCount + 2; ++Id)
        Section += LittleEndian32(Id) + LittleEndian32(TableSize);
    Section += LittleEndian16(0x1E) + LittleEndian16(0) + LittleEndian32(uint32_t(Text.size()) + 1) + Text + '\0';
    // An empty builder gives the 48-byte header plus an empty section. Truncating keeps only the
    // header, whose offset already points at 48, where the hand-made section goes.
    QByteArray Stream = TPropertySetBytes().Bytes();
    Stream.truncate(TPropertySetBytes::CSectionOffset);
    Stream += Section;

    TPropertySet Set;
    ASSERT_TRUE(Set.Parse(Stream, CFormatIdSummaryInformation));
    EXPECT_EQ(Set.Value(2).Bytes, Text);
    // The first and last identifiers both read the full text, and the one past the last is absent.
    EXPECT_EQ(Set.Value(CCount + 1).Bytes, Text);
    EXPECT_FALSE(Set.Contains(CCount + 2));
}
