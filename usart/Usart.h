// USART1..USART3: settings, baud-rate divisor and driver code.
#pragma once

#include <string>

namespace usart {

// Peripheral the generated code names: "USART1", "USART2" or "USART3".
extern std::string UsartName;

// "USART" followed by the 1-based number of the selector entry at `index` (0-based).
std::string UsartNameFor(int index);

}  // namespace usart
