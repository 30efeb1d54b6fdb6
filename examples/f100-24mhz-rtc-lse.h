//********************************************************************************
//Проект f100-24mhz-rtc-lse: объявления кода настройки всей платы               //
//Записан Korvel 0.2.0 вместе с кодом платы; после правки                       //
//проекта запишите оба заново (korvel --generate ПРОЕКТ.korvel -o ФАЙЛ.c)       //
//********************************************************************************
#ifndef F100_24MHZ_RTC_LSE_H
#define F100_24MHZ_RTC_LSE_H

#include "stm32f10x.h"

//Результат BoardInit: BOARD_OK или биты того, что не запустилось
#define BOARD_OK         0u             //все ok
#define BOARD_HSE_FAILED (1u << 0)      //генератор HSE не запустился: частоты шин не те, на которые рассчитана настройка
#define BOARD_LSE_FAILED (1u << 1)      //кварц 32768 не запустился: RTC не выбран и не включен

//Вкладка «Тактирование»
unsigned char InitClk(void);
void NMI_Handler(void);

//Вкладка «RTC»
uint8_t RtcInit(void);
void RTC_IRQHandler(void);
uint32_t RTC_GetCounter(void);
uint32_t RTC_GetAlarm(void);
void RTC_SetCounter(uint32_t value);
void RTC_SetAlarm(uint32_t value);

//Настройка всей платы
uint32_t BoardInit(void);

#endif
