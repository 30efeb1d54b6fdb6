// What the board's instances claim of the chip, gathered from their descriptors: the pin
// plan's table, the pinout's marks and the board's checks all read it, in the window and on
// the command line alike.
#pragma once

#include "core/Peripheral.h"
#include "gpio/PinPlan.h"
#include "help/Help.h"

#include <vector>

namespace core {

// The claims of every instance in the board, in registry order (an instance out of the board
// claims nothing). The second form walks `registry` in place of the program's.
Claims BoardClaims(const BoardSettings &board);
Claims BoardClaims(const BoardSettings &board, const std::vector<const Peripheral *> &registry);

// The board's device line (the clock tab's) as the pinout tables name it, and its package
// (LQFP48, the one package the program knows).
Help::DeviceLine PinoutLine(const BoardSettings &board);
inline Package BoardPackage(const BoardSettings &) { return Package::Lqfp48; }

// The pin plan's table of the board: its plan with the pin claims of the board's instances.
gpio::PlanView BoardPlanView(const BoardSettings &board);

}  // namespace core
