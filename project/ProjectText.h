// The project file as text: the deterministic writer and the checking reader. No file access
// here (project/Project.h reads and writes files); the text is UTF-8 with LF line ends.
#pragma once

#include "core/Board.h"

#include <map>
#include <string>
#include <vector>

namespace project {

// A problem of a project file: where it is and what is wrong. `line` counts from 1; 0 when
// the problem is the whole file (not a file, unreadable).
struct Problem {
    std::string file;
    int line = 0;
    std::string message;
    // "FILE:LINE: message", or "FILE: message" without a line.
    std::string text() const;
};

struct ReadResult {
    bool ok = false;
    BoardSettings settings;         // the file's settings when ok; defaults where it had none
    Problem error;                  // when not ok
    std::vector<Problem> warnings;  // what the file may hold but should not (none yet)
    // The line of each plain table ("usart") and of each of their keys the file gives
    // ("usart.baud"), for messages about a setting once the file is read.
    std::map<std::string, int> lines;
};

// The whole file for `settings`: `format`, `version` and `generator` first, then one table
// per tab in the order of the tabs, one key per line in the order of the diagrams. The same
// settings always give the same bytes.
std::string ProjectText(const BoardSettings &settings);

// Reads a project text and checks all of it. `file` names it in the problems. Fails on a
// name of more than kMaxNameParts parts or nesting beyond project/Guard.h's bounds (before
// the TOML parser sees the text), a syntax error, a missing or foreign `format`, a
// `version` this Korvel cannot read, an unknown table or key (naming the nearest known
// one), a table or value of the wrong kind, a value not among a key's words or out of its
// range; the error names the line and the key and says what is allowed, and every text of
// the file it quotes is cut and escaped (project/Messages.h). Keys the file lacks keep
// their defaults. Linear in the length of the file.
ReadResult ParseProjectText(const std::string &text, const std::string &file);

}  // namespace project
