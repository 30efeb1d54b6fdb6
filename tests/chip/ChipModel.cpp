#include "chip/ChipModel.h"

#include "chip/stm32f10x_bits.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace chip {

Chip *current = nullptr;

namespace {

// Accesses until a flag follows its cause. Small, but more than one poll: code that does
// not wait sees the old state.
constexpr int kOscillatorStart = 5;   // HSE, LSE
constexpr int kRcStart = 3;           // HSI, LSI
constexpr int kPllLock = 4;
constexpr int kSwitch = 2;            // SWS after SW
constexpr int kRtcSync = 4;           // RSF, RTOFF: a few RTCCLK cycles
constexpr int kCalibration = 4;
constexpr int kConversion = 3;
constexpr long long kHangAccesses = 5000000;

constexpr std::uint32_t kPllFields = RCC_CFGR_PLLSRC | RCC_CFGR_PLLXTPRE | RCC_CFGR_PLLMULL;

bool is(std::uint32_t value, std::uint32_t bit) { return (value & bit) != 0; }

int ahbDivisor(std::uint32_t cfgr)
{
    const std::uint32_t code = (cfgr & RCC_CFGR_HPRE) >> 4;
    static const int divisors[] = {2, 4, 8, 16, 64, 128, 256, 512};
    return code < 8 ? 1 : divisors[code - 8];
}

int apbDivisor(std::uint32_t field)
{
    return field < 4 ? 1 : 1 << (field - 3);
}

std::string mhz(long double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6Lg MHz", value);
    return text;
}

}  // namespace

// ---- Register handles -------------------------------------------------------------------

Register::operator std::uint32_t() const { return current->read(id_); }

Register &Register::operator=(std::uint32_t value)
{
    current->write(id_, value);
    return *this;
}

namespace {

// Memory the code hands DMA1: 32-bit handles in SRAM's range, one region per object.
constexpr std::uint32_t kSram = 0x20000000, kRegion = 0x1000;
constexpr std::uint32_t kAdc1Dr = 0x4001244C;  // ADC1 base 0x40012400, DR at 0x4C
// USART1 to USART3 (index 1 to 3): DR at 0x04 of each block, and the DMA1 channel of its
// transmit request.
constexpr std::uint32_t kUsartDr[4] = {0, USART1_BASE + 4, USART2_BASE + 4, USART3_BASE + 4};
constexpr RegisterId kUsartCr3[4] = {USART1_CR3, USART1_CR3, USART2_CR3, USART3_CR3};
constexpr RegisterId kUsartSr[4] = {USART1_SR, USART1_SR, USART2_SR, USART3_SR};
constexpr int kUsartTxChannel[4] = {0, 4, 7, 2};
std::vector<const void *> &memoryRegions()
{
    static std::vector<const void *> regions;
    return regions;
}

// The test's memory at a bus address the code gave DMA1, or null.
void *memoryAt(std::uint32_t address)
{
    if (address < kSram) return nullptr;
    const std::size_t region = (address - kSram) / kRegion;
    if (region >= memoryRegions().size()) return nullptr;
    return const_cast<char *>(static_cast<const char *>(memoryRegions()[region])) +
           (address - kSram) % kRegion;
}

}  // namespace

std::uint32_t Address(const Register *reg)
{
    if (reg->id() == ADC_DR) return kAdc1Dr;
    if (reg->id() == USART1_DR) return kUsartDr[1];
    if (reg->id() == USART2_DR) return kUsartDr[2];
    if (reg->id() == USART3_DR) return kUsartDr[3];
    return 0x40000000u + 4u * std::uint32_t(reg->id());  // no other register is a DMA end
}

std::uint32_t Address(const void *memory)
{
    std::vector<const void *> &regions = memoryRegions();
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (regions[i] == memory) return kSram + std::uint32_t(i) * kRegion;
    regions.push_back(memory);
    return kSram + std::uint32_t(regions.size() - 1) * kRegion;
}

// ---- States -----------------------------------------------------------------------------

Chip::Chip(Line line, long double hseMHz) : line_(line), hseMHz_(hseMHz) { powerOn(); }

void Chip::resetSystem()
{
    // Everything but the backup domain: RCC_BDCR, the RTC's prescaler, divider, counter
    // and alarm stay; the RTC control registers, LSI and every bus clock return to reset.
    const std::uint32_t keep[] = {reg_[RCC_BDCR], reg_[RTC_PRLH], reg_[RTC_PRLL],
                                  reg_[RTC_DIVH], reg_[RTC_DIVL], reg_[RTC_CNTH],
                                  reg_[RTC_CNTL], reg_[RTC_ALRH], reg_[RTC_ALRL]};
    for (std::uint32_t &r : reg_) r = 0;
    reg_[RCC_BDCR] = keep[0], reg_[RTC_PRLH] = keep[1], reg_[RTC_PRLL] = keep[2];
    reg_[RTC_DIVH] = keep[3], reg_[RTC_DIVL] = keep[4], reg_[RTC_CNTH] = keep[5];
    reg_[RTC_CNTL] = keep[6], reg_[RTC_ALRH] = keep[7], reg_[RTC_ALRL] = keep[8];
    reg_[RCC_CR] = RCC_CR_HSION | RCC_CR_HSIRDY | (16u << 3);
    // Every port pin a floating input; SWJ_CFG at full SWJ.
    for (RegisterId cr : {GPIOA_CRL, GPIOA_CRH, GPIOB_CRL, GPIOB_CRH, GPIOC_CRL, GPIOC_CRH})
        reg_[cr] = 0x44444444u;
    swjCfg_ = 0;
    reg_[RCC_AHBENR] = 0x14;
    reg_[FLASH_ACR] = FLASH_ACR_PRFTBE | FLASH_ACR_PRFTBS;
    reg_[RTC_CRL] = RTC_CRL_RTOFF;  // RSF cleared: the registers are not synchronised yet
    staged_.clear();
    writeCycle_ = false;
    hsiRdy_ = hseRdy_ = pllRdy_ = sws_ = lsiRdy_ = rsf_ = rtoff_ = cal_ = rstcal_ = jeoc_ = {};
    // Port pins start as floating inputs (CNF 01, MODE 00).
    for (RegisterId port : {GPIOA_CRL, GPIOA_CRH, GPIOB_CRL, GPIOB_CRH, GPIOC_CRL, GPIOC_CRH})
        reg_[port] = 0x44444444;
    eoc_ = {};
    regularPosition_ = regularLeft_ = 0;
    for (std::uint32_t &reload : dmaReload_) reload = 0;
    // A USART's transmit register is empty after reset.
    for (RegisterId sr : {USART1_SR, USART2_SR, USART3_SR}) reg_[sr] = USART_SR_TXE | USART_SR_TC;
    for (std::vector<std::uint8_t> &sent : usartSent) sent.clear();
    dmaNotes.clear();
    regularConversions.clear();
    adcNotes.clear();
    enabledIrqs.clear();
    for (bool &over : startedOver_) over = false;
    // The timers stop with their registers at reset (ARR 0xFFFF); their time runs on.
    for (int t = 0; t < 4; ++t) {
        const long long cycles = timers_[t].cycles;
        timers_[t] = Timer{};
        timers_[t].cycles = cycles;
        timerReg(t, TIM1_ARR) = 0xFFFF;
    }
}

