#include "core/Numbers.h"

#include "core/Quoted.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Numbers {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

[[noreturn]] void notANumber(const std::string &text)
{
    throw ConversionError(Quote::Typed(text) + " не является числом");
}

}  // namespace

std::string FormatGeneral(long double value, const std::string &separator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // 15 significant digits as d.dddddddddddddde±x, then laid out without exponent.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", value);
    std::string text(buffer);
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // 15 digits
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string whole, fraction;
    if (exponent >= 0) {
        if (static_cast<int>(digits.size()) <= exponent + 1) {
            whole = digits + std::string(exponent + 1 - digits.size(), '0');
        } else {
            whole = digits.substr(0, exponent + 1);
            fraction = digits.substr(exponent + 1);
        }
    } else {
        whole = "0";
        fraction = std::string(-exponent - 1, '0') + digits;
    }
    std::string result = negative ? "-" : "";
    result += whole;
    if (!fraction.empty()) result += separator + fraction;
    return result;
}

namespace {

// Whether a value is already a decimal of at most 15 significant digits, which the rounding
// gives back unchanged: m / 2^k with m odd is m * 5^k / 10^k, a decimal of as many digits
// as m * 5^k (no trailing zero: it is odd). The clocks of the diagram are mostly such
// values (72 / 16 = 4.5), and this spares them the text round trip.
bool isShortDecimal(long double value)
{
    int exponent = 0;
    std::uint64_t mantissa = 0;
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::radix == 2 && sizeof(long double) >= 10) {
        // The x87 extended format: an explicit 64-bit mantissa and a 15-bit biased exponent.
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &value, sizeof value);
        std::memcpy(&mantissa, bytes, 8);
        std::uint16_t signAndExponent = 0;
        std::memcpy(&signAndExponent, bytes + 8, 2);
        exponent = (signAndExponent & 0x7FFF) - 16383 - 63;  // value = mantissa * 2^exponent
        if ((signAndExponent & 0x7FFF) == 0 || mantissa == 0) return false;
    } else {
        const long double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        if (std::ldexp(static_cast<long double>(mantissa), exponent - 64) != std::fabs(value))
            return false;
        exponent -= 64;
    }
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    const int binaryExponent = exponent + zeros;
    constexpr std::uint64_t limit = 1000000000000000ULL;  // 10^15
    if (binaryExponent >= 0)
        return binaryExponent < 50 && (mantissa << binaryExponent) >> binaryExponent == mantissa &&
               (mantissa << binaryExponent) < limit;
    std::uint64_t digits = mantissa;
    for (int k = 0; k < -binaryExponent; ++k) {
        if (digits >= limit / 5) return false;
        digits *= 5;
    }
    return digits < limit;
}

}  // namespace

long double RoundTo15(long double value)
{
    if (!std::isfinite(value) || value == 0) return value;
    if (isShortDecimal(value)) return value;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", value);
    return std::strtold(buffer, nullptr);
}

long double ParseDecimal(const std::string &text, const std::string &separator)
{
    const std::string t = trimmed(text);
    // Rewrite into the C form "[-]ddd.ddde[-]dd" while checking the shape.
    std::string c;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
    bool mantissaDigits = false;
    while (i < t.size() && isDigit(t[i])) { c += t[i++]; mantissaDigits = true; }
    if (!separator.empty() && t.compare(i, separator.size(), separator) == 0) {
        i += separator.size();
        c += '.';
        while (i < t.size() && isDigit(t[i])) { c += t[i++]; mantissaDigits = true; }
    }
    if (!mantissaDigits) notANumber(text);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
        bool exponentDigits = false;
        while (i < t.size() && isDigit(t[i])) { c += t[i++]; exponentDigits = true; }
        if (!exponentDigits) notANumber(text);
    }
    if (i != t.size()) notANumber(text);
    errno = 0;
    long double value = std::strtold(c.c_str(), nullptr);  // digits and '.' only: locale-free
    if (!std::isfinite(value) || (errno == ERANGE && value != 0)) notANumber(text);
    return value;
}

long long ParseInteger(const std::string &text)
{
    const std::string t = trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size()) notANumber(text);
    for (std::size_t k = i; k < t.size(); ++k)
        if (!isDigit(t[k])) notANumber(text);
    errno = 0;
    long long value = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE) notANumber(text);
    return value;
}

std::size_t CharCount(const std::string &utf8)
{
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string FirstChars(const std::string &utf8, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (seen == count) return utf8.substr(0, i);
            ++seen;
        }
    }
    return utf8;
}

}  // namespace Numbers
