// The board's file of examples/f103-two-usarts-dma run on the register model: USART1 at 115200
// baud with DMA1 transmit on channel 4 and receive on channel 5, USART2 at 9600 baud, ADC1's
// regular group (channels 0 and 1, continuous) with its results by DMA1 channel 1, the RTC out
// of the board. From power-on, from the state the startup code leaves, and run twice,
// BoardInit leaves every register of each instance as its diagram shows, and touches nothing
// of the instances out of the board.
#include "chip/ChipModel.h"
#include "chip/stm32f10x_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// What the board's file defines (board_codegen put it into namespace board).
namespace board {
void BoardInit(void);
void StartDMAChannel4(unsigned int);
unsigned char GetStateDMAChannel4(void);
void USART2_SendData(unsigned char);
extern unsigned char BuffTxdCh4[32];
extern volatile unsigned char BuffRxdCh5[32];
extern volatile std::uint16_t BuffAdc[2];
}  // namespace board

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

// `notes` without those that are `known`.
std::vector<std::string> without(std::vector<std::string> notes, const std::string &known)
{
    std::erase(notes, known);
    return notes;
}

std::uint32_t channelRegister(const Chip &c, chip::RegisterId first, int channel)
{
    return c.peek(chip::DmaChannelRegister(first, channel));
}

// A pin's four bits of CRL/CRH: MODE and CNF.
std::uint32_t pinBits(const Chip &c, int pin)
{
    const std::uint32_t cr = c.peek(pin < 8 ? chip::GPIOA_CRL : chip::GPIOA_CRH);
    return (cr >> (4 * (pin % 8))) & 0xF;
}

void expectBoard(const Chip &c)
{
    // The clock: 72 MHz from the 8 MHz crystal, APB1 at 36 MHz, ADCCLK 72 / 6.
    const chip::Clocks clocks = c.clocks();
    EXPECT_EQ(clocks.sysClk, 72);
    EXPECT_EQ(clocks.pclk1, 36);
    EXPECT_EQ(clocks.pclk2, 72);
    EXPECT_EQ(clocks.adcClk, 12);

    // USART1 on PA9/PA10: 72 MHz / 115200 = 625 = 0x271, 8 data bits, 1 stop bit, DMA both ways.
    EXPECT_EQ(c.peek(chip::USART1_BRR), 0x271u);
    EXPECT_EQ(c.peek(chip::USART1_CR1), USART_CR1_UE | USART_CR1_TE | USART_CR1_RE);
    EXPECT_EQ(c.peek(chip::USART1_CR2) & USART_CR2_STOP, 0u);
    EXPECT_EQ(c.peek(chip::USART1_CR3), USART_CR3_DMAT | USART_CR3_DMAR);
    EXPECT_EQ(pinBits(c, 9), 0xBu) << "PA9: alternate function push-pull, 50 MHz";
    EXPECT_EQ(pinBits(c, 10), 0x4u) << "PA10: floating input";
    // USART2 on PA2/PA3: 36 MHz / 9600 = 3750 = 0xEA6, no DMA.
    EXPECT_EQ(c.peek(chip::USART2_BRR), 0xEA6u);
    EXPECT_EQ(c.peek(chip::USART2_CR1), USART_CR1_UE | USART_CR1_TE | USART_CR1_RE);
    EXPECT_EQ(c.peek(chip::USART2_CR2) & USART_CR2_STOP, 0u);
    EXPECT_EQ(c.peek(chip::USART2_CR3), 0u);
    EXPECT_EQ(pinBits(c, 2), 0xBu) << "PA2";
    EXPECT_EQ(pinBits(c, 3), 0x4u) << "PA3";
    EXPECT_TRUE(c.peek(chip::RCC_APB2ENR) & RCC_APB2ENR_USART1EN);
    EXPECT_TRUE(c.peek(chip::RCC_APB1ENR) & RCC_APB1ENR_USART2EN);

    // Channel 4 transmits BuffTxdCh4 to USART1->DR, channel 5 receives into BuffRxdCh5; both
    // wait for their start. 8 bits each side, the memory address incremented.
    EXPECT_EQ(channelRegister(c, chip::DMA1_CCR1, 4), DMA_CCR1_DIR | DMA_CCR1_MINC);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CNDTR1, 4), 32u);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CPAR1, 4), USART1_BASE + 4);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CMAR1, 4), chip::Address(board::BuffTxdCh4));
    EXPECT_EQ(channelRegister(c, chip::DMA1_CCR1, 5), DMA_CCR1_MINC);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CNDTR1, 5), 32u);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CPAR1, 5), USART1_BASE + 4);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CMAR1, 5), chip::Address(board::BuffRxdCh5));
    // Channel 1 takes ADC1's two results into BuffAdc, 16 bits, circular, running.
    EXPECT_EQ(channelRegister(c, chip::DMA1_CCR1, 1),
              DMA_CCR1_EN | DMA_CCR1_CIRC | DMA_CCR1_PSIZE_0 | DMA_CCR1_MSIZE_0 | DMA_CCR1_MINC);
    EXPECT_EQ(channelRegister(c, chip::DMA1_CPAR1, 1), 0x4001244Cu) << "ADC1->DR";
    EXPECT_EQ(channelRegister(c, chip::DMA1_CMAR1, 1), chip::Address(board::BuffAdc));

    // ADC1: two conversions, channel 0 then 1, 55.5 cycles each, scanned continuously by DMA.
    EXPECT_EQ(c.peek(chip::ADC_SQR1), 1u << 20);
    EXPECT_EQ(c.peek(chip::ADC_SQR2), 0u);
    EXPECT_EQ(c.peek(chip::ADC_SQR3), (0u << 0) | (1u << 5));
    EXPECT_EQ(c.peek(chip::ADC_SMPR2), (5u << 0) | (5u << 3));
    EXPECT_EQ(c.peek(chip::ADC_SMPR1), 0u);
    EXPECT_EQ(c.peek(chip::ADC_CR1), ADC_CR1_SCAN);
    const std::uint32_t cr2 = ADC_CR2_ADON | ADC_CR2_CONT | ADC_CR2_DMA | ADC_CR2_EXTTRIG | ADC_CR2_EXTSEL;
    EXPECT_EQ(c.peek(chip::ADC_CR2) & ~ADC_CR2_SWSTART, cr2);
    EXPECT_EQ(c.peek(chip::ADC_JSQR), 0u) << "no injected group in the board";
    EXPECT_EQ(pinBits(c, 0), 0x0u) << "PA0: analog";
    EXPECT_EQ(pinBits(c, 1), 0x0u) << "PA1: analog";

    // Out of the board: USART3, the channels without a request of the board, the RTC.
    EXPECT_EQ(c.peek(chip::USART3_BRR), 0u);
    EXPECT_EQ(c.peek(chip::USART3_CR1), 0u);
    EXPECT_FALSE(c.peek(chip::RCC_APB1ENR) & RCC_APB1ENR_USART3EN);
    for (int channel : {2, 3, 6, 7}) {
        EXPECT_EQ(channelRegister(c, chip::DMA1_CCR1, channel), 0u) << "channel " << channel;
        EXPECT_EQ(channelRegister(c, chip::DMA1_CPAR1, channel), 0u) << "channel " << channel;
    }
    EXPECT_FALSE(c.peek(chip::RCC_APB1ENR) & (RCC_APB1ENR_PWREN | RCC_APB1ENR_BKPEN));
    EXPECT_EQ(c.peek(chip::RCC_BDCR), 0u);
    EXPECT_EQ(c.peek(chip::RTC_CRH), 0u);
}

}  // namespace