void Chip::resetBackupDomain()
{
    reg_[RCC_BDCR] = 0;
    reg_[RTC_PRLH] = 0, reg_[RTC_PRLL] = 0x8000;
    reg_[RTC_DIVH] = 0, reg_[RTC_DIVL] = 0x8000;
    reg_[RTC_CNTH] = reg_[RTC_CNTL] = 0;
    reg_[RTC_ALRH] = reg_[RTC_ALRL] = 0xFFFF;
    lseRdy_ = {};
}

void Chip::powerOn()
{
    resetBackupDomain();
    resetSystem();
    violations.clear();
    ignoredWrites.clear();
}

void Chip::systemInit()
{
    // STM32F103xx: 72 MHz from an 8 MHz crystal (HSE x 9), APB1 /2, two wait states.
    // STM32F100xx: 24 MHz on the PLL (HSE / 2 x 6), no wait states.
    reg_[RCC_CR] |= RCC_CR_HSEON | RCC_CR_HSERDY | RCC_CR_PLLON | RCC_CR_PLLRDY;
    if (line_ == Line::F103) {
        reg_[RCC_CFGR] = RCC_CFGR_PLLSRC | RCC_CFGR_PLLMULL9 | RCC_CFGR_PPRE1_DIV2 |
                         RCC_CFGR_SW_PLL | RCC_CFGR_SWS_PLL;
        reg_[FLASH_ACR] = FLASH_ACR_PRFTBE | FLASH_ACR_PRFTBS | FLASH_ACR_LATENCY_2;
    } else {
        reg_[RCC_CFGR2] = RCC_CFGR2_PREDIV1_DIV2;
        reg_[RCC_CFGR] = RCC_CFGR_PLLSRC | RCC_CFGR_PLLMULL6 | RCC_CFGR_SW_PLL | RCC_CFGR_SWS_PLL;
    }
    checkLimits();
}

void Chip::systemReset() { resetSystem(); }

// ---- Clocks -----------------------------------------------------------------------------

Clocks Chip::clocks() const
{
    Clocks c;
    const std::uint32_t cfgr = reg_[RCC_CFGR];
    long double pllIn = 4;
    if (is(cfgr, RCC_CFGR_PLLSRC)) {
        if (line_ == Line::F103)
            pllIn = hseMHz_ / (is(cfgr, RCC_CFGR_PLLXTPRE) ? 2 : 1);
        else
            pllIn = hseMHz_ / ((reg_[RCC_CFGR2] & RCC_CFGR2_PREDIV1) + 1);
    }
    const std::uint32_t mul = (cfgr & RCC_CFGR_PLLMULL) >> 18;
    c.pllClk = pllIn * (mul >= 14 ? 16 : mul + 2);
    switch ((cfgr & RCC_CFGR_SWS) >> 2) {
    case 0: c.sysClk = 8; break;
    case 1: c.sysClk = hseMHz_; break;
    default: c.sysClk = c.pllClk; break;
    }
    c.hclk = c.sysClk / ahbDivisor(cfgr);
    c.pclk1 = c.hclk / apbDivisor((cfgr & RCC_CFGR_PPRE1) >> 8);
    c.pclk2 = c.hclk / apbDivisor((cfgr & RCC_CFGR_PPRE2) >> 11);
    c.adcClk = c.pclk2 / (2 * (((cfgr & RCC_CFGR_ADCPRE) >> 14) + 1));
    const long double sys = std::round(c.sysClk * 1e9L) / 1e9L;
    c.latencyNeeded = line_ == Line::F100 ? 0 : sys <= 24 ? 0 : sys <= 48 ? 1 : 2;
    return c;
}

void Chip::checkLimits()
{
    const Clocks c = clocks();
    const bool f103 = line_ == Line::F103;
    struct Limit {
        const char *name;
        long double value;
        int max;
    };
    const Limit limits[] = {
        {"SYSCLK", c.sysClk, f103 ? 72 : 24}, {"HCLK", c.hclk, f103 ? 72 : 24},
        {"PCLK1", c.pclk1, f103 ? 36 : 24},   {"PCLK2", c.pclk2, f103 ? 72 : 24},
        {"ADCCLK", c.adcClk, f103 ? 14 : 12},
    };
    const bool first = accesses == 0;
    for (int i = 0; i < 5; ++i) {
        const bool over = limits[i].value > limits[i].max + 1e-9L;
        if (first) startedOver_[i] = over;
        if (!over) startedOver_[i] = false;
        if (over && !startedOver_[i])
            note(violations, std::string(limits[i].name) + " " + mhz(limits[i].value) +
                                 " above " + std::to_string(limits[i].max) + " MHz");
    }
    const int latency = static_cast<int>(reg_[FLASH_ACR] & FLASH_ACR_LATENCY);
    if (first) startedOver_[5] = latency < c.latencyNeeded;
    if (latency >= c.latencyNeeded) startedOver_[5] = false;
    if (latency < c.latencyNeeded && !startedOver_[5])
        note(violations, "flash latency " + std::to_string(latency) + " at SYSCLK " +
                             mhz(c.sysClk));
}

void Chip::note(std::vector<std::string> &list, const std::string &text)
{
    if (list.empty() || list.back() != text) list.push_back(text);
}

// ---- Hardware between accesses ----------------------------------------------------------

bool Chip::follow(RegisterId id, std::uint32_t flag, bool wanted, Delay &delay, int after)
{
    if (is(reg_[id], flag) == wanted) {
        delay.left = -1;
        return false;
    }
    if (delay.left < 0) delay.left = after;
    if (--delay.left > 0) return false;
    delay.left = -1;
    reg_[id] = wanted ? reg_[id] | flag : reg_[id] & ~flag;
    return true;
}

bool Chip::rtcClockRuns() const
{
    const std::uint32_t bdcr = reg_[RCC_BDCR];
    if (!is(bdcr, RCC_BDCR_RTCEN)) return false;
    switch (bdcr & RCC_BDCR_RTCSEL) {
    case RCC_BDCR_RTCSEL_LSE: return is(bdcr, RCC_BDCR_LSERDY);
    case RCC_BDCR_RTCSEL_LSI: return is(reg_[RCC_CSR], RCC_CSR_LSIRDY);
    case RCC_BDCR_RTCSEL_HSE: return is(reg_[RCC_CR], RCC_CR_HSERDY);
    default: return false;
    }
}

