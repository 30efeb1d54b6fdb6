/* A compile-only device header of the STM32F10x family for the tests: the register blocks
 * the generated code names, as volatile structs at their addresses, the register layouts
 * written from the reference manuals (RM0008 for STM32F103xx, RM0041 for STM32F100xx), and
 * the NVIC function the code calls. The bit and field names, base addresses and interrupt
 * numbers come from the register model's header beside it. Enough to compile Korvel's
 * whole-board code with the cross compiler; not a header to build firmware with. */
#ifndef KORVEL_TEST_STM32F10X_H
#define KORVEL_TEST_STM32F10X_H

#include <stdint.h>

#include "../chip/stm32f10x_bits.h"

#define __IO volatile

typedef struct {
    __IO uint32_t CR;        /* 0x00 clock control */
    __IO uint32_t CFGR;      /* 0x04 clock configuration */
    __IO uint32_t CIR;       /* 0x08 clock interrupt */
    __IO uint32_t APB2RSTR;  /* 0x0C */
    __IO uint32_t APB1RSTR;  /* 0x10 */
    __IO uint32_t AHBENR;    /* 0x14 */
    __IO uint32_t APB2ENR;   /* 0x18 */
    __IO uint32_t APB1ENR;   /* 0x1C */
    __IO uint32_t BDCR;      /* 0x20 backup domain control */
    __IO uint32_t CSR;       /* 0x24 control/status */
    __IO uint32_t AHBRSTR;   /* 0x28 (connectivity and value lines) */
    __IO uint32_t CFGR2;     /* 0x2C clock configuration 2 (STM32F100xx: PREDIV1) */
} RCC_TypeDef;

typedef struct {
    __IO uint32_t ACR;      /* 0x00 access control */
    __IO uint32_t KEYR;     /* 0x04 */
    __IO uint32_t OPTKEYR;  /* 0x08 */
    __IO uint32_t SR;       /* 0x0C */
    __IO uint32_t CR;       /* 0x10 */
    __IO uint32_t AR;       /* 0x14 */
    __IO uint32_t RESERVED; /* 0x18 */
    __IO uint32_t OBR;      /* 0x1C */
    __IO uint32_t WRPR;     /* 0x20 */
} FLASH_TypeDef;

typedef struct {
    __IO uint32_t CRL;   /* 0x00 configuration, pins 0..7 */
    __IO uint32_t CRH;   /* 0x04 configuration, pins 8..15 */
    __IO uint32_t IDR;   /* 0x08 input data */
    __IO uint32_t ODR;   /* 0x0C output data */
    __IO uint32_t BSRR;  /* 0x10 bit set/reset */
    __IO uint32_t BRR;   /* 0x14 bit reset */
    __IO uint32_t LCKR;  /* 0x18 configuration lock */
} GPIO_TypeDef;

typedef struct {
    __IO uint32_t EVCR;       /* 0x00 event control */
    __IO uint32_t MAPR;       /* 0x04 remap and debug configuration */
    __IO uint32_t EXTICR[4];  /* 0x08 external interrupt configuration 1..4 */
    __IO uint32_t RESERVED;   /* 0x18 */
    __IO uint32_t MAPR2;      /* 0x1C */
} AFIO_TypeDef;

/* USART registers are 16 bits wide on a 32-bit pitch. */
typedef struct {
    __IO uint32_t SR;    /* 0x00 status */
    __IO uint32_t DR;    /* 0x04 data */
    __IO uint32_t BRR;   /* 0x08 baud rate */
    __IO uint32_t CR1;   /* 0x0C */
    __IO uint32_t CR2;   /* 0x10 */
    __IO uint32_t CR3;   /* 0x14 */
    __IO uint32_t GTPR;  /* 0x18 guard time and prescaler */
} USART_TypeDef;

typedef struct {
    __IO uint32_t ISR;   /* 0x00 interrupt status */
    __IO uint32_t IFCR;  /* 0x04 interrupt flag clear */
} DMA_TypeDef;

