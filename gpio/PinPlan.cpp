#include "gpio/PinPlan.h"

#include "core/Mapr.h"

#include <algorithm>
#include <map>

namespace gpio {

namespace {

constexpr int kPorts = 7;  // GPIOA..GPIOG
constexpr std::size_t kCommentColumn = 48;  // where the comments of the plan's code start

std::string portName(int port) { return std::string("GPIO") + static_cast<char>('A' + port); }

// A statement and its comment, the comment in its column.
std::string commented(const std::string &statement, const std::string &comment)
{
    const std::size_t width = std::max(kCommentColumn, statement.size() + 1);
    return statement + std::string(width - statement.size(), ' ') + "//" + comment;
}

const char *lineName(Help::DeviceLine line)
{
    return line == Help::DeviceLine::F103 ? "STM32F103xx" : "STM32F100xx";
}

bool isOutput(const PlannedPin &pin) { return pin.mode != PinMode::Input; }
// A general-purpose output: the one whose level the plan sets (an alternate function
// drives its pin itself).
bool hasLevel(const PlannedPin &pin)
{
    return isOutput(pin) && pin.outputFunction == OutputFunction::GeneralPurpose;
}

// A claim of the plan's table before it becomes a row: the row and the signal that finds
// its pin in the pinout (the pin's name, or what the package calls the pin).
struct Claim {
    PlanRow row;
    std::string signal;
    int channel = -1;               // ADC input
    const PlannedPin *gpio = nullptr;  // the plan's entry of a GPIO row
};

Claim claimOf(PinId at, ClaimKind kind, std::string purpose, std::string mode,
              std::string signal = {})
{
    Claim c;
    c.row.at = at;
    c.row.kind = kind;
    c.row.pin = PinName(at);
    c.row.purpose = std::move(purpose);
    c.row.mode = std::move(mode);
    c.signal = signal.empty() ? c.row.pin : std::move(signal);
    return c;
}

Claim claimOf(const PinClaim &given)
{
    Claim c = claimOf(given.at, given.kind, given.purpose, given.mode, given.signal);
    c.channel = given.channel;
    return c;
}

void addDebug(std::vector<Claim> &claims, DebugPort port)
{
    struct DebugPin {
        PinId at;
        const char *jtagName, *swdName;  // swdName null: a JTAG-only pin
    };
    static const DebugPin kPins[] = {
        {{0, 13}, "JTMS-SWDIO", "SWDIO"}, {{0, 14}, "JTCK-SWCLK", "SWCLK"},
        {{0, 15}, "JTDI", nullptr},       {{1, 3}, "JTDO", nullptr},
        {{1, 4}, "NJTRST", nullptr},
    };
    if (port == DebugPort::Off) return;
    for (const DebugPin &p : kPins) {
        if (port == DebugPort::SwdOnly && !p.swdName) continue;
        const char *name = port == DebugPort::SwdOnly ? p.swdName : p.jtagName;
        claims.push_back(claimOf(p.at, ClaimKind::Debug, std::string("отладка ") + name,
                                 "отладочный порт"));
    }
}

// Whether two claims of one pin can share it: an ADC input in both groups, and a GPIO row
// that sets the pin up as the other claim needs it (analog input for ADC1, an alternate
// function output for TX and a timer's output, a digital input for RX and a timer's input).
bool canShare(const Claim &a, const Claim &b)
{
    auto isAdc = [](const Claim &c) {
        return c.row.kind == ClaimKind::AdcRegular || c.row.kind == ClaimKind::AdcInjected;
    };
    if (isAdc(a) && isAdc(b)) return a.channel == b.channel;
    const Claim *gpio = a.gpio ? &a : b.gpio ? &b : nullptr;
    const Claim *other = gpio == &a ? &b : &a;
    if (!gpio || other->gpio) return false;
    const PlannedPin &pin = *gpio->gpio;
    if (isAdc(*other))
        return pin.mode == PinMode::Input && pin.inputKind == InputKind::Analog;
    if (other->row.kind == ClaimKind::UsartTx || other->row.kind == ClaimKind::TimOutput)
        return isOutput(pin) && pin.outputFunction == OutputFunction::AlternateFunction;
    if (other->row.kind == ClaimKind::UsartRx || other->row.kind == ClaimKind::TimInput)
        return pin.mode == PinMode::Input && pin.inputKind == InputKind::Digital;
    return false;
}

// ---- The plan's code ---------------------------------------------------------------------

// The bits a pin sets in its configuration register after its two fields are cleared.
std::string setBits(const PlannedPin &pin, const std::string &reg)
{
    const std::string n = std::to_string(pin.at.pin);
    const std::string mode = "GPIO_" + reg + "_MODE" + n, cnf = "GPIO_" + reg + "_CNF" + n;
    std::vector<std::string> bits;
    switch (pin.mode) {
    case PinMode::Output2MHz: bits.push_back(mode + "_1"); break;
    case PinMode::Output10MHz: bits.push_back(mode + "_0"); break;
    case PinMode::Output50MHz: bits.push_back(mode); break;
    case PinMode::Input: break;
    }
    if (pin.mode == PinMode::Input) {
        if (pin.inputKind == InputKind::Digital)
            bits.push_back(cnf + (pin.pull == PullResistor::NoPull ? "_0" : "_1"));
    } else {
        const bool alternate = pin.outputFunction == OutputFunction::AlternateFunction;
        const bool openDrain = pin.outputType == OutputType::OpenDrain;
        if (alternate) bits.push_back(openDrain ? cnf : cnf + "_1");
        else if (openDrain) bits.push_back(cnf + "_0");
    }
    std::string joined;
    for (const std::string &b : bits) joined += (joined.empty() ? "" : " | ") + b;
    return joined;
}

// One expression over several lines, a term and its comment a line: `first` opens it,
// `next` (as wide as `first`) begins each further term, `end` closes it.
void appendTerms(std::vector<std::string> &out, const std::string &first, const std::string &next,
                 const std::vector<std::pair<std::string, std::string>> &terms,
                 const std::string &end)
{
    for (std::size_t i = 0; i < terms.size(); ++i)
        out.push_back(commented((i == 0 ? first : next) + terms[i].first +
                                    (i + 1 == terms.size() ? end : ""),
                                terms[i].second));
}

// CRL (pins 0..7) or CRH (8..15) of one port: read, clear the fields of the plan's pins,
// set theirs, write.
void appendRegister(std::vector<std::string> &out, int port, const std::string &reg,
                    const std::vector<const PlannedPin *> &pins)
{
    if (pins.empty()) return;
    const std::string P = portName(port);
    std::vector<std::pair<std::string, std::string>> clear, set;
    for (const PlannedPin *pin : pins) {
        const std::string n = std::to_string(pin->at.pin), name = PinName(pin->at);
        clear.push_back({"GPIO_" + reg + "_MODE" + n + " | GPIO_" + reg + "_CNF" + n,
                         name + ": " + ModeText(*pin)});
        const std::string bits = setBits(*pin, reg);
        if (!bits.empty()) set.push_back({bits, name});
    }
    out.push_back("tmp = " + P + "->" + reg + ";");
    appendTerms(out, "tmp &= ~(", "       | ", clear, ");");
    appendTerms(out, "tmp |=   ", "       | ", set, ";");
    out.push_back(P + "->" + reg + " = tmp;");
}

}  // namespace

std::string PinName(PinId pin)
{
    return std::string("P") + static_cast<char>('A' + pin.port) + std::to_string(pin.pin);
}

bool ParsePinName(const std::string &name, PinId &pin)
{
    if (name.size() < 3 || name.size() > 4 || name[0] != 'P' || name[1] < 'A' ||
        name[1] >= 'A' + kPorts)
        return false;
    int number = 0;
    for (std::size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        number = number * 10 + (name[i] - '0');
    }
    if (number > 15 || (name.size() == 4 && name[2] == '0')) return false;
    pin = {name[1] - 'A', number};
    return true;
}

std::string DebugPortTip(DebugPort port)
{
    switch (port) {
    case DebugPort::SwdOnly:
        return "AFIO_MAPR, биты 26:24 SWJ_CFG = 010: только SWD на PA13, PA14; PA15, PB3, PB4 "
               "свободны для плана";
    case DebugPort::Off:
        return "AFIO_MAPR, биты 26:24 SWJ_CFG = 100: отладка выключена; PA13, PA14, PA15, PB3, "
               "PB4 свободны для плана";
    case DebugPort::SwdJtag: break;
    }
    return "AFIO_MAPR, биты 26:24 SWJ_CFG = 000: SWD и JTAG, как после сброса; PA13, PA14, PA15, "
           "PB3, PB4 заняты отладкой";
}

bool PlannedFrom(const PinConfig &config, bool levelHigh, PlannedPin &planned)
{
    if (config.portIndex < 0 || config.portIndex >= kPorts || config.pinIndex < 0 ||
        config.pinIndex > 15)
        return false;
    planned.at = {config.portIndex, config.pinIndex};
    planned.mode = config.mode;
    planned.inputKind = config.inputKind;
    planned.pull = config.pull;
    planned.outputFunction = config.outputFunction;
    planned.outputType = config.outputType;
    planned.levelHigh = levelHigh;
    return true;
}

PinConfig ConfigOf(const PlannedPin &planned)
{
    PinConfig c;
    c.portIndex = planned.at.port;
    c.port = portName(planned.at.port);
    c.pinIndex = planned.at.pin;
    c.pin = std::to_string(planned.at.pin);
    c.mode = planned.mode;
    c.inputKind = planned.inputKind;
    c.pull = planned.pull;
    c.outputFunction = planned.outputFunction;
    c.outputType = planned.outputType;
    c.levelHigh = planned.levelHigh;
    return c;
}

std::string PutPin(PinPlan &plan, const PlannedPin &pin, Help::DeviceLine line, core::Package package)
{
    if (Help::PackagePinOf(line, PinName(pin.at), package) == 0)
        return "Вывода " + PinName(pin.at) + " нет в корпусе " + core::PackageName(package) + " у " +
               lineName(line) + ": в план он не внесён.";
    auto at = std::lower_bound(plan.pins.begin(), plan.pins.end(), pin.at,
                               [](const PlannedPin &p, PinId id) { return p.at < id; });
    if (at != plan.pins.end() && at->at == pin.at)
        *at = pin;
    else
        plan.pins.insert(at, pin);
    return {};
}

bool RemovePin(PinPlan &plan, PinId pin)
{
    const auto at = std::find_if(plan.pins.begin(), plan.pins.end(),
                                 [&](const PlannedPin &p) { return p.at == pin; });
    if (at == plan.pins.end()) return false;
    plan.pins.erase(at);
    return true;
}

const PlannedPin *FindPin(const PinPlan &plan, PinId pin)
{
    for (const PlannedPin &p : plan.pins)
        if (p.at == pin) return &p;
    return nullptr;
}

std::string ModeText(const PlannedPin &pin)
{
    if (pin.mode == PinMode::Input) {
        if (pin.inputKind == InputKind::Analog) return "аналоговый вход";
        switch (pin.pull) {
        case PullResistor::NoPull: return "дискретный вход, третье состояние";
        case PullResistor::PullUp: return "дискретный вход, подтяжка к плюсу";
        case PullResistor::PullDown: return "дискретный вход, подтяжка к \"земле\"";
        }
    }
    const char *speed = pin.mode == PinMode::Output2MHz    ? "выход 2MHz, "
                        : pin.mode == PinMode::Output10MHz ? "выход 10MHz, "
                                                           : "выход 50MHz, ";
    const char *function = pin.outputFunction == OutputFunction::AlternateFunction
                               ? "альтернативная функция, "
                               : "общего назначения, ";
    const char *type = pin.outputType == OutputType::OpenDrain ? "открытый сток" : "симетричный";
    return std::string(speed) + function + type;
}

PlanView ViewOf(const PinPlan &plan, Help::DeviceLine line, const std::vector<PinClaim> &given,
                core::Package package)
{
    std::vector<Claim> claims;
    for (std::size_t i = 0; i < given.size(); ++i)
        if (std::find(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(i), given[i]) ==
            given.begin() + static_cast<std::ptrdiff_t>(i))
            claims.push_back(claimOf(given[i]));
    addDebug(claims, plan.debugPort);
    for (const PlannedPin &pin : plan.pins) {
        std::string mode = ModeText(pin);
        if (hasLevel(pin)) mode += pin.levelHigh ? "; уровень 1" : "; уровень 0";
        Claim c = claimOf(pin.at, ClaimKind::Gpio, isOutput(pin) ? "выход GPIO" : "вход GPIO",
                          std::move(mode));
        c.gpio = &pin;
        claims.push_back(std::move(c));
    }
    std::stable_sort(claims.begin(), claims.end(), [](const Claim &a, const Claim &b) {
        return a.row.at < b.row.at || (a.row.at == b.row.at && a.row.kind < b.row.kind);
    });

    PlanView view;
    auto flag = [&](Claim &c, const std::string &problem) {
        c.row.conflict = true;
        c.row.tip += (c.row.tip.empty() ? "" : "\n") + problem;
    };
    for (std::size_t first = 0; first < claims.size();) {
        std::size_t end = first;
        while (end < claims.size() && claims[end].row.at == claims[first].row.at) ++end;
        std::string pinTip;
        for (std::size_t i = first; i < end; ++i) {
            Claim &c = claims[i];
            if (Help::PackagePinOf(line, c.signal, package) == 0) {
                const std::string problem = c.row.pin + ": " + c.row.purpose +
                                            ", такого вывода нет в корпусе " + core::PackageName(package);
                flag(c, problem);
                view.problems.push_back(problem);
                continue;
            }
            for (std::size_t j = i + 1; j < end; ++j) {
                if (canShare(c, claims[j])) continue;
                const std::string problem = c.row.pin + ": " + c.row.purpose + " и " +
                                            claims[j].row.purpose;
                flag(c, problem);
                flag(claims[j], problem);
                view.problems.push_back(problem);
                pinTip += (pinTip.empty() ? "" : "\n") + problem;
            }
        }
        if (!pinTip.empty()) view.marked.push_back({claims[first].signal, pinTip});
        for (std::size_t i = first; i < end; ++i) view.rows.push_back(std::move(claims[i].row));
        first = end;
    }
    if (view.problems.empty()) {
        view.summary = "Конфликтов нет";
    } else {
        for (const std::string &p : view.problems)
            view.summary += (view.summary.empty() ? "" : "\n") + p;
    }
    return view;
}

namespace {

// The plan's code; lines[*maprBegin, *maprEnd) is its store of AFIO_MAPR, if any.
std::vector<std::string> planLines(const PinPlan &plan, std::size_t *maprBegin, std::size_t *maprEnd)
{
    const bool debugWrite = plan.debugPort != DebugPort::SwdJtag;
    if (plan.pins.empty() && !debugWrite) return {};

    // The plan's pins of each port, in pin order (the plan keeps them so).
    std::map<int, std::vector<const PlannedPin *>> ports;
    for (const PlannedPin &pin : plan.pins) ports[pin.at.port].push_back(&pin);

    std::vector<std::string> out;
    out.push_back("//Настройка выводов по плану");
    if (!plan.pins.empty()) out.push_back(commented("uint32_t tmp;", "копия регистра конфигурации"));

    std::vector<std::pair<std::string, std::string>> clocks;
    for (const auto &[port, pins] : ports) {
        const std::string letter(1, static_cast<char>('A' + port));
        clocks.push_back({"RCC_APB2ENR_IOP" + letter + "EN",
                          clocks.empty() ? "тактирование " + portName(port) : portName(port)});
    }
    if (debugWrite)
        clocks.push_back({"RCC_APB2ENR_AFIOEN", clocks.empty() ? "тактирование AFIO" : "AFIO"});
    appendTerms(out, "RCC->APB2ENR |= ", "             | ", clocks, ";");

    if (debugWrite) {
        // SWJ_CFG reads back undefined: the field is cleared in what was read and written
        // whole; the other remap bits keep what they had. In the board's file this store
        // writes every remap of the board too.
        *maprBegin = out.size();
        const core::Lines store = core::MaprStore({}, plan.debugPort);
        out.insert(out.end(), store.begin(), store.end());
        *maprEnd = out.size();
    }

    for (const auto &[port, pins] : ports) {
        const std::string P = portName(port);
        std::string names;
        for (const PlannedPin *pin : pins) names += (names.empty() ? "" : ", ") + PinName(pin->at);
        out.push_back("//" + P + ": " + names);

        // The output data first: an output starts at its level, a pulled input with its
        // resistor, from the moment its configuration is written.
        std::vector<std::pair<std::string, std::string>> data;
        for (const PlannedPin *pin : pins) {
            const std::string n = std::to_string(pin->at.pin), name = PinName(pin->at);
            if (hasLevel(*pin)) {
                data.push_back({(pin->levelHigh ? "GPIO_BSRR_BS" : "GPIO_BSRR_BR") + n,
                                name + (pin->levelHigh ? ": выход, уровень 1" : ": выход, уровень 0")});
            } else if (pin->inputKind == InputKind::Digital && pin->pull != PullResistor::NoPull) {
                const bool up = pin->pull == PullResistor::PullUp;
                data.push_back({(up ? "GPIO_BSRR_BS" : "GPIO_BSRR_BR") + n,
                                name + (up ? ": подтяжка к плюсу" : ": подтяжка к \"земле\"")});
            }
        }
        appendTerms(out, P + "->BSRR = ", std::string(P.size() + 6, ' ') + " | ", data, ";");

        std::vector<const PlannedPin *> low, high;
        for (const PlannedPin *pin : pins) (pin->at.pin < 8 ? low : high).push_back(pin);
        appendRegister(out, port, "CRL", low);
        appendRegister(out, port, "CRH", high);
    }
    return out;
}

}  // namespace

std::vector<std::string> GeneratePlanCode(const PinPlan &plan)
{
    std::size_t begin = 0, end = 0;
    return planLines(plan, &begin, &end);
}

core::CodeUnits PlanCode(const PinPlan &plan)
{
    core::CodeUnits units;
    std::size_t begin = 0, end = 0;
    std::vector<std::string> lines = planLines(plan, &begin, &end);
    if (lines.empty()) return units;
    core::CodeUnit &init = units.add(core::CodeUnit::Kind::Statements, "PinPlanInit");
    init.lines = std::move(lines);
    init.maprBegin = begin;
    init.maprEnd = end;
    init.purpose = "настройка выводов платы по плану";
    init.setup = true;
    return units;
}

}  // namespace gpio
