// Timers TIM1 to TIM4: the settings of one timer, its clock, time base, channels, encoder,
// dead time and pins, the PSC/ARR solver and the set-up code with its interrupt handlers.
//
// TIM1 is the advanced-control timer on APB2, TIM2 to TIM4 the general-purpose timers on
// APB1 (RM0008 sections 14 and 15). A timer is named here by its instance index: 0 TIM1,
// 1 TIM2, 2 TIM3, 3 TIM4. Everything a calculation needs besides the settings comes as a
// parameter: the timer's clock, the device line, the decimal separator.
#pragma once

#include "core/CodeContext.h"
#include "core/CodeUnits.h"
#include "gpio/PinPlan.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tim {

inline constexpr int kTimers = 4;    // TIM1..TIM4
inline constexpr int kChannels = 4;  // CH1..CH4 of each timer
inline constexpr int kComplementary = 3;  // CH1N..CH3N of TIM1

// "TIM1".."TIM4" for the instance index 0..3.
std::string TimerName(int timer);
// TIM1 only: repetition counter, complementary outputs, dead time, break.
inline bool Advanced(int timer) { return timer == 0; }

// ---- Settings ----------------------------------------------------------------------------

// cbbTimCounter: CMS and DIR of CR1.
enum class CounterMode : std::uint8_t { Up, Down, Center1, Center2, Center3 };
inline bool CentreAligned(CounterMode m) { return m >= CounterMode::Center1; }

// cbbTimChNMode, in the order of its items.
enum class ChannelMode : std::uint8_t {
    Off,
    Pwm1,
    Pwm2,
    Frozen,          // OCxM = 000: the output keeps its level, the compare still flags
    Active,          // 001: active at the match
    Inactive,        // 010: inactive at the match
    Toggle,          // 011: toggles at the match
    ForcedInactive,  // 100
    ForcedActive,    // 101
    CaptureOwn,      // CCxS = 01: capture from the channel's own input
    CaptureNeighbour,  // CCxS = 10: capture from the input of the other channel of its pair
};
inline constexpr int kChannelModes = 11;
bool IsOutput(ChannelMode m);   // PWM and the output compare modes
bool IsCapture(ChannelMode m);
bool IsPwm(ChannelMode m);
// A mode whose compare register matters (PWM, frozen, active, inactive, toggle).
bool UsesCompare(ChannelMode m);

enum class Level : std::uint8_t { High, Low };    // cbbTimChNPol, cbbTimBreakPol
enum class Edge : std::uint8_t { Rising, Falling };  // cbbTimChNEdge
enum class Encoder : std::uint8_t { Off, Mode1, Mode2, Mode3 };  // cbbTimEncoder: SMS 000..011

struct ChannelSettings {
    ChannelMode mode = ChannelMode::Off;  // cbbTimChNMode
    std::string duty = "50%";     // edtTimChNDuty as typed: a duty in per cent ("25%",
                                  // "12,5 %") or a compare value ("250")
    Level level = Level::High;    // cbbTimChNPol: the level of an active output
    bool preload = true;          // chkTimChNPreload: OCxPE, CCR taken at the update event
    Edge edge = Edge::Rising;     // cbbTimChNEdge: the edge a capture takes
    int icPrescaler = 0;          // cbbTimChNIcPsc: ICxPSC, a capture every 1, 2, 4, 8 edges
    int filter = 0;               // cbbTimChNFilter: ICxF 0..15
    bool interrupt = false;       // chkTimChNIe: CCxIE
    bool complementary = false;   // chkTimChNN: CCxNE (TIM1, channels 1 to 3)
    bool operator==(const ChannelSettings &) const = default;
};

// Every choice of one timer, with the start state's values: 1 kHz from the start's 8 MHz.
struct TimSettings {
    CounterMode counter = CounterMode::Up;  // cbbTimCounter
    int psc = 7;                  // edtTimPsc, 0..65535
    int arr = 999;                // edtTimArr, 1..65535
    bool arpe = true;             // chkTimArpe: ARR taken at the update event
    bool onePulse = false;        // chkTimOpm
    bool updateInterrupt = false; // chkTimUie
    int repetition = 0;           // edtTimRep: RCR, TIM1 only, 0..255
    std::string target = "1kHz";  // edtTimTarget, as typed
    std::array<ChannelSettings, kChannels> channels{};
    Encoder encoder = Encoder::Off;  // cbbTimEncoder
    // TIM1 only.
    std::string deadTimeNs = "0";  // edtTimDeadNs, as typed
    int ckd = 0;                  // cbbTimCkd: CKD 00, 01, 10 (tDTS = 1, 2, 4 tCK_INT)
    bool breakInput = false;      // chkTimBreak: BKE
    Level breakLevel = Level::Low;  // cbbTimBreakPol: BKP 0 (active low) or 1
    bool autoOutput = false;      // chkTimAoe: AOE
    int remap = 0;                // cbbTimRemap: position among RemapsOf(timer)
    bool operator==(const TimSettings &) const = default;
};