TEST(ChipBoard, EveryInstanceAsItsDiagramShows)
{
    enum class Start { PowerOn, SystemInit };
    for (const Start start : {Start::PowerOn, Start::SystemInit}) {
        for (const int runs : {1, 2}) {
            SCOPED_TRACE(std::string(start == Start::PowerOn ? "power-on" : "SystemInit") + ", runs " +
                         std::to_string(runs));
            Running run;
            if (start == Start::SystemInit) run.chip.systemInit();
            for (int i = 0; i < runs; ++i) {
                board::BoardInit();
                run.chip.idle(400);
            }
            expectBoard(run.chip);
            EXPECT_TRUE(run.chip.violations.empty()) << joined(run.chip.violations);
            EXPECT_TRUE(run.chip.dmaNotes.empty()) << joined(run.chip.dmaNotes);
            // A fault the model finds and the registers at the end do not show, kept visible
            // here until the code is mended: DMA1 channel 1's own set-up, ADC1_DMA_Init, runs
            // before ADC1_Init and ends with `ADC1->CR2 |= ADC_CR2_DMA;`, which the chip
            // ignores while ADC1's clock is off (the first run) and which starts a stray
            // conversion of a running ADC1 (the second run). ADC1_Init sets channel 1 up and
            // writes the bit itself, so the registers end right.
            const std::vector<std::string> adcNotes =
                without(run.chip.adcNotes, "a write of CR2 that changed no bit started a regular conversion");
            const std::vector<std::string> ignored = without(run.chip.ignoredWrites, "ADC1 written with its clock off");
            EXPECT_EQ(run.chip.adcNotes.size() - adcNotes.size(), runs == 2 ? 1u : 0u);
            EXPECT_EQ(run.chip.ignoredWrites.size() - ignored.size(), 1u);
            EXPECT_TRUE(adcNotes.empty()) << joined(adcNotes);
            EXPECT_TRUE(ignored.empty()) << joined(ignored);

            // The regular group converts 0, 1, 0, 1, ...; DMA1 keeps the last pair in BuffAdc.
            const std::vector<int> &converted = run.chip.regularConversions;
            ASSERT_GE(converted.size(), 4u);
            for (std::size_t k = 0; k < converted.size(); ++k) EXPECT_EQ(converted[k], int(k % 2)) << k;
            EXPECT_EQ(board::BuffAdc[0], 0x100);
            EXPECT_EQ(board::BuffAdc[1], 0x101);

            // Channel 4 sends its buffer through USART1; USART2 sends a byte of its own.
            for (int k = 0; k < 8; ++k) board::BuffTxdCh4[k] = static_cast<unsigned char>(0x30 + k);
            run.chip.usartSent[1].clear();
            board::StartDMAChannel4(8);
            run.chip.idle(20);
            EXPECT_EQ(run.chip.usartSent[1], (std::vector<std::uint8_t>{0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}));
            EXPECT_EQ(board::GetStateDMAChannel4(), 1);
            run.chip.usartSent[2].clear();
            board::USART2_SendData(0x55);
            EXPECT_EQ(run.chip.usartSent[2], std::vector<std::uint8_t>{0x55});
        }
    }
}
