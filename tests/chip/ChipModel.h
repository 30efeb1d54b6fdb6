// A register model of STM32F100xx and STM32F103xx for running generated code in the tests.
//
// The register blocks are objects: every read and write of a register goes through the
// model, which applies the chip's rules as the reference manual states them (RM0008, RM0041):
// ready flags follow their ON bits a few accesses later, SWS follows SW once the chosen
// clock is ready, the PLL fields and PLLON are protected while the PLL is on or drives
// SYSCLK, the backup domain is write-protected until DBP, the RTC takes writes only while
// RTOFF is 1 and applies those of configuration mode when CNF is cleared, RSF is set a few
// accesses after it was cleared while RTCCLK runs. After every access the model computes
// the clocks and the flash wait states and notes every limit passed on the way.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The core clock in Hz, as the startup code's system file defines it (8 MHz out of reset):
// the generated code sets it, the tests read it.
inline std::uint32_t SystemCoreClock = 8000000;

namespace chip {

enum RegisterId : int {
    FLASH_ACR,
    RCC_CR, RCC_CFGR, RCC_CIR, RCC_APB2RSTR, RCC_APB1RSTR, RCC_AHBENR, RCC_APB2ENR,
    RCC_APB1ENR, RCC_BDCR, RCC_CSR, RCC_AHBRSTR, RCC_CFGR2,
    PWR_CR, PWR_CSR,
    RTC_CRH, RTC_CRL, RTC_PRLH, RTC_PRLL, RTC_DIVH, RTC_DIVL, RTC_CNTH, RTC_CNTL, RTC_ALRH,
    RTC_ALRL,
    ADC_SR, ADC_CR1, ADC_CR2, ADC_SMPR1, ADC_SMPR2, ADC_JOFR1, ADC_JOFR2, ADC_JOFR3,
    ADC_JOFR4, ADC_HTR, ADC_LTR, ADC_SQR1, ADC_SQR2, ADC_SQR3, ADC_JSQR, ADC_JDR1, ADC_JDR2,
    ADC_JDR3, ADC_JDR4, ADC_DR,
    GPIOA_CRL, GPIOA_CRH, GPIOB_CRL, GPIOB_CRH, GPIOC_CRL, GPIOC_CRH,
    GPIOA_ODR, GPIOA_BSRR, GPIOB_ODR, GPIOB_BSRR, GPIOC_ODR, GPIOC_BSRR,
    AFIO_MAPR,
    // Each channel's CCR, CNDTR, CPAR and CMAR in a row, channel 1 to 7.
    DMA1_ISR, DMA1_IFCR, DMA1_CCR1, DMA1_CNDTR1, DMA1_CPAR1, DMA1_CMAR1,
    DMA1_CCR2, DMA1_CNDTR2, DMA1_CPAR2, DMA1_CMAR2, DMA1_CCR3, DMA1_CNDTR3, DMA1_CPAR3, DMA1_CMAR3,
    DMA1_CCR4, DMA1_CNDTR4, DMA1_CPAR4, DMA1_CMAR4, DMA1_CCR5, DMA1_CNDTR5, DMA1_CPAR5, DMA1_CMAR5,
    DMA1_CCR6, DMA1_CNDTR6, DMA1_CPAR6, DMA1_CMAR6, DMA1_CCR7, DMA1_CNDTR7, DMA1_CPAR7, DMA1_CMAR7,
    // Each USART's SR, DR, BRR, CR1, CR2 and CR3 in a row, USART1 to USART3.
    USART1_SR, USART1_DR, USART1_BRR, USART1_CR1, USART1_CR2, USART1_CR3,
    USART2_SR, USART2_DR, USART2_BRR, USART2_CR1, USART2_CR2, USART2_CR3,
    USART3_SR, USART3_DR, USART3_BRR, USART3_CR1, USART3_CR2, USART3_CR3,
    // Each timer's registers in a row, in the order of the block, TIM1 to TIM4.
    TIM1_CR1, TIM1_CR2, TIM1_SMCR, TIM1_DIER, TIM1_SR, TIM1_EGR, TIM1_CCMR1, TIM1_CCMR2,
    TIM1_CCER, TIM1_CNT, TIM1_PSC, TIM1_ARR, TIM1_RCR, TIM1_CCR1, TIM1_CCR2, TIM1_CCR3,
    TIM1_CCR4, TIM1_BDTR,
    TIM4_BDTR = TIM1_BDTR + 3 * (TIM1_BDTR - TIM1_CR1 + 1),
    RegisterCount
};

inline constexpr int kTimerRegisters = TIM1_BDTR - TIM1_CR1 + 1;
// A register of TIM1 to TIM4 (timer 0 to 3): `first` is that register of TIM1.
constexpr RegisterId TimRegister(RegisterId first, int timer)
{
    return RegisterId(first + kTimerRegisters * timer);
}

enum class Line { F100, F103 };

// One register of a block: reads and writes go to the running model.
class Register {
public:
    explicit constexpr Register(RegisterId id) : id_(id) {}
    Register(const Register &) = delete;
    Register &operator=(const Register &) = delete;
    operator std::uint32_t() const;
    Register &operator=(std::uint32_t value);
    Register &operator|=(std::uint32_t value) { return *this = std::uint32_t(*this) | value; }
    Register &operator&=(std::uint32_t value) { return *this = std::uint32_t(*this) & value; }

