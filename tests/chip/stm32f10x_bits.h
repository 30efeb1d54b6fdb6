/* Register bits, fields and interrupt numbers of the STM32F100xx and STM32F103xx lines that
 * Korvel's generated code names, written from the register descriptions of the reference
 * manuals (RM0008 for STM32F103xx, RM0041 for STM32F100xx). Plain C99 macros, nothing else:
 * the register model of the tests includes it, and so can a C device header for the
 * cross compiler. Values are unsigned long constants so that they can be OR-ed into any
 * register type. */
#ifndef KORVEL_STM32F10X_BITS_H
#define KORVEL_STM32F10X_BITS_H

/* ---- Peripheral base addresses (memory map) ---- */
#define TIM2_BASE                        0x40000000UL
#define TIM3_BASE                        0x40000400UL
#define TIM4_BASE                        0x40000800UL
#define RTC_BASE                         0x40002800UL
#define USART2_BASE                      0x40004400UL
#define USART3_BASE                      0x40004800UL
#define BKP_BASE                         0x40006C00UL
#define PWR_BASE                         0x40007000UL
#define AFIO_BASE                        0x40010000UL
#define GPIOA_BASE                       0x40010800UL
#define GPIOB_BASE                       0x40010C00UL
#define GPIOC_BASE                       0x40011000UL
#define GPIOD_BASE                       0x40011400UL
#define GPIOE_BASE                       0x40011800UL
#define GPIOF_BASE                       0x40011C00UL
#define GPIOG_BASE                       0x40012000UL
#define ADC1_BASE                        0x40012400UL
#define TIM1_BASE                        0x40012C00UL
#define USART1_BASE                      0x40013800UL
#define DMA1_BASE                        0x40020000UL
#define DMA1_Channel1_BASE               0x40020008UL
#define DMA1_Channel2_BASE               0x4002001CUL
#define DMA1_Channel3_BASE               0x40020030UL
#define DMA1_Channel4_BASE               0x40020044UL
#define DMA1_Channel5_BASE               0x40020058UL
#define DMA1_Channel6_BASE               0x4002006CUL
#define DMA1_Channel7_BASE               0x40020080UL
#define RCC_BASE                         0x40021000UL
#define FLASH_R_BASE                     0x40022000UL

/* ---- FLASH_ACR ---- */
#define FLASH_ACR_LATENCY                0x00000007UL  /* LATENCY[2:0]: wait states */
#define FLASH_ACR_LATENCY_0              0x00000000UL  /* zero wait states, SYSCLK up to 24 MHz */
#define FLASH_ACR_LATENCY_1              0x00000001UL  /* one wait state, up to 48 MHz */
#define FLASH_ACR_LATENCY_2              0x00000002UL  /* two wait states, up to 72 MHz */
#define FLASH_ACR_HLFCYA                 0x00000008UL
#define FLASH_ACR_PRFTBE                 0x00000010UL
#define FLASH_ACR_PRFTBS                 0x00000020UL

/* ---- RCC_CR ---- */
#define RCC_CR_HSION                     0x00000001UL
#define RCC_CR_HSIRDY                    0x00000002UL
#define RCC_CR_HSEON                     0x00010000UL
#define RCC_CR_HSERDY                    0x00020000UL
#define RCC_CR_HSEBYP                    0x00040000UL
#define RCC_CR_CSSON                     0x00080000UL
#define RCC_CR_PLLON                     0x01000000UL
#define RCC_CR_PLLRDY                    0x02000000UL
#define RCC_CR_HSITRIM                   0x000000F8UL
#define RCC_CR_HSICAL                    0x0000FF00UL

/* ---- RCC_CFGR ---- */
#define RCC_CFGR_SW                      0x00000003UL  /* SW[1:0] */
#define RCC_CFGR_SW_HSI                  0x00000000UL
#define RCC_CFGR_SW_HSE                  0x00000001UL
#define RCC_CFGR_SW_PLL                  0x00000002UL
#define RCC_CFGR_SWS                     0x0000000CUL  /* SWS[1:0] */
#define RCC_CFGR_SWS_HSI                 0x00000000UL
#define RCC_CFGR_SWS_HSE                 0x00000004UL
#define RCC_CFGR_SWS_PLL                 0x00000008UL
#define RCC_CFGR_HPRE                    0x000000F0UL  /* HPRE[3:0]: 0xxx /1, 1000 /2 ... 1111 /512 (no /32) */
#define RCC_CFGR_HPRE_DIV1               0x00000000UL
#define RCC_CFGR_HPRE_DIV2               0x00000080UL
#define RCC_CFGR_HPRE_DIV4               0x00000090UL
#define RCC_CFGR_HPRE_DIV8               0x000000A0UL
#define RCC_CFGR_HPRE_DIV16              0x000000B0UL
#define RCC_CFGR_HPRE_DIV64              0x000000C0UL
#define RCC_CFGR_HPRE_DIV128             0x000000D0UL
#define RCC_CFGR_HPRE_DIV256             0x000000E0UL
#define RCC_CFGR_HPRE_DIV512             0x000000F0UL
#define RCC_CFGR_PPRE1                   0x00000700UL  /* PPRE1[2:0]: 0xx /1, 100 /2 ... 111 /16 */
#define RCC_CFGR_PPRE1_DIV1              0x00000000UL
#define RCC_CFGR_PPRE1_DIV2              0x00000400UL
#define RCC_CFGR_PPRE1_DIV4              0x00000500UL
#define RCC_CFGR_PPRE1_DIV8              0x00000600UL
#define RCC_CFGR_PPRE1_DIV16             0x00000700UL
#define RCC_CFGR_PPRE2                   0x00003800UL  /* PPRE2[2:0]: 0xx /1, 100 /2 ... 111 /16 */
#define RCC_CFGR_PPRE2_DIV1              0x00000000UL
#define RCC_CFGR_PPRE2_DIV2              0x00002000UL
#define RCC_CFGR_PPRE2_DIV4              0x00002800UL
#define RCC_CFGR_PPRE2_DIV8              0x00003000UL
#define RCC_CFGR_PPRE2_DIV16             0x00003800UL
#define RCC_CFGR_ADCPRE                  0x0000C000UL  /* ADCPRE[1:0]: PCLK2 /2, /4, /6, /8 */
#define RCC_CFGR_ADCPRE_DIV2             0x00000000UL
#define RCC_CFGR_ADCPRE_DIV4             0x00004000UL
#define RCC_CFGR_ADCPRE_DIV6             0x00008000UL
#define RCC_CFGR_ADCPRE_DIV8             0x0000C000UL
#define RCC_CFGR_PLLSRC                  0x00010000UL  /* 1: HSE (F100: PREDIV1 output) feeds the PLL, 0: HSI/2 */
#define RCC_CFGR_PLLXTPRE                0x00020000UL  /* F103: HSE /2 before the PLL; F100: bit 0 of PREDIV1 */
#define RCC_CFGR_PLLMULL                 0x003C0000UL  /* PLLMUL[3:0]: factor - 2, 1111 also x16 */
#define RCC_CFGR_PLLMULL2                0x00000000UL
#define RCC_CFGR_PLLMULL3                0x00040000UL
#define RCC_CFGR_PLLMULL4                0x00080000UL
#define RCC_CFGR_PLLMULL5                0x000C0000UL
#define RCC_CFGR_PLLMULL6                0x00100000UL
#define RCC_CFGR_PLLMULL7                0x00140000UL
#define RCC_CFGR_PLLMULL8                0x00180000UL
#define RCC_CFGR_PLLMULL9                0x001C0000UL
#define RCC_CFGR_PLLMULL10               0x00200000UL
#define RCC_CFGR_PLLMULL11               0x00240000UL
#define RCC_CFGR_PLLMULL12               0x00280000UL
#define RCC_CFGR_PLLMULL13               0x002C0000UL
#define RCC_CFGR_PLLMULL14               0x00300000UL
#define RCC_CFGR_PLLMULL15               0x00340000UL
#define RCC_CFGR_PLLMULL16               0x00380000UL
#define RCC_CFGR_USBPRE                  0x00400000UL  /* F103: 1 PLL clock undivided, 0 PLL clock / 1.5 */
#define RCC_CFGR_MCO                     0x07000000UL

