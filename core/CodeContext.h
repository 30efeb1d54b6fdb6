// What a generator depends on besides its own settings, given explicitly: the device line and
// package, the exact clocks of the clock tab and the decimal separator of numbers in
// comments. A pane and the board's file hold the same lines for the same context.
#pragma once

#include "clock/ClockSettings.h"
#include "core/Package.h"

#include <string>

namespace core {

struct CodeContext {
    ToolsClock::DeviceLine line = ToolsClock::DeviceLine::F100;
    Package package = Package::Lqfp48;
    ToolsClock::ClockOutputs clocks;  // as the clock tab publishes them (exact values inside)
    std::string separator = ".";
    bool f103() const { return line == ToolsClock::DeviceLine::F103; }
};

}  // namespace core
