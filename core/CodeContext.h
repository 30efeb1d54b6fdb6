// What a generator depends on besides its own settings, given explicitly: the device line and
// package, the exact clocks of the clock tab, the decimal separator of numbers in comments,
// and whether the code goes to a pane or to the board's file.
#pragma once

#include "clock/ClockSettings.h"
#include "core/CodeTarget.h"
#include "core/Package.h"

#include <string>

namespace core {

struct CodeContext {
    ToolsClock::DeviceLine line = ToolsClock::DeviceLine::F100;
    Package package = Package::Lqfp48;
    ToolsClock::ClockOutputs clocks;  // as the clock tab publishes them (exact values inside)
    std::string separator = ".";
    CodeTarget target = CodeTarget::Pane;
    bool f103() const { return line == ToolsClock::DeviceLine::F103; }
};

}  // namespace core