/* ---- RCC_CIR ---- */
#define RCC_CIR_CSSF                     0x00000080UL
#define RCC_CIR_CSSC                     0x00800000UL

/* ---- RCC_AHBENR, RCC_APB2ENR, RCC_APB1ENR ---- */
#define RCC_AHBENR_DMA1EN                0x00000001UL
#define RCC_APB2ENR_AFIOEN               0x00000001UL
#define RCC_APB2ENR_IOPAEN               0x00000004UL
#define RCC_APB2ENR_IOPBEN               0x00000008UL
#define RCC_APB2ENR_IOPCEN               0x00000010UL
#define RCC_APB2ENR_IOPDEN               0x00000020UL
#define RCC_APB2ENR_IOPEEN               0x00000040UL
#define RCC_APB2ENR_IOPFEN               0x00000080UL
#define RCC_APB2ENR_IOPGEN               0x00000100UL
#define RCC_APB2ENR_ADC1EN               0x00000200UL
#define RCC_APB2ENR_TIM1EN               0x00000800UL
#define RCC_APB2ENR_SPI1EN               0x00001000UL
#define RCC_APB2ENR_USART1EN             0x00004000UL
#define RCC_APB1ENR_TIM2EN               0x00000001UL
#define RCC_APB1ENR_TIM3EN               0x00000002UL
#define RCC_APB1ENR_TIM4EN               0x00000004UL
#define RCC_APB1ENR_USART2EN             0x00020000UL
#define RCC_APB1ENR_USART3EN             0x00040000UL
#define RCC_APB1ENR_BKPEN                0x08000000UL
#define RCC_APB1ENR_PWREN                0x10000000UL

/* ---- RCC_BDCR (backup domain), RCC_CSR ---- */
#define RCC_BDCR_LSEON                   0x00000001UL
#define RCC_BDCR_LSERDY                  0x00000002UL
#define RCC_BDCR_LSEBYP                  0x00000004UL
#define RCC_BDCR_RTCSEL                  0x00000300UL  /* RTCSEL[1:0] */
#define RCC_BDCR_RTCSEL_NOCLOCK          0x00000000UL
#define RCC_BDCR_RTCSEL_LSE              0x00000100UL
#define RCC_BDCR_RTCSEL_LSI              0x00000200UL
#define RCC_BDCR_RTCSEL_HSE              0x00000300UL  /* HSE / 128 */
#define RCC_BDCR_RTCEN                   0x00008000UL
#define RCC_BDCR_BDRST                   0x00010000UL
#define RCC_CSR_LSION                    0x00000001UL
#define RCC_CSR_LSIRDY                   0x00000002UL

/* ---- RCC_CFGR2 (STM32F100xx) ---- */
#define RCC_CFGR2_PREDIV1                0x0000000FUL  /* PREDIV1[3:0]: divisor - 1 */
#define RCC_CFGR2_PREDIV1_DIV1           0x00000000UL
#define RCC_CFGR2_PREDIV1_DIV2           0x00000001UL
#define RCC_CFGR2_PREDIV1_DIV3           0x00000002UL
#define RCC_CFGR2_PREDIV1_DIV4           0x00000003UL
#define RCC_CFGR2_PREDIV1_DIV5           0x00000004UL
#define RCC_CFGR2_PREDIV1_DIV6           0x00000005UL
#define RCC_CFGR2_PREDIV1_DIV7           0x00000006UL
#define RCC_CFGR2_PREDIV1_DIV8           0x00000007UL
#define RCC_CFGR2_PREDIV1_DIV9           0x00000008UL
#define RCC_CFGR2_PREDIV1_DIV10          0x00000009UL
#define RCC_CFGR2_PREDIV1_DIV11          0x0000000AUL
#define RCC_CFGR2_PREDIV1_DIV12          0x0000000BUL
#define RCC_CFGR2_PREDIV1_DIV13          0x0000000CUL
#define RCC_CFGR2_PREDIV1_DIV14          0x0000000DUL
#define RCC_CFGR2_PREDIV1_DIV15          0x0000000EUL
#define RCC_CFGR2_PREDIV1_DIV16          0x0000000FUL

/* ---- PWR_CR ---- */
#define PWR_CR_DBP                       0x00000100UL  /* write access to the backup domain */

/* ---- RTC (16-bit registers) ---- */
#define RTC_CRH_SECIE                    0x00000001UL
#define RTC_CRH_ALRIE                    0x00000002UL
#define RTC_CRH_OWIE                     0x00000004UL
#define RTC_CRL_SECF                     0x00000001UL
#define RTC_CRL_ALRF                     0x00000002UL
#define RTC_CRL_OWF                      0x00000004UL
#define RTC_CRL_RSF                      0x00000008UL
#define RTC_CRL_CNF                      0x00000010UL
#define RTC_CRL_RTOFF                    0x00000020UL  /* read only: last write to the RTC finished */

