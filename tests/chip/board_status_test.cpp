// The board's file of tests/chip/remap-rtc-lse run on the register model: the pin plan keeps
// SWD only (SWJ_CFG = 010) beside PA0, PA15, PB12 and PC13, USART1 is remapped to PB6/PB7 at
// 115200 baud, the RTC runs on its 32768 Hz crystal, the clock is 72 MHz from an 8 MHz HSE
// crystal. AFIO_MAPR is written in one store, whose SWJ_CFG is the plan's and never one read
// back; BoardInit says which crystal did not start and sets up nothing built on a clock that
// failed.
#include "chip/ChipModel.h"
#include "chip/stm32f10x_bits.h"

#include "remap_generated.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using chip::Chip;

struct Running {
    Running() : chip(chip::Line::F103, 8) { chip::current = &chip; }
    ~Running() { chip::current = nullptr; }
    Chip chip;
};

std::string joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &t : texts) all += "\n  " + t;
    return all;
}

// A pin's four bits of its port's CRL/CRH.
std::uint32_t pinBits(const Chip &c, chip::RegisterId crl, chip::RegisterId crh, int pin)
{
    return (c.peek(pin < 8 ? crl : crh) >> (4 * (pin % 8))) & 0xF;
}

// The pin plan as PinPlanInit leaves it: the debug port and every planned pin.
void expectPlan(const Chip &c)
{
    EXPECT_EQ(c.swjCfg(), AFIO_MAPR_SWJ_CFG_JTAGDISABLE);
    EXPECT_EQ(pinBits(c, chip::GPIOA_CRL, chip::GPIOA_CRH, 0), 0x8u) << "PA0: input with pull";
    EXPECT_TRUE(c.peek(chip::GPIOA_ODR) & (1u << 0)) << "PA0: pulled up";
    EXPECT_EQ(pinBits(c, chip::GPIOA_CRL, chip::GPIOA_CRH, 15), 0x1u) << "PA15: output, 10 MHz";
    EXPECT_EQ(pinBits(c, chip::GPIOC_CRL, chip::GPIOC_CRH, 13), 0x2u) << "PC13: output, 2 MHz";
    EXPECT_TRUE(c.peek(chip::GPIOC_ODR) & (1u << 13)) << "PC13: high";
}

}  // namespace

// From power-on and from the startup code's state, run once and twice: every remap of the
// board and SWJ_CFG in one store per run (the model answers a read of SWJ_CFG with a value
// RM0008 forbids, and calls a write of such a value a violation), and the board as planned.
TEST(ChipBoardMapr, OneStoreOfEveryRemapAndTheDebugPort)
{
    enum class Start { PowerOn, SystemInit };
    for (const Start start : {Start::PowerOn, Start::SystemInit}) {
        for (const int runs : {1, 2}) {
            SCOPED_TRACE(std::string(start == Start::PowerOn ? "power-on" : "SystemInit") + ", runs " +
                         std::to_string(runs));
            Running run;
            if (start == Start::SystemInit) run.chip.systemInit();
            for (int i = 0; i < runs; ++i) EXPECT_EQ(remap::BoardInit(), BOARD_OK);
            EXPECT_EQ(run.chip.maprWrites, runs);
            EXPECT_TRUE(run.chip.peek(chip::AFIO_MAPR) & AFIO_MAPR_USART1_REMAP);
            expectPlan(run.chip);
            EXPECT_EQ(pinBits(run.chip, chip::GPIOB_CRL, chip::GPIOB_CRH, 6), 0xBu) << "PB6: USART1 TX";
            EXPECT_EQ(pinBits(run.chip, chip::GPIOB_CRL, chip::GPIOB_CRH, 7), 0x4u) << "PB7: USART1 RX";
            EXPECT_EQ(run.chip.peek(chip::USART1_BRR), 0x271u);
            EXPECT_EQ(run.chip.peek(chip::RCC_BDCR) & (RCC_BDCR_RTCEN | RCC_BDCR_RTCSEL),
                      RCC_BDCR_RTCEN | RCC_BDCR_RTCSEL_LSE);
            EXPECT_TRUE(run.chip.violations.empty()) << joined(run.chip.violations);
            EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
        }
    }
}

// Without the LSE crystal: RtcInit gives up after its time-out, BoardInit returns
// BOARD_LSE_FAILED, the RTC neither selected nor enabled, everything else set up.
TEST(ChipBoardStatus, NoLseCrystal)
{
    Running run;
    run.chip.lseCrystal = false;
    run.chip.hangAccesses = 100000000;  // the time-out: HCLK / 2 passes, 36 million at 72 MHz
    const long long start = run.chip.accesses;
    EXPECT_EQ(remap::BoardInit(), BOARD_LSE_FAILED);
    EXPECT_GE(run.chip.accesses - start, 36000000);
    EXPECT_EQ(run.chip.peek(chip::RCC_BDCR) & (RCC_BDCR_RTCEN | RCC_BDCR_RTCSEL), 0u);
    EXPECT_EQ(run.chip.clocks().sysClk, 72);
    EXPECT_EQ(run.chip.peek(chip::USART1_BRR), 0x271u);
    expectPlan(run.chip);
    EXPECT_TRUE(run.chip.violations.empty()) << joined(run.chip.violations);
}

// Without the HSE crystal: InitClk gives up, BoardInit returns BOARD_HSE_FAILED with the chip
// on HSI, and sets up nothing computed for the clock it planned: USART1 (its BRR is for
// 72 MHz) and the RTC (its time-out counts at HCLK) stay as reset left them. The pin plan,
// which needs no clock, is set up, with the board's store of AFIO_MAPR.
TEST(ChipBoardStatus, NoHseCrystal)
{
    Running run;
    run.chip.hseCrystal = false;
    EXPECT_EQ(remap::BoardInit(), BOARD_HSE_FAILED);
    EXPECT_EQ(run.chip.clocks().sysClk, 8);
    expectPlan(run.chip);
    EXPECT_TRUE(run.chip.peek(chip::AFIO_MAPR) & AFIO_MAPR_USART1_REMAP);
    EXPECT_FALSE(run.chip.peek(chip::RCC_APB2ENR) & RCC_APB2ENR_USART1EN);
    EXPECT_EQ(run.chip.peek(chip::USART1_BRR), 0u);
    EXPECT_FALSE(run.chip.peek(chip::RCC_APB1ENR) & (RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN));
    EXPECT_EQ(run.chip.peek(chip::RCC_BDCR), 0u);
    EXPECT_TRUE(run.chip.violations.empty()) << joined(run.chip.violations);
    EXPECT_TRUE(run.chip.ignoredWrites.empty()) << joined(run.chip.ignoredWrites);
}
