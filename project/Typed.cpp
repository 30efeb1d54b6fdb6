// The typed values a tab refuses when it makes its code, found once the file is read.
// The window keeps what the user typed (and saves it); each tab reads its one typed number
// only when it makes its code, so the refusal is the tab's, and here it is told at the key.
#include "project/Project.h"

namespace project {

namespace {

// The one typed value each peripheral's code reads: an instance's refusal is about it.
struct TypedKey {
    const char *peripheral;  // the descriptor's id, as TabRefusals names it
    const char *table;       // the table of the file, "N" standing for the instance's number
    const char *key;
};

constexpr TypedKey kTypedKeys[] = {
    {"clock", "clock.stm32f100", "hse"},  // the STM32F103xx crystal is picked, not typed
    {"usart", "usart.usartN", "baud"},
    {"dma", "dma.channelN", "buffer_size"},
    {"adc", "adc.comparator", "channel"},
};

}  // namespace

std::vector<Problem> CodeRefusals(const ReadResult &read, const std::string &file)
{
    std::vector<Problem> problems;
    if (!read.ok) return problems;
    for (const TabRefusal &refusal : TabRefusals(read.settings)) {
        const TypedKey *typed = nullptr;
        for (const TypedKey &k : kTypedKeys)
            if (refusal.peripheral == k.peripheral) typed = &k;
        if (!typed) {
            problems.push_back({file, 0, refusal.tab + ": " + refusal.message});
            continue;
        }
        std::string table = typed->table;
        if (table.back() == 'N') table.replace(table.size() - 1, 1, std::to_string(refusal.instance + 1));
        int line = 0;
        if (const auto at = read.lines.find(table + "." + typed->key); at != read.lines.end()) line = at->second;
        else if (const auto header = read.lines.find(table); header != read.lines.end()) line = header->second;
        problems.push_back({file, line, "[" + table + "] " + typed->key + ": " + refusal.tab + ": " + refusal.message});
    }
    return problems;
}

}  // namespace project
