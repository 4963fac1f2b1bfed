/*
 * Tests the size helpers: formatting a byte count in a chosen unit with decimal and thousand
 * separators, converting it to a fractional unit, scaling a unit count back to bytes with
 * saturation, and the unit names and separator characters. Each unit is 1024 times the one before
 * it, as the expected numbers show.
 */
#include "QEM.RTL.Meta.Size.h"
#include "uTypes.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SizeInfo, FormatsInUnitsWithSeparators)
{
    // Each row is one formatting call: the byte count is divided down to Unit, rounded to Decimals
    // places, then written with the Dec and Thous separator kinds and the short unit name. Worked:
    // 1536 / 1024 = 1.5 gives "1,5 KB"; 1048575 / 1048576 is about 0.999999 and rounds to "1,00
    // MB"; int64 max / 2^50 is just under 8192 and rounds to "8,192 PB"; negative counts come out
    // as zero.
    const struct {
        int64_t Bytes;
        TSizeUnit Unit;
        TDecSepType Dec;
        TThousSepType Thous;
        int Decimals;
        const char *Expected;
    } Cases[] = {
        {1536, suKiloByte, dstComma, tstPoint, 1, "1,5 KB"},
        {2304, suKiloByte, dstComma, tstPoint, 1, "2,3 KB"}, // 2.25: the half goes away from zero
        {2304, suKiloByte, dstPoint, tstNone, 0, "2 KB"},
        {2560, suKiloByte, dstPoint, tstNone, 0, "3 KB"},
        {1234567, suByte, dstComma, tstPoint, 2, "1.234.567 B"}, // bytes never get decimals
        {1234567, suByte, dstComma, tstNone, 0, "1234567 B"},
        {1234567, suByte, dstPoint, tstComma, 0, "1,234,567 B"},
        {1234567, suByte, dstPoint, tstSpace, 0, "1 234 567 B"},
        {1234567, suByte, dstPoint, tstApostrophe, 0, "1'234'567 B"},
        {1023, suByte, dstPoint, tstPoint, 0, "1.023 B"},
        {999, suByte, dstPoint, tstPoint, 0, "999 B"},
        {0, suMegaByte, dstComma, tstPoint, 2, "0,00 MB"},
        {-5000, suKiloByte, dstComma, tstPoint, 1, "0,0 KB"},
        {-5000, suByte, dstComma, tstPoint, 0, "0 B"},
        {1048575, suMegaByte, dstComma, tstPoint, 2, "1,00 MB"}, // rounding carries into the integer part
        {1073741824LL * 1536, suGigaByte, dstComma, tstPoint, 0, "1.536 GB"},
        {1099511627776LL * 1000 + 1099511627776LL / 2, suTeraByte, dstComma, tstPoint, 0, "1.001 TB"},
        {1125899906842624LL * 3, suPetaByte, dstPoint, tstComma, 3, "3.000 PB"},
        {std::numeric_limits<int64_t>::max(), suPetaByte, dstPoint, tstComma, 0, "8,192 PB"},
        {1024 + 51, suKiloByte, dstComma, tstPoint, 3, "1,050 KB"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(TSizeInfo(Case.Bytes).Format(Case.Unit, Case.Dec, Case.Thous, Case.Decimals),
                  QString::fromLatin1(Case.Expected))
            << Case.Bytes << " in unit " << Case.Unit;
}

TEST(SizeInfo, AsUnitDividesOncePerStep)
{
    // 1536 / 1024 = 1.5 is an exact binary fraction, so exact equality on the double holds.
    EXPECT_EQ(TSizeInfo(1536).AsUnit(suKiloByte), 1.5);
    EXPECT_EQ(TSizeInfo(1536).AsUnit(suByte), 1536.0);
    EXPECT_EQ(TSizeInfo(int64_t(1) << 50).AsUnit(suPetaByte), 1.0);
    EXPECT_EQ(TSizeInfo(0).AsUnit(suKiloByte), 0.0);
    // A negative count gives 0.0, matching the zero that Format writes for negative input.
    EXPECT_EQ(TSizeInfo(-1).AsUnit(suByte), 0.0);
}

TEST(SizeUnits, BytesOfAUnitSaturateInsteadOfOverflowing)
{
    const int64_t Max = std::numeric_limits<int64_t>::max();
    const int64_t Min = std::numeric_limits<int64_t>::min();
    // Each unit step multiplies by 1024, so a PB count shifts left by 50 bits: 8191 << 50 still
    // fits, 8192 << 50 would be 2^63 and clamps to Max, while -8192 << 50 is exactly Min. Any
    // result past either end clamps to that end.
    const struct {
        TSizeUnit Unit;
        int64_t Value, Expected;
    } Cases[] = {
        {suByte, 5, 5},
        {suKiloByte, 3, 3072},
        {suPetaByte, 1, int64_t(1) << 50},
        {suPetaByte, 8191, int64_t(8191) << 50},
        {suPetaByte, 8192, Max},
        {suPetaByte, -8192, Min},
        {suPetaByte, -8193, Min},
        {suTeraByte, Max, Max},
        {suKiloByte, Min, Min},
        {suByte, Max, Max},
        {suGigaByte, -2, -2147483648LL},
        {suMegaByte, 0, 0},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(SizeToBytes(Case.Unit, Case.Value), Case.Expected) << Case.Value << " in unit " << Case.Unit;
}

TEST(SizeUnits, NamesAndSeparators)
{
    const TSizeUnit Units[] = {suByte, suKiloByte, suMegaByte, suGigaByte, suTeraByte, suPetaByte};
    const char *Short[] = {"B", "KB", "MB", "GB", "TB", "PB"};
    const char *Long[] = {"Byte", "KiloByte", "MegaByte", "GigaByte", "TeraByte", "PetaByte"};
    for (int I = 0; I < 6; ++I) {
        EXPECT_EQ(GetSizeUnitShortName(Units[I]), QString::fromLatin1(Short[I]));
        EXPECT_EQ(GetSizeUnitLongName(Units[I]), QString::fromLatin1(Long[I]));
    }
    // tstNone still maps to a point here, although Format with tstNone writes no grouping at all.
    EXPECT_EQ(GetThousandSeparator(tstNone), u'.');
    EXPECT_EQ(GetThousandSeparator(tstPoint), u'.');
    EXPECT_EQ(GetThousandSeparator(tstComma), u',');
    EXPECT_EQ(GetThousandSeparator(tstSpace), u' ');
    EXPECT_EQ(GetThousandSeparator(tstApostrophe), u'\'');
    EXPECT_EQ(GetDecimalSeparator(dstPoint), u'.');
    EXPECT_EQ(GetDecimalSeparator(dstComma), u',');
}
