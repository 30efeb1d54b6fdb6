// Clock tree of both device lines.
#pragma once

#include <cstdint>

namespace ToolsClock {

// Device line: 0 STM32F100xx, 1 STM32F103xx. Set at window creation and by the device
// selector of the clock tab; read by the clock and USART code generators.
extern std::uint8_t IsF103;

}  // namespace ToolsClock
