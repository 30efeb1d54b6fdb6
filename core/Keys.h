// The keys of the project file: each key's name, what kind of value it takes, which values
// are allowed, and how it reads and writes its field of the board's settings. Each peripheral
// describes its own tables with these (its descriptor); the writer, the reader and the format
// document (doc/project-format.md) are all made from them, so they cannot disagree. A key's
// default is what the field holds in a default-constructed BoardSettings (the start state of
// the window).
#pragma once

#include "core/Board.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace core {


// A value as the file holds it: a truth value, a whole number, or a text. A choice travels as
// the index of the chosen word in Key::choices.
using Value = std::variant<bool, std::int64_t, std::string>;

enum class KeyKind {
    Bool,     // true / false
    Choice,   // one of a fixed list of words (written as TOML strings, or as numbers when
              // Key::numeric is set: "ahb_prescaler = 512")
    Integer,  // a whole number from Key::minimum to Key::maximum
    Text,     // a line of text that Key::check accepts
};

struct Key {
    std::string name;     // snake_case
    KeyKind kind = KeyKind::Bool;
    std::string meaning;  // what it is, for the format document
    std::vector<std::string> choices;  // Choice: the words, in the order the window lists them
    bool numeric = false;              // Choice: the words are numbers, written unquoted
    std::int64_t minimum = 0, maximum = 0;  // Integer: the range, both ends included
    // Text: whether a text is allowed, and what is allowed in words ("целое число бод").
    std::function<bool(const std::string &)> accepts;
    std::string allowed;
    std::string documented;  // Text: what is allowed in the format document's words, if not typed text
    // A key of a plain table reads and writes its field with get and set; a key of a list's
    // entries, the field of the entry at a position with getAt and setAt.
    std::function<Value(const BoardSettings &)> get;
    std::function<void(BoardSettings &, const Value &)> set;
    std::function<Value(const BoardSettings &, std::size_t)> getAt;
    std::function<void(BoardSettings &, std::size_t, const Value &)> setAt;
    bool required = false;  // a list's entry must have it (the key naming the entry)
};

// What is wrong with one entry of a list, or with the values of a plain table: the key it
// concerns and why.
struct EntryProblem {
    std::string key;
    std::string message;
};

// One table of the file: a tab's settings, or a part of them ("clock.stm32f103").
struct Table {
    Table(std::string tableName, std::string tableMeaning, std::vector<Key> tableKeys)
        : name(std::move(tableName)), meaning(std::move(tableMeaning)), keys(std::move(tableKeys))
    {
    }
    std::string name;     // as in the file's table header, dotted for a sub-table
    std::string meaning;  // for the format document
    std::vector<Key> keys;
    // A list: an array of tables ("[[ports.plan]]"), one table per entry, written in the
    // list's order after `sort`; no entry, no table. `count` and `resize` give and set the
    // number of entries; `check` says what is wrong with an entry once the whole file is
    // read (a pin the device line's package lacks, one given twice), or nothing.
    bool list = false;
    std::function<std::size_t(const BoardSettings &)> count;
    std::function<void(BoardSettings &, std::size_t)> resize;
    std::function<void(BoardSettings &)> sort;
    std::function<std::optional<EntryProblem>(const BoardSettings &, std::size_t)> check;
    // A list: at most this many entries (0: no bound), refused before any entry is read.
    std::size_t maxCount = 0;
    // A plain table: what is wrong with its values once the whole file is read, each told at
    // its key; nothing when every value is one a control of the tab could hold in the state
    // the other values give (a direction the channel's request leaves no choice of, a box
    // that never takes input, a text its field could not take).
    std::function<std::vector<EntryProblem>(const BoardSettings &)> checkTable;
    // A table the writer leaves out for these settings (an instance out of the board that
    // still has the settings it first had); a table without it is always written.
    std::function<bool(const BoardSettings &)> omit;
    // The header as the file writes it: "[ports]", "[[ports.plan]]".
    std::string header() const { return list ? "[[" + name + "]]" : "[" + name + "]"; }
};

}  // namespace core
