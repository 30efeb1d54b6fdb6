// What the instances in the board claim of the chip, gathered by walking the registry.
#pragma once

#include "core/Peripheral.h"

namespace core {

Claims BoardClaims(const BoardSettings &board);

}  // namespace core
