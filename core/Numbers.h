// Real numbers as the user sees them: the general number format with the user's decimal
// separator, and reading such a text back. Shared by every tab that shows or reads a value.
#pragma once

#include <stdexcept>
#include <string>

namespace Numbers {

// A text that cannot be read as a number. The message is the text the user sees.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// General number format: rounded to 15 significant digits, plain notation (never an
// exponent), no trailing zeros, no separator for whole values. `separator` is the
// user's decimal separator (UTF-8, usually "." or ",").
std::string FormatGeneral(long double value, const std::string &separator);

// The value rounded to 15 significant digits, as the general format writes it.
long double RoundTo15(long double value);

// Reads a decimal number written with `separator` (optional sign, digits, optional
// fraction, optional exponent; blanks around it are ignored). Throws ConversionError for
// anything else, and for a value too large to hold.
long double ParseDecimal(const std::string &text, const std::string &separator);

// Reads a whole decimal number (optional sign, digits). Throws ConversionError otherwise.
long long ParseInteger(const std::string &text);

// Number of characters (code points) of a UTF-8 text, and its first `count` characters.
std::size_t CharCount(const std::string &utf8);
std::string FirstChars(const std::string &utf8, std::size_t count);

}  // namespace Numbers
