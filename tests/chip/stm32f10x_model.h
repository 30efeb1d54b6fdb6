// The device header the generated code is compiled against in the tests: the register and
// bit names of the STM32F10x family, the register blocks being objects of the register
// model (ChipModel.h), so that every access goes through the chip's rules.
#pragma once

#include "chip/ChipModel.h"
#include "chip/stm32f10x_bits.h"

#include <cstdint>
#include <set>

namespace chip {

struct FlashBlock {
    Register ACR{FLASH_ACR};
};
struct RccBlock {
    Register CR{RCC_CR}, CFGR{RCC_CFGR}, CIR{RCC_CIR}, APB2RSTR{RCC_APB2RSTR},
        APB1RSTR{RCC_APB1RSTR}, AHBENR{RCC_AHBENR}, APB2ENR{RCC_APB2ENR}, APB1ENR{RCC_APB1ENR},
        BDCR{RCC_BDCR}, CSR{RCC_CSR}, AHBRSTR{RCC_AHBRSTR}, CFGR2{RCC_CFGR2};
};
struct PwrBlock {
    Register CR{PWR_CR}, CSR{PWR_CSR};
};
struct RtcBlock {
    Register CRH{RTC_CRH}, CRL{RTC_CRL}, PRLH{RTC_PRLH}, PRLL{RTC_PRLL}, DIVH{RTC_DIVH},
        DIVL{RTC_DIVL}, CNTH{RTC_CNTH}, CNTL{RTC_CNTL}, ALRH{RTC_ALRH}, ALRL{RTC_ALRL};
};
struct AdcBlock {
    Register SR{ADC_SR}, CR1{ADC_CR1}, CR2{ADC_CR2}, SMPR1{ADC_SMPR1}, SMPR2{ADC_SMPR2},
        JOFR1{ADC_JOFR1}, JOFR2{ADC_JOFR2}, JOFR3{ADC_JOFR3}, JOFR4{ADC_JOFR4}, HTR{ADC_HTR},
        LTR{ADC_LTR}, SQR1{ADC_SQR1}, SQR2{ADC_SQR2}, SQR3{ADC_SQR3}, JSQR{ADC_JSQR},
        JDR1{ADC_JDR1}, JDR2{ADC_JDR2}, JDR3{ADC_JDR3}, JDR4{ADC_JDR4}, DR{ADC_DR};
};
struct DmaBlock {
    Register ISR{DMA1_ISR}, IFCR{DMA1_IFCR};
};
struct DmaChannelBlock {
    explicit constexpr DmaChannelBlock(int channel)
        : CCR(DmaChannelRegister(DMA1_CCR1, channel)), CNDTR(DmaChannelRegister(DMA1_CNDTR1, channel)),
          CPAR(DmaChannelRegister(DMA1_CPAR1, channel)), CMAR(DmaChannelRegister(DMA1_CMAR1, channel))
    {
    }
    Register CCR, CNDTR, CPAR, CMAR;
};
struct UsartBlock {
    explicit constexpr UsartBlock(RegisterId sr)
        : SR(sr), DR(RegisterId(sr + 1)), BRR(RegisterId(sr + 2)), CR1(RegisterId(sr + 3)),
          CR2(RegisterId(sr + 4)), CR3(RegisterId(sr + 5))
    {
    }
    Register SR, DR, BRR, CR1, CR2, CR3;
};
struct GpioBlock {
    Register CRL, CRH, ODR, BSRR;
};
struct TimBlock {
    explicit constexpr TimBlock(int timer)
        : CR1(TimRegister(TIM1_CR1, timer)), CR2(TimRegister(TIM1_CR2, timer)),
          SMCR(TimRegister(TIM1_SMCR, timer)), DIER(TimRegister(TIM1_DIER, timer)),
          SR(TimRegister(TIM1_SR, timer)), EGR(TimRegister(TIM1_EGR, timer)),
          CCMR1(TimRegister(TIM1_CCMR1, timer)), CCMR2(TimRegister(TIM1_CCMR2, timer)),
          CCER(TimRegister(TIM1_CCER, timer)), CNT(TimRegister(TIM1_CNT, timer)),
          PSC(TimRegister(TIM1_PSC, timer)), ARR(TimRegister(TIM1_ARR, timer)),
          RCR(TimRegister(TIM1_RCR, timer)), CCR1(TimRegister(TIM1_CCR1, timer)),
          CCR2(TimRegister(TIM1_CCR2, timer)), CCR3(TimRegister(TIM1_CCR3, timer)),
          CCR4(TimRegister(TIM1_CCR4, timer)), BDTR(TimRegister(TIM1_BDTR, timer))
    {
    }
    Register CR1, CR2, SMCR, DIER, SR, EGR, CCMR1, CCMR2, CCER, CNT, PSC, ARR, RCR, CCR1, CCR2,
        CCR3, CCR4, BDTR;
};
struct AfioBlock {
    Register MAPR{AFIO_MAPR};
};

inline FlashBlock flashBlock;
inline RccBlock rccBlock;
inline PwrBlock pwrBlock;
inline RtcBlock rtcBlock;
inline AdcBlock adc1Block;
inline DmaBlock dma1Block;
inline DmaChannelBlock dma1Channel1Block{1}, dma1Channel2Block{2}, dma1Channel3Block{3},
    dma1Channel4Block{4}, dma1Channel5Block{5}, dma1Channel6Block{6}, dma1Channel7Block{7};
inline UsartBlock usart1Block{USART1_SR}, usart2Block{USART2_SR}, usart3Block{USART3_SR};
inline GpioBlock gpioaBlock{Register(GPIOA_CRL), Register(GPIOA_CRH), Register(GPIOA_ODR),
                            Register(GPIOA_BSRR)};
inline GpioBlock gpiobBlock{Register(GPIOB_CRL), Register(GPIOB_CRH), Register(GPIOB_ODR),
                            Register(GPIOB_BSRR)};
inline GpioBlock gpiocBlock{Register(GPIOC_CRL), Register(GPIOC_CRH), Register(GPIOC_ODR),
                            Register(GPIOC_BSRR)};
inline AfioBlock afioBlock;
inline TimBlock tim1Block{0}, tim2Block{1}, tim3Block{2}, tim4Block{3};

}  // namespace chip

