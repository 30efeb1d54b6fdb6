// Tool tip of the RTC prescaler block: the reload value its caption implies and where
// it goes in RTC_PRLH and RTC_PRLL. Russian, UTF-8, plain text.
#pragma once

#include <string>

namespace RTC {

// From the prescaler block's caption ("/32768"): "RTC_PRLH, биты 3:0 PRL[19:16] = 0000;
// RTC_PRLL, биты 15:0 PRL[15:0] = 0x7FFF" and what the division gives. A divisor that is
// not a whole number, or that 20 bits cannot hold, gives a tip that says so.
std::string PrescalerTip(const std::string &prescalerCaption);

}  // namespace RTC
