// The timers' module: clock, solver, duty and compare value, capture range, dead time, pins,
// vectors, and the set-up code compared whole.
#include "tim/Tim.h"
#include "tim/TimView.h"

#include "core/Numbers.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace tim;
using Lines = std::vector<std::string>;

namespace {

// Whole texts compared line by line, so a failure names the first line that differs.
::testing::AssertionResult SameLines(const Lines &expected, const Lines &actual)
{
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    if (i == expected.size() && i == actual.size()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult f = ::testing::AssertionFailure();
    f << "first difference at line " << i + 1 << "\n  expected: [" << (i < expected.size() ? expected[i] : "<end>")
      << "]\n  actual:   [" << (i < actual.size() ? actual[i] : "<end>") << "]\nwhole actual text:\n";
    for (const std::string &line : actual) f << line << "\n";
    return f;
}

core::CodeContext contextAt(bool f103, long double hclk, long double pclk1, long double pclk2,
                            const std::string &separator = ".")
{
    core::CodeContext c;
    c.line = f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
    ToolsClock::Frequencies &f = f103 ? c.clocks.f103 : c.clocks.f100;
    f.sysClk = f.hclk = hclk;
    f.pclk1 = pclk1;
    f.pclk2 = pclk2;
    c.clocks.line = c.line;
    c.separator = separator;
    return c;
}

}  // namespace

// TIMCLK is PCLK, doubled where the APB prescaler is not 1; the prescaler is read off the
// clocks (PCLK = HCLK / prescaler) or taken from the clock tab's settings.
TEST(TimClock, PclkDoubledWhereTheApbPrescalerIsNotOne)
{
    EXPECT_EQ(TimerClockMHz(36, 2), 72);
    EXPECT_EQ(TimerClockMHz(72, 1), 72);
    EXPECT_EQ(TimerClockMHz(4.5L, 16), 9);
    ToolsClock::Frequencies f;
    f.hclk = 72, f.pclk1 = 36, f.pclk2 = 72;
    EXPECT_EQ(ApbDivisorOf(f, 0), 1);
    EXPECT_EQ(ApbDivisorOf(f, 1), 2);
    EXPECT_EQ(TimerClockOf(f, 0).mhz, 72);
    EXPECT_EQ(TimerClockOf(f, 3).mhz, 72);
    f.hclk = 8.0L / 3, f.pclk1 = f.hclk / 16, f.pclk2 = f.hclk / 4;
    EXPECT_EQ(ApbDivisorOf(f, 2), 16);
    EXPECT_EQ(TimerClockOf(f, 0).mhz, 2 * f.pclk2);
    ToolsClock::ClockSettings settings;
    settings.line = ToolsClock::DeviceLine::F103;
    settings.f103.apb1 = 1;  // "делить на 2"
    settings.f100.apb2 = 2;
    EXPECT_EQ(ApbDivisorOf(settings, 1), 2);
    EXPECT_EQ(ApbDivisorOf(settings, 0), 1);
    settings.line = ToolsClock::DeviceLine::F100;
    EXPECT_EQ(ApbDivisorOf(settings, 0), 4);
}

// Counting up or down a period is ARR + 1 ticks, centre-aligned 2 x ARR with two update
// events; TIM1's repetition counter lets every RCR+1-th through.
TEST(TimTimeBase, FrequencyAndUpdateRate)
{
    EXPECT_EQ(CounterFrequency(72e6L, CounterMode::Up, 71, 999), 1000);
    EXPECT_EQ(CounterFrequency(72e6L, CounterMode::Down, 71, 999), 1000);
    EXPECT_EQ(CounterFrequency(72e6L, CounterMode::Center1, 0, 1800), 20000);
    EXPECT_EQ(UpdateRate(72e6L, CounterMode::Up, 71, 999, 0), 1000);
    EXPECT_EQ(UpdateRate(72e6L, CounterMode::Center3, 0, 1800, 0), 40000);
    EXPECT_EQ(UpdateRate(72e6L, CounterMode::Up, 71, 999, 4), 200);
    EXPECT_EQ(UpdateRate(72e6L, CounterMode::Center2, 0, 1800, 1), 20000);
}

// The targets the field takes, with either decimal separator, and those it refuses.
TEST(TimSolver, ReadsFrequenciesAndPeriods)
{
    struct Case {
        const char *text;
        bool period;
        long double value;
    };
    const Case good[] = {
        {"1kHz", false, 1000},  {"50 Hz", false, 50},   {"20MHz", false, 20e6L}, {"0,5Hz", false, 0.5L},
        {"0.5Hz", false, 0.5L}, {" 7 ", false, 7},      {"1ms", true, 1e-3L},    {"250us", true, 250e-6L},
        {"1,5 s", true, 1.5L},  {"100мкс", true, 1e-4L}, {"2кГц", false, 2000},
    };
    for (const Case &c : good) {
        SCOPED_TRACE(c.text);
        const Target t = ParseTarget(c.text);
        EXPECT_EQ(t.period, c.period);
        EXPECT_NEAR(double(t.value), double(c.value), double(c.value) * 1e-15);
    }
    for (const char *bad : {"", "Hz", "abc", "-1kHz", "0Hz", "0ms", "1,5.2Hz", "1 parsec", "1e400Hz", "1..2Hz"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseTarget(bad), Numbers::ConversionError);
    }
}

// The targets of the table: the most exact PSC and ARR, the larger ARR among equals; what is
// reached and its error; and a refusal beyond either end.
TEST(TimSolver, ReachesTheTargetsMostExactlyPreferringTheLargerArr)
{
    struct Case {
        const char *target;
        long double timerMHz;
        CounterMode mode;
        int psc, arr;
        const char *reached, *error;
    };
    const Case cases[] = {
        {"1kHz", 72, CounterMode::Up, 1, 35999, "1kHz", "0 %"},
        {"50 Hz", 72, CounterMode::Up, 23, 59999, "50Hz", "0 %"},
        {"1Hz", 72, CounterMode::Up, 1124, 63999, "1Hz", "0 %"},
        {"20kHz", 24, CounterMode::Up, 0, 1199, "20kHz", "0 %"},  // STM32F100xx at 24 MHz
        {"0,5Hz", 8, CounterMode::Up, 249, 63999, "0.5Hz", "0 %"},
        {"1ms", 72, CounterMode::Up, 1, 35999, "1kHz", "0 %"},
        {"250us", 8, CounterMode::Up, 0, 1999, "4kHz", "0 %"},
        {"7kHz", 8, CounterMode::Up, 0, 1142, "", ""},  // see below
        {"20kHz", 72, CounterMode::Center1, 0, 1800, "20kHz", "0 %"},
        {"36MHz", 72, CounterMode::Up, 0, 1, "36MHz", "0 %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.target) + " at " + Numbers::FormatGeneral(c.timerMHz, ".") + " MHz");
        const Solution s = Solve(ParseTarget(c.target), c.timerMHz * 1e6L, c.mode, ".");
        ASSERT_TRUE(s.found) << s.message;
        EXPECT_EQ(s.psc, c.psc);
        EXPECT_EQ(s.arr, c.arr);
        if (*c.error) {
            EXPECT_EQ(FrequencyCaption(s.reachedHz, "."), c.reached);
            EXPECT_EQ(PercentCaption(s.errorPercent, "."), c.error);
        }
    }
    // 8 MHz / 7 kHz = 1142.857...: 1143 ticks, -0.0125 %, and of its factorings the one with
    // the larger ARR.
    const Solution inexact = Solve(ParseTarget("7kHz"), 8e6L, CounterMode::Up, ",");
    EXPECT_EQ(FrequencyCaption(inexact.reachedHz, ","), "6,999125109kHz");
    EXPECT_EQ(PercentCaption(inexact.errorPercent, ","), "-0,0124984 %");

    const Solution low = Solve(ParseTarget("0.001Hz"), 72e6L, CounterMode::Up, ".");
    EXPECT_FALSE(low.found);
    EXPECT_EQ(low.refusal, Solution::Refusal::Under);
    EXPECT_EQ(low.message, "Частота 0.001Hz ниже наименьшей: 72MHz / (65536 x 65536) = 0.01676380634Hz");
    const Solution high = Solve(ParseTarget("40MHz"), 72e6L, CounterMode::Up, ".");
    EXPECT_FALSE(high.found);
    EXPECT_EQ(high.refusal, Solution::Refusal::Over);
    EXPECT_EQ(high.message, "Частота 40MHz выше наибольшей: 72MHz / 2 = 36MHz (PSC = 0, ARR = 1)");
    const Solution longest = Solve(ParseTarget("2000s"), 8e6L, CounterMode::Center3, ".");
    EXPECT_EQ(longest.message,
              "Период 2000s длиннее наибольшего: (65536 x 2 x 65535) / 8MHz = 1073.72544s");
    EXPECT_EQ(SolveCaption(low, ParseTarget("0.001Hz"), "."), "Нельзя: ниже 0.01676Hz");
    EXPECT_EQ(SolveCaption(longest, ParseTarget("2000s"), "."), "Нельзя: длиннее 1074s");
}

// A duty in per cent becomes the compare value that gives it in the channel's mode and
// counting, 100 % in PWM mode 1 counting up being ARR + 1; a compare value stays itself; more
// than 100 % and what is not a number are refused.
TEST(TimChannels, DutyAndCompareValue)
{
    struct Case {
        ChannelMode mode;
        CounterMode counter;
        int arr;
        const char *duty;
        int ccr;
        long double reached;
    };
    const Case cases[] = {
        {ChannelMode::Pwm1, CounterMode::Up, 999, "25%", 250, 0.25L},
        {ChannelMode::Pwm1, CounterMode::Up, 999, "100 %", 1000, 1},
        {ChannelMode::Pwm1, CounterMode::Up, 999, "0%", 0, 0},
        {ChannelMode::Pwm2, CounterMode::Up, 999, "25%", 750, 0.25L},
        {ChannelMode::Pwm1, CounterMode::Down, 999, "10%", 99, 0.1L},
        {ChannelMode::Pwm2, CounterMode::Down, 999, "10%", 899, 0.1L},
        {ChannelMode::Pwm1, CounterMode::Center1, 500, "40%", 200, 0.4L},
        {ChannelMode::Pwm1, CounterMode::Center3, 500, "100%", 500, 1},
        {ChannelMode::Pwm2, CounterMode::Center2, 500, "75,5%", 122, 378.0L / 500},
        {ChannelMode::Pwm1, CounterMode::Up, 2, "33%", 1, 1.0L / 3},
        {ChannelMode::Pwm1, CounterMode::Up, 999, "250", 250, 0.25L},
        {ChannelMode::Pwm1, CounterMode::Up, 999, "5000", 5000, 1},
        {ChannelMode::Toggle, CounterMode::Up, 999, "50%", 500, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.duty) + " of ARR " + std::to_string(c.arr));
        const int ccr = CompareValue(ParseDuty(c.duty, "."), c.mode, c.counter, c.arr);
        EXPECT_EQ(ccr, c.ccr);
        if (c.reached >= 0) EXPECT_NEAR(double(DutyOf(ccr, c.mode, c.counter, c.arr)), double(c.reached), 1e-15);
    }
    for (const char *bad : {"120%", "100.5%", "-5", "-5%", "1.5", "70000", "abc", "%", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseDuty(bad, "."), Numbers::ConversionError);
    }
}

// A capture measures from one counter period between two captures up to one tick, no faster
// than its input filter lets edges through.
TEST(TimChannels, CaptureRange)
{
    const CaptureRange plain = CaptureRangeOf(72e6L, 71, 65535, 0, 0, 0);
    EXPECT_EQ(FrequencyCaption(plain.lowestHz, "."), "15.25878906Hz");
    EXPECT_EQ(FrequencyCaption(plain.highestHz, "."), "1MHz");
    const CaptureRange everyEighth = CaptureRangeOf(72e6L, 71, 65535, 3, 0, 0);
    EXPECT_EQ(FrequencyCaption(everyEighth.highestHz, "."), "8MHz");
    const CaptureRange fast = CaptureRangeOf(72e6L, 0, 999, 0, 0, 0);
    EXPECT_EQ(FrequencyCaption(fast.highestHz, "."), "36MHz");  // sampled at fDTS = TIMCLK
    const CaptureRange filtered = CaptureRangeOf(72e6L, 0, 999, 0, 15, 2);  // fDTS/4/32, N = 8
    EXPECT_EQ(FrequencyCaption(filtered.highestHz, "."), "35.15625kHz");
    EXPECT_EQ(FilterItems().size(), 16u);
    EXPECT_EQ(FilterItems()[0], "нет");
    EXPECT_EQ(FilterItems()[3], "3: fCK N=8");
    EXPECT_EQ(FilterItems()[15], "15: fDTS/32 N=8");
}

// DTG's four encodings at their ends, and the dead times of the table at 72 MHz: the nearest
// reachable time with the smallest CKD that reaches it, and a time beyond reach.
TEST(TimDeadTime, NearestTimeWithTheSmallestClockDivision)
{
    const std::pair<int, int> units[] = {{0x00, 0},   {0x7F, 127}, {0x80, 128}, {0xBF, 254},
                                         {0xC0, 256}, {0xDF, 504}, {0xE0, 512}, {0xFF, 1008}};
    for (const auto &[dtg, tdts] : units) EXPECT_EQ(DeadTimeUnits(dtg), tdts) << dtg;
    struct Case {
        long double ns;
        int dtg, ckd;
        const char *reached;
    };
    const Case cases[] = {
        {100, 0x07, 0, "97.22222222ns"},
        {500, 0x24, 0, "500ns"},
        {2000, 0x88, 0, "2us"},
        {10000, 0xED, 0, "10us"},
        {20000, 0xED, 1, "20us"},   // 1440 tCK_INT: beyond CKD = 00, (32 + 13) x 16 x 2
        {50000, 0xF8, 2, "49.77777778us"},  // 3600 tCK_INT: 896 x 4 is the nearest
        {0, 0x00, 0, "0s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Numbers::FormatGeneral(c.ns, "."));
        const DeadTime d = EncodeDeadTime(c.ns, 72e6L, ".");
        EXPECT_TRUE(d.reachable);
        EXPECT_EQ(d.dtg, c.dtg);
        EXPECT_EQ(d.ckd, c.ckd);
        EXPECT_EQ(PeriodCaption(d.reachedNs * 1e-9L, "."), c.reached);
    }
    const DeadTime beyond = EncodeDeadTime(60000, 72e6L, ",");
    EXPECT_FALSE(beyond.reachable);
    EXPECT_EQ(beyond.dtg, 0xFF);
    EXPECT_EQ(beyond.ckd, 2);
    EXPECT_EQ(beyond.message, "Мертвое время 60us недостижимо: не более 56us (DTG = 0xFF, CKD = 10) при TIMCLK 72MHz");
    // At a CKD given: the nearest there.
    const DeadTime at = EncodeDeadTimeAt(500, 72e6L, 2, ".");
    EXPECT_EQ(at.dtg, 9);
    EXPECT_TRUE(at.reachable);
    EXPECT_FALSE(EncodeDeadTimeAt(20000, 72e6L, 0, ".").reachable);
    EXPECT_EQ(ParseDeadTimeNs(" 250 "), 250);
    EXPECT_EQ(ParseDeadTimeNs("12,5ns"), 12.5L);
    for (const char *bad : {"", "-5", "abc", "5us"}) EXPECT_THROW(ParseDeadTimeNs(bad), Numbers::ConversionError) << bad;
}

// The pins of each remap LQFP48 has, and which of them JTAG holds.
TEST(TimPins, RemapsAndThePinsTheChannelsUse)
{
    EXPECT_EQ(RemapsOf(0).size(), 2u);
    EXPECT_EQ(RemapsOf(1).size(), 4u);
    EXPECT_EQ(RemapsOf(2).size(), 2u);
    EXPECT_EQ(RemapsOf(3).size(), 1u);
    TimSettings s;
    for (ChannelSettings &c : s.channels) c.mode = ChannelMode::Pwm1;
    s.channels[0].complementary = s.channels[2].complementary = true;
    s.breakInput = true;
    auto pins = [](int timer, const TimSettings &t) {
        std::string list;
        for (const PinUse &u : PinUses(timer, t)) list += u.pin + (u.output ? "+" : "-") + u.signal + " ";
        return list;
    };
    EXPECT_EQ(pins(0, s), "PA8+TIM1_CH1 PA9+TIM1_CH2 PA10+TIM1_CH3 PA11+TIM1_CH4 PB13+TIM1_CH1N "
                          "PB15+TIM1_CH3N PB12-TIM1_BKIN ");
    s.remap = 1;
    EXPECT_EQ(pins(0, s), "PA8+TIM1_CH1 PA9+TIM1_CH2 PA10+TIM1_CH3 PA11+TIM1_CH4 PA7+TIM1_CH1N "
                          "PB1+TIM1_CH3N PA6-TIM1_BKIN ");
    EXPECT_FALSE(NeedsJtagOff(0, s));
    const std::pair<int, const char *> remaps[] = {{0, "PA0 PA1 PA2 PA3"}, {1, "PA15 PB3 PA2 PA3"},
                                                   {2, "PA0 PA1 PB10 PB11"}, {3, "PA15 PB3 PB10 PB11"}};
    for (const auto &[remap, expected] : remaps) {
        s.remap = remap;
        std::string list;
        for (const PinUse &u : PinUses(1, s)) list += (list.empty() ? "" : " ") + u.pin;
        EXPECT_EQ(list, expected);
        EXPECT_EQ(NeedsJtagOff(1, s), remap == 1 || remap == 3);
    }
    s.remap = 1;
    EXPECT_EQ(pins(2, s), "PB4+TIM3_CH1 PB5+TIM3_CH2 PB0+TIM3_CH3 PB1+TIM3_CH4 ");
    EXPECT_TRUE(NeedsJtagOff(2, s));
    s.remap = 0;
    EXPECT_EQ(pins(3, s), "PB6+TIM4_CH1 PB7+TIM4_CH2 PB8+TIM4_CH3 PB9+TIM4_CH4 ");
    // A capture of the neighbour's input reads that pin; the encoder takes channels 1 and 2.
    TimSettings capture;
    capture.channels[1].mode = ChannelMode::CaptureNeighbour;
    capture.channels[3].mode = ChannelMode::CaptureOwn;
    EXPECT_EQ(pins(2, capture), "PA6-TIM3_CH1 PB1-TIM3_CH4 ");
    capture.encoder = Encoder::Mode3;
    EXPECT_EQ(pins(2, capture), "PA6-TIM3_CH1 PA7-TIM3_CH2 PB1-TIM3_CH4 ");
}

// Each vector a timer's interrupts use is named as the chosen line's vector table names it,
// and no name of the other line's table alone appears.
TEST(TimVectors, HandlersAreTheLinesOwnVectors)
{
    const std::set<std::string> f103 = {"TIM1_BRK_IRQHandler", "TIM1_UP_IRQHandler", "TIM1_TRG_COM_IRQHandler",
                                        "TIM1_CC_IRQHandler", "TIM2_IRQHandler", "TIM3_IRQHandler",
                                        "TIM4_IRQHandler"};
    const std::set<std::string> f100 = {"TIM1_BRK_TIM15_IRQHandler", "TIM1_UP_TIM16_IRQHandler",
                                        "TIM1_TRG_COM_TIM17_IRQHandler", "TIM1_CC_IRQHandler",
                                        "TIM2_IRQHandler", "TIM3_IRQHandler", "TIM4_IRQHandler"};
    TimSettings s;
    s.updateInterrupt = true;
    for (ChannelSettings &c : s.channels) c.mode = ChannelMode::Pwm1, c.interrupt = true;
    for (const bool onF103 : {false, true}) {
        const ToolsClock::DeviceLine line = onF103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
        const core::CodeContext context = contextAt(onF103, 8, 8, 8);
        for (int timer = 0; timer < kTimers; ++timer) {
            SCOPED_TRACE(TimerName(timer) + (onF103 ? " STM32F103xx" : " STM32F100xx"));
            const std::vector<Vector> vectors = VectorsOf(timer, s, line);
            EXPECT_EQ(vectors.size(), timer == 0 ? 2u : 1u);
            std::vector<std::string> handlers;
            for (const core::CodeUnit &u : TimCode(timer, s, context).units)
                if (u.kind == core::CodeUnit::Kind::Handler) handlers.push_back(u.name);
            ASSERT_EQ(handlers.size(), vectors.size());
            for (std::size_t k = 0; k < handlers.size(); ++k) {
                EXPECT_EQ(handlers[k], vectors[k].handler);
                EXPECT_EQ((onF103 ? f103 : f100).count(handlers[k]), 1u) << handlers[k];
                EXPECT_EQ(vectors[k].irq, handlers[k].substr(0, handlers[k].size() - 10) + "IRQn");
            }
        }
    }
    // No interrupt, no handler; channel interrupts of channels switched off ask for none.
    TimSettings quiet;
    quiet.channels[2].interrupt = true;
    EXPECT_TRUE(VectorsOf(1, quiet, ToolsClock::DeviceLine::F103).empty());
}

namespace {

const Lines kTim2Pwm = {
    "//********************************************************************************",
    "//Function: инициализация таймера TIM2                                          //",
    "//          счет вверх: 1kHz (период 1ms) при TIMCLK 72MHz                      //",
    "//********************************************************************************",
    "void TIM2_Init(void)",
    "{",
    "  //включить тактирование",
    "  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                 //порт GPIOA",
    "  RCC->APB1ENR |= RCC_APB1ENR_TIM2EN;                 //таймер TIM2",
    "  //выводы: PA0 - TIM2_CH1",
    "  GPIOA->CRL &= ~(GPIO_CRL_MODE0 | GPIO_CRL_CNF0);    //PA0: предочистка MODE и CNF",
    "  GPIOA->CRL |=   GPIO_CRL_MODE0 | GPIO_CRL_CNF0_1;   //двухтактный выход с альтернативной ф-ей, 50MHz",
    "  //остановить таймер, запретить его прерывания, выключить каналы, сбросить флаги",
    "  TIM2->CR1    = 0;                                   //счетчик остановлен",
    "  TIM2->DIER   = 0;                                   //прерывания запрещены",
    "  TIM2->CCER   = 0;                                   //каналы выключены: CCxS можно записать",
    "  TIM2->SR     = 0;                                   //старые флаги сброшены",
    "  //счетчик: 72MHz / 72 = 1MHz, период 1000 тактов: 1kHz",
    "  TIM2->PSC    = 71;                                  //предделитель: 1MHz на счетчик",
    "  TIM2->ARR    = 999;                                 //период: 1000 тактов счетчика",
    "  TIM2->CR1    = TIM_CR1_ARPE;                        //ARR берется по событию обновления",
    "  //канал 1: ШИМ, режим 1",
    "  TIM2->CCMR1  = TIM_CCMR1_OC1M_2 | TIM_CCMR1_OC1M_1  //OC1M = 110",
    "               | TIM_CCMR1_OC1PE;                     //CCR1 берется по событию обновления",
    "  TIM2->CCR1   = 250;                                 //скважность 25 %",
    "  TIM2->CCER   = TIM_CCER_CC1E;                       //канал 1: выход OC1, активный уровень высокий",
    "  TIM2->EGR    = TIM_EGR_UG;                          //событие обновления: загрузить PSC, ARR, CCR",
    "  TIM2->SR     = ~TIM_SR_UIF;                         //сбросить флаг обновления, поставленный UG",
    "  TIM2->DIER   = TIM_DIER_UIE;                        //прерывание по событию обновления",
    "  NVIC_EnableIRQ(TIM2_IRQn);                          //разрешить TIM2_IRQHandler в NVIC",
    "  TIM2->CR1   |= TIM_CR1_CEN;                         //запустить счетчик",
    "}",
    "",
    "//********************************************************************************",
    "//Function: обработчик прерывания TIM2                                          //",
    "//********************************************************************************",
    "void TIM2_IRQHandler(void)",
    "{",
    "  //событие обновления",
    "  if(TIM2->SR & TIM_SR_UIF)",
    "  {",
    "    TIM2->SR = ~TIM_SR_UIF;                           //сбросить флаг",
    "    //выполнить действия",
    "  }",
    "}",
};

const Lines kTim1Value = {
    "//********************************************************************************",
    "//Function: инициализация таймера TIM1                                          //",
    "//          счет вверх-вниз: 10.0083kHz (период 99.9167us) при TIMCLK 24MHz     //",
    "//********************************************************************************",
    "void TIM1_Init(void)",
    "{",
    "  //включить тактирование",
    "  RCC->APB2ENR |= RCC_APB2ENR_IOPAEN;                 //порт GPIOA",
    "  RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                 //порт GPIOB",
    "  RCC->APB2ENR |= RCC_APB2ENR_TIM1EN;                 //таймер TIM1",
    "  //выводы: PA8 - TIM1_CH1, PA11 - TIM1_CH4, PB13 - TIM1_CH1N, PB12 - TIM1_BKIN",
    "  GPIOA->CRH &= ~(GPIO_CRH_MODE8 | GPIO_CRH_CNF8);    //PA8: предочистка MODE и CNF",
    "  GPIOA->CRH |=   GPIO_CRH_MODE8 | GPIO_CRH_CNF8_1;   //двухтактный выход с альтернативной ф-ей, 50MHz",
    "  GPIOA->CRH &= ~(GPIO_CRH_MODE11 | GPIO_CRH_CNF11);  //PA11: предочистка MODE и CNF",
    "  GPIOA->CRH |=   GPIO_CRH_MODE11 | GPIO_CRH_CNF11_1; //двухтактный выход с альтернативной ф-ей, 50MHz",
    "  GPIOB->CRH &= ~(GPIO_CRH_MODE13 | GPIO_CRH_CNF13);  //PB13: предочистка MODE и CNF",
    "  GPIOB->CRH |=   GPIO_CRH_MODE13 | GPIO_CRH_CNF13_1; //двухтактный выход с альтернативной ф-ей, 50MHz",
    "  GPIOB->CRH &= ~(GPIO_CRH_MODE12 | GPIO_CRH_CNF12);  //PB12: предочистка MODE и CNF",
    "  GPIOB->CRH |=   GPIO_CRH_CNF12_0;                   //вход, третье состояние",
    "  //остановить таймер, запретить его прерывания, выключить каналы, сбросить флаги",
    "  TIM1->CR1    = 0;                                   //счетчик остановлен",
    "  TIM1->DIER   = 0;                                   //прерывания запрещены",
    "  TIM1->CCER   = 0;                                   //каналы выключены: CCxS можно записать",
    "  TIM1->SR     = 0;                                   //старые флаги сброшены",
    "  //счетчик: 24MHz / 1 = 24MHz, период 2398 тактов: 10.00834028kHz",
    "  TIM1->PSC    = 0;                                   //предделитель: 24MHz на счетчик",
    "  TIM1->ARR    = 1199;                                //счет 0..1199..0: 2398 тактов",
    "  TIM1->RCR    = 1;                                   //событие обновления раз в 2 полупериода",
    "  TIM1->CR1    = TIM_CR1_CMS_1                        //счет вверх-вниз, флаги сравнения при счете вверх",
    "               | TIM_CR1_ARPE;                        //ARR берется по событию обновления",
    "  //канал 1: ШИМ, режим 1",
    "  TIM1->CCMR1  = TIM_CCMR1_OC1M_2 | TIM_CCMR1_OC1M_1  //OC1M = 110",
    "               | TIM_CCMR1_OC1PE;                     //CCR1 берется по событию обновления",
    "  //канал 4: сравнение, при совпадении выход переключается",
    "  TIM1->CCMR2  = TIM_CCMR2_OC4M_1 | TIM_CCMR2_OC4M_0  //OC4M = 011",
    "               | TIM_CCMR2_OC4PE;                     //CCR4 берется по событию обновления",
    "  TIM1->CCR1   = 600;                                 //скважность 50.0417 %",
    "  TIM1->CCR4   = 600;                                 //совпадение при CNT = 600",
    "  TIM1->CCER   = TIM_CCER_CC1E | TIM_CCER_CC1P | TIM_CCER_CC1NE | TIM_CCER_CC1NP //канал 1: выходы OC1 и OC1N, активный уровень низкий",
    "               | TIM_CCER_CC4E;                       //канал 4: выход OC4, активный уровень высокий",
    "  TIM1->BDTR   = TIM_BDTR_MOE                         //выходы таймера включены (MOE)",
    "               | TIM_BDTR_AOE                         //MOE включится по обновлению после торможения",
    "               | TIM_BDTR_BKE                         //вход торможения BKIN включен",
    "               | TIM_BDTR_BKP                         //активный уровень BKIN высокий",
    "               | 0x18;                                //мертвое время 1us (DTG = 0x18)",
    "  TIM1->EGR    = TIM_EGR_UG;                          //событие обновления: загрузить PSC, ARR, CCR",
    "  TIM1->SR     = ~TIM_SR_UIF;                         //сбросить флаг обновления, поставленный UG",
    "  TIM1->DIER   = TIM_DIER_UIE                         //прерывание по событию обновления",
    "               | TIM_DIER_CC4IE;                      //прерывание канала 4",
    "  NVIC_EnableIRQ(TIM1_UP_TIM16_IRQn);                 //разрешить TIM1_UP_TIM16_IRQHandler в NVIC",
    "  NVIC_EnableIRQ(TIM1_CC_IRQn);                       //разрешить TIM1_CC_IRQHandler в NVIC",
    "  TIM1->CR1   |= TIM_CR1_CEN;                         //запустить счетчик",
    "}",
    "",
    "//********************************************************************************",
    "//Function: обработчик прерывания TIM1: событие обновления                      //",
    "//********************************************************************************",
    "void TIM1_UP_TIM16_IRQHandler(void)",
    "{",
    "  //событие обновления",
    "  if(TIM1->SR & TIM_SR_UIF)",
    "  {",
    "    TIM1->SR = ~TIM_SR_UIF;                           //сбросить флаг",
    "    //выполнить действия",
    "  }",
    "}",
    "",
    "//********************************************************************************",
    "//Function: обработчик прерывания TIM1: захват/сравнение                        //",
    "//********************************************************************************",
    "void TIM1_CC_IRQHandler(void)",
    "{",
    "  //канал 4: счетчик совпал с CCR4",
    "  if(TIM1->SR & TIM_SR_CC4IF)",
    "  {",
    "    TIM1->SR = ~TIM_SR_CC4IF;                         //сбросить флаг",
    "    //выполнить действия",
    "  }",
    "}",
};

const Lines kTim3Capture = {
    "//********************************************************************************",
    "//Function: инициализация таймера TIM3                                          //",
    "//          счет вверх: 15.2588Hz (период 65.536ms) при TIMCLK 72MHz            //",
    "//********************************************************************************",
    "void TIM3_Init(void)",
    "{",
    "  //включить тактирование",
    "  RCC->APB2ENR |= RCC_APB2ENR_IOPBEN;                 //порт GPIOB",
    "  RCC->APB2ENR |= RCC_APB2ENR_AFIOEN;                 //AFIO: ремап выводов",
    "  RCC->APB1ENR |= RCC_APB1ENR_TIM3EN;                 //таймер TIM3",
    "  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_TIM3_REMAP)) //SWJ_CFG не читается: поле пишется целиком",
    "             | AFIO_MAPR_TIM3_REMAP_PARTIALREMAP      //частичный ремап: CH1 PB4, CH2 PB5, CH3 PB0, CH4 PB1",
    "             | AFIO_MAPR_SWJ_CFG_JTAGDISABLE;         //только SWD: PA15, PB3, PB4 свободны",
    "  //выводы: PB4 - TIM3_CH1",
    "  GPIOB->CRL &= ~(GPIO_CRL_MODE4 | GPIO_CRL_CNF4);    //PB4: предочистка MODE и CNF",
    "  GPIOB->CRL |=   GPIO_CRL_CNF4_0;                    //вход, третье состояние",
    "  //остановить таймер, запретить его прерывания, выключить каналы, сбросить флаги",
    "  TIM3->CR1    = 0;                                   //счетчик остановлен",
    "  TIM3->DIER   = 0;                                   //прерывания запрещены",
    "  TIM3->CCER   = 0;                                   //каналы выключены: CCxS можно записать",
    "  TIM3->SR     = 0;                                   //старые флаги сброшены",
    "  //счетчик: 72MHz / 72 = 1MHz, период 65536 тактов: 15.25878906Hz",
    "  TIM3->PSC    = 71;                                  //предделитель: 1MHz на счетчик",
    "  TIM3->ARR    = 65535;                               //период: 65536 тактов счетчика",
    "  TIM3->CR1    = TIM_CR1_ARPE;                        //ARR берется по событию обновления",
    "  //канал 1: захват с входа TI1 по фронту",
    "  //канал 2: захват с входа TI1 по спаду",
    "  TIM3->CCMR1  = TIM_CCMR1_CC1S_0                     //CC1S = 01: вход TI1",
    "               | TIM_CCMR1_CC2S_1                     //CC2S = 10: вход TI1",
    "               | TIM_CCMR1_IC2PSC_0                   //захват каждого 2-го фронта",
    "               | TIM_CCMR1_IC2F_1 | TIM_CCMR1_IC2F_0; //фильтр IC2F = 0011: fCK N=8",
    "  TIM3->CCER   = TIM_CCER_CC1E                        //канал 1: захват включен, по фронту",
    "               | TIM_CCER_CC2E | TIM_CCER_CC2P;       //канал 2: захват включен, по спаду",
    "  TIM3->EGR    = TIM_EGR_UG;                          //событие обновления: загрузить PSC, ARR, CCR",
    "  TIM3->SR     = ~TIM_SR_UIF;                         //сбросить флаг обновления, поставленный UG",
    "  TIM3->DIER   = TIM_DIER_CC1IE;                      //прерывание канала 1",
    "  NVIC_EnableIRQ(TIM3_IRQn);                          //разрешить TIM3_IRQHandler в NVIC",
    "  TIM3->CR1   |= TIM_CR1_CEN;                         //запустить счетчик",
    "}",
    "",
    "//********************************************************************************",
    "//Function: обработчик прерывания TIM3                                          //",
    "//********************************************************************************",
    "void TIM3_IRQHandler(void)",
    "{",
    "  //канал 1: захват",
    "  if(TIM3->SR & TIM_SR_CC1IF)",
    "  {",
    "    TIM3->SR = ~TIM_SR_CC1IF;                         //сбросить флаг",
    "    //значение счетчика в момент захвата - в TIM3->CCR1",
    "  }",
    "}",
};

}  // namespace

// The set-up and its handlers as the pane shows them: TIM2's PWM with its update interrupt
// on STM32F103xx; TIM1 centre-aligned on the value line with a complementary low-active
// output, dead time, break and a toggling compare; TIM3 capturing on partially remapped pins
// (PB4, JTAG's NJTRST: JTAG switched off).
TEST(TimCode, WholePaneOfRepresentativeSettings)
{
    TimSettings pwm;
    pwm.updateInterrupt = true;
    pwm.psc = 71, pwm.arr = 999;
    pwm.channels[0].mode = ChannelMode::Pwm1;
    pwm.channels[0].duty = "25%";
    EXPECT_TRUE(SameLines(kTim2Pwm, TimCode(1, pwm, contextAt(true, 72, 36, 72)).pane()));

    TimSettings value;
    value.psc = 0, value.arr = 1199, value.updateInterrupt = true, value.repetition = 1;
    value.counter = CounterMode::Center2;
    value.channels[0].mode = ChannelMode::Pwm1;
    value.channels[0].complementary = true;
    value.channels[0].level = Level::Low;
    value.channels[3].mode = ChannelMode::Toggle;
    value.channels[3].duty = "600";
    value.channels[3].interrupt = true;
    value.deadTimeNs = "1000";
    value.breakInput = true, value.breakLevel = Level::High, value.autoOutput = true;
    EXPECT_TRUE(SameLines(kTim1Value, TimCode(0, value, contextAt(false, 24, 24, 24)).pane()));

    TimSettings capture;
    capture.psc = 71, capture.arr = 65535, capture.remap = 1;
    capture.channels[0].mode = ChannelMode::CaptureOwn;
    capture.channels[0].interrupt = true;
    capture.channels[1].mode = ChannelMode::CaptureNeighbour;
    capture.channels[1].edge = Edge::Falling, capture.channels[1].icPrescaler = 1, capture.channels[1].filter = 3;
    EXPECT_TRUE(SameLines(kTim3Capture, TimCode(2, capture, contextAt(true, 72, 36, 72)).pane()));

    // The remap's store writes SWJ_CFG whole with the board's debug port, JTAG off at least
    // where the remap takes PB4 (NJTRST); the unit names its store and its remap.
    for (const auto &[port, swj] : {std::pair{gpio::DebugPort::SwdJtag, "| AFIO_MAPR_SWJ_CFG_JTAGDISABLE;"},
                                    std::pair{gpio::DebugPort::SwdOnly, "| AFIO_MAPR_SWJ_CFG_JTAGDISABLE;"},
                                    std::pair{gpio::DebugPort::Off, "| AFIO_MAPR_SWJ_CFG_DISABLE;"}}) {
        core::CodeContext context = contextAt(true, 72, 36, 72);
        context.debugPort = port;
        const core::CodeUnit init = TimCode(2, capture, context).units.front();
        ASSERT_EQ(init.remaps.size(), 1u);
        EXPECT_EQ(init.remaps[0].field, "AFIO_MAPR_TIM3_REMAP");
        ASSERT_EQ(init.maprEnd - init.maprBegin, 3u);
        EXPECT_EQ(init.lines[init.maprEnd - 1].find(swj), 13u) << init.lines[init.maprEnd - 1];
        EXPECT_EQ(init.lines[init.maprBegin].find("  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_TIM3_REMAP))"), 0u);
    }
}

// The units: TIMx_Init a set-up function with its prototype, a blank between, each handler
// named as its vector with its body inside its braces.
TEST(TimCode, UnitsOfTheSetUpAndTheHandlers)
{
    TimSettings s;
    s.updateInterrupt = true;
    s.channels[1].mode = ChannelMode::CaptureOwn;
    s.channels[1].interrupt = true;
    const core::CodeUnits code = TimCode(0, s, contextAt(true, 72, 36, 72));
    ASSERT_EQ(code.units.size(), 5u);
    const core::CodeUnit &init = code.units[0];
    EXPECT_EQ(init.kind, core::CodeUnit::Kind::Function);
    EXPECT_EQ(init.name, "TIM1_Init");
    EXPECT_EQ(init.prototype, "void TIM1_Init(void)");
    EXPECT_TRUE(init.setup);
    EXPECT_EQ(init.lines.back(), "}");
    const char *handlers[] = {"TIM1_UP_IRQHandler", "TIM1_CC_IRQHandler"};
    for (int k = 0; k < 2; ++k) {
        const core::CodeUnit &blank = code.units[1 + 2 * k], &h = code.units[2 + 2 * k];
        EXPECT_EQ(blank.kind, core::CodeUnit::Kind::Text);
        EXPECT_EQ(blank.lines, Lines{""});
        EXPECT_EQ(h.kind, core::CodeUnit::Kind::Handler);
        EXPECT_EQ(h.name, handlers[k]);
        EXPECT_EQ(h.lines[h.bodyBegin - 2], "void " + std::string(handlers[k]) + "(void)");
        EXPECT_EQ(h.lines[h.bodyBegin - 1], "{");
        EXPECT_EQ(h.bodyEnd, h.lines.size() - 1);
        EXPECT_EQ(h.lines.back(), "}");
    }
    EXPECT_EQ(code.units[4].lines[code.units[4].bodyBegin + 3], "    TIM1->SR = ~TIM_SR_CC2IF;                         //сбросить флаг");
    // Typed fields that cannot be read stop the run before any line.
    TimSettings bad;
    bad.channels[0].mode = ChannelMode::Pwm1;
    bad.channels[0].duty = "lots";
    EXPECT_THROW(TimCode(1, bad, contextAt(true, 8, 8, 8)), Numbers::ConversionError);
}

// The order the chip needs, for every timer: clocks, remap, pins, stop and clear, the time
// base, the channels, BDTR (TIM1), UG, the update flag cleared, the interrupts, CEN last.
TEST(TimCode, StatementsInTheOrderTheChipNeeds)
{
    TimSettings s;
    s.updateInterrupt = true;
    s.channels[0].mode = ChannelMode::Pwm1;
    s.channels[0].interrupt = true;
    for (int timer = 0; timer < kTimers; ++timer) {
        SCOPED_TRACE(TimerName(timer));
        s.remap = timer == 3 ? 0 : 1;
        const Lines lines = TimCode(timer, s, contextAt(true, 72, 36, 72)).units[0].lines;
        const std::string T = TimerName(timer) + "->";
        std::vector<std::string> order = {"EN;", "AFIO->MAPR", "GPIO", T + "CR1    = 0;", T + "DIER   = 0;",
                                          T + "CCER   = 0;", T + "SR     = 0;", T + "PSC", T + "ARR",
                                          T + "CCMR1", T + "CCR1", T + "CCER   = TIM", T + "EGR    = TIM_EGR_UG;",
                                          T + "SR     = ~TIM_SR_UIF;", T + "DIER   = TIM_DIER_UIE", "NVIC_EnableIRQ",
                                          T + "CR1   |= TIM_CR1_CEN;"};
        if (timer == 3) order.erase(order.begin() + 1);
        if (timer == 0) order.insert(order.end() - 5, T + "BDTR");
        std::size_t at = 0;
        for (const std::string &part : order) {
            std::size_t found = at;
            while (found < lines.size() && lines[found].find(part) == std::string::npos) ++found;
            EXPECT_LT(found, lines.size()) << part << " missing or out of order";
            at = std::min(found, lines.size() - 1);
        }
        EXPECT_EQ(lines[lines.size() - 2].find(T + "CR1   |= TIM_CR1_CEN;"), 2u);
    }
}

// The view: the clock from the clock tab's values, red over the line's limit, the captions
// of the time base and of each channel's fields.
TEST(TimView, CaptionsFollowTheSettingsAndTheClock)
{
    TimSettings s;
    const TimView start = ViewOf(0, s, contextAt(false, 8, 8, 8));
    EXPECT_EQ(start.clock, "TIMCLK = 8MHz");
    EXPECT_EQ(start.bus, "PCLK2 = 8MHz");
    EXPECT_EQ(start.update, "1kHz, период 1ms\nсобытия обновления: 1kHz");
    EXPECT_EQ(start.cr1, "CMS=00 DIR=0 ARPE=1 OPM=0 CKD=00");
    EXPECT_FALSE(start.clockOver);
    const TimView tim2 = ViewOf(1, s, contextAt(true, 72, 36, 72, ","));
    EXPECT_EQ(tim2.clock, "TIMCLK = 72MHz");
    EXPECT_EQ(tim2.prescaler, "APB1 Prescaler = 2");
    EXPECT_EQ(tim2.counterClock, "fCNT = 9MHz");
    EXPECT_EQ(ViewOf(1, s, contextAt(false, 24, 12, 24)).clock, "TIMCLK = 24MHz");
    EXPECT_TRUE(ViewOf(1, s, contextAt(false, 48, 24, 24)).clockOver);  // 48 MHz on the value line
    s.channels[0].mode = ChannelMode::Pwm2;
    s.channels[0].duty = "12,5%";
    s.channels[1].mode = ChannelMode::CaptureNeighbour;
    s.channels[2].mode = ChannelMode::Active;
    s.channels[2].duty = "300";
    const TimView v = ViewOf(1, s, contextAt(true, 72, 36, 72, ","));
    EXPECT_EQ(v.channels[0].value, "CCR1=875");
    EXPECT_TRUE(v.channels[0].output && v.channels[0].duty && !v.channels[0].capture);
    EXPECT_EQ(v.channels[1].range, "9kHz..9MHz");
    EXPECT_TRUE(v.channels[1].capture && !v.channels[1].duty);
    EXPECT_EQ(v.channels[2].value, "30 %");
    EXPECT_EQ(v.channels[3].pin, "PA3");
    s.channels[0].duty = "nonsense";
    EXPECT_EQ(ViewOf(1, s, contextAt(true, 72, 36, 72)).channels[0].value, "?");
}

// ---- The timers in the board -------------------------------------------------------------

namespace {

const core::Peripheral &timers()
{
    const core::Peripheral *p = core::FindPeripheral("tim");
    EXPECT_TRUE(p);
    return *p;
}

// "PA8 TIM1 CH1 выход 50MHz, альтернативная функция, симетричный", one claim a line.
std::vector<std::string> pinClaims(const core::Claims &claims)
{
    std::vector<std::string> out;
    for (const gpio::PinClaim &c : claims.pins)
        out.push_back(gpio::PinName(c.at) + " " + c.purpose +
                      (c.kind == gpio::ClaimKind::TimOutput  ? " out"
                       : c.kind == gpio::ClaimKind::TimInput ? " in"
                                                             : " ?"));
    return out;
}

}  // namespace

// The descriptor: TIM1..TIM4 after ADC1 in the board's order, in the board by their own flag.
TEST(TimBoard, DescriptorNamesItsFourTimers)
{
    const std::vector<const core::Peripheral *> &registry = core::Registry();
    const auto at = std::find(registry.begin(), registry.end(), &timers());
    ASSERT_NE(at, registry.end());
    ASSERT_NE(at, registry.begin());
    EXPECT_EQ((*(at - 1))->id, "adc");
    EXPECT_EQ(timers().tab, "tsTim");
    EXPECT_EQ(timers().instances, 4);
    EXPECT_EQ(timers().instanceName(2), "TIM3");
    EXPECT_EQ(timers().heading(0), "Вкладка «Таймеры», TIM1");
    BoardSettings board;
    for (int i = 0; i < kTimers; ++i) EXPECT_FALSE(timers().inBoard(board, i));
    timers().putInBoard(board, 1, true);
    EXPECT_TRUE(board.tim[1].inBoard);
    EXPECT_TRUE(timers().inBoard(board, 1));
    EXPECT_FALSE(timers().inBoard(board, 0));
}

// Each used channel claims the pin of its remap, an output as an alternate-function output,
// an input (a capture, the encoder, BKIN) as an input; the vectors as the board's line names
// them.
TEST(TimBoard, ClaimsThePinsOfItsRemapAndItsVectors)
{
    struct Case {
        const char *what;
        int timer;
        void (*set)(TimSettings &);
        std::vector<std::string> pins;
        std::vector<std::string> irqs;  // on STM32F103xx
    };
    const Case cases[] = {
        {"nothing used", 1, [](TimSettings &) {}, {}, {}},
        {"TIM1 complementary PWM and BKIN", 0,
         [](TimSettings &s) {
             s.channels[0].mode = ChannelMode::Pwm1, s.channels[0].complementary = true;
             s.breakInput = true, s.updateInterrupt = true;
         },
         {"PA8 TIM1 CH1 out", "PB13 TIM1 CH1N out", "PB12 TIM1 BKIN in"}, {"TIM1_UP_IRQHandler"}},
        {"TIM1 partial remap", 0,
         [](TimSettings &s) {
             s.remap = 1, s.channels[0].mode = ChannelMode::Pwm1, s.channels[0].complementary = true;
             s.breakInput = true, s.channels[0].interrupt = true;
         },
         {"PA8 TIM1 CH1 out", "PA7 TIM1 CH1N out", "PA6 TIM1 BKIN in"}, {"TIM1_CC_IRQHandler"}},
        {"a complementary output of an unused channel claims nothing", 0,
         [](TimSettings &s) { s.channels[1].complementary = true; }, {}, {}},
        {"TIM2 partial remap 1", 1,
         [](TimSettings &s) {
             s.remap = 1;
             for (ChannelSettings &c : s.channels) c.mode = ChannelMode::Toggle;
             s.channels[2].interrupt = true, s.updateInterrupt = true;
         },
         {"PA15 TIM2 CH1 out", "PB3 TIM2 CH2 out", "PA2 TIM2 CH3 out", "PA3 TIM2 CH4 out"}, {"TIM2_IRQHandler"}},
        {"TIM2 full remap, a capture of the neighbour's input", 1,
         [](TimSettings &s) { s.remap = 3, s.channels[3].mode = ChannelMode::CaptureNeighbour; },
         {"PB10 TIM2 CH3 in"}, {}},
        {"TIM3 partial remap, captures", 2,
         [](TimSettings &s) {
             s.remap = 1, s.channels[0].mode = ChannelMode::CaptureOwn, s.channels[1].mode = ChannelMode::Pwm2;
         },
         {"PB4 TIM3 CH1 in", "PB5 TIM3 CH2 out"}, {}},
        {"TIM4 encoder", 3, [](TimSettings &s) { s.encoder = Encoder::Mode3; },
         {"PB6 TIM4 CH1 in", "PB7 TIM4 CH2 in"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BoardSettings board;
        board.clock.line = ToolsClock::DeviceLine::F103;
        c.set(board.tim[static_cast<std::size_t>(c.timer)].settings);
        core::Claims claims;
        timers().claims(board, c.timer, claims);
        EXPECT_EQ(pinClaims(claims), c.pins);
        std::vector<std::string> irqs;
        for (const core::IrqClaim &irq : claims.irqs) {
            irqs.push_back(irq.handler);
            EXPECT_EQ(irq.owner, TimerName(c.timer));
        }
        EXPECT_EQ(irqs, c.irqs);
        EXPECT_TRUE(claims.dma.empty());
        for (const gpio::PinClaim &p : claims.pins)
            EXPECT_EQ(p.mode, p.kind == gpio::ClaimKind::TimOutput ? "выход 50MHz, альтернативная функция, симетричный"
                                                                   : "дискретный вход, третье состояние");
    }
    // The value line's name of TIM1's update vector.
    BoardSettings f100;
    f100.tim[0].settings.updateInterrupt = true;
    core::Claims claims;
    timers().claims(f100, 0, claims);
    ASSERT_EQ(claims.irqs.size(), 1u);
    EXPECT_EQ(claims.irqs[0].handler, "TIM1_UP_TIM16_IRQHandler");
}

// One table per timer, `in_board` first: its keys read and write every setting of their own
// timer and no other's (a board whose timers all differ is copied through the keys alone);
// TIM1's own settings are keys of [tim.tim1] only, TIM4 (one pin mapping) has no remap. A
// timer out of the board with its first settings is left out of the file.
TEST(TimBoard, TablesHoldEverySettingOfTheirOwnTimer)
{
    const std::vector<core::Table> tables = timers().tables();
    ASSERT_EQ(tables.size(), 4u);
    BoardSettings from;
    for (int t = 0; t < kTimers; ++t) {
        auto &timer = from.tim[static_cast<std::size_t>(t)];
        TimSettings &s = timer.settings;
        timer.inBoard = t % 2 == 0;
        s.counter = static_cast<CounterMode>(1 + t);
        s.psc = 100 + t, s.arr = 200 + t;
        s.arpe = false, s.onePulse = true, s.updateInterrupt = true;
        s.target = std::to_string(t + 1) + "kHz";
        s.encoder = static_cast<Encoder>(1 + t % 3);
        s.remap = t < 3 ? 1 : 0;
        for (int c = 0; c < kChannels; ++c) {
            ChannelSettings &ch = s.channels[static_cast<std::size_t>(c)];
            ch.mode = static_cast<ChannelMode>(1 + (t * kChannels + c) % (kChannelModes - 1));
            ch.duty = std::to_string(10 * t + c) + "%";
            ch.level = Level::Low, ch.preload = false, ch.edge = Edge::Falling;
            ch.icPrescaler = (t + c) % 4, ch.filter = 1 + t + c, ch.interrupt = true;
            if (t == 0 && c < kComplementary) ch.complementary = true;
        }
        if (t == 0) {
            s.repetition = 9, s.deadTimeNs = "750", s.ckd = 2;
            s.breakInput = true, s.breakLevel = Level::High, s.autoOutput = true;
        }
    }
    BoardSettings to;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const core::Table &table = tables[t];
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.name, "tim.tim" + std::to_string(t + 1));
        ASSERT_FALSE(table.keys.empty());
        EXPECT_EQ(table.keys.front().name, "in_board");
        std::set<std::string> names;
        for (const core::Key &key : table.keys) {
            EXPECT_TRUE(names.insert(key.name).second) << key.name << " twice";
            key.set(to, key.get(from));
        }
        for (const char *tim1 : {"repetition", "dead_time_ns", "clock_division", "break_input", "break_polarity",
                                 "automatic_output", "ch1_complementary", "ch3_complementary"})
            EXPECT_EQ(names.count(tim1), t == 0 ? 1u : 0u) << tim1;
        EXPECT_EQ(names.count("ch4_complementary"), 0u);
        EXPECT_EQ(names.count("remap"), t == 3 ? 0u : 1u);
    }
    EXPECT_EQ(to.tim, from.tim);

    BoardSettings start;
    for (int t = 0; t < kTimers; ++t) EXPECT_TRUE(tables[static_cast<std::size_t>(t)].omit(start));
    start.tim[1].inBoard = true;
    start.tim[2].settings.channels[3].filter = 1;
    EXPECT_TRUE(tables[0].omit(start));
    EXPECT_FALSE(tables[1].omit(start));
    EXPECT_FALSE(tables[2].omit(start));
}

// The board's code of a timer takes TIMx_Init as the pane writes it but for two things the
// board knows: the timer's clock from the APB prescaler its clock settings choose, and the
// remap's store of AFIO_MAPR writing SWJ_CFG as the plan's debug port sets it, so that the
// plan's debug port holds whatever the remap needs (PA15 and PB3 are the plan's to free). (The
// board's file writes one store of every remap of the board, BoardCode.OneStoreOfAfioMapr.)
TEST(TimBoard, TheBoardsFileKeepsThePlansDebugPort)
{
    BoardSettings board;
    board.clock.line = ToolsClock::DeviceLine::F103;
    board.clock.f103.apb1 = 1;  // "делить на 2"
    TimSettings &s = board.tim[1].settings;
    s.remap = 1;  // CH1 PA15, CH2 PB3: JTAG's pins
    s.channels[0].mode = ChannelMode::Pwm1;
    const core::CodeContext context = contextAt(true, 72, 36, 72);
    const Lines pane = TimCode(1, s, context).pane();
    struct Case {
        gpio::DebugPort port;
        Lines mapr;
    };
    const Case cases[] = {
        {gpio::DebugPort::SwdJtag,
         {"  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_TIM2_REMAP)) //SWJ_CFG не читается: пишется 000, как после сброса",
          "             | AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1;    //частичный ремап 1: CH1 PA15, CH2 PB3, CH3 PA2, CH4 PA3"}},
        {gpio::DebugPort::SwdOnly,
         {"  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_TIM2_REMAP)) //SWJ_CFG не читается: поле пишется целиком",
          "             | AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1     //частичный ремап 1: CH1 PA15, CH2 PB3, CH3 PA2, CH4 PA3",
          "             | AFIO_MAPR_SWJ_CFG_JTAGDISABLE;         //только SWD: PA15, PB3, PB4 свободны"}},
        {gpio::DebugPort::Off,
         {"  AFIO->MAPR = (AFIO->MAPR & ~(AFIO_MAPR_SWJ_CFG | AFIO_MAPR_TIM2_REMAP)) //SWJ_CFG не читается: поле пишется целиком",
          "             | AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1     //частичный ремап 1: CH1 PA15, CH2 PB3, CH3 PA2, CH4 PA3",
          "             | AFIO_MAPR_SWJ_CFG_DISABLE;             //без отладки: PA13, PA14, PA15, PB3, PB4 свободны"}},
    };
    const auto maprAt = [](const Lines &lines) {
        return std::find_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.find("AFIO->MAPR = ") != std::string::npos; });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(gpio::DebugPortItems[static_cast<std::size_t>(c.port)]);
        board.pinPlan.debugPort = c.port;
        const Lines file = timers().code(board, 1, context).pane();
        // The same lines but the store.
        const auto fileAt = maprAt(file), paneAt = maprAt(pane);
        ASSERT_NE(fileAt, file.end());
        ASSERT_NE(paneAt, pane.end());
        EXPECT_TRUE(SameLines(c.mapr, Lines(fileAt, fileAt + static_cast<std::ptrdiff_t>(c.mapr.size()))));
        EXPECT_TRUE(SameLines(Lines(pane.begin(), paneAt), Lines(file.begin(), fileAt)));
        EXPECT_TRUE(SameLines(Lines(paneAt + 3, pane.end()),
                              Lines(fileAt + static_cast<std::ptrdiff_t>(c.mapr.size()), file.end())));
    }
    // The pane frees JTAG's pins itself.
    EXPECT_EQ(*(maprAt(pane) + 2),
              "             | AFIO_MAPR_SWJ_CFG_JTAGDISABLE;         //только SWD: PA15, PB3, PB4 свободны");

    // TIMCLK from the clock settings' APB1 prescaler: PCLK1 36 MHz doubled, or not.
    const auto clockLine = [&] { return timers().code(board, 1, context).pane()[2]; };
    EXPECT_NE(clockLine().find("при TIMCLK 72MHz"), std::string::npos) << clockLine();
    board.clock.f103.apb1 = 0;
    EXPECT_NE(clockLine().find("при TIMCLK 36MHz"), std::string::npos) << clockLine();

    // A typed text the code cannot read is refused naming its key.
    s.channels[0].duty = "lots";
    try {
        timers().code(board, 1, context);
        ADD_FAILURE() << "no refusal";
    } catch (const Numbers::ConversionError &error) {
        EXPECT_EQ(std::string(error.what()).rfind("ch1_duty: ", 0), 0u) << error.what();
    }
}
