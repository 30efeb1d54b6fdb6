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

AdcPanes AdcPane(const AdcSettings &s, std::uint8_t isF103, const std::string &separator)
{
    AdcPanes panes;
    SampleTimeForm form = FormOf(s.sampleTime);
    panes.sampleTime = GenerateSampleTimeCode(form, separator);
    InjectedForm injected = s.injected;
    injected.isF103 = isF103;
    panes.injected = GenerateInjectedCode(injected);
    ComparatorForm comparator = s.comparator;
    comparator.isF103 = isF103;
    panes.comparator = GenerateWindowComparatorCode(comparator);
    return panes;
}

}  // namespace ADC
