// What the "Таймеры" tab shows of one timer: the items of its selectors, the captions the
// diagram computes from the settings and the clocks, and the tool tips that explain them.
// Settings and clocks in, texts out; the page only shows them.
#pragma once

#include "tim/Tim.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tim {

// The items of the tab's selectors, in the order of the values they stand for.
const std::vector<std::string> &TimerItems();     // cbbTimNumb
const std::vector<std::string> &CounterItems();   // cbbTimCounter
const std::vector<std::string> &ModeItems();      // cbbTimChNMode
const std::vector<std::string> &LevelItems();     // cbbTimChNPol
const std::vector<std::string> &EdgeItems();      // cbbTimChNEdge
const std::vector<std::string> &IcPrescalerItems();  // cbbTimChNIcPsc
const std::vector<std::string> &EncoderItems();   // cbbTimEncoder
const std::vector<std::string> &CkdItems();       // cbbTimCkd
const std::vector<std::string> &BreakLevelItems();  // cbbTimBreakPol
std::vector<std::string> RemapItems(int timer);   // cbbTimRemap

// One channel's row.
struct ChannelView {
    bool output = false, capture = false;  // which fields the row shows
    bool duty = false;        // edtTimChNDuty and lblTimChNValue: a mode with a compare value
    bool complementary = false;  // chkTimChNN: TIM1, channels 1 to 3, an output
    bool encoderInput = false;   // the encoder takes the channel: only its edge and filter
    std::string value;        // lblTimChNValue: the compare value of a typed duty, or the duty
                              // of a typed compare value
    std::string range;        // lblTimChNRange: what a capture can measure
    std::string pin;          // the pin of its own input or output
    std::string complementaryPin;  // TIM1: the pin of CHxN
};

struct TimView {
    std::string bus;          // lblTimBus: "PCLK2 = 72MHz"
    std::string prescaler;    // lblTimApb: "APB2 Prescaler = 1"
    std::string clock;        // lblTimClock: "TIMCLK = 72MHz"
    bool clockOver = false;   // TIMCLK above the line's limit: the caption is red
    std::string counterClock;  // lblTimCnt: "fCNT = 1MHz"
    std::string cr1;          // lblTimCr1: the counting fields of CR1
    std::string update;       // lblTimUpdate: frequency and period; the update rate beside
    std::string encoder;      // lblTimEncoder
    std::string deadTime;     // lblTimDeadTime
    bool deadTimeBeyond = false;
    std::string breakPin;     // TIM1: BKIN's pin
    std::array<ChannelView, kChannels> channels;
    // The tool tips, by the objectName of the control or label that carries each.
    std::vector<std::pair<std::string, std::string>> tips;
};

// Never throws: a typed field that cannot be read shows as "?", and its tip says why.
TimView ViewOf(int timer, const TimSettings &s, const core::CodeContext &context);

// lblTimSolve for a solution, and its tip: what was reached, or why nothing can be.
std::string SolveCaption(const Solution &solution, const Target &target, const std::string &separator);
std::string SolveTip(const Solution &solution, const Target &target, long double timerHz,
                     const std::string &separator);

}  // namespace tim