// ---- Clock -------------------------------------------------------------------------------

inline bool OnApb2(int timer) { return timer == 0; }
// The timer's clock from its bus clock: PCLK, times 2 when the APB prescaler is not 1.
long double TimerClockMHz(long double pclkMHz, int apbDivisor);
// The APB prescaler of the timer's bus as the clocks show it: PCLK = HCLK / prescaler.
int ApbDivisorOf(const ToolsClock::Frequencies &clocks, int timer);
// The APB prescaler as the clock tab's settings choose it for the line they show.
int ApbDivisorOf(const ToolsClock::ClockSettings &clock, int timer);
// The clock of the timer on the line of `clocks`: its bus clock and prescaler, and TIMCLK.
struct TimerClock {
    long double pclkMHz = 8;
    int apbDivisor = 1;
    long double mhz = 8;  // TIMCLK
};
TimerClock TimerClockOf(const ToolsClock::Frequencies &clocks, int timer);
// The clocks of the context's line.
const ToolsClock::Frequencies &LineClocks(const core::CodeContext &context);
// The highest TIMCLK of the line (STM32F103xx 72 MHz, STM32F100xx 24 MHz).
long double TimerClockLimitMHz(ToolsClock::DeviceLine line);

// ---- Time base ---------------------------------------------------------------------------

// Counter clock ticks of one period: (ARR + 1) counting up or down, 2 x ARR centre-aligned.
long long PeriodTicks(CounterMode mode, int arr);
// The counter's frequency (the PWM frequency) in Hz at TIMCLK `timerHz`.
long double CounterFrequency(long double timerHz, CounterMode mode, int psc, int arr);
// Update events per second: centre-aligned counting raises two a period, the repetition
// counter (TIM1) lets every RCR+1-th through.
long double UpdateRate(long double timerHz, CounterMode mode, int psc, int arr, int rcr);

// ---- Solver ------------------------------------------------------------------------------

// A target typed into edtTimTarget: a frequency ("1kHz", "50 Hz", "20MHz", "0,5Hz") or a
// period ("1ms", "250us"); '.' and ',' both separate the decimals. The value is positive.
struct Target {
    bool period = false;
    long double value = 0;  // Hz, or seconds
    long double hz() const { return period ? 1 / value : value; }
};
// Throws Numbers::ConversionError naming the text and the forms it takes.
Target ParseTarget(const std::string &text);

struct Solution {
    bool found = false;
    int psc = 0, arr = 0;
    long double reachedHz = 0;
    long double errorPercent = 0;  // (reached - target) / target: frequency, or period
    // Why none can, when none is found: the target is above what PSC = 0 and ARR = 1 give
    // (a period shorter), or below what 65536 x 65536 allows (a period longer).
    enum class Refusal { None, Over, Under } refusal = Refusal::None;
    long double limitHz = 0;  // the highest (Over) or lowest (Under) frequency reachable
    std::string message;
};
// The PSC and ARR that reach the target most exactly, the larger ARR among equals (the finer
// PWM step); none above what PSC = 0 and ARR = 1 give, nor below what 65536 x 65536 allows.
Solution Solve(const Target &target, long double timerHz, CounterMode mode,
               const std::string &separator);

// ---- Channels ----------------------------------------------------------------------------

// The text of edtTimChNDuty read: a duty in per cent (0 to 100) or a compare value (0 to
// 65535). Throws Numbers::ConversionError for anything else, more than 100 % among it.
struct DutyInput {
    bool percent = true;
    long double value = 0;
};
DutyInput ParseDuty(const std::string &text, const std::string &separator);
// CCRx for a channel: a duty becomes the compare value that gives it in the channel's mode
// and counting (100 % in PWM mode 1 counting up is ARR + 1); a compare value stays itself.
// A compare mode takes a per cent as that share of the period.
int CompareValue(const DutyInput &duty, ChannelMode mode, CounterMode counter, int arr);
// The share of a period OCxREF is active for compare value `ccr`, 0 to 1 (PWM modes).
long double DutyOf(int ccr, ChannelMode mode, CounterMode counter, int arr);

// The input frequencies a capture can measure at PSC: from one whole counter period between
// two captures to what the input filter and the counter's resolution let through.
struct CaptureRange {
    long double lowestHz = 0, highestHz = 0;
};
CaptureRange CaptureRangeOf(long double timerHz, int psc, int arr, int icPrescaler, int filter,
                            int ckd);
// ICxF: the sampling frequency over TIMCLK and the samples an edge must hold.
struct InputFilter {
    int divisor;  // of fCK_INT (fDTS = fCK_INT / 2^CKD for the filters from 4 on)
    int samples;
    bool fromDts;
};
InputFilter FilterOf(int filter);
// The items of cbbTimChNFilter.
const std::vector<std::string> &FilterItems();

