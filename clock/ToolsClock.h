// Clock tree of both device lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ToolsClock {

// FrequencyText: a frequency in MHz as the clock diagram shows it: the general number
// format (15 significant digits, `separator` as the decimal separator) cut to its first
// five characters without rounding, then "MHz". 8/3 gives "2.666MHz", 72 gives "72MHz".
std::string FormatFrequencyText(long double mhz, const std::string &separator);

// Reads a FrequencyText back: drops the last three characters (the "MHz") and reads the
// rest as a decimal number. Throws Numbers::ConversionError when that is not a number.
long double ParseFrequencyText(const std::string &text, const std::string &separator);

// A frequency typed by the user, in the one form every frequency field takes: a number of
// MHz as the diagram writes it, digits, optionally `separator` and more digits, then "MHz"
// directly after it (where `unit` allows, the "MHz" may be left off). No sign, blank,
// exponent or other digits. "8MHz", "23.99MHz"; not "24 MHz", "+24MHz", "24e0MHz", "24.MHz".
enum class UnitMHz { Required, Optional };
// The value, or nothing when the text does not have that form (or has too many digits).
std::optional<long double> ReadTypedMHz(const std::string &text, const std::string &separator,
                                        UnitMHz unit);
// The form in words, for the message that refuses a text: "нужно число и сразу за ним
// \"MHz\", например \"8MHz\" или \"23.99MHz\"" (with `separator` in the example).
std::string TypedMHzForm(const std::string &separator, UnitMHz unit);

// Reads the crystal frequency typed into the STM32F100xx HSE selector: a typed frequency
// with its unit (ReadTypedMHz), from 4 to 24 MHz, the crystals that line's HSE oscillator
// takes. Unlike a label, the text is not cut blindly: "31250" or "-8MHz" are refused.
// Throws Numbers::ConversionError naming the text and the rule.
long double ParseCrystalText(const std::string &text, const std::string &separator);
inline constexpr int kCrystalMinMHz = 4;
inline constexpr int kCrystalMaxMHz = 24;

}  // namespace ToolsClock
