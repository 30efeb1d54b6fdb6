// ADC1's regular group (the sequence of up to 16 conversions, its mode, start, alignment,
// interrupt and DMA) and the whole ADC1 code that sets up everything the ADC1 tab shows.
//
// The sub-tab keeps its choices in one RegularForm; the module computes from it (and from
// the sampling times and the ADC clock of the conversion-time sub-tab) what the diagram
// shows and the code. Lines are UTF-8.
#pragma once

#include "adc/Adc.h"
#include "dma/Dma.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ADC {

inline constexpr int kRegularLength = 16;  // conversions of the regular sequence at most

// The channels a regular conversion can take on LQFP48: the ten inputs that have a pin
// (PA0..PA7, PB0, PB1) and the two internal ones, in the order of the channel selectors.
inline constexpr std::array<int, 12> RegularChannels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17};


// The start events of the regular group, in the order of the start selector, with their
// EXTSEL code (STM32F10x ADC1).
struct RegularTrigger {
    const char *text;
    int extsel;
};
inline constexpr std::array<RegularTrigger, 8> RegularTriggers = {{
    {"SWSTART (программный запуск)", 7},
    {"TIM1 CC1", 0},
    {"TIM1 CC2", 1},
    {"TIM1 CC3", 2},
    {"TIM2 CC2", 3},
    {"TIM3 TRGO", 4},
    {"TIM4 CC4", 5},
    {"EXTI line 11", 6},
}};

// Every choice of the regular-group sub-tab, at its start values.
struct RegularForm {
    int count = 1;                            // conversions in the sequence, 1..16
    std::array<int, kRegularLength> channel{};  // channel of conversion k (0..9, 16, 17)
    bool continuous = false;                  // CONT; single conversion otherwise
    bool discontinuous = false;               // DISCEN (taken only in single mode)
    int discontinuousCount = 1;               // conversions per trigger, 1..8 (DISCNUM + 1)
    int trigger = 0;                          // index into RegularTriggers
    bool leftAligned = false;                 // ALIGN
    bool interrupt = false;                   // EOCIE, or DMA's transfer complete with DMA
    bool dma = false;                         // results by DMA1 channel 1
    bool operator==(const RegularForm &) const = default;
};

// Discontinuous mode is taken in single mode only: the sequence cannot run continuously and
// in parts at once.
bool DiscontinuousTaken(const RegularForm &form);
// The channels of the sequence, in conversion order.
std::vector<int> RegularSequence(const RegularForm &form);

// What the sub-tab shows for a form: the field indicators, the conversion time and tip of
// each conversion, and which parts take input or show.
struct RegularView {
    std::string length;                                  // "L[3:0] = 0010"
    std::array<std::string, kRegularLength> sequence;    // "SQ1[4:0] = 00011"
    std::array<std::string, kRegularLength> time;        // conversion time of its channel
    std::array<std::string, kRegularLength> channelTip;  // tip of each channel selector
    std::string scan, discen, discnum, eocie;            // CR1
    std::string cont, align, extsel, dma, tsvrefe;       // CR2
    bool tsvrefeShown = false;  // channel 16 or 17 in the sequence
    bool discontinuousEnabled = true;
};
RegularView ShowRegular(const RegularForm &form, const SampleTimeForm &times,
                        const std::string &separator);

// DMA1 channel 1 as the regular group sets it up: 16-bit results into BuffAdc, one per
// conversion, circular in continuous mode, the transfer-complete interrupt for the group's
// interrupt. Nothing when the group does not use DMA.
std::optional<DMA::DmaOptions> RegularDmaOptions(const RegularForm &form);

// ADC1_RegularInit (and its handler or read function) from reset.
core::CodeUnits RegularCode(const RegularForm &form, const SampleTimeForm &times,
                            const core::CodeContext &context);

// The note of the whole-code sub-tab: the ADC clock the conversion times were computed at
// and the ADCCLK the clock tab gives for the context's device line (its caption, such as
// "4MHz"); red when they differ.
struct ClockSourceNote {
    std::string text;
    bool red = false;
};
ClockSourceNote AdcClockSource(const SampleTimeForm &times, const core::CodeContext &context);

}  // namespace ADC
