#include "core/Numbers.h"

#include <gtest/gtest.h>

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
