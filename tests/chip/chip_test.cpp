// The generated code run on the register model, from the states a real board is in:
// power-on, after the startup code's SystemInit, after a system reset with the backup
// domain running, and a second run of the same code.
#include "chip/ChipCases.h"
#include "chip/ChipModel.h"
#include "chip/GeneratedCode.h"
#include "chip/stm32f10x_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

using chip::Chip;
using chip::Line;

namespace {

// The model the generated code talks to while a test runs.
struct Running {
    explicit Running(Line line, long double hseMHz) : chip(line, hseMHz) { chip::current = &chip; }
    ~Running() { chip::current = nullptr; }
    Chip chip;
};

std::string joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &t : texts) all += "\n  " + t;
    return all;
}

enum class Start { PowerOn, SystemInit, Twice, SystemInitTwice };
const char *nameOf(Start s)
{
    switch (s) {
    case Start::PowerOn: return "power-on";
    case Start::SystemInit: return "SystemInit";
    case Start::Twice: return "power-on, run twice";
    case Start::SystemInitTwice: return "SystemInit, run twice";
    }
    return "";
}

// Register fields as the reference manual encodes the diagram's choices.
std::uint32_t hpreOf(int position)
{
    static const std::uint32_t codes[] = {0, 8, 9, 10, 11, 12, 13, 14, 15};
    return codes[position] << 4;
}
std::uint32_t ppreOf(int position, int shift)
{
    static const std::uint32_t codes[] = {0, 4, 5, 6, 7};
    return codes[position] << shift;
}

// What the registers must hold after InitClk for the diagram `c`: every field the diagram
// shows, the PLL running exactly where the diagram runs it, SystemCoreClock at HCLK.
void expectDiagram(const Chip &chip, const chipcases::ClockCase &c, const std::string &where)
{
    SCOPED_TRACE(where);
    const std::uint32_t cfgr = chip.peek(chip::RCC_CFGR);
    const std::uint32_t sws = c.sw == 'I' ? 0 : c.sw == 'E' ? 1 : 2;
    EXPECT_EQ((cfgr & RCC_CFGR_SW), sws);
    EXPECT_EQ((cfgr & RCC_CFGR_SWS) >> 2, sws);
    EXPECT_EQ(cfgr & RCC_CFGR_HPRE, hpreOf(c.ahb));
    EXPECT_EQ(cfgr & RCC_CFGR_PPRE1, ppreOf(c.apb1, 8));
    EXPECT_EQ(cfgr & RCC_CFGR_PPRE2, ppreOf(c.apb2, 11));
    EXPECT_EQ(cfgr & RCC_CFGR_ADCPRE, std::uint32_t(c.adc) << 14);
    // The PLL's fields; its input divider where HSE feeds it, and wherever SYSCLK does not
    // come from it.
    EXPECT_EQ((cfgr & RCC_CFGR_PLLMULL) >> 18, std::uint32_t(c.pllMul));
    EXPECT_EQ((cfgr & RCC_CFGR_PLLSRC) != 0, c.pllFromHse);
    const bool divider = c.pllFromHse || c.sw != 'P';
    if (c.f103 && divider) EXPECT_EQ((cfgr & RCC_CFGR_PLLXTPRE) != 0, c.xtpre);
    if (!c.f103 && divider) EXPECT_EQ(chip.peek(chip::RCC_CFGR2) & RCC_CFGR2_PREDIV1, std::uint32_t(c.prediv1));
    if (c.f103) EXPECT_EQ((cfgr & RCC_CFGR_USBPRE) != 0, c.usb == 0);
    // The PLL runs for SYSCLK, or for USB where its box is ticked and its input runs.
    const bool pllRuns = c.sw == 'P' || (c.pllOn && (!c.pllFromHse || c.sw == 'E'));
    EXPECT_EQ((chip.peek(chip::RCC_CR) & RCC_CR_PLLON) != 0, pllRuns);
    EXPECT_EQ((chip.peek(chip::RCC_CR) & RCC_CR_PLLRDY) != 0, pllRuns);
    // The clocks of the chip are those the diagram computes.
    const ToolsClock::Frequencies want = chipcases::Recalculate(c);
    const chip::Clocks got = chip.clocks();
    EXPECT_NEAR(double(got.sysClk), double(want.sysClk), 1e-9);
    EXPECT_NEAR(double(got.hclk), double(want.hclk), 1e-9);
    EXPECT_NEAR(double(got.pclk1), double(want.pclk1), 1e-9);
    EXPECT_NEAR(double(got.pclk2), double(want.pclk2), 1e-9);
    EXPECT_NEAR(double(got.adcClk), double(want.adcClk), 1e-9);
    if (c.f103) EXPECT_EQ(int(chip.peek(chip::FLASH_ACR) & FLASH_ACR_LATENCY), got.latencyNeeded);
    EXPECT_EQ(SystemCoreClock, std::uint32_t(std::llround(double(want.hclk) * 1e6)));
}

}  // namespace

// Every diagram of the table, on its line, from each start state: the registers end as the
// diagram shows, no clock passes its limit and the flash never waits too little on the way,
// and the chip ignores no write.
TEST(ChipInitClk, EndsAsTheDiagramFromEveryStartWithinTheLimits)
{
    for (const chipcases::ClockCase &c : chipcases::ClockCases()) {
        for (Start start : {Start::PowerOn, Start::SystemInit, Start::Twice, Start::SystemInitTwice}) {
            const std::string where = std::string(c.name) + " from " + nameOf(start);
            SCOPED_TRACE(where);
            Running run(c.f103 ? Line::F103 : Line::F100, std::stold(std::string(c.hse)));
            SystemCoreClock = 0;  // whatever the startup code left: InitClk writes it
            if (start == Start::SystemInit || start == Start::SystemInitTwice) run.chip.systemInit();
            const auto &initClk = GeneratedInitClk().at(c.name);
            const int runs = start == Start::Twice || start == Start::SystemInitTwice ? 2 : 1;
            for (int i = 0; i < runs; ++i) EXPECT_EQ(initClk(), 0);
            expectDiagram(run.chip, c, where);
            EXPECT_TRUE(run.chip.violations.empty()) << joined(run.chip.violations);
            EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
        }
    }
}