typedef struct {
    __IO uint32_t CCR;    /* channel configuration */
    __IO uint32_t CNDTR;  /* number of data */
    __IO uint32_t CPAR;   /* peripheral address */
    __IO uint32_t CMAR;   /* memory address */
} DMA_Channel_TypeDef;

/* RTC registers are 16 bits wide on a 32-bit pitch. */
typedef struct {
    __IO uint32_t CRH;   /* 0x00 control high: interrupt enables */
    __IO uint32_t CRL;   /* 0x04 control low: flags, CNF, RTOFF */
    __IO uint32_t PRLH;  /* 0x08 prescaler load */
    __IO uint32_t PRLL;  /* 0x0C */
    __IO uint32_t DIVH;  /* 0x10 prescaler divider */
    __IO uint32_t DIVL;  /* 0x14 */
    __IO uint32_t CNTH;  /* 0x18 counter */
    __IO uint32_t CNTL;  /* 0x1C */
    __IO uint32_t ALRH;  /* 0x20 alarm */
    __IO uint32_t ALRL;  /* 0x24 */
} RTC_TypeDef;

typedef struct {
    __IO uint32_t CR;   /* 0x00 power control: DBP */
    __IO uint32_t CSR;  /* 0x04 */
} PWR_TypeDef;

typedef struct {
    __IO uint32_t SR;     /* 0x00 status */
    __IO uint32_t CR1;    /* 0x04 */
    __IO uint32_t CR2;    /* 0x08 */
    __IO uint32_t SMPR1;  /* 0x0C sample time, channels 10..17 */
    __IO uint32_t SMPR2;  /* 0x10 sample time, channels 0..9 */
    __IO uint32_t JOFR1;  /* 0x14 injected offsets */
    __IO uint32_t JOFR2;
    __IO uint32_t JOFR3;
    __IO uint32_t JOFR4;
    __IO uint32_t HTR;    /* 0x24 watchdog high threshold */
    __IO uint32_t LTR;    /* 0x28 watchdog low threshold */
    __IO uint32_t SQR1;   /* 0x2C regular sequence */
    __IO uint32_t SQR2;
    __IO uint32_t SQR3;
    __IO uint32_t JSQR;   /* 0x38 injected sequence */
    __IO uint32_t JDR1;   /* 0x3C injected data */
    __IO uint32_t JDR2;
    __IO uint32_t JDR3;
    __IO uint32_t JDR4;
    __IO uint32_t DR;     /* 0x4C regular data */
} ADC_TypeDef;

/* TIM1 to TIM4: one layout; RCR and BDTR are TIM1's alone. Registers are 16 bits wide on a
 * 32-bit pitch. */
typedef struct {
    __IO uint32_t CR1;    /* 0x00 control 1 */
    __IO uint32_t CR2;    /* 0x04 control 2 */
    __IO uint32_t SMCR;   /* 0x08 slave mode control */
    __IO uint32_t DIER;   /* 0x0C DMA/interrupt enable */
    __IO uint32_t SR;     /* 0x10 status */
    __IO uint32_t EGR;    /* 0x14 event generation */
    __IO uint32_t CCMR1;  /* 0x18 capture/compare mode, channels 1 and 2 */
    __IO uint32_t CCMR2;  /* 0x1C capture/compare mode, channels 3 and 4 */
    __IO uint32_t CCER;   /* 0x20 capture/compare enable */
    __IO uint32_t CNT;    /* 0x24 counter */
    __IO uint32_t PSC;    /* 0x28 prescaler */
    __IO uint32_t ARR;    /* 0x2C auto-reload */
    __IO uint32_t RCR;    /* 0x30 repetition counter */
    __IO uint32_t CCR1;   /* 0x34 capture/compare 1..4 */
    __IO uint32_t CCR2;
    __IO uint32_t CCR3;
    __IO uint32_t CCR4;
    __IO uint32_t BDTR;   /* 0x44 break and dead-time */
    __IO uint32_t DCR;    /* 0x48 DMA control */
    __IO uint32_t DMAR;   /* 0x4C DMA address for full transfer */
} TIM_TypeDef;