/* ---- ADC ---- */
#define ADC_SR_AWD                       0x00000001UL
#define ADC_SR_EOC                       0x00000002UL
#define ADC_SR_JEOC                      0x00000004UL
#define ADC_SR_JSTRT                     0x00000008UL
#define ADC_SR_STRT                      0x00000010UL
#define ADC_CR1_AWDCH                    0x0000001FUL  /* AWDCH[4:0] */
#define ADC_CR1_EOCIE                    0x00000020UL
#define ADC_CR1_AWDIE                    0x00000040UL
#define ADC_CR1_JEOCIE                   0x00000080UL
#define ADC_CR1_SCAN                     0x00000100UL
#define ADC_CR1_AWDSGL                   0x00000200UL
#define ADC_CR1_JAUTO                    0x00000400UL
#define ADC_CR1_DISCEN                   0x00000800UL
#define ADC_CR1_JDISCEN                  0x00001000UL
#define ADC_CR1_JAWDEN                   0x00400000UL
#define ADC_CR1_AWDEN                    0x00800000UL
#define ADC_CR2_ADON                     0x00000001UL
#define ADC_CR2_CONT                     0x00000002UL
#define ADC_CR2_CAL                      0x00000004UL
#define ADC_CR2_RSTCAL                   0x00000008UL
#define ADC_CR2_DMA                      0x00000100UL
#define ADC_CR2_ALIGN                    0x00000800UL
#define ADC_CR2_JEXTTRIG                 0x00008000UL
#define ADC_CR2_EXTTRIG                  0x00100000UL
#define ADC_CR2_JSWSTART                 0x00200000UL
#define ADC_CR2_SWSTART                  0x00400000UL
#define ADC_CR2_TSVREFE                  0x00800000UL
#define ADC_CR2_JEXTSEL                  0x00007000UL
#define ADC_CR2_EXTSEL                   0x000E0000UL
#define ADC_JSQR_JSQ1                    0x0000001FUL
#define ADC_JSQR_JSQ2                    0x000003E0UL
#define ADC_JSQR_JSQ3                    0x00007C00UL
#define ADC_JSQR_JSQ4                    0x000F8000UL
#define ADC_JSQR_JL                      0x00300000UL

