// The clock solver: which setting of the clock diagram gives the system clock the user wants.
//
// The user states SYSCLK and, on STM32F103xx, whether USB must run at exactly 48 MHz. The
// solver searches every setting the diagram of the line offers: the system clock switch (HSI,
// HSE, PLL), the PLL source (HSI/2, or HSE through PREDIV1 1..16 on STM32F100xx or through
// PLLXTPRE on STM32F103xx), the PLL factor, the AHB, APB1, APB2 and ADC prescalers and the USB
// prescaler. The crystal is the text of the line's HSE selector as it stands, read as the
// diagram reads it; the solver never changes it.
//
// A setting qualifies when the diagram recalculated with it shows a SYSCLK caption that reads
// back as the target (so a cut caption such as "23.99MHz" is reached by 23.99, never by
// 23.994) and paints no label red; the USB label counts only when 48 MHz is asked for.
// The qualifying setting is checked on the calculator itself (SetClk_100, SetClk_103) before
// it is returned.
//
// Among the qualifying settings the solver returns the first by this order; each rule decides
// only between settings that all rules before it leave equal:
//   1. AHB /1, HCLK = SYSCLK (for a target above the line's limit: the smallest AHB divisor
//      that brings HCLK within it).
//   2. The highest PCLK2.
//   3. The highest PCLK1.
//   4. The highest ADCCLK.
//   5. A system clock fed by HSE (HSE itself, or the PLL from HSE) over one fed by HSI (HSI
//      itself, or the PLL from HSI/2): the crystal is the more accurate.
//   6. The smaller divider before the PLL: PREDIV1 1..16, PLLXTPRE 1 or 2, HSI/2 counts 2. A
//      system clock taken straight from its oscillator counts 1, so it wins over a PLL that
//      makes the same frequency.
//   7. The smaller PLL factor; straight from the oscillator counts 1.
//   8. With USB 48 MHz asked for and the system clock not taken from the PLL, the PLL runs for
//      USB alone: rules 5, 6 and 7 choose it among those that give USB 48 MHz.
// What no rule decides: a PLL that feeds neither SYSCLK nor a required USB keeps the first item
// of each of its selectors (HSI/2, PLLXTPRE off or PREDIV1 1, factor 2); the USB prescaler is
// the first one that gives 48 MHz, or "Делить на 1" when none does.
#pragma once

#include "clock/ClockSettings.h"
#include "clock/ClockTree.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ToolsClock {

// The highest HCLK the line allows in MHz: 24 on STM32F100xx, 72 on STM32F103xx. A target
// SYSCLK above it is refused.
long double SysClkLimit(DeviceLine line);

// The usual targets of the line, highest first ("72MHz" ... "8MHz", "24MHz" ... "8MHz").
const std::vector<std::string> &UsualSolveTargets(DeviceLine line);

// A target that cannot be used. The message names the text as the user typed it.
class SolveTargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a target SYSCLK: a typed frequency as the crystal selector takes it (ReadTypedMHz),
// here with or without "MHz" after the number. Throws SolveTargetError for a text that is not
// such a number (the message names the form), for zero, and for more than SysClkLimit(line).
long double ReadSolveTarget(const std::string &text, DeviceLine line,
                            const std::string &separator);

// One setting of a diagram, in the positions of its selectors (0-based, as the selectors
// number their items), so that the window can set the controls directly.
struct ClockSetting {
    SystemClockSource source = SystemClockSource::Hsi;  // rb26/rb31, rb28/rb33, rb27/rb32
    bool pllFromHse = false;  // PLL source: false HSI/2 (rb24/rb29), true HSE (rb25/rb30)
    int prediv1 = 0;          // STM32F100xx cbb21: divisor = position + 1; 0 on STM32F103xx
    bool pllXtpre = false;    // STM32F103xx: true rb35 (HSE / 2), false rb34; false on F100
    int pllMul = 0;           // cbb19/cbb27: factor = position + 2
    int ahb = 0;              // cbb26/cbb30
    int apb1 = 0;             // cbb22/cbb31
    int apb2 = 0;             // cbb23/cbb32
    int adc = 0;              // cbb24/cbb33
    int usb = 0;              // STM32F103xx cbb29: 0 "Делить на 1", 1 "Делить на 1.5"; 0 on F100
    // The PLL feeds SYSCLK, or USB when 48 MHz is required. When false its selectors hold
    // the first items and the window may leave the PLL controls as they are.
    bool pllInUse = false;

    bool operator==(const ClockSetting &) const = default;
};

struct ClockSolution {
    bool found = false;
    ClockSetting setting;  // when found
    // When not found: the nearest SYSCLK below and above the target, within (0, the line's
    // limit], that a qualifying setting reaches under the same USB requirement; either may
    // be missing.
    std::optional<long double> below, above;
};

// Searches the settings of `line` for SYSCLK = `targetMHz` (a value ReadSolveTarget gives).
// `usb48` asks for USB at exactly 48 MHz and counts on STM32F103xx only. `hse` is the text of
// the line's HSE selector, `separator` the user's decimal separator. Throws the calculator's
// Numbers::ConversionError when the diagram cannot read the HSE text.
ClockSolution SolveClock(DeviceLine line, const std::string &hse, long double targetMHz,
                         bool usb48, const std::string &separator);

// Puts a setting into the selection of a diagram record (the labels are left alone).
void SelectSetting(const ClockSetting &setting, Tree100 &tree);
void SelectSetting(const ClockSetting &setting, Tree103 &tree);

}  // namespace ToolsClock
