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
    return Numbers::ParseDecimal(number, separator);
}

}  // namespace ToolsClock
