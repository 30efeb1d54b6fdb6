// The "ADC1" tab as a whole: every choice of its sub-tabs, and the code of each sub-tab's pane.
#pragma once

#include "adc/Adc.h"
#include "adc/Regular.h"
#include "core/CodeContext.h"
#include "core/CodeUnits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ADC {

// Every choice of the "ADC1" tab, sub-tab by sub-tab ("Полный код" carries no controls).
struct AdcSettings {
    SampleTimeSettings sampleTime;
    RegularForm regular;
    InjectedForm injected;
    ComparatorForm comparator;
    bool operator==(const AdcSettings &) const = default;
};

// Which groups of ADC1 are in the board: their set-up in ADC1_Init, their pins in the plan.
// ADC1 is in the board when one of them is.
struct AdcInBoard {
    bool regular = false, injected = false, comparator = false;
    bool any() const { return regular || injected || comparator; }
    bool operator==(const AdcInBoard &) const = default;
};

// ADC1_Init for the groups in the board, from reset: clocks, pins, sampling times, the
// groups' registers, power-on and calibration, interrupts, start; and what goes with it (the
// result buffer or variable, the handlers, ADC1_Read). No units when no group is in the board.
// Throws as ComparatorCode.
core::CodeUnits AdcInitCode(const AdcSettings &settings, const AdcInBoard &inBoard,
                            const core::CodeContext &context);
// The comment line "Полный код" shows in place of ADC1_Init when no group is in the board.
extern const char *const kNoGroupInBoard;

// The panes of the sub-tabs for `settings`, in the order of the sub-tabs.
struct AdcPanes {
    std::vector<std::string> sampleTime;   // mmo2
    std::vector<std::string> regular;      // mmo1
    std::vector<std::string> injected;     // mmo10
    std::vector<std::string> comparator;   // mmo11
    std::vector<std::string> whole;        // mmo12: ADC1_Init
};
// Throws as ComparatorCode.
AdcPanes AdcPane(const AdcSettings &settings, const AdcInBoard &inBoard, const core::CodeContext &context);

}  // namespace ADC