/* ---- GPIO ---- */
#define GPIO_CRL_MODE0                   0x00000003UL
#define GPIO_CRL_MODE0_0                 0x00000001UL
#define GPIO_CRL_MODE0_1                 0x00000002UL
#define GPIO_CRL_CNF0                    0x0000000CUL
#define GPIO_CRL_CNF0_0                  0x00000004UL
#define GPIO_CRL_CNF0_1                  0x00000008UL
#define GPIO_CRL_MODE1                   0x00000030UL
#define GPIO_CRL_MODE1_0                 0x00000010UL
#define GPIO_CRL_MODE1_1                 0x00000020UL
#define GPIO_CRL_CNF1                    0x000000C0UL
#define GPIO_CRL_CNF1_0                  0x00000040UL
#define GPIO_CRL_CNF1_1                  0x00000080UL
#define GPIO_CRL_MODE2                   0x00000300UL
#define GPIO_CRL_MODE2_0                 0x00000100UL
#define GPIO_CRL_MODE2_1                 0x00000200UL
#define GPIO_CRL_CNF2                    0x00000C00UL
#define GPIO_CRL_CNF2_0                  0x00000400UL
#define GPIO_CRL_CNF2_1                  0x00000800UL
#define GPIO_CRL_MODE3                   0x00003000UL
#define GPIO_CRL_MODE3_0                 0x00001000UL
#define GPIO_CRL_MODE3_1                 0x00002000UL
#define GPIO_CRL_CNF3                    0x0000C000UL
#define GPIO_CRL_CNF3_0                  0x00004000UL
#define GPIO_CRL_CNF3_1                  0x00008000UL
#define GPIO_CRL_MODE4                   0x00030000UL
#define GPIO_CRL_MODE4_0                 0x00010000UL
#define GPIO_CRL_MODE4_1                 0x00020000UL
#define GPIO_CRL_CNF4                    0x000C0000UL
#define GPIO_CRL_CNF4_0                  0x00040000UL
#define GPIO_CRL_CNF4_1                  0x00080000UL
#define GPIO_CRL_MODE5                   0x00300000UL
#define GPIO_CRL_MODE5_0                 0x00100000UL
#define GPIO_CRL_MODE5_1                 0x00200000UL
#define GPIO_CRL_CNF5                    0x00C00000UL
#define GPIO_CRL_CNF5_0                  0x00400000UL
#define GPIO_CRL_CNF5_1                  0x00800000UL
#define GPIO_CRL_MODE6                   0x03000000UL
#define GPIO_CRL_MODE6_0                 0x01000000UL
#define GPIO_CRL_MODE6_1                 0x02000000UL
#define GPIO_CRL_CNF6                    0x0C000000UL
#define GPIO_CRL_CNF6_0                  0x04000000UL
#define GPIO_CRL_CNF6_1                  0x08000000UL
#define GPIO_CRL_MODE7                   0x30000000UL
#define GPIO_CRL_MODE7_0                 0x10000000UL
#define GPIO_CRL_MODE7_1                 0x20000000UL
#define GPIO_CRL_CNF7                    0xC0000000UL
#define GPIO_CRL_CNF7_0                  0x40000000UL
#define GPIO_CRL_CNF7_1                  0x80000000UL
#define GPIO_CRH_MODE8                   0x00000003UL
#define GPIO_CRH_MODE8_0                 0x00000001UL
#define GPIO_CRH_MODE8_1                 0x00000002UL
#define GPIO_CRH_CNF8                    0x0000000CUL
#define GPIO_CRH_CNF8_0                  0x00000004UL
#define GPIO_CRH_CNF8_1                  0x00000008UL
#define GPIO_CRH_MODE9                   0x00000030UL
#define GPIO_CRH_MODE9_0                 0x00000010UL
#define GPIO_CRH_MODE9_1                 0x00000020UL
#define GPIO_CRH_CNF9                    0x000000C0UL
#define GPIO_CRH_CNF9_0                  0x00000040UL
#define GPIO_CRH_CNF9_1                  0x00000080UL
#define GPIO_CRH_MODE10                  0x00000300UL
#define GPIO_CRH_MODE10_0                0x00000100UL
#define GPIO_CRH_MODE10_1                0x00000200UL
#define GPIO_CRH_CNF10                   0x00000C00UL
#define GPIO_CRH_CNF10_0                 0x00000400UL
#define GPIO_CRH_CNF10_1                 0x00000800UL
#define GPIO_CRH_MODE11                  0x00003000UL
#define GPIO_CRH_MODE11_0                0x00001000UL
#define GPIO_CRH_MODE11_1                0x00002000UL
#define GPIO_CRH_CNF11                   0x0000C000UL
#define GPIO_CRH_CNF11_0                 0x00004000UL
#define GPIO_CRH_CNF11_1                 0x00008000UL
#define GPIO_CRH_MODE12                  0x00030000UL
#define GPIO_CRH_MODE12_0                0x00010000UL
#define GPIO_CRH_MODE12_1                0x00020000UL
#define GPIO_CRH_CNF12                   0x000C0000UL
#define GPIO_CRH_CNF12_0                 0x00040000UL
#define GPIO_CRH_CNF12_1                 0x00080000UL
#define GPIO_CRH_MODE13                  0x00300000UL
#define GPIO_CRH_MODE13_0                0x00100000UL
#define GPIO_CRH_MODE13_1                0x00200000UL
#define GPIO_CRH_CNF13                   0x00C00000UL
#define GPIO_CRH_CNF13_0                 0x00400000UL
#define GPIO_CRH_CNF13_1                 0x00800000UL
#define GPIO_CRH_MODE14                  0x03000000UL
#define GPIO_CRH_MODE14_0                0x01000000UL
#define GPIO_CRH_MODE14_1                0x02000000UL
#define GPIO_CRH_CNF14                   0x0C000000UL
#define GPIO_CRH_CNF14_0                 0x04000000UL
#define GPIO_CRH_CNF14_1                 0x08000000UL
#define GPIO_CRH_MODE15                  0x30000000UL
#define GPIO_CRH_MODE15_0                0x10000000UL
#define GPIO_CRH_MODE15_1                0x20000000UL
#define GPIO_CRH_CNF15                   0xC0000000UL
#define GPIO_CRH_CNF15_0                 0x40000000UL
#define GPIO_CRH_CNF15_1                 0x80000000UL
#define GPIO_IDR_IDR0                    0x00000001UL
#define GPIO_ODR_ODR0                    0x00000001UL
#define GPIO_BSRR_BS0                    0x00000001UL
#define GPIO_BSRR_BR0                    0x00010000UL
#define GPIO_LCKR_LCK0                   0x00000001UL
#define GPIO_IDR_IDR1                    0x00000002UL
#define GPIO_ODR_ODR1                    0x00000002UL
#define GPIO_BSRR_BS1                    0x00000002UL
#define GPIO_BSRR_BR1                    0x00020000UL
#define GPIO_LCKR_LCK1                   0x00000002UL
#define GPIO_IDR_IDR2                    0x00000004UL
#define GPIO_ODR_ODR2                    0x00000004UL
#define GPIO_BSRR_BS2                    0x00000004UL
#define GPIO_BSRR_BR2                    0x00040000UL
#define GPIO_LCKR_LCK2                   0x00000004UL
#define GPIO_IDR_IDR3                    0x00000008UL
#define GPIO_ODR_ODR3                    0x00000008UL
#define GPIO_BSRR_BS3                    0x00000008UL
#define GPIO_BSRR_BR3                    0x00080000UL
#define GPIO_LCKR_LCK3                   0x00000008UL
#define GPIO_IDR_IDR4                    0x00000010UL
#define GPIO_ODR_ODR4                    0x00000010UL
#define GPIO_BSRR_BS4                    0x00000010UL
#define GPIO_BSRR_BR4                    0x00100000UL
#define GPIO_LCKR_LCK4                   0x00000010UL
#define GPIO_IDR_IDR5                    0x00000020UL
#define GPIO_ODR_ODR5                    0x00000020UL
#define GPIO_BSRR_BS5                    0x00000020UL
#define GPIO_BSRR_BR5                    0x00200000UL
#define GPIO_LCKR_LCK5                   0x00000020UL
#define GPIO_IDR_IDR6                    0x00000040UL
#define GPIO_ODR_ODR6                    0x00000040UL
#define GPIO_BSRR_BS6                    0x00000040UL
#define GPIO_BSRR_BR6                    0x00400000UL
#define GPIO_LCKR_LCK6                   0x00000040UL
#define GPIO_IDR_IDR7                    0x00000080UL
#define GPIO_ODR_ODR7                    0x00000080UL
#define GPIO_BSRR_BS7                    0x00000080UL
#define GPIO_BSRR_BR7                    0x00800000UL
#define GPIO_LCKR_LCK7                   0x00000080UL
#define GPIO_IDR_IDR8                    0x00000100UL
#define GPIO_ODR_ODR8                    0x00000100UL
#define GPIO_BSRR_BS8                    0x00000100UL
#define GPIO_BSRR_BR8                    0x01000000UL
#define GPIO_LCKR_LCK8                   0x00000100UL
#define GPIO_IDR_IDR9                    0x00000200UL
#define GPIO_ODR_ODR9                    0x00000200UL
#define GPIO_BSRR_BS9                    0x00000200UL
#define GPIO_BSRR_BR9                    0x02000000UL
#define GPIO_LCKR_LCK9                   0x00000200UL
#define GPIO_IDR_IDR10                   0x00000400UL
#define GPIO_ODR_ODR10                   0x00000400UL
#define GPIO_BSRR_BS10                   0x00000400UL
#define GPIO_BSRR_BR10                   0x04000000UL
#define GPIO_LCKR_LCK10                  0x00000400UL
#define GPIO_IDR_IDR11                   0x00000800UL
#define GPIO_ODR_ODR11                   0x00000800UL
#define GPIO_BSRR_BS11                   0x00000800UL
#define GPIO_BSRR_BR11                   0x08000000UL
#define GPIO_LCKR_LCK11                  0x00000800UL
#define GPIO_IDR_IDR12                   0x00001000UL
#define GPIO_ODR_ODR12                   0x00001000UL
#define GPIO_BSRR_BS12                   0x00001000UL
#define GPIO_BSRR_BR12                   0x10000000UL
#define GPIO_LCKR_LCK12                  0x00001000UL
#define GPIO_IDR_IDR13                   0x00002000UL
#define GPIO_ODR_ODR13                   0x00002000UL
#define GPIO_BSRR_BS13                   0x00002000UL
#define GPIO_BSRR_BR13                   0x20000000UL
#define GPIO_LCKR_LCK13                  0x00002000UL
#define GPIO_IDR_IDR14                   0x00004000UL
#define GPIO_ODR_ODR14                   0x00004000UL
#define GPIO_BSRR_BS14                   0x00004000UL
#define GPIO_BSRR_BR14                   0x40000000UL
#define GPIO_LCKR_LCK14                  0x00004000UL
#define GPIO_IDR_IDR15                   0x00008000UL
#define GPIO_ODR_ODR15                   0x00008000UL
#define GPIO_BSRR_BS15                   0x00008000UL
#define GPIO_BSRR_BR15                   0x80000000UL
#define GPIO_LCKR_LCK15                  0x00008000UL
#define GPIO_LCKR_LCKK                   0x00010000UL
#define AFIO_MAPR_USART1_REMAP           0x00000004UL
#define AFIO_MAPR_USART2_REMAP           0x00000008UL
#define AFIO_MAPR_TIM1_REMAP             0x000000C0UL  /* TIM1_REMAP[1:0] */
#define AFIO_MAPR_TIM1_REMAP_PARTIALREMAP 0x00000040UL  /* 01: BKIN PA6, CH1N PA7, CH2N PB0, CH3N PB1 */
#define AFIO_MAPR_TIM1_REMAP_FULLREMAP   0x000000C0UL  /* 11: port E */
#define AFIO_MAPR_TIM2_REMAP             0x00000300UL  /* TIM2_REMAP[1:0] */
#define AFIO_MAPR_TIM2_REMAP_PARTIALREMAP1 0x00000100UL  /* 01: CH1 PA15, CH2 PB3, CH3 PA2, CH4 PA3 */
#define AFIO_MAPR_TIM2_REMAP_PARTIALREMAP2 0x00000200UL  /* 10: CH1 PA0, CH2 PA1, CH3 PB10, CH4 PB11 */
#define AFIO_MAPR_TIM2_REMAP_FULLREMAP   0x00000300UL  /* 11: PA15, PB3, PB10, PB11 */
#define AFIO_MAPR_TIM3_REMAP             0x00000C00UL  /* TIM3_REMAP[1:0] */
#define AFIO_MAPR_TIM3_REMAP_PARTIALREMAP 0x00000800UL  /* 10: CH1 PB4, CH2 PB5, CH3 PB0, CH4 PB1 */
#define AFIO_MAPR_TIM3_REMAP_FULLREMAP   0x00000C00UL  /* 11: PC6..PC9 */
#define AFIO_MAPR_TIM4_REMAP             0x00001000UL  /* 1: PD12..PD15 */
#define AFIO_MAPR_SWJ_CFG                0x07000000UL
#define AFIO_MAPR_SWJ_CFG_0              0x01000000UL
#define AFIO_MAPR_SWJ_CFG_1              0x02000000UL
#define AFIO_MAPR_SWJ_CFG_2              0x04000000UL
#define AFIO_MAPR_SWJ_CFG_RESET          0x00000000UL
#define AFIO_MAPR_SWJ_CFG_NOJNTRST       0x01000000UL
#define AFIO_MAPR_SWJ_CFG_JTAGDISABLE    0x02000000UL
#define AFIO_MAPR_SWJ_CFG_DISABLE        0x04000000UL