    RegisterId id() const { return id_; }

private:
    RegisterId id_;
};

// A register of DMA1's channel 1 to 7: `first` is that register of channel 1.
constexpr RegisterId DmaChannelRegister(RegisterId first, int channel)
{
    return RegisterId(first + 4 * (channel - 1));
}

// The bus address the code writes into a DMA address register, for a register of the model
// or for memory of the test (the generated "(uint32_t) &X" becomes Address(&X): the tests
// run with 64-bit pointers, the chip's addresses are 32 bits).
std::uint32_t Address(const Register *reg);
std::uint32_t Address(const void *memory);
// A buffer the code declares volatile (one DMA writes).
inline std::uint32_t Address(const volatile void *memory) { return Address(const_cast<const void *>(memory)); }

// The clocks in MHz as the registers make them now.
struct Clocks {
    long double sysClk = 8, hclk = 8, pclk1 = 8, pclk2 = 8, adcClk = 4, pllClk = 8;
    int latencyNeeded = 0;
};

// The generated code looped for ever (a flag that never comes).
struct Hang : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a timer did while the model ran, in cycles of its own clock (TIMCLK) since power-on.
struct TimerTrace {
    long long startedAt = -1;  // when CEN was last set
    struct Update {
        long long at;
        bool software;  // UG rather than the counter
    };
    std::vector<Update> updates;
    // Interrupt requests: when the timer's flag, its enable and the NVIC line all came to
    // be set, and the IRQ.
    std::vector<std::pair<long long, int>> requests;
    // The level changes of OC1..OC4 (0..3) and OC1N..OC3N (4..6) as the pins get them: 0, 1,
    // or -1 while the output is off.
    std::array<std::vector<std::pair<long long, int>>, 7> outputs;
    // Each capture of CH1..CH4: when, and the counter value taken.
    std::array<std::vector<std::pair<long long, std::uint32_t>>, 4> captures;
};

class Chip {
public:
    Chip(Line line, long double hseMHz);

    // Start states: power-on (everything at reset, backup domain too), the state the
    // vendor's startup code leaves (SYSCLK on the PLL), and a system reset, which keeps the
    // backup domain, RTC and LSE running.
    void powerOn();
    void systemInit();
    void systemReset();

    std::uint32_t read(RegisterId id);
    void write(RegisterId id, std::uint32_t value);
    // Runs the hardware for `accesses` bus accesses without the code touching anything.
    void idle(int accesses);
    // The RTC counter counts one up at the `after`-th bus access from now (a carry of CNTL
    // into CNTH where CNTL is 0xFFFF), whatever the code is doing then.
    void countRtcAfter(int after) { counterTickAt_ = accesses + after; }

    // Whether the board has its 32768 Hz crystal on OSC32_IN/OSC32_OUT.
    bool lseCrystal = true;

    // The register as it is, without counting an access.
    std::uint32_t peek(RegisterId id) const { return reg_[id]; }
    // Sets a register as other code before has left it, without counting an access.
    void poke(RegisterId id, std::uint32_t value) { reg_[id] = value; }
    // The debug port's SWJ_CFG as last written (AFIO_MAPR reads it back undefined).
    std::uint32_t swjCfg() const { return swjCfg_; }
    Clocks clocks() const;
    Line line() const { return line_; }

    // What went wrong on the way, one text per event: a clock over its limit, too few wait
    // states, a write the chip ignored.
    std::vector<std::string> violations;
    std::vector<std::string> ignoredWrites;
    std::set<int> enabledIrqs;
    long long accesses = 0;
    // The regular group: each conversion's channel in the order the ADC converted them since
    // it was last switched on, and
    // what went against the reference manual's rules for it (an internal channel without
    // TSVREFE, a pin not in analog mode, a conversion started by a plain write of CR2).
    std::vector<int> regularConversions;
    std::vector<std::string> adcNotes;
    // The bytes DMA1 wrote into each USART's DR (index 1 to 3), in order, and what went
    // against the rules for it (an address other than the DR of the channel's USART).
    std::vector<std::uint8_t> usartSent[4];
    std::vector<std::string> dmaNotes;