// One diagram after another on the same chip, as a board whose firmware changes its mind:
// each ends as its own diagram, within the limits on the way.
TEST(ChipInitClk, EveryDiagramAfterEveryOtherOfItsLine)
{
    for (const chipcases::ClockCase &first : chipcases::ClockCases()) {
        for (const chipcases::ClockCase &second : chipcases::ClockCases()) {
            if (first.f103 != second.f103 || std::string(first.hse) != second.hse) continue;
            const std::string where = std::string(second.name) + " after " + first.name;
            SCOPED_TRACE(where);
            Running run(first.f103 ? Line::F103 : Line::F100, std::stold(std::string(first.hse)));
            SystemCoreClock = 0;
            GeneratedInitClk().at(first.name)();
            GeneratedInitClk().at(second.name)();
            expectDiagram(run.chip, second, where);
            EXPECT_TRUE(run.chip.violations.empty()) << joined(run.chip.violations);
            EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
        }
    }
}

namespace {

std::uint32_t crhOf(const chipcases::RtcCase &c)
{
    return (c.second ? RTC_CRH_SECIE : 0) | (c.alarm ? RTC_CRH_ALRIE : 0) |
           (c.overflow ? RTC_CRH_OWIE : 0);
}

std::uint32_t reloadOf(const chipcases::RtcCase &c)
{
    switch (c.source) {
    case RTC::RtcClockSource::Lse: return 32767;
    case RTC::RtcClockSource::Lsi: return 39999;
    case RTC::RtcClockSource::HseDiv128: return (4000000u * (c.hseIndex + 1)) / 128 - 1;
    }
    return 0;
}

std::uint32_t rtcselOf(const chipcases::RtcCase &c)
{
    switch (c.source) {
    case RTC::RtcClockSource::Lse: return RCC_BDCR_RTCSEL_LSE;
    case RTC::RtcClockSource::Lsi: return RCC_BDCR_RTCSEL_LSI;
    case RTC::RtcClockSource::HseDiv128: return RCC_BDCR_RTCSEL_HSE;
    }
    return 0;
}

void expectRtcRunning(const Chip &chip, const chipcases::RtcCase &c)
{
    const std::uint32_t bdcr = chip.peek(chip::RCC_BDCR);
    EXPECT_NE(bdcr & RCC_BDCR_RTCEN, 0u);
    EXPECT_EQ(bdcr & RCC_BDCR_RTCSEL, rtcselOf(c));
    EXPECT_EQ((chip.peek(chip::RTC_PRLH) << 16) | chip.peek(chip::RTC_PRLL), reloadOf(c));
    EXPECT_EQ(chip.peek(chip::RTC_CRH), crhOf(c));
    EXPECT_NE(chip.peek(chip::RTC_CRL) & RTC_CRL_RSF, 0u);
    EXPECT_NE(chip.peek(chip::RTC_CRL) & RTC_CRL_RTOFF, 0u);
    EXPECT_EQ(chip.enabledIrqs.count(RTC_IRQn), crhOf(c) != 0 ? 1u : 0u);
}

}  // namespace

// RtcInit from power-on sets the RTC up; after a system reset, which keeps the backup
// domain and the RTC running but clears the interrupt enables and RSF, it leaves the clock
// as it is and gives the interrupts back.
TEST(ChipRtc, InitThenSystemResetKeepsTheClockAndItsInterrupts)
{
    for (const chipcases::RtcCase &c : chipcases::RtcCases()) {
        SCOPED_TRACE(c.name);
        Running run(Line::F103, 4 * (c.hseIndex + 1));
        const RtcFunctions &rtc = GeneratedRtc().at(c.name);
        EXPECT_EQ(rtc.init(), 1);
        expectRtcRunning(run.chip, c);
        rtc.setCounter(0x12345);

        run.chip.systemReset();
        EXPECT_EQ(run.chip.peek(chip::RTC_CRH), 0u);
        EXPECT_EQ(rtc.init(), 0);
        expectRtcRunning(run.chip, c);
        EXPECT_EQ(rtc.getCounter(), 0x12345u);  // the backup domain kept the counter

        EXPECT_EQ(rtc.init(), 0);  // and once more without a reset
        expectRtcRunning(run.chip, c);
        EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
    }
}

// Writes right after one another: each waits for the one before, so none is lost.
TEST(ChipRtc, AlarmRightAfterCounterTakesEffect)
{
    for (const chipcases::RtcCase &c : chipcases::RtcCases()) {
        SCOPED_TRACE(c.name);
        Running run(Line::F100, 4 * (c.hseIndex + 1));
        const RtcFunctions &rtc = GeneratedRtc().at(c.name);
        rtc.init();
        rtc.setCounter(0x00010002);
        rtc.setAlarm(0x00030004);
        rtc.setCounter(0x00050006);
        EXPECT_EQ(rtc.getCounter(), 0x00050006u);
        EXPECT_EQ(rtc.getAlarm(), 0x00030004u);
        EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
    }
}

// The counter read while it counts: the carry of CNTL into CNTH between two reads of the
// code gives a count off by 65536 unless the code reads CNTH again. Wherever in the read
// the counter counts, RTC_GetCounter gives the count before or the count after.
TEST(ChipRtc, CounterReadAcrossTheCarry)
{
    const chipcases::RtcCase &c = chipcases::RtcCases().front();
    Running run(Line::F103, 8);
    const RtcFunctions &rtc = GeneratedRtc().at(c.name);
    rtc.init();
    for (const std::uint32_t before : {0x0001FFFFu, 0x7FFFFFFFu, 0xFFFEFFFFu}) {
        for (int after = 1; after <= 8; ++after) {
            SCOPED_TRACE(std::to_string(before) + ", counting at access " + std::to_string(after));
            run.chip.poke(chip::RTC_CNTH, before >> 16);
            run.chip.poke(chip::RTC_CNTL, before & 0xFFFF);
            run.chip.countRtcAfter(after);
            const std::uint32_t read = rtc.getCounter();
            EXPECT_TRUE(read == before || read == before + 1) << std::hex << read;
        }
    }
}

// A board without its 32768 Hz crystal: RtcInit waits for the LSE a few seconds, counted at
// the clock InitClk made (HCLK / 2 passes), then gives up and says so, the RTC neither
// selected nor enabled; the code does not hang. Once the crystal runs, the RTC starts.
TEST(ChipRtc, NoLseCrystalTimesOutWithTheClockLeftOff)
{
    const chipcases::RtcCase &c = chipcases::RtcCases().back();
    ASSERT_EQ(c.hclkMHz, 1);
    Running run(Line::F103, 8);
    run.chip.lseCrystal = false;
    const RtcFunctions &rtc = GeneratedRtc().at(c.name);
    for (int call = 0; call < 2; ++call) {
        const long long start = run.chip.accesses;
        std::uint8_t result = 0;
        EXPECT_NO_THROW(result = rtc.init());
        EXPECT_EQ(result, 2);
        EXPECT_GE(run.chip.accesses - start, 500000);  // it waited the time-out
        EXPECT_EQ(run.chip.peek(chip::RCC_BDCR) & (RCC_BDCR_RTCSEL | RCC_BDCR_RTCEN), 0u);
        EXPECT_EQ(run.chip.enabledIrqs.count(RTC_IRQn), 0u);
    }
    run.chip.lseCrystal = true;
    EXPECT_EQ(rtc.init(), 1);
    expectRtcRunning(run.chip, c);
    EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
}