void Chip::step()
{
    if (++accesses > kHangAccesses) throw Hang("the code waits for a flag that never comes");
    const std::uint32_t cr = reg_[RCC_CR], cfgr = reg_[RCC_CFGR];
    follow(RCC_CR, RCC_CR_HSIRDY, is(cr, RCC_CR_HSION), hsiRdy_, kRcStart);
    follow(RCC_CR, RCC_CR_HSERDY, is(cr, RCC_CR_HSEON), hseRdy_, kOscillatorStart);
    const bool pllInput = is(cfgr, RCC_CFGR_PLLSRC) ? is(cr, RCC_CR_HSERDY) : is(cr, RCC_CR_HSIRDY);
    follow(RCC_CR, RCC_CR_PLLRDY, is(cr, RCC_CR_PLLON) && pllInput, pllRdy_, kPllLock);

    // SWS follows SW once the chosen clock is ready.
    const std::uint32_t sw = cfgr & RCC_CFGR_SW, sws = (cfgr & RCC_CFGR_SWS) >> 2;
    const bool ready = sw == RCC_CFGR_SW_HSI   ? is(reg_[RCC_CR], RCC_CR_HSIRDY)
                       : sw == RCC_CFGR_SW_HSE ? is(reg_[RCC_CR], RCC_CR_HSERDY)
                       : sw == RCC_CFGR_SW_PLL ? is(reg_[RCC_CR], RCC_CR_PLLRDY)
                                               : false;
    if (sw != sws && ready) {
        if (sws_.left < 0) sws_.left = kSwitch;
        if (--sws_.left <= 0) {
            sws_.left = -1;
            reg_[RCC_CFGR] = (reg_[RCC_CFGR] & ~RCC_CFGR_SWS) | (sw << 2);
        }
    } else {
        sws_.left = -1;
    }

    follow(RCC_BDCR, RCC_BDCR_LSERDY, lseCrystal && is(reg_[RCC_BDCR], RCC_BDCR_LSEON), lseRdy_,
           kOscillatorStart);
    if (counterTickAt_ >= 0 && accesses >= counterTickAt_) {
        counterTickAt_ = -1;
        const std::uint32_t count = ((reg_[RTC_CNTH] << 16) | reg_[RTC_CNTL]) + 1;
        reg_[RTC_CNTH] = count >> 16, reg_[RTC_CNTL] = count & 0xFFFF;
    }
    follow(RCC_CSR, RCC_CSR_LSIRDY, is(reg_[RCC_CSR], RCC_CSR_LSION), lsiRdy_, kRcStart);

    // The RTC: synchronisation and the write cycle both need RTCCLK.
    if (rtcClockRuns()) {
        follow(RTC_CRL, RTC_CRL_RSF, true, rsf_, kRtcSync);
        if (writeCycle_ && follow(RTC_CRL, RTC_CRL_RTOFF, true, rtoff_, kRtcSync)) {
            for (const auto &[id, value] : staged_) reg_[id] = value;
            staged_.clear();
            writeCycle_ = false;
        }
    }

    // The ADC: calibration and an injected conversion.
    if (is(reg_[ADC_CR2], ADC_CR2_ADON)) {
        follow(ADC_CR2, ADC_CR2_RSTCAL, false, rstcal_, kCalibration);
        if (!is(reg_[ADC_CR2], ADC_CR2_RSTCAL))
            follow(ADC_CR2, ADC_CR2_CAL, false, cal_, kCalibration);
    }
    if (is(reg_[ADC_CR2], ADC_CR2_JSWSTART) && jeoc_.left < 0) jeoc_.left = kConversion;
    if (jeoc_.left >= 0 && --jeoc_.left <= 0) {
        jeoc_.left = -1;
        reg_[ADC_CR2] &= ~ADC_CR2_JSWSTART;
        // A sequence of JL+1 conversions runs JSQ(4-JL) up to JSQ4; without SCAN only the
        // first of them. Each result names its channel: 0x100 + channel.
        const std::uint32_t jsqr = reg_[ADC_JSQR], length = ((jsqr >> 20) & 3) + 1;
        const std::uint32_t runs = is(reg_[ADC_CR1], ADC_CR1_SCAN) ? length : 1;
        for (std::uint32_t k = 0; k < runs; ++k) {
            const std::uint32_t field = 4 - length + k;  // JSQ1 is field 0
            reg_[ADC_JDR1 + k] = 0x100 | ((jsqr >> (5 * field)) & 0x1F);
        }
        reg_[ADC_SR] |= ADC_SR_JEOC | ADC_SR_JSTRT;
    }
    if (eoc_.left >= 0 && --eoc_.left <= 0) endOfRegularConversion();
    transmitByDma();
    for (int t = 0; t < 4; ++t) tickTimer(t);
    checkLimits();
}

// A start of the regular group (SWSTART, or ADON written again): SCAN converts the whole
// sequence of L + 1 conversions, DISCEN the next DISCNUM + 1 of it, otherwise SQ1 alone.
void Chip::startRegular()
{
    reg_[ADC_CR2] &= ~ADC_CR2_SWSTART;  // cleared by the hardware as the conversion starts
    if (eoc_.left >= 0) return;
    const std::uint32_t cr1 = reg_[ADC_CR1];
    const int length = int((reg_[ADC_SQR1] >> 20) & 0xF) + 1;
    if (is(cr1, ADC_CR1_DISCEN)) {
        regularLeft_ = int((cr1 >> 13) & 7) + 1;
    } else {
        regularPosition_ = 0;
        regularLeft_ = is(cr1, ADC_CR1_SCAN) ? length : 1;
    }
    reg_[ADC_SR] |= ADC_SR_STRT;
    eoc_.left = kConversion;
}

void Chip::endOfRegularConversion()
{
    eoc_.left = -1;
    const int k = regularPosition_ + 1;  // SQk
    const std::uint32_t sqr = k <= 6 ? reg_[ADC_SQR3] : k <= 12 ? reg_[ADC_SQR2] : reg_[ADC_SQR1];
    const int channel = int((sqr >> (5 * ((k - 1) % 6))) & 0x1F);
    regularConversions.push_back(channel);
    if ((channel == 16 || channel == 17) && !is(reg_[ADC_CR2], ADC_CR2_TSVREFE))
        note(adcNotes, "channel " + std::to_string(channel) + " converted with TSVREFE clear");
    if (channel < 16) {
        const RegisterId port = channel < 8 ? GPIOA_CRL : channel < 10 ? GPIOB_CRL : GPIOC_CRL;
        const int pin = channel < 8 ? channel : channel < 10 ? channel - 8 : channel - 10;
        if ((reg_[port] >> (4 * pin)) & 0xF)
            note(adcNotes, "channel " + std::to_string(channel) + " converted from a pin not in analog mode");
    }
    // Each result names its channel: 0x100 + channel, 12 bits, right or left aligned.
    const std::uint32_t result = (0x100u | std::uint32_t(channel)) << (is(reg_[ADC_CR2], ADC_CR2_ALIGN) ? 4 : 0);
    reg_[ADC_DR] = result;
    reg_[ADC_SR] |= ADC_SR_EOC;

    // DMA1 channel 1 takes the result at once.
    const std::uint32_t ccr = reg_[DMA1_CCR1];
    if (is(reg_[ADC_CR2], ADC_CR2_DMA) && is(ccr, DMA_CCR1_EN) && reg_[DMA1_CNDTR1] > 0) {
        if (reg_[DMA1_CPAR1] != kAdc1Dr) note(adcNotes, "DMA1 channel 1 reads another address than ADC1->DR");
        if ((ccr & DMA_CCR1_MSIZE) != DMA_CCR1_MSIZE_0 || (ccr & DMA_CCR1_PSIZE) != DMA_CCR1_PSIZE_0 ||
            is(ccr, DMA_CCR1_DIR))
            note(adcNotes, "DMA1 channel 1 not set for 16 bits from the peripheral");
        const std::uint32_t done = dmaReload_[1] - reg_[DMA1_CNDTR1];
        void *to = memoryAt(reg_[DMA1_CMAR1] + (is(ccr, DMA_CCR1_MINC) ? 2 * done : 0));
        if (!to) {
            note(adcNotes, "DMA1 channel 1 writes outside the test's memory");
        } else {
            const std::uint16_t half = std::uint16_t(result);
            std::memcpy(to, &half, sizeof half);
        }
        if (--reg_[DMA1_CNDTR1] == 0) {
            reg_[DMA1_ISR] |= DMA_ISR_TCIF1 | DMA_ISR_GIF1;
            if (is(ccr, DMA_CCR1_CIRC)) reg_[DMA1_CNDTR1] = dmaReload_[1];
        }
    }

    const int length = int((reg_[ADC_SQR1] >> 20) & 0xF) + 1;
    regularPosition_ = (regularPosition_ + 1) % length;
    if (--regularLeft_ > 0) {
        eoc_.left = kConversion;
    } else if (is(reg_[ADC_CR2], ADC_CR2_CONT) && !is(reg_[ADC_CR1], ADC_CR1_DISCEN)) {
        // Continuous: the group starts again at once.
        regularPosition_ = 0;
        regularLeft_ = is(reg_[ADC_CR1], ADC_CR1_SCAN) ? length : 1;
        eoc_.left = kConversion;
    }
}

