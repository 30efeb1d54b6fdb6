// ADC1: conversion times and sampling-time code, the injected group and the analog
// watchdog (window comparator).
//
// The window reads its controls into the plain structs below, a generator turns them and the
// code context (the device line names the ADC interrupt) into code units, and the window
// shows their lines and the time labels. Lines are UTF-8.
#pragma once

#include "core/CodeContext.h"
#include "core/CodeUnits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ADC {

// ---- Clock and sampling time ------------------------------------------------------------

inline constexpr int kChannelCount = 18;  // 16 external inputs, the temperature sensor, Vref+

// A channel and its input: "Канал 0 (PA0)", ..., "Канал 16 (термодатчик)", "Канал 17 (Vref+)".
std::string ChannelText(int channel);

// Items of every sampling-time selector, in ADC clock cycles; the item index is the
// 3-bit SMPx code written to SMPR1/SMPR2.
inline constexpr std::array<const char *, 8> SampleCycles = {
    "1.5", "7.5", "13.5", "28.5", "41.5", "55.5", "71.5", "239.5"};

// What the conversion-time sub-tab shows: the ADC clock selector, the sampling-time
// selector of each channel and the time label of each channel.
struct SampleTimeForm {
    int adcClockIndex = 13;                              // item index: AdcClockMHz - 1
    std::string adcClockText = "14 MHz";                 // text of the ADC clock selector
    std::array<int, kChannelCount> sampleTimeIndex{};    // item index of each selector
    std::array<std::string, kChannelCount> timeText{};   // caption of each time label
};

// Every choice of the conversion-time sub-tab.
struct SampleTimeSettings {
    int adcClockIndex = 13;                              // cbb12: AdcClockMHz - 1
    std::array<int, kChannelCount> sampleTimeIndex{};    // cbb10 ... cbb41
    bool tempSensorVref = false;                         // chk5 (TSVREFE)
    bool operator==(const SampleTimeSettings &) const = default;
};
// The text of the ADC clock selector's item at `adcClockIndex`: "14 MHz".
std::string AdcClockText(int adcClockIndex);
// The form for `settings`, its time labels empty.
SampleTimeForm FormOf(const SampleTimeSettings &settings);

// Conversion time in microseconds of `cycles` sampling cycles at `adcClockMHz`: sampling
// plus the 12.5 cycles of the conversion, truncated (not rounded) to three decimals.
long double TimeOf(long double cycles, int adcClockMHz);
// The time as a label shows it: shortest decimal form, `separator` as decimal separator.
std::string TimeText(long double microseconds, const std::string &separator);

// The channel's conversion time at its sampling time: written into the channel's label and
// returned.
long double ConversionTime(SampleTimeForm &form, int channel, const std::string &separator);
// The time of the shortest sampling (1.5 cycles) at the selected ADC clock.
long double MinimumConversionTime(const SampleTimeForm &form);
// Refreshes all 18 time labels and returns the clock and sampling-time code.
std::vector<std::string> GenerateSampleTimeCode(SampleTimeForm &form,
                                                const std::string &separator);
// The conversion-time sub-tab's pane: those lines as the statements of one set-up.
core::CodeUnits SampleTimeCode(const SampleTimeSettings &settings, const core::CodeContext &context);
// Its two parts: the clock (two comments and the ADC1 clock enable), and the sampling-time
// registers (SMPR1, SMPR2 cleared, then the field of each channel not at 1.5 cycles).
std::vector<std::string> AdcClockLines(const SampleTimeForm &form);
std::vector<std::string> SampleTimeRegisterLines(SampleTimeForm &form,
                                                 const std::string &separator);
extern const char *const kAdcClockLine;
// Sampling cycles of the SMPx code `index` (0..7).
long double SampleCyclesOf(int index);

// ---- Injected group ---------------------------------------------------------------------

// Items of the trigger source selector; the item index is the JEXTSEL code.
inline constexpr std::array<const char *, 8> InjectedTriggerSources = {
    "Timer1 TRGO", "Timer1 CC4",           "Timer2 TRGO", "Timer1 CC1",
    "Timer3 CC4",  "Timer4 TRGO",          "EXTI line15/TIM8_CC4", "JSWSTART "};

// The trigger period's field takes ASCII digits only, at most this many (1 to 1000000 µs).
inline constexpr int kTimerPeriodDigits = 7;

// What the injected-group sub-tab shows.
struct InjectedForm {
    int countIndex = 0;                 // item index of the conversion count: InjectedCount - 1
    std::array<int, 4> channel{};       // channel selector of conversions 1 to 4
    bool externalTrigger = true;        // JEXTTRIG
    int triggerIndex = 7;               // JEXTSEL
    bool autoInjection = false;         // JAUTO
    bool interrupt = false;             // JEOCIE
    // The timer settings shown for a timer trigger; the code does not use them.
    int timerClockIndex = 13;           // cbb70: MHz - 1
    std::string timerPeriod;            // medt1, microseconds as typed (kTimerPeriodDigits)
    bool operator==(const InjectedForm &) const = default;
};

