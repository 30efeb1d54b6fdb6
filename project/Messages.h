// Texts of a project file inside the reader's messages. A message goes to a terminal or a
// log line by line: whatever the file holds is shown cut to a few dozen characters with its
// control characters escaped (core/Quoted.h), so a file can neither retitle or clear the
// terminal nor forge a line of the log.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace project {

// A key's or a table's name from the file: as it stands when it is a bare TOML key
// (letters, digits, "_" and "-") of at most Quote::kQuotedChars characters, else quoted as
// Quote::Typed does ("\"a\\x1B\"").
std::string ShownName(const std::string &name);

// A dotted name made of `prefix` (already shown) and the file's `name`: "clock.stm32f105".
std::string ShownDotted(const std::string &prefix, const std::string &name);

// A text value from the file, quoted and escaped (Quote::Typed).
std::string ShownText(const std::string &text);

// The names of `known` that `name` most likely misspells: the nearest, at most two letters
// added, dropped or changed (and fewer than the name has), joined by " или " when several
// are as near ("clock.stm32f100 или clock.stm32f103"); nothing when none is that close.
std::optional<std::string> NearestName(const std::string &name, const std::vector<std::string> &known);

// "неизвестный ключ pul; может быть, pull?" or, with no near name, the known ones listed:
// "неизвестный ключ colour; ключи таблицы: port, pin, ...". `what` is "ключ" or "таблица".
std::string UnknownName(const std::string &what, const std::string &name,
                        const std::vector<std::string> &known, const std::string &listedAs);

// The TOML parser's error as the program tells it: in Russian, with the column, and the
// input from there (at most Quote::kQuotedChars characters, escaped). `description` is the
// parser's own (English) text, `line` and `column` count from 1.
std::string TomlErrorText(const std::string &description, const std::string &text, int line, int column);

}  // namespace project