// RTCCLK from HSE/128 on a board whose InitClk left the HSE off and that has no crystal:
// RtcInit waits for the HSE as long as for the LSE, gives up and says so, the backup domain
// untouched; the code does not hang. Once the crystal runs, the RTC starts on HSE/128.
TEST(ChipRtc, NoHseCrystalForTheRtcTimesOutWithTheDomainUntouched)
{
    const auto &cases = chipcases::RtcCases();
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [](const chipcases::RtcCase &c) { return c.name == std::string("rtc_hse8_hclk_1mhz"); });
    ASSERT_NE(found, cases.end());
    const chipcases::RtcCase &c = *found;
    Running run(Line::F103, 8);
    run.chip.hseCrystal = false;
    const RtcFunctions &rtc = GeneratedRtc().at(c.name);
    for (int call = 0; call < 2; ++call) {
        const long long start = run.chip.accesses;
        std::uint8_t result = 0;
        EXPECT_NO_THROW(result = rtc.init());
        EXPECT_EQ(result, 2);
        EXPECT_GE(run.chip.accesses - start, 500000);  // it waited the time-out
        EXPECT_EQ(run.chip.peek(chip::RCC_BDCR) & (RCC_BDCR_RTCSEL | RCC_BDCR_RTCEN), 0u);
    }
    run.chip.hseCrystal = true;
    EXPECT_EQ(rtc.init(), 1);
    expectRtcRunning(run.chip, c);
}

// The injected group converts every channel of its sequence, each into its JDR, and its
// interrupt reaches the NVIC when JEOCIE is set.
TEST(ChipAdc, InjectedGroupConvertsEveryChannel)
{
    for (const chipcases::AdcCase &c : chipcases::AdcCases()) {
        SCOPED_TRACE(c.name);
        Running run(c.f103 ? Line::F103 : Line::F100, 8);
        // The ADC's bus clock, which the sampling-time code of the tab switches on.
        run.chip.write(chip::RCC_APB2ENR, RCC_APB2ENR_ADC1EN);
        GeneratedAdc().at(c.name)();
        run.chip.idle(10);
        EXPECT_NE(run.chip.peek(chip::ADC_SR) & ADC_SR_JEOC, 0u);
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t want = k < c.count ? 0x100u | std::uint32_t(c.channel[k]) : 0u;
            EXPECT_EQ(run.chip.peek(chip::RegisterId(chip::ADC_JDR1 + k)), want) << "JDR" << k + 1;
        }
        EXPECT_EQ(run.chip.enabledIrqs.count(c.f103 ? ADC1_2_IRQn : ADC1_IRQn), c.interrupt ? 1u : 0u);
        EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
    }
}

// The pin plan's code, from reset, from registers other code has filled, and run twice:
// each pin of the plan ends with the MODE and CNF of its setting and, for a general-purpose
// output or a pulled input, its output data bit; every other pin keeps its fields and bit;
// the debug port is as the plan keeps it, the other remap bits as they were.
TEST(ChipPlan, SetsEveryPinOfThePlanAndNoOther)
{
    struct Port {
        chip::RegisterId crl, crh, odr;
    };
    const Port ports[] = {{chip::GPIOA_CRL, chip::GPIOA_CRH, chip::GPIOA_ODR},
                          {chip::GPIOB_CRL, chip::GPIOB_CRH, chip::GPIOB_ODR},
                          {chip::GPIOC_CRL, chip::GPIOC_CRH, chip::GPIOC_ODR}};
    // MODE[1:0] and CNF[1:0] of a setting, as the reference manual encodes them.
    auto fieldOf = [](const gpio::PlannedPin &p) {
        std::uint32_t mode = 0, cnf = 0;
        switch (p.mode) {
        case gpio::PinMode::Input: mode = 0; break;
        case gpio::PinMode::Output10MHz: mode = 1; break;
        case gpio::PinMode::Output2MHz: mode = 2; break;
        case gpio::PinMode::Output50MHz: mode = 3; break;
        }
        if (p.mode == gpio::PinMode::Input)
            cnf = p.inputKind == gpio::InputKind::Analog ? 0 : p.pull == gpio::PullResistor::NoPull ? 1 : 2;
        else
            cnf = (p.outputFunction == gpio::OutputFunction::AlternateFunction ? 2 : 0) +
                  (p.outputType == gpio::OutputType::OpenDrain ? 1 : 0);
        return cnf << 2 | mode;
    };
    enum class From { Reset, OtherCode, Twice };
    for (const chipcases::PlanCase &c : chipcases::PlanCases()) {
        for (From from : {From::Reset, From::OtherCode, From::Twice}) {
            SCOPED_TRACE(std::string(c.name) + (from == From::Reset       ? ", from reset"
                                                : from == From::OtherCode ? ", after other code"
                                                                          : ", run twice"));
            Running run(Line::F103, 8);
            if (from == From::OtherCode) {
                for (const Port &p : ports) {
                    run.chip.poke(p.crl, 0x1B2B3B4Bu);
                    run.chip.poke(p.crh, 0x8A9AAABAu);
                    run.chip.poke(p.odr, 0xA5A5u);
                }
                run.chip.poke(chip::AFIO_MAPR, AFIO_MAPR_USART1_REMAP);
            }
            std::uint32_t before[3][3];
            for (int port = 0; port < 3; ++port) {
                before[port][0] = run.chip.peek(ports[port].crl);
                before[port][1] = run.chip.peek(ports[port].crh);
                before[port][2] = run.chip.peek(ports[port].odr);
            }
            const std::uint32_t mapBefore = run.chip.peek(chip::AFIO_MAPR);
            GeneratedPlan().at(c.name)();
            if (from == From::Twice) GeneratedPlan().at(c.name)();

            for (int port = 0; port < 3; ++port) {
                std::uint32_t cr[2] = {before[port][0], before[port][1]}, odr = before[port][2];
                for (const gpio::PlannedPin &p : c.pins) {
                    if (p.at.port != port) continue;
                    const int shift = (p.at.pin % 8) * 4;
                    std::uint32_t &reg = cr[p.at.pin / 8];
                    reg = (reg & ~(0xFu << shift)) | fieldOf(p) << shift;
                    const bool output = p.mode != gpio::PinMode::Input &&
                                        p.outputFunction == gpio::OutputFunction::GeneralPurpose;
                    const bool pulled = p.mode == gpio::PinMode::Input &&
                                        p.inputKind == gpio::InputKind::Digital &&
                                        p.pull != gpio::PullResistor::NoPull;
                    const bool high = output ? p.levelHigh : p.pull == gpio::PullResistor::PullUp;
                    if (output || pulled) odr = high ? odr | 1u << p.at.pin : odr & ~(1u << p.at.pin);
                }
                const std::string name = std::string("GPIO") + char('A' + port);
                EXPECT_EQ(run.chip.peek(ports[port].crl), cr[0]) << name << "_CRL";
                EXPECT_EQ(run.chip.peek(ports[port].crh), cr[1]) << name << "_CRH";
                EXPECT_EQ(run.chip.peek(ports[port].odr), odr) << name << "_ODR";
            }
            const std::uint32_t swj = c.debug == gpio::DebugPort::SwdOnly ? AFIO_MAPR_SWJ_CFG_JTAGDISABLE
                                      : c.debug == gpio::DebugPort::Off   ? AFIO_MAPR_SWJ_CFG_DISABLE
                                                                          : AFIO_MAPR_SWJ_CFG_RESET;
            EXPECT_EQ(run.chip.swjCfg(), swj);
            EXPECT_EQ(run.chip.peek(chip::AFIO_MAPR), mapBefore);
            EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
        }
    }
}

