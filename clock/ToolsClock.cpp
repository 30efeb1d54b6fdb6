#include "clock/ToolsClock.h"

#include "core/Numbers.h"
#include "core/Quoted.h"

namespace ToolsClock {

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
        throw Numbers::ConversionError(Quote::Typed(text) + " не является частотой в MHz");
    }
}

std::optional<long double> ReadTypedMHz(const std::string &text, const std::string &separator,
                                        UnitMHz unit)
{
    static const std::string kUnit = "MHz";
    std::string number = text;
    if (number.size() >= kUnit.size() &&
        number.compare(number.size() - kUnit.size(), kUnit.size(), kUnit) == 0)
        number.erase(number.size() - kUnit.size());
    else if (unit == UnitMHz::Required)
        return std::nullopt;

    // Digits, then optionally the separator and digits.
    const auto digitsFrom = [&number](std::size_t i) {
        while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
        return i;
    };
    std::size_t i = digitsFrom(0);
    if (i == 0) return std::nullopt;
    if (i < number.size()) {
        if (separator.empty() || number.compare(i, separator.size(), separator) != 0)
            return std::nullopt;
        const std::size_t fraction = i + separator.size();
        i = digitsFrom(fraction);
        if (i == fraction || i != number.size()) return std::nullopt;
    }
    try {
        return Numbers::ParseDecimal(number, separator);
    } catch (const Numbers::ConversionError &) {  // too many digits to hold
        return std::nullopt;
    }
}

std::string TypedMHzForm(const std::string &separator, UnitMHz unit)
{
    const std::string examples = "\"8MHz\" или \"23" + separator + "99MHz\"";
    return unit == UnitMHz::Required
               ? "нужно число и сразу за ним \"MHz\", например " + examples
               : "нужно число, можно и сразу за ним \"MHz\", например \"8\", " + examples;
}

long double ParseCrystalText(const std::string &text, const std::string &separator)
{
    const std::optional<long double> mhz = ReadTypedMHz(text, separator, UnitMHz::Required);
    if (!mhz || *mhz < kCrystalMinMHz || *mhz > kCrystalMaxMHz)
        throw Numbers::ConversionError(
            Quote::Typed(text) + " не является частотой кварца: нужно число от " +
            std::to_string(kCrystalMinMHz) + " до " + std::to_string(kCrystalMaxMHz) +
            " и сразу за ним \"MHz\", например \"8MHz\"");
    return *mhz;
}

}  // namespace ToolsClock
