// The shape of a project text, bounded before the TOML parser sees it. The parser descends
// once per part of a dotted name and per nested array or inline table, on the stack; a
// file of a few kilobytes could otherwise take it deeper than any stack. A project needs
// names of at most three parts ("[clock.stm32f103]"), no array inside an array and inline
// tables one deep (an entry of `plan = [{ pin = "PA2" }]`).
#pragma once

#include <optional>
#include <string>

namespace project {

inline constexpr int kMaxNameParts = 8;     // parts of a dotted key or table name
inline constexpr int kMaxInlineNesting = 8; // inline tables inside one another

// Where the text first goes beyond those bounds, and how (Russian, as the program speaks).
struct GuardRefusal {
    int line = 0;
    std::string message;
};

// One pass over `text` that reads TOML's strings (basic and literal, one line or several),
// comments, keys, table headers, arrays and inline tables well enough to count those depths.
// Nothing for a text within the bounds, whether or not it is valid TOML otherwise.
std::optional<GuardRefusal> CheckTextShape(const std::string &text);

}  // namespace project
