// Pinout reference of the chip's package (LQFP48, the one the program knows): the grid
// contents for both device lines, and which pin of the package carries a signal.
#pragma once

#include "core/Package.h"

#include <array>
#include <string>

namespace Help {

constexpr int kGridRows = 49;     // heading row + pins 1..48 of LQFP48
constexpr int kGridColumns = 6;   // pin number + five text columns

using PinRow = std::array<const char *, 5>;
using PinGrid = std::array<std::array<std::string, kGridColumns>, kGridRows>;

enum class DeviceLine { F100, F103 };

// Every choice of the "Справка" tab: the device line whose table is shown (cbb17).
struct PinoutSettings {
    DeviceLine line = DeviceLine::F100;
    bool operator==(const PinoutSettings &) const = default;
};

// Every cell of the grid as the fill leaves it: heading row, pin numbers 1..48 in
// column 0, the device line's cells in columns 1..5, every other cell empty.
PinGrid PinTable(DeviceLine line, core::Package package = core::Package::Lqfp48);

// The package pin (1..48 on LQFP48) that carries `signal` ("PA0", "PC14", "OSC_IN", "SWDIO") on the
// device line: a pin whose name or main function, cut at '-' and '/', has it as one of its
// parts. 0 when no pin of the package carries it (GPIOD..GPIOG, PC0..PC12, PD0 as a port
// pin: OSC_IN is no port pin in the table).
int PackagePinOf(DeviceLine line, const std::string &signal,
                 core::Package package = core::Package::Lqfp48);

}  // namespace Help
