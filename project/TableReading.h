// Reading the tables of a parsed project document into the board's settings, key by key, as
// a list of tables describes them: the reader of the current version walks the descriptors'
// tables (project::Schema), the reader of version 1 its own copy of that version's tables.
#pragma once

#include "core/Keys.h"

#include <toml++/toml.h>

#include <string>
#include <vector>

namespace project {

// What was found in one place of the file.
struct Finding {
    int line = 0;
    std::string message;
};

int LineOf(const toml::node &node);

// Reads every table of `tables` that `root` holds into `settings`. A value a key does not
// take, a table of a name none of `tables` has (or lies under) and a list entry its table's
// check refuses go to `errors`; a key a table does not know goes to `warnings`. The lists are
// sorted into pin order once read. `root`'s top-level keys `format`, `version` and
// `generator` are the caller's.
void ReadTables(const toml::table &root, const std::vector<core::Table> &tables,
                BoardSettings &settings, std::vector<Finding> &errors,
                std::vector<Finding> &warnings);

}  // namespace project