namespace {

// What the registers of ADC1 must hold for the regular group `f`.
void expectRegularRegisters(const Chip &chip, const ADC::RegularForm &f, const std::string &where)
{
    SCOPED_TRACE(where);
    const std::uint32_t sqr[3] = {chip.peek(chip::ADC_SQR3), chip.peek(chip::ADC_SQR2),
                                  chip.peek(chip::ADC_SQR1)};
    EXPECT_EQ((sqr[2] >> 20) & 0xF, std::uint32_t(f.count - 1)) << "L";
    for (int k = 1; k <= f.count; ++k)
        EXPECT_EQ((sqr[(k - 1) / 6] >> (5 * ((k - 1) % 6))) & 0x1F, std::uint32_t(f.channel[k - 1]))
            << "SQ" << k;
    const std::uint32_t cr1 = chip.peek(chip::ADC_CR1), cr2 = chip.peek(chip::ADC_CR2);
    const bool disc = f.discontinuous && !f.continuous;
    EXPECT_EQ((cr1 & ADC_CR1_SCAN) != 0, f.count > 1) << "SCAN";
    EXPECT_EQ((cr1 & ADC_CR1_DISCEN) != 0, disc) << "DISCEN";
    EXPECT_EQ((cr1 >> 13) & 7, disc ? std::uint32_t(f.discontinuousCount - 1) : 0u) << "DISCNUM";
    EXPECT_EQ((cr1 & ADC_CR1_EOCIE) != 0, f.interrupt && !f.dma) << "EOCIE";
    EXPECT_EQ((cr2 & ADC_CR2_CONT) != 0, f.continuous) << "CONT";
    EXPECT_EQ((cr2 & ADC_CR2_ALIGN) != 0, f.leftAligned) << "ALIGN";
    EXPECT_EQ((cr2 & ADC_CR2_DMA) != 0, f.dma) << "DMA";
    EXPECT_EQ((cr2 & ADC_CR2_EXTSEL) >> 17, std::uint32_t(ADC::RegularTriggers[f.trigger].extsel)) << "EXTSEL";
    EXPECT_NE(cr2 & ADC_CR2_EXTTRIG, 0u) << "EXTTRIG";
    EXPECT_NE(cr2 & ADC_CR2_ADON, 0u) << "ADON";
    bool internal = false;
    for (int k = 0; k < f.count; ++k) internal = internal || f.channel[k] >= 16;
    if (internal) EXPECT_NE(cr2 & ADC_CR2_TSVREFE, 0u) << "TSVREFE";
    // The sensor's sampling time as the conversion-time sub-tab gives it (239.5 cycles).
    if (internal) EXPECT_EQ((chip.peek(chip::ADC_SMPR1) >> 18) & 7, 7u) << "SMP16";
    if (f.dma) {
        const std::uint32_t ccr = chip.peek(chip::DMA1_CCR1);
        EXPECT_NE(ccr & DMA_CCR1_EN, 0u);
        EXPECT_EQ(ccr & DMA_CCR1_DIR, 0u);
        EXPECT_NE(ccr & DMA_CCR1_MINC, 0u);
        EXPECT_EQ((ccr & DMA_CCR1_CIRC) != 0, f.continuous) << "CIRC";
        EXPECT_EQ((ccr & DMA_CCR1_TCIE) != 0, f.interrupt) << "TCIE";
    }
}

// The channels a start converts, in order, for the form `f` started once by software.
std::vector<int> convertedOnce(const ADC::RegularForm &f)
{
    std::vector<int> out;
    if (ADC::RegularTriggers[f.trigger].extsel != 7) return out;  // the event never comes here
    const int n = f.discontinuous && !f.continuous ? f.discontinuousCount : f.count;
    for (int k = 0; k < n; ++k) out.push_back(f.channel[k]);
    return out;
}

}  // namespace