// Port ('A'..'C') and pin of an external channel 0 to 15: PA0..PA7, PB0, PB1, PC0..PC5.
// False for the temperature sensor, Vref+ and numbers that are no channel.
struct ChannelPin {
    char port = 'A';
    int pin = 0;
};
bool PinOfChannel(int channel, ChannelPin &pin);

// Channels of the active conversions, in conversion order (1 to 4 entries).
std::vector<int> InjectedChannels(const InjectedForm &form);

// The pin set-up lines (analog input) for `channels`, one per external channel in
// increasing channel order.
std::vector<std::string> AnalogInputLines(const std::vector<int> &channels);

// Field indicators of the sub-tab: "JEXTSEL[2:0] = 011", "JAUTO = 1".
std::string TriggerIndicator(int triggerIndex);
std::string BitIndicator(const std::string &field, bool set);

// The injected-group sub-tab's pane: its statements, then the ADC handler with its interrupt.
core::CodeUnits InjectedCode(const InjectedForm &form, const core::CodeContext &context);

// The pieces of the injected group's code that the whole ADC1 code is made of.
struct InjectedParts {
    std::vector<int> channels;              // InjectedChannels
    std::vector<std::string> sequence;      // the comment and the JSQR lines
    std::vector<std::string> scan;          // SCAN, for more than one conversion
    std::vector<std::string> control;       // its other bits of CR1 and CR2
    std::vector<std::string> start;         // the software start, when chosen
};
InjectedParts InjectedCodeParts(const InjectedForm &form);

// Lines every ADC1 code shares: the GPIO clocks of the pins of `channels` (GPIOA, GPIOB,
// GPIOC, each once), the clearing of CR1 and CR2, switching the ADC on, and the
// calibration (RSTCAL, then CAL, each waited for).
std::vector<std::string> PortClockLines(const std::vector<int> &channels);
std::vector<std::string> ControlRegisterClearLines();
extern const char *const kAdonLine;
std::vector<std::string> CalibrationLines();

// ---- Window comparator ------------------------------------------------------------------

// Blanks after a threshold so that its comment stays in one column.
std::string ThresholdPadding(int value);

// Appends `text` to the single-channel list unless one of its first `injectedCount`
// positions already holds it (positions past the end count as empty text).
void AddComparatorChannel(std::vector<std::string> &items, const std::string &text,
                          int injectedCount);
// The single-channel list: the distinct channel texts of the active injected conversions
// in conversion order while the injected group is watched, else empty.
std::vector<std::string> FillComparatorChannelList(bool injectedWatched, int injectedCount,
                                                   const std::array<std::string, 4> &channels);

// What the window-comparator sub-tab shows.
struct ComparatorForm {
    int high = 2000;                   // HTR
    int low = 2000;                    // LTR
    bool regularWatched = false;       // AWDEN
    bool injectedWatched = false;      // JAWDEN
    bool allChannels = true;           // AWDSGL = 0
    std::string channelText = "0";     // the single channel, empty when the list is empty
    bool interrupt = false;            // AWDIE
    bool operator==(const ComparatorForm &) const = default;
};

// The ADC's interrupt in the NVIC: ADC1_2 on STM32F103xx, ADC1 alone on STM32F100xx.
std::string AdcInterruptLine(const core::CodeContext &context);
// The ADC handler's name on the device line: "ADC1_2_IRQHandler", "ADC1_IRQHandler".
std::string AdcHandlerName(const core::CodeContext &context);
// One handler for several flags: each branch tests its flag and does its lines (indented
// within the branch).
struct AdcIrqBranch {
    std::string flag;                 // "EOC", "JEOC", "AWD"
    std::string cause;                // the comment before the test
    std::vector<std::string> action;  // the lines inside the branch
};
// The handler after a blank line of the pane.
void AddAdcIrqHandler(core::CodeUnits &units, const core::CodeContext &context,
                      const std::vector<AdcIrqBranch> &branches);
// The branch of a flag cleared by writing 0 to it.
AdcIrqBranch FlagBranch(const std::string &flag, const std::string &cause);

// The flags of the injected group and the watchdog, and the comments of their branches in
// the ADC handler.
extern const char *const kJeocFlag;
extern const char *const kJeocCause;
extern const char *const kAwdFlag;
extern const char *const kAwdCause;
// The comparator's register lines alone, without the interrupt's NVIC line and handler.
std::vector<std::string> ComparatorRegisterLines(const ComparatorForm &form);

// The window-comparator sub-tab's pane: its statements, then the ADC handler with its
// interrupt. Throws Numbers::ConversionError when the single channel is not a whole number.
core::CodeUnits ComparatorCode(const ComparatorForm &form, const core::CodeContext &context);

}  // namespace ADC