// ---- Dead time (TIM1) --------------------------------------------------------------------

// DTG of BDTR as RM0008 encodes it, in tDTS: 0xx DTG x 1; 10x (64 + DTG[5:0]) x 2;
// 110 (32 + DTG[4:0]) x 8; 111 (32 + DTG[4:0]) x 16.
int DeadTimeUnits(int dtg);
struct DeadTime {
    bool reachable = true;
    int dtg = 0, ckd = 0;
    long double reachedNs = 0;
    std::string message;  // why the time is beyond reach
};
// Reads edtTimDeadNs: nanoseconds, 0 or more. Throws Numbers::ConversionError.
long double ParseDeadTimeNs(const std::string &text);
// The nearest reachable time and the smallest CKD that reaches it.
DeadTime EncodeDeadTime(long double ns, long double timerHz, const std::string &separator);
// The nearest reachable time at the CKD given.
DeadTime EncodeDeadTimeAt(long double ns, long double timerHz, int ckd,
                          const std::string &separator);

// ---- Pins --------------------------------------------------------------------------------

// A pin remap of the timer that the package has pins for: its item, the MAPR field value
// and the pins of CH1..CH4, CH1N..CH3N and BKIN (TIM1), empty where the timer has none.
struct Remap {
    const char *item;        // cbbTimRemap's text
    const char *maprValue;   // the value's name in AFIO_MAPR, null for the reset mapping
    const char *what;        // in words, for the code's comment
    std::array<const char *, kChannels> channel;
    std::array<const char *, kComplementary> complementary;
    const char *breakIn;
};
const std::vector<Remap> &RemapsOf(int timer, core::Package package = core::Package::Lqfp48);
const Remap &RemapOf(int timer, const TimSettings &s);
// The name of the timer's remap field in AFIO_MAPR ("AFIO_MAPR_TIM2_REMAP").
std::string RemapField(int timer);
// Whether the remap's used pins take JTAG's pins (PA15, PB3, PB4), which SWJ_CFG must free.
bool NeedsJtagOff(int timer, const TimSettings &s);

// A pin the timer uses, as the pin plan claims it: alternate-function push-pull for an
// output, floating input for an input.
struct PinUse {
    std::string pin;     // "PA8"
    std::string signal;  // "TIM1_CH1", "TIM1_CH1N", "TIM1_BKIN"
    bool output = false;
};
std::vector<PinUse> PinUses(int timer, const TimSettings &s);

// Whether a channel's mode is taken over by the encoder (channels 1 and 2 as its inputs).
bool EncoderInput(const TimSettings &s, int channel);
// The mode a channel works in: its own, or capture from its own input under the encoder.
ChannelMode EffectiveMode(const TimSettings &s, int channel);
// How the counter counts: as chosen, or up (DIR driven by the inputs) under the encoder.
CounterMode EffectiveCounter(const TimSettings &s);

// ---- Interrupts --------------------------------------------------------------------------

// One vector of the line's table the timer's enabled interrupts use.
struct Vector {
    std::string handler;   // "TIM1_UP_IRQHandler"
    std::string irq;       // "TIM1_UP_IRQn"
    bool update = false;   // the update interrupt goes here
    std::array<bool, kChannels> channel{};  // the compare/capture interrupts that go here
};
std::vector<Vector> VectorsOf(int timer, const TimSettings &s, ToolsClock::DeviceLine line);

// ---- Code --------------------------------------------------------------------------------

// TIMx_Init and one handler skeleton per vector of the enabled interrupts. Typed fields
// that cannot be read are refused before anything is written (Numbers::ConversionError).
core::CodeUnits TimCode(int timer, const TimSettings &s, const core::CodeContext &context);
// The same for the board's file, which knows the board's clock settings and pin plan: the
// timer's clock from the APB prescaler the clock settings choose, and the remap's store of
// AFIO_MAPR writing SWJ_CFG (which reads back undefined) as the plan's debug port sets it,
// so that it keeps what PinPlanInit wrote before it.
core::CodeUnits TimCode(int timer, const TimSettings &s, const core::CodeContext &context,
                        const ToolsClock::ClockSettings &clock, gpio::DebugPort debugPort);

// ---- Captions ----------------------------------------------------------------------------

// A frequency / a period in the units that read best, `digits` significant digits:
// "72MHz", "1kHz", "0.5Hz"; "1ms", "250us", "1.5s", "97.22222222ns".
std::string FrequencyCaption(long double hz, const std::string &separator, int digits = 10);
std::string PeriodCaption(long double seconds, const std::string &separator, int digits = 10);
std::string PercentCaption(long double percent, const std::string &separator);

}  // namespace tim