#define FLASH (&chip::flashBlock)
#define RCC (&chip::rccBlock)
#define PWR (&chip::pwrBlock)
#define RTC (&chip::rtcBlock)
#define ADC1 (&chip::adc1Block)
#define AFIO (&chip::afioBlock)
#define DMA1 (&chip::dma1Block)
#define DMA1_Channel1 (&chip::dma1Channel1Block)
#define DMA1_Channel2 (&chip::dma1Channel2Block)
#define DMA1_Channel3 (&chip::dma1Channel3Block)
#define DMA1_Channel4 (&chip::dma1Channel4Block)
#define DMA1_Channel5 (&chip::dma1Channel5Block)
#define DMA1_Channel6 (&chip::dma1Channel6Block)
#define DMA1_Channel7 (&chip::dma1Channel7Block)
#define USART1 (&chip::usart1Block)
#define USART2 (&chip::usart2Block)
#define USART3 (&chip::usart3Block)
#define GPIOA (&chip::gpioaBlock)
#define GPIOB (&chip::gpiobBlock)
#define GPIOC (&chip::gpiocBlock)
#define TIM1 (&chip::tim1Block)
#define TIM2 (&chip::tim2Block)
#define TIM3 (&chip::tim3Block)
#define TIM4 (&chip::tim4Block)

using std::uint16_t;
using std::uint32_t;
using std::uint8_t;

inline void NVIC_EnableIRQ(int irq) { chip::current->enabledIrqs.insert(irq); }
