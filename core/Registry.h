// The peripherals of Korvel in the order the chip needs them set up (the clock first, then the
// pins, then the peripherals): the one list the project file, the export, the pin plan and the
// tests walk. A new peripheral is one line of core/Registry.cpp.
#pragma once

#include "core/Peripheral.h"

#include <vector>

namespace core {

const std::vector<const Peripheral *> &Registry();
// The descriptor with `id`, or null.
const Peripheral *FindPeripheral(const std::string &id);

}  // namespace core
