// The typed values a tab refuses when it makes its code, found once the file is read.
// The window keeps what the user typed (and saves it); each tab reads its one typed number
// only when it makes its code, so the refusal is the tab's, and here it is told at the key.
#include "project/Project.h"

#include "core/Registry.h"

#include <tuple>

namespace project {

namespace {

// The clock tab's one typed value (the STM32F103xx crystal is picked, not typed): a refusal
// of the clocks is about it. Every other peripheral names its own (typedSetting).
constexpr const char *kClockTable = "clock.stm32f100";
constexpr const char *kClockKey = "hse";

}  // namespace

std::vector<Problem> CodeRefusals(const ReadResult &read, const std::string &file)
{
    std::vector<Problem> problems;
    if (!read.ok) return problems;
    for (const TabRefusal &refusal : TabRefusals(read.settings)) {
        std::string table, key;
        if (refusal.peripheral == "clock") {
            table = kClockTable, key = kClockKey;
        } else if (const core::Peripheral *p = core::FindPeripheral(refusal.peripheral); p && p->typedSetting) {
            std::tie(table, key) = p->typedSetting(refusal.instance);
        } else {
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
