// The clock solver with conditions: every setting of a line's diagram that meets what the
// user states of each clock, ranked, and, when none does, which conditions cannot hold
// together.
//
// The user states, each optionally: SYSCLK, HCLK, PCLK1, PCLK2, ADCCLK and (STM32F103xx)
// USBCLK equal to, at least or at most a number of MHz; for every USART in the board, its
// baud rate and the largest error of it (its divisor follows that USART's bus clock: PCLK2
// for USART1, PCLK1 for USART2 and USART3); and whether the crystal stays as on the diagram
// or may be any of the line's HSE items.
//
// A setting qualifies when it meets every stated condition and paints no label red, and the
// PLL, where it runs, stays within the datasheet's ranges: input 1 to 24 MHz (STM32F100xx) or
// 1 to 25 MHz (STM32F103xx), output 16 to 24 MHz or 16 to 72 MHz. USBCLK counts only when it
// is stated; USB then needs exactly 48 MHz, as the diagram's USB label says. Each clock is the
// exact value the calculation carries from block to block (the steps of ClockTree.h, the
// values the captions show); it meets "=", and a limit, at 15 significant digits.
//
// The settings are ranked by the tool bar solver's order (ClockSolver.h), with SYSCLK and the
// crystal free: each rule decides only between settings that all rules before it leave equal:
//   1. The smaller AHB divisor.
//   2. The higher SYSCLK (so the higher HCLK), compared at 15 significant digits.
//   3. The highest PCLK2, 4. the highest PCLK1, 5. the highest ADCCLK.
//   6. The crystal of the diagram over another; other crystals in the order of the list.
//   7. A system clock fed by HSE over one fed by HSI, 8. the smaller divider before the PLL
//      (HSI/2 counts 2, straight from the oscillator 1), 9. the smaller PLL factor.
//   10. With USBCLK stated and the system clock not taken from the PLL, the PLL runs for USB
//      alone: the first by rules 7 to 9 that gives it (one setting, not one per such PLL).
// What no rule decides is left as the tool bar solver leaves it: a PLL that feeds neither
// SYSCLK nor a stated USB keeps its first items; the USB prescaler is the first that meets
// a stated USBCLK, else the first that gives 48 MHz, else "Делить на 1".
#pragma once

#include "clock/ClockSolver.h"
#include "usart/Usart.h"

