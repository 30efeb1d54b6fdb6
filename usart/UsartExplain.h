// Tool tips of the USART diagram: the baud-rate register, the clock-enable bit and the
// table of standard rates that the baud selector shows. Russian, UTF-8.
#pragma once

#include "usart/Usart.h"

#include <array>
#include <cstdint>
#include <string>

namespace usart {

// The rates of the baud table: the standard rates from 1200 to 921600 together with every
// item of the baud selector, in increasing order.
inline constexpr std::array<std::int32_t, 14> TableBaudRates = {
    1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 76800, 115200, 230400, 460800,
    921600};

// Error of the programmed rate beyond which a rate is marked in the table, per cent.
inline constexpr int BaudErrorMarkPercent = 2;

// The tip of the baud selector: an HTML table (it starts with a tag, so a tool tip shows
// it as rich text) of the rates of TableBaudRates, and the rate typed into the selector when
// it is not one of them, with the BRR value and the error in per cent at the bus clock
// the tab shows now (`labels.busName`, `labels.busFrequency`), computed the way the baud
// divisor is. Rates whose error is above BaudErrorMarkPercent are marked, and so are rates
// the register cannot hold (USARTDIV below 1, a mantissa above 4095); the typed rate's
// row is bold. A bus clock that cannot be read gives a plain line saying so.
std::string BaudTableTip(const UsartLabels &labels, const std::string &baudText,
                         const std::string &separator);

// The tip of the BRR label `labels.brr` ("0x1D4C"): the register of `usartName` (empty
// means USART1), its mantissa and fraction fields, USARTDIV, and the rate it gives at the
// bus clock of the labels.
std::string BrrTip(const UsartLabels &labels, const std::string &usartName,
                   const std::string &separator);

// The tip of the clock-enable bit: the label `labels.clockEnableName` ("USART1EN[0] = ")
// names the bit and `labels.clockEnableBit` ("1") holds it; "RCC_APB2ENR, бит 14
// USART1EN = 1: тактирование USART1 включено".
std::string ClockEnableTip(const UsartLabels &labels);

}  // namespace usart