void Chip::writeDma(RegisterId id, std::uint32_t value)
{
    if (!is(reg_[RCC_AHBENR], RCC_AHBENR_DMA1EN)) {
        note(ignoredWrites, "DMA1 written with its clock off");
        return;
    }
    if (id == DMA1_ISR) return;  // read only
    if (id == DMA1_IFCR) {
        // A 1 clears the flag, CGIFx all four of channel x; IFCR itself reads 0.
        for (int shift = 0; shift < 28; shift += 4)
            if (is(value, DMA_IFCR_CGIF1 << shift)) value |= 0xFu << shift;
        reg_[DMA1_ISR] &= ~value;
        return;
    }
    const int channel = (id - DMA1_CCR1) / 4 + 1;
    const RegisterId ccr = DmaChannelRegister(DMA1_CCR1, channel);
    if (id == ccr) {
        reg_[id] = value & 0x7FFF;
        return;
    }
    // CNDTR, CPAR and CMAR take writes only while the channel is off.
    if (is(reg_[ccr], DMA_CCR1_EN)) {
        note(ignoredWrites, "DMA1 channel " + std::to_string(channel) +
                                " address or count written while the channel is on");
        return;
    }
    const bool count = id == DmaChannelRegister(DMA1_CNDTR1, channel);
    reg_[id] = count ? value & 0xFFFF : value;
    if (count) dmaReload_[channel] = reg_[id];
}

// A USART takes writes only while its clock runs. Its transmitter sends at once: TXE stays
// set, so with DMAT the channel of its transmit request moves a byte on every access. TC is
// set when a byte the code writes is sent, and when the last byte of a DMA transfer is; the
// channel's writes of DR do not clear it. In SR a 0 clears TC, RXNE, LBD and CTS, a 1 leaves
// them, and the other bits are read only.
void Chip::writeUsart(RegisterId id, std::uint32_t value)
{
    const int usart = id <= USART1_CR3 ? 1 : id <= USART2_CR3 ? 2 : 3;
    const bool clock = usart == 1 ? is(reg_[RCC_APB2ENR], RCC_APB2ENR_USART1EN)
                                  : is(reg_[RCC_APB1ENR], usart == 2 ? RCC_APB1ENR_USART2EN
                                                                     : RCC_APB1ENR_USART3EN);
    if (!clock) {
        note(ignoredWrites, "USART" + std::to_string(usart) + " written with its clock off");
        return;
    }
    const RegisterId sr = kUsartSr[usart];
    if (id == USART1_DR || id == USART2_DR || id == USART3_DR) {
        usartSent[usart].push_back(std::uint8_t(value));
        reg_[sr] |= USART_SR_TC;
    } else if (id == sr) {
        reg_[sr] &= value | ~(USART_SR_TC | USART_SR_RXNE | USART_SR_LBD | USART_SR_CTS);
    } else {
        reg_[id] = value & 0xFFFF;
    }
}

void Chip::transmitByDma()
{
    for (int usart = 1; usart <= 3; ++usart) {
        const int channel = kUsartTxChannel[usart];
        const std::uint32_t ccr = reg_[DmaChannelRegister(DMA1_CCR1, channel)];
        const RegisterId cndtr = DmaChannelRegister(DMA1_CNDTR1, channel);
        if (!is(reg_[kUsartCr3[usart]], USART_CR3_DMAT) || !is(ccr, DMA_CCR1_EN) || reg_[cndtr] == 0)
            continue;
        const std::string name = "DMA1 channel " + std::to_string(channel);
        if (reg_[DmaChannelRegister(DMA1_CPAR1, channel)] != kUsartDr[usart])
            note(dmaNotes, name + " writes another address than USART" + std::to_string(usart) + "->DR");
        if (!is(ccr, DMA_CCR1_DIR)) note(dmaNotes, name + " reads the peripheral for a transmit request");
        const std::uint32_t size = 1u << ((ccr & DMA_CCR1_MSIZE) >> 10);
        const std::uint32_t done = dmaReload_[channel] - reg_[cndtr];
        const void *from = memoryAt(reg_[DmaChannelRegister(DMA1_CMAR1, channel)] +
                                    (is(ccr, DMA_CCR1_MINC) ? size * done : 0));
        if (!from)
            note(dmaNotes, name + " reads outside the test's memory");
        else
            usartSent[usart].push_back(*static_cast<const std::uint8_t *>(from));
        if (--reg_[cndtr] == 0) {
            const int shift = 4 * (channel - 1);
            reg_[DMA1_ISR] |= (DMA_ISR_TCIF1 | DMA_ISR_GIF1) << shift;
            reg_[kUsartSr[usart]] |= USART_SR_TC;
            if (is(ccr, DMA_CCR1_CIRC)) reg_[cndtr] = dmaReload_[channel];
        }
    }
}

void Chip::idle(int count)
{
    for (int i = 0; i < count; ++i) step();
}

// ---- Reads and writes -------------------------------------------------------------------

std::uint32_t Chip::read(RegisterId id)
{
    step();
    switch (id) {
    case GPIOA_BSRR: case GPIOB_BSRR: case GPIOC_BSRR:
        return 0;  // write only
    case DMA1_IFCR:
        note(dmaNotes, "DMA1_IFCR read: it is write only");
        return 0;
    case AFIO_MAPR:
        // SWJ_CFG is write only and reads back undefined: here a value that changes from
        // access to access.
        return (reg_[id] & ~AFIO_MAPR_SWJ_CFG) | ((std::uint32_t(accesses) * 5u) << 24 & AFIO_MAPR_SWJ_CFG);
    default:
        break;
    }
    if (id >= TIM1_CR1 && id <= TIM4_BDTR) return readTimer(id);
    const std::uint32_t value = reg_[id];
    if (id == ADC_DR) reg_[ADC_SR] &= ~ADC_SR_EOC;  // reading the result clears EOC
    return value;
}

bool Chip::backupWritable() const { return is(reg_[PWR_CR], PWR_CR_DBP); }