/* ---- TIM1 (advanced-control) and TIM2..TIM4 (general-purpose): one layout of bits ---- */
#define TIM_CR1_CEN                      0x00000001UL
#define TIM_CR1_UDIS                     0x00000002UL
#define TIM_CR1_URS                      0x00000004UL
#define TIM_CR1_OPM                      0x00000008UL
#define TIM_CR1_DIR                      0x00000010UL
#define TIM_CR1_CMS                      0x00000060UL  /* CMS[1:0]: 00 edge-aligned, 01..11 centre-aligned 1..3 */
#define TIM_CR1_CMS_0                    0x00000020UL
#define TIM_CR1_CMS_1                    0x00000040UL
#define TIM_CR1_ARPE                     0x00000080UL
#define TIM_CR1_CKD                      0x00000300UL  /* CKD[1:0]: tDTS = 1, 2, 4 x tCK_INT */
#define TIM_CR1_CKD_0                    0x00000100UL
#define TIM_CR1_CKD_1                    0x00000200UL
#define TIM_SMCR_SMS                     0x00000007UL  /* SMS[2:0]: 001..011 encoder modes 1..3 */
#define TIM_SMCR_SMS_0                   0x00000001UL
#define TIM_SMCR_SMS_1                   0x00000002UL
#define TIM_SMCR_SMS_2                   0x00000004UL
#define TIM_DIER_UIE                     0x00000001UL
#define TIM_DIER_CC1IE                   0x00000002UL
#define TIM_DIER_CC2IE                   0x00000004UL
#define TIM_DIER_CC3IE                   0x00000008UL
#define TIM_DIER_CC4IE                   0x00000010UL
#define TIM_DIER_COMIE                   0x00000020UL
#define TIM_DIER_TIE                     0x00000040UL
#define TIM_DIER_BIE                     0x00000080UL
#define TIM_SR_UIF                       0x00000001UL
#define TIM_SR_CC1IF                     0x00000002UL
#define TIM_SR_CC2IF                     0x00000004UL
#define TIM_SR_CC3IF                     0x00000008UL
#define TIM_SR_CC4IF                     0x00000010UL
#define TIM_SR_COMIF                     0x00000020UL
#define TIM_SR_TIF                       0x00000040UL
#define TIM_SR_BIF                       0x00000080UL
#define TIM_SR_CC1OF                     0x00000200UL
#define TIM_SR_CC2OF                     0x00000400UL
#define TIM_SR_CC3OF                     0x00000800UL
#define TIM_SR_CC4OF                     0x00001000UL
#define TIM_EGR_UG                       0x00000001UL
#define TIM_EGR_CC1G                     0x00000002UL
#define TIM_EGR_CC2G                     0x00000004UL
#define TIM_EGR_CC3G                     0x00000008UL
#define TIM_EGR_CC4G                     0x00000010UL
#define TIM_EGR_COMG                     0x00000020UL
#define TIM_EGR_TG                       0x00000040UL
#define TIM_EGR_BG                       0x00000080UL
/* CCMR1: channel 1 in bits 7:0, channel 2 in bits 15:8; output and input fields share bits */
#define TIM_CCMR1_CC1S                   0x00000003UL  /* CC1S[1:0]: 00 output, 01 TI1, 10 TI2 */
#define TIM_CCMR1_CC1S_0                 0x00000001UL
#define TIM_CCMR1_CC1S_1                 0x00000002UL
#define TIM_CCMR1_OC1FE                  0x00000004UL
#define TIM_CCMR1_OC1PE                  0x00000008UL
#define TIM_CCMR1_OC1M                   0x00000070UL  /* OC1M[2:0] */
#define TIM_CCMR1_OC1M_0                 0x00000010UL
#define TIM_CCMR1_OC1M_1                 0x00000020UL
#define TIM_CCMR1_OC1M_2                 0x00000040UL
#define TIM_CCMR1_OC1CE                  0x00000080UL
#define TIM_CCMR1_CC2S                   0x00000300UL
#define TIM_CCMR1_CC2S_0                 0x00000100UL
#define TIM_CCMR1_CC2S_1                 0x00000200UL
#define TIM_CCMR1_OC2FE                  0x00000400UL
#define TIM_CCMR1_OC2PE                  0x00000800UL
#define TIM_CCMR1_OC2M                   0x00007000UL
#define TIM_CCMR1_OC2M_0                 0x00001000UL
#define TIM_CCMR1_OC2M_1                 0x00002000UL
#define TIM_CCMR1_OC2M_2                 0x00004000UL
#define TIM_CCMR1_OC2CE                  0x00008000UL
#define TIM_CCMR1_IC1PSC                 0x0000000CUL  /* IC1PSC[1:0]: a capture every 1, 2, 4, 8 edges */
#define TIM_CCMR1_IC1PSC_0               0x00000004UL
#define TIM_CCMR1_IC1PSC_1               0x00000008UL
#define TIM_CCMR1_IC1F                   0x000000F0UL  /* IC1F[3:0] */
#define TIM_CCMR1_IC1F_0                 0x00000010UL
#define TIM_CCMR1_IC1F_1                 0x00000020UL
#define TIM_CCMR1_IC1F_2                 0x00000040UL
#define TIM_CCMR1_IC1F_3                 0x00000080UL
#define TIM_CCMR1_IC2PSC                 0x00000C00UL
#define TIM_CCMR1_IC2PSC_0               0x00000400UL
#define TIM_CCMR1_IC2PSC_1               0x00000800UL
#define TIM_CCMR1_IC2F                   0x0000F000UL
#define TIM_CCMR1_IC2F_0                 0x00001000UL
#define TIM_CCMR1_IC2F_1                 0x00002000UL
#define TIM_CCMR1_IC2F_2                 0x00004000UL
#define TIM_CCMR1_IC2F_3                 0x00008000UL
/* CCMR2: channel 3 in bits 7:0, channel 4 in bits 15:8 */
#define TIM_CCMR2_CC3S                   0x00000003UL  /* CC3S[1:0]: 00 output, 01 TI3, 10 TI4 */
#define TIM_CCMR2_CC3S_0                 0x00000001UL
#define TIM_CCMR2_CC3S_1                 0x00000002UL
#define TIM_CCMR2_OC3FE                  0x00000004UL
#define TIM_CCMR2_OC3PE                  0x00000008UL
#define TIM_CCMR2_OC3M                   0x00000070UL
#define TIM_CCMR2_OC3M_0                 0x00000010UL
#define TIM_CCMR2_OC3M_1                 0x00000020UL
#define TIM_CCMR2_OC3M_2                 0x00000040UL
#define TIM_CCMR2_OC3CE                  0x00000080UL
#define TIM_CCMR2_CC4S                   0x00000300UL
#define TIM_CCMR2_CC4S_0                 0x00000100UL
#define TIM_CCMR2_CC4S_1                 0x00000200UL
#define TIM_CCMR2_OC4FE                  0x00000400UL
#define TIM_CCMR2_OC4PE                  0x00000800UL
#define TIM_CCMR2_OC4M                   0x00007000UL
#define TIM_CCMR2_OC4M_0                 0x00001000UL
#define TIM_CCMR2_OC4M_1                 0x00002000UL
#define TIM_CCMR2_OC4M_2                 0x00004000UL
#define TIM_CCMR2_OC4CE                  0x00008000UL
#define TIM_CCMR2_IC3PSC                 0x0000000CUL
#define TIM_CCMR2_IC3PSC_0               0x00000004UL
#define TIM_CCMR2_IC3PSC_1               0x00000008UL
#define TIM_CCMR2_IC3F                   0x000000F0UL
#define TIM_CCMR2_IC3F_0                 0x00000010UL
#define TIM_CCMR2_IC3F_1                 0x00000020UL
#define TIM_CCMR2_IC3F_2                 0x00000040UL
#define TIM_CCMR2_IC3F_3                 0x00000080UL
#define TIM_CCMR2_IC4PSC                 0x00000C00UL
#define TIM_CCMR2_IC4PSC_0               0x00000400UL
#define TIM_CCMR2_IC4PSC_1               0x00000800UL
#define TIM_CCMR2_IC4F                   0x0000F000UL
#define TIM_CCMR2_IC4F_0                 0x00001000UL
#define TIM_CCMR2_IC4F_1                 0x00002000UL
#define TIM_CCMR2_IC4F_2                 0x00004000UL
#define TIM_CCMR2_IC4F_3                 0x00008000UL
/* CCER: per channel x, bits 4(x-1) + 0 CCxE, + 1 CCxP, + 2 CCxNE, + 3 CCxNP (N: TIM1, x <= 3) */
#define TIM_CCER_CC1E                    0x00000001UL
#define TIM_CCER_CC1P                    0x00000002UL
#define TIM_CCER_CC1NE                   0x00000004UL
#define TIM_CCER_CC1NP                   0x00000008UL
#define TIM_CCER_CC2E                    0x00000010UL
#define TIM_CCER_CC2P                    0x00000020UL
#define TIM_CCER_CC2NE                   0x00000040UL
#define TIM_CCER_CC2NP                   0x00000080UL
#define TIM_CCER_CC3E                    0x00000100UL
#define TIM_CCER_CC3P                    0x00000200UL
#define TIM_CCER_CC3NE                   0x00000400UL
#define TIM_CCER_CC3NP                   0x00000800UL
#define TIM_CCER_CC4E                    0x00001000UL
#define TIM_CCER_CC4P                    0x00002000UL
/* BDTR (TIM1) */
#define TIM_BDTR_DTG                     0x000000FFUL  /* DTG[7:0] */
#define TIM_BDTR_LOCK                    0x00000300UL
#define TIM_BDTR_OSSI                    0x00000400UL
#define TIM_BDTR_OSSR                    0x00000800UL
#define TIM_BDTR_BKE                     0x00001000UL
#define TIM_BDTR_BKP                     0x00002000UL
#define TIM_BDTR_AOE                     0x00004000UL
#define TIM_BDTR_MOE                     0x00008000UL

