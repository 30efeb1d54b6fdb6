// The «Порты» tab's peripheral as the board knows it: its project tables and the plan's code.
#include "core/BoardClaims.h"
#include "core/KeyBuilders.h"
#include "core/Peripheral.h"
#include <algorithm>

namespace gpio {

namespace {

using core::EntryProblem;
using core::Key;
using core::KeyKind;
using core::Table;
using core::Value;

// The pin plan: one entry per pin, in pin order, with the words of the [ports] keys.
Table PlanTable()
{
    using namespace core::keys;
    Table table{"ports.plan", "the pin plan of the «Порты» tab: one table per pin, in pin order", {}};
    table.list = true;
    const auto entry = [](std::size_t i) {
        return [i](auto &s) -> auto & { return s.pinPlan.pins[i]; };
    };
    Key pin;
    pin.name = "pin";
    pin.kind = KeyKind::Text;
    pin.meaning = "the port pin; on the package of the device line of [clock]";
    pin.allowed = "вывод порта от \"PA0\" до \"PG15\"";
    pin.documented = "pin name `\"PA0\"` to `\"PG15\"`";
    pin.accepts = [](const std::string &text) {
        gpio::PinId at;
        return gpio::ParsePinName(text, at);
    };
    pin.required = true;
    pin.getAt = [](const BoardSettings &s, std::size_t i) { return Value(gpio::PinName(s.pinPlan.pins[i].at)); };
    pin.setAt = [](BoardSettings &s, std::size_t i, const Value &v) {
        gpio::ParsePinName(std::get<std::string>(v), s.pinPlan.pins[i].at);
    };
    table.keys = {
        pin,
        Entry([entry](std::size_t i) {
            return Choice("mode", "input, or output with its speed (MODE[1:0])",
                          {"input", "output_2mhz", "output_10mhz", "output_50mhz"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).mode; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("input", "analog or digital input", {"analog", "digital"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).inputKind; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("pull", "pull resistor of a digital input", {"none", "up", "down"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).pull; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("output_function", "general purpose or alternate function output",
                          {"general_purpose", "alternate_function"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).outputFunction; });
        }),
        Entry([entry](std::size_t i) {
            return Choice("output_type", "open-drain or push-pull output", {"open_drain", "push_pull"},
                          [f = entry(i)](auto &s) -> auto & { return f(s).outputType; });
        }),
        Entry([entry](std::size_t i) {
            return Bool("level_high", "the level a general-purpose output starts with",
                        [f = entry(i)](auto &s) -> auto & { return f(s).levelHigh; });
        }),
    };
    table.maxCount = 7 * 16;  // one entry per pin, PA0 to PG15
    table.count = [](const BoardSettings &s) { return s.pinPlan.pins.size(); };
    table.resize = [](BoardSettings &s, std::size_t n) { s.pinPlan.pins.resize(n); };
    table.sort = [](BoardSettings &s) {
        std::stable_sort(s.pinPlan.pins.begin(), s.pinPlan.pins.end(),
                         [](const gpio::PlannedPin &a, const gpio::PlannedPin &b) { return a.at < b.at; });
    };
    table.check = [](const BoardSettings &s, std::size_t i) -> std::optional<EntryProblem> {
        const auto &pins = s.pinPlan.pins;
        const std::string name = gpio::PinName(pins[i].at);
        const bool f103 = s.clock.line == ToolsClock::DeviceLine::F103;
        const core::Package package = core::BoardPackage(s);
        if (Help::PackagePinOf(core::PinoutLine(s), name, package) == 0)
            return EntryProblem{"pin", "вывода " + name + " нет в корпусе " + core::PackageName(package) +
                                           " у " + (f103 ? "STM32F103xx" : "STM32F100xx") +
                                           " (device в [clock])"};
        for (std::size_t j = 0; j < i; ++j)
            if (pins[j].at == pins[i].at)
                return EntryProblem{"pin", "вывод " + name + " уже есть в плане: один вывод — одна запись"};
        return std::nullopt;
    };
    return table;
}

std::vector<Table> Tables()
{
    using namespace core::keys;
    std::vector<Table> tables;
    tables.push_back({"ports", "the «Порты» tab: the pin of the diagram, and the debug port of the pin plan", {
        Choice("port", "the port", gpio::PortNames(),
               [](auto &s) -> auto & { return s.ports.portIndex; }),
        Integer("pin", "the pin number", 0, 15, [](auto &s) -> auto & { return s.ports.pinIndex; }),
        Choice("mode", "input, or output with its speed (MODE[1:0])",
               {"input", "output_2mhz", "output_10mhz", "output_50mhz"},
               [](auto &s) -> auto & { return s.ports.mode; }),
        Choice("input", "analog or digital input", {"analog", "digital"},
               [](auto &s) -> auto & { return s.ports.inputKind; }),
        Choice("pull", "pull resistor of a digital input", {"none", "up", "down"},
               [](auto &s) -> auto & { return s.ports.pull; }),
        Choice("output_function", "general purpose or alternate function output", {"general_purpose", "alternate_function"},
               [](auto &s) -> auto & { return s.ports.outputFunction; }),
        Choice("output_type", "open-drain or push-pull output", {"open_drain", "push_pull"},
               [](auto &s) -> auto & { return s.ports.outputType; }),
        Bool("level_high", "«Уровень 1»: the level a general-purpose output starts with in the plan",
             [](auto &s) -> auto & { return s.ports.levelHigh; }),
        Choice("debug_port", "the pin plan's debug port (SWJ_CFG): SWD and JTAG as out of reset, SWD only, none",
               {"swd_jtag", "swd", "none"}, [](auto &s) -> auto & { return s.pinPlan.debugPort; }),
    }});
    // The port and pin are held as positions and names; the names follow the positions.
    for (Key &key : tables.back().keys) {
        if (key.name != "port" && key.name != "pin") continue;
        const auto set = key.set;
        key.set = [set](BoardSettings &s, const Value &v) {
            set(s, v);
            s.ports = gpio::WithPin(s.ports, s.ports.portIndex, s.ports.pinIndex);
        };
    }

    tables.push_back(PlanTable());

    return tables;
}

// PC13, PC14 and PC15 sit beside the backup domain's switch: the datasheet lets them drive an
// output at 2 MHz at most, and sink 3 mA.
void Checks(const BoardSettings &board, std::vector<core::Verdict> &out)
{
    const std::vector<PlannedPin> &pins = board.pinPlan.pins;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const PlannedPin &pin = pins[i];
        if (pin.at.port != 2 || pin.at.pin < 13) continue;
        if (pin.mode != PinMode::Output10MHz && pin.mode != PinMode::Output50MHz) continue;
        const char *speed = pin.mode == PinMode::Output10MHz ? "10MHz" : "50MHz";
        out.push_back({core::Verdict::Severity::Warning,
                       PinName(pin.at) + ": выход " + speed +
                           ", а PC13, PC14 и PC15 допускают выход не быстрее 2MHz (и ток до 3 мА)",
                       "ports", 0, "ports.plan[" + std::to_string(i) + "].mode"});
    }
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "ports";
        p.tab = "ts11";
        p.checks = Checks;
        p.instanceName = [](int) { return std::string("Порты"); };
        p.heading = [](int) { return std::string("Вкладка «Порты», план выводов"); };
        p.inBoard = [](const BoardSettings &, int) { return true; };
        p.tables = Tables;
        // The board's pins are the plan's: PinPlanInit sets them all up at once. The diagram's
        // pin is what "В план" puts into it, and has no code of its own in the board.
        p.code = [](const BoardSettings &board, int, const core::CodeContext &) {
            return PlanCode(board.pinPlan);
        };
        return p;
    }();
    return descriptor;
}

}  // namespace gpio
