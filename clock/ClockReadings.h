// Every clock of the selected device line's diagram with its limit, as the board's check and
// its report read them: the limits the diagram paints red (HCLK on the SYSCLK label, PCLK1
// and PCLK2 of STM32F103xx, ADCCLK, USBCLK), and the PLL's ranges of the datasheets.
#pragma once

#include "clock/ClockSettings.h"

#include <string>
#include <vector>

namespace ToolsClock {

// What the clock tab publishes for `settings`, as the board's check and report read it: "."
// as the decimal separator.
ClockOutputs CheckedClocks(const ClockSettings &settings);

struct ClockReading {
    enum class Limit { None, AtMost, Range, Exactly };
    std::string name;     // "HCLK", "PLLCLK", "вход PLL"
    long double mhz = 0;
    Limit limit = Limit::None;
    int low = 0, high = 0;  // MHz: the range; AtMost and Exactly: high
    bool used = true;     // the clock runs: the PLL when SYSCLK (or USB) takes it, USBCLK with USB
    bool over = false;    // beyond its limit while it runs
    std::string key;      // the project key that changes it: "clock.stm32f103.ahb_prescaler"
    // "не выше 72MHz", "от 16 до 72MHz", "ровно 48MHz"; empty for none.
    std::string limitText() const;
};

// The clocks of `settings`' selected line in signal order: HSE, the PLL input, PLLCLK,
// SYSCLK, HCLK, the system timer, PCLK1, PCLK2, ADCCLK and (STM32F103xx) USBCLK. USBCLK is
// judged only when `usbInUse`. Throws the calculator's Numbers::ConversionError for a crystal
// text it cannot read.
std::vector<ClockReading> ReadClocks(const ClockSettings &settings, bool usbInUse);

// What a clock beyond its limit is told: "HCLK = 128MHz выше предела 72MHz (STM32F103xx)".
std::string OverLimitText(const ClockReading &reading, DeviceLine line);

}  // namespace ToolsClock
