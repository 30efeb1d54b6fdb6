// Tool tips of the ADC1 sub-tabs: the register fields of the injected group and the window
// comparator, and the conversion time behind each sampling-time selector. Russian, UTF-8,
// plain text.
#pragma once

#include "adc/Adc.h"

#include <string>

namespace ADC {

// The tip of a field indicator from its caption as shown: JEXTSEL, JEXTTRIG, JAUTO,
// JEOCIE, AWDSGL, the regular group's L, SCAN, DISCEN, DISCNUM, EOCIE, CONT, ALIGN,
// EXTSEL, DMA and TSVREFE, and the watchdog bits AWDEN, JAWDEN, AWDIE, whose check boxes show no
// value (pass BitIndicator(name, checked) for them). "JEXTSEL[2:0] = 100" gives "ADC_CR2,
// биты 14:12 JEXTSEL = 100: инжектированную группу запускает событие CC4 таймера TIM3".
// Empty for a caption that is not one of these fields.
std::string FieldTip(const std::string &caption);

// The tip of the sampling-time selector of `channel` (0..17): its SMPx field, the cycles
// of sampling and conversion, and the conversion time at the selected ADC clock, the same
// truncated figure the channel's time label shows. A selector or a clock with no item
// selected gives a tip that says so.
std::string SampleTimeTip(const SampleTimeForm &form, int channel, const std::string &separator);

}  // namespace ADC
