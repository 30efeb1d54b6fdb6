// The project file's tables: every peripheral's, in the order of the registry, and what the
// writer, the reader and the format document say of a key.
#pragma once

#include "core/Keys.h"

#include <string>
#include <vector>

namespace project {

using core::EntryProblem;
using core::Key;
using core::KeyKind;
using core::Table;
using core::Value;

// Every table of every peripheral of the registry, in its order; each table's keys in the order
// of its diagram (keys of numbered things, such as the ADC channels, by their numbers:
// channel_2 before channel_10). A new setting is one key of its peripheral's descriptor; the
// writer, the reader and the format document follow.
const std::vector<Table> &Schema();

// What a key allows, in words, for messages and the format document:
// `one of "8", "9"`, `a whole number from 0 to 4095`, `true or false`.
std::string AllowedText(const Key &key);
// A value as it stands in the file: `"GPIOB"`, `512`, `true`.
std::string ValueText(const Key &key, const Value &value);

// The reference part of doc/project-format.md: per table its header and a Markdown table of
// its keys with what each allows and its default. The document holds exactly this text
// between the lines "<!-- keys -->" and "<!-- /keys -->"; a test keeps them equal.
std::string FormatReference();

// A TOML basic string: quotes, backslashes and control characters escaped, the rest (UTF-8
// included) as it stands.
std::string TomlString(const std::string &text);

}  // namespace project