void Chip::write(RegisterId id, std::uint32_t value)
{
    step();
    std::uint32_t &r = reg_[id];
    const std::uint32_t old = r;
    const std::uint32_t sws = (reg_[RCC_CFGR] & RCC_CFGR_SWS) >> 2;
    switch (id) {
    case RCC_CR: {
        const std::uint32_t readOnly = RCC_CR_HSIRDY | RCC_CR_HSERDY | RCC_CR_PLLRDY;
        std::uint32_t next = (value & ~readOnly) | (old & readOnly);
        const bool pllSrcHse = is(reg_[RCC_CFGR], RCC_CFGR_PLLSRC);
        // A clock that drives SYSCLK, directly or through the PLL, cannot be stopped.
        if (!is(next, RCC_CR_HSION) && (sws == 0 || (sws == 2 && !pllSrcHse))) next |= RCC_CR_HSION;
        if (!is(next, RCC_CR_HSEON) && (sws == 1 || (sws == 2 && pllSrcHse))) next |= RCC_CR_HSEON;
        if (!is(next, RCC_CR_PLLON) && sws == 2) next |= RCC_CR_PLLON;
        if (next != ((value & ~readOnly) | (old & readOnly)))
            note(ignoredWrites, "RCC_CR: a clock that drives SYSCLK cannot be switched off");
        r = next;
        break;
    }
    case RCC_CFGR: {
        std::uint32_t next = (value & ~RCC_CFGR_SWS) | (old & RCC_CFGR_SWS);
        // The PLL's source, input divider and factor can be written only while it is off.
        if (is(reg_[RCC_CR], RCC_CR_PLLON) && ((next ^ old) & kPllFields)) {
            note(ignoredWrites, "RCC_CFGR: PLL fields written while the PLL is on");
            next = (next & ~kPllFields) | (old & kPllFields);
        }
        if ((next & RCC_CFGR_SW) == 3) next = (next & ~RCC_CFGR_SW) | (old & RCC_CFGR_SW);
        r = next;
        break;
    }
    case RCC_CFGR2:
        if (line_ == Line::F103) break;
        if (is(reg_[RCC_CR], RCC_CR_PLLON) && ((value ^ old) & RCC_CFGR2_PREDIV1)) {
            note(ignoredWrites, "RCC_CFGR2: PREDIV1 written while the PLL is on");
            value = (value & ~RCC_CFGR2_PREDIV1) | (old & RCC_CFGR2_PREDIV1);
        }
        r = value;
        break;
    case RCC_BDCR: {
        if (!backupWritable()) {
            note(ignoredWrites, "RCC_BDCR written without DBP");
            break;
        }
        if (is(value, RCC_BDCR_BDRST)) {
            resetBackupDomain();
            reg_[RCC_BDCR] = RCC_BDCR_BDRST;
            break;
        }
        std::uint32_t next = (value & ~RCC_BDCR_LSERDY) | (old & RCC_BDCR_LSERDY);
        // RTCSEL is set once; only a backup domain reset clears it.
        if ((old & RCC_BDCR_RTCSEL) != 0 && ((next ^ old) & RCC_BDCR_RTCSEL)) {
            note(ignoredWrites, "RCC_BDCR: RTCSEL changed without a backup domain reset");
            next = (next & ~RCC_BDCR_RTCSEL) | (old & RCC_BDCR_RTCSEL);
        }
        r = next;
        break;
    }
    case RCC_CSR:
        r = (value & ~RCC_CSR_LSIRDY) | (old & RCC_CSR_LSIRDY);
        break;
    case PWR_CR:
        if (!is(reg_[RCC_APB1ENR], RCC_APB1ENR_PWREN)) {
            note(ignoredWrites, "PWR_CR written with its clock off");
            break;
        }
        r = value;
        break;
    case FLASH_ACR: {
        std::uint32_t next = value & (FLASH_ACR_LATENCY | FLASH_ACR_HLFCYA | FLASH_ACR_PRFTBE);
        if (is(next, FLASH_ACR_PRFTBE)) next |= FLASH_ACR_PRFTBS;
        // The prefetch buffer may be switched only below 24 MHz and with AHB undivided.
        if ((next ^ old) & FLASH_ACR_PRFTBE) {
            const Clocks c = clocks();
            if (c.sysClk >= 24 || c.hclk != c.sysClk)
                note(violations, "prefetch buffer switched at SYSCLK " + mhz(c.sysClk));
        }
        r = next;
        break;
    }
    case RTC_CRH: case RTC_CRL: case RTC_PRLH: case RTC_PRLL: case RTC_DIVH: case RTC_DIVL:
    case RTC_CNTH: case RTC_CNTL: case RTC_ALRH: case RTC_ALRL:
        writeRtc(id, value);
        break;
    case ADC_SR: case ADC_CR1: case ADC_CR2: case ADC_SMPR1: case ADC_SMPR2: case ADC_JOFR1:
    case ADC_JOFR2: case ADC_JOFR3: case ADC_JOFR4: case ADC_HTR: case ADC_LTR: case ADC_SQR1:
    case ADC_SQR2: case ADC_SQR3: case ADC_JSQR:
        writeAdc(id, value);
        break;
    case ADC_JDR1: case ADC_JDR2: case ADC_JDR3: case ADC_JDR4: case ADC_DR:
        break;  // read only
    case GPIOA_CRL: case GPIOA_CRH: case GPIOA_ODR: case GPIOA_BSRR:
    case GPIOB_CRL: case GPIOB_CRH: case GPIOB_ODR: case GPIOB_BSRR:
    case GPIOC_CRL: case GPIOC_CRH: case GPIOC_ODR: case GPIOC_BSRR:
    case AFIO_MAPR:
        writeGpio(id, value);
        break;
    case USART1_SR: case USART1_DR: case USART1_BRR: case USART1_CR1: case USART1_CR2:
    case USART1_CR3: case USART2_SR: case USART2_DR: case USART2_BRR: case USART2_CR1:
    case USART2_CR2: case USART2_CR3: case USART3_SR: case USART3_DR: case USART3_BRR:
    case USART3_CR1: case USART3_CR2: case USART3_CR3:
        writeUsart(id, value);
        break;
    default:
        if (id >= DMA1_ISR && id <= DMA1_CMAR7)
            writeDma(id, value);
        else if (id >= TIM1_CR1 && id <= TIM4_BDTR)
            writeTimer(id, value);
        else
            r = value;
        break;
    }
    checkLimits();
}

void Chip::writeRtc(RegisterId id, std::uint32_t value)
{
    const bool interface = is(reg_[RCC_APB1ENR], RCC_APB1ENR_PWREN) &&
                           is(reg_[RCC_APB1ENR], RCC_APB1ENR_BKPEN) && backupWritable();
    if (!interface) {
        note(ignoredWrites, "RTC written without access to the backup domain");
        return;
    }
    // While the last write is still on its way (RTOFF = 0) no RTC register takes another.
    if (!is(reg_[RTC_CRL], RTC_CRL_RTOFF)) {
        note(ignoredWrites, "RTC written while RTOFF = 0");
        return;
    }
    value &= 0xFFFF;
    std::uint32_t &r = reg_[id];
    switch (id) {
    case RTC_CRH:
        // The interrupt enables go through a write cycle of their own.
        r = value & (RTC_CRH_SECIE | RTC_CRH_ALRIE | RTC_CRH_OWIE);
        writeCycle_ = true;
        reg_[RTC_CRL] &= ~RTC_CRL_RTOFF;
        break;
    case RTC_CRL: {
        const std::uint32_t clearable = RTC_CRL_RSF | RTC_CRL_OWF | RTC_CRL_ALRF | RTC_CRL_SECF;
        const bool leaving = is(r, RTC_CRL_CNF) && !is(value, RTC_CRL_CNF);
        r = (r & ~RTC_CRL_CNF) | (value & RTC_CRL_CNF);
        r &= ~(clearable & ~value);  // flags are cleared by writing 0
        if (leaving) {
            // Leaving configuration mode starts the write of what was written in it.
            writeCycle_ = true;
            r &= ~RTC_CRL_RTOFF;
        }
        break;
    }
    default:
        if (!is(reg_[RTC_CRL], RTC_CRL_CNF)) {
            note(ignoredWrites, "RTC counter, alarm or prescaler written outside configuration mode");
            return;
        }
        staged_.emplace_back(id, value);
        break;
    }
}

