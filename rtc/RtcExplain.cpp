#include "rtc/RtcExplain.h"

#include "core/FieldCaption.h"
#include "core/Numbers.h"

#include <cstdio>

namespace RTC {

std::string PrescalerTip(const std::string &prescalerCaption)
{
    const std::string divisorText =
        prescalerCaption.empty() || prescalerCaption[0] != '/' ? prescalerCaption
                                                               : prescalerCaption.substr(1);
    long long divisor = 0;
    try {
        divisor = Numbers::ParseInteger(divisorText);
    } catch (const Numbers::ConversionError &) {
        return "RTC_PRLH и RTC_PRLL: делитель «" + divisorText + "» не является целым числом";
    }
    // The prescaler divides by PRL + 1; PRL has 20 bits, the high four in RTC_PRLH.
    const long long reload = divisor - 1;
    if (reload < 0 || reload > 0xFFFFF)
        return "RTC_PRLH и RTC_PRLL: делитель " + divisorText +
               " не помещается в 20 бит PRL (допустимо от 1 до 1048576)";
    char low[16];
    std::snprintf(low, sizeof low, "0x%04X", static_cast<unsigned>(reload & 0xFFFF));
    return "RTC_PRLH, биты 3:0 PRL[19:16] = " +
           FieldCaption::Binary(static_cast<unsigned>(reload >> 16), 4) +
           "; RTC_PRLL, биты 15:0 PRL[15:0] = " + low + "\nPRL = " + std::to_string(reload) +
           ": RTCCLK " + std::to_string(divisor) + " Hz делится на PRL + 1 = " +
           std::to_string(divisor) + ", счётчик RTC_CNT получает 1 Hz";
}

}  // namespace RTC
