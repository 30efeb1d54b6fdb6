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

AdcPanes AdcPane(const AdcSettings &s, const AdcInBoard &inBoard, const core::CodeContext &context)
{
    AdcPanes panes;
    const SampleTimeForm times = FormOf(s.sampleTime);
    panes.sampleTime = SampleTimeCode(s.sampleTime, context).pane();
    panes.regular = RegularCode(s.regular, times, context).pane();
    panes.injected = InjectedCode(s.injected, context).pane();
    panes.comparator = ComparatorCode(s.comparator, context).pane();
    panes.whole = AdcInitCode(s, inBoard, context).pane();
    if (panes.whole.empty()) panes.whole = {kNoGroupInBoard};
    return panes;
}

}  // namespace ADC
