/*
 * Tests the strict text-to-number parsers and the blank trimmer. Each table row feeds one string
 * to the parser and checks the result. A rejected string must leave TryWholeNumber's output
 * untouched and make the OrZero variants return 0. Only ASCII digits and an optional sign are
 * accepted; decimals also take one given separator and an exponent, while surrounding blanks, hex,
 * words and overflow are rejected.
 */
#include "private/MediaInfoValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace MediaInfoValues;

namespace {

TEST(MediaInfoValuesTest, WholeNumbersAreSignAndAsciiDigitsWithin64Bits)
{
    struct TCase {
        const char *Text;
        bool Valid;
        int64_t Value;
    };
    const TCase Cases[] = {
        {"128000", true, 128000},
        {"+7", true, 7},
        {"-1500", true, -1500},
        {"007", true, 7},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"2000.000", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"12abc", false, 0},
        {"--1", false, 0},
        {"\xd9\xa1\xd9\xa2", false, 0}, // Arabic-Indic digits
    };
    for (const TCase &Case : Cases) {
        // 42 is a sentinel: a failed parse must not write to Value, so it still reads 42
        // afterwards.
        int64_t Value = 42;
        // fromUtf8 makes the last row reach the parser as two non-ASCII characters rather than
        // four Latin-1 bytes.
        const QString Text = QString::fromUtf8(Case.Text);
        EXPECT_EQ(TryWholeNumber(Text, Value), Case.Valid) << Case.Text;
        if (Case.Valid)
            EXPECT_EQ(Value, Case.Value) << Case.Text;
        else
            EXPECT_EQ(Value, 42) << Case.Text;
        // Invalid rows carry Value 0, so this same column checks that WholeNumberOrZero returns 0
        // on failure.
        EXPECT_EQ(WholeNumberOrZero(Text), Case.Value) << Case.Text;
    }
}

TEST(MediaInfoValuesTest, DecimalNumbersTakeOnePointAndAnExponent)
{
    struct TCase {
        const char *Text;
        char Separator;
        double Value;
    };
    // The separator is chosen per row: "120,5" gives 120.5 with ',' but 0 with '.', and "1.000,5"
    // is rejected outright.
    const TCase Cases[] = {
        {"29.970", '.', 29.97}, {"1.778", '.', 1.778}, {"25", '.', 25},   {".5", '.', 0.5},      {"5.", '.', 5},
        {"-0.5", '.', -0.5},    {"+2.5", '.', 2.5},    {"1E2", '.', 100}, {"1.5e-1", '.', 0.15}, {"120,5", ',', 120.5},
        {"120.5", ',', 0},      {"120,5", '.', 0},     {"1.2.3", '.', 0}, {"1e", '.', 0},        {"1e+", '.', 0},
        {"1e400", '.', 0},      {"nan", '.', 0},       {"inf", '.', 0},   {"", '.', 0},          {".", '.', 0},
        {" 25", '.', 0},        {"25 fps", '.', 0},    {"0x10", '.', 0},  {"1.000,5", ',', 0},
    };
    // EXPECT_DOUBLE_EQ allows a few ULPs, so 29.97 and 0.15 match despite binary rounding.
    for (const TCase &Case : Cases)
        EXPECT_DOUBLE_EQ(DecimalNumberOrZero(QString::fromLatin1(Case.Text), QLatin1Char(Case.Separator)), Case.Value)
            << Case.Text << " with " << Case.Separator;
}

TEST(MediaInfoValuesTest, TrimmingTakesBlanksAndControlCharactersFromBothEnds)
{
    // Control characters such as 0x01 and 0x1F are trimmed at the ends along with spaces, tabs and
    // line breaks; the inner space stays.
    EXPECT_EQ(TrimBlanks(QString::fromUtf8(" \t\r\nA b\x01 \x1f")), "A b");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    // A no-break space is no blank here.
    EXPECT_EQ(TrimBlanks(QString::fromUtf8("\xc2\xa0x")), QString::fromUtf8("\xc2\xa0x"));
}

} // namespace
