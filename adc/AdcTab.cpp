#include "adc/AdcTab.h"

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

ClockTabAdc ClockTabOf(const ToolsClock::ClockOutputs &clock)
{
    const bool f103 = clock.line == ToolsClock::DeviceLine::F103;
    return {f103 ? clock.adcF103 : clock.adcF100, f103};
}

AdcPanes AdcPane(const AdcSettings &s, const ClockTabAdc &clock, const std::string &separator)
{
    AdcPanes panes;
    SampleTimeForm times = FormOf(s.sampleTime);
    panes.sampleTime = GenerateSampleTimeCode(times, separator);
    const AdcTarget target{clock.f103};
    panes.regular = GenerateRegularCode(s.regular, times, target, separator);
    InjectedForm injected = s.injected;
    injected.isF103 = clock.f103 ? 1 : 0;
    panes.injected = GenerateInjectedCode(injected);
    ComparatorForm comparator = s.comparator;
    comparator.isF103 = clock.f103 ? 1 : 0;
    panes.comparator = GenerateWindowComparatorCode(comparator);
    AdcInitForms whole{times, s.regular, injected, comparator};
    panes.whole = GenerateAdcInitCode(whole, target, separator);
    return panes;
}

}  // namespace ADC
