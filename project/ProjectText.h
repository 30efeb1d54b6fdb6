// The project file as text: the deterministic writer and the checking reader. No file access
// here (project/Project.h reads and writes files); the text is UTF-8 with LF line ends.
#pragma once

#include "core/Board.h"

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
    std::vector<Problem> warnings;  // keys the file has and Korvel does not know
};

// The whole file for `settings`: `format`, `version` and `generator` first, then one table
// per tab in the order of the tabs, one key per line in the order of the diagrams. The same
// settings always give the same bytes.
std::string ProjectText(const BoardSettings &settings);

// Reads a project text and checks all of it. `file` names it in the problems. Fails on a
// syntax error, a missing or foreign `format`, a `version` this Korvel cannot read, an
// unknown table, a value of the wrong kind, not among a key's words or out of its range;
// the error names the line and the key and says what is allowed. Keys it does not know
// become warnings; keys the file lacks keep their defaults.
ReadResult ParseProjectText(const std::string &text, const std::string &file);

}  // namespace project