// The regular group from reset and run twice: every register as the diagram shows it, the
// conversions of the sequence in order, each result in the buffer at its conversion's place,
// and nothing the reference manual forbids on the way.
TEST(ChipAdc, RegularGroupConvertsTheSequenceInOrder)
{
    for (const chipcases::RegularCase &c : chipcases::RegularCases()) {
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (twice ? ", run twice" : ", power-on"));
            Running run(c.f103 ? Line::F103 : Line::F100, 8);
            const RegularFunctions &code = GeneratedRegular().at(c.name);
            const ADC::RegularForm &f = c.form;
            if (f.dma) std::fill(code.buffer, code.buffer + f.count, std::uint16_t(0));
            code.init();
            run.chip.idle(200);
            if (twice) {
                if (f.dma) std::fill(code.buffer, code.buffer + f.count, std::uint16_t(0));
                code.init();
                run.chip.idle(200);
            }
            expectRegularRegisters(run.chip, f, c.name);
            const std::uint16_t shift = f.leftAligned ? 4 : 0;
            std::vector<int> want = convertedOnce(f);
            if (code.read) {
                // Single and started by ADC1_Read: one conversion of SQ1 per call.
                EXPECT_TRUE(run.chip.regularConversions.empty());
                EXPECT_EQ(code.read(), std::uint16_t((0x100 | f.channel[0]) << shift));
                want.resize(1);
            }
            std::vector<int> got = run.chip.regularConversions;
            if (f.continuous) {
                ASSERT_GE(got.size(), 2 * want.size());  // the group starts again and again
                got.resize(want.size());
            }
            EXPECT_EQ(got, want);
            if (f.dma)
                for (int k = 0; k < f.count; ++k) {
                    const bool converted = k < int(want.size());
                    EXPECT_EQ(code.buffer[k], converted ? std::uint16_t((0x100 | f.channel[k]) << shift) : 0)
                        << "BuffAdc[" << k << "]";
                }
            if (c.whole && c.inBoard.injected) {
                EXPECT_EQ(run.chip.peek(chip::ADC_JDR1), 0x104u);
                EXPECT_EQ(run.chip.peek(chip::ADC_JDR2), 0x105u);
            } else if (c.whole) {
                // Out of the board, the injected group is neither set up nor started.
                EXPECT_EQ(run.chip.peek(chip::ADC_JSQR), 0u);
                EXPECT_EQ(run.chip.peek(chip::ADC_SR) & ADC_SR_JEOC, 0u);
                EXPECT_EQ(run.chip.peek(chip::ADC_CR1) & (ADC_CR1_JEOCIE | ADC_CR1_AWDIE), 0u);
            }
            const int adcIrq = c.f103 ? ADC1_2_IRQn : ADC1_IRQn;
            const bool otherGroups = c.whole && (c.inBoard.injected || c.inBoard.comparator);
            EXPECT_EQ(run.chip.enabledIrqs.count(adcIrq),
                      (f.interrupt && !f.dma) || otherGroups ? 1u : 0u);
            EXPECT_EQ(run.chip.enabledIrqs.count(DMA1_Channel1_IRQn), f.dma && f.interrupt ? 1u : 0u);
            EXPECT_TRUE(run.chip.adcNotes.empty()) << joined(run.chip.adcNotes);
            EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
        }
    }
}

namespace {

// The USART's clock as the USART tab's code leaves it, which the DMA1 tab's code takes as
// given.
void usartClockOn(Chip &chip, int usart)
{
    if (usart == 1)
        chip.poke(chip::RCC_APB2ENR, chip.peek(chip::RCC_APB2ENR) | RCC_APB2ENR_USART1EN);
    else
        chip.poke(chip::RCC_APB1ENR, chip.peek(chip::RCC_APB1ENR) |
                                         (usart == 2 ? RCC_APB1ENR_USART2EN : RCC_APB1ENR_USART3EN));
}

// One run of a DMA1 case: the set-up, then a transfer of the whole buffer, filled with
// `first`, first + 1, ...; the registers after the set-up and the bytes the USART sent.
void runDmaCase(Chip &chip, const chipcases::DmaCase &c, std::uint8_t first)
{
    const DmaFunctions &code = GeneratedDma().at(c.name);
    const int channel = c.channel;
    const std::uint32_t size = std::stoul(c.options.bufferSize);
    code.init();
    EXPECT_EQ(chip.peek(chip::DmaChannelRegister(chip::DMA1_CNDTR1, channel)), size) << "CNDTR";
    EXPECT_EQ(chip.peek(chip::DmaChannelRegister(chip::DMA1_CPAR1, channel)),
              (c.usart == 1 ? USART1_BASE : c.usart == 2 ? USART2_BASE : USART3_BASE) + 4)
        << "CPAR (the USART's DR)";
    EXPECT_EQ(chip.peek(chip::DmaChannelRegister(chip::DMA1_CMAR1, channel)), chip::Address(code.buffer))
        << "CMAR";
    const std::uint32_t ccr = chip.peek(chip::DmaChannelRegister(chip::DMA1_CCR1, channel));
    EXPECT_EQ(ccr & DMA_CCR1_EN, 0u) << "the set-up leaves the channel to the start";
    EXPECT_EQ((ccr & DMA_CCR1_PL) >> 12, std::uint32_t(DMA::AnyInterrupt(c.options)
                                                           ? c.options.priority : 0))
        << "PL";

    for (std::uint32_t k = 0; k < size; ++k) code.buffer[k] = std::uint8_t(first + k);
    chip.usartSent[c.usart].clear();
    // TC, set at reset and by the transfer before, marks the end of this transfer only when
    // the start clears it: the channel's writes of DR do not.
    const chip::RegisterId sr = c.usart == 1 ? chip::USART1_SR : c.usart == 2 ? chip::USART2_SR : chip::USART3_SR;
    EXPECT_NE(chip.peek(sr) & USART_SR_TC, 0u) << "TC before the start";
    chip.poke(sr, chip.peek(sr) | USART_SR_RXNE);  // a byte received meanwhile
    code.start(size);
    EXPECT_EQ(chip.peek(sr) & USART_SR_TC, 0u) << "TC right after the start, the transfer under way";
    EXPECT_NE(chip.peek(sr) & USART_SR_RXNE, 0u) << "the start clears TC alone";
    if (code.state) EXPECT_EQ(code.state(), 0) << "done at once after the start";
    chip.idle(int(size) + 10);
    std::vector<std::uint8_t> want;
    for (std::uint32_t k = 0; k < size; ++k) want.push_back(std::uint8_t(first + k));
    EXPECT_EQ(chip.usartSent[c.usart], want);
    EXPECT_NE(chip.peek(sr) & USART_SR_TC, 0u) << "TC once the last byte is sent";
    const std::uint32_t tcif = DMA_ISR_TCIF1 << (4 * (channel - 1));
    if (code.state) {
        EXPECT_EQ(code.state(), 1);
    } else {
        EXPECT_NE(chip.peek(chip::DMA1_ISR) & tcif, 0u);
        code.handler();
        EXPECT_EQ(chip.peek(chip::DMA1_ISR) & (0xFu << (4 * (channel - 1))), 0u) << "flags left";
    }
}

}  // namespace