/* ---- USART ---- */
#define USART_SR_PE                      0x00000001UL
#define USART_SR_FE                      0x00000002UL
#define USART_SR_NE                      0x00000004UL
#define USART_SR_ORE                     0x00000008UL
#define USART_SR_IDLE                    0x00000010UL
#define USART_SR_RXNE                    0x00000020UL
#define USART_SR_TC                      0x00000040UL
#define USART_SR_TXE                     0x00000080UL
#define USART_SR_LBD                     0x00000100UL
#define USART_SR_CTS                     0x00000200UL
#define USART_CR1_SBK                    0x00000001UL
#define USART_CR1_RWU                    0x00000002UL
#define USART_CR1_RE                     0x00000004UL
#define USART_CR1_TE                     0x00000008UL
#define USART_CR1_IDLEIE                 0x00000010UL
#define USART_CR1_RXNEIE                 0x00000020UL
#define USART_CR1_TCIE                   0x00000040UL
#define USART_CR1_TXEIE                  0x00000080UL
#define USART_CR1_PEIE                   0x00000100UL
#define USART_CR1_PS                     0x00000200UL
#define USART_CR1_PCE                    0x00000400UL
#define USART_CR1_WAKE                   0x00000800UL
#define USART_CR1_M                      0x00001000UL
#define USART_CR1_UE                     0x00002000UL
#define USART_CR2_STOP                   0x00003000UL  /* STOP[1:0]: 00 1, 01 0.5, 10 2, 11 1.5 stop bits */
#define USART_CR2_STOP_0                 0x00001000UL
#define USART_CR2_STOP_1                 0x00002000UL
#define USART_CR3_EIE                    0x00000001UL
#define USART_CR3_DMAR                   0x00000040UL
#define USART_CR3_DMAT                   0x00000080UL
#define USART_CR3_RTSE                   0x00000100UL
#define USART_CR3_CTSE                   0x00000200UL

