// The typed values a tab refuses when it makes its code, found once the file is read.
// The window keeps what the user typed (and saves it); each tab reads its one typed number
// only when it makes its code, so the refusal is the tab's, and here it is told at the key.
#include "project/Project.h"


namespace project {

namespace {

// The one typed value each tab's code reads, for the tabs whose descriptor does not say it
// (typedSetting): a tab's refusal is about it.
struct TypedKey {
    const char *tab;    // as TabRefusals names the tab
    const char *table;  // as the file names the table and the key
    const char *key;
};

constexpr TypedKey kTypedKeys[] = {
    {"Вкладка «Тактирование»", "clock.stm32f100", "hse"},  // the STM32F103xx crystal is picked, not typed
};

}  // namespace

std::vector<Problem> CodeRefusals(const ReadResult &read, const std::string &file)
{
    std::vector<Problem> problems;
    if (!read.ok) return problems;
    for (const TabRefusal &refusal : TabRefusals(read.settings)) {
        std::string table = refusal.table, key = refusal.key;
        if (table.empty())
            for (const TypedKey &k : kTypedKeys)
                if (refusal.tab == k.tab) table = k.table, key = k.key;
        if (table.empty()) {
            problems.push_back({file, 0, refusal.tab + ": " + refusal.message});
            continue;
        }
        int line = 0;
        if (const auto at = read.lines.find(table + "." + key); at != read.lines.end()) line = at->second;
        else if (const auto header = read.lines.find(table); header != read.lines.end()) line = header->second;
        problems.push_back({file, line, "[" + table + "] " + key + ": " + refusal.tab + ": " + refusal.message});
    }
    return problems;
}

}  // namespace project
