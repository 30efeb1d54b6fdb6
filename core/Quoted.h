// A text the user typed, pasted or loaded, quoted inside a message: short enough that the
// explanation after it always shows, and with every character visible.
#pragma once

#include <cstddef>
#include <string>

namespace Quote {

// How many characters of a typed text a message quotes.
inline constexpr std::size_t kQuotedChars = 40;

// The text in double quotes: its first kQuotedChars characters, then "…" when it is longer;
// a control character (NUL, tab, line break, escape, DEL, the C1 range) shown as a visible
// escape ("\0", "\t", "\n", "\r", "\x1B", "\u0085"; also the line separators and the marks
// that turn the writing direction), so that it can neither end the message
// (a message is read as a C string) nor break its lines. `utf8` is UTF-8; a byte that is not
// part of a valid sequence is shown as "\xNN" as well.
std::string Typed(const std::string &utf8);

// The character of `utf8` that starts at byte `at`: the bytes it takes (0 where the byte starts
// no valid UTF-8 sequence) and its code point.
struct Character {
    std::size_t length = 0;
    unsigned codePoint = 0;
};
Character CharacterAt(const std::string &utf8, std::size_t at);

// A character that shows nothing of itself and can break a line or a message: the C0 and C1
// controls, DEL, the line and paragraph separators, the marks that turn the writing direction.
bool Invisible(unsigned codePoint);

// How the character `ch` at byte `at` of `utf8` is shown when it would show nothing of itself:
// "\xNN" for a byte that starts no valid UTF-8 sequence and for an invisible one-byte
// character, "\uNNNN" for a longer invisible one; empty for every character that shows.
std::string VisibleEscape(const std::string &utf8, std::size_t at, const Character &ch);

}  // namespace Quote