// The DMA1 tab's code for a USART transmit request from reset and run a second time while
// the channel is still on from the first: each set-up takes its own addresses and count,
// each start sends the whole buffer, with the USART's TC cleared first so that it marks the
// end of that transfer, and no access reads the write-only IFCR. The second of a pair is another case on the same
// channel, whose buffer lies elsewhere and is longer.
TEST(ChipDma, UsartTransmitSetUpTakesEffectWhenRunAgain)
{
    const std::pair<const char *, const char *> runs[] = {
        {"dma_usart1_tx", "dma_usart1_tx"},
        {"dma_usart1_tx", "dma_usart1_tx_64"},
        {"dma_usart3_tx_interrupt", "dma_usart3_tx_interrupt"},
        {"dma_usart2_tx", "dma_usart2_tx"},
    };
    const auto byName = [](const std::string &name) {
        for (const chipcases::DmaCase &c : chipcases::DmaCases())
            if (c.name == name) return c;
        throw std::runtime_error("no DMA case " + name);
    };
    for (const auto &[firstName, secondName] : runs) {
        SCOPED_TRACE(std::string(firstName) + ", then " + secondName);
        const chipcases::DmaCase first = byName(firstName), second = byName(secondName);
        Running run(Line::F103, 8);
        usartClockOn(run.chip, first.usart);
        {
            SCOPED_TRACE("first run");
            runDmaCase(run.chip, first, 0x10);
        }
        {
            SCOPED_TRACE("second run");
            runDmaCase(run.chip, second, 0x80);
        }
        const int channel = first.channel;
        EXPECT_EQ(run.chip.enabledIrqs.count(DMA1_Channel1_IRQn + channel - 1),
                  DMA::AnyInterrupt(first.options) ? 1u : 0u);
        EXPECT_TRUE(run.chip.dmaNotes.empty()) << joined(run.chip.dmaNotes);
        EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
    }
}

// ---- Timers -------------------------------------------------------------------------------

namespace {

const chipcases::TimCase &timCase(const std::string &name)
{
    for (const chipcases::TimCase &c : chipcases::TimCases())
        if (c.name == name) return c;
    throw std::runtime_error("no timer case " + name);
}

int irqNumber(const std::string &name)
{
    static const std::map<std::string, int> numbers = {
        {"TIM1_UP_IRQn", 25}, {"TIM1_UP_TIM16_IRQn", 25}, {"TIM1_CC_IRQn", 27},
        {"TIM2_IRQn", 28},    {"TIM3_IRQn", 29},          {"TIM4_IRQn", 30}};
    return numbers.at(name);
}

// The time an output is high within [from, to), from its level changes.
long long highTime(const std::vector<std::pair<long long, int>> &changes, long long from, long long to)
{
    long long high = 0;
    int level = -1;
    long long at = from;
    for (const auto &[when, next] : changes) {
        if (when <= from) {
            level = next;
            continue;
        }
        if (when >= to) break;
        if (level == 1) high += when - at;
        at = when;
        level = next;
    }
    if (level == 1) high += to - at;
    return high;
}

std::vector<long long> edgesTo(const std::vector<std::pair<long long, int>> &changes, int level,
                               long long from)
{
    std::vector<long long> at;
    for (const auto &[when, next] : changes)
        if (next == level && when >= from) at.push_back(when);
    return at;
}

// The pin's CNF and MODE as the port holds them.
std::uint32_t pinConfig(const Chip &chip, const std::string &pin)
{
    const int n = std::stoi(pin.substr(2));
    const chip::RegisterId low = pin[1] == 'A' ? chip::GPIOA_CRL : pin[1] == 'B' ? chip::GPIOB_CRL : chip::GPIOC_CRL;
    const chip::RegisterId reg = n < 8 ? low : chip::RegisterId(low + 1);
    return (chip.peek(reg) >> (4 * (n % 8))) & 0xF;
}

std::uint32_t maprValue(const char *name)
{
    static const std::map<std::string, std::uint32_t> values = {
        {"AFIO_MAPR_TIM1_REMAP_PARTIALREMAP", AFIO_MAPR_TIM1_REMAP_PARTIALREMAP},
        {"AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1", AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1},
        {"AFIO_MAPR_TIM2_REMAP_PARTIALREMAP2", AFIO_MAPR_TIM2_REMAP_PARTIALREMAP2},
        {"AFIO_MAPR_TIM2_REMAP_FULLREMAP", AFIO_MAPR_TIM2_REMAP_FULLREMAP},
        {"AFIO_MAPR_TIM3_REMAP_PARTIALREMAP", AFIO_MAPR_TIM3_REMAP_PARTIALREMAP}};
    return name ? values.at(name) : 0;
}

// How TIMx_Init runs: once, again after a system reset, twice in a row.
enum class TimStart { Once, AfterReset, Twice };
const char *nameOf(TimStart s)
{
    switch (s) {
    case TimStart::Once: return "once";
    case TimStart::AfterReset: return "again after a system reset";
    case TimStart::Twice: return "twice";
    }
    return "";
}

// Runs a case's TIMx_Init on a chip at the clock the case was written for: from power-on
// for 8 MHz, else from the state SystemInit leaves.
void startTimer(Running &run, const chipcases::TimCase &c, TimStart start)
{
    const bool systemInit = c.timerMHz != 8;
    if (systemInit) run.chip.systemInit();
    const TimFunctions &code = GeneratedTim().at(c.name);
    code.init();
    if (start == TimStart::AfterReset) {
        run.chip.systemReset();
        if (systemInit) run.chip.systemInit();
        code.init();
    }
    if (start == TimStart::Twice) code.init();
}

}  // namespace