/* The nested vectored interrupt controller of the Cortex-M3 (0xE000E100). */
typedef struct {
    __IO uint32_t ISER[8];  /* set-enable */
    uint32_t RESERVED0[24];
    __IO uint32_t ICER[8];  /* clear-enable */
    uint32_t RESERVED1[24];
    __IO uint32_t ISPR[8];  /* set-pending */
    uint32_t RESERVED2[24];
    __IO uint32_t ICPR[8];  /* clear-pending */
    uint32_t RESERVED3[24];
    __IO uint32_t IABR[8];  /* active */
    uint32_t RESERVED4[56];
    __IO uint8_t IP[240];   /* priority */
} NVIC_Type;

#define NVIC_BASE 0xE000E100UL

#define RCC           ((RCC_TypeDef *) RCC_BASE)
#define FLASH         ((FLASH_TypeDef *) FLASH_R_BASE)
#define GPIOA         ((GPIO_TypeDef *) GPIOA_BASE)
#define GPIOB         ((GPIO_TypeDef *) GPIOB_BASE)
#define GPIOC         ((GPIO_TypeDef *) GPIOC_BASE)
#define GPIOD         ((GPIO_TypeDef *) GPIOD_BASE)
#define GPIOE         ((GPIO_TypeDef *) GPIOE_BASE)
#define GPIOF         ((GPIO_TypeDef *) GPIOF_BASE)
#define GPIOG         ((GPIO_TypeDef *) GPIOG_BASE)
#define AFIO          ((AFIO_TypeDef *) AFIO_BASE)
#define USART1        ((USART_TypeDef *) USART1_BASE)
#define USART2        ((USART_TypeDef *) USART2_BASE)
#define USART3        ((USART_TypeDef *) USART3_BASE)
#define DMA1          ((DMA_TypeDef *) DMA1_BASE)
#define DMA1_Channel1 ((DMA_Channel_TypeDef *) DMA1_Channel1_BASE)
#define DMA1_Channel2 ((DMA_Channel_TypeDef *) DMA1_Channel2_BASE)
#define DMA1_Channel3 ((DMA_Channel_TypeDef *) DMA1_Channel3_BASE)
#define DMA1_Channel4 ((DMA_Channel_TypeDef *) DMA1_Channel4_BASE)
#define DMA1_Channel5 ((DMA_Channel_TypeDef *) DMA1_Channel5_BASE)
#define DMA1_Channel6 ((DMA_Channel_TypeDef *) DMA1_Channel6_BASE)
#define DMA1_Channel7 ((DMA_Channel_TypeDef *) DMA1_Channel7_BASE)
#define RTC           ((RTC_TypeDef *) RTC_BASE)
#define PWR           ((PWR_TypeDef *) PWR_BASE)
#define ADC1          ((ADC_TypeDef *) ADC1_BASE)
#define TIM1          ((TIM_TypeDef *) TIM1_BASE)
#define TIM2          ((TIM_TypeDef *) TIM2_BASE)
#define TIM3          ((TIM_TypeDef *) TIM3_BASE)
#define TIM4          ((TIM_TypeDef *) TIM4_BASE)
#define NVIC          ((NVIC_Type *) NVIC_BASE)

/* An interrupt number: its position after the 16 system exceptions. */
typedef int32_t IRQn_Type;

static inline void NVIC_EnableIRQ(IRQn_Type IRQn)
{
    NVIC->ISER[(uint32_t) IRQn >> 5] = 1UL << ((uint32_t) IRQn & 0x1FUL);
}

static inline void NVIC_DisableIRQ(IRQn_Type IRQn)
{
    NVIC->ICER[(uint32_t) IRQn >> 5] = 1UL << ((uint32_t) IRQn & 0x1FUL);
}

/* The core clock in Hz, which the startup code's system file defines and InitClk sets. */
extern uint32_t SystemCoreClock;

#endif
