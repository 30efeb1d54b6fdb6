// Reading the tables of a parsed project document into the board's settings, key by key, as
// a list of tables describes them: the reader of the current version walks the descriptors'
// tables (project::Schema), the reader of version 1 its own copy of that version's tables.
#pragma once

#include "core/Keys.h"

#include <toml++/toml.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace project {

// What was found in one place of the file.
struct Finding {
    int line = 0;
    std::string message;
};

// The problems of a file: how many, and the first by line (of those on one line, the first
// found). A file made of a hundred thousand mistakes costs no more than its count.
class Findings {
public:
    void push_back(Finding finding)
    {
        if (count_++ == 0 || finding.line < first_.line) first_ = std::move(finding);
    }
    // The same, with the message made only when it is the one to be told.
    template <class Message>
    void add(int line, Message &&message)
    {
        if (count_ == 0 || line < first_.line) first_ = Finding{line, message()};
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const Finding &front() const { return first_; }

private:
    std::size_t count_ = 0;
    Finding first_;
};

int LineOf(const toml::node &node);

// Reads every table of `tables` that `root` holds into `settings`. A table or key none of
// `tables` has, a name of the wrong kind, a value a key does not take and a list entry its
// table's check refuses are `findings`. `keyLines` gets the line of each plain table ("usart")
// and of each of its keys the file gives ("usart.baud"). The lists are sorted into pin order
// once read. `root`'s top-level keys `format`, `version` and `generator` are the caller's.
void ReadTables(const toml::table &root, const std::vector<core::Table> &tables,
                BoardSettings &settings, Findings &findings, std::map<std::string, int> &keyLines);

}  // namespace project
