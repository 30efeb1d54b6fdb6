// The real-time clock of the backup domain: the labels of its diagram and the code that
// starts it (RtcInit), serves its interrupt (RTC_IRQHandler) and reads and writes the
// counter and alarm registers.
#pragma once

#include "core/CodeContext.h"
#include "core/CodeUnits.h"

#include <string>
#include <vector>

namespace RTC {

// Where RTCCLK comes from: the 32768 Hz crystal, the internal 40 kHz RC oscillator, or
// the HSE oscillator divided by 128.
enum class RtcClockSource { Lse, Lsi, HseDiv128 };

// What the TAMPER pin puts out: RTCCLK/64, the 1 Hz tick or the alarm pulse.
enum class TamperOutput { ClockDiv64, Second, Alarm };

// ---- Diagram ------------------------------------------------------------------------

// HSE frequency in Hz of the tab's HSE selector item (0 to 3: 4, 8, 12, 16 MHz); 0 for
// an index that selects no item.
long RtcHseFrequency(int hseIndex);

// Labels of the diagram and the controls they follow, as the handler reads them from
// the tab and writes them back.
struct RtcDiagram {
    int hseIndex = 1;                              // HSE selector item
    RtcClockSource source = RtcClockSource::Lse;
    std::string clockText = "32768";               // RTCCLK in Hz
    std::string prescalerCaption = "/32768";       // the prescaler block
    std::string clockDiv64Text = "512";            // RTCCLK/64 in Hz
    std::string secondTickText = "1 Hz";           // the 1 Hz tick on the TAMPER branch
    TamperOutput tamperOutput = TamperOutput::Second;
    bool tamperOn = false;                         // TAMPER output switch
    std::string tamperText = "1 Hz";               // the chosen TAMPER output
    bool tamperChoiceVisible = false;              // the choice and its indicator
};

// Recomputes the labels from the source, the HSE item and the TAMPER choice. Reading
// the RTCCLK text back as a whole number fails with Numbers::ConversionError when it is
// not one; what was set before stays set.
void UpdateRtcDiagram(RtcDiagram &diagram);

// Every choice of the "RTC" tab.
struct RtcSettings {
    int hseIndex = 1;                               // cbb36: 4, 8, 12, 16 MHz
    RtcClockSource source = RtcClockSource::Lse;    // rb53, rb54, rb55
    bool secondInterrupt = false;                   // chk40
    bool overflowInterrupt = false;                 // chk37
    bool alarmInterrupt = false;                    // chk39
    bool tamperOn = false;                          // chk38
    TamperOutput tamperOutput = TamperOutput::Second;  // rb56, rb57, rb58
    bool operator==(const RtcSettings &) const = default;
};

// The diagram's labels for `settings`, from the start captions.
RtcDiagram DiagramOf(const RtcSettings &settings);

// ---- Code ---------------------------------------------------------------------------

// What the generator reads from the tab at the moment it runs.
struct RtcCodeSettings {
    RtcClockSource source = RtcClockSource::Lse;
    bool secondInterrupt = false;    // RTC_Second
    bool alarmInterrupt = false;     // RTC_Alarm
    bool overflowInterrupt = false;  // RTC_Overflow
    std::string clockText = "32768"; // the RTCCLK label
    bool anyInterrupt() const { return secondInterrupt || alarmInterrupt || overflowInterrupt; }
};

// The lines of the code pane, UTF-8, in order.
using RtcCodePane = std::vector<std::string>;

// Prescaler reload lines for an RTCCLK text; none for a text the table does not hold.
const std::vector<std::string> &RtcPrescalerTable(const std::string &clockText);

// The RTC's code: RtcInit (the set-up BoardInit calls), RTC_IRQHandler when an interrupt
// is chosen, and the functions that read and write the counter and the alarm.
core::CodeUnits RtcCode(const RtcCodeSettings &settings, const core::CodeContext &context);

// What the generator reads for `settings` with the diagram's RTCCLK label `clockText`.
RtcCodeSettings CodeSettingsOf(const RtcSettings &settings, const std::string &clockText);

// The tab's code for `settings`: the diagram recomputed, then the whole code.
core::CodeUnits RtcCode(const RtcSettings &settings, const core::CodeContext &context);

}  // namespace RTC