struct BoardSettings;

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ToolsClock {

// Bound, ConditionClock and the panel's fields as the user left them (ConditionSettings)
// are part of the tab's settings (ClockSettings.h).

struct ClockBound {
    Bound bound = Bound::Any;
    long double mhz = 0;

    bool operator==(const ClockBound &) const = default;
};

const char *ConditionClockName(ConditionClock clock);  // "SYSCLK" ...

// A USART's baud rate as the panel states it: the rate its divisor is computed for, and the
// largest error allowed.
struct BaudCondition {
    std::string baudText = "9600";                // the rate, as typed
    std::optional<long double> largestBaudError;  // per cent, of either sign; none: any
    bool operator==(const BaudCondition &) const = default;
};

// What the user states in the conditions panel, read: the solver's input.
struct ClockConditions {
    std::array<ClockBound, kConditionClocks> clocks{};  // by ConditionClock
    // The rate of each USART in the board (its row shown), USART1 first; none for the others.
    std::array<std::optional<BaudCondition>, kConditionUsarts> usarts{};
    bool anyCrystal = false;  // false: the crystal as on the diagram ("как на схеме")

    ClockBound &operator[](ConditionClock c) { return clocks[static_cast<int>(c)]; }
    const ClockBound &operator[](ConditionClock c) const { return clocks[static_cast<int>(c)]; }
    bool operator==(const ClockConditions &) const = default;
};

// What the search takes from the diagram.
struct ConditionContext {
    DeviceLine line = DeviceLine::F100;
    std::string hse = "8MHz";   // the text of the line's HSE selector
    std::string separator = ".";
};

// Which USARTs are in the board, USART1 first: those the panel gives a row, as their
// descriptor says.
std::array<bool, kConditionUsarts> UsartsInBoard(const BoardSettings &board);

// The line's HSE items, as its selector lists them.
const std::vector<std::string> &HseItems(DeviceLine line);

// One setting that meets the conditions, and what the diagram shows with it.
struct ConditionRow {
    ClockSetting setting;
    std::string hse;  // the crystal: the diagram's text, or another item of the list
    long double sysclk = 0, hclk = 0, pclk1 = 0, pclk2 = 0, adcclk = 0;
    std::optional<long double> usbclk;  // STM32F103xx with the PLL in use
    long double pllIn = 0, pllClk = 0;  // with the PLL in use
    // Each USART with a rate stated, at that rate: its divisor, none when BRR cannot hold it,
    // and the error in per cent with it. USART1 first.
    std::array<std::optional<usart::BaudRateDivisor>, kConditionUsarts> divisor{};
    std::array<long double, kConditionUsarts> baudError{};
};

// A condition in an explanation: a stated clock, or (clock none) the baud error of a USART.
struct ConditionRef {
    std::optional<ConditionClock> clock;
    int usart = 0;  // 0 USART1 ... 2 USART3, with no clock
    bool operator==(const ConditionRef &) const = default;
};

struct ConditionExplanation {
    std::vector<ConditionRef> conflict;  // the smallest set of stated conditions with no setting
    // For each condition of the set: the values its clock (or the baud error) takes, nearest
    // to what is asked first, when the other conditions of the set hold; at most four.
    std::vector<std::vector<long double>> nearest;
    // With the crystal as on the diagram: a crystal of the list that meets every condition.
    std::optional<std::string> otherCrystal;
};

struct ConditionResult {
    std::vector<ConditionRow> rows;  // at most kMaxRows, best first
    ConditionExplanation why;        // when rows is empty
};
inline constexpr int kMaxRows = 10;

// A rate, error or value that cannot be used; the message names the text.
class ConditionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the baud rate text as the USART tab does; throws ConditionError naming it.
std::int32_t ReadConditionBaud(const std::string &text);
// Reads a value field: a typed frequency (ReadTypedMHz, "MHz" optional) with the user's
// decimal separator or the other of "." and ",", above zero. Throws ConditionError naming the
// field (`field`, "SYSCLK") and the text.
long double ReadConditionMhz(const std::string &text, const std::string &field,
                             const std::string &separator);
// Reads the largest error field: "любая" (none), or a number of per cent, 0 or more, with or
// without "%" after it, either decimal separator. Throws ConditionError naming the text.
std::optional<long double> ReadConditionError(const std::string &text);  // kAnyError: none

// The conditions the panel's fields state on `line` with the USARTs `usarts` in the board: a
// clock whose condition is "любая" or whose value is empty states nothing, nor does USBCLK on
// STM32F100xx or the row of a USART out of the board (their rows are hidden). Throws
// ConditionError naming the first field, in the panel's order, whose text is no value.
ClockConditions ReadConditions(const ConditionSettings &choices, DeviceLine line,
                               const std::string &separator,
                               const std::array<bool, kConditionUsarts> &usarts);

// Searches every setting of the context's line. Throws Numbers::ConversionError when the
// diagram cannot read its crystal, ConditionError for a rate that is not one.
ConditionResult SolveConditions(const ClockConditions &conditions, const ConditionContext &context);

// The explanation as the panel shows it, one sentence a line:
// "SYSCLK = 72MHz и ADCCLK = 14MHz вместе не выполнимы.
//  При SYSCLK = 72MHz ADCCLK бывает 12MHz, 9MHz, 6MHz или 4.5MHz.
//  При ADCCLK = 14MHz SYSCLK бывает 56MHz или 28MHz."
std::string ExplainConditions(const ConditionExplanation &why, const ClockConditions &conditions,
                              const ConditionContext &context);

// "SYSCLK = 72MHz", "ADCCLK не больше 12MHz", "ошибка USART1 при 115200 бод не больше 0.5%".
std::string ConditionText(const ConditionRef &ref, const ClockConditions &conditions,
                          const ConditionContext &context);

}  // namespace ToolsClock
