#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using Numbers::ConversionError;
using Numbers::FormatGeneral;
using Numbers::ParseDecimal;

TEST(GeneralFormat, FifteenDigitsPlainNotationUserSeparator)
{
    struct Case {
        long double value;
        const char *dot, *comma;
    };
    const Case cases[] = {
        {72.0L, "72", "72"},
        {0.0L, "0", "0"},
        {8.0L / 3.0L, "2.66666666666667", "2,66666666666667"},
        {400.0L / 3.0L, "133.333333333333", "133,333333333333"},
        {0.001953125L, "0.001953125", "0,001953125"},
        {0.0000123L, "0.0000123", "0,0000123"},
        {-1.5L, "-1.5", "-1,5"},
        {1e17L, "100000000000000000", "100000000000000000"},
        {123456789012345678.0L, "123456789012346000", "123456789012346000"},
        {0.1L + 0.2L, "0.3", "0,3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, "."), c.dot);
        EXPECT_EQ(FormatGeneral(c.value, ","), c.comma);
    }
}

// The rounding to 15 digits against the text round trip it stands for: values that are
// already short decimals are given back without the text, the rest go through it.
TEST(GeneralFormat, RoundTo15IsTheTextRoundTrip)
{
    auto viaText = [](long double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.14Le", v);
        return std::strtold(buffer, nullptr);
    };
    std::vector<long double> values = {72, 36, 4.5L, 0.140625L, 9e-7L, 1e15L, 999999999999999.0L,
                                       1e15L + 1, 1.0L / 1024 / 1024 / 1024, 0.1L, 23.99L,
                                       8.0L / 3, 64.0L / 6, 1e-30L, 3e30L, -4.5L, -8.0L / 3,
                                       0.001953125L, 48.0000000000001L};
    for (int n = 1; n <= 200; ++n)
        for (int d : {1, 2, 3, 4, 6, 8, 12, 16, 64, 512, 1536, 4096})
            values.push_back(static_cast<long double>(n) / d), values.push_back(n * 0.001L / d);
    for (long double v : values) EXPECT_EQ(Numbers::RoundTo15(v), viaText(v)) << static_cast<double>(v);
}

TEST(GeneralFormat, ReadsBackWithTheSameSeparatorOnly)
{
    EXPECT_EQ(ParseDecimal("2.666", "."), 2.666L);
    EXPECT_EQ(ParseDecimal("2,666", ","), 2.666L);
    EXPECT_EQ(ParseDecimal(" 8 ", "."), 8.0L);
    EXPECT_EQ(ParseDecimal("-1e3", "."), -1000.0L);
    for (const char *bad : {"", "abc", "12,5", "1.2.3", "8MHz", "1e99999", "e5", ".", "1e", "٣"})
        EXPECT_THROW(ParseDecimal(bad, "."), ConversionError) << bad;
    EXPECT_THROW(ParseDecimal("12.5", ","), ConversionError);
}

TEST(Utf8Text, CountsAndCutsCharactersNotBytes)
{
    EXPECT_EQ(Numbers::CharCount("2٫666"), 5u);
    EXPECT_EQ(Numbers::FirstChars("2٫6666", 5), "2٫666");
    EXPECT_EQ(Numbers::FirstChars("72", 5), "72");
}

#include "clock/ToolsClock.h"

TEST(FrequencyText, CutToFiveCharactersWithoutRounding)
{
    using ToolsClock::FormatFrequencyText;
    EXPECT_EQ(FormatFrequencyText(8.0L / 3.0L, "."), "2.666MHz");
    EXPECT_EQ(FormatFrequencyText(400.0L / 3.0L, "."), "133.3MHz");
    EXPECT_EQ(FormatFrequencyText(72.0L, "."), "72MHz");
    EXPECT_EQ(FormatFrequencyText(0.001953125L, ","), "0,001MHz");
    EXPECT_EQ(FormatFrequencyText(23.994L, "."), "23.99MHz");
    EXPECT_EQ(ToolsClock::ParseFrequencyText("2.666MHz", "."), 2.666L);
    EXPECT_EQ(ToolsClock::ParseFrequencyText("0,001MHz", ","), 0.001L);
    EXPECT_THROW(ToolsClock::ParseFrequencyText("abcMHz", "."), Numbers::ConversionError);
    EXPECT_THROW(ToolsClock::ParseFrequencyText("MHz", "."), Numbers::ConversionError);
}
