// The diagram settings the register model runs: the same table feeds the program that
// writes the generated code into a C++ file and the test that runs it.
#pragma once

#include "adc/Adc.h"
#include "adc/AdcTab.h"
#include "adc/Regular.h"
#include "clock/ClockCode.h"
#include "clock/ClockTree.h"
#include "dma/Dma.h"
#include "gpio/PinPlan.h"
#include "rtc/Rtc.h"
#include "tim/Tim.h"

#include <string>
#include <vector>

namespace chipcases {

// One clock diagram. Positions are those of the selectors.
struct ClockCase {
    const char *name;
    bool f103;
    const char *hse;      // HSE selector text
    int prediv1 = 0;      // F100: divisor - 1
    bool xtpre = false;   // F103: HSE / 2 before the PLL
    bool pllFromHse = false;
    int pllMul = 0;       // factor - 2
    char sw = 'I';        // 'I' HSI, 'E' HSE, 'P' PLL
    int ahb = 0, apb1 = 0, apb2 = 0, adc = 0, usb = 0;
    bool pllOn = false;   // the PLL box, where SYSCLK does not come from the PLL
};

inline const std::vector<ClockCase> &ClockCases()
{
    static const std::vector<ClockCase> cases = {
        // STM32F103xx
        {"f103_hsi", true, "8MHz"},
        {"f103_hse8_dividers", true, "8MHz", 0, false, false, 0, 'E', 1, 0, 1, 1},
        {"f103_pll72_usb", true, "8MHz", 0, false, true, 7, 'P', 0, 1, 0, 2, 1},
        {"f103_pll72_usb1", true, "8MHz", 0, false, true, 7, 'P', 0, 1, 0, 2, 0},
        {"f103_hsi_pll48", true, "8MHz", 0, false, false, 10, 'P', 0, 1, 0, 1, 0},
        {"f103_xtpre_pll36", true, "12MHz", 0, true, true, 4, 'P', 0, 0, 0, 1, 0},
        {"f103_pll64_ahb2", true, "16MHz", 0, false, true, 2, 'P', 1, 0, 0, 1, 0},
        {"f103_pll56_apb2_2", true, "16MHz", 0, true, true, 5, 'P', 0, 1, 1, 1, 0},
        // The PLL for USB alone (HSE x6 and HSI/2 x12: 48 MHz), SYSCLK on HSE or HSI; and a
        // PLL of the diagram, off, whose fields are written all the same.
        {"f103_hse_pll_usb48", true, "8MHz", 0, false, true, 4, 'E', 0, 0, 0, 0, 0, true},
        {"f103_hsi_pll_usb48", true, "8MHz", 0, true, false, 10, 'I', 0, 0, 0, 0, 0, true},
        {"f103_hsi_pll_drawn_off", true, "8MHz", 0, true, true, 7, 'I', 0, 0, 0, 0, 1},
        // STM32F100xx
        {"f100_hsi", false, "8MHz"},
        {"f100_hsi_dividers", false, "8MHz", 0, false, false, 0, 'I', 2, 1, 3, 3},
        {"f100_prediv3_pll24", false, "8MHz", 2, false, true, 7, 'P', 0, 0, 0, 0},
        {"f100_hsi_pll24", false, "8MHz", 0, false, false, 4, 'P', 0, 1, 0, 1},
        {"f100_hse24", false, "24MHz", 0, false, false, 0, 'E', 0, 0, 0, 0},
        {"f100_prediv2_pll20", false, "8MHz", 1, false, true, 3, 'P', 1, 1, 1, 0},
        {"f100_hse_pll_on", false, "8MHz", 3, false, true, 6, 'E', 0, 0, 0, 0, 0, true},
    };
    return cases;
}

inline ToolsClock::Tree100 Tree100Of(const ClockCase &c)
{
    ToolsClock::Tree100 t;
    t.hse = c.hse, t.prediv1 = c.prediv1;
    t.pllSrcHsi = !c.pllFromHse, t.pllSrcHse = c.pllFromHse, t.pllMul = c.pllMul, t.pllOn = c.pllOn;
    t.swHsi = c.sw == 'I', t.swHse = c.sw == 'E', t.swPll = c.sw == 'P';
    t.ahb = c.ahb, t.apb1 = c.apb1, t.apb2 = c.apb2, t.adc = c.adc;
    return t;
}

inline ToolsClock::Tree103 Tree103Of(const ClockCase &c)
{
    ToolsClock::Tree103 t;
    t.hse = c.hse, t.xtpreOff = !c.xtpre, t.xtpreOn = c.xtpre;
    t.pllSrcHsi = !c.pllFromHse, t.pllSrcHse = c.pllFromHse, t.pllMul = c.pllMul, t.pllOn = c.pllOn;
    t.swHsi = c.sw == 'I', t.swHse = c.sw == 'E', t.swPll = c.sw == 'P';
    t.ahb = c.ahb, t.apb1 = c.apb1, t.apb2 = c.apb2, t.adc = c.adc, t.usb = c.usb;
    return t;
}

// Recalculates the diagram. Returns its clocks, and the generator's model in `model`.
inline ToolsClock::Frequencies Recalculate(const ClockCase &c, ToolsClock::ClockModelRecord *model = nullptr)
{
    if (c.f103) {
        ToolsClock::Tree103 t = Tree103Of(c);
        ToolsClock::SetClk_103(t, ".");
        if (model) *model = t.model;
        return t.mhz;
    }
    ToolsClock::Tree100 t = Tree100Of(c);
    ToolsClock::SetClk_100(t, ".");
    if (model) *model = t.model;
    return t.mhz;
}

inline ToolsClock::Lines ClockCodeOf(const ClockCase &c)
{
    ToolsClock::ClockModelRecord model;
    Recalculate(c, &model);
    return ToolsClock::ClockCode(model, c.f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100);
}

// One RTC tab.
struct RtcCase {
    const char *name;
    RTC::RtcClockSource source;
    int hseIndex;
    bool second, alarm, overflow;
    long double hclkMHz = 8;  // the clock InitClk made, which the LSE's time-out counts
};

inline const std::vector<RtcCase> &RtcCases()
{
    using S = RTC::RtcClockSource;
    static const std::vector<RtcCase> cases = {
        {"rtc_lse_all", S::Lse, 1, true, true, true},
        {"rtc_lse_alarm", S::Lse, 1, false, true, false},
        {"rtc_lsi_second", S::Lsi, 1, true, false, false},
        {"rtc_hse12_overflow", S::HseDiv128, 2, false, false, true},
        {"rtc_lse_none", S::Lse, 1, false, false, false},
        {"rtc_lsi_second_overflow", S::Lsi, 1, true, false, true},
        // Time-outs short enough for the model to wait them out.
        {"rtc_hse8_hclk_1mhz", S::HseDiv128, 1, false, false, false, 1},
        {"rtc_lse_hclk_1mhz", S::Lse, 1, false, true, false, 1},
    };
    return cases;
}

inline RTC::RtcCodePane RtcCodeOf(const RtcCase &c)
{
    RTC::RtcDiagram d;
    d.source = c.source, d.hseIndex = c.hseIndex;
    RTC::UpdateRtcDiagram(d);
    RTC::RtcCodeSettings s;
    s.source = c.source, s.clockText = d.clockText;
    s.secondInterrupt = c.second, s.alarmInterrupt = c.alarm, s.overflowInterrupt = c.overflow;
    core::CodeContext context;
    context.line = ToolsClock::DeviceLine::F103;
    context.clocks.line = context.line;
    context.clocks.f103.hclk = c.hclkMHz;
    return RTC::RtcCode(s, context).pane();
}

// One injected group.
struct AdcCase {
    const char *name;
    bool f103;
    int count;  // conversions
    int channel[4];
    bool interrupt;
};

inline const std::vector<AdcCase> &AdcCases()
{
    static const std::vector<AdcCase> cases = {
        {"adc_three", true, 3, {9, 0, 11, 0}, false},
        {"adc_one", true, 1, {5, 0, 0, 0}, true},
        {"adc_four_f100", false, 4, {1, 2, 3, 16}, true},
        {"adc_two", true, 2, {12, 3, 0, 0}, false},
    };
    return cases;
}

inline std::vector<std::string> AdcCodeOf(const AdcCase &c)
{
    ADC::InjectedForm form;
    form.countIndex = c.count - 1;
    for (int k = 0; k < 4; ++k) form.channel[k] = c.channel[k];
    form.interrupt = c.interrupt;
    core::CodeContext context;
    context.line = c.f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
    return ADC::InjectedCode(form, context).pane();
}

// A pin plan: its pins as "PA1" with a setting, and the debug port it keeps.
struct PlanCase {
    const char *name;
    std::vector<gpio::PlannedPin> pins;
    gpio::DebugPort debug;
};

inline gpio::PlannedPin PlanPin(const char *name, gpio::PinMode mode, gpio::InputKind kind,
                                gpio::PullResistor pull, gpio::OutputFunction function,
                                gpio::OutputType type, bool high)
{
    gpio::PlannedPin p;
    gpio::ParsePinName(name, p.at);
    p.mode = mode, p.inputKind = kind, p.pull = pull, p.outputFunction = function;
    p.outputType = type, p.levelHigh = high;
    return p;
}

inline const std::vector<PlanCase> &PlanCases()
{
    using namespace gpio;
    const auto in = [](const char *n, InputKind k, PullResistor p = PullResistor::NoPull) {
        return PlanPin(n, PinMode::Input, k, p, OutputFunction::GeneralPurpose, OutputType::PushPull, false);
    };
    const auto out = [](const char *n, PinMode m, OutputFunction f, OutputType t, bool high) {
        return PlanPin(n, m, InputKind::Analog, PullResistor::NoPull, f, t, high);
    };
    static const std::vector<PlanCase> cases = {
        {"plan_two_ports_swd",
         {out("PA1", PinMode::Output2MHz, OutputFunction::GeneralPurpose, OutputType::PushPull, true),
          in("PA5", InputKind::Digital, PullResistor::PullDown),
          out("PA9", PinMode::Output50MHz, OutputFunction::AlternateFunction, OutputType::PushPull, false),
          in("PA10", InputKind::Digital),
          in("PB0", InputKind::Analog),
          out("PB12", PinMode::Output10MHz, OutputFunction::GeneralPurpose, OutputType::OpenDrain, false),
          out("PB15", PinMode::Output50MHz, OutputFunction::AlternateFunction, OutputType::OpenDrain, false)},
         DebugPort::SwdOnly},
        {"plan_three_ports_no_debug",
         {out("PA13", PinMode::Output2MHz, OutputFunction::GeneralPurpose, OutputType::PushPull, true),
          in("PA15", InputKind::Digital, PullResistor::PullUp),
          out("PB3", PinMode::Output10MHz, OutputFunction::GeneralPurpose, OutputType::PushPull, false),
          in("PB4", InputKind::Digital, PullResistor::PullUp),
          out("PC13", PinMode::Output2MHz, OutputFunction::GeneralPurpose, OutputType::OpenDrain, true)},
         DebugPort::Off},
        {"plan_one_pin_jtag_kept", {in("PC14", InputKind::Digital, PullResistor::PullUp)},
         DebugPort::SwdJtag},
    };
    return cases;
}

inline std::vector<std::string> PlanCodeOf(const PlanCase &c)
{
    gpio::PinPlan plan;
    plan.debugPort = c.debug;
    for (const gpio::PlannedPin &pin : c.pins) gpio::PutPin(plan, pin, Help::DeviceLine::F103);
    return gpio::GeneratePlanCode(plan);
}

// The ADC1 regular group: ADC1_RegularInit, and the whole ADC1_Init of the tab.
struct RegularCase {
    const char *name;
    bool f103;
    ADC::RegularForm form;
    bool whole = false;        // ADC1_Init with the injected group and the watchdog too
    ADC::AdcInBoard inBoard{true, true, true};  // ADC1_Init: the groups it sets up
};

inline ADC::RegularForm RegularForm(int count, std::array<int, 16> channels, bool continuous,
                                    bool dma, int trigger = 0)
{
    ADC::RegularForm f;
    f.count = count;
    f.channel = channels;
    f.continuous = continuous;
    f.dma = dma;
    f.trigger = trigger;
    return f;
}

inline const std::vector<RegularCase> &RegularCases()
{
    static const std::vector<RegularCase> cases = [] {
        std::vector<RegularCase> c;
        c.push_back({"regular_one_single", false, RegularForm(1, {5}, false, false)});
        c.push_back({"regular_three_continuous_dma", true, RegularForm(3, {0, 1, 8}, true, true)});
        c.push_back({"regular_internal_dma", true, RegularForm(2, {16, 17}, false, true)});
        ADC::RegularForm disc = RegularForm(4, {3, 4, 5, 6}, false, true);
        disc.discontinuous = true;
        disc.discontinuousCount = 2;
        c.push_back({"regular_discontinuous_dma", true, disc});
        ADC::RegularForm left = RegularForm(1, {9}, false, false);
        left.leftAligned = true;
        left.interrupt = true;
        c.push_back({"regular_left_interrupt_f100", false, left});
        c.push_back({"regular_seven_dma", true, RegularForm(7, {9, 8, 7, 6, 5, 4, 3}, false, true)});
        c.push_back({"regular_external_trigger", true, RegularForm(2, {2, 3}, false, true, 5)});
        ADC::RegularForm whole = RegularForm(3, {7, 16, 2}, true, true);
        whole.interrupt = true;
        c.push_back({"whole_three_continuous_dma", true, whole, true});
        // The regular group alone in the board: nothing of the injected group is started.
        c.push_back({"whole_regular_only", true, whole, true, {true, false, false}});
        return c;
    }();
    return cases;
}

inline std::vector<std::string> RegularCodeOf(const RegularCase &c)
{
    ADC::SampleTimeForm times;
    times.sampleTimeIndex[16] = 7;  // the sensor's long sampling
    core::CodeContext context;
    context.line = c.f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
    if (!c.whole) return ADC::RegularCode(c.form, times, context).pane();
    ADC::AdcSettings s;
    s.sampleTime.sampleTimeIndex = times.sampleTimeIndex;
    s.regular = c.form;
    s.injected.countIndex = 1;
    s.injected.channel = {4, 5};
    s.injected.interrupt = true;
    s.comparator.interrupt = true;
    return ADC::AdcInitCode(s, c.inBoard, context).pane();
}

// The DMA1 tab with a USART transmit request: the channel is that of the request.
struct DmaCase {
    const char *name;
    int channel;  // 1 to 7
    DMA::DmaOptions options;
    int usart;  // 1 to 3
};

inline const std::vector<DmaCase> &DmaCases()
{
    static const std::vector<DmaCase> cases = [] {
        std::vector<DmaCase> c;
        DMA::DmaOptions usart1 = DMA::ChannelDefaults(4);  // USART1_TX, 32 bytes, no interrupt
        c.push_back({"dma_usart1_tx", 4, usart1, 1});
        DMA::DmaOptions usart1Long = usart1;
        usart1Long.bufferSize = "64";
        c.push_back({"dma_usart1_tx_64", 4, usart1Long, 1});
        DMA::DmaOptions usart3 = DMA::ChannelDefaults(2);
        usart3.bufferSize = "16";
        usart3.priority = 2;
        usart3.transferCompleteInterrupt = true;
        usart3.transferErrorInterrupt = true;
        c.push_back({"dma_usart3_tx_interrupt", 2, usart3, 3});
        DMA::DmaOptions usart2 = DMA::ChannelDefaults(7);
        usart2.bufferSize = "5";
        c.push_back({"dma_usart2_tx", 7, usart2, 2});
        return c;
    }();
    return cases;
}

// The channel's code as the pane and the board's file hold it.
inline std::vector<std::string> DmaCodeOf(const DmaCase &c)
{
    return DMA::GenerateDmaCode(c.channel, c.options, core::CodeContext{}).pane();
}

// A timer: its settings, on its line, written for the timer clock of the start the test
// runs it from (the power-on HSI's 8 MHz, or what SystemInit leaves: 72 MHz on
// STM32F103xx, 24 MHz on STM32F100xx).
struct TimCase {
    const char *name;
    int timer;  // 0 TIM1 .. 3 TIM4
    bool f103;
    tim::TimSettings settings;
    long double timerMHz;
};

inline tim::ChannelSettings TimChannel(tim::ChannelMode mode, const char *duty,
                                       tim::Level level = tim::Level::High)
{
    tim::ChannelSettings c;
    c.mode = mode;
    c.duty = duty;
    c.level = level;
    return c;
}

inline const std::vector<TimCase> &TimCases()
{
    using namespace tim;
    static const std::vector<TimCase> cases = [] {
        std::vector<TimCase> c;
        // TIM1: 20 kHz complementary PWM with dead time, a compare toggling, every second
        // update let through.
        TimSettings t1;
        t1.psc = 0, t1.arr = 3599, t1.repetition = 1, t1.updateInterrupt = true;
        t1.channels[0] = TimChannel(ChannelMode::Pwm1, "25%");
        t1.channels[0].complementary = true;
        t1.channels[1] = TimChannel(ChannelMode::Pwm2, "900");
        t1.channels[2] = TimChannel(ChannelMode::Pwm1, "100%");
        t1.channels[3] = TimChannel(ChannelMode::Toggle, "1800");
        t1.channels[3].interrupt = true;
        t1.deadTimeNs = "500";
        c.push_back({"tim1_complementary", 0, true, t1, 72});
        // TIM2 centre-aligned on its fully remapped pins, a low-active output among them.
        TimSettings t2;
        t2.counter = CounterMode::Center1, t2.psc = 1, t2.arr = 500, t2.updateInterrupt = true;
        t2.channels[0] = TimChannel(ChannelMode::Pwm1, "40%");
        t2.channels[1] = TimChannel(ChannelMode::Pwm1, "0%");
        t2.channels[2] = TimChannel(ChannelMode::Pwm2, "75 %", Level::Low);
        t2.remap = 3;
        c.push_back({"tim2_centre_remap", 1, true, t2, 72});
        // TIM3 measuring a pulse train on its partially remapped pins: both edges of TI1,
        // the falling ones every second one, beside a PWM output.
        TimSettings t3;
        t3.psc = 7, t3.arr = 65535;
        t3.channels[0] = TimChannel(ChannelMode::CaptureOwn, "50%");
        t3.channels[0].interrupt = true;
        t3.channels[1] = TimChannel(ChannelMode::CaptureNeighbour, "50%");
        t3.channels[1].edge = Edge::Falling, t3.channels[1].icPrescaler = 1;
        t3.channels[2] = TimChannel(ChannelMode::Pwm1, "30%", Level::Low);
        t3.remap = 1;
        c.push_back({"tim3_capture_remap", 2, true, t3, 72});
        // TIM3 on the same pins with both captures turned into outputs.
        TimSettings t3b = t3;
        t3b.channels[0] = TimChannel(ChannelMode::Pwm1, "50%");
        t3b.channels[1] = TimChannel(ChannelMode::Pwm1, "25%");
        c.push_back({"tim3_outputs_remap", 2, true, t3b, 72});
        // TIM4 counting down, without preloads.
        TimSettings t4;
        t4.counter = CounterMode::Down, t4.psc = 3, t4.arr = 999, t4.arpe = false;
        t4.updateInterrupt = true;
        t4.channels[0] = TimChannel(ChannelMode::Pwm1, "10%");
        t4.channels[0].preload = false;
        t4.channels[1] = TimChannel(ChannelMode::Pwm2, "10%");
        c.push_back({"tim4_down", 3, true, t4, 8});
        // TIM1 on the value line: its update vector is shared with TIM16.
        TimSettings v1;
        v1.psc = 23, v1.arr = 999, v1.updateInterrupt = true;
        v1.channels[0] = TimChannel(ChannelMode::Pwm1, "50%");
        v1.channels[0].complementary = true;
        v1.deadTimeNs = "2000";
        v1.ckd = 1;
        c.push_back({"tim1_f100", 0, false, v1, 24});
        // TIM2 giving one pulse.
        TimSettings p2;
        p2.psc = 0, p2.arr = 999, p2.onePulse = true;
        p2.channels[0] = TimChannel(ChannelMode::Pwm2, "600");
        c.push_back({"tim2_one_pulse", 1, true, p2, 8});
        return c;
    }();
    return cases;
}

inline core::CodeContext TimContextOf(const TimCase &c)
{
    core::CodeContext context;
    context.line = c.f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
    ToolsClock::Frequencies &f = c.f103 ? context.clocks.f103 : context.clocks.f100;
    f.sysClk = f.hclk = f.pclk1 = f.pclk2 = c.timerMHz;
    return context;
}

inline core::CodeUnits TimCodeOf(const TimCase &c)
{
    return tim::TimCode(c.timer, c.settings, TimContextOf(c));
}

}  // namespace chipcases
