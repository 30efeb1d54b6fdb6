#include "clock/ToolsClock.h"

#include "core/Numbers.h"

namespace ToolsClock {

std::uint8_t IsF103 = 0;

std::string FormatFrequencyText(long double mhz, const std::string &separator)
{
    return Numbers::FirstChars(Numbers::FormatGeneral(mhz, separator), 5) + "MHz";
}

long double ParseFrequencyText(const std::string &text, const std::string &separator)
{
    const std::size_t length = Numbers::CharCount(text);
    const std::string number = Numbers::FirstChars(text, length >= 3 ? length - 3 : 0);
    try {
        return Numbers::ParseDecimal(number, separator);
    } catch (const Numbers::ConversionError &) {
        // Tell the whole text the user sees, not the part left without its unit.
        throw Numbers::ConversionError("\"" + text + "\" не является частотой в MHz");
    }
}

long double ParseCrystalText(const std::string &text, const std::string &separator)
{
    const auto refuse = [&text]() -> long double {
        throw Numbers::ConversionError(
            "\"" + text + "\" не является частотой кварца: нужно число от " +
            std::to_string(kCrystalMinMHz) + " до " + std::to_string(kCrystalMaxMHz) +
            " и сразу за ним \"MHz\", например \"8MHz\"");
    };
    static const std::string unit = "MHz";
    if (text.size() <= unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0)
        return refuse();
    const std::string number = text.substr(0, text.size() - unit.size());

    // Digits, then optionally the separator and digits: no sign, blank or exponent.
    const auto digitsFrom = [&number](std::size_t i) {
        std::size_t end = i;
        while (end < number.size() && number[end] >= '0' && number[end] <= '9') ++end;
        return end;
    };
    std::size_t i = digitsFrom(0);
    if (i == 0) return refuse();
    if (i < number.size()) {
        if (separator.empty() || number.compare(i, separator.size(), separator) != 0) return refuse();
        const std::size_t fraction = i + separator.size();
        i = digitsFrom(fraction);
        if (i == fraction || i != number.size()) return refuse();
    }
    long double mhz = 0;
    try {
        mhz = Numbers::ParseDecimal(number, separator);
    } catch (const Numbers::ConversionError &) {  // too many digits to hold
        return refuse();
    }
    if (mhz < kCrystalMinMHz || mhz > kCrystalMaxMHz) return refuse();
    return mhz;
}

}  // namespace ToolsClock
