#include "core/Quoted.h"

#include <cstdio>

namespace Quote {

namespace {

std::string hexEscape(const char *format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

unsigned codePoint(const std::string &utf8, std::size_t at, std::size_t length)
{
    static const unsigned leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned cp = static_cast<unsigned char>(utf8[at]) & leadBits[length];
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    return cp;
}

// The C1 controls, and the characters that break a line or turn the text's direction
// without showing themselves.
bool invisible(unsigned cp)
{
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string Typed(const std::string &utf8)
{
    std::string out = "\"";
    std::size_t shown = 0, i = 0;
    while (i < utf8.size()) {
        if (shown == kQuotedChars) {
            out += "…";
            break;
        }
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = sequenceLength(lead);
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80)
                length = 0;
        ++shown;
        if (length == 0) {  // not UTF-8: the byte as it is
            out += hexEscape("\\x%02X", lead);
            ++i;
            continue;
        }
        if (length == 1) {
            switch (lead) {
            case 0: out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (lead < 0x20 || lead == 0x7F)
                    out += hexEscape("\\x%02X", lead);
                else
                    out += static_cast<char>(lead);
            }
        } else if (const unsigned cp = codePoint(utf8, i, length); invisible(cp)) {
            out += hexEscape("\\u%04X", cp);
        } else {
            out.append(utf8, i, length);
        }
        i += length;
    }
    return out + "\"";
}

}  // namespace Quote