/* ---- DMA1 ---- */
#define DMA_ISR_GIF1                     0x00000001UL
#define DMA_IFCR_CGIF1                   0x00000001UL
#define DMA_ISR_TCIF1                    0x00000002UL
#define DMA_IFCR_CTCIF1                  0x00000002UL
#define DMA_ISR_HTIF1                    0x00000004UL
#define DMA_IFCR_CHTIF1                  0x00000004UL
#define DMA_ISR_TEIF1                    0x00000008UL
#define DMA_IFCR_CTEIF1                  0x00000008UL
#define DMA_ISR_GIF2                     0x00000010UL
#define DMA_IFCR_CGIF2                   0x00000010UL
#define DMA_ISR_TCIF2                    0x00000020UL
#define DMA_IFCR_CTCIF2                  0x00000020UL
#define DMA_ISR_HTIF2                    0x00000040UL
#define DMA_IFCR_CHTIF2                  0x00000040UL
#define DMA_ISR_TEIF2                    0x00000080UL
#define DMA_IFCR_CTEIF2                  0x00000080UL
#define DMA_ISR_GIF3                     0x00000100UL
#define DMA_IFCR_CGIF3                   0x00000100UL
#define DMA_ISR_TCIF3                    0x00000200UL
#define DMA_IFCR_CTCIF3                  0x00000200UL
#define DMA_ISR_HTIF3                    0x00000400UL
#define DMA_IFCR_CHTIF3                  0x00000400UL
#define DMA_ISR_TEIF3                    0x00000800UL
#define DMA_IFCR_CTEIF3                  0x00000800UL
#define DMA_ISR_GIF4                     0x00001000UL
#define DMA_IFCR_CGIF4                   0x00001000UL
#define DMA_ISR_TCIF4                    0x00002000UL
#define DMA_IFCR_CTCIF4                  0x00002000UL
#define DMA_ISR_HTIF4                    0x00004000UL
#define DMA_IFCR_CHTIF4                  0x00004000UL
#define DMA_ISR_TEIF4                    0x00008000UL
#define DMA_IFCR_CTEIF4                  0x00008000UL
#define DMA_ISR_GIF5                     0x00010000UL
#define DMA_IFCR_CGIF5                   0x00010000UL
#define DMA_ISR_TCIF5                    0x00020000UL
#define DMA_IFCR_CTCIF5                  0x00020000UL
#define DMA_ISR_HTIF5                    0x00040000UL
#define DMA_IFCR_CHTIF5                  0x00040000UL
#define DMA_ISR_TEIF5                    0x00080000UL
#define DMA_IFCR_CTEIF5                  0x00080000UL
#define DMA_ISR_GIF6                     0x00100000UL
#define DMA_IFCR_CGIF6                   0x00100000UL
#define DMA_ISR_TCIF6                    0x00200000UL
#define DMA_IFCR_CTCIF6                  0x00200000UL
#define DMA_ISR_HTIF6                    0x00400000UL
#define DMA_IFCR_CHTIF6                  0x00400000UL
#define DMA_ISR_TEIF6                    0x00800000UL
#define DMA_IFCR_CTEIF6                  0x00800000UL
#define DMA_ISR_GIF7                     0x01000000UL
#define DMA_IFCR_CGIF7                   0x01000000UL
#define DMA_ISR_TCIF7                    0x02000000UL
#define DMA_IFCR_CTCIF7                  0x02000000UL
#define DMA_ISR_HTIF7                    0x04000000UL
#define DMA_IFCR_CHTIF7                  0x04000000UL
#define DMA_ISR_TEIF7                    0x08000000UL
#define DMA_IFCR_CTEIF7                  0x08000000UL
#define DMA_CCR1_EN                      0x00000001UL
#define DMA_CCR1_TCIE                    0x00000002UL
#define DMA_CCR1_HTIE                    0x00000004UL
#define DMA_CCR1_TEIE                    0x00000008UL
#define DMA_CCR1_DIR                     0x00000010UL
#define DMA_CCR1_CIRC                    0x00000020UL
#define DMA_CCR1_PINC                    0x00000040UL
#define DMA_CCR1_MINC                    0x00000080UL
#define DMA_CCR1_PSIZE                   0x00000300UL
#define DMA_CCR1_PSIZE_0                 0x00000100UL
#define DMA_CCR1_PSIZE_1                 0x00000200UL
#define DMA_CCR1_MSIZE                   0x00000C00UL
#define DMA_CCR1_MSIZE_0                 0x00000400UL
#define DMA_CCR1_MSIZE_1                 0x00000800UL
#define DMA_CCR1_PL                      0x00003000UL
#define DMA_CCR1_PL_0                    0x00001000UL
#define DMA_CCR1_PL_1                    0x00002000UL
#define DMA_CCR1_MEM2MEM                 0x00004000UL
#define DMA_CCR2_EN                      0x00000001UL
#define DMA_CCR2_TCIE                    0x00000002UL
#define DMA_CCR2_HTIE                    0x00000004UL
#define DMA_CCR2_TEIE                    0x00000008UL
#define DMA_CCR2_DIR                     0x00000010UL
#define DMA_CCR2_CIRC                    0x00000020UL
#define DMA_CCR2_PINC                    0x00000040UL
#define DMA_CCR2_MINC                    0x00000080UL
#define DMA_CCR2_PSIZE                   0x00000300UL
#define DMA_CCR2_PSIZE_0                 0x00000100UL
#define DMA_CCR2_PSIZE_1                 0x00000200UL
#define DMA_CCR2_MSIZE                   0x00000C00UL
#define DMA_CCR2_MSIZE_0                 0x00000400UL
#define DMA_CCR2_MSIZE_1                 0x00000800UL
#define DMA_CCR2_PL                      0x00003000UL
#define DMA_CCR2_PL_0                    0x00001000UL
#define DMA_CCR2_PL_1                    0x00002000UL
#define DMA_CCR2_MEM2MEM                 0x00004000UL
#define DMA_CCR3_EN                      0x00000001UL
#define DMA_CCR3_TCIE                    0x00000002UL
#define DMA_CCR3_HTIE                    0x00000004UL
#define DMA_CCR3_TEIE                    0x00000008UL
#define DMA_CCR3_DIR                     0x00000010UL
#define DMA_CCR3_CIRC                    0x00000020UL
#define DMA_CCR3_PINC                    0x00000040UL
#define DMA_CCR3_MINC                    0x00000080UL
#define DMA_CCR3_PSIZE                   0x00000300UL
#define DMA_CCR3_PSIZE_0                 0x00000100UL
#define DMA_CCR3_PSIZE_1                 0x00000200UL
#define DMA_CCR3_MSIZE                   0x00000C00UL
#define DMA_CCR3_MSIZE_0                 0x00000400UL
#define DMA_CCR3_MSIZE_1                 0x00000800UL
#define DMA_CCR3_PL                      0x00003000UL
#define DMA_CCR3_PL_0                    0x00001000UL
#define DMA_CCR3_PL_1                    0x00002000UL
#define DMA_CCR3_MEM2MEM                 0x00004000UL
#define DMA_CCR4_EN                      0x00000001UL
#define DMA_CCR4_TCIE                    0x00000002UL
#define DMA_CCR4_HTIE                    0x00000004UL
#define DMA_CCR4_TEIE                    0x00000008UL
#define DMA_CCR4_DIR                     0x00000010UL
#define DMA_CCR4_CIRC                    0x00000020UL
#define DMA_CCR4_PINC                    0x00000040UL
#define DMA_CCR4_MINC                    0x00000080UL
#define DMA_CCR4_PSIZE                   0x00000300UL
#define DMA_CCR4_PSIZE_0                 0x00000100UL
#define DMA_CCR4_PSIZE_1                 0x00000200UL
#define DMA_CCR4_MSIZE                   0x00000C00UL
#define DMA_CCR4_MSIZE_0                 0x00000400UL
#define DMA_CCR4_MSIZE_1                 0x00000800UL
#define DMA_CCR4_PL                      0x00003000UL
#define DMA_CCR4_PL_0                    0x00001000UL
#define DMA_CCR4_PL_1                    0x00002000UL
#define DMA_CCR4_MEM2MEM                 0x00004000UL
#define DMA_CCR5_EN                      0x00000001UL
#define DMA_CCR5_TCIE                    0x00000002UL
#define DMA_CCR5_HTIE                    0x00000004UL
#define DMA_CCR5_TEIE                    0x00000008UL
#define DMA_CCR5_DIR                     0x00000010UL
#define DMA_CCR5_CIRC                    0x00000020UL
#define DMA_CCR5_PINC                    0x00000040UL
#define DMA_CCR5_MINC                    0x00000080UL
#define DMA_CCR5_PSIZE                   0x00000300UL
#define DMA_CCR5_PSIZE_0                 0x00000100UL
#define DMA_CCR5_PSIZE_1                 0x00000200UL
#define DMA_CCR5_MSIZE                   0x00000C00UL
#define DMA_CCR5_MSIZE_0                 0x00000400UL
#define DMA_CCR5_MSIZE_1                 0x00000800UL
#define DMA_CCR5_PL                      0x00003000UL
#define DMA_CCR5_PL_0                    0x00001000UL
#define DMA_CCR5_PL_1                    0x00002000UL
#define DMA_CCR5_MEM2MEM                 0x00004000UL
#define DMA_CCR6_EN                      0x00000001UL
#define DMA_CCR6_TCIE                    0x00000002UL
#define DMA_CCR6_HTIE                    0x00000004UL
#define DMA_CCR6_TEIE                    0x00000008UL
#define DMA_CCR6_DIR                     0x00000010UL
#define DMA_CCR6_CIRC                    0x00000020UL
#define DMA_CCR6_PINC                    0x00000040UL
#define DMA_CCR6_MINC                    0x00000080UL
#define DMA_CCR6_PSIZE                   0x00000300UL
#define DMA_CCR6_PSIZE_0                 0x00000100UL
#define DMA_CCR6_PSIZE_1                 0x00000200UL
#define DMA_CCR6_MSIZE                   0x00000C00UL
#define DMA_CCR6_MSIZE_0                 0x00000400UL
#define DMA_CCR6_MSIZE_1                 0x00000800UL
#define DMA_CCR6_PL                      0x00003000UL
#define DMA_CCR6_PL_0                    0x00001000UL
#define DMA_CCR6_PL_1                    0x00002000UL
#define DMA_CCR6_MEM2MEM                 0x00004000UL
#define DMA_CCR7_EN                      0x00000001UL
#define DMA_CCR7_TCIE                    0x00000002UL
#define DMA_CCR7_HTIE                    0x00000004UL
#define DMA_CCR7_TEIE                    0x00000008UL
#define DMA_CCR7_DIR                     0x00000010UL
#define DMA_CCR7_CIRC                    0x00000020UL
#define DMA_CCR7_PINC                    0x00000040UL
#define DMA_CCR7_MINC                    0x00000080UL
#define DMA_CCR7_PSIZE                   0x00000300UL
#define DMA_CCR7_PSIZE_0                 0x00000100UL
#define DMA_CCR7_PSIZE_1                 0x00000200UL
#define DMA_CCR7_MSIZE                   0x00000C00UL
#define DMA_CCR7_MSIZE_0                 0x00000400UL
#define DMA_CCR7_MSIZE_1                 0x00000800UL
#define DMA_CCR7_PL                      0x00003000UL
#define DMA_CCR7_PL_0                    0x00001000UL
#define DMA_CCR7_PL_1                    0x00002000UL
#define DMA_CCR7_MEM2MEM                 0x00004000UL

