/*
 * Checks whole-number rounding and two number formatters. FormatDecimal prints a fixed number of
 * decimals and groups the integer digits only when given a thousand separator. FormatGeneral
 * prints up to fifteen significant digits with no trailing zeros and switches to E notation at the
 * ends of the range.
 */
#include "QEM.RTL.Format.h"
#include "QEM.RTL.Rounding.h"

#include <gtest/gtest.h>

// Whole-number rounding sends halves to the even neighbour; formatting with decimals sends them
// away from zero, on the decimal digits a reader sees.
TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double Value;
        int64_t Expected;
    } Cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4}, {-0.5, 0},          {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {0.0, 0}, {1e300, INT64_MAX}, {-1e300, INT64_MIN},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Round(Case.Value), Case.Expected) << Case.Value;
}

TEST(FormatDecimal, HalvesGoAwayFromZero)
{
    const struct {
        double Value;
        int Decimals;
        const char *Expected;
    } Cases[] = {
        {2.25, 1, "2.3"}, // an exact binary half: the C library would give 2.2
        {2.35, 1, "2.4"}, // 2.35000000000000008...
        {1.15, 1, "1.2"}, // 1.149999999999999911... still reads 1.15
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {3.5, 0, "4"},
        {-2.5, 0, "-3"},
        {-2.25, 1, "-2.3"},
        {0.04, 1, "0.0"},
        {-0.04, 1, "0.0"}, // no "-0.0"
        {0.05, 1, "0.1"},
        {9.995, 2, "10.00"},
        {999.96, 1, "1000.0"},
        {0.0, 3, "0.000"},
        {123456789.0, 0, "123456789"},
        {1e-7, 2, "0.00"},
        {1.0 / 3.0, 4, "0.3333"},
        {1e20, 1, "100000000000000000000.0"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(FormatDecimal(Case.Value, Case.Decimals, u'.'), QString::fromLatin1(Case.Expected))
            << Case.Value << " with " << Case.Decimals;
}

TEST(FormatDecimal, GroupsTheIntegerDigits)
{
    EXPECT_EQ(FormatDecimal(1234567.891, 2, u',', u'.'), QStringLiteral("1.234.567,89"));
    // Rounding 999999.5 up to 1000000 adds a digit and so a third group.
    EXPECT_EQ(FormatDecimal(999999.5, 0, u',', u'.'), QStringLiteral("1.000.000"));
    EXPECT_EQ(FormatDecimal(123.0, 0, u',', u'.'), QStringLiteral("123"));
    EXPECT_EQ(FormatDecimal(-1234.0, 1, u'.', u','), QStringLiteral("-1,234.0"));
    // Without a thousand separator the integer digits stay ungrouped.
    EXPECT_EQ(FormatDecimal(1234.0, 0, u'.'), QStringLiteral("1234"));
}

TEST(FormatGeneral, FifteenSignificantDigitsWithoutTrailingZeros)
{
    const struct {
        double Value;
        const char *Expected;
    } Cases[] = {
        {4, "4"},
        {1.5, "1,5"},
        {-2.25, "-2,25"},
        {0.1 + 0.2, "0,3"},
        {50, "50"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {123456.789, "123456,789"},
        {0.00002, "0,00002"},
        {0.000001, "1E-6"},
        {0, "0"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(FormatGeneral(Case.Value, u','), QString::fromLatin1(Case.Expected)) << Case.Value;
    // The decimal separator is the only locale input: '.' gives "1.5".
    EXPECT_EQ(FormatGeneral(1.5, u'.'), QStringLiteral("1.5"));
}
