// The «Таймеры» tab's peripheral as the board knows it: TIM1..TIM4, each in the board or out
// of it, their project tables, their code and what they claim of the chip.
#include "core/KeyBuilders.h"
#include "core/Numbers.h"
#include "clock/ClockReadings.h"
#include "core/Peripheral.h"
#include "core/Quoted.h"
#include "tim/Tim.h"

namespace tim {

namespace {

using core::Key;
using core::Table;

// The words of a remap choice, in the order of RemapsOf(timer).
std::vector<std::string> RemapWords(int timer)
{
    switch (timer) {
    case 0: return {"none", "partial"};
    case 1: return {"none", "partial1", "partial2", "full"};
    case 2: return {"none", "partial"};
    default: return {"none"};
    }
}

// One table per timer, `in_board` first, then the tab's settings in the order a person
// reads the diagram: the time base, the solver's target, the remap, the channels row by
// row, TIM1's dead time and break stage. TIM1's own settings are keys of `[tim.tim1]` only;
// TIM4, with one pin mapping on this package, has no remap key.
Table TableOf(int timer)
{
    using namespace core::keys;
    const auto t = static_cast<std::size_t>(timer);
    const std::string name = TimerName(timer);
    const auto of = [t](auto &s) -> auto & { return s.tim[t].settings; };
    std::vector<Key> keys;
    keys.push_back(Bool("in_board", "in the board: its code in the board's file",
                        [t](auto &s) -> auto & { return s.tim[t].inBoard; }));
    keys.push_back(Integer("prescaler", "PSC: the counter counts at TIMCLK / (PSC + 1)", 0, 65535,
                           [of](auto &s) -> auto & { return of(s).psc; }));
    keys.push_back(Choice("encoder", "encoder interface on channels 1 and 2 (SMS = 001, 010, 011)",
                          {"off", "mode1", "mode2", "mode3"},
                          [of](auto &s) -> auto & { return of(s).encoder; }));
    keys.push_back(Choice("counter", "how the counter counts (DIR, CMS)",
                          {"up", "down", "center_aligned1", "center_aligned2", "center_aligned3"},
                          [of](auto &s) -> auto & { return of(s).counter; }));
    keys.push_back(Integer("auto_reload", "ARR: the last count of a period", 1, 65535,
                           [of](auto &s) -> auto & { return of(s).arr; }));
    keys.push_back(Bool("auto_reload_preload", "ARPE: ARR taken at the update event",
                        [of](auto &s) -> auto & { return of(s).arpe; }));
    keys.push_back(Bool("one_pulse", "OPM: the counter stops at the update event",
                        [of](auto &s) -> auto & { return of(s).onePulse; }));
    if (Advanced(timer))
        keys.push_back(Integer("repetition", "RCR: an update event every RCR + 1 periods", 0, 255,
                               [of](auto &s) -> auto & { return of(s).repetition; }));
    keys.push_back(Bool("update_interrupt", "UIE: the update interrupt",
                        [of](auto &s) -> auto & { return of(s).updateInterrupt; }));
    keys.push_back(Text("target", "the frequency or period PSC and ARR are chosen for, as typed",
                        kTypedAllowed, TypedText, [of](auto &s) -> auto & { return of(s).target; }));
    if (RemapsOf(timer).size() > 1)
        keys.push_back(Choice("remap", "the pins of the channels (AFIO_MAPR)", RemapWords(timer),
                              [of](auto &s) -> auto & { return of(s).remap; }));
    for (std::size_t c = 0; c < kChannels; ++c) {
        const std::string ch = "ch" + std::to_string(c + 1) + "_", n = std::to_string(c + 1);
        const auto channel = [of, c](auto &s) -> auto & { return of(s).channels[c]; };
        keys.push_back(Choice(ch + "mode", "channel " + n + ": its mode",
                              {"off", "pwm1", "pwm2", "frozen", "active_on_match", "inactive_on_match",
                               "toggle", "forced_inactive", "forced_active", "capture", "capture_neighbour"},
                              [channel](auto &s) -> auto & { return channel(s).mode; }));
        keys.push_back(Text(ch + "duty", "channel " + n + ": the duty in per cent or the compare value, as typed",
                            kTypedAllowed, TypedText, [channel](auto &s) -> auto & { return channel(s).duty; }));
        keys.push_back(Choice(ch + "polarity", "channel " + n + ": the level of an active output (CC" + n + "P)",
                              {"high", "low"}, [channel](auto &s) -> auto & { return channel(s).level; }));
        keys.push_back(Bool(ch + "preload", "channel " + n + ": OC" + n + "PE, CCR" + n + " taken at the update event",
                            [channel](auto &s) -> auto & { return channel(s).preload; }));
        keys.push_back(Choice(ch + "edge", "channel " + n + ": the edge a capture takes",
                              {"rising", "falling"}, [channel](auto &s) -> auto & { return channel(s).edge; }));
        keys.push_back(Number(ch + "capture_prescaler", "channel " + n + ": IC" + n + "PSC, a capture every 1, 2, 4 or 8 edges",
                              {"1", "2", "4", "8"}, [channel](auto &s) -> auto & { return channel(s).icPrescaler; }));
        keys.push_back(Integer(ch + "filter", "channel " + n + ": the input filter IC" + n + "F", 0, 15,
                               [channel](auto &s) -> auto & { return channel(s).filter; }));
        keys.push_back(Bool(ch + "interrupt", "channel " + n + ": CC" + n + "IE, its capture/compare interrupt",
                            [channel](auto &s) -> auto & { return channel(s).interrupt; }));
        if (Advanced(timer) && c < kComplementary)
            keys.push_back(Bool(ch + "complementary", "channel " + n + ": the complementary output CH" + n + "N",
                                [channel](auto &s) -> auto & { return channel(s).complementary; }));
    }
    if (Advanced(timer)) {
        keys.push_back(Text("dead_time_ns", "the dead time in nanoseconds, as typed", kTypedAllowed, TypedText,
                            [of](auto &s) -> auto & { return of(s).deadTimeNs; }));
        keys.push_back(Number("clock_division", "CKD: tDTS = 1, 2 or 4 tCK_INT", {"1", "2", "4"},
                              [of](auto &s) -> auto & { return of(s).ckd; }));
        keys.push_back(Bool("break_input", "BKE: the break input BKIN",
                            [of](auto &s) -> auto & { return of(s).breakInput; }));
        keys.push_back(Choice("break_polarity", "BKP: the active level of BKIN", {"high", "low"},
                              [of](auto &s) -> auto & { return of(s).breakLevel; }));
        keys.push_back(Bool("automatic_output", "AOE: MOE set again at the update event after a break",
                            [of](auto &s) -> auto & { return of(s).autoOutput; }));
    }
    Table table("tim.tim" + std::to_string(timer + 1), name + " of the «Таймеры» tab", keys);
    // A timer out of the board that still has the settings it started with is not written.
    table.omit = [t](const BoardSettings &s) { return !s.tim[t].inBoard && s.tim[t].settings == TimSettings{}; };
    return table;
}

std::vector<Table> Tables()
{
    std::vector<Table> tables;
    for (int timer = 0; timer < kTimers; ++timer) tables.push_back(TableOf(timer));
    return tables;
}

// The typed texts the timer's code reads, each refused with the key that holds it: a timer
// reads up to five (a duty per channel, TIM1's dead time), more than the one key a refusal of
// the descriptor can point at, so the message names it.
void ReadTypedTexts(const TimSettings &s, int timer)
{
    const auto read = [](const std::string &key, const auto &parse) {
        try {
            parse();
        } catch (const Numbers::ConversionError &error) {
            throw Numbers::ConversionError(key + ": " + error.what());
        }
    };
    for (int c = 0; c < kChannels; ++c)
        if (UsesCompare(EffectiveMode(s, c)))
            read("ch" + std::to_string(c + 1) + "_duty", [&] { ParseDuty(s.channels[c].duty, "."); });
    if (Advanced(timer)) read("dead_time_ns", [&] { ParseDeadTimeNs(s.deadTimeNs); });
}

// Each pin a used channel takes: an output as an alternate-function push-pull output, an
// input (a capture, the encoder, TIM1's BKIN) as a floating input; the interrupt vectors its
// code has a handler for, as the board's device line names them.
void ClaimsOf(const BoardSettings &board, int timer, core::Claims &claims)
{
    const TimSettings &s = board.tim[static_cast<std::size_t>(timer)].settings;
    const std::string name = TimerName(timer);
    for (const PinUse &use : PinUses(timer, s)) {
        gpio::PinId at;
        if (!gpio::ParsePinName(use.pin, at)) continue;
        // "TIM1_CH1N" is claimed as "TIM1 CH1N", as the USART's "USART1 TX".
        const std::string purpose = name + " " + use.signal.substr(name.size() + 1);
        if (use.output)
            claims.pins.push_back({at, gpio::ClaimKind::TimOutput, purpose,
                                   "выход 50MHz, альтернативная функция, симетричный", {}, -1});
        else
            claims.pins.push_back({at, gpio::ClaimKind::TimInput, purpose, "дискретный вход, третье состояние", {}, -1});
    }
    for (const Vector &v : VectorsOf(timer, s, board.clock.line)) claims.irqs.push_back({v.handler, name});
}

// The timers' own verdicts on the board, for each timer in it: a remap the package has no pins
// for, a timer clock over the line's limit, a target the solver's fields name that no PSC and
// ARR reach. Two claims on one pin are the board's own rule, from the claims.
void Checks(const BoardSettings &board, std::vector<core::Verdict> &out)
{
    using core::Verdict;
    ToolsClock::ClockOutputs clocks;
    try {
        clocks = ToolsClock::CheckedClocks(board.clock);
    } catch (const std::exception &) {
        return;  // the clock tab's own refusal, told by the clock
    }
    const bool f103 = board.clock.line == ToolsClock::DeviceLine::F103;
    const ToolsClock::Frequencies &line = f103 ? clocks.f103 : clocks.f100;
    for (int timer = 0; timer < kTimers; ++timer) {
        const core::Instance<TimSettings> &instance = board.tim[static_cast<std::size_t>(timer)];
        if (!instance.inBoard) continue;
        const TimSettings &s = instance.settings;
        const std::string name = TimerName(timer);
        const std::string table = "tim.tim" + std::to_string(timer + 1);
        if (s.remap < 0 || s.remap >= static_cast<int>(RemapsOf(timer).size()))
            out.push_back({Verdict::Severity::Error,
                           name + ": такого ремапа выводов нет в корпусе LQFP48", "tim", timer,
                           table + ".remap"});
        const TimerClock clock = TimerClockOf(line, timer);
        const long double limit = TimerClockLimitMHz(board.clock.line);
        if (clock.mhz > limit)
            out.push_back({Verdict::Severity::Warning,
                           name + ": TIMCLK = " + Numbers::FormatGeneral(clock.mhz, ".") +
                               "MHz выше предела " + Numbers::FormatGeneral(limit, ".") + "MHz (" +
                               (f103 ? "STM32F103xx" : "STM32F100xx") + ")",
                           "tim", timer, table + ".in_board"});
        if (s.target.empty()) continue;
        try {
            const Solution solution = Solve(ParseTarget(s.target), clock.mhz * 1e6L, s.counter, ".");
            if (!solution.found)
                out.push_back({Verdict::Severity::Warning,
                               name + ": " + Quote::Typed(s.target) + " не достичь: " + solution.message, "tim",
                               timer, table + ".target"});
        } catch (const std::exception &error) {
            out.push_back({Verdict::Severity::Warning, name + ": " + error.what(), "tim", timer,
                           table + ".target"});
        }
    }
}

}  // namespace

const core::Peripheral &Descriptor()
{
    static const core::Peripheral descriptor = [] {
        core::Peripheral p;
        p.id = "tim";
        p.tab = "tsTim";
        p.instances = kTimers;
        p.instanceName = TimerName;
        p.heading = [](int timer) { return "Вкладка «Таймеры», " + TimerName(timer); };
        p.inBoard = [](const BoardSettings &board, int timer) {
            return board.tim[static_cast<std::size_t>(timer)].inBoard;
        };
        p.putInBoard = [](BoardSettings &board, int timer, bool in) {
            board.tim[static_cast<std::size_t>(timer)].inBoard = in;
        };
        p.tables = Tables;
        p.code = [](const BoardSettings &board, int timer, const core::CodeContext &context) {
            const TimSettings &s = board.tim[static_cast<std::size_t>(timer)].settings;
            ReadTypedTexts(s, timer);
            return TimCode(timer, s, context, board.clock, board.pinPlan.debugPort);
        };
        p.claims = ClaimsOf;
        p.checks = Checks;
        return p;
    }();
    return descriptor;
}

}  // namespace tim
