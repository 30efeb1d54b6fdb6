// Tool tips of the pin's field indicators: where the pin's MODE and CNF fields sit in the
// port's configuration register and what their value means. Russian, UTF-8, plain text.
#pragma once

#include "gpio/Gpio.h"

#include <string>

namespace gpio {

// The tip of the MODE indicator from its caption as shown ("MODE[1:0]=01" for pin 0 of
// GPIOB gives "GPIOB_CRL, биты 1:0 MODE0 = 01: выход, максимальная частота 10 MHz").
// `pin` gives the port and the pin number. Empty for a caption that is not a MODE field.
std::string ModeFieldTip(const std::string &modeCaption, const PinConfig &pin);

// The tip of the CNF indicator. What CNF means depends on MODE, so the MODE indicator's
// caption comes along; `pin` gives the port, the pin number and, for a pulled input, the
// way it pulls. Empty for a caption that is not a CNF field.
std::string CnfFieldTip(const std::string &cnfCaption, const std::string &modeCaption,
                        const PinConfig &pin);

}  // namespace gpio