// The ports and AFIO take writes only while their clocks run. BSRR sets (low half) and
// clears (high half) bits of ODR, setting winning; SWJ_CFG is kept apart, as it reads back
// undefined.
void Chip::writeGpio(RegisterId id, std::uint32_t value)
{
    if (id == AFIO_MAPR) {
        if (!is(reg_[RCC_APB2ENR], RCC_APB2ENR_AFIOEN)) {
            note(ignoredWrites, "AFIO_MAPR written with the AFIO clock off");
            return;
        }
        swjCfg_ = value & AFIO_MAPR_SWJ_CFG;
        reg_[id] = value & ~AFIO_MAPR_SWJ_CFG;
        return;
    }
    static const struct {
        RegisterId crl, crh, odr, bsrr;
        std::uint32_t clock;
        const char *name;
    } kPorts[] = {{GPIOA_CRL, GPIOA_CRH, GPIOA_ODR, GPIOA_BSRR, RCC_APB2ENR_IOPAEN, "GPIOA"},
                  {GPIOB_CRL, GPIOB_CRH, GPIOB_ODR, GPIOB_BSRR, RCC_APB2ENR_IOPBEN, "GPIOB"},
                  {GPIOC_CRL, GPIOC_CRH, GPIOC_ODR, GPIOC_BSRR, RCC_APB2ENR_IOPCEN, "GPIOC"}};
    for (const auto &port : kPorts) {
        if (id != port.crl && id != port.crh && id != port.odr && id != port.bsrr) continue;
        if (!is(reg_[RCC_APB2ENR], port.clock)) {
            note(ignoredWrites, std::string(port.name) + " written with its clock off");
            return;
        }
        if (id == port.bsrr)
            reg_[port.odr] = ((reg_[port.odr] & ~(value >> 16)) | value) & 0xFFFFu;
        else
            reg_[id] = id == port.odr ? value & 0xFFFFu : value;
        return;
    }
}

void Chip::writeAdc(RegisterId id, std::uint32_t value)
{
    if (!is(reg_[RCC_APB2ENR], RCC_APB2ENR_ADC1EN)) {
        note(ignoredWrites, "ADC1 written with its clock off");
        return;
    }
    std::uint32_t &r = reg_[id];
    if (id == ADC_SR) {
        r &= value;  // flags are cleared by writing 0
        return;
    }
    if (id != ADC_CR2) {
        r = value;
        return;
    }
    const std::uint32_t old = r;
    r = value;
    // Calibration and the software start of the injected group act only on a running ADC.
    if (!is(old, ADC_CR2_ADON)) r &= ~(ADC_CR2_CAL | ADC_CR2_RSTCAL | ADC_CR2_JSWSTART);
    const bool softwareStart = (value & ADC_CR2_JEXTSEL) == ADC_CR2_JEXTSEL && is(value, ADC_CR2_JEXTTRIG);
    if (!softwareStart) r &= ~ADC_CR2_JSWSTART;
    // CAL and RSTCAL are cleared by the hardware only.
    r |= old & (ADC_CR2_CAL | ADC_CR2_RSTCAL) & (is(old, ADC_CR2_ADON) ? ~0u : 0u);

    // The regular group: a power-down stops it; ADON written while set, with no other bit
    // changed, starts a conversion; SWSTART starts one when SWSTART is the chosen event.
    if (!is(r, ADC_CR2_ADON)) {
        eoc_.left = -1;
        regularPosition_ = 0;
        r &= ~ADC_CR2_SWSTART;
        return;
    }
    if (!is(old, ADC_CR2_ADON)) regularConversions.clear();  // those since the last power-up
    if (is(old, ADC_CR2_ADON) && value == old) {
        note(adcNotes, "a write of CR2 that changed no bit started a regular conversion");
        startRegular();
    }
    if (is(r, ADC_CR2_SWSTART)) {
        const bool chosen = (r & ADC_CR2_EXTSEL) == ADC_CR2_EXTSEL && is(r, ADC_CR2_EXTTRIG);
        if (chosen && is(old, ADC_CR2_ADON))
            startRegular();
        else
            r &= ~ADC_CR2_SWSTART;
    }
}

// ---- Timers -----------------------------------------------------------------------------
//
// RM0008 sections 14 and 15: the prescaler and, with ARPE and OCxPE, the auto-reload and
// compare registers are preloaded and reach the counter at an update event (the counter's
// overflow or underflow, or UG); the counter counts at TIMCLK / (PSC + 1): up from 0 to ARR,
// down from ARR to 0, or up and down, an update at each end; TIM1's repetition counter lets
// every RCR+1-th through. OCxREF follows the channel's mode; a capture takes CNT into CCRx.

namespace {

constexpr std::uint32_t kTimerFlags = 0x1EFF;  // UIF .. BIF, CC1OF .. CC4OF

std::string timerName(int timer) { return "TIM" + std::to_string(timer + 1); }

// The dead time of DTG in tDTS: 0xx DTG; 10x (64 + DTG[5:0]) x 2; 110 (32 + DTG[4:0]) x 8;
// 111 (32 + DTG[4:0]) x 16.
long long deadTimeUnits(std::uint32_t dtg)
{
    if ((dtg & 0x80) == 0) return dtg;
    if ((dtg & 0xC0) == 0x80) return (64 + (dtg & 0x3F)) * 2;
    if ((dtg & 0xE0) == 0xC0) return (32 + (dtg & 0x1F)) * 8;
    return (32 + (dtg & 0x1F)) * 16;
}

}  // namespace

long double Chip::timerClockMHz(int timer) const
{
    const Clocks c = clocks();
    const std::uint32_t cfgr = reg_[RCC_CFGR];
    const std::uint32_t field = timer == 0 ? (cfgr & RCC_CFGR_PPRE2) >> 11 : (cfgr & RCC_CFGR_PPRE1) >> 8;
    const long double pclk = timer == 0 ? c.pclk2 : c.pclk1;
    return apbDivisor(field) == 1 ? pclk : 2 * pclk;
}

bool Chip::timerClockOn(int timer) const
{
    return timer == 0 ? is(reg_[RCC_APB2ENR], RCC_APB2ENR_TIM1EN)
                      : is(reg_[RCC_APB1ENR], RCC_APB1ENR_TIM2EN << (timer - 1));
}

void Chip::runTimers(long long cycles)
{
    for (long long i = 0; i < cycles; ++i)
        for (int t = 0; t < 4; ++t) tickTimer(t);
}

void Chip::driveInput(int timer, int input, long long period, long long high)
{
    timers_[timer].inputPeriod[input - 1] = period;
    timers_[timer].inputHigh[input - 1] = high;
}

