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

}  // namespace ToolsClock