    // TIM1 to TIM4 (0 to 3): each advances one cycle of its clock per bus access. TIMCLK is
    // PCLK, times 2 when that APB prescaler is not 1.
    long double timerClockMHz(int timer) const;
    const TimerTrace &timerTrace(int timer) const { return timers_[timer].trace; }
    long long timerCycles(int timer) const { return timers_[timer].cycles; }
    // Every timer runs `cycles` of its own clock without the code touching anything.
    void runTimers(long long cycles);
    // A square wave on the timer's input TIx (1 to 4): `period` cycles of TIMCLK, high for
    // the first `high` of them; a period of 0 leaves the input low.
    void driveInput(int timer, int input, long long period, long long high);

private:
    struct Delay {
        int left = -1;
    };
    // Moves `flag` in `id` towards `wanted` after `delay` accesses; true when it moved.
    bool follow(RegisterId id, std::uint32_t flag, bool wanted, Delay &delay, int after);
    void step();
    void checkLimits();
    void resetBackupDomain();
    void resetSystem();
    bool rtcClockRuns() const;
    bool backupWritable() const;
    void writeRtc(RegisterId id, std::uint32_t value);
    void writeAdc(RegisterId id, std::uint32_t value);
    void writeGpio(RegisterId id, std::uint32_t value);
    void writeDma(RegisterId id, std::uint32_t value);
    void writeUsart(RegisterId id, std::uint32_t value);
    void transmitByDma();
    void writeTimer(RegisterId id, std::uint32_t value);
    std::uint32_t readTimer(RegisterId id);
    bool timerClockOn(int timer) const;
    void tickTimer(int timer);
    void countTimer(int timer);
    void overflowTimer(int timer);
    void updateTimer(int timer, bool software);
    void generateUpdate(int timer);
    void compareTimer(int timer, bool flags);
    void captureEdge(int timer, int input, bool rising);
    void timerOutputs(int timer);
    void timerRequests(int timer);
    std::uint32_t &timerReg(int timer, RegisterId first) { return reg_[TimRegister(first, timer)]; }
    void startRegular();
    void endOfRegularConversion();
    void note(std::vector<std::string> &list, const std::string &text);

    Line line_;
    long double hseMHz_;
    std::uint32_t swjCfg_ = 0;
    std::uint32_t reg_[RegisterCount] = {};
    Delay hsiRdy_, hseRdy_, pllRdy_, sws_, lseRdy_, lsiRdy_, rsf_, rtoff_, cal_, rstcal_, jeoc_;
    // The regular sequence: the conversion running, its position in the sequence, the
    // conversions left of this start; each DMA1 channel's count to reload (index 1 to 7).
    Delay eoc_;
    int regularPosition_ = 0, regularLeft_ = 0;
    std::uint32_t dmaReload_[8] = {};
    // Writes of configuration mode, applied when CNF is cleared and the write cycle ends.
    std::vector<std::pair<RegisterId, std::uint32_t>> staged_;
    bool writeCycle_ = false;
    long long counterTickAt_ = -1;  // the access at which the RTC counter counts, or -1
    // A timer's state beyond its registers: the shadow registers the counter works with,
    // the prescaler's count, the repetition counter, the half of a centre-aligned period it
    // is in, OCxREF, the inputs and the dead-time generator.
    struct Timer {
        std::uint32_t psc = 0, arr = 0xFFFF, ccr[4] = {};
        std::uint32_t prescaler = 0, repetition = 0;
        bool countingDown = false;
        bool ref[4] = {};
        long long refChangedAt[4] = {};
        int edges[4] = {};  // edges counted towards the capture prescaler
        bool input[4] = {};
        long long inputPeriod[4] = {}, inputHigh[4] = {};
        int out[7] = {-1, -1, -1, -1, -1, -1, -1};
        bool pending[2] = {};
        long long cycles = 0;
        TimerTrace trace;
    };
    Timer timers_[4];
    // Clocks that were over their limits in the start state may stay there until they first
    // come within: the code cannot help where it starts.
    bool startedOver_[6] = {};
};

// The model the register blocks talk to.
extern Chip *current;

}  // namespace chip