std::uint32_t Chip::readTimer(RegisterId id)
{
    const int timer = (id - TIM1_CR1) / kTimerRegisters;
    const RegisterId r = RegisterId(TIM1_CR1 + (id - TIM1_CR1) % kTimerRegisters);
    if (r == TIM1_EGR) return 0;  // write only
    const std::uint32_t value = reg_[id];
    // Reading a capture clears its flag.
    if (r >= TIM1_CCR1 && r <= TIM1_CCR4) {
        const int c = r - TIM1_CCR1;
        const std::uint32_t ccmr = timerReg(timer, c < 2 ? TIM1_CCMR1 : TIM1_CCMR2) >> (8 * (c % 2));
        if (ccmr & 3) timerReg(timer, TIM1_SR) &= ~(TIM_SR_CC1IF << c);
    }
    return value;
}

void Chip::writeTimer(RegisterId id, std::uint32_t value)
{
    const int timer = (id - TIM1_CR1) / kTimerRegisters;
    const RegisterId r = RegisterId(TIM1_CR1 + (id - TIM1_CR1) % kTimerRegisters);
    const std::string name = timerName(timer);
    if (!timerClockOn(timer)) {
        note(ignoredWrites, name + " written with its clock off");
        return;
    }
    Timer &t = timers_[timer];
    std::uint32_t &reg = reg_[id];
    const std::uint32_t old = reg;
    value &= 0xFFFF;
    switch (r) {
    case TIM1_CR1: {
        std::uint32_t next = value & 0x3FF;
        // DIR is the counter's own in centre-aligned counting.
        if (next & TIM_CR1_CMS) next = (next & ~TIM_CR1_DIR) | (old & TIM_CR1_DIR);
        // Edge-aligned to centre-aligned only while the counter is stopped.
        if ((old & TIM_CR1_CMS) == 0 && (next & TIM_CR1_CMS) != 0 && is(old, TIM_CR1_CEN) &&
            is(next, TIM_CR1_CEN))
            note(ignoredWrites, name + "_CR1: centre-aligned counting chosen while the counter runs");
        if (!is(old, TIM_CR1_CEN) && is(next, TIM_CR1_CEN)) t.trace.startedAt = t.cycles;
        reg = next;
        break;
    }
    case TIM1_SR:
        reg &= value | ~kTimerFlags;  // flags are cleared by writing 0
        break;
    case TIM1_EGR:
        if (is(value, TIM_EGR_UG)) generateUpdate(timer);
        timerReg(timer, TIM1_SR) |= value & (TIM_EGR_CC1G | TIM_EGR_CC2G | TIM_EGR_CC3G | TIM_EGR_CC4G);
        break;
    case TIM1_CCMR1: case TIM1_CCMR2: {
        // CCxS takes a write only while the channel is off.
        const int first = r == TIM1_CCMR1 ? 0 : 2;
        std::uint32_t next = value;
        for (int k = 0; k < 2; ++k) {
            const std::uint32_t ccs = 3u << (8 * k);
            const bool on = is(timerReg(timer, TIM1_CCER), TIM_CCER_CC1E << (4 * (first + k)));
            if (((old ^ next) & ccs) && on) {
                note(ignoredWrites, name + "_CCMR" + std::to_string(first / 2 + 1) + ": CC" +
                                        std::to_string(first + k + 1) + "S written while the channel is on");
                next = (next & ~ccs) | (old & ccs);
            }
        }
        reg = next;
        break;
    }
    case TIM1_ARR:
        reg = value;
        if (!is(timerReg(timer, TIM1_CR1), TIM_CR1_ARPE)) t.arr = value;
        break;
    case TIM1_RCR:
        if (timer != 0) break;
        reg = value & 0xFF;
        break;
    case TIM1_BDTR:
        if (timer != 0) break;
        reg = value;
        break;
    case TIM1_CCR1: case TIM1_CCR2: case TIM1_CCR3: case TIM1_CCR4: {
        const int c = r - TIM1_CCR1;
        const std::uint32_t ccmr = timerReg(timer, c < 2 ? TIM1_CCMR1 : TIM1_CCMR2) >> (8 * (c % 2));
        if (ccmr & 3) {
            note(ignoredWrites, name + "_CCR" + std::to_string(c + 1) + " written while it holds captures");
            break;
        }
        reg = value;
        if (!is(ccmr, TIM_CCMR1_OC1PE)) t.ccr[c] = value;
        break;
    }
    default:
        reg = value;
        break;
    }
}

void Chip::generateUpdate(int timer)
{
    Timer &t = timers_[timer];
    t.prescaler = 0;
    if (timer == 0) t.repetition = timerReg(timer, TIM1_RCR);
    updateTimer(timer, true);
    const std::uint32_t cr1 = timerReg(timer, TIM1_CR1);
    const bool down = (cr1 & TIM_CR1_CMS) == 0 && is(cr1, TIM_CR1_DIR);
    timerReg(timer, TIM1_CNT) = down ? t.arr : 0;
    t.countingDown = false;
    compareTimer(timer, false);
}

void Chip::updateTimer(int timer, bool software)
{
    Timer &t = timers_[timer];
    const std::uint32_t cr1 = timerReg(timer, TIM1_CR1);
    t.psc = timerReg(timer, TIM1_PSC);
    if (is(cr1, TIM_CR1_ARPE)) t.arr = timerReg(timer, TIM1_ARR);
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t ccmr = timerReg(timer, c < 2 ? TIM1_CCMR1 : TIM1_CCMR2) >> (8 * (c % 2));
        if ((ccmr & 3) == 0 && is(ccmr, TIM_CCMR1_OC1PE)) t.ccr[c] = timerReg(timer, RegisterId(TIM1_CCR1 + c));
    }
    if (!(software && is(cr1, TIM_CR1_URS))) timerReg(timer, TIM1_SR) |= TIM_SR_UIF;
    t.trace.updates.push_back({t.cycles, software});
    if (!software && is(cr1, TIM_CR1_OPM)) timerReg(timer, TIM1_CR1) &= ~TIM_CR1_CEN;
}

void Chip::overflowTimer(int timer)
{
    Timer &t = timers_[timer];
    if (is(timerReg(timer, TIM1_CR1), TIM_CR1_UDIS)) return;
    if (timer == 0) {
        if (t.repetition > 0) {
            --t.repetition;
            return;
        }
        t.repetition = timerReg(timer, TIM1_RCR);
    }
    updateTimer(timer, false);
}

void Chip::countTimer(int timer)
{
    Timer &t = timers_[timer];
    std::uint32_t &cnt = timerReg(timer, TIM1_CNT);
    std::uint32_t &cr1 = timerReg(timer, TIM1_CR1);
    const std::uint32_t cms = (cr1 & TIM_CR1_CMS) >> 5;
    if (cms == 0 && !is(cr1, TIM_CR1_DIR)) {
        if (cnt >= t.arr) {
            cnt = 0;
            overflowTimer(timer);
        } else {
            ++cnt;
        }
    } else if (cms == 0) {
        if (cnt == 0) {
            overflowTimer(timer);
            cnt = t.arr;  // the new period's value, loaded at the update
        } else {
            --cnt;
        }
    } else {
        // Up from 0 to ARR (an overflow there), down to 0 (an underflow there); the value
        // ARR belongs to the way down, 0 to the way up.
        if (!t.countingDown) {
            ++cnt;
            if (cnt >= t.arr) {
                t.countingDown = true;
                overflowTimer(timer);
            }
        } else {
            if (cnt > 0) --cnt;
            if (cnt == 0) {
                t.countingDown = false;
                overflowTimer(timer);
            }
        }
        cr1 = t.countingDown ? cr1 | TIM_CR1_DIR : cr1 & ~TIM_CR1_DIR;
    }
    compareTimer(timer, true);
}