// Each timer case run once from the start state of its clock, again after a system reset,
// and twice: the counter's updates come
// at the rate the tab shows, the first of them a whole period after the start; no interrupt
// is asked for before its cause; every PWM output has the tab's frequency and, measured over
// whole periods, its duty; the pins and the remap are as the tab shows them.
TEST(ChipTim, RunsAtTheRateAndDutyTheTabShows)
{
    for (const chipcases::TimCase &c : chipcases::TimCases()) {
        if (c.settings.onePulse) continue;
        for (TimStart start : {TimStart::Once, TimStart::AfterReset, TimStart::Twice}) {
            SCOPED_TRACE(std::string(c.name) + ", run " + nameOf(start));
            Running run(c.f103 ? Line::F103 : Line::F100, 8);
            startTimer(run, c, start);
            const tim::TimSettings &s = c.settings;
            const core::CodeContext context = chipcases::TimContextOf(c);
            ASSERT_NEAR(double(run.chip.timerClockMHz(c.timer)), double(c.timerMHz), 1e-9);
            const long double timerHz = c.timerMHz * 1e6L;

            // The update events: a whole (half, centre-aligned) period after CEN, then at the
            // rate shown, every RCR+1-th.
            const long long interval =
                std::llround(double(timerHz / tim::UpdateRate(timerHz, s.counter, s.psc, s.arr, s.repetition)));
            const long long period = (s.psc + 1LL) * tim::PeriodTicks(s.counter, s.arr);
            run.chip.runTimers(4 * std::max(interval, period));
            const chip::TimerTrace &trace = run.chip.timerTrace(c.timer);
            const long long started = trace.startedAt;
            ASSERT_GE(started, 0) << "CEN never set";
            std::vector<long long> updates;
            for (const chip::TimerTrace::Update &u : trace.updates)
                if (!u.software && u.at > started) updates.push_back(u.at);
            ASSERT_GE(updates.size(), 3u);
            EXPECT_EQ(updates[0] - started, interval) << "the first update a whole period after the start";
            for (std::size_t k = 1; k < updates.size(); ++k) EXPECT_EQ(updates[k] - updates[k - 1], interval);

            // No request before its cause: none at or before the start (an old flag), an
            // update request not before the first update.
            for (const auto &[when, irq] : trace.requests) {
                EXPECT_GT(when, started) << "IRQ " << irq << " asked for at once";
                if (irq == 25 || (c.timer > 0 && !s.channels[0].interrupt && !s.channels[3].interrupt))
                    EXPECT_GE(when, updates[0]) << "IRQ " << irq << " before the first update";
            }
            for (const tim::Vector &v : tim::VectorsOf(c.timer, s, context.line))
                EXPECT_EQ(run.chip.enabledIrqs.count(irqNumber(v.irq)), 1u) << v.irq;

            // Each PWM output: its frequency and its duty over whole periods from the first
            // update on.
            const long long from = updates[0], to = from + 3 * period;
            for (int ch = 0; ch < tim::kChannels; ++ch) {
                const tim::ChannelMode mode = s.channels[ch].mode;
                if (!tim::IsPwm(mode)) continue;
                SCOPED_TRACE("CH" + std::to_string(ch + 1));
                const int ccr = tim::CompareValue(tim::ParseDuty(s.channels[ch].duty, "."), mode, s.counter, s.arr);
                const long double duty = tim::DutyOf(ccr, mode, s.counter, s.arr);
                const long double pinHigh = s.channels[ch].level == tim::Level::Low ? 1 - duty : duty;
                const auto &changes = trace.outputs[ch];
                if (s.channels[ch].complementary) {
                    // The dead time delays the rise: the pulse is that much shorter.
                    const long long dead = tim::DeadTimeUnits(
                        tim::EncodeDeadTimeAt(tim::ParseDeadTimeNs(s.deadTimeNs), timerHz, s.ckd, ".").dtg) << s.ckd;
                    EXPECT_EQ(highTime(changes, from, to), std::llround(double(pinHigh * 3 * period)) - 3 * dead);
                } else {
                    EXPECT_EQ(highTime(changes, from, to), std::llround(double(pinHigh * 3 * period)));
                }
                if (duty > 0 && duty < 1) {
                    const std::vector<long long> rises = edgesTo(changes, 1, from);
                    ASSERT_GE(rises.size(), 3u);
                    for (std::size_t k = 1; k < rises.size(); ++k) EXPECT_EQ(rises[k] - rises[k - 1], period);
                }
            }

            // The pins, the remap, nothing the chip ignored.
            for (const tim::PinUse &p : tim::PinUses(c.timer, s))
                EXPECT_EQ(pinConfig(run.chip, p.pin), p.output ? 0xBu : 0x4u) << p.pin << " " << p.signal;
            const tim::Remap &remap = tim::RemapOf(c.timer, s);
            const std::uint32_t field = c.timer == 0 ? AFIO_MAPR_TIM1_REMAP : c.timer == 1 ? AFIO_MAPR_TIM2_REMAP
                                        : c.timer == 2 ? AFIO_MAPR_TIM3_REMAP : AFIO_MAPR_TIM4_REMAP;
            EXPECT_EQ(run.chip.peek(chip::AFIO_MAPR) & field, maprValue(remap.maprValue));
            if (remap.maprValue)
                EXPECT_EQ(run.chip.swjCfg(), tim::NeedsJtagOff(c.timer, s) ? AFIO_MAPR_SWJ_CFG_JTAGDISABLE : 0u);
            EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);

            // Each handler clears the flags of its vector.
            for (const auto &[name, handler] : GeneratedTim().at(c.name).handlers) {
                handler();
                const std::uint32_t sr = run.chip.peek(chip::TimRegister(chip::TIM1_SR, c.timer));
                for (const tim::Vector &v : tim::VectorsOf(c.timer, s, context.line)) {
                    if (v.handler != name) continue;
                    if (v.update) EXPECT_EQ(sr & TIM_SR_UIF, 0u) << name;
                    for (int ch = 0; ch < tim::kChannels; ++ch)
                        if (v.channel[ch]) EXPECT_EQ(sr & (TIM_SR_CC1IF << ch), 0u) << name << " CH" << ch + 1;
                }
            }
        }
    }
}

// TIM1's complementary outputs never overlap: each output rises the dead time after the
// other fell, the time the tab shows.
TEST(ChipTim, ComplementaryOutputsKeepTheDeadTimeShown)
{
    for (const char *name : {"tim1_complementary", "tim1_f100"}) {
        SCOPED_TRACE(name);
        const chipcases::TimCase &c = timCase(name);
        Running run(c.f103 ? Line::F103 : Line::F100, 8);
        startTimer(run, c, TimStart::Once);
        const long double timerHz = c.timerMHz * 1e6L;
        const tim::DeadTime dead =
            tim::EncodeDeadTimeAt(tim::ParseDeadTimeNs(c.settings.deadTimeNs), timerHz, c.settings.ckd, ".");
        const long long cycles = (c.settings.psc + 1LL) * (c.settings.arr + 1LL);
        run.chip.runTimers(4 * cycles);
        const chip::TimerTrace &trace = run.chip.timerTrace(0);
        const auto &main = trace.outputs[0], &complement = trace.outputs[4];
        // From the first whole period on: the outputs come on at the start from off.
        const long long from = trace.startedAt + cycles;
        const std::vector<long long> mainRises = edgesTo(main, 1, from), mainFalls = edgesTo(main, 0, 0);
        const std::vector<long long> complementRises = edgesTo(complement, 1, from),
                                     complementFalls = edgesTo(complement, 0, 0);
        ASSERT_GE(mainRises.size(), 3u);
        ASSERT_GE(complementRises.size(), 3u);
        auto lastBefore = [](const std::vector<long long> &at, long long t) {
            long long last = -1;
            for (long long a : at)
                if (a < t) last = a;
            return last;
        };
        const long long deadCycles = tim::DeadTimeUnits(dead.dtg) << c.settings.ckd;
        for (long long rise : mainRises)
            if (lastBefore(complementFalls, rise) >= 0) EXPECT_EQ(rise - lastBefore(complementFalls, rise), deadCycles);
        for (long long rise : complementRises)
            if (lastBefore(mainFalls, rise) >= 0) EXPECT_EQ(rise - lastBefore(mainFalls, rise), deadCycles);
        EXPECT_NEAR(double(deadCycles / timerHz * 1e9L), double(dead.reachedNs), 1e-6);
    }
}

