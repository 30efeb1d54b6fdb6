#include "usart/Usart.h"

namespace usart {

std::string UsartName;

std::string UsartNameFor(int index) { return "USART" + std::to_string(index + 1); }

}  // namespace usart
