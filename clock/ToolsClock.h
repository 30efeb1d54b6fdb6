// Clock tree of both device lines.
#pragma once

#include <cstdint>
#include <string>

namespace ToolsClock {

// Device line: 0 STM32F100xx, 1 STM32F103xx. Set at window creation and by the device
// selector of the clock tab; read by the clock and USART code generators.
extern std::uint8_t IsF103;

// FrequencyText: a frequency in MHz as the clock diagram shows it: the general number
// format (15 significant digits, `separator` as the decimal separator) cut to its first
// five characters without rounding, then "MHz". 8/3 gives "2.666MHz", 72 gives "72MHz".
std::string FormatFrequencyText(long double mhz, const std::string &separator);

// Reads a FrequencyText back: drops the last three characters (the "MHz") and reads the
// rest as a decimal number. Throws Numbers::ConversionError when that is not a number.
long double ParseFrequencyText(const std::string &text, const std::string &separator);

// Reads the crystal frequency typed into the STM32F100xx HSE selector: a decimal number
// (digits, optionally `separator` and more digits) followed directly by "MHz", from 4 to
// 24 MHz, the crystals that line's HSE oscillator takes. Unlike a label, the text is not
// cut blindly: "31250" or "-8MHz" are refused. Throws Numbers::ConversionError naming the
// text and the rule.
long double ParseCrystalText(const std::string &text, const std::string &separator);
inline constexpr int kCrystalMinMHz = 4;
inline constexpr int kCrystalMaxMHz = 24;

}  // namespace ToolsClock