/* ---- Interrupt numbers (position in the vector table after the 16 system exceptions).
 * Both lines share 0 to 18, 23 and 27 to 41; position 18 is ADC1 and ADC2 on STM32F103xx and
 * ADC1 alone on STM32F100xx, so both names are given. ---- */
#define WWDG_IRQn                        0
#define PVD_IRQn                         1
#define TAMPER_IRQn                      2
#define RTC_IRQn                         3
#define FLASH_IRQn                       4
#define RCC_IRQn                         5
#define EXTI0_IRQn                       6
#define EXTI1_IRQn                       7
#define EXTI2_IRQn                       8
#define EXTI3_IRQn                       9
#define EXTI4_IRQn                       10
#define DMA1_Channel1_IRQn               11
#define DMA1_Channel2_IRQn               12
#define DMA1_Channel3_IRQn               13
#define DMA1_Channel4_IRQn               14
#define DMA1_Channel5_IRQn               15
#define DMA1_Channel6_IRQn               16
#define DMA1_Channel7_IRQn               17
#define ADC1_2_IRQn                      18  /* STM32F103xx */
#define ADC1_IRQn                        18  /* STM32F100xx */
#define EXTI9_5_IRQn                     23
/* Positions 24 to 26 are TIM1's alone on STM32F103xx and shared with TIM15 to TIM17 on
 * STM32F100xx, under other names: a file made for one line (KORVEL_STM32F100 or
 * KORVEL_STM32F103 defined) gets only that line's names; without either, both. */
#if !defined(KORVEL_STM32F103)
#define TIM1_BRK_TIM15_IRQn              24  /* STM32F100xx */
#define TIM1_UP_TIM16_IRQn               25  /* STM32F100xx */
#define TIM1_TRG_COM_TIM17_IRQn          26  /* STM32F100xx */
#endif
#if !defined(KORVEL_STM32F100)
#define TIM1_BRK_IRQn                    24  /* STM32F103xx */
#define TIM1_UP_IRQn                     25  /* STM32F103xx */
#define TIM1_TRG_COM_IRQn                26  /* STM32F103xx */
#endif
#define TIM1_CC_IRQn                     27
#define TIM2_IRQn                        28
#define TIM3_IRQn                        29
#define TIM4_IRQn                        30
#define I2C1_EV_IRQn                     31
#define I2C1_ER_IRQn                     32
#define I2C2_EV_IRQn                     33
#define I2C2_ER_IRQn                     34
#define SPI1_IRQn                        35
#define SPI2_IRQn                        36
#define USART1_IRQn                      37
#define USART2_IRQn                      38
#define USART3_IRQn                      39
#define EXTI15_10_IRQn                   40
#define RTCAlarm_IRQn                    41

#endif /* KORVEL_STM32F10X_BITS_H */
