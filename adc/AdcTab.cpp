#include "adc/Adc.h"

namespace ADC {

std::string AdcClockText(int adcClockIndex) { return std::to_string(adcClockIndex + 1) + " MHz"; }

SampleTimeForm FormOf(const SampleTimeSettings &s)
{
    SampleTimeForm form;
    form.adcClockIndex = s.adcClockIndex;
    form.adcClockText = AdcClockText(s.adcClockIndex);
    form.sampleTimeIndex = s.sampleTimeIndex;
    return form;
}

AdcPanes AdcPane(const AdcSettings &s, const std::string &separator)
{
    AdcPanes panes;
    SampleTimeForm form = FormOf(s.sampleTime);
    panes.sampleTime = GenerateSampleTimeCode(form, separator);
    panes.injected = GenerateInjectedCode(s.injected);
    panes.comparator = GenerateWindowComparatorCode(s.comparator);
    return panes;
}

}  // namespace ADC
