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
    // What reading could not carry over, the file read all the same: a version 1 file's
    // diagram pin the package lacks.
    std::vector<Problem> warnings;
    // The line of each plain table ("usart.usart2") and of each of their keys the file gives
    // ("usart.usart2.baud"), for messages about a setting once the file is read.
    std::map<std::string, int> lines;
};

// The whole file for `settings`, of the current version: `format`, `version` and `generator`
// first, then the tables of the registry's descriptors in their order, one key per line in
// the order of the diagrams; a table whose `omit` says so (an instance out of the board with
// the settings it started with) is left out. The same settings always give the same bytes.
std::string ProjectText(const BoardSettings &settings);

// Reads a project text and checks all of it. `file` names it in the problems. Fails on a
// name of more than kMaxNameParts parts or nesting beyond project/Guard.h's bounds (before
// the TOML parser sees the text), a syntax error, a missing or foreign `format`, a
// `version` this Korvel cannot read, an unknown table or key (naming the nearest known
// one), a table or value of the wrong kind, a value not among a key's words or out of its
// range; the error names the line and the key and says what is allowed, and every text of
// the file it quotes is cut and escaped (project/Messages.h). Keys the file lacks keep
// their defaults. Linear in the length of the file. Version 2 is read by the descriptors'
// tables, version 1 by its own (project/Version1.h) as the board it made.
ReadResult ParseProjectText(const std::string &text, const std::string &file);

}  // namespace project
