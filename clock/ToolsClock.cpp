#include "clock/ToolsClock.h"

namespace ToolsClock {

std::uint8_t IsF103 = 0;

}  // namespace ToolsClock
