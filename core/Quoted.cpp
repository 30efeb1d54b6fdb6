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

// The characters a message shows by their C escape.
const char *cEscape(char c)
{
    switch (c) {
    case '\0': return "\\0";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    default: return nullptr;
    }
}

}  // namespace

Character CharacterAt(const std::string &utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    static const unsigned leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned cp = lead & leadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= utf8.size() || (static_cast<unsigned char>(utf8[at + k]) & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    }
    return {length, cp};
}

bool Invisible(unsigned cp)
{
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string VisibleEscape(const std::string &utf8, std::size_t at, const Character &ch)
{
    if (ch.length == 0 || (ch.length == 1 && Invisible(ch.codePoint)))
        return hexEscape("\\x%02X", static_cast<unsigned char>(utf8[at]));
    if (Invisible(ch.codePoint)) return hexEscape("\\u%04X", ch.codePoint);
    return {};
}

std::string Typed(const std::string &utf8)
{
    std::string out = "\"";
    std::size_t shown = 0, i = 0;
    while (i < utf8.size()) {
        if (shown == kQuotedChars) {
            out += "…";
            break;
        }
        const Character ch = CharacterAt(utf8, i);
        const std::size_t length = ch.length == 0 ? 1 : ch.length;  // not UTF-8: the byte alone
        ++shown;
        if (const char *named = ch.length == 1 ? cEscape(utf8[i]) : nullptr)
            out += named;
        else if (const std::string escape = VisibleEscape(utf8, i, ch); !escape.empty())
            out += escape;
        else
            out.append(utf8, i, length);
        i += length;
    }
    return out + "\"";
}

}  // namespace Quote
