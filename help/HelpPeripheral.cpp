// The «Справка» tab's peripheral as the board knows it: its project tables.
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"

namespace Help {

namespace {

using core::Table;

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"pinout", "the «Справка» tab: the pin table", {
        Choice("device", "device line whose table is shown", {"STM32F100xx", "STM32F103xx"},
               [](auto &s) -> auto & { return s.help.line; }),
    }});
    return tables;
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "pinout";
        p.tab = "ts1";
        p.instanceName = [](int) { return std::string("Справка"); };
        p.heading = [](int) { return std::string("Вкладка «Справка»"); };
        p.inBoard = [](const BoardSettings &, int) { return true; };
        p.tables = Tables;
        return p;
    }();
    return descriptor;
}

}  // namespace Help
