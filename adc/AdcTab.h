// The "ADC1" tab as a whole: every choice of its sub-tabs, and the code of each sub-tab's pane.
#pragma once

#include "adc/Adc.h"
#include "adc/Regular.h"
#include "clock/ClockSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ADC {

// Every choice of the "ADC1" tab, sub-tab by sub-tab ("Полный код" carries no controls).
struct AdcSettings {
    SampleTimeSettings sampleTime;
    RegularForm regular;
    InjectedForm injected;      // its isF103 follows the clock tab, not the user
    ComparatorForm comparator;  // its isF103 follows the clock tab, not the user
    bool operator==(const AdcSettings &) const = default;
};

// What the ADC1 tab takes of what the clock tab publishes: the line and its ADCCLK caption.
ClockTabAdc ClockTabOf(const ToolsClock::ClockOutputs &clock);

// The panes of the sub-tabs for `settings`, in the order of the sub-tabs.
struct AdcPanes {
    std::vector<std::string> sampleTime;   // mmo2
    std::vector<std::string> regular;      // mmo1
    std::vector<std::string> injected;     // mmo10
    std::vector<std::string> comparator;   // mmo11
    std::vector<std::string> whole;        // mmo12: ADC1_Init
};
// Throws as GenerateWindowComparatorCode.
AdcPanes AdcPane(const AdcSettings &settings, const ClockTabAdc &clock, const std::string &separator);

}  // namespace ADC