// TIM3's captures: the counter values of successive edges differ by the input's period in
// counter ticks, every edge on CH1 and every second falling one (IC prescaler 2) on CH2 from
// the same input.
TEST(ChipTim, CapturesMeasureTheInputsPeriod)
{
    const chipcases::TimCase &c = timCase("tim3_capture_remap");
    Running run(Line::F103, 8);
    startTimer(run, c, TimStart::Once);
    const long long ticks = 1234, cycles = ticks * (c.settings.psc + 1);
    run.chip.driveInput(c.timer, 1, cycles, cycles / 2);
    run.chip.runTimers(6 * cycles);
    const chip::TimerTrace &trace = run.chip.timerTrace(c.timer);
    const auto &ch1 = trace.captures[0], &ch2 = trace.captures[1];
    // The input starts in the middle of a period: its first edge is measured from there.
    ASSERT_GE(ch1.size(), 5u);
    ASSERT_GE(ch2.size(), 3u);
    for (std::size_t k = 2; k < ch1.size(); ++k) EXPECT_EQ((ch1[k].second - ch1[k - 1].second) & 0xFFFF, ticks);
    for (std::size_t k = 2; k < ch2.size(); ++k) EXPECT_EQ((ch2[k].second - ch2[k - 1].second) & 0xFFFF, 2 * ticks);
    // The first capture asks for the interrupt, not before.
    ASSERT_FALSE(trace.requests.empty());
    EXPECT_EQ(trace.requests.front().first, ch1.front().first);
    EXPECT_EQ(trace.requests.front().second, TIM3_IRQn);
    // The handler clears the flag; the value is the counter at the edge.
    EXPECT_EQ(run.chip.peek(chip::TimRegister(chip::TIM1_CCR1, c.timer)), ch1.back().second);
    GeneratedTim().at(c.name).handlers.at(0).second();
    EXPECT_EQ(run.chip.peek(chip::TimRegister(chip::TIM1_SR, c.timer)) & TIM_SR_CC1IF, 0u);
}

// Another set-up of a timer after the first: TIM3's captures become outputs, which CCxS
// takes only while the channels are off; the outputs then give their duty.
TEST(ChipTim, AnotherSetUpOfTheTimerTakesEffect)
{
    const chipcases::TimCase &first = timCase("tim3_capture_remap"), &second = timCase("tim3_outputs_remap");
    Running run(Line::F103, 8);
    startTimer(run, first, TimStart::Once);
    run.chip.runTimers(10000);
    GeneratedTim().at(second.name).init();
    const long long period = (second.settings.psc + 1LL) * (second.settings.arr + 1LL);
    run.chip.runTimers(2 * period);
    const chip::TimerTrace &trace = run.chip.timerTrace(second.timer);
    const long long from = trace.startedAt + period;
    EXPECT_EQ(highTime(trace.outputs[0], from, from + period), period / 2);
    EXPECT_EQ(highTime(trace.outputs[1], from, from + period), period / 4);
    EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
}

// One-pulse mode: one update, then the counter stops; PWM mode 2 gives one pulse from CCR
// to the end of the period.
TEST(ChipTim, OnePulseGivesOnePulse)
{
    const chipcases::TimCase &c = timCase("tim2_one_pulse");
    Running run(Line::F103, 8);
    startTimer(run, c, TimStart::Twice);
    const long long period = (c.settings.psc + 1LL) * (c.settings.arr + 1LL);
    run.chip.runTimers(5 * period);
    const chip::TimerTrace &trace = run.chip.timerTrace(c.timer);
    std::vector<long long> updates;
    for (const chip::TimerTrace::Update &u : trace.updates)
        if (!u.software && u.at > trace.startedAt) updates.push_back(u.at);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0] - trace.startedAt, period);
    EXPECT_EQ(run.chip.peek(chip::TimRegister(chip::TIM1_CR1, c.timer)) & TIM_CR1_CEN, 0u);
    const std::vector<long long> rises = edgesTo(trace.outputs[0], 1, trace.startedAt);
    const std::vector<long long> falls = edgesTo(trace.outputs[0], 0, trace.startedAt);
    ASSERT_EQ(rises.size(), 1u);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0] - rises[0], (c.settings.arr + 1LL - 600) * (c.settings.psc + 1));
}

// The model itself: the prescaler written without UG reaches the counter only at the next
// update, so the first period runs at the old prescaler, and UG sets the update flag, which
// asks for the interrupt at once where nobody clears it.
TEST(ChipTim, PrescalerWaitsForTheUpdateAndUgSetsTheFlag)
{
    Running run(Line::F103, 8);
    run.chip.write(chip::RCC_APB1ENR, RCC_APB1ENR_TIM2EN);
    const chip::RegisterId psc = chip::TimRegister(chip::TIM1_PSC, 1), arr = chip::TimRegister(chip::TIM1_ARR, 1);
    const chip::RegisterId cr1 = chip::TimRegister(chip::TIM1_CR1, 1), sr = chip::TimRegister(chip::TIM1_SR, 1);
    run.chip.write(psc, 9);
    run.chip.write(arr, 99);
    run.chip.write(cr1, TIM_CR1_CEN);
    run.chip.runTimers(1200);
    const chip::TimerTrace &trace = run.chip.timerTrace(1);
    ASSERT_GE(trace.updates.size(), 2u);
    EXPECT_EQ(trace.updates[0].at - trace.startedAt, 100);   // PSC still 0
    EXPECT_EQ(trace.updates[1].at - trace.updates[0].at, 1000);  // now 10 x 100

    run.chip.write(sr, 0);
    run.chip.write(chip::TimRegister(chip::TIM1_DIER, 1), TIM_DIER_UIE);
    run.chip.enabledIrqs.insert(TIM2_IRQn);
    run.chip.write(chip::TimRegister(chip::TIM1_EGR, 1), TIM_EGR_UG);
    EXPECT_NE(run.chip.peek(sr) & TIM_SR_UIF, 0u);
    run.chip.idle(1);
    ASSERT_FALSE(trace.requests.empty());
    EXPECT_LE(trace.requests.back().first, trace.updates.back().at + 2);
}