void Chip::compareTimer(int timer, bool flags)
{
    Timer &t = timers_[timer];
    const std::uint32_t cnt = timerReg(timer, TIM1_CNT), cr1 = timerReg(timer, TIM1_CR1);
    const std::uint32_t cms = (cr1 & TIM_CR1_CMS) >> 5;
    const bool down = cms == 0 ? is(cr1, TIM_CR1_DIR) : t.countingDown;
    // Centre-aligned, CMS chooses the way on which a match sets the flag.
    const bool flagThisWay = cms == 0 || cms == 3 || (cms == 1) == down;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t ccmr = timerReg(timer, c < 2 ? TIM1_CCMR1 : TIM1_CCMR2) >> (8 * (c % 2));
        if (ccmr & 3) continue;  // an input
        const bool match = cnt == t.ccr[c];
        if (flags && match && flagThisWay) timerReg(timer, TIM1_SR) |= TIM_SR_CC1IF << c;
        bool ref = t.ref[c];
        const bool pwm1 = down ? cnt <= t.ccr[c] : cnt < t.ccr[c];
        switch ((ccmr >> 4) & 7) {
        case 0: break;
        case 1: if (match) ref = true; break;
        case 2: if (match) ref = false; break;
        case 3: if (match && flags) ref = !ref; break;
        case 4: ref = false; break;
        case 5: ref = true; break;
        case 6: ref = pwm1; break;
        case 7: ref = !pwm1; break;
        }
        if (ref != t.ref[c]) t.refChangedAt[c] = t.cycles;
        t.ref[c] = ref;
    }
}

void Chip::captureEdge(int timer, int input, bool rising)
{
    Timer &t = timers_[timer];
    const std::uint32_t ccer = timerReg(timer, TIM1_CCER);
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t ccmr = timerReg(timer, c < 2 ? TIM1_CCMR1 : TIM1_CCMR2) >> (8 * (c % 2));
        const std::uint32_t ccs = ccmr & 3;
        if (!(ccs == 1 && input == c) && !(ccs == 2 && input == (c ^ 1))) continue;
        if (!is(ccer, TIM_CCER_CC1E << (4 * c))) continue;
        const bool falling = is(ccer, TIM_CCER_CC1P << (4 * c));
        if (rising == falling) continue;
        const int every = 1 << ((ccmr >> 2) & 3);
        if (++t.edges[c] < every) continue;
        t.edges[c] = 0;
        std::uint32_t &sr = timerReg(timer, TIM1_SR);
        if (is(sr, TIM_SR_CC1IF << c)) sr |= TIM_SR_CC1OF << c;
        sr |= TIM_SR_CC1IF << c;
        timerReg(timer, RegisterId(TIM1_CCR1 + c)) = timerReg(timer, TIM1_CNT);
        t.trace.captures[c].push_back({t.cycles, timerReg(timer, TIM1_CNT)});
    }
}

// The levels the pins get: OCx = OCxREF ^ CCxP while CCxE (and on TIM1 MOE) is set; with
// CCxNE too, OCx follows a rise of OCxREF and OCxN (= not OCxREF ^ CCxNP) a fall only after
// the dead time DTG x tDTS has passed.
void Chip::timerOutputs(int timer)
{
    Timer &t = timers_[timer];
    const std::uint32_t ccer = timerReg(timer, TIM1_CCER);
    const std::uint32_t bdtr = timer == 0 ? timerReg(timer, TIM1_BDTR) : 0;
    const bool moe = timer != 0 || is(bdtr, TIM_BDTR_MOE);
    const long long dead = deadTimeUnits(bdtr & 0xFF)
                           << ((timerReg(timer, TIM1_CR1) & TIM_CR1_CKD) >> 8);
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t ccmr = timerReg(timer, c < 2 ? TIM1_CCMR1 : TIM1_CCMR2) >> (8 * (c % 2));
        const bool output = (ccmr & 3) == 0;
        // The forced levels hold whether the counter runs or not.
        const std::uint32_t mode = (ccmr >> 4) & 7;
        if (output && (mode == 4 || mode == 5) && t.ref[c] != (mode == 5)) {
            t.ref[c] = mode == 5;
            t.refChangedAt[c] = t.cycles;
        }
        const bool e = output && moe && is(ccer, TIM_CCER_CC1E << (4 * c));
        const bool ne = output && timer == 0 && c < 3 && moe && is(ccer, TIM_CCER_CC1NE << (4 * c));
        const bool p = is(ccer, TIM_CCER_CC1P << (4 * c)), np = is(ccer, TIM_CCER_CC1NP << (4 * c));
        const bool settled = t.cycles - t.refChangedAt[c] >= dead;
        int levels[2] = {-1, -1};
        if (e) levels[0] = ((ne ? t.ref[c] && settled : t.ref[c]) != p) ? 1 : 0;
        if (ne) levels[1] = ((e ? !t.ref[c] && settled : t.ref[c]) != np) ? 1 : 0;
        const int slots[2] = {c, c < 3 ? 4 + c : -1};
        for (int k = 0; k < 2; ++k) {
            if (slots[k] < 0 || t.out[slots[k]] == levels[k]) continue;
            t.out[slots[k]] = levels[k];
            t.trace.outputs[slots[k]].push_back({t.cycles, levels[k]});
        }
    }
}

void Chip::timerRequests(int timer)
{
    Timer &t = timers_[timer];
    const std::uint32_t asked = timerReg(timer, TIM1_SR) & timerReg(timer, TIM1_DIER);
    struct Line {
        int irq;
        std::uint32_t flags;
    };
    const Line lines[2] = {
        timer == 0 ? Line{25, TIM_SR_UIF} : Line{28 + timer - 1, 0x1F},
        timer == 0 ? Line{27, 0x1E} : Line{-1, 0},
    };
    for (int k = 0; k < 2; ++k) {
        if (lines[k].irq < 0) continue;
        const bool now = (asked & lines[k].flags) != 0 && enabledIrqs.count(lines[k].irq) != 0;
        if (now && !t.pending[k]) t.trace.requests.push_back({t.cycles, lines[k].irq});
        t.pending[k] = now;
    }
}

void Chip::tickTimer(int timer)
{
    Timer &t = timers_[timer];
    ++t.cycles;
    if (!timerClockOn(timer)) return;
    for (int i = 0; i < 4; ++i) {
        if (t.inputPeriod[i] <= 0) continue;
        const bool level = t.cycles % t.inputPeriod[i] < t.inputHigh[i];
        if (level != t.input[i]) captureEdge(timer, i, level);
        t.input[i] = level;
    }
    if (is(timerReg(timer, TIM1_CR1), TIM_CR1_CEN) && ++t.prescaler > t.psc) {
        t.prescaler = 0;
        countTimer(timer);
    }
    timerOutputs(timer);
    timerRequests(timer);
}

}  // namespace chip
